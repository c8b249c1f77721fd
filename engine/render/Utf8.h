#pragma once
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for text drawing. Malformed bytes read as U+FFFD so a bad
// string still draws something instead of stopping the layout.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the code point at `pos` and moves `pos` past it.
    static char32_t Next(std::string_view text, size_t& pos);
    static void Append(std::string& out, char32_t codePoint);
    static std::string Encode(char32_t codePoint);

    // Upper case for Latin (with accents: é -> É), Greek and Cyrillic
    // letters; everything else is kept. ß stays ß, as in most UIs.
    static char32_t ToUpper(char32_t c);
    static std::string ToUpper(std::string_view text);
};

}  // namespace engine
