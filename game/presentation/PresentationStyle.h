#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zorvic {

// The authored look of the presentation widgets, in layout units of the
// 1080 x 1920 reference screen. Rules never read these; builders do.

struct ConfettiStyle {
    engine::Vec2 pieceSize{22, 36};
    float cornerRadius = 5;
    // A steady sink so the burst settles like falling paper.
    float fallSpeed = 160;
    std::vector<engine::Color> colors{
        {1.00f, 0.30f, 0.43f},  // raspberry
        {1.00f, 0.75f, 0.04f},  // sunflower
        {0.23f, 0.53f, 1.00f},  // azure
        {0.54f, 0.79f, 0.15f},  // lime
        {1.00f, 0.48f, 0.00f},  // tangerine
        {0.61f, 0.36f, 0.90f},  // violet
        {0.00f, 0.82f, 0.76f},  // turquoise
    };
};

struct PopupStyle {
    // Dims the screen under a popup and swallows taps meant for it.
    engine::Color backdrop{0.04f, 0.05f, 0.12f, 0.62f};
};

struct AlertButtonStyle {
    engine::Color fill;
    engine::Color label{1, 1, 1, 1};
};

struct AlertStyle {
    std::string title = "Zorvic";
    float cardWidth = 860;
    float cornerRadius = 56;
    engine::Color card{1, 1, 1, 1};
    engine::Vec2 shadowOffset{0, -14};
    float shadowBlur = 36;
    engine::Color shadow{0.0f, 0.0f, 0.08f, 0.35f};
    float padding = 56;

    float titleSize = 66;
    float titleHeight = 84;
    engine::Color titleColor{0.13f, 0.14f, 0.22f};
    float messageSize = 44;
    float messageHeight = 230;
    engine::Color messageColor{0.34f, 0.36f, 0.44f};
    float gap = 36;

    float buttonHeight = 128;
    float buttonSpacing = 24;
    float buttonRadius = 64;
    float labelSize = 44;
    float labelInset = 16;
    AlertButtonStyle confirm{{0.16f, 0.74f, 0.45f}};
    AlertButtonStyle cancel{{0.93f, 0.30f, 0.36f}};
    AlertButtonStyle other{{0.24f, 0.53f, 0.96f}};
};

struct SwitchStyle {
    engine::Vec2 size{156, 88};
    float knobInset = 8;
    // Full colour when on; ButtonSetting fades it to 0.2 alpha when off.
    engine::Color track{0.20f, 0.78f, 0.42f};
    engine::Color knob{1, 1, 1, 1};
    engine::Vec2 knobShadowOffset{0, -3};
    float knobShadowBlur = 6;
};

}  // namespace zorvic
