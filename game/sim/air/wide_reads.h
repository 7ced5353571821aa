// Passes that read a field of many records: where the processor can, a version of the test takes
// eight records at once beside the plain one, and the program picks one when it loads.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KSV_WIDE_READS 1
#define KSV_PLAIN_VERSION [[gnu::target("default")]]
#define KSV_WIDE_VERSION [[gnu::target("avx2")]]
#else
#define KSV_PLAIN_VERSION
#endif
