#include "engine/input_loop.h"

#include <cstring>

#include "engine/controls.h"
#include "engine/display.h"
#include "engine/list_pane.h"
#include "engine/overlay_layers.h"
#include "engine/present.h"
#include "engine/scroll_view.h"
#include "engine/window_manager.h"

int32_t gPickX = -1, gPickY = -1;
int32_t gPickedId = -1;
int32_t gHoverId = -1;
void (*gInputPollHook)() = nullptr;

namespace {

void (*gClickHook)() = nullptr;
void (*gRightClickHook)() = nullptr;
uint32_t gNextSleepTime = 0;
int32_t gNoWindowHoverId = -1;  // hover memory while no engine window exists
// Sub-screens the close box has left on its way down to a quit control; a
// screen that refuses to leave must not be asked for ever.
int32_t gCloseExits = 0;
uint8_t gChoiceByKey = 0; // the last poll's choice came from a hot key
// A choice a wait's poll made, kept for the screen's next poll.
int32_t gHeldChoice = -1;
const ControlTable* gHeldTable = nullptr;
int32_t gHeldWindow = 0;
uint8_t gHeldFromCloseBox = 0;
uint8_t gHeldByKey = 0;
// The held control as it stood: a screen built afresh draws it again alike,
// another screen on the same table has another control under the id.
bool gHeldIsControl = false;
Control gHeldControl;
// The left press that last chose a control: a second press of the same
// gesture (a double click) that finds another control under it, because the
// first closed its screen, is dropped rather than given to the screen below.
struct ChoosingPress {
    uint32_t time = 0;
    int32_t x = -1, y = -1;
    Control control;
};
ChoosingPress gChoosingPress;
constexpr uint32_t kDoubleClickMs = 400;
constexpr int32_t kDoubleClickSlop = 4;
constexpr int32_t kMaxCloseExits = 4;
constexpr int32_t kQuitKey = 'q';
constexpr int32_t kEscapeKey = 27;

// The control a typed key chooses, the top window's first.
Control* HotKeyHit(int32_t key, int32_t* window) {
    Control* hit = nullptr;
    *window = 0;
    for (int32_t w = WinAt(-1, -1, 3, 0); w != 0 && !hit; w = WinAt(-1, -1, 3, w)) {
        if (HotKeyControl(key, w, &hit) != -1) *window = w;
    }
    if (!hit) HotKeyControl(key, 0, &hit);
    return hit;
}

// The close box as a choice: the screen's quit control (hot key 'q') when
// it has one, else its exit (Escape), with the request kept for the screen
// it returns to; a screen with neither (a question box) lets it go.
Control* CloseBoxHit(int32_t* window) {
    if (Control* quit = HotKeyHit(kQuitKey, window)) {
        gClosePending = 0;
        return quit;
    }
    Control* exit = HotKeyHit(kEscapeKey, window);
    if (!exit || ++gCloseExits >= kMaxCloseExits) gClosePending = 0;
    return exit;
}

bool Hits(const Control& c, int32_t px, int32_t py, int32_t window) {
    if (c.id <= 0 || c.hidden) return false;
    if (c.window != 0 && c.window != window) return false;
    if (px < c.x || px >= c.right || py < c.y || py >= c.bottom) return false;
    if (c.clip) {
        const EngRect& r = *c.clip;
        if (!PointInRect(px, py, &r)) return false;
        // A control partly scrolled out of its clip is out of reach whole.
        if (c.y < r.top || c.bottom > r.bottom) return false;
    }
    return true;
}

int32_t& RememberedHover(int32_t window) {
    EngWindow* w = WinSlot(window);
    return w ? w->hoverId : gNoWindowHoverId;
}

// Keeps the highlight on the control under the mouse; true when a control
// was redrawn.
bool TrackHover(ControlTable* t) {
    int32_t remembered = -1;
    int32_t window = WinAtHover(gMouseX, gMouseY, 3, 0, &remembered);
    if (window == 0) remembered = gNoWindowHoverId;
    gHoverId = remembered;
    int32_t old = gHoverId, now = -1, passed = -1;
    bool changed = false;
    for (int32_t i = 0; i < t->count; i++) {
        Control& c = t->records[i];
        if (!Hits(c, gMouseX, gMouseY, window)) continue;
        if (c.state & CTRL_STATE_INACTIVE) {
            passed = c.id;
            continue;
        }
        // The first live control under the mouse decides; one already
        // highlighted keeps it, so overlapping controls do not take turns.
        if (c.id != old) {
            c.state |= CTRL_STATE_HOVER;
            DrawControl(&c, false, nullptr);
            changed = true;
        }
        now = c.id;
        break;
    }
    if (now == -1) now = passed;
    if (now != old && old != -1) {
        for (int32_t i = 0; i < t->count; i++) {
            Control& c = t->records[i];
            if (c.id != old || (window != 0 && c.window != 0 && c.window != window)) continue;
            if (c.state & CTRL_STATE_INACTIVE) continue;
            c.state &= ~CTRL_STATE_HOVER;
            DrawControl(&c, false, nullptr);
            changed = true;
            break;
        }
    }
    gHoverId = now;
    RememberedHover(window) = now;
    return changed;
}

void Yield(int32_t sleepMs, bool idle) {
    if (sleepMs <= 0) return;
    uint32_t now = GetTickMs();
    if (idle) {
        // Nothing to do: wait for the next event instead of spinning.
        WaitMessages(sleepMs);
        gNextSleepTime = GetTickMs() + 50;
    } else if (int32_t(now - gNextSleepTime) >= 0) {
        SleepMs(sleepMs);
        gNextSleepTime = GetTickMs() + 50;
    }
}

// The chosen control pressed: its click, its highlight, then its callback,
// which makes the result ID_HANDLED. chosen tells that the control is there.
int32_t PressControl(int32_t result, int32_t chosenWindow, bool* chosen) {
    ControlTable* t = gControlTable;
    const int32_t i = t ? FindControl(result, chosenWindow) : -1;
    if (i < 0) return result;
    *chosen = true;
    Control* c = &t->records[i];
    if (c->state != CTRL_STATE_INACTIVE) {
        c->state |= CTRL_STATE_SELECTED;
        if (gClickHook) gClickHook();
        DrawControl(c, true, nullptr);
        SleepMs(83);
        c = &t->records[i];
        c->state &= ~CTRL_STATE_SELECTED;
        DrawControl(c, true, nullptr);
        if (void (*onClick)(int32_t) = c->onClick) {
            const int32_t id = c->id;
            FlushMessages();
            onClick(id);
            result = ID_HANDLED;
        }
    }
    gPickX = -1;
    return result;
}

bool SameControl(const Control& a, const Control& b) {
    return a.x == b.x && a.y == b.y && a.right == b.right && a.bottom == b.bottom && a.hotKey == b.hotKey &&
           std::strcmp(a.text, b.text) == 0;
}

// Whether the pending left press, about to choose c, is the second half of
// a double click whose first half chose another control; otherwise the
// press is noted as the last that chose one.
bool CarriedOverPress(const Control& c) {
    const ChoosingPress& last = gChoosingPress;
    const bool near = last.x >= 0 && gClickX - last.x <= kDoubleClickSlop && last.x - gClickX <= kDoubleClickSlop &&
                      gClickY - last.y <= kDoubleClickSlop && last.y - gClickY <= kDoubleClickSlop;
    if (near && gLeftClickTime - last.time < kDoubleClickMs && !SameControl(c, last.control)) return true;
    gChoosingPress = {gLeftClickTime, gClickX, gClickY, c};
    return false;
}

// Drops the pending left press.
void DropPress() {
    gClickX = gClickY = -1;
    gPickX = -1;
    gLeftClick = 0;
}

// Holds the control with what to know it by when the screen polls again.
void HoldControl(int32_t id, int32_t window) {
    gHeldChoice = id;
    gHeldWindow = window;
    gHeldTable = gControlTable;
    const int32_t i = gControlTable ? FindControl(id, window) : -1;
    gHeldIsControl = i >= 0;
    if (gHeldIsControl) gHeldControl = gControlTable->records[i];
    gHeldFromCloseBox = gCloseChoice;
    gHeldByKey = gChoiceByKey;
}

// What the player pressed is found at once, among the controls he saw: a
// rebuilt screen flushes the raw click and key.
void HoldPressedControl() {
    ControlTable* t = gControlTable;
    if (!t || gHeldChoice != -1) return;
    int32_t window = 0;
    if (gClickX != -1 && gLeftClick && !gScrollDragging) {
        window = WinAt(gClickX, gClickY, 3, 0);
        for (int32_t i = 0; i < t->count; i++) {
            if (!Hits(t->records[i], gClickX, gClickY, window)) continue;
            if (CarriedOverPress(t->records[i])) {
                DropPress();
                return;
            }
            gChoiceByKey = 0;
            HoldControl(t->records[i].id, window);
            gClickX = gClickY = -1;
            gLeftClick = 0;
            return;
        }
    }
    if (gKeyCode == 0) return;
    if (Control* hit = HotKeyHit(gKeyCode, &window)) {
        gChoiceByKey = 1;
        HoldControl(hit->id, window);
        gKeyCode = 0;
    }
}

// A held choice, pressed now that a screen polls for it.
int32_t ActOnChoice() {
    const int32_t id = gHeldChoice, window = gHeldWindow;
    gHeldChoice = -1;
    gCloseChoice = gHeldFromCloseBox;
    gChoiceByKey = gHeldByKey;
    const int32_t i = FindControl(id, window);
    if (i >= 0 ? !gHeldIsControl || !SameControl(gControlTable->records[i], gHeldControl) : gHeldIsControl)
        return -1;
    bool chosen = false;
    const int32_t result = PressControl(id, window, &chosen);
    return result < kReservedIdBase && !chosen ? -1 : result;
}

}  // namespace

void NoteCloseBox() {
    gClosePending = 1;
    gCloseExits = 0;
}

void HoldChoice(int32_t id) { HoldControl(id, 0); }

void ForgetChoosingPress() { gChoosingPress = {}; }

int32_t HeldChoice() { return gHeldChoice; }

bool KeyChoiceHeld() { return gHeldChoice != -1 && gHeldByKey; }

void WaitKeepingInput(int32_t sleepMs) {
    if (gInputPollHook) gInputPollHook();
    const int32_t pumped = PumpMessages();
    if (!gGraphicsActive) {
        SleepMs(sleepMs > 1 ? sleepMs : 1);
        return;
    }
    HoldPressedControl();
    if (gControlTable && TrackHover(gControlTable)) UpdateScreen();
    Yield(sleepMs, pumped == 0);
    // The wait for events reads them too.
    HoldPressedControl();
}

void SetClickHook(void (*hook)()) { gClickHook = hook; }
void SetRightClickHook(void (*hook)()) { gRightClickHook = hook; }

void FlushMessages() {
    PumpMessages();
    gClickX = gClickY = -1;
    gPickX = -1;
    gLeftClick = gRightClick = 0;
    gKeyCode = 0;
    gLeftClickTime = 0;
    gWheelDelta = 0;
    gDragRect.left = -1;
    FlushScrollViews();
}

int32_t GetInput(bool accept, bool pump, int32_t sleepMs) {
    const bool held = accept && gHeldChoice != -1 && gHeldTable == gControlTable;
    if (held) return ActOnChoice();
    if (accept) gHeldChoice = -1;
    if (gInputPollHook) gInputPollHook();
    gCloseChoice = 0;
    gChoiceByKey = 0;
    int32_t pumped = pump ? PumpMessages() : 0;
    if (!gGraphicsActive) {
        // Nothing is drawn or clicked while inactive: wait as long as asked
        // rather than coming back every millisecond to find nothing to do.
        SleepMs(sleepMs > 1 ? sleepMs : 1);
        return -1;
    }
    if (TrackWinDrag()) {
        Yield(sleepMs, pump && pumped == 0);
        return -1;
    }
    ControlTable* t = gControlTable;
    int32_t result = -1;
    int32_t chosenWindow = 0;
    bool fromControl = false, chosen = false;

    if (gClickX != -1 && !gScrollDragging) {
        gPickX = gClickX;
        gPickY = gClickY;
    }
    if (t && gPickX != -1 && (gLeftClick || gRightClick)) {
        int32_t window = WinAt(gPickX, gPickY, 3, 0);
        for (int32_t i = 0; i < t->count; i++) {
            const Control& c = t->records[i];
            if (!Hits(c, gPickX, gPickY, window)) continue;
            if (gLeftClick && gClickX != -1 && CarriedOverPress(c)) {
                DropPress();
                break;
            }
            gPickedId = c.id;
            chosenWindow = window;
            gClickX = -1;
            break;
        }
    }

    // A right press on no control picks up the window under it.
    if (gPickedId == -1 && gRightClick && gRightHeld && gClickX != -1 && BeginWinDrag(gClickX, gClickY)) {
        gClickX = gClickY = -1;
        gPickX = -1;
        gRightClick = 0;
        Yield(sleepMs, false);
        return -1;
    }

    bool hoverChanged = t ? TrackHover(t) : false;

    if (gHoverId != -1) ListPaneWheel();
    if (gHoverId == -1) {
        ListPaneMouse();
        bool viewBusy = false;
        int32_t view = ScrollViewInput(&viewBusy);
        // A press that a view took is no drag rectangle.
        result = view != -1 || viewBusy ? view : TrackDragRect();
    }

    if (gPickedId != -1) {
        if (accept) {
            result = gPickedId;
            fromControl = true;
        } else {
            FlushMessages();
        }
        gPickedId = -1;
    }

    if (t && result == -1 && accept && gKeyCode != 0) {
        int32_t window = 0;
        if (Control* hit = HotKeyHit(gKeyCode, &window)) {
            result = hit->id;
            chosenWindow = window;
            fromControl = true;
            gChoiceByKey = 1;
            gKeyCode = 0;
        }
    }

    if (t && result == -1 && accept && gClosePending) {
        int32_t window = 0;
        if (Control* hit = CloseBoxHit(&window)) {
            result = hit->id;
            chosenWindow = window;
            fromControl = true;
            gCloseChoice = 1;
        }
    }

    if (t && fromControl) result = PressControl(result, chosenWindow, &chosen);

    if (!chosen) {
        if (hoverChanged) UpdateScreen();
        if (result == -1 && gRightClick && gRightClickHook) gRightClickHook();
    }

    Yield(sleepMs, pump && pumped == 0 && result == -1);

    if (result != -1 && result < kReservedIdBase && !chosen) result = -1;
    return result;
}
