#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "engine/display.h"
#include "engine/heap.h"
#include "platform/platform.h"

namespace {

DataFolder gStaticFolders[6] = {
    {"dat", FOLDER_DAT},          {"dat\\art", FOLDER_ART}, {"dat\\video", FOLDER_VIDEO},
    {"dat\\sound", FOLDER_SOUND}, {"dat\\3d", FOLDER_3D},   {"dat\\save", FOLDER_SAVE},
};
DataFolderTable gStaticFolderTable = {6, gStaticFolders};

DataFolderTable* FolderTable() {
    if (!gDataFolderTable) gDataFolderTable = &gStaticFolderTable;
    return gDataFolderTable;
}

void CopyText(char* dest, size_t destSize, const char* src) {
    size_t n = src ? strnlen(src, destSize - 1) : 0;
    if (n) std::memmove(dest, src, n);
    dest[n] = 0;
}

std::string Join(const std::string& dir, const std::string& leaf) {
    if (dir.empty()) return leaf;
    if (dir.back() == '/') return dir + leaf;
    return dir + "/" + leaf;
}

// The non-empty pieces of text between separators.
template <typename IsSeparator>
std::vector<std::string> SplitText(const char* text, IsSeparator isSeparator) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = text;; ++p) {
        if (*p == 0 || isSeparator(*p)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == 0) break;
        } else {
            part += *p;
        }
    }
    return parts;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of dir that equals name without regard to case; the smallest by
// byte order when several do, so the choice never depends on the directory order.
bool FindCaseless(const std::string& dir, const std::string& name, std::string* found) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
        if (!any || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

// The base\folder\name join, or false when it does not fit the formatter's limit.
bool JoinPath(const char* base, const char* folder, const char* name, std::string* path) {
    *path = std::string(base) + "\\" + folder + "\\" + name;
    return path->size() < static_cast<size_t>(kPathLimit);
}

int32_t gTempCounter = 0;

} // namespace

DataFolderTable* gDataFolderTable = nullptr;
char gPrimaryBase[512] = "";
char gAlternateBase[512] = "";
char gSearchPaths[kMaxSearchPaths][kSearchTextLimit] = {};
int32_t gSearchPathCount = 0;
char gMarkerFile[kSearchTextLimit] = "";

std::string ResolvePath(const char* path) {
    if (!path || !*path) return {};
    bool absolute = path[0] == '\\' || path[0] == '/';
    std::vector<std::string> parts = SplitText(path, [](char c) { return c == '\\' || c == '/'; });
    std::string current = absolute ? "/" : "";
    bool matching = true;
    for (const std::string& name : parts) {
        std::string candidate = Join(current, name);
        if (matching && name != "." && name != ".." && !Exists(candidate)) {
            std::string found;
            if (FindCaseless(current, name, &found)) {
                candidate = Join(current, found);
            } else {
                matching = false; // nothing below a missing folder can exist
            }
        }
        current = candidate;
    }
    if (current.empty()) current = ".";
    return current;
}

bool FindDataFolderIn(const char* folder, const char* marker) {
    if (!folder || !*folder || !marker) return false;
    std::string path;
    if (!JoinPath(folder, FolderTable()->records[0].name, marker, &path)) return false;
    if (FileSize(path.c_str()) < 1) return false;
    CopyText(gPrimaryBase, sizeof gPrimaryBase, folder);
    return true;
}

bool FindDataFolder(const char* marker, const char* cdFolder) {
    (void)cdFolder; // no CD-ROM drives on this host
    char cwd[512];
    if (!marker || !getcwd(cwd, sizeof cwd)) return false;
    return FindDataFolderIn(cwd, marker);
}

std::string BaseOfMarkerFolder(const char* found) {
    std::string base = found ? found : "";
    while (base.size() > 1 && (base.back() == '\\' || base.back() == '/'))
        base.pop_back();
    struct stat st;
    std::string own = ResolvePath((base + "\\" + FolderTable()->records[0].name).c_str());
    if (stat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return base;
    size_t cut = base.find_last_of("\\/");
    if (cut == std::string::npos) return ".";
    return cut == 0 ? base.substr(0, 1) : base.substr(0, cut);
}

std::string ExecutableFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

bool AddSearchPath(const char* text) {
    if (!text || gSearchPathCount >= kMaxSearchPaths || strnlen(text, kSearchTextLimit) >= kSearchTextLimit)
        return false;
    CopyText(gSearchPaths[gSearchPathCount++], kSearchTextLimit, text);
    return true;
}

bool SetMarkerFile(const char* name) {
    if (!name || strnlen(name, kSearchTextLimit) >= kSearchTextLimit) return false;
    CopyText(gMarkerFile, sizeof gMarkerFile, name);
    return true;
}

char* ScanDrives(char* out, size_t outSize) {
    if (!out || outSize == 0) return out;
    out[0] = 0;
    const char* drives = std::getenv("KSV_DRIVES");
    if (!drives) return out;
    std::vector<std::string> roots = SplitText(drives, [](char c) { return c == ':'; });
    if (roots.size() > 20) roots.resize(20);
    for (const std::string& r : roots) {
        struct stat st;
        if (stat(r.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || gSearchPathCount < 1) continue;
        for (int32_t i = 0; i < gSearchPathCount; ++i) {
            std::string tested;
            if (!JoinPath(r.c_str(), gSearchPaths[i], gMarkerFile, &tested)) continue;
            if (FileSize(tested.c_str()) < 1) continue;
            std::string base = r + "\\" + gSearchPaths[i];
            if (base.size() < outSize) CopyText(out, outSize, base.c_str());
            break;
        }
    }
    return out;
}

void SetDataFolders(const char* primary, const char* alternate) {
    CopyText(gPrimaryBase, sizeof gPrimaryBase, primary);
    CopyText(gAlternateBase, sizeof gAlternateBase, alternate);
}

void FindDataFileArgs(char* out, size_t outSize, int32_t folderId, bool primaryOnly, const char* format,
                      const FmtArgs& args) {
    if (!out) return;
    char name[kFormatLimit] = "";
    if (format) Vsprintf(name, format, args);
    DataFolderTable* table = FolderTable();
    const DataFolder* folder = &table->records[0];
    for (int32_t i = 0; i < table->count; ++i) {
        if (table->records[i].id == folderId) {
            folder = &table->records[i];
            break;
        }
    }
    std::string path;
    bool fits = JoinPath(gPrimaryBase, folder->name, name, &path);
    if (gAlternateBase[0] && !primaryOnly && (!fits || FileSize(path.c_str()) < 1))
        fits = JoinPath(gAlternateBase, folder->name, name, &path);
    if (fits && path.size() < outSize) std::memcpy(out, path.c_str(), path.size() + 1);
    // Text and data files are read where they are found; one missing from
    // both bases is named once (art and sounds are named by their loaders).
    if ((folderId == FOLDER_DAT || folderId == FOLDER_VIDEO) && !primaryOnly && name[0] && gPrimaryBase[0] &&
        FileSize(path.c_str()) < 1)
        NoteMissingDataFile(folder->name, name);
}

void NoteRefusedFile(const char* path) {
    static std::mutex guard;
    static std::set<std::string> told;
    const std::string name = path ? path : "";
    {
        std::lock_guard<std::mutex> lock(guard);
        if (!told.insert(name).second) return;
    }
    char text[kPathLimit + 96];
    std::snprintf(text, sizeof text,
                  "The file %s is not a regular file (a pipe, a device or a folder): it was not read.",
                  name.c_str());
    ShowMessageBox(text, "Data file");
}

int OpenRegularFile(const char* path) {
    if (!path) return -1;
    bool refused = false;
    const int fd = PlatOpenRegularFile(ResolvePath(path).c_str(), &refused);
    if (refused) NoteRefusedFile(path);
    return fd;
}

namespace {

// Size of the regular file open on fd, -1 otherwise (or 2 GB and more).
int32_t OpenFileSize(int fd) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int32_t>(static_cast<uint32_t>(st.st_size));
}

// One open for the size and the bytes, so both come from the same file.
void* ReadOpened(const char* path, void* buffer, size_t bufferSize, bool useGeneralAllocator,
                 int32_t expectedSize, int32_t* sizeOut) {
    if (!path) return nullptr;
    int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    int32_t size = OpenFileSize(fd);
    bool usable = (expectedSize == 0 || size == expectedSize) && size > 0 &&
                  !(buffer && static_cast<size_t>(size) > bufferSize);
    void* target = buffer;
    if (usable && !target)
        target = useGeneralAllocator ? std::malloc(static_cast<size_t>(size))
                                     : HeapMalloc(static_cast<uint32_t>(size));
    size_t got = 0;
    if (usable && target) {
        auto* bytes = static_cast<uint8_t*>(target);
        while (got < static_cast<size_t>(size)) {
            ssize_t r = read(fd, bytes + got, static_cast<size_t>(size) - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
    }
    close(fd);
    if (!usable || !target) return nullptr;
    if (got == static_cast<size_t>(size)) {
        if (sizeOut) *sizeOut = size;
        return target;
    }
    if (!buffer) {
        if (useGeneralAllocator) {
            std::free(target);
        } else {
            HeapRelease(target);
        }
    }
    return nullptr;
}

} // namespace

int32_t FileSize(const char* path) {
    if (!path) return -1;
    int fd = OpenRegularFile(path);
    int32_t size = OpenFileSize(fd);
    if (fd >= 0) close(fd);
    return size;
}

void* ReadWholeFile(const char* path, void* buffer, size_t bufferSize, bool useGeneralAllocator,
                    int32_t expectedSize) {
    return ReadOpened(path, buffer, bufferSize, useGeneralAllocator, expectedSize, nullptr);
}

void* ReadWholeFileSized(const char* path, bool useGeneralAllocator, int32_t* size) {
    return ReadOpened(path, nullptr, 0, useGeneralAllocator, 0, size);
}

int32_t ReadFilePrefix(const char* path, void* buffer, size_t want, int32_t* fileSize) {
    if (!path || (want && !buffer)) return -1;
    int fd = OpenRegularFile(path);
    if (fd < 0) return -1;
    const int32_t size = OpenFileSize(fd);
    const size_t goal = size > 0 ? std::min(want, static_cast<size_t>(size)) : 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t got = 0;
    while (got < goal) {
        ssize_t r = read(fd, bytes + got, goal - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd);
    if (size <= 0 || got < goal) return -1;
    if (fileSize) *fileSize = size;
    return static_cast<int32_t>(got);
}

namespace {

constexpr const char* kTempPrefix = ".ksvtmp";
int gLastWriteError = 0;

// A temporary name of ours: the prefix, a process id, '-', a counter.
bool IsOurTempName(const char* name, long* pid, long* counter) {
    const size_t prefix = std::strlen(kTempPrefix);
    if (std::strncmp(name, kTempPrefix, prefix) != 0) return false;
    const char* p = name + prefix;
    char* end = nullptr;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    *pid = std::strtol(p, &end, 10);
    if (*end != '-' || !std::isdigit(static_cast<unsigned char>(end[1]))) return false;
    for (p = end + 1; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    *counter = std::strtol(end + 1, nullptr, 10);
    return true;
}

// Whether the name still leads to the file open on fd.
bool StillNamed(int fd, const std::string& path) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// A write holds a lock on its temporary file until the rename, so one that
// nobody holds is the leftover of a write a crash or a kill cut short, even
// where its process id has been given to another process since.
void RemoveLeftover(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(fd, path))
        unlink(path.c_str());
    close(fd);
}

// Sweeps the leftovers from dir and moves this process's counter past the
// names of its own that something else (a folder, say) holds there.
void RemoveStaleTemps(const std::string& dir) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    const long self = static_cast<long>(getpid());
    while (dirent* e = readdir(d)) {
        long pid = 0, counter = 0;
        if (!IsOurTempName(e->d_name, &pid, &counter)) continue;
        RemoveLeftover(dir + e->d_name);
        if (pid == self && counter >= gTempCounter && counter < INT32_MAX)
            gTempCounter = static_cast<int32_t>(counter + 1);
    }
    closedir(d);
}

// A new temporary file in dir, locked for the write; -1 with errno set when
// none could be made.
int OpenLockedTemp(const std::string& dir, std::string* temp) {
    for (int32_t tries = 0; tries < 100; ++tries) {
        *temp = dir + kTempPrefix + std::to_string(getpid()) + "-" + std::to_string(gTempCounter++);
        const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        // Another process's sweep may take the file between the open and the lock.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, *temp)) return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void NoteMissingDataFile(const char* kind, const char* name) {
    static std::mutex guard;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(guard);
    const std::string key = std::string(kind ? kind : "") + ": " + (name ? name : "");
    if (told.insert(key).second) std::fprintf(stderr, "%s is missing or damaged\n", key.c_str());
}

void ShowMissingFile(const char* name, const char* leftOut) {
    static std::mutex guard;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (!told.insert(name ? name : "").second) return;
    }
    char text[kPathLimit + 200];
    std::snprintf(text, sizeof text,
                  "The file %s is missing or damaged: %s. Reinstall the game's data folder.",
                  name ? name : "", leftOut ? leftOut : "it was not read");
    ShowMessageBox(text, "Data file");
}

int LastWriteError() {
    return gLastWriteError;
}

int32_t WriteWholeFile(const char* path, const void* data, int32_t n) {
    // One write at a time: the writes share the counter of temporary names.
    static std::mutex writing;
    std::lock_guard<std::mutex> lock(writing);
    gLastWriteError = 0;
    if (!path || n < 0 || (n > 0 && !data)) {
        gLastWriteError = EINVAL;
        return -1;
    }
    std::string host = ResolvePath(path);
    size_t slash = host.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? host : host.substr(slash + 1);
    if (leaf.empty()) {
        gLastWriteError = EINVAL;
        return -1;
    }
    RemoveStaleTemps(dir);
    // A short name of our own, so a long leaf never pushes it past the name
    // limit; a name some other file holds is passed over.
    std::string temp;
    const int fd = OpenLockedTemp(dir, &temp);
    // The lock lives on in this copy past the close, until the rename is done.
    const int held = fd >= 0 ? dup(fd) : -1;
    if (fd < 0 || held < 0) {
        gLastWriteError = errno;
        if (fd >= 0) {
            close(fd);
            unlink(temp.c_str());
        }
        return -1;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    int error = 0;
    while (written < static_cast<size_t>(n)) {
        ssize_t w = write(fd, bytes + written, static_cast<size_t>(n) - written);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error = w < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(w);
    }
    bool complete = written == static_cast<size_t>(n);
    if (complete && fsync(fd) != 0) {
        complete = false;
        error = errno;
    }
    if (close(fd) != 0 && complete) {
        complete = false;
        error = errno;
    }
    const bool renamed = complete && rename(temp.c_str(), host.c_str()) == 0;
    if (complete && !renamed) error = errno;
    if (!renamed) unlink(temp.c_str());
    close(held);
    if (!complete) {
        gLastWriteError = error ? error : EIO;
        return static_cast<int32_t>(written == static_cast<size_t>(n) ? 0 : written);
    }
    if (!renamed) {
        gLastWriteError = error;
        return -1;
    }
    return n;
}
