/*
 * Parses a number in a single pass from left to right: leading affixes, mantissa, exponent, then
 * trailing affixes. The scanner gathers a plain copy of the digits and remembers the sign
 * separately, then converts the copy at the end. The caller's value is written only when
 * everything has succeeded.
 */
#include "game/common/RemoteNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zorvic {
namespace {

constexpr std::string_view kCurrencySign = "\xC2\xA4";

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Good for one Parse, since position and flags are not reset. For "(1,200.5)" the parenthesis sets
// the negative flag, the mantissa is gathered as "01200.5", the closing parenthesis clears
// _parens, and the result is -1200.5.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool Parse(double& value) {
        ReadAffixes(true);
        if (!ReadMantissa()) return false;
        ReadExponent();
        ReadAffixes(false);
        // Refuses leftover characters, as in "5x", and a parenthesis left open, as in "(5".
        if (_pos != _text.size() || _parens) return false;
        return Convert(value);
    }

private:
    // White space, sign, opening or closing parenthesis and currency sign,
    // in any order, around the number.
    void ReadAffixes(bool leading) {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            // A sign must touch the number: "- 5" is not a number.
            if (IsWhite(c) && (!leading || !_signed)) {
                ++_pos;
            } else if (!_signed && (c == '+' || c == '-')) {
                // _signed is shared by both ends, so "5-" gives -5 while "-5-" stops at the second
                // sign and is refused.
                _signed = true, _negative = c == '-', ++_pos;
            } else if (leading && !_signed && c == '(') {
                // A parenthesis counts as the sign, which rules out "(-5)" and also "( 5)", as
                // white space may not follow a sign.
                _signed = true, _parens = true, _negative = true, ++_pos;
            } else if (!leading && _parens && c == ')') {
                _parens = false, ++_pos;
            } else if (!_currency && _text.substr(_pos).starts_with(kCurrencySign)) {
                _currency = true, _pos += kCurrencySign.size();
            } else {
                return;
            }
        }
    }

    bool ReadMantissa() {
        bool digits = false;
        bool decimal = false;
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (IsDigit(c)) {
                digits = true, _clean.push_back(c);
            } else if (c == '.' && !decimal) {
                // Commas are dropped without checking group sizes, so "1,2,3" reads as 123. One
                // before the first digit or after the point ends the mantissa.
                decimal = true, _clean.push_back(c);
            } else if (c != ',' || !digits || decimal) {
                break;
            }
            ++_pos;
        }
        if (!digits) return false;
        // Gives ".5" a digit before its point, making "0.5"; other numbers keep their value.
        _clean.insert(_clean.begin(), '0');
        return true;
    }

    // An 'e' that no digits follow is not part of the number.
    void ReadExponent() {
        if (_pos >= _text.size() || (_text[_pos] != 'e' && _text[_pos] != 'E')) return;
        size_t pos = _pos + 1;
        std::string exponent = "e";
        if (pos < _text.size() && (_text[pos] == '+' || _text[pos] == '-')) exponent.push_back(_text[pos++]);
        // Returning without moving _pos leaves the 'e' unread, so "5e" then fails the end check in
        // Parse.
        if (pos >= _text.size() || !IsDigit(_text[pos])) return;
        while (pos < _text.size() && IsDigit(_text[pos])) exponent.push_back(_text[pos++]);
        _clean += exponent;
        _pos = pos;
    }

    bool Convert(double& value) const {
        double parsed = 0.0;
        const char* end = _clean.data() + _clean.size();
        const auto [ptr, ec] = std::from_chars(_clean.data(), end, parsed);
        // An overflow such as "1e999" is refused here, before value is touched.
        if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
        value = _negative ? -parsed : parsed;
        return true;
    }

    std::string_view _text;
    size_t _pos = 0;
    std::string _clean;
    bool _signed = false;
    bool _negative = false;
    bool _parens = false;
    bool _currency = false;
};

}  // namespace

bool RemoteNumber::TryParseInvariant(std::string_view text, double& value) { return Scanner(text).Parse(value); }

}  // namespace zorvic
