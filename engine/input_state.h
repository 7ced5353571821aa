// The input state that the window procedure fills and the input loop reads.
#pragma once

#include <cstdint>

extern int32_t gMouseX, gMouseY;  // cursor position in screen pixels
extern int32_t gClickX, gClickY;  // where the last button press happened
extern uint8_t gLeftClick, gRightClick;  // a press not yet consumed
extern uint8_t gLeftHeld, gRightHeld;    // button is down
extern uint32_t gLeftClickTime;          // clock at the last left press
extern int32_t gKeyDown;                 // virtual key held, 0 none
extern int32_t gLastKeyPress;            // virtual key of the latest press, kept after its release
extern uint32_t gKeyPressCount;          // presses so far: a press released between polls is seen
extern uint8_t gCloseRequest;            // the close box was pressed while a dialog was open
extern uint8_t gClosePending;            // the close box was pressed over a screen, not yet answered
extern uint8_t gCloseChoice;             // the id the last poll returned came from the close box
extern int32_t gKeyCode;                 // last character (or function key 0x7000 + n * 0x100), 0 none
extern int32_t gWheelDelta;              // last wheel movement, 120 a notch

// A close box press over a screen (no dialog open): the next polls answer it.
void NoteCloseBox();
