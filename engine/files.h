// Whole-file reads and sizes on engine paths (backslashes, any case).
#pragma once

#include <cstdint>

// Size in bytes, -1 when the file cannot be opened.
int32_t FileSize(const char* path);
// Reads the whole file into buffer (or a new heap block when buffer is null);
// null when it cannot be read, or its size differs from a non-zero expectedSize.
void* ReadWholeFile(const char* path, void* buffer, bool useGeneralAllocator, int32_t expectedSize);
