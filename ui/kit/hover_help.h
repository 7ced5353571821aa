// Hover help: every control's help text, shown by LiveMouse once per frame.
#pragma once

#include <cstdint>

#include "engine/format.h"

struct HelpTextSlot {
    uint32_t controlId; // 0 free
    char text[500];
};

constexpr int32_t kHelpTextSlots = 750;
extern HelpTextSlot gHelpTexts[kHelpTextSlots];
extern int32_t gHelpTextCount; // one more than the highest slot used; never lowered by a clear

// The hover selections that ClearHelpTexts and OnResetButtons reset.
struct HoverState {
    int32_t lastMouseX = -1, lastMouseY = -1;
    int32_t shownHelpId = -1;
    int32_t firstPlace = -1;
    int32_t firstFlight = -1;
    int32_t flightCount = 0;
    uint8_t panelCleared = 0;
    char pendingText[512] = "";
    int32_t pendingX = 0, pendingY = 0;
    uint32_t pendingTime = 0;
};
extern HoverState gHover;

void ClearHelpTexts();
void SetHelpTextArgs(int32_t controlId, const char* format, const FmtArgs& args);
template <FmtValue... A> void SetHelpText(int32_t controlId, const char* format, const A&... args) {
    SetHelpTextArgs(controlId, format, MakeFmtArgs(args...));
}
// The help text registered for a control, or null.
const char* FindHelpText(int32_t controlId);
// Resets the four hover selections (none shown, no place, no flight).
void ResetHoverSelections();
// The engine's reset hook: hides the hover panel and resets the selections.
void OnResetButtons();

// Map pop-ups are off when the first word of the options is non-zero.
struct LiveMouseOptions {
    uint16_t noMapPopups;
};
// Once per frame of every screen loop: shows the help text of the control
// under the cursor in popup panel 1 once the pop-up delay has passed.
void LiveMouse(int32_t screenCode = 0, int32_t reserved = 0, const LiveMouseOptions* options = nullptr);

// The pop-up lines of one place or flight of count objects under the cursor,
// i being this one's position; every object but the last ends with " ~ ".
void PlacePopupText(int32_t location, char* text, int32_t count, int32_t i);
void FlightPopupText(int32_t flight, char* text, int32_t count, int32_t i);
// Appends a blank and word while the whole stays under 400 characters; an
// empty text takes the word whatever its length.
void AppendWord(char* text, const char* word);
