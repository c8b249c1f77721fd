/*
 * Turns a text and its box into runs with positions, and keeps recent results. Build looks the
 * parameters up in one static cache; on a miss Compute parses the text into styled runs and lays
 * them out, at several sizes if the text must shrink to fit. Each LayOut pass splits the runs into
 * atoms, fills lines with them, joins atoms of one style again and then aligns the lines in the
 * box. The cache has no lock, so calls to Build must not overlap.
 */
#include "engine/render/TextLayout.h"

#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/IconCatalog.h"
#include "engine/render/Utf8.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// A few screens of labels. A text whose box animates asks for a new layout
// every frame; a larger cache only keeps layouts nobody asks for again.
constexpr size_t kMaxCachedLayouts = 256;
// Half a unit of slack so rounding never wraps a text that fits.
constexpr float kFitSlack = 0.5f;

// A word piece in one face, a run of spaces, or a forced line break.
struct Atom {
    enum class Kind { Word, Space, Break };
    Kind kind = Kind::Word;
    std::string text;
    FontFace face = FontFace::Regular;
    float size = 0;
    std::optional<Color> color;
    // Stays 0 until SplitIntoAtoms has finished growing the text.
    float width = 0;
};

// The width is the sum of the atoms' widths and serves only to break lines; MergeLine measures
// again for placing.
struct Line {
    std::vector<Atom> atoms;
    float width = 0;
};

int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// Fonts are measured at whole pixel sizes and the result is scaled back. Size 12.4 is measured at
// 12 px, and a width of 60 there becomes 60 * 12.4 / 12 = 62.
float MeasureWidth(FontFace face, float size, const std::string& text) {
    const int px = PixelSize(size);
    return static_cast<float>(Fonts::Width(face, px, text)) * size / static_cast<float>(px);
}

Fonts::Metrics MetricsAt(FontFace face, float size) {
    const int px = PixelSize(size);
    Fonts::Metrics m = Fonts::LineMetrics(face, px);
    const float k = size / static_cast<float>(px);
    return {m.ascent * k, m.descent * k, m.lineSkip * k};
}

void WarnMissingIcon(const std::string& name) {
    static std::unordered_set<std::string> warned;
    // The insert succeeds only the first time, so a name is reported once however often its text
    // is laid out again.
    if (warned.insert(name).second) Log::Warning("Text: no icon named \"" + name + "\"");
}

// Adds one atom, or grows the last one when it continues it.
void Push(std::vector<Atom>& atoms, Atom::Kind kind, const TextRun& run, FontFace face, float size, char32_t cp) {
    // A break is not merged, so two newlines in a row give two breaks and an empty line between
    // them.
    if (!atoms.empty() && kind != Atom::Kind::Break) {
        Atom& last = atoms.back();
        if (last.kind == kind && last.face == face && last.size == size && last.color == run.color) {
            Utf8::Append(last.text, cp);
            return;
        }
    }
    Atom atom;
    atom.kind = kind;
    atom.face = face;
    atom.size = size;
    atom.color = run.color;
    if (kind != Atom::Kind::Break) Utf8::Append(atom.text, cp);
    atoms.push_back(std::move(atom));
}

std::vector<Atom> SplitIntoAtoms(const std::vector<TextRun>& runs, float scale) {
    std::vector<Atom> atoms;
    for (const TextRun& run : runs) {
        // Runs carry sizes meant for the full font size; the scale shrinks them all in proportion
        // when a smaller size is tried.
        const float size = run.size * scale;
        if (!run.icon.empty()) {
            const std::optional<char32_t> cp = Fonts::Icons().Find(run.icon);
            if (!cp) {
                WarnMissingIcon(run.icon);
                // An unknown icon leaves no atom and takes no room.
                continue;
            }
            // An icon never merges with a neighbour: each is its own word piece.
            atoms.push_back({Atom::Kind::Word, Utf8::Encode(*cp), FontFace::Icons, size, run.color, 0});
            continue;
        }
        // Spaces take the run's own face instead of asking FaceFor, so they do not depend on the
        // characters beside them.
        const FontFace spaceFace = run.bold ? FontFace::Bold : FontFace::Regular;
        size_t pos = 0;
        while (pos < run.text.size()) {
            const char32_t cp = Utf8::Next(run.text, pos);
            // Dropping the carriage return makes "\r\n" a single break.
            if (cp == U'\r') continue;
            if (cp == U'\n') Push(atoms, Atom::Kind::Break, run, spaceFace, size, cp);
            else if (cp == U' ' || cp == U'\t') Push(atoms, Atom::Kind::Space, run, spaceFace, size, U' ');
            else Push(atoms, Atom::Kind::Word, run, Fonts::FaceFor(cp, run.bold), size, cp);
        }
    }
    // Measured only now, because Push may still lengthen an atom while the runs are being read.
    for (Atom& atom : atoms) atom.width = MeasureWidth(atom.face, atom.size, atom.text);
    return atoms;
}

// Greedy filling: a word goes to the next line when it would pass the width.
std::vector<Line> BreakLines(const std::vector<Atom>& atoms, bool wrap, float maxWidth) {
    // Starting with one line keeps lines.back() valid and gives an empty text one empty line.
    std::vector<Line> lines(1);
    // Spaces wait here until a word follows. Those before a wrap, before a forced break or at the
    // end of the text are dropped and add no width, while those that open a text or follow a
    // forced break are kept. The pointers rely on atoms staying unchanged.
    std::vector<const Atom*> spaces;
    float spacesWidth = 0;
    size_t i = 0;
    while (i < atoms.size()) {
        const Atom& atom = atoms[i];
        if (atom.kind == Atom::Kind::Break) {
            lines.emplace_back();
            spaces.clear();
            spacesWidth = 0;
            ++i;
            continue;
        }
        if (atom.kind == Atom::Kind::Space) {
            spaces.push_back(&atom);
            spacesWidth += atom.width;
            ++i;
            continue;
        }
        // Neighbouring word atoms form one word even when face, colour or size changes between
        // them, so a style change inside a word is no place to wrap.
        size_t end = i;
        float wordWidth = 0;
        while (end < atoms.size() && atoms[end].kind == Atom::Kind::Word) wordWidth += atoms[end++].width;
        Line* line = &lines.back();
        // With a width of 100, a line at 60 and spaces of 5, a word of 35 stays (100 is within
        // 100.5) and one of 36 wraps. The check for an empty line keeps a word wider than the box
        // from leaving a blank line before it; such a word is not split and sticks out.
        if (wrap && !line->atoms.empty() && line->width + spacesWidth + wordWidth > maxWidth + kFitSlack) {
            // The pointer is taken afresh, since growing the vector may move the lines.
            line = &lines.emplace_back();
            spaces.clear();
            spacesWidth = 0;
        }
        for (const Atom* space : spaces) line->atoms.push_back(*space);
        line->atoms.insert(line->atoms.end(), atoms.begin() + static_cast<long>(i), atoms.begin() + static_cast<long>(end));
        line->width += spacesWidth + wordWidth;
        spaces.clear();
        spacesWidth = 0;
        i = end;
    }
    return lines;
}

// Joins neighbouring atoms of one style into runs, measured whole (kerning).
std::vector<PlacedRun> MergeLine(const Line& line, float& width) {
    std::vector<PlacedRun> runs;
    for (const Atom& atom : line.atoms) {
        // Words and spaces of one style join here, but each icon stays a run of its own.
        if (!runs.empty() && runs.back().face == atom.face && runs.back().size == atom.size &&
            runs.back().color == atom.color && atom.face != FontFace::Icons) {
            runs.back().text += atom.text;
            continue;
        }
        PlacedRun run;
        run.text = atom.text;
        run.face = atom.face;
        run.size = atom.size;
        run.color = atom.color;
        runs.push_back(std::move(run));
    }
    width = 0;
    for (PlacedRun& run : runs) {
        // Counted from the line's left edge; LayOut adds the alignment offset later.
        run.x = width;
        run.width = MeasureWidth(run.face, run.size, run.text);
        width += run.width;
    }
    return runs;
}

// Negative when the line is wider than the box: a line of 120 in a box of 100 starts at -10
// centred and at -20 aligned right.
float HorizontalOffset(TextAlign a, float boxWidth, float lineWidth) {
    switch (a) {
        case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0;
        case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return boxWidth - lineWidth;
        default: return (boxWidth - lineWidth) / 2;
    }
}

float VerticalOffset(TextAlign a, float boxHeight, float blockHeight) {
    switch (a) {
        case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0;
        case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return boxHeight - blockHeight;
        default: return (boxHeight - blockHeight) / 2;
    }
}

TextLayoutResult LayOut(const TextLayoutParams& p, const std::vector<TextRun>& runs, float fontSize) {
    // If the base size is 20 and 10 is tried, the scale is 0.5 and a run of size 30 becomes 15. A
    // base size of zero or less would make the division meaningless, so the scale is then 1.
    const float scale = p.fontSize > 0 ? fontSize / p.fontSize : 1;
    const std::vector<Line> lines = BreakLines(SplitIntoAtoms(runs, scale), p.wrap, p.box.x);
    const FontFace lineFace = p.bold ? FontFace::Bold : FontFace::Regular;
    struct LaidLine {
        std::vector<PlacedRun> runs;
        float width = 0;
    };
    std::vector<LaidLine> laid;
    TextLayoutResult result;
    result.fontSize = fontSize;
    result.lineCount = static_cast<int>(lines.size());
    float baseline = 0;
    float descent = 0;
    bool anyGlyph = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        float largest = 0;
        for (const Atom& atom : lines[i].atoms) largest = std::max(largest, atom.size);
        // A line without atoms still needs a height, so it takes that of the base size.
        if (largest == 0) largest = fontSize;
        const Fonts::Metrics m = MetricsAt(lineFace, largest);
        // The first baseline lies one ascent below the top; each later one adds its own line's
        // skip. With ascent 16, skip 24 and spacing 1, two lines have baselines 16 and 40.
        baseline += i == 0 ? m.ascent : m.lineSkip * p.lineSpacing;
        descent = m.descent;
        LaidLine& line = laid.emplace_back();
        line.runs = MergeLine(lines[i], line.width);
        for (PlacedRun& run : line.runs) run.baseline = baseline;
        anyGlyph = anyGlyph || !line.runs.empty();
        result.size.x = std::max(result.size.x, line.width);
    }
    // Descent counts as negative below the baseline, so baseline 40 and descent -4 give a height
    // of 44. A text of only spaces or breaks has height 0, though lineCount still counts its
    // lines.
    result.size.y = anyGlyph ? baseline - descent : 0;
    // Alignment: each line across, the block down.
    const float top = VerticalOffset(p.alignment, p.box.y, result.size.y);
    // This needs a second pass, as the vertical offset depends on the height of the whole block.
    for (LaidLine& line : laid) {
        const float left = HorizontalOffset(p.alignment, p.box.x, line.width);
        for (PlacedRun& run : line.runs) {
            run.x += left;
            run.baseline += top;
            result.runs.push_back(std::move(run));
        }
    }
    return result;
}

// The width matters even with wrapping on, because a single long word can still pass the box.
bool Fits(const TextLayoutResult& r, Vec2 box) {
    return r.size.x <= box.x + kFitSlack && r.size.y <= box.y + kFitSlack;
}

TextLayoutResult Compute(const TextLayoutParams& p) {
    const RichText::Style style{p.fontSize, p.bold, p.uppercase};
    const std::vector<TextRun> runs = p.richText ? RichText::Parse(p.text, style) : RichText::Plain(p.text, style);
    TextLayoutResult best = LayOut(p, runs, p.fontSize);
    // Without a positive box on both axes there is nothing to shrink to, so the full size stands.
    if (!p.autoSize || p.box.x <= 0 || p.box.y <= 0 || Fits(best, p.box)) return best;
    // Largest whole size that fits, down to the minimum.
    int low = static_cast<int>(std::ceil(std::max(1.0f, p.minFontSize)));
    int high = static_cast<int>(std::floor(p.fontSize)) - 1;
    // The minimum is laid out first and becomes the answer if no larger size fits, even when it
    // overflows the box itself.
    best = LayOut(p, runs, static_cast<float>(low));
    while (low < high) {
        // Rounding up guarantees progress: with low 15 and high 16, rounding down would pick 15
        // again and loop forever. From 10 to 19, the search tries 15; if that fits it tries 17,
        // and if that fails, 16. It assumes that a size above a failing one fails too.
        const int mid = (low + high + 1) / 2;
        TextLayoutResult trial = LayOut(p, runs, static_cast<float>(mid));
        if (Fits(trial, p.box)) {
            low = mid;
            best = std::move(trial);
        } else {
            high = mid - 1;
        }
    }
    return best;
}

// Must cover each parameter that affects the layout; a new one left out would let two different
// layouts share an entry. What follows the text has a fixed length, so the text cannot be confused
// with the numbers, whatever it contains.
std::string CacheKey(const TextLayoutParams& p) {
    std::string key = p.text;
    key += '\x1f';
    // The numbers' own bytes: printing floats on every lookup costs more than the lookup.
    auto bytes = [&key](auto value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        key.append(raw, sizeof value);
    };
    bytes(p.fontSize);
    bytes(p.minFontSize);
    bytes(p.lineSpacing);
    bytes(p.box.x);
    bytes(p.box.y);
    bytes(static_cast<int>(p.alignment));
    key += p.bold ? 'B' : 'b';
    key += p.richText ? 'R' : 'r';
    key += p.uppercase ? 'U' : 'u';
    key += p.wrap ? 'W' : 'w';
    key += p.autoSize ? 'A' : 'a';
    return key;
}

struct LayoutCache {
    using Entry = std::pair<std::string, std::shared_ptr<const TextLayoutResult>>;
    std::list<Entry> order;  // most recent first
    // Points into the list, whose iterators stay valid while other entries are moved, added or
    // removed.
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
};

LayoutCache& Cache() {
    static LayoutCache cache;
    return cache;
}

}  // namespace

TextLayoutParams TextLayoutParams::Of(const Text& text, Vec2 box) {
    TextLayoutParams p;
    p.text = text.text();
    p.fontSize = text.fontSize;
    p.bold = text.bold;
    p.richText = text.richText;
    p.uppercase = text.uppercase;
    p.wrap = text.wrap;
    p.alignment = text.alignment;
    p.lineSpacing = text.lineSpacing;
    p.autoSize = text.autoSize;
    p.minFontSize = text.minFontSize;
    p.box = box;
    return p;
}

std::shared_ptr<const TextLayoutResult> TextLayout::Build(const TextLayoutParams& params) {
    LayoutCache& cache = Cache();
    std::string key = CacheKey(params);
    auto found = cache.index.find(key);
    if (found != cache.index.end()) {
        // Moves the entry to the front by relinking it, so the iterator in the index still holds.
        cache.order.splice(cache.order.begin(), cache.order, found->second);
        return found->second->second;
    }
    // Shared ownership lets a caller keep its result after the cache has dropped the entry.
    auto result = std::make_shared<const TextLayoutResult>(Compute(params));
    // The list gets a copy of the key, because the next line moves the original into the index.
    cache.order.emplace_front(key, result);
    cache.index.emplace(std::move(key), cache.order.begin());
    if (cache.order.size() > kMaxCachedLayouts) {
        // The index entry goes first, since its key is read from the list entry removed next. Each
        // miss adds one layout, so dropping one is enough to return to the limit.
        cache.index.erase(cache.order.back().first);
        cache.order.pop_back();
    }
    return result;
}

}  // namespace engine
