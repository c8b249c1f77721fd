// The normal test run: every seed and every regression input of each harness
// goes through the same harness function, without a fuzzing engine. A crash,
// a sanitizer report or a hang fails that harness's test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "fuzz/Harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const std::string& name) {
    std::vector<fs::path> inputs;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(ZORVIC_FUZZ_DIR) / folder / name;
        // Either folder may be missing; the test fails only when both give nothing.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    // Directory order is unspecified; sorting replays the inputs in the same sequence on each run.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// One test per harness, created from main at run time because the harness list is filled by static
// registrations, not known to this code when it compiles.
class Replay : public testing::Test {
public:
    explicit Replay(zorvic::fuzz::Harness harness) : harness_(harness) {}
    void TestBody() override {
        const std::vector<fs::path> inputs = InputsOf(harness_.name);
        // Without this, a harness with no inputs would pass having tested nothing.
        ASSERT_FALSE(inputs.empty()) << "no seed corpus in fuzz/corpus/" << harness_.name;
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            std::ifstream in(input, std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            harness_.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            engine::Log::ClearLastLines();
        }
    }

private:
    zorvic::fuzz::Harness harness_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetQuiet(true);
    for (const zorvic::fuzz::Harness& harness : zorvic::fuzz::Harnesses()) {
        // Registration has to happen before RUN_ALL_TESTS. The factory captures its own copy of
        // the harness, and the framework deletes the Replay it returns.
        testing::RegisterTest("FuzzReplay", harness.name, nullptr, nullptr, __FILE__, __LINE__,
                              [harness]() -> testing::Test* { return new Replay(harness); });
    }
    return RUN_ALL_TESTS();
}
