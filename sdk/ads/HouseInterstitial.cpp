/*
 * Builds a promo card and keeps its close button hidden until enough time has passed in Update.
 * The owner sets onClosed, which Close runs once at most, and takes the overlay down from there.
 */
#include "sdk/ads/HouseInterstitial.h"

#include "engine/core/Time.h"
#include "sdk/overlay/OverlayKit.h"

namespace sdk {
namespace {

constexpr engine::Vec2 kTop{0.5f, 1.0f};
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kBottom{0.5f, 0.0f};
constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};

void AddHero(engine::GameObject* card, const AdTexts& texts) {
    using namespace OverlayTheme;
    engine::Image* hero = OverlayKit::Panel(card, "Hero", {kTop, {0, -140}, {780, 600}}, kSponsor, 48);
    hero->shadow = false;
    engine::GameObject* h = hero->gameObject();
    OverlayKit::Label(h, "Brand", {kCentre, {0, 70}, {700, 170}}, texts.brand, {150, true, kWhite});
    OverlayKit::Label(h, "Tagline", {kCentre, {0, -90}, {700, 90}}, texts.tagline, {48, false, kGold});
}

}  // namespace

void HouseInterstitial::Build(const AdTexts& texts) {
    using namespace OverlayTheme;
    engine::GameObject* root = gameObject();
    OverlayKit::Backdrop(root);
    engine::GameObject* card =
        OverlayKit::Panel(root, "PromoCard", {kCentre, {0, 0}, {900, 1260}}, kSheet, 64)->gameObject();
    engine::Image* tag = OverlayKit::Panel(card, "AdTag", {kTopLeft, {44, -44}, {150, 56}}, kMuted, 28);
    tag->shadow = false;
    OverlayKit::Label(tag->gameObject(), "Label", {kCentre, {0, 0}, {150, 56}}, texts.tag, {28, true, kInkSoft});
    AddHero(card, texts);
    OverlayKit::Label(card, "Title", {kTop, {0, -800}, {780, 110}}, texts.title, {66, true, kInk});
    OverlayKit::Label(card, "Message", {kTop, {0, -920}, {760, 150}}, texts.message, {44, false, kInkSoft});
    OverlayKit::Label(card, "Caption", {kBottom, {0, 50}, {760, 60}}, texts.caption, {32, false, kInkSoft});
    closeButton_ = OverlayKit::CloseButton(card, kInk, [this] { Close(); })->gameObject();
    // Hidden from the start; Update is what brings it back.
    closeButton_->SetActive(false);
}

// Unscaled time keeps the delay running even when the game's time scale is zero.
void HouseInterstitial::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    // The small slack lets summed frame times that fall just short of 1.0 still count. The handle
    // test covers a button not yet built or already destroyed.
    if (elapsed_ + 1e-6 >= kCloseDelaySeconds && closeButton_ && !closeButton_->activeSelf())
        closeButton_->SetActive(true);
}

// The flag is set before the callback, so a second tap or a nested call does nothing. The callback
// comes last because the owner may remove this view in it.
void HouseInterstitial::Close() {
    if (closed_) return;
    closed_ = true;
    if (onClosed) onClosed();
}

}  // namespace sdk
