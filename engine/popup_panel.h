// Popup panels: boxes of word-wrapped text on overlay layers of their own,
// shown and hidden without redrawing the screen under them.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_table.h"

struct PopupPanel {
    int32_t id = 0;  // also the id of its overlay layer
    EngRect rect;
    int32_t minWidth = 0;
    int32_t maxChars = 0;
    int32_t minHeight = 0;
    const EngRect* bounds = nullptr;  // null = the whole screen
    Font* font = nullptr;             // null = the current font
    Image image = {};
    uint8_t inUse = 0;
    int32_t wrapWidth = 0;
    uint32_t textColours[4] = {};
    uint32_t backColour = 0;
    int32_t layer = -1;
    int32_t maxLines = 0;
};

enum : int32_t { PANEL_BACK_NONE = 0, PANEL_BACK_TINTED = 3 };

extern PopupPanel* gPanel;
extern int32_t gPanelCount;

bool CreatePanelTable(int32_t n);
// Drops the panel records (tests); layers stay, as layers do.
void FreePanelTable();
bool OpenPanel(int32_t id, const EngRect* bounds);
int32_t AllocPanel(int32_t id);
int32_t FindPanel(int32_t id);
bool SetPanelMinSize(int32_t id, int32_t minWidth, int32_t minHeight);
bool SetPanelMaxLines(int32_t id, int32_t lines);
bool SetPanelStyle(int32_t id, const uint32_t colours[4], Font* font, uint32_t backColour, int32_t wrapWidth,
                   int32_t maxChars);
// The text as it stands (data-file and player texts).
bool ShowPopupLiteral(int32_t id, int32_t x, int32_t y, bool centreX, bool centreY, bool centreLines,
                      int32_t background, const char* text);
template <FmtValue... A>
bool ShowPopupText(int32_t id, int32_t x, int32_t y, bool centreX, bool centreY, bool centreLines,
                   int32_t background, const char* format, const A&... args) {
    // Formatted whole, then cut to the panel's limit by ShowPopupLiteral.
    char text[kFormatLimit];
    Sprintf(text, sizeof text, format, args...);
    return ShowPopupLiteral(id, x, y, centreX, centreY, centreLines, background, text);
}
void ClosePanel(int32_t id);
void CloseAllPanels();
