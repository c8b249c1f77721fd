/*
 * Turns a colour text into a Color. A leading '#' sends the remaining characters to ParseHex, and
 * other text is looked up in the name table and unpacked by FromRgb. The output is cleared first
 * and the helpers write only on success, so a failed parse leaves the cleared colour.
 */
#include "engine/core/ColorUtility.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Names must be lower case here, because EqualsIgnoreCase folds only its first argument.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char lower = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) return false;
    }
    return true;
}

// Reads '#'-less hex digits into components; one digit per component is
// doubled ("f" reads as "ff").
bool ParseHex(std::string_view digits, Color& color) {
    // Lengths outside 3, 4, 6 and 8 return before the division below, so a lone "#" never divides
    // by zero.
    size_t perComponent = 0;
    switch (digits.size()) {
        case 3: case 4: perComponent = 1; break;
        case 6: case 8: perComponent = 2; break;
        default: return false;
    }
    const size_t components = digits.size() / perComponent;
    // The last slot starts at 1, which makes a colour without alpha digits opaque.
    std::array<float, 4> values{0, 0, 0, 1};
    for (size_t i = 0; i < components; ++i) {
        int value = 0;
        for (size_t k = 0; k < perComponent; ++k) {
            const int digit = HexValue(digits[i * perComponent + k]);
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        // Dividing one digit by 15 equals doubling it and dividing by 255: in "#f80" the 8 gives
        // 8/15, the same as 0x88/255 = 136/255, about 0.533.
        values[i] = perComponent == 1 ? static_cast<float>(value) / 15.0f : static_cast<float>(value) / 255.0f;
    }
    color = {values[0], values[1], values[2], values[3]};
    return true;
}

Color FromRgb(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    color = Color::Clear();
    // Text starting with '#' never falls through to the names, and hex digits without '#' are
    // tried only as a name.
    if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1), color);
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(text, named.name)) {
            color = FromRgb(named.rgb);
            return true;
        }
    }
    return false;
}

}  // namespace engine
