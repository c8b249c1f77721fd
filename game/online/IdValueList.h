#pragma once
#include <string>
#include <utility>
#include <vector>

namespace zorvic {

// The stored lists of (tournament id, number) pairs: "{id},{n};" entries.
// Entries that are not exactly two 32-bit integers are dropped on reading.
class IdValueList {
public:
    using Entries = std::vector<std::pair<int, int>>;
    static Entries Read(const std::string& text);
    static std::string Write(const Entries& entries);
};

}  // namespace zorvic
