/*
 * Converts between UTF-8 bytes and code points and maps letters to upper case. Next is the one
 * decoder: Decode runs it strictly and stops at the first malformed sequence, while the string
 * form of ToUpper accepts its replacement characters and writes them out through Append. The code
 * keeps no state; the caller's position carries the progress.
 */
#include "engine/render/Utf8.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Blocks where upper and lower case alternate: upper on even (or odd) code points.
struct PairedBlock {
    char32_t first;
    char32_t last;
    bool upperIsEven;
};
constexpr PairedBlock kPairedBlocks[] = {
    {0x0100, 0x0137, true},  {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0200, 0x021F, true},  {0x1EA0, 0x1EF9, true},
};

}  // namespace

// Needs pos < text.size(), since the first byte is read unchecked. The position moves by at least
// one byte on every path, so a loop over the text ends. The lead byte gives the length and top
// bits, then each continuation byte adds six: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
char32_t Utf8::Next(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            // Skips the lead byte alone, so characters after it are kept: E2 41 42 reads as
            // U+FFFD, "A", "B".
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (byte & 0x3F);
    }
    pos += length;
    // Overlong forms and surrogates are not text.
    static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // The position is already past the whole sequence here, so C0 AF, an overlong 0x2F, gives one
    // replacement rather than two.
    if (cp < kMinForLength[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Replaced before encoding so that the output stays valid UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<std::u32string> Utf8::Decode(std::string_view text, size_t* badOffset) {
    std::u32string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t cp = Next(text, pos);
        // Next reads a malformed sequence as U+FFFD; a real U+FFFD takes three bytes.
        if (cp == kReplacement && (pos - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD")) {
            // This is where the failing sequence starts; on success badOffset is left untouched.
            if (badOffset != nullptr) *badOffset = start;
            return std::nullopt;
        }
        out.push_back(cp);
    }
    return out;
}

bool Utf8::IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string Utf8::Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

char32_t Utf8::ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0x00E0) return c;
    if (c <= 0x00FE) return c == 0x00F7 ? c : c - 32;
    if (c == 0x00FF) return 0x0178;
    // Must come before the table: 0x0131 is odd and inside the first block, which would turn it
    // into 0x0130.
    if (c == 0x0131) return U'I';
    for (const PairedBlock& block : kPairedBlocks) {
        if (c < block.first || c > block.last) continue;
        const bool even = (c % 2) == 0;
        // A lower case letter follows its capital, so 0x0101 becomes 0x0100 and 0x013A becomes
        // 0x0139, while capitals return unchanged.
        return even == block.upperIsEven ? c : c - 1;
    }
    // Greek: final sigma and the accented vowels have their own capitals.
    if (c == 0x03C2) return 0x03A3;
    // This range includes the final sigma, which has to be handled first because 32 less would
    // give 0x03A2.
    if (c >= 0x03B1 && c <= 0x03CB) return c - 32;
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return c - 37;
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return c - 63;
    // Cyrillic.
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    if (c >= 0x0450 && c <= 0x045F) return c - 80;
    return c;
}

// Malformed input comes out as U+FFFD, three bytes each, so the result can outgrow the reserved
// size.
std::string Utf8::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) Append(out, ToUpper(Next(text, pos)));
    return out;
}

}  // namespace engine
