#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Text.h"

namespace engine {

// What a label's layout depends on.
struct TextLayoutParams {
    std::string text;
    float fontSize = 48;
    bool bold = false;
    bool richText = true;
    bool uppercase = false;
    bool wrap = false;
    TextAlign alignment = TextAlign::Center;
    float lineSpacing = 1;
    bool autoSize = false;
    float minFontSize = 16;
    // The rectangle laid out in: wrap width, alignment and autoSize limits.
    Vec2 box{0, 0};

    static TextLayoutParams Of(const Text& text, Vec2 box);
};

// A stretch of glyphs in one face, size and colour, placed in the box.
struct PlacedRun {
    std::string text;  // UTF-8; an icon run holds its glyph
    FontFace face = FontFace::Regular;
    float size = 0;    // layout units
    std::optional<Color> color;
    float x = 0;         // from the box's left edge
    float baseline = 0;  // from the box's top edge, downwards
    float width = 0;
};

struct TextLayoutResult {
    std::vector<PlacedRun> runs;
    Vec2 size{0, 0};     // of the whole block of lines
    float fontSize = 0;  // base size used, after autoSize
    int lineCount = 0;
    // The renderer's nudges of each run at one on-screen scale, kept with the
    // cached layout so a label that does not change measures nothing per frame.
    mutable std::vector<float> drawShifts;
    mutable float drawShiftsScale = 0;
};

// Lays rich text out in lines: words wrap at the box width, lines stack by
// the game font's line height, the block is aligned in the box. Results
// are cached (least recently used go first), so labels that do not change
// cost a lookup per frame.
class TextLayout {
public:
    static std::shared_ptr<const TextLayoutResult> Build(const TextLayoutParams& params);
};

}  // namespace engine
