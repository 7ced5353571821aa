// The fuzz targets, shared by ksv-fuzz and the libFuzzer entry points.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct FuzzTarget {
    const char* name;
    void (*run)(const Bytes& input);
};

// Null for a name that is no target.
const FuzzTarget* FindFuzzTarget(const char* name);
// The headless back end and a work folder of this process's own, which the
// targets write their inputs into; StopFuzzing removes it.
void StartFuzzing();
void StopFuzzing();
