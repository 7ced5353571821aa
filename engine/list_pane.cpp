/*
 * Keeps scrolling panes whose content is a flat array of rows, each either a line of text or a
 * link to a record in a control table. A pane is prepared once, opened on a screen rectangle,
 * filled by the print and button calls, drawn, and closed, and it can then be opened again. Row
 * heights are measured from the top of the content, and drawing turns them into screen positions
 * with the pane's scroll. Adding rows grows the content height, from which the thumb size and the
 * scroll limits follow. The mouse, key and wheel handling changes the scroll and redraws a pane
 * when it moved, sharing the click and drag state with the input poll.
 */
#include "engine/list_pane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/files.h"
#include "engine/image_draw.h"
#include "engine/overlay_layers.h"
#include "engine/present.h"
#include "engine/heap.h"
#include "engine/input_loop.h"
#include "engine/text_draw.h"
#include "engine/window_manager.h"

ListPane gListPane[kListPaneCount];
// Pane number of the current redirect, -1 for none. Closing a pane leaves it set, so test it
// through ListPaneRedirected, which also asks that the pane is open.
int32_t gRedirectPane = -1;
int32_t gRedirectX = 0, gRedirectY = 0;
ControlTable* gRedirectTable = nullptr;

namespace {

// Sizes the arrays on the stack that WrapText fills, and is passed to it as the limit; the two
// must stay equal.
constexpr int32_t kMaxPrintLines = 10;
constexpr int32_t kMaxFileLines = 63;
constexpr int32_t kRepeatMs = 125;

// The pane whose thumb is held, -1 for none. It tells that pane from the others while
// gScrollDragging is set.
int32_t gDragPane = -1;
// Where the last left press began. It is kept apart from gClickX, which is cleared once the click
// is consumed, while the tests for a held button still need the place.
int32_t gPressX = -1, gPressY = -1;
// One repeat clock for the arrow keys and the arrow buttons of all panes. It is compared through a
// signed difference, so a wrap of the tick counter does no harm.
uint32_t gNextRepeat = 0;

// Null for a number out of range or a pane not prepared, so the public calls can take any number
// and return early.
ListPane* Prepared(int32_t pane) {
    if (pane < 0 || pane >= kListPaneCount || !gListPane[pane].prepared) return nullptr;
    return &gListPane[pane];
}

ListPane* Opened(int32_t pane) {
    ListPane* p = Prepared(pane);
    return p && p->open ? p : nullptr;
}

// The thumb is to the track as the visible height is to the content: 200 visible of 800 on a track
// of 176 gives 44. For 8000 the quotient is 4, raised to the minimum of 12. The product is taken
// in 64 bits so that long lists cannot overflow it.
void ComputeThumbSize(ListPane& p) {
    int32_t size = p.contentHeight > 0 ? int32_t(int64_t(p.visibleHeight) * p.trackLength / p.contentHeight)
                                       : p.trackLength;
    if (size > p.trackLength) size = p.trackLength;
    if (size < 12) size = 12;
    p.thumbSize = size;
}

// Clamps the thumb to the track, the bottom first, so that a thumb longer than its track starts at
// the track's top. With updateScroll the scroll is derived from the thumb: 44 pixels down a track
// of 176 with 800 of content gives 200. Without it the scroll is left alone.
void PlaceThumb(ListPane& p, int32_t top, bool updateScroll) {
    if (top + p.thumbSize > p.track.bottom) top = p.track.bottom - p.thumbSize;
    if (top < p.track.top) top = p.track.top;
    p.thumb = {p.track.left, top, p.track.right, top + p.thumbSize};
    if (updateScroll)
        p.scroll = p.trackLength > 0
                       ? int32_t(int64_t(p.thumb.top - p.track.top) * p.contentHeight / p.trackLength)
                       : 0;
}

// The next free row, growing the array by at least 1,000 rows when full.
ListRow* TakeRow(ListPane& p, int32_t* index) {
    // rowCount is not advanced here; the caller does that once the row is filled, so a failure
    // halfway leaves no half-made row in the list. Growing moves the array, so a row pointer taken
    // earlier must not be used afterwards.
    if (p.rowCount >= p.rowCapacity) {
        int32_t cap = p.rowCapacity + 1000;
        auto* rows = static_cast<ListRow*>(std::calloc(size_t(cap), sizeof(ListRow)));
        if (!rows) return nullptr;
        // The copy carries the text pointers over to the new array, so the old one is freed
        // without its texts. The added rows are zeroed and start with no text buffer.
        if (p.rows) std::memcpy(static_cast<void*>(rows), p.rows, sizeof(ListRow) * size_t(p.rowCapacity));
        // A buffer handed in by the caller is left to the caller; from here on the pane owns its
        // array.
        if (p.ownsRows) std::free(p.rows);
        p.rows = rows;
        p.rowCapacity = cap;
        p.ownsRows = 1;
    }
    *index = p.rowCount;
    // The row may still hold a text buffer from before the pane was last closed, which
    // ListPrintLiteral reuses.
    return &p.rows[p.rowCount];
}

int32_t LineHeight() {
    return gCurrentFont ? gCurrentFont->height + 1 : 12;
}

// The text a row sorts by. A missing text or an index outside the table gives an empty string,
// never null, because SortListPane passes the result straight to string functions.
const char* RowKey(const ListPane& p, const ListRow& r) {
    if (r.kind == LIST_ROW_TEXT) return r.text ? r.text : "";
    if (r.kind == LIST_ROW_CONTROL && p.controlTable && r.controlIndex >= 0 &&
        r.controlIndex < p.controlTable->capacity)
        return p.controlTable->records[r.controlIndex].text;
    return "";
}

// The row's control, or null when its table slot now carries another id. Without that test a
// reused slot would be moved and drawn as if it belonged to this pane.
Control* RowControl(const ListPane& p, const ListRow& r) {
    if (r.kind != LIST_ROW_CONTROL || !p.controlTable || r.controlIndex < 0 ||
        r.controlIndex >= p.controlTable->capacity)
        return nullptr;
    Control* c = &p.controlTable->records[r.controlIndex];
    return c->id == r.controlId ? c : nullptr;
}

// Adds a control to the current control table together with the row that places it. Returns the
// id, -1 when the pane is not open, or 0 when no row or table slot could be had; an id of 0 asks
// for a generated one.
int32_t AddControlRow(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId, const char* text,
                      int32_t hotKey, void (*onClick)(int32_t), bool offset) {
    ListPane* p = Opened(pane);
    if (!p) return -1;
    // The one pixel matches the one that ListPrintLiteral adds, so a button and a text given the
    // same y line up.
    int32_t rowY = offset ? y + 1 : y;
    if (id == 0) id = NextControlId();
    Control c = MakeControl(id, p->rect.left + x, p->rect.top + rowY, imageId, text, false, false);
    // Points at the pane's own rectangle, which lives as long as the program. The hit test uses it
    // to refuse a control that is partly scrolled out.
    c.clip = &p->rect;
    c.hotKey = hotKey;
    c.onClick = onClick;
    int32_t rowIndex = 0;
    // The row is taken before the control is registered, so running out of memory cannot leave a
    // control in the table that no row moves or hides.
    ListRow* row = TakeRow(*p, &rowIndex);
    if (!row) return 0;
    int32_t index = -1;
    RegisterControl(c, false, &index);
    if (index < 0) return 0;
    // The pane remembers a single table, and its rows hold indices into it, so the rows of one
    // filling must all be added under the same table.
    p->controlTable = gControlTable;
    row->x = x;
    row->y = row->layoutY = rowY;
    row->kind = LIST_ROW_CONTROL;
    row->controlId = id;
    row->controlIndex = index;
    row->font = gCurrentFont;
    p->rowCount = rowIndex + 1;
    int32_t bottom = rowY + (c.bottom - c.y) + 1;
    if (bottom > p->contentHeight) p->contentHeight = bottom;
    ComputeThumbSize(*p);
    return id;
}

std::string ReadTextFile(const char* fileName);

} // namespace

bool InitListPane(int32_t pane, int32_t rowCapacity, ListRow* buffer) {
    // A pane already prepared is refused, since replacing its array would lose the old one and its
    // texts.
    if (pane < 0 || pane >= kListPaneCount || gListPane[pane].prepared || rowCapacity < 1) return false;
    ListPane& p = gListPane[pane];
    ListRow* rows = buffer;
    // A caller's buffer is overwritten with empty rows and stays the caller's. It must outlive the
    // pane's use or its growth into an array of its own.
    if (rows) {
        for (int32_t i = 0; i < rowCapacity; i++)
            rows[i] = ListRow{};
    } else {
        rows = static_cast<ListRow*>(std::calloc(size_t(rowCapacity), sizeof(ListRow)));
        if (!rows) return false;
        p.ownsRows = 1;
    }
    p.rows = rows;
    p.rowCapacity = rowCapacity;
    p.rowCount = 0;
    p.topRow = -1;
    p.prepared = 1;
    return true;
}

void ShutdownListPanes() {
    for (ListPane& p : gListPane) {
        if (!p.prepared) continue;
        // Goes through the whole capacity, not rowCount: closing a pane sets the count to 0 but
        // keeps the text buffers, so rows beyond the count can own memory.
        for (int32_t i = 0; i < p.rowCapacity; i++)
            if (p.rows[i].textCapacity > 0) std::free(p.rows[i].text);
        if (p.ownsRows) std::free(p.rows);
        ReleaseSurface(p.savedBackground.surface);
        p = ListPane{};
    }
    gRedirectPane = -1;
    gScrollDragging = 0;
    gDragPane = -1;
}

// Stores the scroll bar pictures. They must be set before the pane is opened, because OpenListPane
// takes the arrow sizes from them.
void SetListPaneScrollImages(int32_t pane, Image* up, Image* down, Image* track, Image* thumbTop,
                             Image* thumbMiddle, Image* thumbBottom) {
    ListPane* p = Prepared(pane);
    if (!p) return;
    Image* art[6] = {up, down, track, thumbTop, thumbMiddle, thumbBottom};
    bool all = true;
    for (int k = 0; k < 6; k++) {
        p->scrollArt[k] = art[k];
        all = all && art[k];
    }
    // A single missing picture turns the whole set off, and the bar is then drawn as plain
    // rectangles with arrows of 12 pixels.
    p->hasArt = all;
}

// Opens a prepared pane in the current window. The scroll and the remembered top row survive from
// the last use, so that RefreshListPane can bring the view back after refilling.
bool OpenListPane(int32_t pane, const EngRect& rect, int32_t background) {
    ListPane* p = Prepared(pane);
    if (!p || p->open) return false;
    // A negative background means the pane lies over the picture already in the back buffer. That
    // part is saved now, so whatever belongs behind the pane must be drawn before it is opened.
    if (background < 0) {
        if (!CreateBlankImage(&p->savedBackground, rect.right - rect.left, rect.bottom - rect.top))
            return false;
        EngRect whole{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        EngRect from = rect;
        CopySurface(gBackBuffer, p->savedBackground.surface, &from, &whole);
    }
    p->background = background;
    p->rect = rect;
    p->rowCount = 0;
    // Opening clears the wheel step, so SetListPaneWheelStep has to be called after it.
    p->wheelStep = 0;
    int32_t upW = 12, upH = 12, downW = 12, downH = 12;
    if (p->hasArt) {
        upW = p->scrollArt[0]->width;
        upH = p->scrollArt[0]->height;
        downW = p->scrollArt[1]->width;
        downH = p->scrollArt[1]->height;
    }
    p->upArrow = {rect.right - upW, rect.top, rect.right, rect.top + upH};
    p->downArrow = {rect.right - downW, rect.bottom - downH, rect.right, rect.bottom};
    // The track fills the space between the arrows and is as wide as the up arrow: a pane 200 high
    // with arrows of 12 has a track of 176.
    p->track = {rect.right - upW, p->upArrow.bottom, rect.right, p->downArrow.top};
    p->trackLength = p->track.bottom - p->track.top;
    p->visibleHeight = rect.bottom - rect.top;
    ComputeThumbSize(*p);
    p->thumb = {p->track.left, p->track.top, p->track.right, p->track.top + p->thumbSize};
    p->window = gCurrentWinId;
    p->open = 1;
    return true;
}

bool CloseListPane(int32_t pane) {
    ListPane* p = Opened(pane);
    if (!p) return false;
    ReleaseSurface(p->savedBackground.surface);
    p->savedBackground.surface = nullptr;
    // Must come before the row count is cleared, since it searches the rows at the current scroll.
    p->topRow = FirstVisibleRow(pane);
    p->contentHeight = 0;
    p->rowCount = 0;
    p->open = 0;
    // Ends a drag of this pane. While gScrollDragging stays set, GetInput does not take up new
    // clicks.
    if (gDragPane == pane) {
        gDragPane = -1;
        gScrollDragging = 0;
    }
    return true;
}

void CloseListPanes() {
    for (int32_t i = 0; i < kListPaneCount; i++)
        if (gListPane[i].open) CloseListPane(i);
}

void ResetListPane(int32_t pane) {
    ListPane* p = Prepared(pane);
    if (!p) return;
    p->topRow = -1;
    p->scroll = 0;
    // Zero is only a mark for the top; the next draw clamps it to the track.
    p->thumb.top = 0;
}

// Meant for after a refill: returns to the row that stood on top when the pane was closed, or to
// the start when none is remembered. A remembered row past the new end leaves the scroll as it is.
// All open panes are redrawn, not just this one.
void RefreshListPane(int32_t pane, bool redraw) {
    ListPane* p = Prepared(pane);
    if (!p) return;
    if (p->topRow >= 0)
        ScrollToRow(pane, p->topRow);
    else
        ResetListPane(pane);
    DrawListPanes(redraw);
}

bool ListPaneRedirected() {
    return gRedirectPane >= 0 && gRedirectPane < kListPaneCount && gListPane[gRedirectPane].open;
}

void RedirectToListPane(int32_t pane, int32_t x, int32_t y, ControlTable* table) {
    gRedirectPane = pane;
    gRedirectX = x;
    gRedirectY = y;
    gRedirectTable = table;
}

void EndListPaneRedirect() {
    gRedirectPane = -1;
    gRedirectTable = nullptr;
}

// Adds a text as one row per wrapped line and returns the index of the last row added. Returns -1
// when the pane is not open or no row could be made, and -2 when there is nothing to print.
int32_t ListPrintLiteral(int32_t pane, int32_t x, int32_t y, const char* text) {
    ListPane* p = Opened(pane);
    if (!p) return -1;
    if (!text || !*text) return -2;
    Font* font = gCurrentFont;
    // Lines wrap at 120 widths of the letter a, whatever the pane's width: with an a of 7 pixels,
    // at 840.
    int32_t aWidth = font && font->glyphCount > 'a' ? font->glyph[int('a')].width : 0;
    int32_t starts[kMaxPrintLines], lengths[kMaxPrintLines];
    int32_t n = WrapText(text, starts, lengths, kMaxPrintLines, int32_t(std::strlen(text)), 120 * aWidth);
    if (n == 0) return -2;
    int32_t fh = font ? font->height : 0;
    int32_t last = -1;
    for (int32_t i = 0; i < n; i++) {
        int32_t index = 0;
        ListRow* row = TakeRow(*p, &index);
        if (!row) break;
        int32_t len = lengths[i];
        // Reuses the row's old buffer when the line and its terminator fit: a capacity of 14 takes
        // up to 13 characters.
        if (!row->text || row->textCapacity <= len) {
            std::free(row->text);
            row->text = static_cast<char*>(std::malloc(size_t(len) + 4));
            row->textCapacity = row->text ? len + 4 : 0;
            // Lines already added stay in the list, and the return value names the last of them.
            if (!row->text) break;
        }
        StripControlChars(text + starts[i], len, row->text);
        // A text row keeps a screen x, while a control row keeps its x relative to the pane.
        // SortListPane compares its column with the stored value, so the two kinds need different
        // numbers.
        row->x = p->rect.left + x;
        // layoutY keeps the place the row was added at, while sorting changes only y. With a font
        // height of 11 and a y of 20, the lines stand at 21, 33 and 45.
        row->y = row->layoutY = y + 1 + i * (fh + 1);
        row->font = font;
        row->colour = font ? font->colourSlot[0] : 0;
        row->kind = LIST_ROW_TEXT;
        row->controlId = 0;
        row->controlIndex = -1;
        p->rowCount = index + 1;
        if (row->y + fh + 2 > p->contentHeight) p->contentHeight = row->y + fh + 2;
        // Leaves the text position at the right end of the line just added, in screen coordinates
        // at the present scroll.
        gTextX = row->x + TextWidth(row->text);
        gTextY = p->rect.top + row->y - p->scroll;
        last = index;
    }
    ComputeThumbSize(*p);
    return last;
}

// Both failure results of AddControlRow, -1 and 0, come out as false.
bool ListTextButtonLiteral(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* text) {
    return AddControlRow(pane, id, x, y, 0, text, hotKey, nullptr, true) > 0;
}

// With the pane not open the given id is returned and nothing is added, so the result alone does
// not prove that the button exists.
int32_t ListButton(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId) {
    if (!Opened(pane)) return id;
    return AddControlRow(pane, id, x, y, imageId, nullptr, 0, nullptr, true);
}

// Adds no pixel to y, so it stands one pixel higher than a ListButton given the same y.
int32_t ListButtonKey(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId, int32_t hotKey) {
    if (!Opened(pane)) return id;
    return AddControlRow(pane, id, x, y, imageId, nullptr, hotKey, nullptr, false);
}

// The callback runs inside the input poll, which then returns ID_HANDLED instead of the id.
int32_t ListButtonCallbackKey(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t imageId,
                              void (*onClick)(int32_t), int32_t hotKey) {
    if (!Opened(pane)) return id;
    return AddControlRow(pane, id, x, y, imageId, nullptr, hotKey, onClick, false);
}

// Takes the pane's controls out of reach of clicks until the next DrawListPane shows them again.
// Call it before CloseListPane, which empties the row count this loop depends on.
void HideListPaneControls(int32_t pane) {
    ListPane* p = Prepared(pane);
    if (!p) return;
    for (int32_t i = 0; i < p->rowCount; i++)
        if (Control* c = RowControl(*p, p->rows[i])) c->hidden = 1;
}

// Prints a text file into the pane, up to 63 lines. False when the pane is not open or the file is
// missing or empty.
bool ListTextFile(int32_t pane, const char* fileName, int32_t y) {
    ListPane* p = Opened(pane);
    if (!p) return false;
    std::string body = ReadTextFile(fileName);
    if (body.empty()) return false;
    int32_t starts[kMaxFileLines], lengths[kMaxFileLines];
    int32_t n = WrapText(body.c_str(), starts, lengths, kMaxFileLines, int32_t(body.size()),
                         p->rect.right - p->rect.left - 16);
    int32_t step = LineHeight();
    std::vector<char> line;
    for (int32_t i = 0; i < n; i++) {
        line.assign(size_t(lengths[i]) + 1, 0);
        StripControlChars(body.c_str() + starts[i], lengths[i], line.data());
        // An empty line adds no row, but its index still moves the next line down, so blank lines
        // in the file remain as gaps.
        ListPrintLiteral(pane, 1, y + i * step, line.data());
    }
    return true;
}

// Orders whole lines by their cell in one column. Each cell's rank is noted for the line it was
// laid out on, then every row of that line moves to the rank's position. Lines are found from
// layoutY, which is not changed, so sorting again by another column starts from the original
// layout. Kind 2 compares text, 3 numbers and 4 pairs split by a colon; another kind keeps the
// order of adding.
bool SortListPane(int32_t pane, int32_t columnX, int32_t kind, bool descending, int32_t rowHeight,
                  int32_t firstY) {
    ListPane* p = Opened(pane);
    if (!p || rowHeight < 1 || p->rowCount == 0) return false;
    struct Cell {
        int32_t row;
        int64_t key;
        const char* text;
    };
    std::vector<Cell> cells;
    for (int32_t i = 0; i < p->rowCount; i++) {
        const ListRow& r = p->rows[i];
        if (r.kind == LIST_ROW_FREE || r.x != columnX) continue;
        const char* t = RowKey(*p, r);
        int64_t key = 0;
        if (kind == 2) {
            // The first seven letters as one number: string order of the prefix.
            for (int k = 0; k < 7; k++) {
                // Letters are raised to capitals and the places past the end count as 0, so a
                // short name comes before a longer one that starts with it. Seven bytes fill 56
                // bits and keep the key positive.
                unsigned char c = static_cast<unsigned char>(t[0] && std::strlen(t) > size_t(k) ? t[k] : 0);
                if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
                key = key * 256 + c;
            }
        } else if (kind == 3) {
            key = std::atol(t);
        } else if (kind == 4) {
            const char* colon = std::strchr(t, ':');
            // The part before the colon weighs a hundred times the part after it: 2:05 becomes
            // 205, and a plain 12 becomes 1200.
            key = int64_t(std::atol(t)) * 100 + (colon ? std::atol(colon + 1) : 0);
        }
        cells.push_back({i, key, t});
    }
    if (cells.empty()) return false;
    std::vector<int32_t> order(cells.size());
    for (size_t k = 0; k < order.size(); k++)
        order[k] = int32_t(k);
    if (kind == 2 || kind == 3 || kind == 4) {
        // A stable sort, so cells that compare equal keep the order in which they were added.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            if (cells[a].key != cells[b].key) return cells[a].key < cells[b].key;
            // Only names that agree in their first seven letters need the full comparison.
            return kind == 2 && strcasecmp(cells[a].text, cells[b].text) < 0;
        });
    }
    int32_t n = int32_t(cells.size());
    std::vector<int32_t> lineRank(size_t(n), -1);
    for (int32_t rank = 0; rank < n; rank++) {
        const Cell& c = cells[order[rank]];
        int32_t line = (p->rows[c.row].layoutY - firstY) / rowHeight;
        if (line >= 0 && line < n) lineRank[line] = rank;
    }
    for (int32_t i = 0; i < p->rowCount; i++) {
        ListRow& r = p->rows[i];
        if (r.kind == LIST_ROW_FREE) continue;
        int32_t line = (r.layoutY - firstY) / rowHeight;
        // A line without a cell in the sorted column stays where it is.
        if (line < 0 || line >= n || lineRank[line] < 0) continue;
        // Descending mirrors the ranks: of five lines, rank 0 goes to place 4. Equal cells
        // therefore come out in reverse order of adding.
        int32_t rank = descending ? n - 1 - lineRank[line] : lineRank[line];
        r.y = firstY + rank * rowHeight;
    }
    return true;
}

// Sets the scroll, clamped so that the last content ends at the pane's bottom, and moves the thumb
// to match. With 800 of content, 200 visible and a track of 176, a request for 700 becomes 600 and
// puts the thumb 132 down. Returns the thumb's top, not the scroll; with no content nothing
// changes.
int32_t ScrollListPane(int32_t pane, int32_t position) {
    ListPane* p = Prepared(pane);
    if (!p) return 0;
    if (p->contentHeight > 0) {
        int32_t most = p->contentHeight - p->visibleHeight;
        if (most < 0) most = 0;
        if (position > most) position = most;
        if (position < 0) position = 0;
        p->scroll = position;
        // The scroll must not be derived back from the thumb here, because rounding would change
        // it: 5 puts the thumb 1 down, which would read back as 4.
        PlaceThumb(*p, p->track.top + int32_t(int64_t(p->trackLength) * position / p->contentHeight), false);
    }
    return p->thumb.top;
}

// A step above 0 also makes the arrows move by it and the thumb snap to its multiples; 0 returns
// to scrolling by text lines.
void SetListPaneWheelStep(int32_t pane, int32_t step) {
    if (ListPane* p = Prepared(pane)) p->wheelStep = step > 0 ? step : 0;
}

int32_t ScrollToRow(int32_t pane, int32_t row) {
    ListPane* p = Prepared(pane);
    if (!p) return 0;
    if (row >= 0 && row < p->rowCount) ScrollListPane(pane, p->rows[row].y);
    return p->scroll;
}

int32_t ScrollToControl(int32_t pane, int32_t id) {
    ListPane* p = Prepared(pane);
    if (!p) return 0;
    for (int32_t i = 0; i < p->rowCount; i++)
        if (p->rows[i].kind == LIST_ROW_CONTROL && p->rows[i].controlId == id) {
            ScrollListPane(pane, p->rows[i].y);
            break;
        }
    return p->scroll;
}

int32_t CentreOnControl(int32_t pane, int32_t id) {
    ListPane* p = Prepared(pane);
    if (!p) return 0;
    for (int32_t i = 0; i < p->rowCount; i++)
        if (p->rows[i].kind == LIST_ROW_CONTROL && p->rows[i].controlId == id) {
            // Puts the control's top edge, not its middle, at half the pane's height. Near either
            // end of the list the clamp in ScrollListPane wins.
            ScrollListPane(pane, p->rows[i].y - p->visibleHeight / 2);
            break;
        }
    return p->scroll;
}

int32_t GetListPaneScroll(int32_t pane) {
    // A closed pane reports 0, although it still keeps its scroll.
    ListPane* p = Opened(pane);
    return p ? p->scroll : 0;
}

// The row whose top edge stands highest inside the pane, or -1 for none. It compares screen
// positions because after a sort the array order says nothing about them; between equal heights
// the row added first wins.
int32_t FirstVisibleRow(int32_t pane) {
    ListPane* p = Prepared(pane);
    if (!p) return -1;
    int32_t best = -1, bestY = 0;
    for (int32_t i = 0; i < p->rowCount; i++) {
        const ListRow& r = p->rows[i];
        if (r.kind == LIST_ROW_FREE) continue;
        int32_t sy = p->rect.top + r.y - p->scroll;
        if (sy < p->rect.top || sy >= p->rect.bottom) continue;
        if (best < 0 || sy < bestY) {
            best = i;
            bestY = sy;
        }
    }
    return best;
}

namespace {

// Per row, the screen x where the next item of its line begins (the pane's
// right edge when none does): the columns are laid out at fixed x, and a
// long name must not run into the figure after it.
std::vector<int32_t> TextEnds(const ListPane& p) {
    struct Item {
        int32_t top, bottom, x, row;
    };
    std::vector<Item> items;
    // One entry for each row, so the result can be indexed by row number; entries for controls
    // simply keep the right edge.
    std::vector<int32_t> ends(size_t(std::max(p.rowCount, 0)), p.rect.right);
    for (int32_t i = 0; i < p.rowCount; i++) {
        const ListRow& r = p.rows[i];
        if (r.kind == LIST_ROW_TEXT && r.font) {
            items.push_back({r.y, r.y + r.font->height, r.x, i});
        } else if (const Control* c = RowControl(p, r)) {
            const int32_t h = c->bottom - c->y;
            items.push_back({r.y, r.y + std::max(h, 1), c->x, i});
        }
    }
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.top != b.top ? a.top < b.top : a.x < b.x; });
    // Items share a line when their middles lie within each other's band.
    for (size_t k = 0; k < items.size(); k++) {
        const Item& t = items[k];
        if (p.rows[t.row].kind != LIST_ROW_TEXT) continue;
        const int32_t mid = (t.top + t.bottom) / 2;
        int32_t& end = ends[size_t(t.row)];
        // Looks back at items that begin higher but may still reach down to this line, such as a
        // tall button beside its label. A text from 21 to 32 has its middle at 26, inside a button
        // from 16 to 36, so it ends at the button's x. The search stops at items 40 or more pixels
        // higher.
        for (size_t j = k; j-- > 0 && items[j].top > t.top - 40;) {
            const Item& o = items[j];
            if (o.x > t.x && o.x < end && mid >= o.top && mid < o.bottom) end = o.x;
        }
        // The items are sorted by top, so the first one that begins below this text ends the
        // search.
        for (size_t j = k + 1; j < items.size() && items[j].top < t.bottom; j++) {
            const Item& o = items[j];
            if (o.x > t.x && o.x < end && (o.top + o.bottom) / 2 >= t.top) end = o.x;
        }
    }
    return ends;
}

// Per row, whether its text shares a line with a control that the pane's
// edge cuts: a control is drawn (and answers) only whole, and its line goes
// with it, or a label would stand without the button it names.
std::vector<bool> CutLines(const ListPane& p) {
    struct Band {
        int32_t top, bottom;
    };
    std::vector<Band> cut;
    for (int32_t i = 0; i < p.rowCount; i++)
        if (const Control* c = RowControl(p, p.rows[i])) {
            const int32_t sy = p.rect.top + p.rows[i].y - p.scroll, h = std::max(c->bottom - c->y, 1);
            // In a pane ending at 300, a button from 285 to 305 is cut. A label from 288 to 299
            // would fit, but its middle, 293, lies in the button's band, so it is hidden too.
            if (sy < p.rect.top || sy + h > p.rect.bottom) cut.push_back({sy, sy + h});
        }
    std::vector<bool> hidden(size_t(std::max(p.rowCount, 0)), false);
    if (cut.empty()) return hidden;
    for (int32_t i = 0; i < p.rowCount; i++) {
        const ListRow& r = p.rows[i];
        if (r.kind != LIST_ROW_TEXT || !r.font) continue;
        const int32_t sy = p.rect.top + r.y - p.scroll, mid = sy + r.font->height / 2;
        for (const Band& b : cut)
            if (mid >= b.top && mid < b.bottom) hidden[size_t(i)] = true;
    }
    return hidden;
}

} // namespace

// Paints the background over the previous scroll position, then the rows that fit whole, then the
// scroll bar if the content is taller than the pane.
void DrawListPane(int32_t pane, bool redraw) {
    ListPane* p = Opened(pane);
    if (!p) return;
    if (p->window > 0 && gWinTable && GetWinLevel(p->window) <= 0) return;
    EngRect rect = p->rect;
    if (p->background < 0 && p->savedBackground.surface) {
        DrawImage(&p->savedBackground, rect.left, rect.top, nullptr, 4000, nullptr);
    } else {
        EngRect fill = rect;
        FillRectColour(&fill, uint32_t(p->background), false, nullptr, nullptr);
    }
    // Rows added since the last draw can have changed the thumb's size, so it is clamped again;
    // the scroll stays as it is.
    PlaceThumb(*p, p->thumb.top, false);
    const std::vector<int32_t> ends = TextEnds(*p);
    const std::vector<bool> cut = CutLines(*p);
    const int32_t edge = p->contentHeight > p->visibleHeight ? p->track.left : rect.right;
    for (int32_t i = 0; i < p->rowCount; i++) {
        ListRow& r = p->rows[i];
        int32_t sy = rect.top + r.y - p->scroll;
        if (r.kind == LIST_ROW_TEXT && r.font) {
            if (sy < rect.top || sy + r.font->height > rect.bottom || cut[size_t(i)]) continue;
            // Up to the next item of the line, or to the scroll bar or the
            // pane's edge, which would cut a last column's text mid-letter.
            const int32_t end = std::min(ends[size_t(i)], edge);
            // Space is kept free only when another item or the scroll bar follows; a text that
            // runs to the pane's edge may use all the room.
            const bool gap = end < rect.right;
            const int32_t room = end - r.x - (gap ? kTextGap : 0);
            char fitted[kFormatLimit];
            Font* font = FitTextFont(r.text, r.font, room, fitted, sizeof fitted, gap ? kTextGap - kTightGap : 0);
            DrawStringIn(font, r.colour, r.x, sy, fitted, &p->rect);
        } else if (Control* c = RowControl(*p, r)) {
            // The record in the control table itself is moved, so the click and hover tests follow
            // the scroll. Shifting all the heights by the same amount keeps the control's size and
            // its text offset.
            int32_t dy = sy - c->y;
            c->y += dy;
            c->bottom += dy;
            c->textY += dy;
            // Undoes HideListPaneControls, also for controls out of view; those are still refused
            // by their clip rectangle.
            c->hidden = 0;
            if (c->y >= rect.top && c->bottom <= rect.bottom) DrawControl(c, false, nullptr);
        }
    }
    if (p->contentHeight > p->visibleHeight) {
        if (p->hasArt) {
            Image* const* art = p->scrollArt;
            // The track tiles run the full height of the pane, under the arrows too, so the arrows
            // have to be drawn after them. Adding the hot point puts a picture's top left corner
            // at the given place.
            int32_t tileH = art[2]->height;
            if (tileH > 0)
                for (int32_t k = 0; k < (rect.bottom - rect.top) / tileH; k++)
                    DrawImage(art[2], p->track.left + art[2]->hotX, rect.top + k * tileH + art[2]->hotY,
                              &p->rect, 4000, nullptr);
            DrawImage(art[0], p->upArrow.left + art[0]->hotX, p->upArrow.top + art[0]->hotY, nullptr, 4000,
                      nullptr);
            DrawImage(art[1], p->downArrow.left + art[1]->hotX, p->downArrow.top + art[1]->hotY, nullptr,
                      4000, nullptr);
            // The middle pieces go first and the two end pieces are drawn over them.
            int32_t midH = art[4]->height;
            if (midH > 0)
                for (int32_t k = 0; k < p->thumbSize / midH; k++)
                    DrawImage(art[4], p->thumb.left + art[4]->hotX, p->thumb.top + k * midH + art[4]->hotY,
                              nullptr, 4000, nullptr);
            DrawImage(art[3], p->thumb.left + art[3]->hotX, p->thumb.top + art[3]->hotY, nullptr, 4000,
                      nullptr);
            DrawImage(art[5], p->thumb.left + art[5]->hotX, p->thumb.bottom - art[5]->height + art[5]->hotY,
                      nullptr, 4000, nullptr);
        } else {
            EngRect up = p->upArrow, down = p->downArrow, track = p->track, thumb = p->thumb;
            FillRectColour(&track, 0x600000, false, nullptr, nullptr);
            FillRectColour(&up, 0x006000, false, nullptr, nullptr);
            FillRectColour(&down, 0x006000, false, nullptr, nullptr);
            FillRectColour(&thumb, 0x007070, false, nullptr, nullptr);
        }
    }
    if (redraw) UpdateScreen();
}

void DrawListPanes(bool redraw) {
    for (int32_t i = 0; i < kListPaneCount; i++)
        DrawListPane(i, redraw);
}

namespace {
// One wheel step scrolls the first pane that has more rows than it shows.
// A pane of tall rows (one with a wheel step) scrolls by whole rows, by
// its arrows and keys and its thumb too: a row's second line (a save's file
// name under its label) never stands at the top without the row it belongs to.
int32_t ArrowStep(const ListPane& p) {
    return p.wheelStep > 0 ? p.wheelStep : LineHeight();
}
void ScrollByRows(int32_t pane, int32_t position) {
    const int32_t step = gListPane[pane].wheelStep;
    // Rounds to the nearest whole row: with a step of 40, a position of 50 becomes 40 and 65
    // becomes 80.
    if (step > 0) position = (position + step / 2) / step * step;
    ScrollListPane(pane, position);
}

void WheelScroll(int32_t pane) {
    if (gWheelDelta == 0) return;
    const ListPane& p = gListPane[pane];
    // One notch is 120: it moves one wheel step, or 15 pixels when no step is set. A positive
    // movement scrolls towards the top.
    const int32_t moved = p.wheelStep > 0 ? gWheelDelta * p.wheelStep / 120 : gWheelDelta >> 3;
    ScrollListPane(pane, p.scroll - moved);
    // Clears the wheel movement so that no later pane uses it as well. It also drops any pending
    // click and key.
    FlushMessages();
}
} // namespace

// Serves the wheel while the mouse is over a control, when GetInput does not call ListPaneMouse.
void ListPaneWheel() {
    for (int32_t i = 0; i < kListPaneCount && gWheelDelta != 0; i++) {
        ListPane& p = gListPane[i];
        if (!p.prepared || !p.open || p.contentHeight <= p.visibleHeight) continue;
        const int32_t before = p.scroll;
        WheelScroll(i);
        if (p.scroll != before) DrawListPane(i, true);
    }
}

void ListPaneMouse() {
    bool newClick = gLeftClick && gClickX != -1;
    if (newClick) {
        gPressX = gClickX;
        gPressY = gClickY;
    }
    // Letting go of the button ends the drag of any pane.
    if (!gLeftHeld) {
        gScrollDragging = 0;
        gDragPane = -1;
    }
    for (int32_t i = 0; i < kListPaneCount; i++) {
        ListPane& p = gListPane[i];
        if (!p.prepared || !p.open || p.contentHeight <= p.visibleHeight) continue;
        int32_t before = p.scroll;
        uint32_t now = GetTickMs();
        WheelScroll(i);
        // Virtual keys 38 and 40 are the up and down arrows. The shared repeat clock makes later
        // panes wait once one pane has taken the key.
        if ((gKeyDown == 38 || gKeyDown == 40) && int32_t(now - gNextRepeat) >= 0) {
            ScrollListPane(i, p.scroll + (gKeyDown == 38 ? -ArrowStep(p) : ArrowStep(p)));
            gNextRepeat = now + kRepeatMs;
        }
        if (gLeftHeld && gPressX != -1) {
            int32_t w = WinAt(gPressX, gPressY, 3, 0);
            // With several windows open, a press counts only when the window under it is the
            // pane's own; a pane outside any window takes a press anywhere.
            bool inWindow = p.window == 0 || !gWinTable || w == p.window;
            auto tryDrag = [&] {
                if (!gScrollDragging && inWindow && PointInRect(gPressX, gPressY, &p.thumb)) {
                    gScrollDragging = 1;
                    gDragPane = i;
                    // Consumes the click, or the poll would go on to give it to a control at the
                    // same place.
                    gClickX = -1;
                    gLeftClick = 0;
                }
            };
            tryDrag();
            if (gScrollDragging && gDragPane == i) {
                // Maps the mouse's height on the track straight to a position, so the thumb's top
                // follows the pointer wherever the thumb was gripped.
                if (p.trackLength > 0)
                    ScrollByRows(i, int32_t(int64_t(gMouseY - p.track.top) * p.contentHeight / p.trackLength));
            } else if (inWindow) {
                bool up = PointInRect(gPressX, gPressY, &p.upArrow),
                     down = PointInRect(gPressX, gPressY, &p.downArrow);
                if ((up || down) && int32_t(now - gNextRepeat) >= 0) {
                    ScrollListPane(i, p.scroll + (up ? -ArrowStep(p) : ArrowStep(p)));
                    gNextRepeat = now + kRepeatMs;
                } else if (newClick && PointInRect(gPressX, gPressY, &p.track)) {
                    // A press on the bare track centres the thumb on it and takes the scroll from
                    // there. The second tryDrag then grips the thumb under the pointer, so the
                    // same press can go on as a drag.
                    PlaceThumb(p, gPressY - p.thumbSize / 2, true);
                    if (p.wheelStep > 0) ScrollByRows(i, p.scroll);
                    tryDrag();
                }
            }
        }
        if (p.scroll != before) DrawListPane(i, true);
    }
}

namespace {

// A null name, an unreadable file and an empty file all give an empty string, which ListTextFile
// treats as failure.
std::string ReadTextFile(const char* fileName) {
    std::string out;
    if (!fileName) return out;
    char path[kPathLimit] = {};
    FindDataFile(path, sizeof path, FOLDER_DAT, false, "%s", fileName);
    int32_t size = 0;
    void* data = ReadWholeFileSized(path, false, &size);
    if (!data) return out;
    // The size is passed along, so a zero byte in the file does not end the text early. The copy
    // lets the file buffer be released right after.
    out.assign(static_cast<const char*>(data), size_t(size));
    HeapRelease(data);
    return out;
}

} // namespace
