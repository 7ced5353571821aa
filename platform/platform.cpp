#include "platform/backend.h"

#include <fcntl.h>
#include <sched.h>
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

namespace {

enum class Backend { Unset, Sdl, Headless };
std::atomic<Backend> gBackend{Backend::Unset};
std::once_flag gInitOnce;
std::thread::id gMainThreadId;
std::atomic<bool> gMainThreadSet{false};

bool IsHeadlessName(const std::string& s) { return s == "headless" || s == "HEADLESS" || s == "null"; }

}  // namespace

void PlatInit() {
    std::call_once(gInitOnce, [] {
        Backend b = Backend::Sdl;
        const char* env = std::getenv("KSV_PLATFORM");
        std::string choice;
        if (env && *env) {
            choice = env;
        } else {
            PlatGetSettingText("Platform", &choice);
        }
        if (IsHeadlessName(choice)) b = Backend::Headless;
        gBackend = b;
        if (!gMainThreadSet) PlatSetMainThread();
    });
}

bool PlatIsHeadless() {
    // Asked on every clock read: once chosen, the back end never changes.
    Backend b = gBackend.load(std::memory_order_acquire);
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

bool PlatOnMainThread() { return !gMainThreadSet || std::this_thread::get_id() == gMainThreadId; }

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

int32_t PlatPullAudio(int16_t* out, int32_t frames) { return PlatIsHeadless() ? HeadlessPullAudio(out, frames) : 0; }

bool PlatHeadlessFrame(const uint16_t** px, int32_t* w, int32_t* h) {
    return PlatIsHeadless() && HeadlessFrame(px, w, h);
}

const std::string& PlatHeadlessLog() {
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
    for (int i = 0; i < 32; i++)
        if (CPU_ISSET(i, &set)) mask |= 1u << i;
    return mask;
}

bool PlatSetAffinity(uint32_t mask) {
    if (mask == 0) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < 32; i++)
        if (mask & (1u << i)) CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// ---- settings store ----

namespace {

std::mutex gSettingsMutex;
bool gSettingsLoaded = false;
std::map<std::string, std::string> gSettings;

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The file is written by hand too: blanks around names and values, a UTF-8
// byte-order mark and lines of any length are all taken as meant.
void LoadSettingsLocked() {
    if (gSettingsLoaded) return;
    gSettingsLoaded = true;
    gSettings.clear();
    const std::string path = PlatSettingsPath();
    bool refused = false;
    const int fd = PlatOpenRegularFile(path.c_str(), &refused);
    if (refused) std::fprintf(stderr, "settings: %s is not a regular file, not read\n", path.c_str());
    if (fd < 0) return;
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(chunk, size_t(n));
    }
    close(fd);
    std::istringstream in(text);
    std::string raw;
    for (int32_t lineNo = 1; std::getline(in, raw); lineNo++) {
        if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        const std::string s = Trimmed(raw);
        if (s.empty() || s[0] == '#') continue;
        const size_t eq = s.find('=');
        const std::string name = eq == std::string::npos ? std::string() : Trimmed(s.substr(0, eq));
        if (name.empty()) {
            // The line itself is not shown: it may hold a password.
            std::fprintf(stderr, "settings: %s:%d: not a name=value line, ignored\n", path.c_str(), lineNo);
            continue;
        }
        gSettings[name] = Trimmed(s.substr(eq + 1));
    }
}

bool MakeParentDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); i++) {
        if (path[i] != '/') continue;
        std::string dir = path.substr(0, i);
        if (access(dir.c_str(), F_OK) != 0 && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool SaveSettingsLocked() {
    std::string path = PlatSettingsPath();
    if (!MakeParentDirs(path)) return false;
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return false;
    // The file may hold the save-archive password: keep it private.
    fchmod(fileno(f), 0600);
    bool ok = true;
    for (auto& [k, v] : gSettings) ok = ok && std::fprintf(f, "%s=%s\n", k.c_str(), v.c_str()) > 0;
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int PlatOpenRegularFile(const char* path, bool* refused) {
    if (refused) *refused = false;
    if (!path) return -1;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        if (refused) *refused = true;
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
    if (it == gSettings.end()) return false;
    *value = it->second;
    return true;
}

bool PlatSetSettingText(const char* name, const std::string& value) {
    // The file could not give back a name or value that reading would change.
    if (!name || !*name || std::strchr(name, '=') || name[0] == '#' || Trimmed(name) != name ||
        value.find_first_of("\n\r") != std::string::npos || Trimmed(value) != value)
        return false;
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    LoadSettingsLocked();
    gSettings[name] = value;
    return SaveSettingsLocked();
}

bool PlatGetSettingInt(const char* name, int32_t* value) {
    std::string s;
    if (!PlatGetSettingText(name, &s) || s.empty()) return false;
    // Decimal, so a hand-written "08" is eight; hexadecimal only with its 0x.
    const size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
    const bool hex =
        s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X');
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
    if (!end || *end || errno == ERANGE || v < INT32_MIN || v > int64_t(UINT32_MAX)) {
        std::fprintf(stderr, "settings: %s is not a number, its default is used\n", name);
        return false;
    }
    // Registry double words: keep the low 32 bits, so 0xFFFFFFFF reads as -1.
    *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

bool PlatSetSettingInt(const char* name, int32_t value) { return PlatSetSettingText(name, std::to_string(value)); }
