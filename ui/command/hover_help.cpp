#include "ui/command/hover_help.h"

#include <cstring>

#include "engine/popup_panel.h"
#include "game/data/preferences.h"

HelpTextSlot gHelpTexts[kHelpTextSlots];
int32_t gHelpTextCount = 0;
HoverState gHover;

void ResetHoverSelections() {
    gHover.shownHelpId = -1;
    gHover.firstPlace = -1;
    gHover.firstFlight = -1;
    gHover.flightCount = 0;
}

void ClearHelpTexts() {
    std::memset(gHelpTexts, 0, sizeof gHelpTexts);
    ResetHoverSelections();
    gHover.panelCleared = 1;
}

void SetHelpTextArgs(int32_t controlId, const char* format, const FmtArgs& args) {
    if (gPrefs.word[38] == 0) return;
    char text[512];
    Vsprintf(text, format, args);
    int32_t slot = -1;
    for (int32_t i = 0; i < kHelpTextSlots && slot < 0; i++)
        if (gHelpTexts[i].controlId == uint32_t(controlId)) slot = i;
    for (int32_t i = 0; i < kHelpTextSlots && slot < 0; i++)
        if (gHelpTexts[i].controlId == 0) slot = i;
    if (slot < 0) return;  // every slot taken: the text is dropped
    HelpTextSlot& s = gHelpTexts[slot];
    s.controlId = uint32_t(controlId);
    std::memset(s.text, 0, sizeof s.text);
    std::memcpy(s.text, text, strnlen(text, sizeof s.text - 1));
    if (slot + 1 > gHelpTextCount) gHelpTextCount = slot + 1;
    gHover.panelCleared = 1;
}

const char* FindHelpText(int32_t controlId) {
    for (int32_t i = 0; i < gHelpTextCount; i++)
        if (gHelpTexts[i].controlId == uint32_t(controlId) && gHelpTexts[i].text[0]) return gHelpTexts[i].text;
    return nullptr;
}

void OnResetButtons() {
    ClosePanel(1);
    ResetHoverSelections();
}
