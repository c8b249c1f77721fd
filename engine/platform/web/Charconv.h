/*
 * Adds float, double and long double overloads to std under Emscripten, and is a plain include of
 * <charconv> elsewhere. The macro near the end generates them as thin calls into the templates:
 * FromChars hands a terminated copy of the text to Parse, while ToChars prints at rising precision
 * with Print until Parse gives the value back. Output is built in stack buffers, so the caller's
 * range is written only once the text is known to fit.
 */
#pragma once
// The browser build's libc++ has only the integer from_chars/to_chars; this
// header (included first in every file of that build) adds the floating ones
// the engine and the game use, on strtod/snprintf under the "C" locale the
// browser runtime always has.
#include <charconv>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {
namespace zorvic_charconv {

template <class T>
T Parse(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, end);
    else if constexpr (sizeof(T) == sizeof(double)) return std::strtod(text, end);
    else return std::strtold(text, end);
}

template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value, chars_format fmt) {
    // strtod takes spaces, a '+' and hexadecimal, which from_chars does not.
    size_t n = static_cast<size_t>(last - first);
    // The length test comes first because *first must not be read in an empty range. Tab to
    // carriage return covers the other white space strtod would skip.
    if (n == 0 || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) return {first, errc::invalid_argument};
    char buffer[128];
    if (n >= sizeof buffer) n = sizeof buffer - 1;
    std::memcpy(buffer, first, n);
    buffer[n] = '\0';
    const char* digits = buffer + (buffer[0] == '-');
    // "0x1F" is cut to "0", so the result is 0 with the pointer at the x; for "-0x1F" the index
    // here is 2.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) buffer[digits + 1 - buffer] = '\0';
    if (fmt == chars_format::fixed) {
        // "1e5" is read as 1 and stops at the e, since fixed notation has no exponent.
        if (char* e = std::strpbrk(buffer, "eE")) *e = '\0';
    }
    char* end = nullptr;
    // The strtod family sets errno on overflow but never clears it, so a stale ERANGE would fail a
    // good number.
    errno = 0;
    const T parsed = Parse<T>(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    // The offset in the copy is also the offset in the caller's text: for "2.5px" both are 3.
    const char* stop = first + (end - buffer);
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

template <class T>
to_chars_result Print(char* first, char* last, const char* format, int precision, T value) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, precision, static_cast<long double>(value));
    // snprintf returns the length the whole text needs, so 512 or more means it was cut.
    if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc{}};
}

inline const char* FormatOf(chars_format fmt) {
    if (fmt == chars_format::fixed) return "%.*Lf";
    if (fmt == chars_format::scientific) return "%.*Le";
    return "%.*Lg";
}

// The shortest text that reads back as the same value.
template <class T>
to_chars_result ToChars(char* first, char* last, T value, chars_format fmt) {
    char buffer[512];
    // %Lg counts significant digits, the other formats digits after the point, hence the start at
    // 1 or 0. In general format 0.25 first prints as 0.2, reads back different, and settles at
    // precision 2.
    for (int precision = (fmt == chars_format::general) ? 1 : 0; precision <= 40; ++precision) {
        const to_chars_result r = Print(buffer, buffer + sizeof buffer, FormatOf(fmt), precision, value);
        if (r.ec != errc{}) return {last, errc::value_too_large};
        *r.ptr = '\0';
        // A NaN equals nothing, itself included, so it is accepted only at the last precision.
        if (Parse<T>(buffer, nullptr) == value || precision == 40) {
            const size_t n = static_cast<size_t>(r.ptr - buffer);
            if (static_cast<ptrdiff_t>(n) > last - first) return {last, errc::value_too_large};
            std::memcpy(first, buffer, n);
            return {first + n, errc{}};
        }
    }
    return {last, errc::value_too_large};
}

}  // namespace zorvic_charconv

// The overload with a precision goes straight to Print, without the search for the shortest text.
#define ZORVIC_FLOATING_CHARCONV(T)                                                                              \
    inline from_chars_result from_chars(const char* first, const char* last, T& value,                          \
                                        chars_format fmt = chars_format::general) {                             \
        return zorvic_charconv::FromChars(first, last, value, fmt);                                             \
    }                                                                                                            \
    inline to_chars_result to_chars(char* first, char* last, T value) {                                         \
        return zorvic_charconv::ToChars(first, last, value, chars_format::general);                             \
    }                                                                                                            \
    inline to_chars_result to_chars(char* first, char* last, T value, chars_format fmt) {                       \
        return zorvic_charconv::ToChars(first, last, value, fmt);                                               \
    }                                                                                                            \
    inline to_chars_result to_chars(char* first, char* last, T value, chars_format fmt, int precision) {        \
        return zorvic_charconv::Print(first, last, zorvic_charconv::FormatOf(fmt), precision, value);           \
    }
ZORVIC_FLOATING_CHARCONV(float)
ZORVIC_FLOATING_CHARCONV(double)
ZORVIC_FLOATING_CHARCONV(long double)
#undef ZORVIC_FLOATING_CHARCONV

}  // namespace std
#endif
