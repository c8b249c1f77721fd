#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvic::fuzz {

// One parser of outside input driven by arbitrary bytes. The same function
// runs under libFuzzer (one program per harness) and in the normal test run,
// which replays fuzz/corpus/<name>/ and fuzz/regressions/<name>/ through it.
using HarnessFunction = void (*)(const uint8_t* data, size_t size);

struct Harness {
    const char* name;
    HarnessFunction run;
};

// Every harness linked into this program, in registration order.
std::vector<Harness>& Harnesses();

struct Registration {
    Registration(const char* name, HarnessFunction run);
};

// A folder of this process for files a harness writes, removed at exit.
const std::string& ScratchDir();
// Replaces the file with these bytes.
void WriteBytes(const std::string& path, std::string_view bytes);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace zorvic::fuzz

// Harness files are short: they name the helpers fuzz::Text and so on.
namespace fuzz = zorvic::fuzz;

// Defines a harness: ZORVIC_FUZZ_HARNESS(Catalogue, "catalogue") { ...data, size... }
// The name is the harness's program (fuzz-<name>) and its corpus folder.
#define ZORVIC_FUZZ_HARNESS(function, name)                                                    \
    static void function(const uint8_t* data, size_t size);                                    \
    static const ::zorvic::fuzz::Registration function##Registration{name, function};         \
    static void function([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)
