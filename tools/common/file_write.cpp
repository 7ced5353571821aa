/*
 * Chains write, close and rename through one flag, so a failure before the rename skips it, and
 * any failure removes the temporary file.
 */
#include "tools/common/file_write.h"

#include <cstdio>

bool WriteFileReplacing(const std::string& path, const void* data, size_t size) {
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}
