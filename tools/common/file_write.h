// Writes a whole output file under a temporary name and renames it into
// place, so that an interrupted or failed run never leaves a truncated file
// that a later build or the game would take for a good one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// False (and no file at path changed) when any step fails.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);
inline bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}
