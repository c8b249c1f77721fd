/*
 * Builds a demo scene on one canvas and keeps it in scene_. The constructor installs physics and
 * layout on the new scene first, then adds the title, tiles, card, button and a tilted box with a
 * body and collider, and last gives the physics world the canvas rectangle as its bounds. After
 * that nothing here moves by hand: physics drives the box, and Bob rocks one tile from its own
 * Update.
 */
#include "game/scene/Showcase.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutSystem.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"

namespace zorvic {
namespace {

// Swings its object gently and pulses it, forever.
class Bob : public engine::Component {
public:
    float phase = 0;
    void Update() override {
        float t = engine::Time::time() + phase;
        // Both waves are written as absolute values on each update, so they replace whatever angle
        // and scale the tile was built with. The swing runs between -8 and 8 about every 3.1
        // seconds, the pulse between 0.95 and 1.05 about every 2.1, so the two drift against each
        // other.
        transform().SetLocalEulerAngles({0, 0, 8.0f * std::sin(t * 2.0f)});
        float s = 1.0f + 0.05f * std::sin(t * 3.0f);
        transform().SetLocalScale({s, s, 1});
    }
};

engine::GameObject* Tile(engine::GameObject* parent, const std::string& text, engine::Vec2 pos, engine::Color color,
                         float angle) {
    auto* tile = UiKit::Box(parent, "Tile " + text, {220, 140}, pos);
    UiKit::Panel(tile, color, 34, true);
    auto* label = UiKit::Stretched(tile, "Text");
    UiKit::Label(label, text, 64, Style::TextLight);
    tile->Transform().SetLocalEulerAngles({0, 0, angle});
    return tile;
}

}  // namespace

Showcase::Showcase() : scene_(std::make_unique<engine::Scene>()) {
    engine::Scene& s = *scene_;
    auto& world = engine::PhysicsWorld::Install(s);
    engine::LayoutSystem::Install(s);
    engine::GameObject* canvas = s.Canvas();
    canvas->AddComponent<engine::Image>()->color = Style::Background;

    auto* title = UiKit::Box(canvas, "Title", {1000, 140}, {0, 760});
    UiKit::Label(title, "<b>ZORVIC</b> <color=#fea100>engine</color>", 96, Style::TextLight);
    auto* rich = UiKit::Box(canvas, "Rich", {1000, 90}, {0, 640});
    UiKit::Label(rich, "<color=#ff4d6d><sprite=\"heart\" index=0></color> 3   <size=80%>ÉTÉ À LA MER</size>   <sprite=\"trophy\" index=0>",
                 54, Style::Coin, false);

    Tile(canvas, "CH", {-300, 380}, {0.95f, 0.42f, 0.36f, 1}, 0);
    Tile(canvas, "AT", {0, 380}, {0.24f, 0.70f, 0.55f, 1}, -12);
    Tile(canvas, "ÉTÉ", {300, 380}, {0.35f, 0.45f, 0.95f, 1}, 8);
    Tile(canvas, "BOB", {0, 120}, Style::Primary, 0)->AddComponent<Bob>();

    auto* card = UiKit::Box(canvas, "Card", {900, 360}, {0, -220});
    UiKit::Panel(card, Style::Surface, Style::CardRadius, true);
    auto* cardText = UiKit::Stretched(card, "Text");
    auto* t = UiKit::Label(cardText, "Rounded card, soft shadow,\ncrisp text at any size.", 52, Style::TextDark, false);
    t->lineSpacing = 1.1f;

    UiKit::MakeButton(canvas, "Button", "<sprite=\"play\" index=0>  Play", {560, 170}, {0, -560}, Style::Success);

    auto* box = UiKit::Box(canvas, "FallingBox", {160, 160}, {260, 200});
    UiKit::Panel(box, Style::Danger, 28, true);
    box->Transform().SetLocalEulerAngles({0, 0, 25});
    box->AddComponent<engine::Rigidbody2D>();
    box->AddComponent<engine::BoxCollider2D>();

    // The bounds are the whole canvas as it measures now; a canvas resized later would not change
    // them from here.
    engine::Vec2 size = s.CanvasSize();
    world.SetScreenBounds({0, 0, size.x, size.y});
}

}  // namespace zorvic
