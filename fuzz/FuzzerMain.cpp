// libFuzzer entry of a program built from exactly one harness file.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (zorvic::fuzz::Harnesses().size() != 1) {
        std::fprintf(stderr, "a fuzzer program links exactly one harness (found %zu)\n",
                     zorvic::fuzz::Harnesses().size());
        std::abort();
    }
    // Rejected input is logged by design; millions of lines would drown the findings.
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorvic::fuzz::Harnesses().front().run(data, size);
    engine::Log::ClearLastLines();
    return 0;
}
