#include "ui/info/save_load_menu.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/trace_stack.h"
#include "engine/ask_text.h"
#include "engine/engine.h"
#include "engine/list_pane.h"
#include "engine/sound_stream.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "game/save/save_game.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/loading_screen.h"
#include "ui/kit/map_messages.h"
#include "game/save/save_time_stamp.h"
#include "ui/kit/screen_art.h"
#include "ui/map/strat_map.h"
#include "ui/kit/screen_kit.h"

namespace {

constexpr int32_t kSaveId = 1, kLoadId = 2, kCommentsId = 3;
constexpr int32_t kFirstRowId = 100;
constexpr int32_t kScreenCode = 19;
constexpr int32_t kCommentChars = 1000; // the comment field, NUL included
constexpr int32_t kCommentLines = 20;
constexpr int32_t kCommentWidth = 250;
constexpr int32_t kRowHeight = 32;
constexpr uint32_t kWhite = 0xffffff;
constexpr const char* kEmptyLabel = "----- Empty -----%4241@";
constexpr const char* kDamagedLabel = "----- Damaged -----";
// An e-mail turn may not be left unsaved, unless the disk keeps refusing it.
constexpr int32_t kFailedEmailSaves = 3;

struct Slot {
    uint32_t size = kSaveSizeUnreadable;
    bool empty = true;
    // Something is in the slot that does not open as a saved game: shown as
    // such, and saved over only when the player says so.
    bool damaged = false;
    char label[kCommentChars] = {};
};

struct MenuState {
    bool allowLoad = false, allowSave = false, emailSave = false;
    int32_t selected = -1;
    bool saved = false;
    int32_t failedSaves = 0;
    // What the last save did, shown until the next choice: a message that
    // held the screen would take the player's next click for itself.
    char note[kFormatLimit] = {};
    Slot slots[kSaveSlots];
};

// The file a slot is saved in, as the list names it.
const char* SaveFileForm() {
    return gGameSelect == 1 ? "save%3.3d.ksv" : "save%3.3d.vel";
}

bool HoldsGame(const Slot& s) {
    return s.size > 0 && s.size != kSaveSizeUnreadable;
}

void SetLabel(Slot& s, const char* header) {
    const char* time = header + 2000;
    std::memset(s.label, 0, sizeof s.label);
    if (time[0])
        std::memcpy(s.label, time, strnlen(time, kCommentChars - 1));
    else
        Sprintf(s.label, sizeof s.label, "%s", s.damaged ? kDamagedLabel : kEmptyLabel);
}

// The descriptions are read whole from each slot's archive; what a file
// holds is outside input, so each text ends inside its field.
void ReadSlot(MenuState& m, int32_t s) {
    Slot& slot = m.slots[s];
    slot = Slot{};
    char* header = gSaveHeaders[s];
    std::memset(header, 0, kSaveHeaderSize);
    LoadGame(int16_t(s), true, &slot.size);
    slot.damaged = !HoldsGame(slot) && LastSaveStatus() != SaveStatus::Missing;
    header[999] = header[1999] = header[2999] = 0;
    if (!HoldsGame(slot)) std::memset(header, 0, kSaveHeaderSize);
    slot.empty = !HoldsGame(slot);
    SetLabel(slot, header);
}

void ReadSlots(MenuState& m) {
    for (int32_t s = 0; s < kSaveSlots; s++)
        ReadSlot(m, s);
    ResetListPane(0);
}

void DrawRules() {
    DrawLine(27, 260, 355, 260, kWhite, nullptr, nullptr);
    DrawLine(27, 262, 355, 262, kWhite, nullptr, nullptr);
    DrawLine(392, 260, 720, 260, kWhite, nullptr, nullptr);
    DrawLine(392, 262, 720, 262, kWhite, nullptr, nullptr);
    DrawLine(392, 283, 720, 283, kWhite, nullptr, nullptr);
}

void DrawComments(const char* comment) {
    int32_t start[kCommentLines], length[kCommentLines];
    const int32_t lines = WrapText(comment, start, length, kCommentLines,
                                   int32_t(strnlen(comment, kCommentChars - 1)), kCommentWidth);
    const int32_t step = (gCurrentFont ? gCurrentFont->height : 14) + 1;
    for (int32_t i = 0; i < lines; i++) {
        char line[kCommentChars];
        StripControlChars(comment + start[i], length[i], line);
        PrintAt(395, 300 + i * step, "%s", line);
    }
}

void AddSlotRows(const MenuState& m) {
    if (!OpenListPane(0, EngRect{30, 275, 362, 640}, -1)) return;
    // A notch moves one slot: at the engine's 15 pixels fifty slots took some eighty.
    SetListPaneWheelStep(0, kRowHeight);
    const int32_t first = m.allowSave ? 1 : 0;
    for (int32_t s = first; s < kSaveSlots; s++) {
        const Slot& slot = m.slots[s];
        const int32_t id = kFirstRowId + s;
        // From the pane's top: the pane would scroll a gap above the first
        // listed slot away at the next build, and the rows would jump.
        const int32_t y = kRowHeight * (s - first);
        AddListRadioRow(0, id, 3, y, kListRadioSheet, 20, slot.label);
        if (slot.label[0] != '-') ListPrint(0, 3, y + 16, SaveFileForm(), s);
        if (m.allowLoad && slot.empty)
            SetButtonState(id, CTRL_STATE_INACTIVE, false, 0);
        else
            SetHelpText(id, "Select %s", slot.label);
    }
    if (m.selected >= 0 && (HoldsGame(m.slots[m.selected]) || m.allowSave))
        SetButtonState(kFirstRowId + m.selected, CTRL_STATE_SELECTED, false, 0);
}

void BuildMenu(const MenuState& m) {
    CloseListPanes();
    ClearHelpTexts();
    LoadSaveMenuArt();
    SetFont(&gFontNormal);
    ResetButtons(-500, 330, -1, "");
    gScreenMode = 19;
    SetFontColor(&gFontNormal, 4);

    PrintAtLiteral(30, 245, "SAVED GAMES");
    PrintAtLiteral(395, 245, "DATE SAVED: ");
    PrintAtLiteral(395, 268, "PLAYER COMMENTS:");
    DrawRules();
    if (m.selected >= 0) {
        // Our font is wider than the one the place was chosen for.
        const int32_t dateX = std::max(480, 395 + TextWidth("DATE SAVED: ") + 4);
        PrintAt(dateX, 245, "%s", gSaveHeaders[m.selected] + 1000);
        DrawComments(gSaveHeaders[m.selected]);
    }
    if (m.note[0]) PrintAt(414, 625, "%s", m.note);

    if (m.allowSave || m.emailSave)
        AddLabelledButton(kCommentsId, 395, 675, 0, 416, 677, "Edit Comments",
                          "Enter user comments for this save.");
    if (m.allowSave && !m.allowLoad) {
        AddLabelledButton(kSaveId, 30, 675, 0, 51, 677, "SAVE", "Save in this slot");
        if (m.selected < 0) SetButtonState(kSaveId, CTRL_STATE_INACTIVE, true, 0);
    } else if (m.allowLoad && !m.allowSave) {
        AddLabelledButton(kLoadId, 30, 675, 0, 51, 677, "LOAD", "Load the selected game");
    }
    AddLabelledButton(ID_ESCAPE, 740, 0, 101070, 760, 1, "Exit Screen",
                      "exit save/load menu, you must save if this is an EMAIL save");

    AddSlotRows(m);
    RefreshListPane(0, false);
    RefreshScreen();
}

void SaveSlot(MenuState& m) {
    Slot& slot = m.slots[m.selected];
    if (slot.damaged &&
        !AskYesNo("Slot %d holds a file that does not open as a saved game. Save over it?", m.selected))
        return;
    char* header = gSaveHeaders[m.selected];
    FormatSaveTimeStamp(header);
    SetLabel(slot, header);
    if (SaveGame(int16_t(m.selected), m.emailSave)) {
        slot.size = 1;
        slot.empty = false;
        slot.damaged = false;
        m.saved = true;
        char file[16];
        Sprintf(file, SaveFileForm(), m.selected);
        Sprintf(m.note, sizeof m.note, "%s has been saved as %s.", slot.label, file);
    } else {
        m.failedSaves++;
        // A box, whatever the message level: the game is not on disk.
        char text[kFormatLimit];
        Sprintf(text, "Error: failed to save game %s: %s.", slot.label, SaveStatusText(LastSaveStatus()));
        // The slot shows what is on disk now, not the file that failed.
        ReadSlot(m, m.selected);
        ShowMessageBox(text, "Save Game");
    }
}

void EditComments(int32_t selected) {
    char* header = gSaveHeaders[selected];
    char current[kCommentChars] = {};
    std::memcpy(current, header, strnlen(header, kCommentChars - 1));
    char edited[kCommentChars] = {};
    AskText("Enter user comments for this saved game:", edited, current, kCommentChars, 0);
    std::memcpy(header, edited, kCommentChars);
    header[kCommentChars - 1] = 0;
    ShowCursorKind(0);
}

enum class AfterLoad { Failed, ShowMenu, Leave };

// The tables are cleared before the load: a refused one leaves a cleared
// game that nothing may resume or save, so the menu stays for another try.
AfterLoad LoadSlot(MenuState& m) {
    ResetGameData();
    StopStream();
    Slot& slot = m.slots[m.selected];
    if (!LoadGame(int16_t(m.selected), false, &slot.size)) {
        ShowMessage(1, "Error: Can't load saved game %s%4260@", slot.label);
        return AfterLoad::Failed;
    }
    CloseListPanes();
    ShowLoadingScreen(1);
    InitStratMap();
    AdvanceLoadingBar(20);
    RebuildLocationIndex();
    gQuitGame = 0;
    GameLoop();
    if (!gLoadRequest) {
        gQuitGame = 0;
        return AfterLoad::Leave;
    }
    gLoadRequest = 0;
    ReadSlots(m);
    m.selected = -1;
    return AfterLoad::ShowMenu;
}

// The e-mail save must be made before the turn is handed on; a closed window
// or a disk that keeps refusing lets the player out, with nothing saved.
bool MayLeave(const MenuState& m, bool closeBox) {
    if (!m.emailSave || m.saved) return true;
    if (!closeBox && m.failedSaves < kFailedEmailSaves) return false;
    ShowMessage(1, "This turn has not been saved: it can be played again from the last saved game.");
    return true;
}

} // namespace

void SaveLoadMenu(int32_t allowLoad, int32_t allowSave, int32_t emailSave) {
    PushDStack("in SaveLoadMenu");
    const uint32_t screenModeAtEntry = gScreenMode;
    gEmailSave = uint8_t(emailSave);
    // A loaded game may open this menu again inside its own run: each visit
    // keeps its own slots.
    const std::unique_ptr<MenuState> menu = std::make_unique<MenuState>();
    MenuState& m = *menu;
    m.allowLoad = allowLoad != 0;
    m.allowSave = allowSave != 0;
    m.emailSave = emailSave != 0;
    ReadSlots(m);

    int32_t choice = 1;
    for (;;) {
        if (choice != -1) BuildMenu(m);
        choice = GetInput(true, true, 1);
        const bool closeBox = gCloseChoice != 0;
        LiveMouse(kScreenCode);
        if (choice != -1) m.note[0] = 0;
        if (choice >= kFirstRowId && choice < kFirstRowId + kSaveSlots) {
            const int32_t s = choice - kFirstRowId;
            if (HoldsGame(m.slots[s]) || m.allowSave) m.selected = s;
        } else if (choice == kSaveId) {
            if (m.selected >= 0 && m.allowSave) SaveSlot(m);
        } else if (choice == kCommentsId) {
            if (m.selected >= 0 && (m.allowSave || m.emailSave)) EditComments(m.selected);
        } else if (choice == kLoadId) {
            if (m.selected >= 0 && m.allowLoad && !m.allowSave) {
                const AfterLoad after = LoadSlot(m);
                if (after == AfterLoad::Leave) break;
            }
        } else if (choice == ID_ESCAPE) {
            if (MayLeave(m, closeBox)) break;
        }
    }
    CloseListPanes();
    gScreenMode = screenModeAtEntry;
    PopDStack();
}
