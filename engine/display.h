// The display core: the one window, the back buffer every drawing lands on,
// the window procedure that turns platform events into engine input state,
// and the fatal-error exit.
#pragma once

#include <cstdint>

#include "engine/surface.h"

struct EngRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Messages of the engine's window procedure (our own codes).
enum EngMessage : uint32_t {
    ENG_MSG_MOVE = 1,
    ENG_MSG_SIZE,         // wParam width, lParam height
    ENG_MSG_PAINT,
    ENG_MSG_CLOSE,
    ENG_MSG_ACTIVATEAPP,  // wParam 0 deactivated, 1 activated
    ENG_MSG_KEYDOWN,      // wParam virtual key
    ENG_MSG_KEYUP,
    ENG_MSG_CHAR,         // wParam character
    ENG_MSG_MOUSEMOVE,    // lParam x | y << 16
    ENG_MSG_LBUTTONDOWN,
    ENG_MSG_LBUTTONUP,
    ENG_MSG_RBUTTONDOWN,
    ENG_MSG_RBUTTONUP,
    ENG_MSG_MOUSEWHEEL,   // wParam delta << 16
    ENG_MSG_MUSIC_EVENT,  // the music player's notification
};

using WindowHandle = uint32_t;  // 0 none; the engine's one window is 1

extern WindowHandle gMainWindow;
extern const char* gWindowTitle;
extern const char* gWindowClass;
extern Surface* gComposeSurface;  // where overlay layers are composed before presenting
extern Surface* gBackBuffer;      // default target of all drawing
extern uint8_t gFullScreen;
extern uint8_t gEngineUp;
extern volatile int32_t gGraphicsActive;  // written by interlocked exchange only
extern int32_t gScreenWidth, gScreenHeight;
extern EngRect gScreenRect;
extern int32_t gDisplayWidth, gDisplayHeight;
extern EngRect gClientRect;
extern int32_t gBitsPerPixel;
extern PixelFormat gPixelFormat;
extern int32_t gVisiblePage;
extern void (*gActivateHook)(int32_t);
extern uint8_t gDialogOpen;
extern uint8_t gVideoPlaying;
extern int32_t gDxDrawModeArg;  // the driver choice handed to InitEngine
extern EngRect gDragRect;       // left edge -1: no drag rectangle
extern void (*gMusicEventHandler)();

bool InitEngine(uint32_t instance, int32_t showCommand, int32_t width, int32_t height, uint8_t fullScreen,
                int32_t bitsPerPixel);
int32_t EngineWindowProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
[[noreturn]] void FatalError(const char* text, void (*cleanup)());
void CloseEngine();
void UpdateClientRect(WindowHandle window);
void CreateBackBuffer();
void FlipPages();
void SetFlipPage(int32_t page);
void SetActivateHook(void (*hook)(int32_t));
// Destroys the window (the platform's), leaving the engine state alone.
void DestroyMainWindow();

// Delivers pending platform events to EngineWindowProc; returns how many.
int32_t PumpMessages();
// Waits up to ms for an event (idle screens), then pumps.
int32_t WaitMessages(int32_t ms);
// Pumps until the program is the active one again (returns at once when it is).
void WaitForActivation();
// The engine's millisecond clock (the platform's; virtual when headless).
uint32_t GetTickMs();
void SleepMs(int32_t ms);
void ShowMessageBox(const char* text, const char* caption);
// Called with the text before a fatal error ends the program; null for none.
extern void (*gFatalErrorHook)(const char* text);
// The system's cursor: arrow, application-starting or hidden.
void ShowCursorKind(int32_t kind);
// Atomic store used for the flags that the timer thread reads.
int32_t InterlockedSet(volatile int32_t* target, int32_t value);
