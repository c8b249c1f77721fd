#pragma once
#include <string_view>

namespace zorvic {

// Parses the default texts of remote values the way a .NET runtime reads
// a double with every number style allowed in the invariant culture:
// surrounding ASCII white space, one leading or trailing '+'/'-', parentheses
// for a negative number, '.' as decimal point, ',' group separators after the
// first digit, an exponent, and the invariant currency sign '¤' (U+00A4) once,
// before or after the number. "$" and other currency signs are refused, and so
// are "NaN", "Infinity" and numbers beyond the double range, which callers
// would turn into nonsense when truncating.
class RemoteNumber {
public:
    // False (and `value` untouched) when `text` is not such a number.
    static bool TryParseInvariant(std::string_view text, double& value);
};

}  // namespace zorvic
