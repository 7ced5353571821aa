#include "game/save/player_handles.h"

#include <cstring>

#include "engine/files.h"
#include "game/data/game_random.h"
#include "game/screen_calls.h"

UserHandle gPlayerHandles[2];
UserHandle gLocalUserHandles[kLocalUserHandles];

namespace {
constexpr const char* kFileName = "ksvuser.dat";

void HandleFilePath(char* path, size_t size) {
    path[0] = 0;
    FindDataFile(path, size, FOLDER_DAT, true, "%s", kFileName);
}
} // namespace

void TerminateHandleNames(UserHandle& h) {
    h.displayName[sizeof h.displayName - 1] = 0;
    h.keyName[sizeof h.keyName - 1] = 0;
}

HandleFile LoadUserHandles() {
    char path[600];
    HandleFilePath(path, sizeof path);
    UserHandle read[kLocalUserHandles] = {};
    int32_t fileSize = -1;
    const int32_t got = path[0] ? ReadFilePrefix(path, read, sizeof read, &fileSize) : -1;
    if (got < 0 && FileSize(path) < 0) return HandleFile::Missing;
    if (got != kUserHandleFileSize || fileSize != kUserHandleFileSize) {
        ShowMessage(
            1, "The user handle file %s is damaged: it must hold six handles (%d bytes), it holds %d bytes.",
            kFileName, kUserHandleFileSize, fileSize < 0 ? 0 : fileSize);
        return HandleFile::Damaged;
    }
    for (UserHandle& h : read)
        TerminateHandleNames(h);
    std::memcpy(gLocalUserHandles, read, sizeof read);
    return HandleFile::Loaded;
}

bool SaveUserHandles() {
    char path[600];
    HandleFilePath(path, sizeof path);
    if (!path[0]) return false;
    return WriteWholeFile(path, gLocalUserHandles, kUserHandleFileSize) == kUserHandleFileSize;
}

void NameHandle(UserHandle& h, const char* name) {
    std::memset(h.displayName, 0, sizeof h.displayName);
    std::strncpy(h.displayName, name, sizeof h.displayName - 1);
    if (h.displayName[0] && !h.keyName[0]) {
        std::memcpy(h.keyName, h.displayName, sizeof h.keyName);
        h.id = uint32_t(Random(30000));
    }
}
