// The SDL2 back end: one window showing the 1024 x 768 logical screen whole,
// scaled to the window or screen with its aspect kept; keyboard and mouse as
// Windows-style events in logical coordinates, audio through SDL's callback.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/screen_fit.h"

namespace {

// SDL is opened when this back end is first used rather than linked into
// every start: it and the sound and window libraries it pulls in take longer
// to map and link than a headless run needs.
#define KSV_SDL_FUNCTIONS(X)                                                                                 \
    X(SDL_CloseAudioDevice)                                                                                  \
    X(SDL_CreateRenderer)                                                                                    \
    X(SDL_CreateSystemCursor)                                                                                \
    X(SDL_CreateTexture)                                                                                     \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_Delay)                                                                                             \
    X(SDL_DestroyRenderer)                                                                                   \
    X(SDL_DestroyTexture)                                                                                    \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_FreeCursor)                                                                                        \
    X(SDL_GetDesktopDisplayMode)                                                                             \
    X(SDL_GetModState)                                                                                       \
    X(SDL_GetRendererOutputSize)                                                                             \
    X(SDL_GetTicks)                                                                                          \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_LockAudioDevice)                                                                                   \
    X(SDL_OpenAudioDevice)                                                                                   \
    X(SDL_PauseAudioDevice)                                                                                  \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_Quit)                                                                                              \
    X(SDL_RenderClear)                                                                                       \
    X(SDL_RenderCopy)                                                                                        \
    X(SDL_RenderPresent)                                                                                     \
    X(SDL_SetCursor)                                                                                         \
    X(SDL_SetHint)                                                                                           \
    X(SDL_SetRenderDrawColor)                                                                                \
    X(SDL_SetTextureScaleMode)                                                                               \
    X(SDL_ShowCursor)                                                                                        \
    X(SDL_ShowSimpleMessageBox)                                                                              \
    X(SDL_StartTextInput)                                                                                    \
    X(SDL_UnlockAudioDevice)                                                                                 \
    X(SDL_UpdateTexture)                                                                                     \
    X(SDL_WaitEventTimeout)

// One pointer for each listed function, typed from SDL's own header. A function called through
// Sdl() has to be in the list above, or the call does not compile.
struct SdlApi {
#define KSV_SDL_POINTER(name) decltype(&::name) name = nullptr;
    KSV_SDL_FUNCTIONS(KSV_SDL_POINTER)
#undef KSV_SDL_POINTER
};

// Fills the table by name and reports whether each lookup succeeded; a single missing symbol makes
// the result false. The library handle is not closed, since the pointers lead into it.
bool OpenSdl(SdlApi* api) {
    // RTLD_NOW resolves the library's own references here, so a broken installation fails at this
    // point and not at some later call.
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    bool all = true;
#define KSV_SDL_LOOKUP(name)                                                                                 \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));                                      \
    all = all && api->name;
    KSV_SDL_FUNCTIONS(KSV_SDL_LOOKUP)
#undef KSV_SDL_LOOKUP
    return all; // open for the run
}

// Without SDL this back end cannot run at all, as when the program could not
// start for the missing library.
const SdlApi& Sdl() {
    // Both statics are set up once, on the first call, and in this order: the lookups write into
    // api, so it has to exist before opened is computed.
    static SdlApi api;
    static const bool opened = OpenSdl(&api);
    if (!opened) {
        std::fprintf(stderr, "kessavar: cannot open libSDL2-2.0.so.0: %s\n", dlerror());
        std::exit(1);
    }
    // SDL would turn SIGINT and SIGTERM into the window's close request,
    // which asks the player; a signal from the system or a shell ends the
    // program as it ends any other (saves are written whole or not at all).
    static const bool signalsLeft = api.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1") == SDL_TRUE;
    (void)signalsLeft;
    return api;
}

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;
// The size of the logical picture, which is also the size of gTexture and of the frames SdlPresent
// accepts.
int32_t gLogicalW = 0, gLogicalH = 0;
std::vector<uint16_t> gLastFrame; // shown again whenever the window needs it
bool gVideoUp = false;
// Zero means that no device is open; SDL does not give that id to an opened one.
SDL_AudioDeviceID gAudioDev = 0;
// Read by AudioCallback on SDL's audio thread, so it changes only while no callback can run.
PlatMixFn gMix = nullptr;
void* gMixUser = nullptr;
std::deque<PlatEvent> gPending; // one SDL event can make several of ours
SDL_Cursor* gArrow = nullptr;
SDL_Cursor* gWait = nullptr;

// Starts video and events on first need. A failure is not remembered, so the next call tries
// again.
bool EnsureVideo() {
    if (gVideoUp) return true;
    if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    gVideoUp = true;
    return true;
}

// Turns an SDL key code into a Windows virtual-key code, or 0 for a key without an entry here,
// which Translate then does not report as a key event. SDL's letters are the lower-case characters
// and Windows' the capitals, so SDLK_c becomes 'C'.
int32_t MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    // SDL numbers the keypad from 1 to 9 with 0 after them, so keypad 0 needs its own case below.
    // Keypad 3 gives 0x61 + 2 = 0x63.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_KP_0:
        return 0x60;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_PERIOD:
        return 0xBE;
    default:
        return 0;
    }
}

// The window's size in pixels (more than its points on high-density screens).
void OutputSize(int* w, int* h) {
    *w = *h = 0;
    // The size in points stands in when the renderer cannot tell its own; the two agree where a
    // point is one pixel.
    if (Sdl().SDL_GetRendererOutputSize(gRenderer, w, h) != 0) Sdl().SDL_GetWindowSize(gWindow, w, h);
}

// Worked out afresh at each call, so that drawing and mouse mapping both follow a resize without a
// stored rectangle to keep up to date.
PlatFit CurrentFit() {
    int w, h;
    OutputSize(&w, &h);
    return FitPicture(gLogicalW, gLogicalH, w, h);
}

// The last frame, fitted to the window as it is now.
void Redraw() {
    if (!gRenderer || !gTexture) return;
    PlatFit fit = CurrentFit();
    Sdl().SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    // The whole target is cleared, not just the borders, because SDL does not promise what the
    // back buffer holds after a present.
    Sdl().SDL_RenderClear(gRenderer);
    // Before the first SdlPresent there is no frame, and the window is simply black.
    if (fit.w > 0 && !gLastFrame.empty()) {
        // The frame is uploaded at each redraw, so a texture that was recreated or lost its
        // contents is filled again. The row length is in bytes: 1024 pixels make 2048.
        Sdl().SDL_UpdateTexture(gTexture, nullptr, gLastFrame.data(), gLogicalW * 2);
        // Set at each redraw, since a resize can move the fit between whole and fractional
        // scaling.
        Sdl().SDL_SetTextureScaleMode(gTexture, fit.wholeNumber ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
        Sdl().SDL_RenderCopy(gRenderer, gTexture, nullptr, &dest);
    }
    Sdl().SDL_RenderPresent(gRenderer);
}

// A window point (SDL's window coordinates) to the logical screen.
void ToLogical(int32_t wx, int32_t wy, int32_t* lx, int32_t* ly) {
    *lx = wx;
    *ly = wy;
    if (!gRenderer || !gWindow) return;
    int ww = 0, wh = 0, ow, oh;
    Sdl().SDL_GetWindowSize(gWindow, &ww, &wh);
    OutputSize(&ow, &oh);
    // Two steps: window points to output pixels, then pixels to the picture. With an 800 x 600
    // point window of 1600 x 1200 pixels, wx 400 becomes pixel 800, and 800 * 1024 / 1600 gives
    // logical x 512.
    int32_t ox = ww > 0 ? int32_t(int64_t(wx) * ow / ww) : wx;
    int32_t oy = wh > 0 ? int32_t(int64_t(wy) * oh / wh) : wy;
    OutputToPicture(CurrentFit(), gLogicalW, gLogicalH, ox, oy, lx, ly);
}

// Makes an empty texture of the logical size; Redraw fills it from gLastFrame. On failure gTexture
// is null, which Redraw and SdlPresent check for.
void RecreateTexture() {
    if (gTexture) Sdl().SDL_DestroyTexture(gTexture);
    gTexture = Sdl().SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                       gLogicalW, gLogicalH);
}

// Appends at the back while SdlPollEvent takes from the front, so events reach the program in the
// order they were queued.
void Queue(int32_t type, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    PlatEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.value = value;
    gPending.push_back(e);
}

// UTF-8 text to single-byte characters (Latin-1); others are dropped.
void QueueText(const char* s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        uint32_t cp;
        int n;
        // The first byte gives the length and the top bits, and each following byte adds six more.
        // The bytes C3 A9 start with cp 3 and end with 3 * 64 + 0x29 = 0xE9, one Latin-1
        // character.
        if (*p < 0x80) {
            cp = *p;
            n = 1;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            n = 2;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            n = 3;
        } else {
            cp = *p & 0x07;
            n = 4;
        }
        for (int i = 1; i < n; i++) {
            // A sequence cut short is dropped, and reading resumes at the byte that broke it. The
            // closing zero is no continuation byte either, so this test also keeps the loop from
            // running past the end of the text.
            if ((p[i] & 0xC0) != 0x80) {
                n = i;
                cp = 0xFFFF;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += n;
        // The 0xFFFF of a broken sequence fails this range too. Control characters are left out
        // because Translate queues them from the key press.
        if (cp >= 32 && cp < 256 && cp != 127) Queue(PLAT_EV_CHAR, 0, 0, int32_t(cp));
    }
}

// Turns one SDL event into none, one or several entries of gPending. Size, exposure and renderer
// events are dealt with here by redrawing and queue nothing.
void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Queue(PLAT_EV_CLOSE);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Queue(PLAT_EV_ACTIVATE, 0, 0, 1);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Queue(PLAT_EV_ACTIVATE, 0, 0, 0);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            Queue(PLAT_EV_CLOSE);
        // A new size or uncovered window shows the last frame fitted again at once.
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            Redraw();
        break;
    case SDL_RENDER_TARGETS_RESET:
        Redraw();
        break;
    // Here the texture itself is lost and not just its contents, so it has to be made anew before
    // the redraw can upload to it.
    case SDL_RENDER_DEVICE_RESET:
        RecreateTexture();
        Redraw();
        break;
    case SDL_MOUSEMOTION: {
        int32_t x, y;
        ToLogical(e.motion.x, e.motion.y, &x, &y);
        Queue(PLAT_EV_MOUSE_MOVE, x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int32_t x, y;
        ToLogical(e.button.x, e.button.y, &x, &y);
        // The move goes first, so the pointer is already at the right place when the button event
        // is handled, even if no motion event came before it. Buttons other than left and right
        // leave just this move.
        Queue(PLAT_EV_MOUSE_MOVE, x, y);
        if (e.button.button == SDL_BUTTON_LEFT)
            Queue(down ? PLAT_EV_LBUTTON_DOWN : PLAT_EV_LBUTTON_UP, x, y);
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Queue(down ? PLAT_EV_RBUTTON_DOWN : PLAT_EV_RBUTTON_UP, x, y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its steps with the opposite sign, which is undone here. A step
        // counts 120 as in Windows' wheel messages, so two steps give 240; purely sideways
        // scrolling has y 0 and is dropped.
        int32_t d = e.wheel.y * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        if (d) Queue(PLAT_EV_WHEEL, 0, 0, d * 120);
        break;
    }
    case SDL_KEYDOWN: {
        int32_t vk = MapKey(e.key.keysym.sym);
        // SDL's repeats of a held key are not filtered out, so they arrive as further key-down
        // events.
        if (vk) Queue(PLAT_EV_KEY_DOWN, 0, 0, vk);
        // Control characters come with the key; printable text comes as SDL_TEXTINPUT.
        SDL_Keycode k = e.key.keysym.sym;
        // The character follows its key-down event in the queue. With Ctrl, letters become the
        // control codes from 1: Ctrl+A gives 1 and Ctrl+S gives 19.
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
            Queue(PLAT_EV_CHAR, 0, 0, 13);
        else if (k == SDLK_ESCAPE)
            Queue(PLAT_EV_CHAR, 0, 0, 27);
        else if (k == SDLK_BACKSPACE)
            Queue(PLAT_EV_CHAR, 0, 0, 8);
        else if (k == SDLK_TAB)
            Queue(PLAT_EV_CHAR, 0, 0, 9);
        else if ((e.key.keysym.mod & KMOD_CTRL) && k >= SDLK_a && k <= SDLK_z)
            Queue(PLAT_EV_CHAR, 0, 0, 1 + (k - SDLK_a));
        break;
    }
    case SDL_KEYUP: {
        int32_t vk = MapKey(e.key.keysym.sym);
        if (vk) Queue(PLAT_EV_KEY_UP, 0, 0, vk);
        break;
    }
    case SDL_TEXTINPUT:
        // With Ctrl held the key press has already queued the character, and text from the same
        // press would add a second one.
        if (!(Sdl().SDL_GetModState() & KMOD_CTRL)) QueueText(e.text.text);
        break;
    default:
        break;
    }
}

// Called by SDL on its audio thread whenever the device needs more sound.
void AudioCallback(void*, Uint8* stream, int len) {
    // SDL does not clear the buffer itself; zero is silence in signed 16-bit samples and is what
    // plays when no mixer is set.
    std::memset(stream, 0, size_t(len));
    // The mixer counts in stereo frames of two 16-bit samples, four bytes each: a buffer of 4096
    // bytes is 1024 frames.
    if (gMix) gMix(reinterpret_cast<int16_t*>(stream), len / 4, gMixUser);
}

} // namespace

// Builds window, renderer and texture in that order, as each needs the one before, and gives back
// what was made if a later step fails. It expects no window to be open, since it overwrites the
// globals that own one.
bool SdlOpenWindow(const char* title, int32_t width, int32_t height, bool fullScreen) {
    if (!EnsureVideo()) return false;
    Uint32 flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
    SDL_DisplayMode desktop;
    if (fullScreen && Sdl().SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Already the desktop's size and place, in case no window manager
        // carries out the full-screen request.
        x = y = 0;
        w = desktop.w;
        h = desktop.h;
    }
    gWindow = Sdl().SDL_CreateWindow(title, x, y, w, h, flags);
    if (!gWindow) return false;
    gRenderer = Sdl().SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Where no accelerated renderer is to be had, SDL's software renderer draws instead, without
    // the wait for vertical sync.
    if (!gRenderer) gRenderer = Sdl().SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!gRenderer) {
        Sdl().SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
        return false;
    }
    // The size must be stored before the texture is made, because RecreateTexture reads it from
    // these globals.
    gLogicalW = width;
    gLogicalH = height;
    RecreateTexture();
    if (!gTexture) {
        // A window that cannot show frames is no window: give it all back.
        SdlCloseWindow();
        return false;
    }
    // A kept frame might have another size, and Redraw reads gLastFrame by the new one. Emptied,
    // it makes the first redraw plain black.
    gLastFrame.clear();
    // Printable characters arrive as SDL_TEXTINPUT, which SDL sends only while text input is on.
    Sdl().SDL_StartTextInput();
    Redraw();
    return true;
}

// Destroys in the reverse order of creation, since a renderer takes its textures with it. The null
// checks let it serve a half-built window and a second call alike.
void SdlCloseWindow() {
    if (gTexture) Sdl().SDL_DestroyTexture(gTexture);
    if (gRenderer) Sdl().SDL_DestroyRenderer(gRenderer);
    if (gWindow) Sdl().SDL_DestroyWindow(gWindow);
    gTexture = nullptr;
    gRenderer = nullptr;
    gWindow = nullptr;
    gLastFrame.clear();
}

bool SdlWindowOpen() {
    return gWindow != nullptr;
}

// Gives the first display's size, and needs no window for it. If SDL cannot tell, the caller still
// gets a usable size, that of the logical screen.
void SdlDesktopSize(int32_t* w, int32_t* h) {
    SDL_DisplayMode mode;
    if (EnsureVideo() && Sdl().SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *w = mode.w;
        *h = mode.h;
    } else {
        *w = 1024;
        *h = 768;
    }
}

void SdlPresent(const uint16_t* px, int32_t w, int32_t h, int32_t pitch) {
    // A frame of another size is ignored, because texture and redraw are laid out for the logical
    // size. The pitch counts pixels, not bytes, and may exceed the width.
    if (!gTexture || !px || w != gLogicalW || h != gLogicalH || pitch < w) return;
    // The rows are copied without their padding, so the caller may reuse its buffer afterwards.
    // With width 1024 and pitch 1100, row 2 is read from pixel 2200 and stored at 2048.
    gLastFrame.resize(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; y++)
        std::memcpy(&gLastFrame[size_t(y) * w], px + size_t(y) * pitch, size_t(w) * 2);
    Redraw();
}

void SdlSetCursor(int32_t cursor) {
    if (!EnsureVideo()) return;
    // The cursors are made on first use and kept until SdlShutdown; one that could not be made is
    // tried again at the next call.
    if (!gArrow) gArrow = Sdl().SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (!gWait) gWait = Sdl().SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAITARROW);
    if (cursor == PLAT_CURSOR_HIDDEN) {
        Sdl().SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    Sdl().SDL_ShowCursor(SDL_ENABLE);
    SDL_Cursor* c = cursor == PLAT_CURSOR_APPSTARTING ? gWait : gArrow;
    if (c) Sdl().SDL_SetCursor(c);
}

// Hands out one event at a time without waiting. False means that neither gPending nor SDL's own
// queue has anything left to report.
bool SdlPollEvent(PlatEvent* ev) {
    if (!gVideoUp) return false;
    SDL_Event e;
    // It loops because an SDL event may queue nothing, as an exposure does, and stops once
    // something is queued. A left press gives two entries: this call returns the move and the next
    // call the press.
    while (gPending.empty() && Sdl().SDL_PollEvent(&e))
        Translate(e);
    if (gPending.empty()) return false;
    *ev = gPending.front();
    gPending.pop_front();
    return true;
}

void SdlWaitEvent(int32_t ms) {
    // Events already translated are gone from SDL's queue and would not end its wait, so there
    // must be no wait while some are pending.
    if (!gVideoUp || !gPending.empty()) return;
    SDL_Event e;
    // SDL has removed the event from its queue, so it must be translated here or it would be lost;
    // SdlPollEvent delivers the result. A negative time becomes 0, since SDL takes -1 as waiting
    // without end.
    if (Sdl().SDL_WaitEventTimeout(&e, ms < 0 ? 0 : ms)) Translate(e);
}

// Milliseconds from SDL's clock, with no need for a window. The 32-bit count wraps after about 49
// days, so times are best compared by unsigned subtraction.
uint32_t SdlTicks() {
    static bool timerUp = Sdl().SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    (void)timerUp;
    return Sdl().SDL_GetTicks();
}

void SdlSleep(int32_t ms) {
    // A negative time cast to unsigned would be a sleep of weeks, so it becomes 0.
    Sdl().SDL_Delay(ms < 0 ? 0 : uint32_t(ms));
}

void SdlMessageBox(const char* text, const char* caption) {
    // Printed before SDL is touched, so the text is out even if the library cannot be opened or no
    // box can be shown.
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    // If the box fails with the game window as its parent, it is tried once more without one.
    if (Sdl().SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "", text ? text : "",
                                       gWindow) != 0 &&
        gWindow)
        Sdl().SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "", text ? text : "",
                                       nullptr);
}

bool SdlOpenAudio(PlatMixFn mix, void* user) {
    // With a device already open the call succeeds but keeps the earlier mixer and user pointer.
    if (gAudioDev) return true;
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = PlatAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    // The mixer is set before the device is opened and started, so the first callback already
    // finds it.
    gMix = mix;
    gMixUser = user;
    // The last 0 allows no changes to the format: SDL converts for the hardware where needed, and
    // AudioCallback can rely on four-byte frames.
    gAudioDev = Sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!gAudioDev) return false;
    // SDL opens devices paused; this starts the callbacks.
    Sdl().SDL_PauseAudioDevice(gAudioDev, 0);
    return true;
}

void SdlCloseAudio() {
    // Closing waits for a running callback to finish, so gMix can be cleared afterwards without
    // the audio thread seeing it change.
    if (gAudioDev) Sdl().SDL_CloseAudioDevice(gAudioDev);
    gAudioDev = 0;
    gMix = nullptr;
}

// Holds off AudioCallback while the caller changes what the mixer reads. Pair it with
// SdlUnlockAudio and keep the time between short, or the sound runs dry; without a device both do
// nothing.
void SdlLockAudio() {
    if (gAudioDev) Sdl().SDL_LockAudioDevice(gAudioDev);
}

void SdlUnlockAudio() {
    if (gAudioDev) Sdl().SDL_UnlockAudioDevice(gAudioDev);
}

// The device, window and cursors go back while SDL is still up, and SDL_Quit comes last.
void SdlShutdown() {
    SdlCloseAudio();
    SdlCloseWindow();
    if (gArrow) Sdl().SDL_FreeCursor(gArrow);
    if (gWait) Sdl().SDL_FreeCursor(gWait);
    gArrow = gWait = nullptr;
    Sdl().SDL_Quit();
    // Lets a later EnsureVideo start the video again, and makes SdlPollEvent and SdlWaitEvent
    // return at once until then.
    gVideoUp = false;
}
