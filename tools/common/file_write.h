// Writes a whole output file under a temporary name and renames it into
// place, so that an interrupted or failed run never leaves a truncated file
// that a later build or the game would take for a good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// False (and no file at path changed) when any step fails.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);
inline bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

// Little-endian fields of the binary headers the tools write.
inline void PutLe16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
inline void PutLe32(std::string& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}
