#include "app/startup.h"

#include <strings.h>

#include "engine/engine.h"
#include "platform/platform.h"

int32_t gDxDrawMode = 0;
int32_t gProcessorAM = 0;
int32_t gProcessorAff = -1;
int32_t gWindowedSetting = 0;
int32_t gSkipIntro = 0;
uint32_t gStartMask = 0;
uint32_t gCurrentMask = 0;
uint32_t gInstance = 0;
uint8_t gStartupLoading = 0;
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

// The marker under the current folder, else the scan of the fixed drives.
static void FindGameData() {
    if (FindDataFolder("ksvfind.txt", "ksv\\dat")) return;
    AddSearchPath("\\dev\\ksv\\dat");
    SetMarkerFile("ksvfind.txt");
    char found[512];
    ScanDrives(found);
    if (!found[0]) FatalError("Error : Unable to find KSV data !!!", nullptr);
    SetDataFolders(found, gAlternateBase);
}

bool OnHeapExhausted(uint16_t* counter) {
    if (counter) ++*counter;
    return false;
}

void ShutdownEngine() {}

void InitFonts(int32_t) {}

void InitGame() {}

int32_t GameMain() {
    InitGame();
    InitFonts(1);
    ApplyAffinityAfterStartup();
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
        FindGameData();
        ShowCursorKind(PLAT_CURSOR_ARROW);
        GameMain();
        DestroyMainWindow();
    }
    FreeHeap();
    ShutdownEngine();
    return 0;
}

int KsvMain(int argc, char** argv) {
    PlatInit();
    int32_t rc = WinMain(1, 0, argc, argv, 1);
    PlatShutdown();
    return rc;
}
