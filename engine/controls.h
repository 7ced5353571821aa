// Controls: clickable images and text labels with an id, a hot key, a visual
// state and optional callbacks, kept in the one current control table.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"

struct Control {
    char text[252] = {};
    int32_t imageSlot[5] = {-1, -1, -1, -1, -1};
    int32_t imageId[5] = {};
    int32_t x = 0, y = 0;
    int32_t right = 0, bottom = 0;  // exclusive
    int32_t textX = 0, textY = 0;
    int32_t hotKey = 0;
    int32_t id = 0;  // 0 = free record; below 1 never reacts to the mouse
    int32_t state = 0;
    int32_t window = 0;  // 0 = belongs to every window
    Font* font = nullptr;
    uint32_t textColour[5][4] = {};
    uint32_t boxColour[5] = {};
    EngRect* clip = nullptr;  // owned by the caller
    void (*onClick)(int32_t id) = nullptr;
    void (*onDraw)(Control* control) = nullptr;
    uint8_t isImage = 0;
    uint8_t hasBox = 0;
    uint8_t hidden = 0;
};

struct ControlTable {
    int32_t count = 0;  // one past the highest record in use
    int32_t cursorX = 0, cursorY = 0;
    int32_t capacity = 0;
    Control* records = nullptr;
};

enum : int32_t {
    CTRL_STATE_NORMAL = 0,
    CTRL_STATE_HOVER = 1,
    CTRL_STATE_SELECTED = 2,
    CTRL_STATE_SELECTED_HOVER = 3,
    CTRL_STATE_INACTIVE = 4,
};

extern ControlTable* gControlTable;
extern int32_t gMinTextWidth;
extern void (*gResetHook)();

bool CreateControlTable(ControlTable* table, int32_t n);
void FreeControlTable(ControlTable* table);
Control* AllocControlSlot(int32_t* index);
void ClearControls(int32_t id, int32_t window);
int32_t NextControlId();
int32_t FindControl(int32_t id, int32_t window);
int32_t HotKeyControl(int32_t key, int32_t window, Control** control);

int32_t AddButton(int32_t id, int32_t x, int32_t y, int32_t imageId);
int32_t AddButtonKey(int32_t id, int32_t x, int32_t y, int32_t imageId, int32_t hotKey);
int32_t AddButtonCallback(int32_t id, int32_t x, int32_t y, int32_t imageId, void (*onClick)(int32_t));
int32_t AddButtonCallbackKey(int32_t id, int32_t x, int32_t y, int32_t imageId, void (*onClick)(int32_t),
                             int32_t hotKey);
int32_t AddClippedButton(int32_t id, int32_t x, int32_t y, EngRect* clip, int32_t imageId);
int32_t AddClippedButtonCallback(int32_t id, int32_t x, int32_t y, EngRect* clip, int32_t imageId,
                                 void (*onClick)(int32_t));
int32_t AddClippedButtonCallbackKey(int32_t id, int32_t x, int32_t y, EngRect* clip, int32_t imageId,
                                    void (*onClick)(int32_t), int32_t hotKey);

// Text controls: the label is printed as given (data-file and player texts).
bool AddTextButtonKeyLiteral(int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* text);
bool AddTextButtonCallbackKeyLiteral(int32_t id, int32_t x, int32_t y, int32_t hotKey, void (*onClick)(int32_t),
                                  const char* text);
bool AddTextButtonLiteral(int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* text);

// Formatted labels.
template <FmtValue... A>
bool AddTextButtonKey(int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* format, const A&... args) {
    char buf[kFormatLimit];
    Sprintf(buf, sizeof buf, format, args...);
    return AddTextButtonKeyLiteral(id, x, y, hotKey, buf);
}
template <FmtValue... A>
bool AddTextButtonCallbackKey(int32_t id, int32_t x, int32_t y, int32_t hotKey, void (*onClick)(int32_t),
                              const char* format, const A&... args) {
    char buf[kFormatLimit];
    Sprintf(buf, sizeof buf, format, args...);
    return AddTextButtonCallbackKeyLiteral(id, x, y, hotKey, onClick, buf);
}
template <FmtValue... A>
bool AddTextButton(int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* format, const A&... args) {
    char buf[kFormatLimit];
    Sprintf(buf, sizeof buf, format, args...);
    return AddTextButtonLiteral(id, x, y, hotKey, buf);
}

void SetButtonState(int32_t id, int32_t state, bool redraw, int32_t window);
void ClearButtonState(int32_t id, int32_t state, bool redraw);
void DrawControl(Control* control, bool redraw, const EngRect* clip);
void RedrawButtons(const EngRect* clip);
void ResetButtonsEx(int32_t x, int32_t y, int32_t id, const char* text, bool hidePanels);
void ResetButtons(int32_t x, int32_t y, int32_t id, const char* text);

// Shared by the list panes: a control built as the constructors build it,
// and its registration in the current table.
Control MakeControl(int32_t id, int32_t x, int32_t y, int32_t imageId, const char* text, bool box, bool minWidth);
int32_t RegisterControl(const Control& tmpl, bool draw, int32_t* index);
