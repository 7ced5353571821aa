#include "app/startup.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/save/save_block_table.h"
#include "game/save/turn_seal.h"
#include "ui/info/email_play.h"
#include "ui/start/startup_menu.h"
#include "platform/platform.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/loading_screen.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/sound_effects.h"

int32_t gDxDrawMode = 0;
int32_t gProcessorAM = 0;
int32_t gProcessorAff = -1;
int32_t gWindowedSetting = 0;
int32_t gSkipIntro = 0;
uint32_t gStartMask = 0;
uint32_t gCurrentMask = 0;
uint32_t gInstance = 0;
uint8_t gScreenRebuild = 0;

void ReadStartupSettings() {
    PlatGetSettingInt("DxDrawMode", &gDxDrawMode);
    PlatGetSettingInt("ProcessorAM", &gProcessorAM);
    PlatGetSettingInt("ProcessorAff", &gProcessorAff);
    PlatGetSettingInt("Windowed", &gWindowedSetting);
    PlatGetSettingInt("SkipIntro", &gSkipIntro);
}

bool ParseWindowedArgs(int argc, const char* const* argv) {
    bool windowed = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (!a || (a[0] != '-' && a[0] != '/')) continue;
        const char* rest = a + 1;
        if (!strcasecmp(rest, "w") || !strcasecmp(rest, "windowed")) windowed = true;
        // "test" and "test2" are accepted and change nothing.
    }
    return windowed;
}

bool WantFullScreen(int argc, const char* const* argv, int32_t windowedSetting) {
    bool fullScreen = !ParseWindowedArgs(argc, argv);
    if (windowedSetting != 0) fullScreen = false;
    return fullScreen;
}

uint32_t StartAffinityMask(int32_t processorAM, int32_t processorAff) {
    bool singleCore = processorAff == 1 || processorAff == 2 || processorAff == 4 || processorAff == 8;
    return (processorAM == 1 || processorAM == 2) && singleCore ? uint32_t(processorAff) : 0;
}

bool RestoreMaskAfterStartup(int32_t processorAM, int32_t processorAff, uint32_t currentMask, uint32_t startMask) {
    return !(processorAM == 1 && (processorAff != -1 || currentMask == startMask));
}

void ApplyStartAffinity() {
    if (uint32_t mask = StartAffinityMask(gProcessorAM, gProcessorAff)) PlatSetAffinity(mask);
}

void ApplyAffinityAfterStartup() {
    gCurrentMask = PlatGetAffinity();
    // A mask already equal to the start mask needs no call.
    if (RestoreMaskAfterStartup(gProcessorAM, gProcessorAff, gCurrentMask, gStartMask) && gCurrentMask != gStartMask)
        PlatSetAffinity(gStartMask);
}

void ApplyNewGameAffinity() {
    // A mask of 0 names no core: the call could only fail.
    if ((gProcessorAM == 5 || gProcessorAM == 1) && gProcessorAff != -1 && gProcessorAff != 0)
        PlatSetAffinity(uint32_t(gProcessorAff));
}

void ReleasePhaseAffinity() {
    gCurrentMask = PlatGetAffinity();
    if (gProcessorAM != 1 && gCurrentMask != gStartMask) PlatSetAffinity(gStartMask);
}

void PinPhaseAffinity(int32_t mode) {
    if (gProcessorAM == mode && gProcessorAff != -1 && gProcessorAff != 0) PlatSetAffinity(uint32_t(gProcessorAff));
}

// The marker under the current folder, else the scan of the fixed drives,
// else beside the program (in the build tree its data folder is "run").
static void FindGameData() {
    if (FindDataFolder("ksvfind.txt", "ksv\\dat")) return;
    AddSearchPath("\\dev\\ksv\\dat");
    SetMarkerFile("ksvfind.txt");
    char found[512];
    ScanDrives(found);
    if (found[0]) {
        SetDataFolders(BaseOfMarkerFolder(found).c_str(), gAlternateBase);
        return;
    }
    std::string exe = ExecutableFolder();
    std::vector<std::string> places;
    if (!exe.empty()) places = {exe, exe + "/run"};
    for (const std::string& place : places)
        if (FindDataFolderIn(place.c_str(), "ksvfind.txt")) return;
    // Say where we looked, so a player can put the data there or set KSV_DRIVES.
    char cwd[512];
    if (!getcwd(cwd, sizeof cwd)) std::snprintf(cwd, sizeof cwd, "%s", "(the current folder)");
    places.insert(places.begin(), cwd);
    std::string text = "Error : Unable to find KSV data !!!\n\nLooked for dat/ksvfind.txt in:";
    // A marker that is there but empty is not taken: say so, or the player
    // reads that the folder holding it was never looked at.
    for (const std::string& place : places) {
        text += "\n  " + place;
        const std::string marker = place + "/dat/ksvfind.txt";
        if (FileSize(marker.c_str()) == 0)
            text += " (its dat/ksvfind.txt is empty: it must hold a line of text)";
    }
    const char* drives = std::getenv("KSV_DRIVES");
    text += "\nand for dev/ksv/dat/ksvfind.txt below each folder of KSV_DRIVES (";
    text += drives && *drives ? drives : "not set";
    text += ").";
    FatalError(text.c_str(), nullptr);
}

bool OnHeapExhausted(uint16_t* counter) {
    if (counter) ++*counter;
    return false;
}

void ShutdownEngine() {
    // Quit handshake and join; a thread already stopped returns at once.
    StopTimerThread();
}

ControlTable gMainControlTable;
static EngWindowTable gGameWindows;

void InitFonts(int32_t mode) {
    // Inactive, there are no surfaces to build on: the activation builds them.
    if (mode != 1 || !gGraphicsActive) return;
    FreeFont(&gFontBold);
    FreeFont(&gFontNormal);
    FreeFont(&gFontThin);
    if (BuildFont(&gFontBold, "Georgia", 14, 600, 1)) SetFont(&gFontBold);
    if (!BuildFont(&gFontThin, "Georgia", 14, 100, 0)) FatalError("Couldn't init font", nullptr);
    // Column texts too wide in the normal face try the light one before they are cut.
    gNarrowFont = &gFontThin;
    SetFont(&gFontThin);
    if (!BuildFont(&gFontNormal, "Georgia", 14, 400, 1)) FatalError("Couldn't init font", nullptr);
    SetFont(&gFontNormal);
    gScreenRebuild = 1;
}

// The arrays live until exit; the save table reaches them through its rows.
static void AllocatePlanesAndPilots() {
    gPlane = static_cast<Plane*>(HeapCalloc(kPlaneSlots * uint32_t(sizeof(Plane)), 1));
    if (!gPlane) FatalError("Unable to allocate gPlane\n", nullptr);
    if (int32_t row = FindSaveBlock(23); row >= 0) SaveBlockTable[row].data = gPlane;
    gPilot = static_cast<Pilot*>(HeapCalloc(kPilotSlots * uint32_t(sizeof(Pilot)), 1));
    if (!gPilot) FatalError("Unable to allocate gPilot\n", nullptr);
    if (int32_t row = FindSaveBlock(22); row >= 0) SaveBlockTable[row].data = gPilot;
}

namespace {

struct CommonArt {
    const char* file;
    int32_t firstId;
    int32_t cellWidth, cellHeight;  // 0: a single image
    bool keyed;
    int32_t barAfter;
};

const CommonArt kCommonArt[] = {
    {"radiobutton.bmp", 101000, 15, 16, true, 0},
    {"radiobuttonbl.bmp", 101100, 15, 16, true, 0},
    {"radiobuttongr.bmp", 101150, 15, 16, true, 0},
    {"blackmask.bmp", 143999, 0, 0, true, 10},
    {"radiopanels.bmp", 101050, 148, 16, true, 0},
    {"radiopangs.bmp", 101160, 120, 16, true, 0},
    {"radiopangl.bmp", 101161, 149, 16, true, 10},
    {"radiopanex.bmp", 101170, 120, 16, true, 0},
    {"scrollbar.bmp", 110030, 16, 20, true, 0},
    {"arrowbut.bmp", 101200, 20, 15, true, 0},
    {"arrowbutbl.bmp", 101250, 20, 15, true, 0},
    {"winbut.bmp", 101300, 20, 15, true, 10},
    {"ksv_doctrine.bmp", 119000, 230, 98, true, 0},
    {"vel_doctrine.bmp", 119050, 230, 98, true, 0},
    {"plaintargets.bmp", 120000, 165, 165, false, 5},
    {"PAXON_IntroPan.bmp", 110010, 133, 16, true, 0},
    {"KsV_Aiside.bmp", 132001, 150, 60, false, 5},
    {"KsV_Axside.bmp", 134001, 150, 60, false, 5},
    {"vel_Aiside.bmp", 136001, 150, 60, false, 5},
    {"vel_Axside.bmp", 138001, 150, 60, false, 5},
    {"KsV_Aitop.bmp", 133001, 75, 60, false, 5},
    {"KsV_Axtop.bmp", 135001, 75, 60, false, 5},
    {"vel_Aitop.bmp", 137001, 75, 60, false, 5},
    {"vel_Axtop.bmp", 139001, 75, 60, false, 5},
};

// Unkeyed sheets: a key no pixel of 16-bit colour can match.
constexpr int32_t kNoKey = 0x01000000;

void LoadCommonArt() {
    for (const CommonArt& a : kCommonArt) {
        int32_t key = a.keyed ? int32_t(RGB_MAGENTA) : kNoKey;
        // The controls and panels of every screen: without one a screen
        // would lose its buttons, or wait for a click it cannot get.
        if (a.cellWidth) {
            LoadRequiredImageCells(a.file, a.firstId, a.cellWidth, a.cellHeight, key);
        } else if (int32_t slot = LoadRequiredImageFile(a.file, a.firstId, key); slot > 0) {
            gImage[slot].hotX = 0;
            gImage[slot].hotY = 0;
        }
        if (a.barAfter) AdvanceLoadingBar(a.barAfter, 1, 0);
    }
}

void OpenPopupPanels() {
    if (!CreatePanelTable(6)) FatalError("Can't initialize pop-up windows\n", nullptr);
    static const char* const kPanelErrors[4] = {
        "Can't initialize pop-up window 0\n", "Can't initialize pop-up window 1 (msg)\n",
        "Can't initialize pop-up window 2 (imsg)\n", "Can't initialize pop-up window 3 (INPUT)\n"};
    const uint32_t colours[4] = {0xA0A0A0, 0, 0, 0};
    for (int32_t id = 1; id <= 4; id++) {
        // No bounds: the whole screen. The panel keeps the pointer it is given.
        if (!OpenPanel(id, nullptr)) FatalError(kPanelErrors[id - 1], nullptr);
        SetPanelStyle(id, colours, &gFontNormal, 0xA00000, 300, 512);
        if (id == 1) SetPanelStyle(id, colours, &gFontBold, 0xA00000, 300, 512);
    }
    for (int32_t id = 1; id <= 3; id++) SetPanelMinSize(id, 200, 0);
    SetPanelMinSize(4, 320, 0);
    SetPanelMaxLines(1, 25);
}

void InitListPanes() {
    static const char* const kPaneErrors[3] = {"Error: can't init scroll bar%5@", "Error: can't init scroll bar1%6@",
                                               "Error: can't init scroll bar2%7@"};
    for (int32_t pane = 0; pane < 3; pane++)
        if (!InitListPane(pane, 2500, nullptr)) FatalError(kPaneErrors[pane], nullptr);
    AdvanceLoadingBar(5, 1, 0);
    if (FindImage(110030) < 1) return;
    auto cell = [](int32_t n) -> Image* {
        int32_t slot = FindImage(110030 + n);
        return slot > 0 ? &gImage[slot] : nullptr;
    };
    for (int32_t pane = 0; pane < 3; pane++)
        SetListPaneScrollImages(pane, cell(0), cell(5), cell(10), cell(12), cell(11), cell(13));
}

}  // namespace

void InitGame() {
    gLowMemoryHandler = OnHeapExhausted;
    if (!InitWinSystem(5, &gGameWindows)) {
        SetFlipPage(0);
        FatalError("Can't init eng win system", nullptr);
    }
    AddWin(1, nullptr, 0, 0);
    SetWinPos(1, 0, 0);
    SetWinSize(1, gScreenWidth, gScreenHeight);
    SetWinLevel(1, 50);
    SelectWin(1);

    EngRect screen{0, 0, 1024, 768};
    FillRectColour(&screen, 0, false, nullptr, nullptr);
    ShowCursorKind(PLAT_CURSOR_APPSTARTING);
    DrawStartupScreen(0);

    SetActivateHook(InitFonts);  // fonts are rebuilt once the surfaces are back
    InitFonts(1);
    OpenPopupPanels();
    AllocatePlanesAndPilots();
    SetTextDialogIds(102, 1001, 1000);
    gAskPassPhrase = AskEmailPassPhrase;
    gAskSwitchEmailGame = AskSwitchEmailGame;

    gResetHook = OnResetButtons;
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    SetFontColor(&gFontNormal, 4);
    PrintAtLiteral(172, 710, "INITIALISING");
    AdvanceLoadingBar(0, 1, 0);
    AdvanceLoadingBar(10, 1, 0);

    LoadCommonArt();
    SetClickHook(PlayClick);
    PlayClick();
    PlaySoundEffect(-1);
    SetDefaultPrefs();
    InitListPanes();
    if (CreateDragLayer(0x0000E0)) gDragEnabled = 1;
    AdvanceLoadingBar(5, 1, 0);
    ShowCursorKind(PLAT_CURSOR_ARROW);
}

void (*gStartupOverride)();
bool gStartInactive = false;

int32_t GameMain() {
    // Start-up loads art and builds fonts on surfaces that exist only while active; a caller
    // that shows nothing starts inactive, and the art and fonts are made if it is ever activated.
    if (gStartInactive && gMainWindow) EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 0, 0);
    EngRect screen{0, 0, 1024, 768};
    FillRectColour(&screen, 0, false, nullptr, nullptr);
    if (gSkipIntro == 0 && !gStartupOverride) PlayVideo("velmora.wmv", gScreenWidth / 2, gScreenHeight / 2);
    if (!gStartInactive) WaitForActivation();
    gMinTextWidth = 10;
    gStartupLoading = 1;
    InitGame();
    gStartupLoading = 0;
    InitFonts(1);
    ApplyAffinityAfterStartup();
    if (gStartupOverride)
        gStartupOverride();
    else
        StartupMenu();
    return 0;
}

int32_t WinMain(uint32_t instance, uint32_t, int argc, const char* const* argv, int32_t showCommand) {
    gStartMask = PlatGetAffinity();
    ReadStartupSettings();
    ApplyStartAffinity();
    bool fullScreen = WantFullScreen(argc, argv, gWindowedSetting);
    gInstance = instance;
    gWindowTitle = "Kessavar";
    gWindowClass = "KSVClass";
    ShowCursorKind(PLAT_CURSOR_APPSTARTING);
    if (!InitHeap(120000000)) FatalError("Fatal Error: Can't create heap.", nullptr);
    gDxDrawModeArg = gDxDrawMode;
    if (!InitEngine(instance, showCommand, 1024, 768, fullScreen ? 1 : 0, 16)) {
        DestroyMainWindow();
        ShowMessageBox("Graphics engine could not init", "Error");
        ShutdownEngine();
        return 0;
    }
    if (gMainWindow) {
        InitSound();
        if (!CreateControlTable(&gMainControlTable, 10000))
            FatalError("Error: Can't initialize menu system%8@", nullptr);
        FindGameData();
        if (!StartTimerThread()) FatalError("Unable to start timer thread", nullptr);
        ShowCursorKind(PLAT_CURSOR_ARROW);
        GameMain();
        // The timer thread stops before the window and the heap go.
        StopTimerThread();
        DestroyMainWindow();
    }
    // These keep blocks in the engine heap or are reached only through it.
    ShutdownSound();
    ShutdownListPanes();
    FreePanelTable();
    FreeAllImageSlots();
    FreeHeap();
    ShutdownEngine();
    return 0;
}

namespace {
// Settings that are not kept (e-mail turn counters, the handle key, the
// preferences) must not be lost without a word.
void TellSettingsFailure(const char* path, const char* why) {
    char text[1200];
    std::snprintf(text, sizeof text, "The settings file %s could not be written: %s. What was to be kept there is not.",
                  path, why);
    ShowMessageBox(text, "Settings");
}
} // namespace

int KsvMain(int argc, char** argv) {
    PlatInit();
    PlatSetSettingsFailureHook(TellSettingsFailure);
    int32_t rc = WinMain(1, 0, argc, argv, 1);
    PlatShutdown();
    return rc;
}
