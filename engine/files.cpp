#include "engine/files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string HostPath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}
}  // namespace

int32_t FileSize(const char* path) {
    std::FILE* f = std::fopen(HostPath(path).c_str(), "rb");
    if (!f) return -1;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? -1 : static_cast<int32_t>(size);
}

void* ReadWholeFile(const char* path, void* buffer, bool, int32_t expectedSize) {
    int32_t size = FileSize(path);
    if (expectedSize != 0 && size != expectedSize) return nullptr;
    if (size <= 0) return nullptr;
    void* target = buffer ? buffer : std::malloc(static_cast<size_t>(size));
    if (!target) return nullptr;
    std::FILE* f = std::fopen(HostPath(path).c_str(), "rb");
    size_t got = f ? std::fread(target, 1, static_cast<size_t>(size), f) : 0;
    if (f) std::fclose(f);
    if (got == static_cast<size_t>(size)) return target;
    if (!buffer) std::free(target);
    return nullptr;
}
