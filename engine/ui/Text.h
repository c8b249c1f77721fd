#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A label with rich-text markup: <b>, <color=#rrggbb> or a colour name,
// <size=80%> (or an absolute size), <uppercase>, <sprite="name" index=0>
// (an icon-font glyph by name, drawn inline). Fonts: "regular" and "bold"
// faces of the game font; "icons" for the icon font.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    void SetText(const std::string& t) { text_ = t; }
    const std::string& text() const { return text_; }

    float fontSize = 48;  // layout units
    bool bold = false;
    bool richText = true;
    bool uppercase = false;
    bool wrap = false;  // wrap words at the rectangle's width
    TextAlign alignment = TextAlign::Center;
    float lineSpacing = 1.0f;
    // Shrinks the font (down to minFontSize) until the text fits its rectangle.
    bool autoSize = false;
    float minFontSize = 16;
    // Outline around the glyphs, for text on busy backgrounds.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    // Size the text wants at its font size (unwrapped, or wrapped at the
    // current width when wrap is set). Uses the font metrics of the renderer.
    Vec2 PreferredSize() const;
    // When set, the RectTransform follows the preferred size every layout pass
    // (a content size fitter): tiles use it so their width follows the text.
    bool fitWidth = false;
    bool fitHeight = false;
    Vec2 padding{0, 0};  // added to the fitted size on each side

private:
    std::string text_;
};

}  // namespace engine
