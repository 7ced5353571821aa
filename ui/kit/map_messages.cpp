/*
 * Formats a message once, then shows it in popup panel 2 or in a modal box. The panel messages
 * differ in three things: whether the preferences' message level can drop them, whether they are
 * recorded for the replay, and whether they wait and close the panel or leave it open. The modal
 * boxes swap in a small control table of their own, poll input until the player answers or a close
 * is requested, and put the screen's table back on every way out.
 */
#include "ui/kit/map_messages.h"

#include "ui/kit/screen_kit.h"

#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/score.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/sound_effects.h"
#include "game/screen_calls.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {
constexpr int32_t kMessagePanel = 2;
constexpr int32_t kPrefPopUpWarnings = 36;
constexpr int32_t kModalControls = 10;
constexpr int32_t kNormalTextColour = 4;

int32_t MessageLevel() {
    return gPrefs.word[PREF_MESSAGE_LEVEL];
}

// The text is emptied first, so a null format gives an empty message rather than an uninitialised
// buffer.
void FormatMessage(char (&text)[kFormatLimit], const char* format, const FmtArgs& args) {
    text[0] = 0;
    if (format) Vsprintf(text, format, args);
}

void ShowInPanel(const char* text) {
    ShowPopupLiteral(kMessagePanel, 512, 444, true, true, true, PANEL_BACK_TINTED, text);
}

// The two waits add up: with a pause preference of 150 and a text of 40 characters, the panel
// stays for 1500 + 800 = 2300 ms.
void ShowPausedAndClose(const char* text) {
    ShowInPanel(text);
    PauseForMessage();
    PauseFor(CharacterPauseMs(text));
    ClosePanel(kMessagePanel);
}

// A modal box runs on a control table of its own; the screen's table and
// the minimum text width come back however the box ends.
class ModalTable {
  public:
    // The current table and width are saved before anything changes, so the destructor can restore
    // them even when the new table could not be created. Callers must test ok() before adding
    // controls.
    ModalTable() : saved_(gControlTable), savedWidth_(gMinTextWidth) {
        gMinTextWidth = 30;
        CloseAllPanels();
        gControlTable = nullptr; // set aside: the new table becomes the current one
        ok_ = CreateControlTable(&table_, kModalControls);
    }
    // The box's own table is freed only if it was created, and before the saved one becomes
    // current again. Boxes may nest, as each restores the table it found. The text colour is not
    // saved: it goes back to entry 4.
    ~ModalTable() {
        ClosePanel(kMessagePanel);
        if (ok_) FreeControlTable(&table_);
        gControlTable = saved_;
        gMinTextWidth = savedWidth_;
        SetTextColor(4);
    }
    // A copy would free the same table twice.
    ModalTable(const ModalTable&) = delete;
    ModalTable& operator=(const ModalTable&) = delete;
    bool ok() const { return ok_; }

  private:
    ControlTable table_;
    ControlTable* saved_;
    int32_t savedWidth_;
    bool ok_ = false;
};

// One frame of a modal box: returns the control id from the input, with -1 taken by the callers as
// no answer yet. Help texts still work, but map pop-ups are off.
int32_t PollModal() {
    int32_t id = GetInput(true, true, 1);
    LiveMouseOptions options{1};
    LiveMouse(0, 0, &options);
    return id;
}

int32_t LineHeight() {
    return gCurrentFont ? gCurrentFont->height : 14;
}
} // namespace

int32_t CharacterPauseMs(const char* text) {
    // A text of 50 characters gives 1000 ms. The cast wraps above 65535, so 3277 characters
    // (65540) would give only 4 ms.
    return int32_t(uint16_t(std::strlen(text) * 20));
}

void PauseForMessage() {
    PauseFor(gPrefs.word[PREF_MESSAGE_PAUSE] * 1000 / 100);
}

void SetMessageFont() {
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, kNormalTextColour);
}

// Only the low byte of wait counts, so 256 means no wait. A waiting message is dropped at message
// level 0; one that does not wait is shown at any level and leaves the panel open for a later call
// to replace or close.
void ShowMessageArgs(int32_t wait, const char* format, const FmtArgs& args) {
    const bool waits = uint8_t(wait) != 0;
    if (waits && MessageLevel() < 1) return;
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    if (!waits) {
        ShowInPanel(text);
        return;
    }
    ShowPausedAndClose(text);
}

void ShowMapMessageArgs(int32_t flight, int32_t level, const char* format, const FmtArgs& args) {
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    if (gMenuMode == 0) PollInputTick();
    const int16_t f = int16_t(flight);
    const bool known = IsFlightIndex(f);
    // Recorded before the level test, so the replay also holds messages that the player's level
    // keeps off the screen. An index that is no flight is recorded at -1, -1.
    RecordReplayMessage(level, known ? gFlightPos[f].x : -1, known ? gFlightPos[f].y : -1, text);
    if (MessageLevel() < level) return;
    HighlightFlight(f, 1);
    ShowInPanel(text);
    PauseForMessage();
    AddScore();
    PauseFor(CharacterPauseMs(text));
    ClosePanel(kMessagePanel);
}

void ShowLevelMessageArgs(int32_t level, const char* format, const FmtArgs& args) {
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    RecordReplayMessage(level, -1, -1, text);
    if (MessageLevel() < level) return;
    ShowPausedAndClose(text);
}

// Not recorded for the replay. From level 1 up the panel stays open and the call returns at once;
// at level 0 or below it waits, then closes the panel.
void ShowMessageIfLevelArgs(int32_t level, const char* format, const FmtArgs& args) {
    if (MessageLevel() < level) return;
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    ShowInPanel(text);
    if (level >= 1) return;
    PauseForMessage();
    PollInPause(CharacterPauseMs(text));
    ClosePanel(kMessagePanel);
}

void ShowTextPageArgs(const char* format, const FmtArgs& args) {
    constexpr int32_t kMaxLines = 100, kWidth = 260, kWrap = 240;
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    int32_t start[kMaxLines], length[kMaxLines];
    const int32_t lines = WrapText(text, start, length, kMaxLines, int32_t(std::strlen(text)), kWrap);
    ModalTable modal;
    if (!modal.ok()) return;
    const int32_t lh = LineHeight() + 1, top = gScreenHeight / 2 - 20;
    // The box is 260 wide and centred, so on a screen 1024 wide it runs from 382 to 642. Its
    // height grows with the wrapped lines, plus 20 for the button row below them.
    EngRect box{(gScreenWidth - kWidth) / 2, top, (gScreenWidth - kWidth) / 2 + kWidth,
                top + 20 + lh * lines};
    TintRect(&box, 64, false, nullptr);
    SetTextColor(4);
    for (int32_t i = 0; i < lines; i++) {
        char line[kFormatLimit];
        // Caps the piece so that line keeps a byte for its terminator.
        const int32_t n = length[i] < kFormatLimit - 1 ? length[i] : kFormatLimit - 1;
        StripControlChars(text + start[i], n, line);
        PrintAtLiteral(gScreenWidth / 2 - TextWidth(line) / 2, top + lh * i, line);
    }
    ResetButtons(-100, -100, -1, "");
    const char* more = "Press any key to Continue%2586@";
    char label[kFormatLimit];
    Sprintf(label, more);
    AddTextButtonKeyLiteral(100, gScreenWidth / 2 - TextWidth(label) / 2, top + lh * lines, 32, label);
    UpdateScreen();
    // Clears a key pressed earlier, which would otherwise end the page before it could be read.
    gKeyCode = 0;
    // Closing the window ends the page too, so that a quit is never stuck behind it.
    for (;;) {
        if (PollModal() != -1 || gKeyCode != 0 || gCloseRequest) break;
    }
}

// With the pop-up warnings off, nothing is asked and the answer is yes, so the caller goes ahead.
bool AskYesNoArgs(const char* format, const FmtArgs& args) {
    if (gPrefs.word[kPrefPopUpWarnings] == 0) return true;
    return AskYesNoAlwaysArgs(format, args);
}

bool AskYesNoAlwaysArgs(const char* format, const FmtArgs& args) {
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    ModalTable modal;
    // If the box cannot be set up the answer is no, as it is when the window is being closed.
    if (!modal.ok()) return false;
    const int32_t cx = gScreenWidth / 2, cy = gScreenHeight / 2;
    const int32_t tw = TextWidth(text);
    int32_t slot = FindImage(125000);
    if (slot < 1) slot = LoadImageFile("yesnowide.bmp", 125000, int32_t(RGB_MAGENTA));
    if (slot > 0) {
        const Image& img = gImage[slot];
        // A text wider than the art gets two overlapping copies, moved apart by shift. With a text
        // of 500 and art of 400, shift is 51 and the pair spans 502. The left copy is clipped 10
        // short of its right edge, so that this edge is not drawn over the other copy.
        if (tw > img.width) {
            const int32_t shift = (tw - img.width) / 2 + 1;
            DrawImage(&img, cx + shift, cy + 25, nullptr, 4000, nullptr);
            const int32_t left = cx - shift - img.hotX;
            EngRect clip{left, 0, left + img.width - 10, gScreenHeight};
            DrawImage(&img, cx - shift, cy + 25, &clip, 4000, nullptr);
        } else {
            DrawImage(&img, cx, cy + 25, nullptr, 4000, nullptr);
        }
    } else {
        const int32_t left = (gScreenWidth - tw - 10) / 2;
        EngRect r{left, cy - 10, left + tw + 10, cy + 90};
        TintRect(&r, 64, false, nullptr);
    }
    SetTextColor(4);
    PrintAtLiteral(cx - tw / 2, cy - 6 - LineHeight() / 2, text);
    ResetButtons(-100, -100, -1, "");
    AddButtonKey(100, 477, 409, 101000, 'y');
    AddButtonKey(101, 477, 429, 101000, 'n');
    PrintAtLiteral(525, 410, "YES");
    PrintAtLiteral(528, 430, "NO");
    // The words answer as their buttons do.
    ReachOverLabel(100, 0, 477, 525, "YES");
    ReachOverLabel(101, 0, 477, 528, "NO");
    UpdateScreen();
    for (;;) {
        const int32_t id = PollModal();
        if (id == 100) return true;
        if (id == 101 || gCloseRequest) return false;
    }
}

// Returns 0 when the entry is cancelled, so a caller cannot tell that from a typed 0 or from text
// that does not start with a number. The buffer of 14 holds 13 characters and the terminator.
int32_t AskNumberArgs(const char* format, const FmtArgs& args) {
    char text[kFormatLimit];
    FormatMessage(text, format, args);
    char entry[14] = {};
    if (!AskText(text, entry, "", 13, 0)) return 0;
    return int32_t(std::strtol(entry, nullptr, 10));
}
