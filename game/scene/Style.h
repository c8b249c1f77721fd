#pragma once
#include "engine/core/Math.h"

namespace zorvic {

// The game's look in one place: colours, sizes and radii of the authored scene.
namespace Style {

inline constexpr engine::Color Background{0.10f, 0.12f, 0.22f, 1};   // deep night blue
inline constexpr engine::Color Surface{1, 1, 1, 1};
inline constexpr engine::Color TextDark{0.16f, 0.17f, 0.25f, 1};
inline constexpr engine::Color TextLight{1, 1, 1, 1};
inline constexpr engine::Color Muted{0.55f, 0.58f, 0.68f, 1};
inline constexpr engine::Color Primary{1.0f, 0.63f, 0.0f, 1};         // #fea100
inline constexpr engine::Color Secondary{0.20f, 0.55f, 0.98f, 1};
inline constexpr engine::Color Success{0.18f, 0.78f, 0.44f, 1};
inline constexpr engine::Color Danger{0.93f, 0.27f, 0.33f, 1};
inline constexpr engine::Color Coin{1.0f, 0.80f, 0.16f, 1};
inline constexpr engine::Color Backdrop{0, 0, 0, 0.55f};

inline constexpr float TitleSize = 84;
inline constexpr float HeadingSize = 60;
inline constexpr float BodySize = 44;
inline constexpr float SmallSize = 34;
inline constexpr float ButtonHeight = 150;
inline constexpr float ButtonRadius = 40;
inline constexpr float CardRadius = 48;
inline constexpr float Margin = 48;

}  // namespace Style
}  // namespace zorvic
