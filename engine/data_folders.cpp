#include "engine/data_folders.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char gPrimaryBase[512] = "";
char gAlternateBase[512] = "";

namespace {
const char* const kFolderNames[] = {"dat", "dat\\art", "dat\\video", "dat\\sound", "dat\\3d", "dat\\save"};
}

void SetDataFolders(const char* primary, const char* alternate) {
    std::snprintf(gPrimaryBase, sizeof gPrimaryBase, "%s", primary ? primary : "");
    std::snprintf(gAlternateBase, sizeof gAlternateBase, "%s", alternate ? alternate : "");
}

void FindDataFile(char* out, int32_t outSize, int32_t folderId, bool, const char* format, ...) {
    if (!out || outSize <= 0 || !format) return;
    char name[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(name, sizeof name, format, args);
    va_end(args);
    const char* folder = (folderId >= 0 && folderId < 6) ? kFolderNames[folderId] : kFolderNames[0];
    char path[1600];
    int n = std::snprintf(path, sizeof path, "%s\\%s\\%s", gPrimaryBase, folder, name);
    if (n >= 0 && n < outSize && n < int(sizeof path)) std::memcpy(out, path, size_t(n) + 1);
}
