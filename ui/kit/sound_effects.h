// The game's sound table: effects played from memory, music streamed.
#pragma once

#include <cstdint>
#include "game/screen_calls.h"

struct SoundBuffer;

struct SoundEntry {
    SoundBuffer* buffer; // null until loaded
    char fileName[20];
    uint8_t preload; // 1 effect, 0 music
    uint8_t loadDue; // an effect asked to be preloaded and not yet tried
};

constexpr int32_t kSoundRows = 106;
extern SoundEntry gSound[kSoundRows];
extern int32_t gCurrentMusicRow; // -1 none yet

// The engine's button-press hook: the first call loads "click2.wav".
void PlayClick();
// Row 71 once, only while the effects preference is off.
void PlayMenuClick();

extern uint32_t gLiveMapUpdate; // 1 while the action screen's live map runs

// Around a modal screen opened over the live map.
void SuspendMapUpdate();
void ResumeMapUpdate();
// The poll of a pause, sleeping up to sleepMs: it runs no control's callback
// and opens nothing; a choice made is held for the screen's own next poll
// (a held key ends the pause). The held id, -1 none.
int32_t PollInPause(int32_t sleepMs);
// True while the live map runs and no modal screen is open over it.
bool LiveMapRuns();
// A track for the action screen: one of the six common tracks with chance
// 5 in 9, else one of the nine action tracks. The screens' choices never
// draw from the game's generator.
void StartActionMusic();
