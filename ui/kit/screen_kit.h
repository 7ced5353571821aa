// The pieces every map screen builds from: the command strip's buttons over
// their icons, the column of map toggles with the zoom controls, the game
// buttons, labels whose whole plate answers a click, and sortable list headers.
#pragma once

#include <cstdint>

#include "engine/image_table.h"

struct Font;
struct EngRect;

constexpr int32_t kStripButtonArt = 101000; // the round button of a strip slot
// What a strip slot's label may fill: the strip's columns stand 148 apart and
// the label starts 20 right of the button.
constexpr int32_t kStripLabelRoom = 124;
constexpr int32_t kZoomInArt = 116005;
constexpr int32_t kZoomOutArt = 116000;
constexpr int32_t kGameColumnX = 904;
constexpr int32_t kGameLabelX = 925;

// "Off" and "On", indexed by a 0/1 value, for the "%s" of toggle help texts.
extern const char* const kOffOnWords[2];

// A click that arrived while the last poll waited belongs to the control
// under it, which the next poll chooses: it is no map click.
bool PendingClickOnControl();
// A press that arrived while the last poll waited, on an open list pane: the
// panes take it now (an arrow, the track or the thumb), and it is used up.
// False, and nothing done, for a press elsewhere.
bool HandPressToListPane();

// Draws image id with its top-left at x, y; nothing when it is not loaded.
void DrawStripIcon(int32_t icon, int32_t x, int32_t y);

// Lets a click or hover on the label of round button id (its text at textX
// in the current font, its plate image, 0 none, at plateX) choose the button,
// as a player expects of a plate that looks pressable.
void ReachOverLabel(int32_t id, int32_t plateId, int32_t plateX, int32_t textX, const char* label);

// A round button of a list's row on the screen and its label at labelX, the
// label answering a click as the button does. With right, where the next
// column starts, a label too wide for the room is drawn in the light face,
// or cut, short of it.
void AddRadioRow(int32_t id, int32_t x, int32_t y, int32_t sheet, int32_t labelX, const char* label,
                 int32_t right = 0);
// A list pane row's round button at x and its label at labelX (both from the
// pane's left edge), the label answering a click as the button does.
void AddListRadioRow(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t sheet, int32_t labelX,
                     const char* label);

// The radio-button sheet of the side and menu buttons, and of the list rows.
constexpr int32_t kRadioSheet = 101000;
constexpr int32_t kListRadioSheet = 101100;
// Draws image id with its top-left at x, y; nothing when it is not loaded.
void DrawPicture(int32_t id, int32_t x, int32_t y);
// A plate image (0: none) under the button's position, the button, its label
// text and its help text.
void AddLabelledButton(int32_t id, int32_t x, int32_t y, int32_t plateId, int32_t textX, int32_t textY,
                       const char* label, const char* help, int32_t hotKey = 0);

// One slot of the command strip: the icon (0 none) under the button, the
// label 20 pixels right and 1 below in font (null: the current font; a label
// wider than kStripLabelRoom draws its letters closer), the hover help. The whole slot, icon and label,
// answers a click. An on/off slot shows its button pressed while on, as the
// map toggles and the round buttons of a choice do.
struct StripSlot {
    int32_t id;
    int32_t x, y;
    int32_t icon;
    const char* label;
    int32_t key; // 0 none
    const char* help;
    void (*onClick)(int32_t) = nullptr;
    Font* font = nullptr;
    bool on = false;
};
void AddStripButton(const StripSlot& slot);
void AddStripButton(int32_t id, int32_t x, int32_t y, int32_t icon, const char* label, int32_t key,
                    void (*onClick)(int32_t), const char* help);

// A map toggle at the map window's right edge: a preference word (word >= 0)
// or a screen flag.
struct MapToggle {
    int32_t id, offset;
    int32_t image40, image43;
    const char* help40;
    const char* help43; // null: help40 in both games
    int32_t word;       // -1: flag
    uint8_t* flag;
    void (*onClick)(int32_t) = nullptr; // null: a plain button the screen handles
};
int32_t MapToggleValue(const MapToggle& t);
// The zoom controls (ids 1 and 2, keys 'z' and 'x', with their callbacks)
// and the toggles below them, each pressed while on. False, and nothing
// added, while the zoom art is not loaded.
bool AddMapToggleColumn(const MapToggle* toggles, int32_t count, const char* zoomInHelp,
                        const char* zoomOutHelp);
// The toggle of the table with that id, or null.
const MapToggle* FindMapToggle(const MapToggle* toggles, int32_t count, int32_t id);
// Flips the toggle, stores a preference word into the side's block and makes
// the next map draw render its static layers afresh.
void FlipMapToggle(const MapToggle& t);

// The game buttons in the column at x 904: quit, load, save and about, keys
// 'q', CTRL-L, CTRL-S and CTRL-I. Callbacks may be null (plain buttons).
struct GameButtonIds {
    int32_t quit, load, save, about;
};
struct GameButtonCalls {
    void (*quit)(int32_t) = nullptr;
    void (*load)(int32_t) = nullptr;
    void (*save)(int32_t) = nullptr;
    void (*about)(int32_t) = nullptr;
};
void AddGameButtonColumn(const GameButtonIds& ids, const GameButtonCalls& calls = {});

// Sortable lists: headers are text buttons; the sort key of a column is the x
// at which its cells are printed. Kinds as the list pane sorts: 2 text,
// 3 number, 4 time.
enum SortKind : int32_t { SORT_TEXT = 2, SORT_NUMBER = 3, SORT_TIME = 4 };
struct SortColumn {
    int32_t id;
    const char* label;
    int32_t x;
    int32_t kind;
    const char* help = nullptr;
    int32_t cellX = 0; // where the column's cells print, when not under the header's x
};
struct SortState {
    int32_t column = 0;     // index into the columns
    int32_t descending = 0; // the order: 0 rising, 1 falling
    // Where the player left the list's pane: a rebuild (after a pick, a new
    // order) keeps the rows he scrolled to in view.
    int32_t scroll = 0;
    bool shown = false;
};
// A text button's label in the screen's text colour (palette entry), lit on
// hover: the engine's label colours are made for a grey plate, and headers
// and tabs stand on the dark tab or the map.
void ColourTextButton(int32_t id, int32_t colour);
void AddSortHeaders(const SortColumn* columns, int32_t count, int32_t y);
// A header's id chosen: the same column again reverses the order, another
// becomes the sort column with order 1. False for an id not of a header.
bool PickSortColumn(SortState& state, const SortColumn* columns, int32_t count, int32_t id);
// A sortable list in pane over rect: rows added by addRow(n, y), a row step
// apart from firstY, sorted by the state, then scrolled to where the player
// left it (the top the first time the state's list is shown) and drawn.
void FillSortedPane(int32_t pane, const EngRect& rect, int32_t rows, void (*addRow)(int32_t n, int32_t y),
                    int32_t rowStep, SortState& state, const SortColumn* columns, int32_t count,
                    int32_t firstY = 0);
// Sorts pane's rows, laid out from firstY, by the state's column.
void SortRows(int32_t pane, const SortState& state, const SortColumn* columns, int32_t count,
              int32_t rowHeight, int32_t firstY = 0);

// The screen under a window that opens screens of its own: kept as the window
// opens (the hover help put away first) and put back before each rebuild, so
// that a larger screen it opened leaves nothing of itself round the window.
class KeptScreen {
  public:
    KeptScreen();
    ~KeptScreen();
    KeptScreen(const KeptScreen&) = delete;
    KeptScreen& operator=(const KeptScreen&) = delete;
    void Restore() const;

  private:
    Image image_{};
    bool kept_ = false;
};
