// What each back end provides; platform.cpp dispatches to one of them.
#pragma once

#include "platform/platform.h"

// Token pasting puts the prefix P before each name, so one list declares the same set of functions
// for both back ends; a signature changed here must change in each definition too.
#define KSV_BACKEND_DECLS(P)                                                                   \
    bool P##OpenWindow(const char* title, int32_t width, int32_t height, bool fullScreen);    \
    void P##CloseWindow();                                                                     \
    bool P##WindowOpen();                                                                      \
    void P##DesktopSize(int32_t* width, int32_t* height);                                      \
    void P##Present(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch);    \
    void P##SetCursor(int32_t cursor);                                                         \
    bool P##PollEvent(PlatEvent* ev);                                                          \
    void P##WaitEvent(int32_t ms);                                                             \
    uint32_t P##Ticks();                                                                       \
    void P##Sleep(int32_t ms);                                                                 \
    void P##MessageBox(const char* text, const char* caption);                                 \
    bool P##OpenAudio(PlatMixFn mix, void* user);                                              \
    void P##CloseAudio();                                                                      \
    void P##LockAudio();                                                                       \
    void P##UnlockAudio();                                                                     \
    void P##Shutdown();

KSV_BACKEND_DECLS(Sdl)
KSV_BACKEND_DECLS(Headless)

int32_t HeadlessPullAudio(int16_t* out, int32_t frames);
// Takes any pending present first; false until a frame has been taken. The pixels are tightly
// packed rows in a buffer that the next taken frame overwrites.
bool HeadlessFrame(const uint16_t** pixels, int32_t* width, int32_t* height);
// Present keeps only the caller's pointer, so call this before those pixels are freed or reused.
void HeadlessReleaseFrame();
const std::string& HeadlessLog();
// Due delayMs after the current virtual time, behind events already queued for that same
// millisecond.
void HeadlessQueue(const PlatEvent& ev, uint32_t delayMs);
// Drops all queued events and keeps KSV_INPUT from being read later; null just empties the queue.
void HeadlessLoadScript(const char* path);
