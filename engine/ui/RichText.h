#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One stretch of text in a single style, or one inline icon.
struct TextRun {
    std::string text;            // UTF-8; may hold '\n'
    bool bold = false;
    std::optional<Color> color;  // none: the label's own colour
    float size = 0;              // layout units
    std::string icon;            // icon name when the run is an inline icon (text empty)
    bool operator==(const TextRun&) const = default;
};

// Markup of labels: <b>, <color=#rrggbb[aa]> or a colour name, <size=80%>,
// <size=40> or <size=+10>, <uppercase>, <sprite="name" index=0> (also
// <sprite=name> and <sprite name="name">), each closed by its </tag>.
// Tags nest; anything else in angle brackets is shown as it stands.
class RichText {
public:
    struct Style {
        float fontSize = 48;
        bool bold = false;
        bool uppercase = false;
    };

    static std::vector<TextRun> Parse(std::string_view markup, const Style& base);
    // The whole string as one run, tags included.
    static std::vector<TextRun> Plain(std::string_view text, const Style& base);
    // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
