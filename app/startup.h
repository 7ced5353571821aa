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
// The affinity decisions at start and after start-up.
void ApplyStartAffinity();
void ApplyAffinityAfterStartup();

int32_t WinMain(uint32_t instance, uint32_t previousInstance, int argc, const char* const* argv, int32_t showCommand);
int32_t GameMain();
void InitGame();
void InitFonts(int32_t mode);
bool OnHeapExhausted(uint16_t* counter);
void ShutdownEngine();

// The process entry: argv as the system's command line.
int KsvMain(int argc, char** argv);
