// kessavar-autoplay --list | NAME [--days N] [--check]: plays a set-up headless with
// both sides under computer control.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/sim/turn_loop.h"
#include "tools/autoplay/autoplay.h"
#include "tools/autoplay/check_mode.h"
#include "ui/info/end_game.h"

namespace {

const AutoplaySetup* gChosen;
int32_t gDaysWanted = -1; // -1: to the end of the game
int32_t gDaysPlayed;
bool gCheckMode = false;
uint16_t gCurrentPhase = 0xFFFF;

const char* PhaseName(uint16_t phase) {
    switch (phase) {
    case PHASE_ATTACKER_PLANNING:
        return "attacker planning";
    case PHASE_ACTION:
        return "action";
    case PHASE_END_OF_DAY:
        return "end of day";
    case PHASE_DEFENDER_PLANNING:
        return "defender planning";
    case PHASE_BRIEFING:
        return "briefing";
    default:
        return "set-up";
    }
}

// The briefing opens once the day's action and end of day are done: the
// day's line is printed there, and a run of N days stops after it.
void OnPhase(uint16_t phase) {
    gCurrentPhase = phase;
    if (phase != PHASE_BRIEFING) return;
    std::printf("%s\n", DailyLine().c_str());
    std::fflush(stdout);
    if (gCheckMode) CheckTablesAfterDay();
    ++gDaysPlayed;
    if (gDaysWanted >= 0 && gDaysPlayed >= gDaysWanted) gQuitGame = 1;
}

void OnFatal(const char* text) {
    std::fflush(stdout);
    std::fprintf(stderr, "fatal error on day %d in %s: %s\n", gDay, PhaseName(gCurrentPhase), text);
}

void Play() {
    gPhaseHook = OnPhase;
    gEndGameResult = -1;
    RunAutoplaySetup(*gChosen);
    gPhaseHook = nullptr;
    std::printf("digest %016llx %s\n", static_cast<unsigned long long>(SavedBlocksDigest()),
                OutcomeName(gEndGameResult));
    std::fflush(stdout);
}

int Usage() {
    std::fprintf(stderr, "usage: kessavar-autoplay --list | NAME [--days N] [--check]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    gCheckMode = TakeCheckFlag(&argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (int32_t i = 0; i < AutoplaySetupCount(); ++i)
            std::printf("%s\n", AutoplaySetupAt(i).name.c_str());
        return 0;
    }
    if (argc != 2 && argc != 4) return Usage();
    gChosen = FindAutoplaySetup(argv[1]);
    if (!gChosen) {
        std::fprintf(stderr, "kessavar-autoplay: no set-up named %s (see --list)\n", argv[1]);
        return 2;
    }
    if (argc == 4) {
        char* end = nullptr;
        const long days = std::strtol(argv[3], &end, 10);
        if (std::strcmp(argv[2], "--days") != 0 || !end || *end || days < 1 || days > 9999) return Usage();
        gDaysWanted = static_cast<int32_t>(days);
    }
    setenv("KSV_PLATFORM", "headless", 1);
    gFatalErrorHook = OnFatal;
    gStartupOverride = Play;
    char program[] = "kessavar";
    char* args[] = {program, nullptr};
    return KsvMain(1, args);
}
