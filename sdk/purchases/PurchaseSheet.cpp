#include "sdk/purchases/PurchaseSheet.h"

#include "sdk/overlay/OverlayKit.h"

namespace sdk {

void PurchaseSheet::Build(engine::GameObject* parent, const std::string& title, const std::string& price,
                          std::function<void()> onBuy, std::function<void()> onCancel) {
    using namespace OverlayTheme;
    constexpr engine::Vec2 kTop{0.5f, 1.0f};
    constexpr engine::Vec2 kBottom{0.5f, 0.0f};
    OverlayKit::Backdrop(parent);
    engine::GameObject* sheet =
        OverlayKit::Panel(parent, "PurchaseSheet", {kBottom, {0, 40}, {1000, 720}}, kSheet, 56)->gameObject();
    engine::Image* grip = OverlayKit::Panel(sheet, "Grip", {kTop, {0, -26}, {120, 12}}, kMuted, 6);
    grip->shadow = false;
    OverlayKit::Label(sheet, "Caption", {kTop, {0, -64}, {900, 60}}, "TEST STORE", {34, true, kInkSoft});
    OverlayKit::Label(sheet, "Message", {kTop, {0, -140}, {900, 240}},
                      "Confirm purchase of <b>" + title + "</b> for <b>" + price + "</b>?", {56, false, kInk});
    OverlayKit::Label(sheet, "Note", {kTop, {0, -390}, {900, 60}}, "(test store, no money)", {38, false, kInkSoft});
    OverlayKit::PillButton(sheet, "CancelButton", {kBottom, {-235, 60}, {420, 140}}, "Cancel", kMuted, kInk,
                           std::move(onCancel));
    OverlayKit::PillButton(sheet, "BuyButton", {kBottom, {235, 60}, {420, 140}}, "Buy", kGreen, kWhite,
                           std::move(onBuy));
}

}  // namespace sdk
