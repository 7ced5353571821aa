// The one input poll of every screen loop: pumps events, keeps the hover
// highlight, turns clicks and hot keys into control ids and runs callbacks.
#pragma once

#include <cstdint>

#include "engine/input_state.h"

enum : int32_t {
    ID_ESCAPE = 100000000,
    ID_HANDLED = 100000001,
    ID_DRAG_DONE = 100000002,
    ID_VIEW_VBAR = 100000003,
    ID_VIEW_HBAR = 100000004,
    ID_VIEW_EXPANDER = 100000005,
};
constexpr int32_t kReservedIdBase = 10000000;

extern int32_t gPickX, gPickY;
extern int32_t gPickedId;
extern int32_t gHoverId;

// The window's close box is answered by the first poll that accepts input
// as a press of the screen's quit control (the one on hot key 'q'); a screen
// without one gets its exit (Escape) and the request waits for the screen it
// returns to. gCloseChoice tells a screen that its choice came so.
int32_t GetInput(bool accept, bool pump, int32_t sleepMs);
void FlushMessages();
// A choice that a poll inside a wait made (a message pause, a computation's
// keep-alive poll) is kept for the screen's own next accepting poll, which
// returns it first: a screen drawn afresh keeps it, another control table,
// or another control under its id, drops it.
void HoldChoice(int32_t id);
// Forgets the press that last chose a control, as at start-up: the next
// press starts a gesture of its own, never the second half of a double click.
void ForgetChoosingPress();
// The held choice, -1 none; a held key ends a pause.
int32_t HeldChoice();
bool KeyChoiceHeld();
// A wait's poll that chooses nothing: events are pumped and the hover kept,
// clicks and keys stay for the next poll that accepts them.
void WaitKeepingInput(int32_t sleepMs);
void SetClickHook(void (*hook)());
void SetRightClickHook(void (*hook)());
// Called at the start of every poll, before any event is read; null in the
// game. The screens benchmark times the passes between polls through it.
extern void (*gInputPollHook)();
