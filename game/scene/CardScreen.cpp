/*
 * Lays out the parts the card screens have in common and returns pointers to them for the caller
 * to fill. The coin counter goes beside the title, while the carousel and the bottom bar divide
 * the body between them.
 */
#include "game/scene/CardScreen.h"

#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/store/StoreButton.h"

namespace zorvic {

CardScreen CardScreen::Make(const ViewFrame& frame, float top, float bottom) {
    CardScreen screen;
    // The title's parent is used so that the counter lands in the title bar, not in the body.
    engine::GameObject* pill = UiKit::Box(frame.title->gameObject()->Parent(), "Coins", {240, 100});
    UiKit::Anchor(pill, {1, 0.5f}, {-Style::Margin, 0});
    UiKit::Panel(pill, {0, 0, 0, 0.25f}, 50, false);
    auto* counter = pill->AddComponent<StoreButton>();
    counter->_Text = UiKit::Label(UiKit::Stretched(pill, "Value"), "", Style::BodySize, Style::Coin);
    screen.coins = pill;

    engine::GameObject* area = UiKit::Stretched(frame.body, "CarouselArea");
    // The bottom inset equals the bar's height below, so the carousel ends where the bar begins.
    area->Transform().Stretch(0, bottom, 0, top);
    // At its parent's origin: the distance scale measures from there.
    engine::GameObject* root = UiKit::Stretched(area, "Carousel");
    screen.carousel = root->AddComponent<CarouselOptimize>();
    screen.carousel->_Rect = &root->Transform();
    screen.carousel->_Container = UiKit::Stretched(root, "Cards");
    // Drags anywhere over the carousel move it, not only over a card.
    UiKit::Panel(root, {1, 1, 1, 0}, 0, false);

    screen.bottom = frame.body->CreateChild("Bottom");
    engine::RectTransform& bar = screen.bottom->Transform();
    // Anchored to both lower corners, the bar takes the parent's full width, and the zero in its
    // size adds nothing to that.
    bar.SetAnchors({0, 0}, {1, 0});
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, bottom};
    bar.anchoredPosition = {0, 0};
    return screen;
}

}  // namespace zorvic
