#include "engine/data_folders.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char gPrimaryBase[512] = ".";
char gAlternateBase[512] = "";

void SetDataFolders(const char* primary, const char* alternate) {
    std::snprintf(gPrimaryBase, sizeof gPrimaryBase, "%s", primary ? primary : "");
    std::snprintf(gAlternateBase, sizeof gAlternateBase, "%s", alternate ? alternate : "");
}

void FindDataFile(char* out, int32_t outSize, int32_t folderId, bool, const char* format, ...) {
    static const char* const kFolders[] = {"dat", "dat\\art", "dat\\video", "dat\\sound", "dat\\3d", "dat\\save"};
    char name[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(name, sizeof name, format, ap);
    va_end(ap);
    const char* folder = folderId >= 0 && folderId <= 5 ? kFolders[folderId] : kFolders[0];
    char path[1100];
    int n = std::snprintf(path, sizeof path, "%s\\%s\\%s", gPrimaryBase, folder, name);
    if (n >= 0 && n < outSize) std::memcpy(out, path, static_cast<size_t>(n) + 1);
}
