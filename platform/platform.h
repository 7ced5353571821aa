// The layer below the engine: a window that shows finished RGB565 frames,
// input events, PCM audio, a millisecond clock, message boxes and the
// machine-wide settings store. Two back ends implement it: SDL2 for players,
// headless (frames in memory, scripted input, virtual clock) for tests.
// Only the engine includes this header.
#pragma once

#include <cstdint>
#include <string>

enum PlatEventType : int32_t {
    PLAT_EV_NONE = 0,
    PLAT_EV_MOUSE_MOVE,  // x, y
    PLAT_EV_LBUTTON_DOWN,
    PLAT_EV_LBUTTON_UP,
    PLAT_EV_RBUTTON_DOWN,
    PLAT_EV_RBUTTON_UP,
    PLAT_EV_WHEEL,     // value: delta in units of 120 per notch, positive away from the user
    PLAT_EV_KEY_DOWN,  // value: Windows virtual-key code
    PLAT_EV_KEY_UP,
    PLAT_EV_CHAR,      // value: character code (control codes for Enter, Escape, Backspace, Tab, Ctrl+letter)
    PLAT_EV_ACTIVATE,  // value: 0 lost focus, 1 regained it
    PLAT_EV_CLOSE,     // the window's close box
    PLAT_EV_RESIZE,    // x, y: new logical size
};

struct PlatEvent {
    int32_t type = PLAT_EV_NONE;
    int32_t x = 0, y = 0;  // logical window coordinates (mouse events carry them)
    int32_t value = 0;
};

enum PlatCursor : int32_t { PLAT_CURSOR_ARROW = 0, PLAT_CURSOR_APPSTARTING = 1, PLAT_CURSOR_HIDDEN = 2 };

// Virtual-key codes the back ends deliver (the Windows values).
enum : int32_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
    VK_PAUSE = 0x13, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
    VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
    VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F12 = 0x7B
};

struct PlatBackend;

// Picks the back end: KSV_PLATFORM=headless|sdl, else the "Platform" setting,
// else SDL. Safe to call more than once; the first call decides.
void PlatInit();
bool PlatIsHeadless();
// Ends the back end (closes window and audio). Settings stay readable.
void PlatShutdown();

// Window. The logical size is what the engine draws; the SDL back end shows it
// whole in any window or screen size (aspect kept) and reports the mouse in
// logical coordinates. Returns false when no window can be made.
bool PlatOpenWindow(const char* title, int32_t width, int32_t height, bool fullScreen);
void PlatCloseWindow();
bool PlatWindowOpen();
void PlatDesktopSize(int32_t* width, int32_t* height);
// Shows a finished frame of width x height RGB565 pixels, pitch in pixels.
// The pixels must stay as they are until the next present or PlatReleaseFrame
// (the headless back end reads them only when the frame is looked at).
void PlatPresent(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch);
// The pixels of the last present are about to change or be freed.
void PlatReleaseFrame();
void PlatSetCursor(int32_t cursor);

// Input. PlatPollEvent never blocks; PlatWaitEvent blocks up to ms for the
// next event (headless: advances the virtual clock to the next scripted one).
bool PlatPollEvent(PlatEvent* ev);
void PlatWaitEvent(int32_t ms);

// Clock in milliseconds since the back end started. Headless: virtual, moved
// only by PlatSleep/PlatWaitEvent on the main thread; other threads sleep for
// real (capped) and read the same clock.
uint32_t PlatTicks();
void PlatSleep(int32_t ms);  // 0 yields
// Marks the calling thread as the one that owns the window and the clock.
void PlatSetMainThread();
bool PlatOnMainThread();

// A modal box with one OK button. Headless: written to stderr and the log.
void PlatMessageBox(const char* text, const char* caption);

// Audio: 16-bit stereo at PlatAudioRate, pulled from the mixer callback on the
// audio thread (SDL) or by PlatPullAudio (headless; the caller plays the device).
constexpr int32_t PlatAudioRate = 22050;
using PlatMixFn = void (*)(int16_t* out, int32_t frames, void* user);
bool PlatOpenAudio(PlatMixFn mix, void* user);
void PlatCloseAudio();
void PlatLockAudio();
void PlatUnlockAudio();
// Headless only: runs the mixer for frames stereo frames into out; 0 when no device.
int32_t PlatPullAudio(int16_t* out, int32_t frames);

// Process affinity (a mask of cores 0-31); 0 when unknown.
uint32_t PlatGetAffinity();
bool PlatSetAffinity(uint32_t mask);

// The machine-wide settings store: a key=value file (KSV_CONFIG, else
// $XDG_CONFIG_HOME/kessavar/settings.conf), written atomically.
bool PlatGetSettingInt(const char* name, int32_t* value);
bool PlatSetSettingInt(const char* name, int32_t value);
bool PlatGetSettingText(const char* name, std::string* value);
bool PlatSetSettingText(const char* name, const std::string& value);
std::string PlatSettingsPath();
// Forgets what was read so the next access reads the file again (tests).
void PlatReloadSettings();
// Why the last write failed ("it is read-only", ...); empty after a good one.
// A write writes through a link to its file, keeps the lines it does not
// set, and takes the file as another running copy left it; a file that is
// there but cannot be read is never written over.
std::string PlatSettingsError();
// Called after every failed write with the file and the reason, so the
// player is told; null for none.
void PlatSetSettingsFailureHook(void (*hook)(const char* path, const char* why));

// Headless introspection for tests: the last presented frame and a log of
// message boxes. Empty outside the headless back end.
bool PlatHeadlessFrame(const uint16_t** pixels, int32_t* width, int32_t* height);
const std::string& PlatHeadlessLog();
// Headless: queues events as if scripted, at the current virtual time.
void PlatHeadlessQueue(const PlatEvent& ev, uint32_t delayMs);
// Headless: drops queued events and plays the script at path (times count
// from now); a bad script ends the process with exit code 3.
void PlatHeadlessLoadScript(const char* path);
// Writes an RGB565 frame as a PNG file; false on failure.
// Opens a file for reading only when it is a regular file, without ever
// waiting in the open (a named pipe would hold it for good): the descriptor,
// or -1, with refused set when something else (a pipe, a device, a folder)
// stands at the path.
int PlatOpenRegularFile(const char* path, bool* refused);

bool PlatWritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch);
