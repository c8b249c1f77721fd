// Build step: checks the shipped level catalogue against every content rule
// and, when it passes, writes its key to the stamp beside it, so the game
// skips the check for that exact text at each launch. A catalogue that fails
// gets an empty stamp: the game then checks it in full and says why it
// refuses it.
//   zorvic-stamp-catalogue CATALOGUE STAMP
#include <cstdio>
#include <string>

#include "engine/platform/Storage.h"
#include "game/content/CheckedCatalogues.h"
#include "game/content/LevelManager.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvic-stamp-catalogue CATALOGUE STAMP\n");
        return 2;
    }
    const std::optional<std::string> text = engine::Storage::ReadFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "zorvic-stamp-catalogue: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string problem;
    const bool passed = zorvic::LevelManager::ReadCatalogue(*text, problem).has_value();
    if (!passed)
        std::fprintf(stderr, "zorvic-stamp-catalogue: %s fails the content rules (%s); the game will check it at each launch\n",
                     argv[1], problem.c_str());
    const std::string stamp = passed ? zorvic::CheckedCatalogues::Key(*text) + "\n" : "";
    return engine::Storage::WriteFileAtomic(argv[2], stamp) ? 0 : 1;
}
