#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zorvic::validation {

// The validate-content command line: one argument, the assets folder. Prints the faults and
// a summary; returns 0 when the content is sound, 1 when it has faults, 2 on a bad command line.
int RunValidateContent(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace zorvic::validation
