/*
 * Builds the controls the screens share, from strip buttons, radio rows and map toggles to sort
 * headers and sorted list panes, and keeps a copy of the screen to put back later. A labelled
 * button is added first, then its text is printed, and ReachOverLabel widens the click area over
 * that text. ReachOverLabel looks the control up by id in gControlTable, so it has no effect
 * before the button exists. Map toggles read and write gPrefs or a flag byte, and sorted panes
 * keep their column, direction and scroll in a SortState owned by the caller.
 */
#include "ui/kit/screen_kit.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/player_prefs.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_view.h"

const char* const kOffOnWords[2] = {"Off", "On"};

bool PendingClickOnControl() {
    if (!gControlTable || gClickX < 0) return false;
    for (int32_t i = 0; i < gControlTable->count; i++) {
        const Control& c = gControlTable->records[i];
        // The left and top edges count as inside, the right and bottom ones do not, so of two
        // controls that meet at x = 100 only the right one holds that point. The click is left
        // pending for whoever handles it.
        if (c.id > 0 && !c.hidden && gClickX >= c.x && gClickX < c.right && gClickY >= c.y &&
            gClickY < c.bottom)
            return true;
    }
    return false;
}

bool HandPressToListPane() {
    if (gClickX < 0 || !gLeftClick) return false;
    for (int32_t i = 0; i < kListPaneCount; i++) {
        const ListPane& p = gListPane[i];
        if (!p.open || !PointInRect(gClickX, gClickY, &p.rect)) continue;
        ListPaneMouse();
        // The press is used up, so code that looks at the click position later does not answer it
        // a second time.
        gClickX = gClickY = -1;
        return true;
    }
    return false;
}

void DrawStripIcon(int32_t icon, int32_t x, int32_t y) {
    const int32_t slot = icon > 0 ? FindImage(icon) : 0;
    if (slot < 1) return;
    DrawImage(&gImage[slot], x + gImage[slot].hotX, y + gImage[slot].hotY, nullptr, 4000, nullptr);
}

void ReachOverLabel(int32_t id, int32_t plateId, int32_t plateX, int32_t textX, const char* label) {
    const int32_t i = FindControl(id, 0);
    if (i < 0) return;
    Control& c = gControlTable->records[i];
    // The width is measured in the current font, so the font the label was drawn in must still be
    // set.
    int32_t right = textX + TextWidth(label);
    if (int32_t slot = plateId > 0 ? FindImage(plateId) : 0; slot > 0)
        right = std::max(right, plateX + gImage[slot].hotX + gImage[slot].width);
    // Only rightwards over the button's own rows, and never over another
    // control's button, whichever of the two came first: the control table's
    // first-hit rule stays unambiguous. A list row meets only the rows of its
    // own pane: the others stand where the pane may scroll them, not on it.
    for (int32_t k = 0; k < gControlTable->count; k++) {
        Control& o = gControlTable->records[k];
        // Rows that merely touch do not meet: a control on rows 0 to 16 and one on rows 16 to 32
        // leave each other alone.
        if (k == i || o.id <= 0 || o.clip != c.clip || o.y >= c.bottom || o.bottom <= c.y) continue;
        // A control further right limits the reach: a button spanning 20 to 36 with a label ending
        // at 120 stops at 100 if another control starts there. One that starts further left and
        // runs into this button is cut back to this button's left edge.
        if (o.x >= c.right)
            right = std::min(right, o.x);
        else if (o.x < c.x && o.right > c.x)
            o.right = c.x;
    }
    // The limit can only hold back the widening; the button's own width is never reduced here.
    c.right = std::max(c.right, right);
}

void AddRadioRow(int32_t id, int32_t x, int32_t y, int32_t sheet, int32_t labelX, const char* label,
                 int32_t right) {
    AddButton(id, x, y, sheet);
    // A right of 0 or less means that the label has no limit and is printed whole.
    if (right <= 0) {
        PrintAt(labelX, y, "%s", label);
        ReachOverLabel(id, 0, x, labelX, label);
        return;
    }
    PrintFittedLiteral(labelX, y, right, label);
    // The reach measured in the face the label was drawn in.
    char fitted[kFormatLimit];
    Font* const was = gCurrentFont;
    // fitted receives the text as it fits the column, which may be shorter than label, so the
    // click area ends where the visible text does.
    SetFont(FitColumnFont(label, nullptr, right - labelX, fitted, sizeof fitted));
    ReachOverLabel(id, 0, x, labelX, fitted);
    SetFont(was);
}

void AddListRadioRow(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t sheet, int32_t labelX,
                     const char* label) {
    ListButton(pane, id, x, y, sheet);
    ListPrint(pane, labelX, y, "%s", label);
    // An invalid pane has no rectangle to read, so the row ends here without a widened click area.
    if (pane < 0 || pane >= kListPaneCount) return;
    const int32_t left = gListPane[pane].rect.left;
    // Button and label are placed relative to the pane, while the reach is worked out in screen
    // columns, so the pane's left edge is added to both.
    ReachOverLabel(id, 0, left + x, left + labelX, label);
}

namespace {

// A label that would run onto the next slot's plate draws its letters a
// pixel closer, spread along it: the text stays whole and legible.
void PrintLabelWithin(int32_t x, int32_t y, const char* label, int32_t room) {
    const int32_t over = TextWidth(label) - room;
    const int32_t gaps = int32_t(std::strlen(label)) - 1;
    if (over <= 0 || gaps < 1) {
        PrintAtLiteral(x, y, label);
        return;
    }
    // At most one pixel comes out of each gap, so a label of 5 letters that is 9 pixels too wide
    // gives up 4 and still runs 5 over.
    const int32_t closer = std::min(over, gaps);
    char glyph[2] = {0, 0};
    for (int32_t i = 0; label[i]; i++) {
        glyph[0] = label[i];
        PrintAtLiteral(x, y, glyph);
        x += TextWidth(glyph);
        // Gap i of gaps is drawn closer when it is one of `closer` spread evenly.
        if (i < gaps && (i + 1) * closer / gaps != i * closer / gaps) --x;
    }
}

} // namespace

void AddStripButton(const StripSlot& s) {
    DrawStripIcon(s.icon, s.x, s.y);
    if (s.onClick)
        AddButtonCallbackKey(s.id, s.x, s.y, kStripButtonArt, s.onClick, s.key);
    else
        AddButtonKey(s.id, s.x, s.y, kStripButtonArt, s.key);
    Font* const was = gCurrentFont;
    // The slot's font must stay set until ReachOverLabel has measured the label, and is put back
    // only after that.
    if (s.font) SetFont(s.font);
    PrintLabelWithin(s.x + 20, s.y + 1, s.label, kStripLabelRoom);
    // Inside a list pane the pane's own rows take the clicks.
    if (!ListPaneRedirected()) ReachOverLabel(s.id, s.icon, s.x, s.x + 20, s.label);
    if (s.font && was) SetFont(was);
    SetHelpText(s.id, "%s", s.help);
    if (s.on) SetButtonState(s.id, CTRL_STATE_SELECTED, true, 0);
}

void AddStripButton(int32_t id, int32_t x, int32_t y, int32_t icon, const char* label, int32_t key,
                    void (*onClick)(int32_t), const char* help) {
    AddStripButton(StripSlot{id, x, y, icon, label, key, help, onClick});
}

int32_t MapToggleValue(const MapToggle& t) {
    // A word index of 0 or above takes precedence over the flag, and a toggle with neither reads
    // as off. Any nonzero value becomes 1, so the result can index kOffOnWords.
    if (t.word >= 0) return gPrefs.word[t.word] != 0 ? 1 : 0;
    return t.flag && *t.flag != 0 ? 1 : 0;
}

bool AddMapToggleColumn(const MapToggle* toggles, int32_t count, const char* zoomInHelp,
                        const char* zoomOutHelp) {
    const int32_t zoomSlot = FindImage(kZoomInArt);
    // The column is placed by the width of this picture; without it no button is added, and false
    // tells the caller so.
    if (zoomSlot < 1) return false;
    // The buttons are given this address, so the rectangle has to outlive the call. Each call
    // overwrites it with the map window of the moment.
    static EngRect clip;
    clip = gMapWindow;
    const int32_t x = gMapWindow.right - gImage[zoomSlot].width;
    const int32_t top = gMapWindow.top;
    AddClippedButtonCallbackKey(
        1, x, top, &clip, kZoomInArt, [](int32_t) { ZoomMapIn(1); }, 'z');
    // Both zoom helps are format strings for one integer, the zoom level, while the toggles' helps
    // take one string, Off or On.
    SetHelpText(1, zoomInHelp, int32_t(gZoomLevel));
    AddClippedButtonCallbackKey(
        2, x, top + 25, &clip, kZoomOutArt, [](int32_t) { ZoomMapOut(1); }, 'x');
    SetHelpText(2, zoomOutHelp, int32_t(gZoomLevel));
    const bool game43 = gGameSelect == 1;
    for (int32_t i = 0; i < count; i++) {
        const MapToggle& t = toggles[i];
        const int32_t image = game43 ? t.image43 : t.image40;
        if (t.onClick)
            AddClippedButtonCallback(t.id, x, top + t.offset, &clip, image, t.onClick);
        else
            AddClippedButton(t.id, x, top + t.offset, &clip, image);
        // A toggle without a text for game 1 falls back on help40.
        SetHelpText(t.id, game43 && t.help43 ? t.help43 : t.help40, kOffOnWords[MapToggleValue(t)]);
        if (MapToggleValue(t)) SetButtonState(t.id, CTRL_STATE_SELECTED, true, 0);
    }
    return true;
}

const MapToggle* FindMapToggle(const MapToggle* toggles, int32_t count, int32_t id) {
    for (int32_t i = 0; i < count; i++)
        if (toggles[i].id == id) return &toggles[i];
    return nullptr;
}

void FlipMapToggle(const MapToggle& t) {
    gMapCacheKey = uint32_t(-1);
    // A word holding 5 counts as on and therefore becomes 0, not -4.
    const int32_t on = 1 - MapToggleValue(t);
    if (t.word >= 0) {
        gPrefs.word[t.word] = on;
        // The change has to reach the side's block at once, because ApplyPlayerPrefs copies that
        // block over gPrefs and would otherwise undo it.
        StorePrefs();
    } else if (t.flag) {
        *t.flag = uint8_t(on);
    }
}

void AddGameButtonColumn(const GameButtonIds& ids, const GameButtonCalls& calls) {
    // The key of a CTRL combination is the letter's place in the alphabet: 12 for L, 19 for S and
    // 9 for I.
    const struct {
        int32_t id, icon, y, labelY, key;
        const char* label;
        const char* help;
        void (*onClick)(int32_t);
    } kButtons[] = {
        {ids.quit, 101170, 0, 1, 'q', "Quit Game", "quit the game (Q)", calls.quit},
        {ids.load, 101171, 16, 17, 12, "Load Game", "load the game (CTRL-L)", calls.load},
        {ids.save, 101172, 32, 33, 19, "Save Game", "save the game (CTRL-S)", calls.save},
        {ids.about, 101173, 48, 49, 9, "About", "info about the game & order of battle (CTRL-I)",
         calls.about},
    };
    for (const auto& b : kButtons) {
        DrawStripIcon(b.icon, kGameColumnX, b.y);
        if (b.onClick)
            AddButtonCallbackKey(b.id, kGameColumnX, b.y, kStripButtonArt, b.onClick, b.key);
        else
            AddButtonKey(b.id, kGameColumnX, b.y, kStripButtonArt, b.key);
        PrintAtLiteral(kGameLabelX, b.labelY, b.label);
        ReachOverLabel(b.id, b.icon, kGameColumnX, kGameLabelX, b.label);
        SetHelpText(b.id, "%s", b.help);
    }
}

void ColourTextButton(int32_t id, int32_t colour) {
    const int32_t k = FindControl(id, 0);
    if (k < 0 || colour < 0 || colour >= kTextPaletteSize) return;
    Control& control = gControlTable->records[k];
    // Only the first row takes the caller's colour; the other three are the same for every button
    // coloured here.
    control.textColour[0][0] = gTextPalette[colour];
    control.textColour[1][0] = gTextPalette[4];
    control.textColour[2][0] = gTextPalette[7];
    control.textColour[3][0] = gTextPalette[7];
    // Drawn again so that the new colours show at once.
    DrawControl(&control, false, nullptr);
}

void AddSortHeaders(const SortColumn* columns, int32_t count, int32_t y) {
    for (int32_t i = 0; i < count; i++) {
        const SortColumn& c = columns[i];
        // Cut to the next header to the right: the places are fixed, the font's widths are not.
        int32_t next = 1024;
        // The columns need not be in order of x: with headers at 10, 200 and 90, the one at 10 may
        // run to 90 and the one at 200 to 1024.
        for (int32_t j = 0; j < count; j++)
            if (columns[j].x > c.x && columns[j].x < next) next = columns[j].x;
        char label[128];
        Font* const font = gCurrentFont;
        // The button keeps the font it is made in.
        gCurrentFont = FitColumnFont(c.label, font, next - c.x, label, sizeof label);
        AddTextButtonLiteral(c.id, c.x, y, 0, label);
        gCurrentFont = font;
        ColourTextButton(c.id, 6);
        // A header without its own help shows its full label as help, but only when the label had
        // to be shortened.
        if (c.help)
            SetHelpText(c.id, "%s", c.help);
        else if (std::strcmp(label, c.label) != 0)
            SetHelpText(c.id, "%s", c.label);
    }
}

bool PickSortColumn(SortState& state, const SortColumn* columns, int32_t count, int32_t id) {
    for (int32_t i = 0; i < count; i++) {
        if (columns[i].id != id) continue;
        // state.column is an index into columns, not a control id. A second click on the same
        // header turns the order round, a new column starts descending, and an unknown id leaves
        // the state alone.
        if (state.column == i) {
            state.descending = state.descending ? 0 : 1;
        } else {
            state.column = i;
            state.descending = 1;
        }
        return true;
    }
    return false;
}

void SortRows(int32_t pane, const SortState& state, const SortColumn* columns, int32_t count,
              int32_t rowHeight, int32_t firstY) {
    // With no valid column the rows stay in the order in which they were added.
    if (state.column < 0 || state.column >= count) return;
    const SortColumn& c = columns[state.column];
    // The sort takes the cells printed at the column's x as its keys.
    SortListPane(pane, c.cellX > 0 ? c.cellX : c.x, c.kind, state.descending != 0, rowHeight, firstY);
}

namespace {
// The list state each pane last showed: another list in the same pane (a
// screen opened over this one) leaves the state's own place as it was.
const SortState* gPaneList[kListPaneCount] = {};
} // namespace

void FillSortedPane(int32_t pane, const EngRect& rect, int32_t rows, void (*addRow)(int32_t n, int32_t y),
                    int32_t rowStep, SortState& state, const SortColumn* columns, int32_t count,
                    int32_t firstY) {
    // A list is recognised by the address of its state, so the caller must pass the same object
    // each time, and it has to live longer than one fill.
    const bool mine = pane >= 0 && pane < kListPaneCount && gPaneList[pane] == &state;
    // The pane is closed by the rebuild; its rows' place stays in it.
    if (state.shown && mine) state.scroll = gListPane[pane].scroll;
    // When the pane does not open, shown and gPaneList stay as they were.
    if (!OpenListPane(pane, rect, -1)) return;
    for (int32_t n = 0; n < rows; n++)
        addRow(n, firstY + n * rowStep);
    SortRows(pane, state, columns, count, rowStep, firstY);
    ResetListPane(pane);
    // The scroll comes after the sort and the reset, so it applies to the finished list; a list
    // shown for the first time is not scrolled.
    if (state.shown && state.scroll > 0) ScrollListPane(pane, state.scroll);
    state.shown = true;
    gPaneList[pane] = &state;
    DrawListPane(pane, false);
}

void DrawPicture(int32_t id, int32_t x, int32_t y) {
    int32_t slot = FindImage(id);
    if (slot < 1) return;
    const Image& img = gImage[slot];
    DrawImage(&img, x + img.hotX, y + img.hotY, nullptr, 4000, nullptr);
}

void AddLabelledButton(int32_t id, int32_t x, int32_t y, int32_t plateId, int32_t textX, int32_t textY,
                       const char* label, const char* help, int32_t hotKey) {
    if (plateId > 0) DrawPicture(plateId, x, y);
    AddButtonKey(id, x, y, kRadioSheet, hotKey);
    PrintAtLiteral(textX, textY, label);
    ReachOverLabel(id, plateId, x, textX, label);
    SetHelpText(id, "%s", help);
}

KeptScreen::KeptScreen() {
    if (!gBackBuffer) return;
    // This runs before the copy, so the picture kept is the back buffer as it stands afterwards.
    OnResetButtons();
    if (!CreateBlankImage(&image_, gScreenWidth, gScreenHeight)) return;
    EngRect whole{0, 0, gScreenWidth, gScreenHeight};
    // kept_ records whether the copy succeeded, and Restore does nothing without it.
    kept_ = CopySurface(gBackBuffer, image_.surface, &whole, &whole);
}

KeptScreen::~KeptScreen() {
    ReleaseSurface(image_.surface);
}

void KeptScreen::Restore() const {
    if (!kept_ || !gBackBuffer) return;
    // The rectangle uses the present screen size, so that size must still be the one the copy was
    // made with. The kept picture is only read, so Restore can be called repeatedly.
    EngRect whole{0, 0, gScreenWidth, gScreenHeight};
    CopySurface(image_.surface, gBackBuffer, &whole, &whole);
}
