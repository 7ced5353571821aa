// The headless back end: frames stay in memory (and go to KSV_FRAMES as PNG),
// input comes from the KSV_INPUT script, the clock is virtual.
//
// Script lines (times in virtual milliseconds; '#' starts a comment):
//   wait MS                 later events come MS after the previous ones
//   move X Y                mouse moves
//   click X Y / rclick X Y  move, press and release
//   ldown X Y / lup / rdown X Y / rup
//   wheel DELTA             120 per notch
//   key NAME                key down, its character, key up, as a real press
//                           (ESC, ENTER, F1..F12, A..Z, 0x41, 65, CTRL+X)
//   char NAME               one character (ESC, ENTER, BACK, TAB, CTRL+X, a letter)
//   type TEXT               the characters of TEXT
//   close                   the window's close box
//   deactivate / activate   focus lost / regained
#include "platform/backend.h"

#include <strings.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_writer.h"

namespace {

struct Scripted {
    uint32_t time;
    PlatEvent ev;
};

// Past the end of the script, this much virtual time with no event and no
// changed frame means the program waits for input nobody will give: end the
// run instead of hanging a test. KSV_IDLE_LIMIT (ms, 0 = never) overrides it.
uint64_t IdleLimitMs() {
    static const uint64_t limit = [] {
        const char* e = std::getenv("KSV_IDLE_LIMIT");
        return e && *e ? std::strtoull(e, nullptr, 10) : 600000ull;
    }();
    return limit;
}

std::mutex gMutex;
std::atomic<uint64_t> gClock{0};
std::deque<Scripted> gQueue;
bool gScriptLoaded = false;
bool gWindowOpen = false;
std::vector<uint16_t> gFrame;
int32_t gFrameW = 0, gFrameH = 0;
std::vector<uint16_t> gWrittenFrame;
PngFrameWriter gFrameWriter; // what it keeps of the last frame spares it most of the next
int32_t gFrameNumber = 0;
std::string gLog;
uint64_t gLastActivity = 0;  // virtual time of the last event or changed frame
// The pixels of the last present, copied only when the frame is read (a test,
// a screenshot, KSV_FRAMES, the idle check) or the engine lets them go.
const uint16_t* gPending = nullptr;
int32_t gPendingW = 0, gPendingH = 0, gPendingPitch = 0;
uint64_t gLastTake = 0;  // virtual time the pending frame was last taken
constexpr uint64_t kTakeEveryMs = 1000;  // how often waiting looks for a changed frame

std::mutex gAudioMutex;
PlatMixFn gMix = nullptr;
void* gMixUser = nullptr;

int32_t ParseKey(const std::string& name, bool asChar) {
    std::string u;
    for (char c : name) u += char(std::toupper(static_cast<unsigned char>(c)));
    struct Named { const char* n; int32_t vk; int32_t ch; };
    static const Named names[] = {
        {"ESC", 0x1B, 27},   {"ESCAPE", 0x1B, 27}, {"ENTER", 0x0D, 13}, {"RETURN", 0x0D, 13},
        {"BACK", 0x08, 8},   {"BACKSPACE", 0x08, 8}, {"TAB", 0x09, 9},  {"SPACE", 0x20, 32},
        {"LEFT", 0x25, 0},   {"UP", 0x26, 0},      {"RIGHT", 0x27, 0}, {"DOWN", 0x28, 0},
        {"HOME", 0x24, 0},   {"END", 0x23, 0},     {"PGUP", 0x21, 0},  {"PGDN", 0x22, 0},
        {"DELETE", 0x2E, 0}, {"SHIFT", 0x10, 0},   {"CTRL", 0x11, 0},
    };
    for (const Named& n : names)
        if (u == n.n) return asChar ? n.ch : n.vk;
    if (!asChar && (u.size() == 2 || u.size() == 3) && u[0] == 'F' &&
        u.find_first_not_of("0123456789", 1) == std::string::npos) {
        int f = std::atoi(u.c_str() + 1);
        if (f >= 1 && f <= 12) return 0x70 + f - 1;
    }
    if (u.rfind("CTRL+", 0) == 0 && u.size() == 6 && u[5] >= 'A' && u[5] <= 'Z') return asChar ? u[5] - 'A' + 1 : u[5];
    if (name.size() == 1) return asChar ? static_cast<unsigned char>(name[0]) : int32_t(u[0]);
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) return -1;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(name.c_str(), &end, 0);
    if (end && *end == 0 && errno == 0 && v >= 0 && v <= 0xFFFF) return int32_t(v);
    return -1;
}

// The blank-separated words of an argument text.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while ((i = text.find_first_not_of(" \t", i)) != std::string::npos) {
        size_t e = text.find_first_of(" \t", i);
        words.push_back(text.substr(i, e - i));
        i = e;
    }
    return words;
}

// A whole decimal number inside [lo, hi]; nothing may follow it.
bool WholeNumber(const std::string& word, long lo, long hi, int32_t* out) {
    if (word.empty() || word.size() > 11) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (!end || *end || errno == ERANGE || v < lo || v > hi) return false;
    *out = int32_t(v);
    return true;
}

// The character a press of the key gives without Shift; 0 for keys that type none.
int32_t KeyChar(int32_t vk, bool ctrl) {
    if (vk >= 'A' && vk <= 'Z') return ctrl ? vk - 'A' + 1 : vk - 'A' + 'a';
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') return vk;
    if (vk >= 0x60 && vk <= 0x69) return '0' + vk - 0x60; // keypad digits
    switch (vk) {
    case 0x08:
        return 8;
    case 0x09:
        return 9;
    case 0x0D:
        return 13;
    case 0x1B:
        return 27;
    case 0x20:
        return ' ';
    case 0xBB:
        return '=';
    case 0xBC:
        return ',';
    case 0xBD:
        return '-';
    case 0xBE:
        return '.';
    default:
        return 0;
    }
}

void Push(uint32_t t, int32_t type, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    Scripted s;
    s.time = t;
    s.ev.type = type;
    s.ev.x = x;
    s.ev.y = y;
    s.ev.value = value;
    gQueue.push_back(s);
}

void Fail(const std::string& msg) {
    std::fprintf(stderr, "headless: %s\n", msg.c_str());
    std::exit(3);
}

void ParseScriptLocked(const char* path);

// A day of virtual time per wait; the clock is 32 bits of milliseconds.
constexpr long kLongestWait = 86400000;
constexpr uint64_t kLastScriptTime = UINT32_MAX - 1;

void LoadScriptLocked() {
    if (gScriptLoaded) return;
    gScriptLoaded = true;
    const char* path = std::getenv("KSV_INPUT");
    if (path && *path) ParseScriptLocked(path);
}

// Script times count from the virtual time at which the script is read.
// A line is read whole, whatever its length; every argument must be there
// and be all the line holds, or the script is refused at that line.
void ParseScriptLocked(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(std::string("cannot read input script ") + path);
    uint64_t t = gClock.load();
    int lineNo = 0;
    std::string line;
    while (std::getline(in, line)) {
        lineNo++;
        auto refuse = [&](const std::string& what) {
            Fail(std::string(path) + ":" + std::to_string(lineNo) + ": " + what);
        };
        size_t hash = line.find('#');
        std::string cmd, rest;
        {
            std::string l = hash == std::string::npos ? line : line.substr(0, hash);
            while (!l.empty() && std::isspace(static_cast<unsigned char>(l.back()))) l.pop_back();
            size_t a = l.find_first_not_of(" \t");
            if (a == std::string::npos) continue;
            l = l.substr(a);
            size_t sp = l.find_first_of(" \t");
            cmd = l.substr(0, sp);
            if (sp != std::string::npos) rest = l.substr(l.find_first_not_of(" \t", sp));
        }
        if (t > kLastScriptTime) refuse("the script runs past the clock's range");
        const uint32_t now = uint32_t(t);
        // "type" keeps its text verbatim, including '#'.
        if (cmd == "type") {
            size_t p = line.find("type");
            std::string text = line.substr(p + 4);
            if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            for (unsigned char c : text)
                Push(now, PLAT_EV_CHAR, 0, 0, c);
            continue;
        }
        const std::vector<std::string> words = Words(rest);
        int32_t a = 0, b = 0;
        // Exactly k numbers (or, with optional, none at all).
        auto numbers = [&](size_t k, long lo, long hi, bool optional = false) {
            if (optional && words.empty()) return;
            if (words.size() != k || !WholeNumber(words[0], lo, hi, &a) ||
                (k == 2 && !WholeNumber(words[1], lo, hi, &b)))
                refuse(cmd + " needs " + std::to_string(k) + (k == 1 ? " number" : " numbers") + " from " +
                       std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" + rest + "\"");
        };
        constexpr long kCoord = 100000;
        if (cmd == "wait") {
            numbers(1, 0, kLongestWait);
            t += uint64_t(a);
        } else if (cmd == "move") {
            numbers(2, -kCoord, kCoord);
            Push(now, PLAT_EV_MOUSE_MOVE, a, b);
        } else if (cmd == "click" || cmd == "rclick") {
            numbers(2, -kCoord, kCoord);
            bool left = cmd == "click";
            Push(now, PLAT_EV_MOUSE_MOVE, a, b);
            Push(now, left ? PLAT_EV_LBUTTON_DOWN : PLAT_EV_RBUTTON_DOWN, a, b);
            Push(now + 1, left ? PLAT_EV_LBUTTON_UP : PLAT_EV_RBUTTON_UP, a, b);
            t += 1;
        } else if (cmd == "ldown" || cmd == "rdown") {
            numbers(2, -kCoord, kCoord);
            Push(now, PLAT_EV_MOUSE_MOVE, a, b);
            Push(now, cmd == "ldown" ? PLAT_EV_LBUTTON_DOWN : PLAT_EV_RBUTTON_DOWN, a, b);
        } else if (cmd == "lup" || cmd == "rup") {
            numbers(2, -kCoord, kCoord, true);
            Push(now, cmd == "lup" ? PLAT_EV_LBUTTON_UP : PLAT_EV_RBUTTON_UP, a, b);
        } else if (cmd == "wheel") {
            numbers(1, -kCoord, kCoord);
            Push(now, PLAT_EV_WHEEL, 0, 0, a);
        } else if (cmd == "key" || cmd == "char") {
            int32_t v = words.size() == 1 ? ParseKey(rest, cmd == "char") : -1;
            if (v < 0) refuse("unknown key \"" + rest + "\"");
            if (cmd == "key") {
                Push(now, PLAT_EV_KEY_DOWN, 0, 0, v);
                bool ctrl = rest.size() > 5 && strncasecmp(rest.c_str(), "CTRL+", 5) == 0;
                if (int32_t ch = KeyChar(v, ctrl)) Push(now, PLAT_EV_CHAR, 0, 0, ch);
                Push(now, PLAT_EV_KEY_UP, 0, 0, v);
            } else {
                Push(now, PLAT_EV_CHAR, 0, 0, v);
            }
        } else if (cmd == "close" || cmd == "deactivate" || cmd == "activate") {
            if (!words.empty()) refuse(cmd + " takes no argument, got \"" + rest + "\"");
            if (cmd == "close")
                Push(now, PLAT_EV_CLOSE);
            else
                Push(now, PLAT_EV_ACTIVATE, 0, 0, cmd == "activate");
        } else {
            refuse("unknown command " + cmd);
        }
    }
    if (t > kLastScriptTime) Fail(std::string(path) + ": the script runs past the clock's range");
}

// A changed frame counts as activity, and goes to KSV_FRAMES when that is set.
void NoteFrameLocked() {
    if (gFrame.empty() || gFrame == gWrittenFrame) return;
    gWrittenFrame = gFrame;
    gLastActivity = gClock;
    const char* dir = std::getenv("KSV_FRAMES");
    if (!dir || !*dir) return;
    char name[4096];
    std::snprintf(name, sizeof name, "%s/frame_%05d_%09llums.png", dir, gFrameNumber++,
                  static_cast<unsigned long long>(gClock.load()));
    gFrameWriter.Write(name, gFrame.data(), gFrameW, gFrameH, gFrameW);
}

void TakeFrameLocked() {
    if (!gPending) return;
    gFrame.resize(size_t(gPendingW) * size_t(gPendingH));
    for (int32_t y = 0; y < gPendingH; y++)
        std::memcpy(&gFrame[size_t(y) * gPendingW], gPending + size_t(y) * gPendingPitch, size_t(gPendingW) * 2);
    gFrameW = gPendingW;
    gFrameH = gPendingH;
    gPending = nullptr;
    gLastTake = gClock;
    NoteFrameLocked();
}

}  // namespace

bool HeadlessOpenWindow(const char*, int32_t width, int32_t height, bool) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (width <= 0 || height <= 0) return false;
    gWindowOpen = true;
    return true;
}

void HeadlessCloseWindow() {
    std::lock_guard<std::mutex> lock(gMutex);
    gWindowOpen = false;
}

bool HeadlessWindowOpen() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gWindowOpen;
}

void HeadlessDesktopSize(int32_t* w, int32_t* h) {
    *w = 1024;
    *h = 768;
}

void HeadlessPresent(const uint16_t* px, int32_t w, int32_t h, int32_t pitch) {
    if (!px || w <= 0 || h <= 0) return;
    std::lock_guard<std::mutex> lock(gMutex);
    gPending = px;
    gPendingW = w;
    gPendingH = h;
    gPendingPitch = pitch;
    // Every changed frame is written, so each one is taken at once.
    const char* dir = std::getenv("KSV_FRAMES");
    if (dir && *dir) TakeFrameLocked();
}

void HeadlessReleaseFrame() {
    std::lock_guard<std::mutex> lock(gMutex);
    TakeFrameLocked();
}

void HeadlessSetCursor(int32_t) {}

bool HeadlessPollEvent(PlatEvent* ev) {
    std::lock_guard<std::mutex> lock(gMutex);
    LoadScriptLocked();
    if (gQueue.empty() || gQueue.front().time > gClock) return false;
    *ev = gQueue.front().ev;
    gQueue.pop_front();
    gLastActivity = gClock;
    return true;
}

void HeadlessWaitEvent(int32_t ms) {
    uint64_t target;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        LoadScriptLocked();
        target = gClock + uint64_t(ms < 0 ? 0 : ms);
        if (!gQueue.empty() && gQueue.front().time < target) target = std::max<uint64_t>(gQueue.front().time, gClock);
        // Only the main thread draws, so only it may read the presented pixels.
        const bool main = PlatOnMainThread();
        if (main && gClock - gLastTake >= kTakeEveryMs) TakeFrameLocked();
        if (gQueue.empty() && IdleLimitMs() && gClock - gLastActivity > IdleLimitMs()) {
            if (main) TakeFrameLocked();
            if (gClock - gLastActivity > IdleLimitMs()) Fail("the program waits for input and the script has ended");
        }
    }
    if (PlatOnMainThread()) gClock = target;
    else std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int32_t>(ms, 2)));
}

uint32_t HeadlessTicks() { return uint32_t(gClock.load()); }

void HeadlessSleep(int32_t ms) {
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    if (PlatOnMainThread()) {
        gClock += uint64_t(ms);
    } else {
        // Other threads follow real time in small steps, reading the shared clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int32_t>(ms, 2)));
    }
}

void HeadlessMessageBox(const char* text, const char* caption) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::string line = std::string("[") + (caption ? caption : "") + "] " + (text ? text : "");
    gLog += line + "\n";
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool HeadlessOpenAudio(PlatMixFn mix, void* user) {
    std::lock_guard<std::mutex> lock(gAudioMutex);
    gMix = mix;
    gMixUser = user;
    return mix != nullptr;
}

void HeadlessCloseAudio() {
    std::lock_guard<std::mutex> lock(gAudioMutex);
    gMix = nullptr;
    gMixUser = nullptr;
}

void HeadlessLockAudio() { gAudioMutex.lock(); }
void HeadlessUnlockAudio() { gAudioMutex.unlock(); }

int32_t HeadlessPullAudio(int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> lock(gAudioMutex);
    if (!gMix || !out || frames <= 0) return 0;
    gMix(out, frames, gMixUser);
    return frames;
}

void HeadlessShutdown() {
    HeadlessCloseAudio();
    HeadlessCloseWindow();
}

bool HeadlessFrame(const uint16_t** px, int32_t* w, int32_t* h) {
    std::lock_guard<std::mutex> lock(gMutex);
    TakeFrameLocked();
    if (gFrame.empty()) return false;
    *px = gFrame.data();
    *w = gFrameW;
    *h = gFrameH;
    return true;
}

const std::string& HeadlessLog() { return gLog; }

void HeadlessLoadScript(const char* path) {
    std::lock_guard<std::mutex> lock(gMutex);
    gScriptLoaded = true;
    gQueue.clear();
    gLastActivity = gClock;
    if (path) ParseScriptLocked(path);
}

void HeadlessQueue(const PlatEvent& ev, uint32_t delayMs) {
    std::lock_guard<std::mutex> lock(gMutex);
    LoadScriptLocked();
    Scripted s{uint32_t(gClock + delayMs), ev};
    // Keep the queue in time order.
    auto it = gQueue.end();
    while (it != gQueue.begin() && (it - 1)->time > s.time) --it;
    gQueue.insert(it, s);
}
