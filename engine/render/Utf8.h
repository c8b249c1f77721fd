#pragma once
#include <optional>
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

    // Strict decoding for content checks: none when the bytes are not valid
    // UTF-8, with the offset of the first bad byte in `badOffset` when given.
    static std::optional<std::u32string> Decode(std::string_view text, size_t* badOffset = nullptr);

    // Unicode white space: tab, line breaks, space, no-break space and the
    // other space separators.
    static bool IsSpace(char32_t c);
    // C0 and C1 control characters (tab and line breaks included).
    static bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
    // Characters that keep a text from being in NFC on their own: combining
    // marks, the second half of a canonical composition (a decomposed "E" and
    // accent) and characters that NFC replaces. A text without any is in NFC.
    static bool BreaksNfc(char32_t c);

    // Upper case for Latin (with accents: é -> É), Greek and Cyrillic
    // letters; everything else is kept. ß stays ß, as in most UIs.
    static char32_t ToUpper(char32_t c);
    static std::string ToUpper(std::string_view text);
};

}  // namespace engine
