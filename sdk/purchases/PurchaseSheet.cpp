/*
 * Builds a purchase confirmation panel from overlay widgets and animates it into view. Build puts
 * a backdrop and the panel under the given parent, fills in the texts and hands the two callbacks
 * to the buttons. It does not close the sheet or keep any state; that is left to the callbacks.
 * The movement belongs to a SlideUp component on the panel, which switches itself off on arrival.
 */
#include "sdk/purchases/PurchaseSheet.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "sdk/overlay/OverlayKit.h"

namespace sdk {
namespace {

// Eases the sheet from below the screen to its place.
class SlideUp : public engine::Component {
public:
    // Both ends must be set before the first Update, because each step interpolates between them.
    float restY = 0;
    float fromY = 0;

    void Update() override {
        elapsed_ += engine::Time::unscaledDeltaTime();
        const float t = std::min(1.0f, elapsed_ / PurchaseSheet::kSlideSeconds);
        // Cubic ease-out, fast at first and slow at the end: halfway through (t = 0.5) it is
        // 0.875, so a slide from -720 to 40 already stands at -55.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        transform().anchoredPosition.y = fromY + (restY - fromY) * eased;
        // t is capped at 1, so the last step lands on restY itself before updates stop.
        if (t >= 1) SetEnabled(false);
    }

private:
    float elapsed_ = 0;
};

// Replaces the first occurrence of each mark; a text without a mark simply goes without that
// value.
std::string Fill(std::string text, const std::string& title, const std::string& price) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", title}, {"{1}", price}})
        if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

void PurchaseSheet::Build(engine::GameObject* parent, const Texts& texts, const std::string& title,
                          const std::string& price, std::function<void()> onBuy, std::function<void()> onCancel) {
    using namespace OverlayTheme;
    constexpr engine::Vec2 kTop{0.5f, 1.0f};
    constexpr engine::Vec2 kBottom{0.5f, 0.0f};
    constexpr engine::Vec2 kSize{1000, 720};
    constexpr float kRestY = 40;
    OverlayKit::Backdrop(parent);
    engine::GameObject* sheet =
        OverlayKit::Panel(parent, "PurchaseSheet", {kBottom, {0, -kSize.y}, kSize}, kSheet, 56)->gameObject();
    auto* slide = sheet->AddComponent<SlideUp>();
    slide->restY = kRestY;
    // Same y as the panel was created with, so the first step does not make it jump.
    slide->fromY = -kSize.y;
    engine::Image* grip = OverlayKit::Panel(sheet, "Grip", {kTop, {0, -26}, {120, 12}}, kMuted, 6);
    grip->shadow = false;
    OverlayKit::Label(sheet, "Caption", {kTop, {0, -64}, {900, 60}}, texts.caption, {34, true, kInkSoft});
    OverlayKit::Label(sheet, "Message", {kTop, {0, -140}, {900, 240}}, Fill(texts.message, title, price),
                      {56, false, kInk});
    OverlayKit::Label(sheet, "Note", {kTop, {0, -390}, {900, 60}}, texts.note, {38, false, kInkSoft});
    OverlayKit::PillButton(sheet, "CancelButton", {kBottom, {-235, 60}, {420, 140}}, texts.cancel, kMuted, kInk,
                           std::move(onCancel));
    OverlayKit::PillButton(sheet, "BuyButton", {kBottom, {235, 60}, {420, 140}}, texts.buy, kGreen, kWhite,
                           std::move(onBuy));
}

}  // namespace sdk
