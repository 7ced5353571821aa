// Data folders below a base folder, path building and whole-file transfers.
//
// Engine paths keep the system's backslashes; ResolvePath turns them into
// host paths ('\' and '/' both separate) and matches every existing component
// without regard to case, since the data names mix case. Every loader and
// saver opens files through it.
//
// This host has no drive letters: the CD-ROM search of FindDataFolder finds
// nothing, and ScanDrives treats each folder of the colon-separated variable
// KSV_DRIVES as one fixed drive root, in order (at most 20; unset: no drives).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/format.h"

constexpr int32_t kPathLimit = 512;
constexpr int32_t kMaxSearchPaths = 10;
constexpr int32_t kSearchTextLimit = 300;

enum DataFolderId : int32_t {
    FOLDER_DAT = 0,
    FOLDER_ART = 1,
    FOLDER_VIDEO = 2,
    FOLDER_SOUND = 3,
    FOLDER_3D = 4,
    FOLDER_SAVE = 5,
};

struct DataFolder {
    char name[512]; // relative to a base, no leading or trailing backslash
    int32_t id;
};

struct DataFolderTable {
    int32_t count;
    DataFolder* records;
};

// Set to the six-record table on first use when null.
extern DataFolderTable* gDataFolderTable;
extern char gPrimaryBase[512];
extern char gAlternateBase[512];
extern char gSearchPaths[kMaxSearchPaths][kSearchTextLimit];
extern int32_t gSearchPathCount;
extern char gMarkerFile[kSearchTextLimit];

// The host path for an engine path. A component that does not exist keeps its
// given case (and so do all after it), so new files are created as named.
std::string ResolvePath(const char* path);

// Primary base := the current folder when its "dat" holds a non-empty marker.
bool FindDataFolder(const char* marker, const char* cdFolder);
// The same test for a named folder.
bool FindDataFolderIn(const char* folder, const char* marker);
// The base for a folder that holds the marker itself (a drive-scan hit): the
// folder when it has a "dat" of its own, else the folder above it, so that
// the data beside the marker is what base\dat\... names.
std::string BaseOfMarkerFolder(const char* found);
// The folder of the running program; empty when unknown.
std::string ExecutableFolder();
bool AddSearchPath(const char* text);
bool SetMarkerFile(const char* name);
// The last drive root whose "search string\marker" exists (non-empty), joined
// with that search string; empty when none.
char* ScanDrives(char* out, size_t outSize);
template <size_t N> char* ScanDrives(char (&out)[N]) {
    return ScanDrives(out, N);
}
void SetDataFolders(const char* primary, const char* alternate);

// out := base\folder\name; the alternate base serves a file missing or empty
// in the primary one unless primaryOnly. out is left unchanged when the path
// does not fit outSize.
void FindDataFileArgs(char* out, size_t outSize, int32_t folderId, bool primaryOnly, const char* format,
                      const FmtArgs& args);
template <FmtValue... A>
void FindDataFile(char* out, size_t outSize, int32_t folderId, bool primaryOnly, const char* format,
                  const A&... args) {
    FindDataFileArgs(out, outSize, folderId, primaryOnly, format, MakeFmtArgs(args...));
}

// Names a data file that is missing or cannot be read on the error stream,
// once a run for each kind and name: the game goes on without it.
void NoteMissingDataFile(const char* kind, const char* name);
// A file whose loss the player would otherwise see only as a blank: a message
// box names it and what is left out, once per file in a run.
void ShowMissingFile(const char* name, const char* leftOut);

// Size in bytes of a regular file, -1 when it cannot be opened.
int32_t FileSize(const char* path);

// Reads the whole file. With a buffer, the file must fit bufferSize; without
// one, the area is size bytes from the engine heap (or the general allocator
// when useGeneralAllocator) and the caller releases it there. Null when the
// size differs from a non-zero expectedSize, the file is empty or missing, is
// larger than the buffer, or the read falls short.
void* ReadWholeFile(const char* path, void* buffer, size_t bufferSize, bool useGeneralAllocator,
                    int32_t expectedSize);
// The same for a file of any size, into a new area; *size is set on success.
void* ReadWholeFileSized(const char* path, bool useGeneralAllocator, int32_t* size);
// The first bytes of a file, up to want of them, and its whole size: the
// count read (short only at the end of the file), -1 for a missing or empty
// file or a failed read.
int32_t ReadFilePrefix(const char* path, void* buffer, size_t want, int32_t* fileSize);

// Opens path (the engine's form) for reading when it is a regular file,
// never waiting in the open; -1 otherwise. Something else at the path (a
// pipe, a device, a folder) is said once, on screen, naming the file.
int OpenRegularFile(const char* path);
// Says once, in a message box, that path was refused.
void NoteRefusedFile(const char* path);

// Writes n bytes to a temporary file in the same folder and renames it over
// path, so a failed write never destroys the old file. Returns the bytes
// written (n on success), -1 when the file cannot be created or replaced.
// Leftover temporary files (ones no write in progress holds locked) are
// removed from the folder first; a temporary name a folder holds is passed over.
int32_t WriteWholeFile(const char* path, const void* data, int32_t n);
// The errno of the last WriteWholeFile that failed (0 after a success).
int LastWriteError();
