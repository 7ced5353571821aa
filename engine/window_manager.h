// Engine windows: rectangles with an id and a level. Controls belong to the
// window current at their creation, input is matched from the top level down
// and a window's rectangle is the default clip of its controls.
#pragma once

#include <cstdint>

#include "engine/display.h"

enum : uint32_t {
    WIN_FLAG_NO_FALLTHROUGH = 1,  // a click may not fall through to windows below
    WIN_FLAG_IGNORE_HITS = 2,     // passed over by hit tests under mask 2
    WIN_FLAG_PASS_EMPTY = 4,      // clicks fall through when they hit no control
    WIN_FLAG_FULL_SCREEN = 64,    // covers the whole screen
};

struct WinSubRect {
    EngRect rect;
    int32_t value = 0;
    WinSubRect* next = nullptr;
};

struct EngWindow {
    void (*onDraw)(int32_t slot, int32_t level) = nullptr;
    uint32_t userA = 0, userB = 0;
    void (*onMessage)(int32_t slot, int32_t message, int32_t value) = nullptr;
    void (*onOpen)(int32_t slot) = nullptr;
    void (*onClose)(int32_t slot) = nullptr;
    int32_t id = 0;  // 0 = free slot
    int32_t x = 0, y = 0;
    uint32_t flags = 0;
    int32_t level = 0;  // 0 or less = hidden
    int32_t width = 0, height = 0;
    int32_t savedLevel = 0;
    int32_t links[5] = {};
    int32_t hoverId = -1;
    int32_t redrawLevel = -1;
    WinSubRect* subRects = nullptr;
    uint8_t onScreen = 0;
};

struct EngWindowTable {
    int32_t capacity = 0;  // slot 0 is reserved
    EngWindow* windows = nullptr;
    int32_t* levelIndex = nullptr;  // shown slots by ascending level
    int32_t levelCount = 0;
    int32_t highWater = 0;
};

// Window messages to a handler without onOpen.
enum : int32_t { WIN_MSG_SHOWN = 2, WIN_MSG_HIDDEN = 3 };

extern EngWindowTable* gWinTable;
extern int32_t gCurrentWinId;   // slot of the current window, 0 none
extern EngRect gCurrentWinRect;  // the current window's rectangle cut to the screen

bool InitWinSystem(int32_t count, EngWindowTable* table);
// Drops the table (tests and shutdown); windows' sub-rectangles are freed.
void CloseWinSystem();
int32_t AddWin(int32_t id, void (*onDraw)(int32_t, int32_t), uint32_t userA, uint32_t userB);
int32_t AddWinEx(int32_t id, void (*onDraw)(int32_t, int32_t), uint32_t userA, uint32_t userB,
                 void (*onMessage)(int32_t, int32_t, int32_t));
int32_t FindWin(int32_t id);
bool SetWinPos(int32_t id, int32_t x, int32_t y);
bool SetWinSize(int32_t id, int32_t width, int32_t height);
int32_t SetWinLevel(int32_t id, int32_t level);
int32_t SetWinLevelLinked(int32_t slot, int32_t level, bool links);
bool SwitchWin(int32_t fromId, int32_t toId);
int32_t SelectWin(int32_t id);
void GetWinRect(int32_t slot, EngRect* rect);
int32_t GetWinLevel(int32_t slot);
uint32_t WinFlags(int32_t slot, uint32_t mask);
// Slot of the topmost shown window at (x, y) (any window when x < 0) that
// shares no bit of mask's bit 2 with its flags; 0 none. A start slot begins
// the walk just below that window.
int32_t WinAt(int32_t x, int32_t y, uint32_t mask, int32_t start);
int32_t WinAtHover(int32_t x, int32_t y, uint32_t mask, int32_t start, int32_t* hoverId);
// The slot of a window; null when the slot is outside the table.
EngWindow* WinSlot(int32_t slot);
void RedrawWins(int32_t level, bool redraw, int32_t onlySlot, const EngRect* rect, bool markOnly);
bool AddSubRect(int32_t id, int32_t value, const EngRect& rect);
void RemoveSubRects(int32_t id, int32_t value);

// Right-button dragging. A window that does not cover the whole screen is
// picked up by a right press on it; while the right button stays held it
// follows the mouse and all windows are redrawn.
extern int32_t gWinDragSlot;  // slot being dragged, 0 none
// Starts a drag of the window under (x, y); false when there is none that can move.
bool BeginWinDrag(int32_t x, int32_t y);
// One frame of a drag; false when no drag is running (a released button ends it).
bool TrackWinDrag();
