/*
 * Sends window, input, clock and audio calls to one of two back ends, and keeps a small settings
 * store in a text file. The back end is chosen once, on first need, from the environment or else
 * from the store, so the store's reading side must not itself make a dispatched call: that would
 * re-enter the choice while it is still running. Settings are read on first use into a map guarded
 * by one mutex. A write starts again from the file on disk, changes one line, puts a new file in
 * place by rename and then refills the map from the text it wrote.
 */
#include "platform/backend.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

enum class Backend { Unset, Sdl, Headless };
std::atomic<Backend> gBackend{Backend::Unset};
std::once_flag gInitOnce;
// A plain value, published by gMainThreadSet: it is written first and read only once the flag is
// seen set.
std::thread::id gMainThreadId;
std::atomic<bool> gMainThreadSet{false};

bool IsHeadlessName(const std::string& s) { return s == "headless" || s == "HEADLESS" || s == "null"; }

}  // namespace

void PlatInit() {
    std::call_once(gInitOnce, [] {
        Backend b = Backend::Sdl;
        const char* env = std::getenv("KSV_PLATFORM");
        std::string choice;
        // An empty variable counts as unset. A filled one wins even when it names no headless back
        // end, so "sdl" here overrides a stored "headless".
        if (env && *env) {
            choice = env;
        } else {
            PlatGetSettingText("Platform", &choice);
        }
        if (IsHeadlessName(choice)) b = Backend::Headless;
        gBackend = b;
        // An earlier explicit PlatSetMainThread stands; otherwise whichever thread first causes
        // the choice becomes the main one.
        if (!gMainThreadSet) PlatSetMainThread();
    });
}

bool PlatIsHeadless() {
    // Asked on every clock read: once chosen, the back end never changes.
    Backend b = gBackend.load(std::memory_order_acquire);
    // Covers calls made before PlatInit. Threads that race here all wait in call_once, so the
    // second load finds the choice made.
    if (b == Backend::Unset) {
        PlatInit();
        b = gBackend.load(std::memory_order_acquire);
    }
    return b == Backend::Headless;
}

void PlatSetMainThread() {
    gMainThreadId = std::this_thread::get_id();
    gMainThreadSet = true;
}

// Until a thread has been marked, each caller counts as the main one.
bool PlatOnMainThread() { return !gMainThreadSet || std::this_thread::get_id() == gMainThreadId; }

// The prefix is pasted onto the first token of the argument: KSV_DISPATCH(Ticks()) becomes
// PlatIsHeadless() ? HeadlessTicks() : SdlTicks(). Both functions must therefore exist with
// matching parameters and compatible results.
#define KSV_DISPATCH(call) (PlatIsHeadless() ? Headless##call : Sdl##call)

void PlatShutdown() { KSV_DISPATCH(Shutdown()); }
bool PlatOpenWindow(const char* title, int32_t w, int32_t h, bool full) {
    return KSV_DISPATCH(OpenWindow(title, w, h, full));
}
void PlatCloseWindow() { KSV_DISPATCH(CloseWindow()); }
bool PlatWindowOpen() { return KSV_DISPATCH(WindowOpen()); }
void PlatDesktopSize(int32_t* w, int32_t* h) { KSV_DISPATCH(DesktopSize(w, h)); }
void PlatPresent(const uint16_t* px, int32_t w, int32_t h, int32_t pitch) { KSV_DISPATCH(Present(px, w, h, pitch)); }
void PlatReleaseFrame() {
    if (PlatIsHeadless()) HeadlessReleaseFrame();
}
void PlatSetCursor(int32_t c) { KSV_DISPATCH(SetCursor(c)); }
bool PlatPollEvent(PlatEvent* ev) { return KSV_DISPATCH(PollEvent(ev)); }
void PlatWaitEvent(int32_t ms) { KSV_DISPATCH(WaitEvent(ms)); }
uint32_t PlatTicks() { return KSV_DISPATCH(Ticks()); }
void PlatSleep(int32_t ms) { KSV_DISPATCH(Sleep(ms)); }
void PlatMessageBox(const char* text, const char* caption) { KSV_DISPATCH(MessageBox(text, caption)); }
bool PlatOpenAudio(PlatMixFn mix, void* user) { return KSV_DISPATCH(OpenAudio(mix, user)); }
void PlatCloseAudio() { KSV_DISPATCH(CloseAudio()); }
void PlatLockAudio() { KSV_DISPATCH(LockAudio()); }
void PlatUnlockAudio() { KSV_DISPATCH(UnlockAudio()); }

// Without the headless back end the result is 0 and out is left unfilled.
int32_t PlatPullAudio(int16_t* out, int32_t frames) { return PlatIsHeadless() ? HeadlessPullAudio(out, frames) : 0; }

bool PlatHeadlessFrame(const uint16_t** px, int32_t* w, int32_t* h) {
    return PlatIsHeadless() && HeadlessFrame(px, w, h);
}

const std::string& PlatHeadlessLog() {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string empty;
    return PlatIsHeadless() ? HeadlessLog() : empty;
}

void PlatHeadlessQueue(const PlatEvent& ev, uint32_t delayMs) {
    if (PlatIsHeadless()) HeadlessQueue(ev, delayMs);
}

void PlatHeadlessLoadScript(const char* path) {
    if (PlatIsHeadless()) HeadlessLoadScript(path);
}

uint32_t PlatGetAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    uint32_t mask = 0;
    // Cores 0 and 2 give 1 + 4 = 5. Cores from 32 up do not fit the mask and are dropped, so a set
    // made only of those reads as 0 too.
    for (int i = 0; i < 32; i++)
        if (CPU_ISSET(i, &set)) mask |= 1u << i;
    return mask;
}

bool PlatSetAffinity(uint32_t mask) {
    // 0 is what PlatGetAffinity returns on failure, so handing that back changes nothing.
    if (mask == 0) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < 32; i++)
        if (mask & (1u << i)) CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// ---- settings store ----

namespace {

// Guards the store's variables below. It is not recursive: the functions ending in Locked expect
// the caller to hold it and must not call the public setting functions that take it.
std::mutex gSettingsMutex;
bool gSettingsLoaded = false;
// The file is there but cannot be read: it is never written over, so what
// it holds (a save password, the e-mail turn counters) is not lost.
bool gSettingsUnreadable = false;
std::string gSettingsUnreadableWhy;
std::map<std::string, std::string> gSettings;
std::string gSettingsError;
void (*gSettingsFailureHook)(const char* path, const char* why) = nullptr;

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

struct SettingsText {
    bool exists = false;
    bool readable = true;
    std::string text;
    std::string why; // when not readable
};

// A missing file comes back as exists false but readable true, which callers treat as an empty one
// that may be created. Other failures set readable to false, and that blocks writing.
SettingsText ReadSettingsText(const std::string& path) {
    SettingsText r;
    bool refused = false;
    const int fd = PlatOpenRegularFile(path.c_str(), &refused);
    if (fd < 0) {
        if (refused) {
            r.exists = true;
            r.readable = false;
            r.why = "it is not a regular file";
        } else if (errno != ENOENT) {
            r.exists = true;
            r.readable = false;
            r.why = std::strerror(errno);
        }
        return r;
    }
    r.exists = true;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.readable = false;
            // The reason is taken before close(), which could change errno. Text read so far stays
            // in r.text, so callers must look at readable first.
            r.why = std::strerror(errno);
            break;
        }
        r.text.append(chunk, size_t(n));
    }
    close(fd);
    return r;
}

// The name a line sets, or empty for a comment, a blank or a line without one.
std::string LineName(std::string raw, bool first) {
    if (first && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    const std::string s = Trimmed(raw);
    if (s.empty() || s[0] == '#') return std::string();
    // The first '=' divides the line, so "a=b=c" sets a to "b=c". A line such as "=5" has no name
    // and yields empty.
    const size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : Trimmed(s.substr(0, eq));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);)
        lines.push_back(raw);
    return lines;
}

// The file is written by hand too: blanks around names and values, a UTF-8
// byte-order mark and lines of any length are all taken as meant.
void ParseSettings(const std::string& text, const std::string& path, bool warn) {
    gSettings.clear();
    std::vector<std::string> lines = SplitLines(text);
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string s = Trimmed(lines[i]);
        if (s.empty() || s[0] == '#') continue;
        const std::string name = LineName(s, false);
        if (name.empty()) {
            // The line itself is not shown: it may hold a password.
            if (warn) std::fprintf(stderr, "settings: %s:%zu: not a name=value line, ignored\n", path.c_str(), i + 1);
            continue;
        }
        // A name given twice keeps its last value; WriteSettingLocked relies on this when it picks
        // the line to replace.
        gSettings[name] = Trimmed(s.substr(s.find('=') + 1));
    }
}

void LoadSettingsLocked() {
    if (gSettingsLoaded) return;
    // Set before the read, so a missing or unreadable file is tried and reported once, not on each
    // lookup, until PlatReloadSettings clears the flag.
    gSettingsLoaded = true;
    const std::string path = PlatSettingsPath();
    const SettingsText read = ReadSettingsText(path);
    gSettingsUnreadable = !read.readable;
    gSettingsUnreadableWhy = read.why;
    if (!read.readable)
        std::fprintf(stderr, "settings: %s cannot be read (%s); it is left as it is\n", path.c_str(),
                     read.why.c_str());
    ParseSettings(read.readable ? read.text : std::string(), path, true);
}

// Makes the folders above path, not path itself: "/a/b/f" checks "/a", then "/a/b". Starting at 1
// skips the root slash, and EEXIST covers another process making the folder in between.
bool MakeParentDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); i++) {
        if (path[i] != '/') continue;
        std::string dir = path.substr(0, i);
        if (access(dir.c_str(), F_OK) != 0 && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A link is written through to the file it names, so the file stays one.
std::string FollowLinks(std::string path) {
    // The limit ends a circle of links. A path that does not exist also stops the loop, so a link
    // to a file not yet made gives that file's path.
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        // Some file systems report a link's size as 0, hence the fallback. readlink adds no
        // terminator; the resize below cuts the string to the bytes it returned.
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0) break;
        target.resize(size_t(n));
        if (target[0] != '/') {
            const size_t slash = path.rfind('/');
            // A relative target counts from the link's own folder: "/a/s.conf" pointing to
            // "../b/s.conf" becomes "/a/../b/s.conf".
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = target;
    }
    return path;
}

bool WriteAll(int fd, const std::string& text) {
    // write() may take only part of the text, so each pass goes on from what is already done.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool Fail(const std::string& why) {
    gSettingsError = why;
    return false;
}

// One name set in the file as it stands on disk now, under a lock that two
// running copies share: what the other copy wrote since is kept, and so
// are comments and lines the game does not know.
bool WriteSettingLocked(const std::string& name, const std::string& value) {
    gSettingsError.clear();
    if (gSettingsUnreadable) return Fail("it cannot be read (" + gSettingsUnreadableWhy + "), so it is not written over");
    // Resolved first, because the rename at the end would otherwise replace the link itself. The
    // lock and temporary names then also sit beside the real file.
    const std::string path = FollowLinks(PlatSettingsPath());
    if (!MakeParentDirs(path)) return Fail(std::string("its folder cannot be made: ") + std::strerror(errno));
    // The lock needs a file of its own: the settings file is replaced by each write, so a lock
    // held on it would stay with the old one.
    const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return Fail(std::string("its folder cannot be written to: ") + std::strerror(errno));
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Every return from here on goes through this, or the lock would stay held. Fail() is
    // evaluated as its argument, so the errno text is built before these calls can change it.
    const auto done = [lock](bool ok) {
        flock(lock, LOCK_UN);
        close(lock);
        return ok;
    };
    const SettingsText now = ReadSettingsText(path);
    if (!now.readable) {
        gSettingsUnreadable = true;
        gSettingsUnreadableWhy = now.why;
        return done(Fail("it cannot be read (" + now.why + "), so it is not written over"));
    }
    // Its write bits, not access(): a player who made it read-only meant it,
    // whoever the game runs as.
    struct stat st;
    // The check is needed because rename() asks for write permission on the folder only and would
    // replace a read-only file.
    if (now.exists && stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return done(Fail("it is read-only"));
    std::vector<std::string> lines = SplitLines(now.text);
    // lines.size() stands for "not found". The scan runs to the end so that the last duplicate is
    // the one replaced, since that is the one ParseSettings keeps.
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); i++)
        if (LineName(lines[i], i == 0) == name) at = i;
    const std::string line = name + "=" + value;
    if (at == lines.size())
        lines.push_back(line);
    else
        lines[at] = (at == 0 && lines[0].rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "") + line;
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";

    // In the same folder, so the rename stays within one file system and readers see either the
    // old file or the new one, whole.
    const std::string tmp = path + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return done(Fail(std::string("its folder cannot be written to: ") + std::strerror(errno)));
    // The file may hold the save-archive password: keep it private.
    fchmod(fd, 0600);
    bool ok = WriteAll(fd, text);
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file. The call stands before "&& ok" so that it runs even after a failed write,
    // as does close() below.
    ok = fsync(fd) == 0 && ok;
    const int writeError = errno;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        // With ok still true it was rename() that failed, and errno is its own.
        const int error = ok ? errno : writeError;
        std::remove(tmp.c_str());
        return done(Fail(std::string("it cannot be written: ") + std::strerror(error)));
    }
    // Brings the map in line with the file, including what another copy changed. After a failure
    // the map keeps its earlier values.
    ParseSettings(text, path, false);
    return done(true);
}

}  // namespace

int PlatOpenRegularFile(const char* path, bool* refused) {
    if (refused) *refused = false;
    if (!path) return -1;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    // Checked on the open descriptor, not on the path, so the answer holds for the very file that
    // will be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        if (refused) *refused = true;
        // Set after close(), which may overwrite it.
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never wait; the flag is dropped for those who pass the descriptor on.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string PlatSettingsPath() {
    const char* cfg = std::getenv("KSV_CONFIG");
    if (cfg && *cfg) return cfg;
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty the path falls back to "./.config", relative to the working
        // folder.
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/kessavar/settings.conf";
}

void PlatReloadSettings() {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gSettingsLoaded = false;
}

bool PlatGetSettingText(const char* name, std::string* value) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    LoadSettingsLocked();
    auto it = gSettings.find(name);
    // *value is left alone when the name is not set, so a caller can put its default there
    // beforehand.
    if (it == gSettings.end()) return false;
    *value = it->second;
    return true;
}

bool PlatSetSettingText(const char* name, const std::string& value) {
    // The file could not give back a name or value that reading would change.
    if (!name || !*name || std::strchr(name, '=') || name[0] == '#' || Trimmed(name) != name ||
        value.find_first_of("\n\r") != std::string::npos || Trimmed(value) != value)
        return false;
    std::string why, path;
    void (*hook)(const char*, const char*) = nullptr;
    {
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        // Needed before the write, as this is what first finds out whether the file is unreadable.
        LoadSettingsLocked();
        if (WriteSettingLocked(name, value)) return true;
        why = gSettingsError;
        path = PlatSettingsPath();
        hook = gSettingsFailureHook;
    }
    std::fprintf(stderr, "settings: %s could not be written: %s\n", path.c_str(), why.c_str());
    // Called after the mutex is released, so the hook may itself use the settings functions; under
    // the lock, a call to PlatSettingsError would deadlock.
    if (hook) hook(path.c_str(), why.c_str());
    return false;
}

std::string PlatSettingsError() {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gSettingsError;
}

void PlatSetSettingsFailureHook(void (*hook)(const char* path, const char* why)) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gSettingsFailureHook = hook;
}

bool PlatGetSettingInt(const char* name, int32_t* value) {
    std::string s;
    // An empty value must be turned away here: strtoll would stop at its end and it would pass
    // below as 0.
    if (!PlatGetSettingText(name, &s) || s.empty()) return false;
    // Decimal, so a hand-written "08" is eight; hexadecimal only with its 0x.
    const size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
    // Needs at least one character after the prefix. A bare "0x" is read as decimal, stops at the
    // 'x' and is rejected.
    const bool hex =
        s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X');
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
    // Takes signed and unsigned 32-bit values alike, from -2147483648 to 4294967295. Leftover
    // characters, as in "12a", fail the whole value, and *value stays unchanged.
    if (!end || *end || errno == ERANGE || v < INT32_MIN || v > int64_t(UINT32_MAX)) {
        std::fprintf(stderr, "settings: %s is not a number, its default is used\n", name);
        return false;
    }
    // Registry double words: keep the low 32 bits, so 0xFFFFFFFF reads as -1.
    *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

bool PlatSetSettingInt(const char* name, int32_t value) { return PlatSetSettingText(name, std::to_string(value)); }
