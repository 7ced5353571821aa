// Passes that read a field of many records: where the processor can, a version of the test takes
// eight records at once beside the plain one, and the program picks one the first time it asks.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KSV_WIDE_READS 1
#define KSV_WIDE_VERSION [[gnu::target("avx2")]]

// Whether this processor runs the wide versions.
inline bool HasWideReads() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#else
inline bool HasWideReads() {
    return false;
}
#endif
