// Data folders below the base folder and the paths of data files in them.
#pragma once

#include <cstdint>

enum DataFolderId : int32_t {
    DATA_FOLDER_DAT = 0,
    DATA_FOLDER_ART = 1,
    DATA_FOLDER_VIDEO = 2,
    DATA_FOLDER_SOUND = 3,
    DATA_FOLDER_3D = 4,
    DATA_FOLDER_SAVE = 5,
};

extern char gPrimaryBase[512];
extern char gAlternateBase[512];

void SetDataFolders(const char* primary, const char* alternate);
// Formats a file name and builds its engine path (backslashes) into out;
// out is left unchanged when the path does not fit.
void FindDataFile(char* out, int32_t outSize, int32_t folderId, bool primaryOnly, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
