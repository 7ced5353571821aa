// Hover help: every control's help text, shown by LiveMouse once per frame.
#pragma once

#include <cstdint>

#include "engine/format.h"

struct HelpTextSlot {
    uint32_t controlId;  // 0 free
    char text[500];
};

constexpr int32_t kHelpTextSlots = 750;
extern HelpTextSlot gHelpTexts[kHelpTextSlots];
extern int32_t gHelpTextCount;  // one more than the highest slot used; never lowered by a clear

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
