// The command line: the input is the arguments, split at newlines.
// links: zorvic_game_parsers
#include "fuzz/Harness.h"
#include "game/common/LaunchOptions.h"

using namespace zorvic;

ZORVIC_FUZZ_HARNESS(LaunchOptionsArgs, "launch-options") {
    std::vector<std::string> args;
    std::string_view rest = fuzz::Text(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::string error;
    (void)LaunchOptions::Parse(args, error);
}
