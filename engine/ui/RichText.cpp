/*
 * Turns label markup into a list of styled text and icon runs. Parse cuts the string at angle
 * brackets, ReadTag splits what is inside into name, value and attributes, and Builder either
 * changes its current style or refuses the tag, which Parse then adds as plain text. Text takes
 * the style in force when it is added, so the order of AddText and Apply matters. Bad markup
 * raises no error: it stays visible in the label.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};
// Names must be lower case here, as ParseColor lowers the value before comparing.
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},           {"yellow", {1, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.627f, 0.125f, 0.941f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},     {"pink", {1, 0.75f, 0.8f, 1}},    {"brown", {0.6f, 0.3f, 0.1f, 1}},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view s) {
    // Strips a matching pair only; the length check keeps a lone quote from counting as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
    return s;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// For sprite="star" index=0 the name is "sprite", the value "star", and the one attribute is index
// with "0".
struct Tag {
    bool closing = false;
    std::string name;
    std::string value;
    std::vector<std::pair<std::string, std::string>> attributes;

    // Keys were lowered by TakePair, so ask in lower case. The first match wins; a missing key
    // gives an empty string.
    std::string Attribute(std::string_view key) const {
        for (auto& [k, v] : attributes)
            if (k == key) return v;
        return {};
    }
};

// Reads `key` or `key=value` (value optionally quoted) from the front of s.
std::pair<std::string, std::string> TakePair(std::string_view& s) {
    // Each call takes at least one character from a non-empty s that does not start with a space,
    // even when it starts with '='. ReadTag's loop over the attributes needs this to end.
    size_t i = 0;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '=') ++i;
    std::string key = Lower(s.substr(0, i));
    std::string value;
    if (i < s.size() && s[i] == '=') {
        size_t start = ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const char quote = s[i];
            // A quoted value may hold spaces. Without a closing quote it runs to the end of the
            // tag.
            const size_t end = s.find(quote, i + 1);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else {
            while (i < s.size() && !IsSpace(s[i])) ++i;
        }
        value = std::string(Unquote(s.substr(start, i - start)));
    }
    s.remove_prefix(i);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return {key, value};
}

std::optional<Tag> ReadTag(std::string_view inside) {
    Tag tag;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    // Requiring a letter keeps text such as "<3>" or "<>" from being read as a tag.
    if (inside.empty() || !std::isalpha(static_cast<unsigned char>(inside.front()))) return std::nullopt;
    auto [name, value] = TakePair(inside);
    tag.name = std::move(name);
    tag.value = std::move(value);
    while (!inside.empty()) tag.attributes.push_back(TakePair(inside));
    return tag;
}

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be used up, so "12px" is refused rather than read as 12.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Sizes a tag may set, layout units: a size of nothing or of a whole
// screen per letter is a typo, not a look.
constexpr float kSmallestSize = 1;
constexpr float kLargestSize = 600;

std::optional<float> ParseRawSize(std::string_view value, float base);

// "80%" of the base, "1.5em", "+10" or "-10" from the base, or "40", kept
// within the range above; a size that is not a number keeps the base.
std::optional<float> ParseSize(std::string_view value, float base) {
    const std::optional<float> size = ParseRawSize(value, base);
    if (!size) return std::nullopt;
    // from_chars also accepts "inf" and "nan", and clamp would let a NaN through, so such sizes
    // fall back to the base.
    if (!std::isfinite(*size)) return std::clamp(base, kSmallestSize, kLargestSize);
    return std::clamp(*size, kSmallestSize, kLargestSize);
}

// With a base of 48, "80%" gives 38.4, "1.5em" 72, "+10" 58, "-10" 38 and "40" 40. No limits apply
// yet; ParseSize adds them.
std::optional<float> ParseRawSize(std::string_view value, float base) {
    if (value.empty()) return std::nullopt;
    if (value.ends_with('%')) {
        auto n = ParseNumber(value.substr(0, value.size() - 1));
        return n ? std::optional<float>(base * *n / 100.0f) : std::nullopt;
    }
    if (value.ends_with("em")) {
        auto n = ParseNumber(value.substr(0, value.size() - 2));
        return n ? std::optional<float>(base * *n) : std::nullopt;
    }
    const bool relative = value.front() == '+' || value.front() == '-';
    // from_chars takes a leading minus but not a plus, so only the plus is cut off.
    auto n = ParseNumber(value.front() == '+' ? value.substr(1) : value);
    if (!n) return std::nullopt;
    return relative ? base + *n : *n;
}

// Collects runs while tracking the open tags. Bold and uppercase are depth counters, colour and
// size are stacks, each independent of the others, so tags of different kinds may close in any
// order.
class Builder {
public:
    explicit Builder(const RichText::Style& base) : base_(base) {}

    void AddText(std::string_view text) {
        if (text.empty()) return;
        TextRun run = Styled();
        run.text = (base_.uppercase || upperDepth_ > 0) ? Utf8::ToUpper(text) : std::string(text);
        // Text that continues in the same style joins the last run, so a refused tag does not
        // split the text around it. An icon run is left alone, since its text must stay empty.
        if (!runs_.empty() && runs_.back().icon.empty() && SameStyle(runs_.back(), run)) {
            runs_.back().text += run.text;
            return;
        }
        runs_.push_back(std::move(run));
    }

    // False when the tag is not markup we know; the caller then shows it.
    bool Apply(const Tag& tag) {
        if (tag.name == "b") return Count(tag, boldDepth_);
        if (tag.name == "uppercase") return Count(tag, upperDepth_);
        if (tag.name == "color") return Push(tag, colors_, RichText::ParseColor(tag.value));
        // Relative sizes count from the label's own font size, not the enclosing tag: at 48, a 50%
        // inside another 50% is still 24.
        if (tag.name == "size") return Push(tag, sizes_, ParseSize(tag.value, base_.fontSize));
        if (tag.name == "sprite" && !tag.closing) {
            TextRun run = Styled();
            run.icon = tag.value.empty() ? tag.Attribute("name") : tag.value;
            runs_.push_back(std::move(run));
            return true;
        }
        return false;
    }

    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    TextRun Styled() const {
        TextRun run;
        run.bold = base_.bold || boldDepth_ > 0;
        // Without an open colour tag the run's colour stays unset, which means the label's own.
        if (!colors_.empty()) run.color = colors_.back();
        run.size = sizes_.empty() ? base_.fontSize : sizes_.back();
        return run;
    }
    static bool SameStyle(const TextRun& a, const TextRun& b) {
        return a.bold == b.bold && a.color == b.color && a.size == b.size;
    }
    static bool Count(const Tag& tag, int& depth) {
        // These tags take no value or attributes, so "<b=1>" is refused and shown as text.
        if (!tag.value.empty() || !tag.attributes.empty()) return false;
        if (!tag.closing) ++depth;
        else if (depth > 0) --depth;
        return true;
    }
    template <class T>
    static bool Push(const Tag& tag, std::vector<T>& stack, std::optional<T> value) {
        // Checked before the value, because a closing tag carries none and its parsed value is
        // empty. A closing tag with nothing open is accepted and has no effect.
        if (tag.closing) {
            if (!tag.value.empty()) return false;
            if (!stack.empty()) stack.pop_back();
            return true;
        }
        if (!value) return false;
        stack.push_back(*value);
        return true;
    }

    RichText::Style base_;
    int boldDepth_ = 0;
    int upperDepth_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<TextRun> runs_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        const std::string name = Lower(value);
        for (const NamedColor& named : kNamedColors)
            if (named.name == name) return named.color;
        return std::nullopt;
    }
    value.remove_prefix(1);
    const size_t n = value.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Short forms repeat each digit: #f80 is #ff8800.
    const bool shortForm = n == 3 || n == 4;
    const size_t count = shortForm ? n : n / 2;
    // Alpha stays 1 when the value gives only three channels.
    float channels[4] = {1, 1, 1, 1};
    for (size_t c = 0; c < count; ++c) {
        const int high = HexDigit(value[shortForm ? c : 2 * c]);
        const int low = HexDigit(value[shortForm ? c : 2 * c + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // In "#f80" the second channel reads '8' twice: 8 * 16 + 8 = 136, or about 0.533.
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view markup, const Style& base) {
    Builder builder(base);
    // textStart marks the first character not yet added, pos where to look for the next bracket.
    // They part when a bracket turns out to be text: in "a < b <b>c" pos moves to 6 while
    // textStart stays 0, so "a < b " is added whole.
    size_t textStart = 0;
    size_t pos = 0;
    while (pos < markup.size()) {
        const size_t open = markup.find('<', pos);
        if (open == std::string_view::npos) break;
        const size_t close = markup.find('>', open + 1);
        if (close == std::string_view::npos) break;
        // When there is no further '<' this is npos, the largest value, so the test below fails as
        // it should.
        const size_t nestedOpen = markup.find('<', open + 1);
        // "a < b <b>": the first bracket is text; try again from the next one.
        if (nestedOpen < close) {
            pos = nestedOpen;
            continue;
        }
        const std::optional<Tag> tag = ReadTag(markup.substr(open + 1, close - open - 1));
        // Added before the tag is applied, so the text in front of a tag keeps the old style.
        builder.AddText(markup.substr(textStart, open - textStart));
        // Anything that is not markup we know is shown as it stands.
        if (!tag || !builder.Apply(*tag)) builder.AddText(markup.substr(open, close + 1 - open));
        textStart = close + 1;
        pos = close + 1;
    }
    // The rest of the string, including a '<' that has no '>' after it.
    builder.AddText(markup.substr(textStart));
    return builder.Take();
}

std::vector<TextRun> RichText::Plain(std::string_view text, const Style& base) {
    Builder builder(base);
    // Uppercase and bold from the base still apply. An empty string gives no runs at all.
    builder.AddText(text);
    return builder.Take();
}

}  // namespace engine
