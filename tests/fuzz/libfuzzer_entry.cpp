// The entry point of a coverage-guided fuzzer (clang's libFuzzer) for the
// one target named by KSV_FUZZ_TARGET at build time. The fuzzer's own flags
// set the limit per input (-timeout=S) and the seed (-seed=N).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_targets.h"

namespace {
const FuzzTarget* gTarget;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gTarget = FindFuzzTarget(KSV_FUZZ_TARGET);
    if (!gTarget) {
        std::fprintf(stderr, "no fuzz target %s\n", KSV_FUZZ_TARGET);
        std::abort();
    }
    StartFuzzing();
    std::atexit(StopFuzzing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gTarget->run(Bytes(data, data + size));
    return 0;
}
