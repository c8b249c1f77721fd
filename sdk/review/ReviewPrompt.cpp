/*
 * Builds the desktop review card in one call: a backdrop and a panel under the given parent, then
 * three texts and two buttons as children of the panel. It keeps no state; each button takes over
 * its callback, and Build itself never closes the card.
 */
#include "sdk/review/ReviewPrompt.h"

#include <string>

#include "sdk/overlay/OverlayKit.h"

namespace sdk {

void ReviewPrompt::Build(engine::GameObject* parent, std::function<void()> onRate, std::function<void()> onLater) {
    using namespace OverlayTheme;
    // Offsets from kTop go down with negative y, those from kBottom go up with positive y.
    constexpr engine::Vec2 kTop{0.5f, 1.0f};
    constexpr engine::Vec2 kBottom{0.5f, 0.0f};
    OverlayKit::Backdrop(parent);
    engine::GameObject* card =
        OverlayKit::Panel(parent, "ReviewCard", {{0.5f, 0.5f}, {0, 0}, {880, 720}}, kSheet, 56)->gameObject();
    OverlayKit::Label(card, "Title", {kTop, {0, -70}, {800, 110}}, "Enjoying Zorvic?", {72, true, kInk});
    // The game fonts have no star: five icon-font stars instead.
    const std::string stars = R"(<sprite="star"> <sprite="star"> <sprite="star"> <sprite="star"> <sprite="star">)";
    OverlayKit::Label(card, "Stars", {kTop, {0, -200}, {800, 130}}, stars, {96, true, kGold});
    OverlayKit::Label(card, "Message", {kTop, {0, -350}, {760, 150}},
                      "A few stars help us a lot!", {44, false, kInkSoft});
    // The buttons stand 400 apart and are 360 wide, which leaves a gap of 40.
    OverlayKit::PillButton(card, "LaterButton", {kBottom, {-200, 60}, {360, 130}}, "Later", kMuted, kInk,
                           std::move(onLater));
    OverlayKit::PillButton(card, "RateButton", {kBottom, {200, 60}, {360, 130}}, "Rate", kSponsor, kWhite,
                           std::move(onRate));
}

}  // namespace sdk
