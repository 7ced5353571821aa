#include "ui/command/hover_help.h"

#include <cstring>

#include "engine/engine.h"
#include "game/data/game_fonts.h"
#include "game/data/preferences.h"
#include "ui/command/screen_art.h"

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

namespace {
constexpr int32_t kPrefPopupDelay = 20;
constexpr int32_t kHoverPanel = 1;
constexpr int32_t kHoverBackground = 3;
// The input loop may name the control under a new mouse position one frame
// later: a changed hover id counts as a move.
int32_t gLastHoverId = -1;
}  // namespace

void LiveMouse(int32_t, int32_t, const LiveMouseOptions*) {
    SetFontColor(&gFontNormal, 4);
    HoverState& h = gHover;
    if (gMouseX != h.lastMouseX || gMouseY != h.lastMouseY || gHoverId != gLastHoverId) {
        h.lastMouseX = gMouseX;
        h.lastMouseY = gMouseY;
        gLastHoverId = gHoverId;
        char text[512] = "";
        if (gHoverId != -1) {
            const char* help = FindHelpText(gHoverId);
            if (help && gHoverId != h.shownHelpId) {
                std::memcpy(text, help, strnlen(help, sizeof text - 1));
                h.shownHelpId = gHoverId;
            }
        } else {
            h.shownHelpId = -1;
        }
        // The map pop-ups of places and flights join here with the map screens.
        if (text[0]) {
            std::memcpy(h.pendingText, text, sizeof h.pendingText);
            h.pendingX = gMouseX <= 300 ? gMouseX + 120 : gMouseX - 120;
            h.pendingY = gMouseY <= 320 ? gMouseY + 40 : gMouseY - 120;
            h.pendingTime = GetTickMs();
        }
    }
    if (h.shownHelpId == -1 && h.firstPlace == -1 && h.firstFlight == -1) {
        if (!h.panelCleared) {
            ClosePanel(kHoverPanel);
            h.panelCleared = 1;
        }
        // A text still waiting for its delay belongs to what the mouse left.
        h.pendingText[0] = 0;
        return;
    }
    if (h.pendingText[0] && GetTickMs() - h.pendingTime > uint32_t(gPrefs.word[kPrefPopupDelay])) {
        ShowPopupLiteral(kHoverPanel, h.pendingX, h.pendingY, true, true, true, kHoverBackground, h.pendingText);
        h.panelCleared = 0;
        h.pendingText[0] = 0;
    }
}
