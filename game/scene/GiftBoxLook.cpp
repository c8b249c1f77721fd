/*
 * Assembles a gift box from rounded panels, scaled from one requested size, so the same drawing
 * serves boxes of different sizes. The body is the root, with its ribbon and the lid as children;
 * the band and bow hang from the lid and move with it. The caller gets the root and the lid back
 * as separate handles.
 */
#include "game/scene/GiftBoxLook.h"

#include "game/scene/UiKit.h"

namespace zorvic {
namespace {
constexpr engine::Color kRibbon{1.0f, 0.84f, 0.25f, 1};
}

// Order matters to callers that index the list: the home screen takes 0 for the front box and 1
// and 2 for those behind.
std::vector<Gift> GiftBoxLook::Looks() {
    return {{{0.91f, 0.27f, 0.33f}, {0.76f, 0.16f, 0.24f}},
            {{0.23f, 0.53f, 0.96f}, {0.14f, 0.38f, 0.82f}},
            {{0.18f, 0.74f, 0.45f}, {0.10f, 0.58f, 0.34f}},
            {{0.61f, 0.36f, 0.90f}, {0.46f, 0.24f, 0.76f}}};
}

GiftBoxLook GiftBoxLook::Build(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                               engine::Vec2 position, const Gift& look) {
    GiftBoxLook g;
    // The body is the lower 80 %, the lid overhangs it a little.
    const engine::Vec2 bodySize{size.x * 0.86f, size.y * 0.72f};
    const engine::Vec2 lidSize{size.x, size.y * 0.24f};
    g.root = UiKit::Box(parent, name, bodySize, {position.x, position.y - size.y * 0.12f});
    UiKit::Panel(g.root, look.Body(), bodySize.x * 0.08f);
    UiKit::Panel(UiKit::Box(g.root, "Ribbon", {bodySize.x * 0.2f, bodySize.y}), kRibbon, 0, false);

    g.lid = UiKit::Box(g.root, "Lid", lidSize);
    // Height of the lid's lower edge above the body's centre. For a 270 x 270 box the body is
    // 194.4 high and the lid 64.8, giving 97.2 - 9.72 = 87.48 and a pivot y of -1.35.
    const float lidBottom = bodySize.y / 2 - lidSize.y * 0.15f;
    g.lid->Transform().pivot = {0.5f, -lidBottom / lidSize.y};
    UiKit::Panel(g.lid, look.Lid(), lidSize.y * 0.3f);
    engine::GameObject* band = UiKit::Box(g.lid, "Ribbon", {bodySize.x * 0.21f, lidSize.y});
    band->Transform().pivot = {0.5f, 0};
    band->Transform().anchorMin = band->Transform().anchorMax = {0.5f, 0};
    UiKit::Panel(band, kRibbon, 0, false);
    const float loop = lidSize.y * 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* bow =
            UiKit::Box(band, side < 0 ? "BowLeft" : "BowRight", {loop, loop}, {side * loop * 0.55f, lidSize.y + loop * 0.3f});
        bow->Transform().SetLocalEulerAngles({0, 0, 45});
        UiKit::Panel(bow, kRibbon, loop * 0.26f, false);
    }
    return g;
}

}  // namespace zorvic
