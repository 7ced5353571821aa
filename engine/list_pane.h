// List panes: clipped, vertically scrolling rectangles of text rows and
// control rows, with a scroll bar, sorting by a column and text files.
#pragma once

#include <cstdint>

#include "engine/controls.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_table.h"

struct ListRow {
    int32_t x = 0;       // text row: screen x; control row: x relative to the pane
    int32_t y = 0;       // y within the content as laid out now
    int32_t layoutY = 0; // y at creation; sorting works from it
    int32_t kind = 0;    // 0 free, 1 text, 3 control
    uint32_t colour = 0;
    char* text = nullptr;
    int32_t textCapacity = 0;
    int32_t controlId = 0;
    int32_t controlIndex = 0;
    Font* font = nullptr;
};

enum : int32_t { LIST_ROW_FREE = 0, LIST_ROW_TEXT = 1, LIST_ROW_CONTROL = 3 };

struct ListPane {
    int32_t rowCapacity = 0;
    int32_t background = 0; // negative: save what lies under the pane and restore it
    int32_t rowCount = 0;
    int32_t scroll = 0;
    int32_t trackLength = 0;
    int32_t visibleHeight = 0;
    int32_t contentHeight = 0;
    int32_t thumbSize = 0;
    int32_t topRow = -1;
    int32_t window = 0;
    Image savedBackground = {};
    Image* scrollArt[6] = {};
    ControlTable* controlTable = nullptr;
    EngRect rect, track, thumb, upArrow, downArrow;
    ListRow* rows = nullptr;
    uint8_t prepared = 0, open = 0, hasArt = 0;
    uint8_t ownsRows = 0;
    int32_t wheelStep = 0; // pixels a wheel notch scrolls; 0: 15
};

constexpr int32_t kListPaneCount = 10;
extern ListPane gListPane[kListPaneCount];
extern int32_t gRedirectPane;
extern int32_t gRedirectX, gRedirectY;
extern ControlTable* gRedirectTable;

bool InitListPane(int32_t pane, int32_t rowCapacity, ListRow* buffer);
// Frees every pane's rows and texts and returns them to "not prepared" (exit, tests).
void ShutdownListPanes();
void SetListPaneScrollImages(int32_t pane, Image* up, Image* down, Image* track, Image* thumbTop,
                             Image* thumbMiddle, Image* thumbBottom);
bool OpenListPane(int32_t pane, const EngRect& rect, int32_t background);
bool CloseListPane(int32_t pane);
void CloseListPanes();
void ResetListPane(int32_t pane);
void RefreshListPane(int32_t pane, bool redraw);

// True while PrintAt and the keyed button constructors go into a pane.
bool ListPaneRedirected();
void RedirectToListPane(int32_t pane, int32_t x, int32_t y, ControlTable* table);
void EndListPaneRedirect();

// Adds text as rows (wrapped, at most 10 lines): last row index, -1 when the
// pane is not open or no row is free, -2 when there is nothing to print.
int32_t ListPrintLiteral(int32_t pane, int32_t x, int32_t y, const char* text);
template <FmtValue... A>
int32_t ListPrint(int32_t pane, int32_t x, int32_t y, const char* format, const A&... args) {
    char buf[kFormatLimit];
    Sprintf(buf, sizeof buf, format, args...);
    return ListPrintLiteral(pane, x, y, buf);
}
bool ListTextButtonLiteral(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* text);
template <FmtValue... A>
bool ListTextButton(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* format,
                    const A&... args) {
    char buf[kFormatLimit];
    Sprintf(buf, sizeof buf, format, args...);
    return ListTextButtonLiteral(pane, id, x, y, hotKey, buf);
}
int32_t ListButton(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId);
int32_t ListButtonKey(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId, int32_t hotKey);
int32_t ListButtonCallbackKey(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId,
                              void (*onClick)(int32_t), int32_t hotKey);
bool ListTextFile(int32_t pane, const char* fileName, int32_t y);
void HideListPaneControls(int32_t pane);
bool SortListPane(int32_t pane, int32_t columnX, int32_t kind, bool descending, int32_t rowHeight,
                  int32_t firstY);

int32_t ScrollListPane(int32_t pane, int32_t position);
// A notch of the wheel, a press of an arrow or key scrolls step pixels (one
// row of a list of tall rows), and the thumb moves by whole steps, until the
// pane is opened again.
void SetListPaneWheelStep(int32_t pane, int32_t step);
int32_t ScrollToRow(int32_t pane, int32_t row);
int32_t ScrollToControl(int32_t pane, int32_t id);
int32_t CentreOnControl(int32_t pane, int32_t id);
int32_t GetListPaneScroll(int32_t pane);
int32_t FirstVisibleRow(int32_t pane);
void DrawListPane(int32_t pane, bool redraw);
void DrawListPanes(bool redraw);
void ListPaneMouse();
// The wheel alone, for a pointer over a control: a row's label takes clicks,
// and the wheel still scrolls its list.
void ListPaneWheel();
