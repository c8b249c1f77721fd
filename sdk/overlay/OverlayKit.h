#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk {

// Colours shared by every stand-in overlay, so ads, the test store and the
// review prompt read as one family.
namespace OverlayTheme {
inline constexpr engine::Color kBackdrop{0.03f, 0.04f, 0.10f, 0.82f};
inline constexpr engine::Color kSponsor{0.36f, 0.27f, 0.86f, 1.0f};
inline constexpr engine::Color kSponsorDeep{0.25f, 0.17f, 0.66f, 1.0f};
inline constexpr engine::Color kSheet{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.78f, 0.20f, 1.0f};
inline constexpr engine::Color kGreen{0.20f, 0.74f, 0.42f, 1.0f};
inline constexpr engine::Color kMuted{0.90f, 0.91f, 0.95f, 1.0f};
inline constexpr engine::Color kInk{0.13f, 0.14f, 0.22f, 1.0f};
inline constexpr engine::Color kInkSoft{0.42f, 0.44f, 0.54f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTrack{1.0f, 1.0f, 1.0f, 0.22f};
inline constexpr engine::Color kCloseDisc{0.0f, 0.0f, 0.0f, 0.30f};
}  // namespace OverlayTheme

// Where a widget sits in its parent: the anchor point (0..1 on each axis,
// also used as the pivot), an offset from it and a size, in layout units.
struct Box {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
};

struct TextStyle {
    float fontSize = 48;
    bool bold = false;
    engine::Color color = OverlayTheme::kWhite;
};

// Small builders for the stand-in overlays: rounded panels, labels and
// buttons made of engine widgets.
class OverlayKit {
public:
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, const Box& box);
    // A full-screen dim layer that also swallows taps meant for the game below.
    static engine::Image* Backdrop(engine::GameObject* parent);
    // A rounded panel with a soft shadow.
    static engine::Image* Panel(engine::GameObject* parent, const std::string& name, const Box& box,
                                engine::Color color, float cornerRadius);
    static engine::Text* Label(engine::GameObject* parent, const std::string& name, const Box& box,
                               const std::string& text, const TextStyle& style);
    // A pill button with a centred label; onClick runs on a tap.
    static engine::Button* PillButton(engine::GameObject* parent, const std::string& name, const Box& box,
                                      const std::string& label, engine::Color fill, engine::Color textColor,
                                      std::function<void()> onClick);
    // A round "×" button for the top-right corner of a card.
    static engine::Button* CloseButton(engine::GameObject* card, engine::Color fill, std::function<void()> onClick);
};

}  // namespace sdk
