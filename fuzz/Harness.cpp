#include "fuzz/Harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zorvic::fuzz {

std::vector<Harness>& Harnesses() {
    static std::vector<Harness> harnesses;
    return harnesses;
}

Registration::Registration(const char* name, HarnessFunction run) { Harnesses().push_back({name, run}); }

namespace {
void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDir(), ignored);
}
}  // namespace

const std::string& ScratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string& dir = *new std::string([] {
        // Memory-backed when the machine has it: the store harness writes a file per input.
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/zorvic-fuzz.XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder in " + std::string(base));
        std::atexit(RemoveScratch);
        return pattern;
    }());
    return dir;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zorvic::fuzz
