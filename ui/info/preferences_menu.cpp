#include "ui/info/preferences_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/startup.h"
#include "app/trace_stack.h"
#include "engine/engine.h"
#include "engine/sound_stream.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/raids_flights.h"
#include "platform/platform.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/player_prefs.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_icons.h"
#include "ui/kit/screen_kit.h"

namespace {

constexpr int32_t kRadioSheet = 101100;
constexpr int32_t kPrefsArt = 118000;
constexpr int32_t kMusicOn = 22, kEffectsOn = 25;
constexpr int32_t kScrollSpeedWord = 40, kClockWord = PREF_TICK_MS;
constexpr int32_t kDxButton = 501, kWindowedButton = 502, kAllCoresButton = 510, kModeButton = 520;
constexpr int32_t kDefaultsButton = 9999, kLockButton = 9998;
constexpr uint32_t kWhite = 0xffffff;

enum class Kind { None, Toggle, Volume, ScrollSpeed, ClockSpeed, PlaneSize };

struct Row {
    const char* label;
    int32_t word;
    Kind kind;
    int32_t y;
};

// Rows without a control stay in the table: their ids are counted by row.
constexpr Row kRows[] = {
    {"Music Volume", 34, Kind::Volume, 285},
    {"Sound Effects Volume", 35, Kind::Volume, 305},
    {"Show Pop-Up Warnings", 36, Kind::Toggle, 385},
    {"Show Explosions", 27, Kind::Toggle, 405},
    {"Show Shadows", 23, Kind::None, 0},
    {"Show Clouds", 24, Kind::Toggle, 425},
    {"Show Menu Help Messages", 38, Kind::Toggle, 999},
    {"Show Video percent", 21, Kind::None, 0},
    {"Zoom 0 plane size", 28, Kind::None, 0},
    {"Zoom 1 plane size", 29, Kind::None, 0},
    {"Zoom 2 plane size", 30, Kind::None, 0},
    {"Zoom 3 plane size", 31, Kind::None, 0},
    {"Zoom 4 plane size", 32, Kind::None, 0},
    {"Show Night", 37, Kind::Toggle, 365},
    {"Show Roundels", 39, Kind::Toggle, 345},
    {"Map Scroll Speed", kScrollSpeedWord, Kind::ScrollSpeed, 445},
    {"Max Clock Speed", kClockWord, Kind::ClockSpeed, 465},
};
constexpr int32_t kRowCount = int32_t(sizeof kRows / sizeof kRows[0]);

int32_t GroupBase(const Row& r, int32_t row) {
    switch (r.kind) {
    case Kind::Volume:
        return 5000 + 10 * row;
    case Kind::PlaneSize:
        return 6000 + 10 * row;
    case Kind::ScrollSpeed:
    case Kind::ClockSpeed:
        return 7000 + 10 * row;
    default:
        return -1;
    }
}

constexpr const char* kVolumeHelp[6] = {"set to OFF",        "set to 20 percent", "set to 40 percent",
                                        "set to 60 percent", "set to 80 percent", "set to 100 percent"};
constexpr const char* kScrollHelp[6] = {
    "set slow",        "set slow-med", "set to medium",
    "set to med-fast", "set to fast",  "set to default - no delay at all~not suitable for all systems"};
constexpr const char* kScrollNames[6] = {"default", "fast", "med-fast", "medium", "slow-med", "slow"};
constexpr const char* kClockHelp[6] = {
    "set to 1 minute per 2 seconds", "set to 1 minute per second",  "set to 2 minutes per second",
    "set to 3 minutes per second",   "set to 4 minutes per second", "set to 5 minutes per second (default)"};
constexpr const char* kPlaneSizeHelp[6] = {"set to 60",  "set to 90",  "set to 120",
                                           "set to 150", "set to 180", "set to 210"};
constexpr const char* kAffinityModes[6] = {
    "none", "always", "startup", "turn resolution", "planning phase", "new game initialisation"};

void AddStepButtons(int32_t firstId, int32_t shown, int32_t y, const char* const help[6]) {
    for (int32_t k = 0; k < 6; ++k) {
        AddButton(firstId + k, 40 + 20 * k, y, kRadioSheet);
        SetHelpText(firstId + k, "%s", help[k]);
    }
    SetButtonState(firstId + shown, CTRL_STATE_SELECTED, false, 0);
}

void AddVolumeRadio(int32_t firstId, int32_t value, int32_t x, int32_t y, const char* name) {
    AddStepButtons(firstId, VolumeButton(value), y, kVolumeHelp);
    PrintAt(x, y, "%s is %d", name, value);
}
void AddScrollSpeedRadio(int32_t firstId, int32_t value, int32_t x, int32_t y, const char* name) {
    AddStepButtons(firstId, ScrollSpeedButton(value), y, kScrollHelp);
    PrintAt(x, y, "%s is %s", name, kScrollNames[std::clamp(value, 0, 5)]);
}
void AddClockSpeedRadio(int32_t firstId, int32_t value, int32_t x, int32_t y, const char* name) {
    AddStepButtons(firstId, ClockSpeedButton(value), y, kClockHelp);
    char label[160];
    ClockSpeedLabel(label, sizeof label, name, value);
    PrintAt(x, y, "%s", label);
}
void AddPlaneSizeRadio(int32_t firstId, int32_t value, int32_t x, int32_t y, const char* name) {
    AddStepButtons(firstId, PlaneSizeButton(value), y, kPlaneSizeHelp);
    PrintAt(x, y, "%s is %d", name, 270 - value);
}

// A round button with its label; the label answers a click as the button
// does, and a switch that is on shows its button pressed.
void Labelled(int32_t id, int32_t x, int32_t y, int32_t labelX, const char* label, const char* help,
              bool on = false) {
    AddRadioRow(id, x, y, kRadioSheet, labelX, label);
    SetHelpText(id, "%s", help);
    if (on) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
}

void AddToggle(int32_t id, int32_t y, const char* name, int32_t value) {
    const char* state = value == 1 ? "ON" : "OFF";
    char label[96];
    Sprintf(label, "%s is %s", name, state);
    Labelled(id, 40, y, 70, label, label, value == 1);
}

void BuildScreen(const PreferenceBlock& b, const char* status) {
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    LoadPrefsArt();
    SetFont(&gFontBold);
    SetFontColor(&gFontBold, 4);
    PrintAt(40, 243, "%s gameplay preferences", PrefsOwnerName(b.word[PREF_OWNER]));
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    DrawLine(30, 258, 625, 258, kWhite, nullptr, nullptr);
    DrawLine(30, 260, 625, 260, kWhite, nullptr, nullptr);
    PrintAtLiteral(40, 265, "Audio Preferences");
    PrintAtLiteral(40, 325, "Visual Preferences");

    for (int32_t row = 0; row < kRowCount; ++row) {
        const Row& r = kRows[row];
        const int32_t v = b.word[r.word];
        switch (r.kind) {
        case Kind::Toggle:
            AddToggle(401 + row, r.y, r.label, v);
            break;
        case Kind::Volume:
            AddVolumeRadio(GroupBase(r, row), v, 170, r.y, r.label);
            break;
        case Kind::ScrollSpeed:
            AddScrollSpeedRadio(GroupBase(r, row), v, 170, r.y, r.label);
            break;
        case Kind::ClockSpeed:
            AddClockSpeedRadio(GroupBase(r, row), v, 170, r.y, r.label);
            break;
        case Kind::PlaneSize:
            AddPlaneSizeRadio(GroupBase(r, row), v, 170, r.y, r.label);
            break;
        case Kind::None:
            break;
        }
    }

    SetFont(&gFontBold);
    SetFontColor(&gFontBold, 4);
    PrintAtLiteral(40, 533, "Global Performance Options");
    PrintAtLiteral(40, 555, "Screen");
    PrintAtLiteral(40, 605, "Processor Affinity");
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    DrawLine(30, 550, 625, 550, kWhite, nullptr, nullptr);
    DrawLine(30, 552, 625, 552, kWhite, nullptr, nullptr);

    Labelled(kDxButton, 40, 570, 70, "Set DirectDraw Software Emulation",
             gDxDrawMode == 2
                 ? "turns on microsoft hardware emulation ~ only change when experiencing speed issues"
                 : "turns off microsoft hardware emulation ~ only change when experiencing speed issues",
             gDxDrawMode == 2);
    char windowed[96];
    WindowedModeLabel(windowed, sizeof windowed, gWindowedSetting, gFullScreen == 0);
    Labelled(kWindowedButton, 40, 585, 70, windowed, "toggles windowed mode - requires restart",
             gWindowedSetting != 0);

    Labelled(kAllCoresButton, 40, 620, 60, "All Cores", "toggles all processors");
    if (gStartMask >= 3) {
        Labelled(511, 120, 620, 140, "Core 0", "use Core 1/Processor 1");
        Labelled(512, 200, 620, 220, "Core 1", "use Core 2/Processor 2");
    }
    if (gStartMask >= 15) {
        Labelled(514, 280, 620, 300, "Core 2", "use Core 3/Processor 3");
        Labelled(518, 360, 620, 380, "Core 3", "use Core 4/Processor 4");
    }
    const int32_t affinity =
        gProcessorAff == 1 || gProcessorAff == 2 || gProcessorAff == 4 || gProcessorAff == 8 ? gProcessorAff
                                                                                             : 0;
    SetButtonState(kAllCoresButton + affinity, CTRL_STATE_SELECTED, false, 0);
    char mode[96];
    Sprintf(mode, "Change Processor Affinity Mode - currently: %s", kAffinityModes[std::clamp(gProcessorAM, 0, 5)]);
    Labelled(kModeButton, 40, 635, 60, mode, "select which phases of the game to use a single core");

    Labelled(kDefaultsButton, 30, 720, 51, "Set all preferences to defaults",
             "Set the preferences for all players to the game defaults");
    if (b.word[PREF_OWNER] == 0 || b.word[PREF_OWNER] == 1)
        Labelled(kLockButton, 250, 720, 271, "Lock current preferences for all games",
                 "Use the current preferences when player starts a new game");
    // What became of the last change: on the screen, whatever the message level.
    if (status[0]) PrintAtLiteral(40, 700, status);
    AddLabelledButton(ID_ESCAPE, 740, 0, 101070, 760, 1, "Exit Screen", "Exit the preference screen");
    RefreshScreen();
}

void SetVolumes(const PreferenceBlock& b) {
    SetSoundVolume(PrefVolumeToEngine(b.word[PREF_EFFECTS_VOLUME]));
    SetStreamVolume(PrefVolumeToEngine(b.word[PREF_MUSIC_VOLUME]));
}

void MusicAndEffectsFollowVolumes(PreferenceBlock& b) {
    if (b.word[PREF_MUSIC_VOLUME] < 1) b.word[kMusicOn] = 0;
    if (b.word[PREF_EFFECTS_VOLUME] < 1) b.word[kEffectsOn] = 0;
    if (b.word[kMusicOn] == 0) StopStream();
}

// A radio button of a row's group: true when the id was one.
bool PressRadio(PreferenceBlock& b, int32_t id) {
    for (int32_t row = 0; row < kRowCount; ++row) {
        const Row& r = kRows[row];
        const int32_t base = GroupBase(r, row);
        if (base < 0 || id < base || id > base + 5) continue;
        const int32_t k = id - base;
        switch (r.kind) {
        case Kind::Volume:
            b.word[r.word] = VolumeOfButton(k);
            SetVolumes(b);
            if (r.word == PREF_MUSIC_VOLUME && b.word[PREF_MUSIC_VOLUME] > 0) b.word[kMusicOn] = 1;
            break;
        case Kind::ScrollSpeed:
            b.word[r.word] = ScrollSpeedOfButton(k);
            break;
        case Kind::ClockSpeed:
            b.word[r.word] = ClockSpeedOfButton(k);
            break;
        case Kind::PlaneSize:
            b.word[r.word] = PlaneSizeOfButton(k);
            break;
        default:
            break;
        }
        return true;
    }
    return false;
}

void SetMachineOption(const char* name, int32_t value, bool restart) {
    WriteRegistryDword(0, name, 4, value);
    if (restart) ShowMessage(1, "You must restart for this to take effect");
}

void Choose(PreferenceBlock& b, int32_t id, char* status, int32_t statusSize) {
    if (id >= 401 && id <= 499) {
        const int32_t row = id - 401;
        if (row < kRowCount && kRows[row].kind == Kind::Toggle)
            b.word[kRows[row].word] = 1 - b.word[kRows[row].word];
    } else if (PressRadio(b, id)) {
    } else if (id == kDxButton) {
        gDxDrawMode = gDxDrawMode == 2 ? 0 : 2;
        SetMachineOption("DxDrawMode", gDxDrawMode, true);
    } else if (id == kWindowedButton) {
        gWindowedSetting = gWindowedSetting == 0 ? 1 : 0;
        SetMachineOption("Windowed", gWindowedSetting, true);
    } else if (id == kAllCoresButton) {
        gProcessorAff = -1;
        if (PlatGetAffinity() != gStartMask) PlatSetAffinity(gStartMask);
        SetMachineOption("ProcessorAff", gProcessorAff, false);
    } else if (id == 511 || id == 512 || id == 514 || id == 518) {
        gProcessorAff = id - kAllCoresButton;
        SetMachineOption("ProcessorAff", gProcessorAff, false);
    } else if (id == kModeButton) {
        gProcessorAM = (std::clamp(gProcessorAM, 0, 5) + 1) % 6;
        SetMachineOption("ProcessorAM", gProcessorAM, false);
    } else if (id == kDefaultsButton) {
        const int32_t owner = b.word[PREF_OWNER];
        SetDefaultPrefs();
        if (owner == 0 || owner == 1) ApplyPlayerPrefs(owner);
        if (&b != &gPrefs) b = gPrefs;
        b.word[PREF_OWNER] = owner;
    } else if (id == kLockButton) {
        const int32_t owner = b.word[PREF_OWNER];
        if (owner == 0 || owner == 1) {
            if (LockSidePrefs(b))
                Sprintf(status, size_t(statusSize), "%s preferences locked: new games of this side start with them.",
                        PrefsOwnerName(owner));
            else
                Sprintf(status, size_t(statusSize), "%s preferences could not be written: they hold for this game only.",
                        PrefsOwnerName(owner));
        }
    }
    MusicAndEffectsFollowVolumes(b);
}

} // namespace

int32_t VolumeOfButton(int32_t k) {
    return 20 * std::clamp(k, 0, 5);
}
int32_t VolumeButton(int32_t value) {
    return std::clamp(value / 20, 0, 5);
}
int32_t ScrollSpeedOfButton(int32_t k) {
    return 5 - std::clamp(k, 0, 5);
}
int32_t ScrollSpeedButton(int32_t value) {
    return 5 - std::clamp(value, 0, 5);
}
int32_t ClockSpeedOfButton(int32_t k) {
    // Button 0 is the slow step: a tick every two seconds, not a step of 0.
    return k <= 0 ? 2000 : 1000 / std::min(k, 5);
}
int32_t ClockSpeedButton(int32_t value) {
    return value <= 0 ? 0 : std::min(1000 / value, 5);
}
int32_t PlaneSizeOfButton(int32_t k) {
    return 210 - 30 * std::clamp(k, 0, 5);
}
int32_t PlaneSizeButton(int32_t value) {
    return std::clamp((210 - value) / 30, 0, 5);
}

const char* PrefsOwnerName(int32_t owner) {
    // Side 0 is the attacker: the Luftwaffe in the 1940/41 game, the Allies in
    // the 1943/44 game. One pair of words for both games named the wrong side.
    static constexpr const char* kNames[2][3] = {{"Luftwaffe", "RAF", "Start"},
                                                 {"Allied", "Luftwaffe", "Start"}};
    return kNames[gGameSelect == 1 ? 1 : 0][owner == 0 || owner == 1 ? owner : 2];
}

void ClockSpeedLabel(char* out, int32_t size, const char* name, int32_t value) {
    // A delay of 0 or below shows as the slow button does; it names no speed.
    if (value == 2000 || value <= 0)
        std::snprintf(out, size_t(size), "%s is 1 minute per 2 seconds", name);
    else
        std::snprintf(out, size_t(size), "%s is %d minutes per second", name, 1000 / value);
}

void SidePrefPath(char* out, int32_t size, int32_t game, int32_t side) {
    out[0] = 0;
    FindDataFile(out, size_t(size), FOLDER_SAVE, true, game == 1 ? "KSV\\plpref%d.dat" : "VEL\\plpref%d.dat",
                 side);
}

bool LockSidePrefs(const PreferenceBlock& block) {
    const int32_t side = block.word[PREF_OWNER];
    if (side != 0 && side != 1) return false;
    char path[512];
    SidePrefPath(path, sizeof path, gGameSelect, side);
    if (!path[0]) return false;
    // The game's folder under the save folder appears with its first save.
    const std::filesystem::path target(ResolvePath(path));
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return WriteWholeFile(path, &block, int32_t(sizeof block)) == int32_t(sizeof block);
}

void WriteRegistryDword(uint32_t, const char* valueName, uint32_t, int32_t value) {
    PlatSetSettingInt(valueName, value);
}

void WindowedModeLabel(char* out, int32_t size, int32_t setting, bool inWindowNow) {
    if (setting != 0)
        std::snprintf(out, size_t(size), "Use Windowed Mode is ON");
    else if (inWindowNow)
        std::snprintf(out, size_t(size), "Use Windowed Mode is OFF (in a window now by -w)");
    else
        std::snprintf(out, size_t(size), "Use Windowed Mode is OFF");
}

bool KeepForBothSides(const PreferenceBlock& before, const PreferenceBlock& after) {
    bool written = true;
    for (int32_t side = 0; side < 2; ++side) {
        // Only what the player changed: a side's other locked choices stay.
        PreferenceBlock& kept = gSidePrefs[side];
        for (int32_t w = 1; w < kPrefWords; ++w)
            if (after.word[w] != before.word[w]) kept.word[w] = after.word[w];
        kept.word[PREF_OWNER] = side;
        written = LockSidePrefs(kept) && written;
    }
    return written;
}

void PreferencesMenu(PreferenceBlock& block) {
    PushDStack("in PreferencesMenu");
    bool redraw = true;
    char status[160] = "";
    if (block.word[PREF_OWNER] == 2) Sprintf(status, "Changes here are kept for new games of both sides.");
    for (;;) {
        if (redraw || gRedrawScreen) {
            BuildScreen(block, status);
            redraw = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(15);
        if (id == -1) continue;
        if (id == ID_ESCAPE) break;
        const PreferenceBlock before = block;
        Choose(block, id, status, int32_t(sizeof status));
        // The block of no side would be replaced by a side's at the next game:
        // a change made to it goes into both sides' files at once.
        if (block.word[PREF_OWNER] == 2 && std::memcmp(&before, &block, sizeof block) != 0) {
            if (KeepForBothSides(before, block))
                Sprintf(status, "Kept for new %s games of both sides.", gGameSelect == 1 ? "1943/44" : "1940/41");
            else
                Sprintf(status, "Could not be written: this change holds until the program ends.");
        }
        redraw = true;
    }
    MusicAndEffectsFollowVolumes(block);
    for (uint32_t f = 0; f < gFlightCount && f < uint32_t(kFlightSprites); ++f)
        gFlightSprite[f].heading = -1;
    FreeImage(kPrefsArt, false);
    SetFontColor(gCurrentFont, 4);
    PopDStack();
}
