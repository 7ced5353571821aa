#include "ui/kit/sound_effects.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"

SoundEntry gSound[kSoundRows];
int32_t gCurrentMusicRow = -1;

namespace {

SoundBuffer* gClickBuffer = nullptr;
bool gClickLoaded = false;

struct RowRange {
    int32_t first, count;
    const char* pattern; // with %d for 1..count, or a plain name when count is 1
    uint8_t preload;
};

const RowRange kRows[] = {
    {0, 13, "mgfire%d.wav", 1},
    {13, 2, "20mm%d.wav", 1},
    {15, 1, "sweep1.wav", 1},
    {16, 11, "dogfgt%d.wav", 1},
    {27, 4, "diver%d.wav", 1},
    {31, 2, "bom_eng%d.wav", 1},
    {33, 2, "bomdrop%d.wav", 1},
    {35, 5, "bombhit%d.wav", 1},
    {40, 5, "aafire%d.wav", 1},
    {45, 4, "siren%d.wav", 1},
    {49, 5, "crash%d.wav", 1},
    {54, 4, "takeoff%d.wav", 1},
    {58, 7, "chatter%d.wav", 1},
    {65, 6, "morcode%d.wav", 1},
    {71, 5, "click%d.wav", 1},
    {76, 1, "pageturn.wav", 1},
    {77, 1, "wind.wav", 1},
    {78, 1, "wrench.wav", 1},
    {79, 1, "frontend.wav", 0},
    {80, 1, "backg0.wav", 0},
    {81, 1, "gplan.wav", 0},
    {82, 3, "britmov%d.wav", 0},
    {85, 9, "react%d.wav", 0},
    {94, 1, "b_vic.wav", 0},
    {95, 1, "g_vic.wav", 0},
    {96, 1, "us_vic.wav", 0},
    {97, 1, "defeat.wav", 0},
    {98, 1, "get_int1.wav", 0},
    {99, 1, "ger_int2.wav", 0},
    {100, 1, "Dawn_On_The_Rim.wav", 0},
    {101, 1, "Final_Victory.wav", 0},
    {102, 1, "WarriorsTheSky.wav", 0},
    {103, 1, "TheBattleHawks.wav", 0},
    {104, 1, "Jump_Team_Bravo.wav", 0},
    {105, 1, "Superhero_Kids.wav", 0},
};

// The names are fixed; the table is filled once, before its first use.
void FillTable() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    for (const RowRange& r : kRows)
        for (int32_t i = 0; i < r.count; i++) {
            SoundEntry& e = gSound[r.first + i];
            Sprintf(e.fileName, r.pattern, i + 1);
            e.preload = r.preload;
        }
}

} // namespace

void PlaySoundEffect(int32_t row) {
    FillTable();
    if (row < 0) {
        // An effect is loaded when it is first played: a run with the effects off never reads them.
        for (SoundEntry& e : gSound)
            if (e.preload) e.loadDue = 1;
        return;
    }
    if (row >= kSoundRows) return;
    SoundEntry& e = gSound[row];
    if (e.preload) {
        if (gPrefs.word[25] == 0) return;
        if (e.loadDue) {
            e.loadDue = 0;
            if (!e.buffer) e.buffer = LoadSound(e.fileName);
        }
        if (e.buffer) PlaySoundBuffer(e.buffer, 0, 1);
        return;
    }
    if (!e.fileName[0] || gPrefs.word[22] != 1) return;
    if (row != gCurrentMusicRow && gStreamActive) {
        StopStream();
        uint32_t start = GetTickMs();
        while (gStreamActive && GetTickMs() - start < 1000)
            SleepMs(1);
        if (gStreamActive) return; // the old track would not stop: the request is dropped
    }
    if (!gStreamActive && PlayStream(e.fileName)) gCurrentMusicRow = row;
}

void PlayClick() {
    if (!gClickLoaded) {
        gClickLoaded = true;
        gClickBuffer = LoadSound("click2.wav");
        return;
    }
    if (gClickBuffer) PlaySoundBuffer(gClickBuffer, 0, 1);
}

void PlayMenuClick() {
    if (gPrefs.word[25] != 0) return;
    gPrefs.word[25] = 1;
    PlaySoundEffect(71);
    gPrefs.word[25] = 0;
}

uint32_t gLiveMapUpdate = 0;

uint32_t gNextPollTime = 0;
int32_t gLastPollId = -1;

void SuspendMapUpdate() {
    gLiveMapUpdate -= 1;
}
void ResumeMapUpdate() {
    gLiveMapUpdate += 1;
}

bool LiveMapRuns() {
    // A suspend with no live map below it wraps the word: that is no live map.
    return int32_t(gLiveMapUpdate) > 0;
}

namespace {
constexpr uint32_t kPollIntervalMs = 125;
constexpr int32_t kIdlePollMs = 25;
constexpr int32_t kInactivePollMs = 1000;
constexpr int32_t kMapChanged = -999;

// Pauses under way. Their polls press nothing: a control's callback would run
// in the middle of the step that paused (a question box opened inside a
// movement pass), so what the player chose waits for the screen's own loop.
int32_t gPauseDepth = 0;

class InPause {
  public:
    InPause() { ++gPauseDepth; }
    ~InPause() { --gPauseDepth; }
    InPause(const InPause&) = delete;
    InPause& operator=(const InPause&) = delete;
};

// One accepting poll: outside a pause a callback may run; any choice that
// is not run is held for the screen's next poll.
int32_t PollKeepingChoice(int32_t sleepMs) {
    // One choice waits at a time, pressed once when the screen takes it.
    if (HeldChoice() != -1 || gPauseDepth > 0) {
        // A held key ends the pause this poll waits out.
        if (!KeyChoiceHeld()) WaitKeepingInput(sleepMs);
        return HeldChoice();
    }
    const int32_t id = GetInput(true, true, sleepMs);
    if (id == -1) return id;
    FlushMessages();
    if (id >= 0 && id != ID_HANDLED) HoldChoice(id);
    return id;
}
} // namespace

int32_t PollInPause(int32_t sleepMs) {
    const InPause pause;
    return PollKeepingChoice(sleepMs);
}

int32_t PollInputTickDue() {
    int32_t result = PollKeepingChoice(1);
    gLastPollId = result;
    LiveMouse(15, 0, nullptr);
    // Only the live map scrolls and follows the overview map while a
    // computation runs.
    if (LiveMapRuns()) {
        if (EdgeScrollMap()) {
            DrawMap(gCurrentSide, 1, 0);
            result = kMapChanged;
        }
        // A click elsewhere on the map waits for the screen: it may pick a flight.
        if (gLeftClick && ClickMiniMap(&gStratMap, gClickX, gClickY, 1)) {
            FlushMessages();
            result = kMapChanged;
        }
    }
    gNextPollTime = GetTickMs() + kPollIntervalMs;
    return result;
}

void PauseFor(int32_t milliseconds) {
    // With no window there is nobody to wait for.
    if (!gEngineUp || milliseconds <= 0) return;
    const InPause pause;
    const uint32_t start = GetTickMs();
    for (;;) {
        const int32_t left = milliseconds - int32_t(GetTickMs() - start);
        // A key ends the pause, a hot key too once it is held for the screen.
        if (left <= 0 || gKeyCode != 0 || KeyChoiceHeld()) return;
        if (LiveMapRuns()) {
            if (gPaused) return;
            PollInputTick();
            if (gKeyCode != 0 || KeyChoiceHeld() || gPaused) return;
            // Asleep until the next poll is due, so the wait costs no spinning. Inactive, nothing
            // shows and no key reaches the window: a poll a second still sees it come back.
            const int32_t untilPoll = gGraphicsActive ? int32_t(gNextPollTime - GetTickMs()) : kInactivePollMs;
            SleepMs(std::clamp(std::min(left, untilPoll), 1, left));
        } else if (!gGraphicsActive) {
            PumpMessages();
            if (!gGraphicsActive) SleepMs(std::min(left, kInactivePollMs));
        } else {
            WaitKeepingInput(std::min(left, kIdlePollMs));
        }
    }
}

void PauseForSound(int32_t milliseconds) {
    if (gPrefs.word[25] == 1) PauseFor(milliseconds);
}

void StartActionMusic() {
    const uint32_t chance = gEngineRandom.RandomBelow(9);
    PlaySoundEffect(chance > 3 ? 100 + int32_t(gEngineRandom.RandomBelow(6))
                               : 85 + int32_t(gEngineRandom.RandomBelow(9)));
}
