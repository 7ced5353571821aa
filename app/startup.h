// Program entry, start-up and shutdown.
#pragma once

#include <cstdint>

// Machine-wide start-up settings (the settings store; defaults when missing).
extern int32_t gDxDrawMode;
extern int32_t gProcessorAM;
extern int32_t gProcessorAff;
extern int32_t gWindowedSetting;
extern int32_t gSkipIntro;
extern uint32_t gStartMask;
extern uint32_t gCurrentMask;
extern uint32_t gInstance;
extern uint8_t gStartupLoading;
extern uint8_t gScreenRebuild;

// Reads the five start-up settings into their globals; missing ones keep their defaults.
void ReadStartupSettings();
// True when the arguments (after the program name) ask for windowed mode.
bool ParseWindowedArgs(int argc, const char* const* argv);
// Full screen unless an argument or the "Windowed" setting asks for a window.
bool WantFullScreen(int argc, const char* const* argv, int32_t windowedSetting);
// The single-core mask to set at start, or 0 to leave the mask alone.
uint32_t StartAffinityMask(int32_t processorAM, int32_t processorAff);
// Whether the start mask is to be restored once start-up is over.
bool RestoreMaskAfterStartup(int32_t processorAM, int32_t processorAff, uint32_t currentMask, uint32_t startMask);
void ApplyStartAffinity();
void ApplyAffinityAfterStartup();
// A new game pins the process to one core when the setting says so (modes 1 and 5).
void ApplyNewGameAffinity();

// Runs in place of the intro and the start-up menu when set (the campaign runner).
extern void (*gStartupOverride)();
// Set before the start by a caller that shows nothing (the runner's minimised
// play): the window goes inactive before the start-up instead of being waited for.
extern bool gStartInactive;

int32_t WinMain(uint32_t instance, uint32_t previousInstance, int argc, const char* const* argv, int32_t showCommand);
int32_t GameMain();
void InitGame();
void InitFonts(int32_t mode);
bool OnHeapExhausted(uint16_t* counter);
void ShutdownEngine();

// The process entry: argv as the system's command line.
int KsvMain(int argc, char** argv);

// The turn loop's affinity steps: back to the start mask unless mode 1 bound
// the process for good, and the pin of a phase whose mode is set.
void ReleasePhaseAffinity();
void PinPhaseAffinity(int32_t mode);
