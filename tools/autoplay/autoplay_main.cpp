// kessavar-autoplay --list | (NAME | --load FILE [--resave FILE]) [--days N]
// [--step N] [--save-day N FILE] [--minimised] [--times] [--targets] [--industry] [--raids] [--blocks]
// [--sites] [--types] [--saves DIR] [--pass-phrase TEXT] [--check]:
// plays a set-up or a saved game headless with both sides under computer control; --minimised draws
// nothing, --times tells each day's processor seconds, game minutes played out and action-phase
// seconds on stderr, --targets the places most raided by day and by night before the totals,
// --industry each day's industry value by target type and the places whose value changed most, --raids
// each day's day raids and the defender's sorties and at the end the day bombers' losses by month,
// --sites where every AA site stands when the run ends, --types each aircraft type flown with the
// first day it took off and its first month in service. The autosaves go to a temporary folder of the
// run's own, removed at exit, so a run never overwrites a player's games; --saves DIR keeps them in DIR
// (its KSV and VEL folders; dat/save is the game's own). An e-mail game's turn file opens with its pass
// phrase, from --pass-phrase-file FILE (its first line), the environment's KSV_PASS_PHRASE, or
// --pass-phrase TEXT (which other users can read in the process list). --help tells all this.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/save/replay_buffers.h"
#include "game/save/save_game.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "platform/platform.h"
#include "tools/autoplay/autoplay.h"
#include "tools/autoplay/check_mode.h"
#include "ui/kit/raid_report_queries.h"
#include "ui/info/end_game.h"

namespace {

const AutoplaySetup* gChosen;
std::string gLoadFile;
int32_t gDaysWanted = -1; // -1: to the end of the game
int32_t gDaysPlayed;
bool gCheckMode = false;
int16_t gStep = 0; // 0: the set-up's 1, or the saved game's own
int32_t gSaveDay = -1;
std::string gSaveFile;
std::string gResaveFile;
std::string gSavesFolder;  // --saves: the autosaves kept there
std::string gScratchSaves; // else this temporary folder, removed at exit
bool gFailed = false;
int32_t gFailedSaveDay = -1;
bool gBlocks = false;
bool gTimes = false;
bool gSites = false;
bool gTargets = false;
bool gIndustry = false;
bool gRaids = false;
bool gTypes = false;
constexpr int32_t kTargetsShown = 10;
double gDayStartCpu = 0;
double gActionStartCpu = 0;
double gActionCpu = 0; // processor time of the day's action phase, the ticks' own
uint32_t gActionStartTicks = 0;
int32_t gActionMinutes = 0; // game minutes the day's action played out, tick by tick

// Processor seconds of this process: for the benchmark's per-day figures,
// never read by the game.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// With --blocks, each block's hash after the state line, to name the block
// that a save and its load disagree on.
void PrintBlocks() {
    if (!gBlocks) return;
    for (const BlockDigest& b : SavedStateBlockDigests())
        std::printf("block %d %016llx\n", b.id, static_cast<unsigned long long>(b.hash));
}
void PrintRows(const std::vector<std::string>& rows) {
    for (const std::string& row : rows)
        std::printf("%s\n", row.c_str());
}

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
    TallyNightFighterSorties();
    if (gTimes && gDayStartCpu == 0) gDayStartCpu = CpuSeconds(); // the set-up is not a day
    // Nobody presses START on the action screen: the clock runs from its first frame.
    if (phase == PHASE_ACTION) {
        gPaused = 0;
        gActionStartTicks = gTickCount;
        if (gTimes) gActionStartCpu = CpuSeconds();
    }
    // Skipped idle time is not played out, at the default pace or here.
    if (phase == PHASE_END_OF_DAY) {
        gActionMinutes = int32_t(gTickCount - gActionStartTicks) * gTimeStep;
        if (gTimes) gActionCpu = CpuSeconds() - gActionStartCpu;
    }
    // The day's autosave was written as the day began, before its planning;
    // a failed one would leave an older day's file in the slot.
    if (phase == PHASE_ATTACKER_PLANNING && gDay == gSaveDay && !gSaveFile.empty()) {
        std::string why;
        if (gFailedSaveDay == gDay) {
            std::fprintf(stderr, "kessavar-autoplay: day %d has no autosave to copy to %s\n", gDay,
                         gSaveFile.c_str());
        } else if (CopyDailyAutosave(gSaveFile, &why)) {
            std::printf("saved day %d state %016llx\n", gDay,
                        static_cast<unsigned long long>(SavedStateDigest()));
            PrintBlocks();
        } else {
            std::fprintf(stderr, "kessavar-autoplay: cannot copy the autosave of day %d to %s: %s\n", gDay,
                         gSaveFile.c_str(), why.c_str());
            gFailed = true;
            gQuitGame = 1;
        }
        gSaveFile.clear();
    }
    if (phase != PHASE_BRIEFING) return;
    // A game the computer played to its end opens its final score for whoever
    // watches; nobody does here, so the window is brought up (a minimised one
    // takes no keys) and its CONTINUE pressed.
    if (gEndGameReview && gControlMode == 3) {
        if (gAutoplayMinimised) PlatHeadlessQueue(PlatEvent{PLAT_EV_ACTIVATE, 0, 0, 1}, 100);
        PlatHeadlessQueue(PlatEvent{PLAT_EV_CHAR, 0, 0, VK_ESCAPE}, 200);
    }
    TallyBomberRaids();
    TallyRaidTargets();
    std::printf("%s\n", DailyLine().c_str());
    if (gIndustry)
        PrintRows(IndustryLines(kTargetsShown));
    if (gRaids)
        PrintRows(DayRaidLines());
    std::fflush(stdout);
    if (gTimes) {
        const double now = CpuSeconds();
        std::fprintf(stderr, "cpu day %d %.3f %d %.3f\n", gDaysPlayed + 1, now - gDayStartCpu, gActionMinutes,
                     gActionCpu);
        gActionMinutes = 0;
        gActionCpu = 0;
        gDayStartCpu = now;
    }
    if (gCheckMode) CheckTablesAfterDay();
    ++gDaysPlayed;
    if (gDaysWanted >= 0 && gDaysPlayed >= gDaysWanted) gQuitGame = 1;
}

// A save that fails ends the run: its days would be lost to a player.
void OnSaveFailed(int16_t slot, SaveStatus status) {
    std::fflush(stdout);
    std::fprintf(stderr, "kessavar-autoplay: the save of day %d to slot %d failed: %s\n", gDay, int32_t(slot),
                 SaveStatusText(status));
    gFailed = true;
    gFailedSaveDay = gDay;
    gQuitGame = 1;
}

void OnFatal(const char* text) {
    std::fflush(stdout);
    std::fprintf(stderr, "fatal error on day %d in %s: %s\n", gDay, PhaseName(gCurrentPhase), text);
}

void OnLoaded() {
    std::printf("loaded day %d state %016llx\n", gDay, static_cast<unsigned long long>(SavedStateDigest()));
    PrintBlocks();
    // What the save holds of its day and campaign, for tests of games a
    // person played through the screens.
    std::printf("loaded %s campaign sorties %d/%d\n", DailyLine().c_str(), gSorties[0], gSorties[1]);
    // The defending headquarters as the doctrine screen leaves them.
    for (int32_t h = 502; h <= 508; ++h) {
        if (gLocation[h].type != LOC_HQ) continue;
        const HQDoctrine& d = gHQDoctrine[h];
        std::printf("loaded hq %d control %d radii %d/%d doctrines", h, int32_t(d.computerControl),
                    d.alertRadius1, d.alertRadius5);
        for (int32_t t = 1; t < 200; ++t)
            if (d.doctrine[t] != 0) std::printf(" %d:%d", t, int32_t(d.doctrine[t]));
        std::printf("\n");
    }
    // The defender's flights in the air and those sent against a raid.
    int32_t defenders = 0, intercepting = 0, airborne = 0;
    for (uint32_t f = 200; f < gFlightCount && f < kFlightSlots; f++) {
        if (gFlightPos[f].side != 1 || gFlight[f].planeCount <= 0) continue;
        defenders++;
        airborne += gFlight[f].planeCount;
        if (gFlight[f].interceptLink > 0 && gFlight[f].missionType == MISSION_INTERCEPT) intercepting++;
    }
    std::printf("loaded flights defender %d intercepting %d planes %d\n", defenders, intercepting, airborne);
    // Each intercepting flight and the flight it was sent against: how far
    // apart they are, how many of its planes are in a fight, and its unit's
    // kills so far, to tell whether the squadrons sent met their raid.
    for (int32_t f = 200; f < kFlightSlots; f++) {
        const Flight& i = gFlight[f];
        if (gFlightPos[f].side != 1 || i.planeCount <= 0 || i.missionType != MISSION_INTERCEPT ||
            i.interceptLink == 0 || !IsFlightIndex(i.interceptLink) || !IsGroupIndex(i.group))
            continue;
        const int32_t t = i.interceptLink;
        int32_t engaged = 0, kills = 0;
        for (uint32_t p = 1; gPlane != nullptr && p < gPlaneCount && p < uint32_t(kPlaneSlots); ++p)
            engaged += gPlane[p].flight == f && gPlane[p].engaged != 0;
        for (uint32_t p = 1; gPilot != nullptr && p < gPilotCount && p < uint32_t(kPilotSlots); ++p)
            if (gPilot[p].group == i.group) kills += gPilot[p].kills;
        std::printf("loaded intercept %d group %d planes %d target %d raid %d target-planes %d range %d "
                    "engaged %d kills %d\n",
                    f, int32_t(i.group), int32_t(i.planeCount), t, int32_t(gFlight[t].raid),
                    int32_t(gFlight[t].planeCount),
                    MapDistance(gFlightPos[f].x, gFlightPos[f].y, gFlightPos[t].x, gFlightPos[t].y), engaged,
                    kills);
    }
    // The defender's units whose pilots have flown: their sorties and kills
    // over the campaign.
    for (int32_t g = 1; g < kGroupSlots; ++g) {
        int32_t sorties = 0, kills = 0;
        for (uint32_t p = 1; gPilot != nullptr && p < gPilotCount && p < uint32_t(kPilotSlots); ++p)
            if (gPilot[p].group == g && gPilot[p].side == 1) {
                sorties += gPilot[p].sorties;
                kills += gPilot[p].kills;
            }
        if (sorties > 0) std::printf("loaded unit %d sorties %d kills %d\n", g, sorties, kills);
    }
    // Each defender flight, where it set out from and its unit's base: a
    // unit moved to another base flies from there. Every slot with planes,
    // not only those under the flight count, which leaves out a flight not
    // yet placed on the map.
    for (int32_t f = 200; f < kFlightSlots; f++) {
        const int32_t g = gFlight[f].group;
        if (gFlightPos[f].side != 1 || gFlight[f].planeCount <= 0 || !IsGroupIndex(g)) continue;
        const int32_t base = gGroup[g].base;
        const bool placed = base >= 0 && base < kLocationSlots;
        std::printf("loaded flight %d group %d planes %d from %d,%d base %d at %d,%d mission %d link %d "
                    "pos %d,%d\n",
                    f, g, int32_t(gFlight[f].planeCount), gFlight[f].originX, gFlight[f].originY, base,
                    placed ? gLocation[base].x : -1, placed ? gLocation[base].y : -1,
                    int32_t(gFlight[f].missionType), int32_t(gFlight[f].interceptLink), gFlightPos[f].x,
                    gFlightPos[f].y);
    }
    // What each of those flights was sent to do, and against which raid's
    // flight (the attacker flight and its raid) when it intercepts.
    for (int32_t f = 200; f < kFlightSlots; f++) {
        if (gFlightPos[f].side != 1 || gFlight[f].planeCount <= 0 || !IsGroupIndex(gFlight[f].group))
            continue;
        const int32_t link = gFlight[f].interceptLink;
        const bool linked = link > 0 && link < 200;
        std::printf("loaded sent %d mission %d link %d raid %d\n", f, int32_t(gFlight[f].missionType), link,
                    linked ? int32_t(gFlight[link].raid) : -1);
    }
    // What the movement and production screens leave: operations, guns in
    // transit, units with planes on the way, slots retooling.
    int32_t transit = 0;
    for (const int32_t n : gDeviceTransit)
        transit += n;
    std::printf("loaded moves operations %d/%d transit %d production %d\n", int32_t(gOperationsLeft[0]),
                int32_t(gOperationsLeft[1]), transit, int32_t(gPlayerProduction));
    // The defender's guns at each place that has any, as device:count.
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 1) continue;
        std::string guns;
        for (int32_t k = 0; k < 10; ++k) {
            const int32_t d = l.deviceSlot[k];
            if (l.deviceCount[k] > 0 && IsDeviceIndex(d) &&
                (gDevice[d].kind == DEV_FLAK || gDevice[d].kind == DEV_BALLOON))
                guns += " " + std::to_string(d) + ":" + std::to_string(int32_t(l.deviceCount[k]));
        }
        if (!guns.empty()) std::printf("loaded guns %d%s\n", i, guns.c_str());
    }
    for (int32_t g = 1; g < kGroupSlots; ++g)
        if (PlanesByStatus(gGroup[g], 3) > 0)
            std::printf("loaded rebased %d base %d transit %d\n", g, int32_t(gGroup[g].base),
                        int32_t(PlanesByStatus(gGroup[g], 3)));
    // Units given a special load on the unit detail: the load, how many of
    // their planes carry it (of all and of those in a flight), and their
    // pilots' sorties.
    for (int32_t g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.specialLoad == 0 || u.planeCount == 0 || u.tankSlot >= 10) continue;
        int32_t planes = 0, carrying = 0, flying = 0, flyingCarrying = 0, sorties = 0;
        for (uint32_t i = 1; gPlane != nullptr && i < gPlaneCount && i < uint32_t(kPlaneSlots); ++i) {
            const Plane& q = gPlane[i];
            if (q.group != g || q.planeType == 0) continue;
            const bool loaded = q.devices[u.tankSlot] == u.specialLoad && q.deviceCounts[u.tankSlot] > 0;
            const bool aloft = q.flight > 0 && q.flight < kFlightSlots && gFlight[q.flight].group == g;
            planes++;
            carrying += loaded;
            flying += aloft;
            flyingCarrying += aloft && loaded;
        }
        for (uint32_t i = 1; gPilot != nullptr && i < gPilotCount && i < uint32_t(kPilotSlots); ++i)
            if (gPilot[i].group == g) sorties += gPilot[i].sorties;
        std::printf("loaded load %d special %d x %d slot %d planes %d carrying %d flying %d carrying %d "
                    "sorties %d\n",
                    g, int32_t(u.specialLoad), int32_t(u.deviceCounts[u.tankSlot]), int32_t(u.tankSlot),
                    planes, carrying, flying, flyingCarrying, sorties);
    }
    for (int32_t i = 0; i < kLocationSlots; ++i)
        for (int32_t k = 0; k < 10; ++k)
            if (gLocation[i].side == 1 && gLocation[i].type >= 17 && gLocation[i].type <= 20 &&
                gLocation[i].slotOutput[k] > 0)
                std::printf("loaded retooling %d slot %d device %d days %d\n", i, k,
                            int32_t(gLocation[i].deviceSlot[k]), int32_t(gLocation[i].slotOutput[k]));
    // The action reports' tallies summed over the day's raids (attacker
    // fighters, other attacker aircraft, defender aircraft), and the
    // defender's planes destroyed on the ground, which no raid's tally holds.
    int32_t destroyed[3] = {}, damaged[3] = {};
    for (int16_t r = 1; r < kRaidSlots; r++) {
        if (gRaid[r].leadGroup < 1) continue;
        int16_t d[3], h[3];
        SumRaidFateTally(r, &d[0], &d[1], &d[2]);
        SumRaidLossTally(r, &h[0], &h[1], &h[2]);
        for (int32_t k = 0; k < 3; k++) {
            destroyed[k] += d[k];
            damaged[k] += h[k];
        }
    }
    std::printf("loaded report destroyed %d/%d/%d damaged %d/%d/%d ground %d\n", destroyed[0], destroyed[1],
                destroyed[2], damaged[0], damaged[1], damaged[2], gGroundDestroyedToday);
    // The raids planned, as the planning screens leave them.
    for (int32_t r = 1; r < kRaidSlots; r++) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup < 1) continue;
        int32_t close = 0, high = 0;
        std::string delays;
        for (int32_t g = 1; g < kGroupSlots; g++)
            for (int32_t s = 0; s < 2; s++)
                if (gGroup[g].raid[s] == r) {
                    close += gGroup[g].raidRole[s] == 6;
                    high += gGroup[g].raidRole[s] == 7;
                    if (gGroup[g].raidRole[s] == 6 || gGroup[g].raidRole[s] == 7)
                        delays += " " + std::to_string(gGroup[g].raidDelay[s]);
                }
        // The target's damage and hits so far, to tell whether the raid bombed it.
        const int32_t t = raid.primaryTarget;
        const bool place = t > 0 && IsLocationIndex(t);
        std::printf("loaded raid %d kind %d lead %d target %d at %d,%d start %d depart %d assembly %d planes "
                    "%d/%d escorts %d/%d launched %d inbound2 %d,%d altitude %d damage %d hits %d delays%s\n",
                    r, int32_t(raid.raidKind), int32_t(raid.leadGroup), t, raid.targetX, raid.targetY,
                    int32_t(raid.startMinute), int32_t(raid.departMinute),
                    int32_t(CalcRaidAssembly(uint16_t(r))), CountRaidTypePlanes(r, 1),
                    CountRaidTypePlanes(r, 0), close, high, int32_t(raid.planesLaunched), raid.inbound2X,
                    raid.inbound2Y, int32_t(raid.altitude), place ? int32_t(gLocation[t].damage) : -1,
                    place ? int32_t(gLocation[t].hitCount) : -1, delays.c_str());
    }
    // The day's messages as the replay logged them: the level each was given
    // and its text, to tell what a player was told.
    const uint32_t messages = std::min<uint32_t>(gReplayMinutes.messageCount, uint32_t(kReplayMessages));
    for (uint32_t m = 0; m < messages; m++) {
        const ReplayMessage& msg = gMessageLog[m];
        std::printf("loaded message %u level %d text %.*s\n", m, msg.level, int32_t(sizeof msg.text),
                    msg.text);
    }
    // The defender's fighters sent against each raid, as the intercept
    // screens and the interceptions count them.
    for (int32_t r = 1; r < kRaidSlots; r++)
        if (gRaid[r].leadGroup >= 1 && gRaid[r].interceptorCount > 0)
            std::printf("loaded intercepted raid %d interceptors %d\n", r,
                        int32_t(gRaid[r].interceptorCount));
    std::fflush(stdout);
}

// Each AA site's point, the place it guards and how far it stands from the
// place it is attached to (-1: attached to none).
void PrintSites() {
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.type != LOC_AA_SITE) continue;
        const int32_t p = IsLocationIndex(l.parent) && l.parent > 0 ? l.parent : 0;
        const int32_t miles = p > 0 ? MapDistance(l.x, l.y, gLocation[p].x, gLocation[p].y) : -1;
        std::printf("site %d at %d,%d guards %d attached %d miles %d\n", i, int32_t(l.x), int32_t(l.y),
                    int32_t(l.aaSiteHost), p, miles);
    }
}

void OnSettingsFailed(const char* path, const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "kessavar-autoplay: the settings file %s could not be written: %s\n", path, why);
    gFailed = true;
}

void Play() {
    // Ahead of the game's own notice: a run whose settings were lost fails.
    PlatSetSettingsFailureHook(OnSettingsFailed);
    gEndGameResult = -1;
    if (gTypes) gTakeOffHook = NoteTypeTakeOff;
    if (gChosen) {
        gPhaseHook = OnPhase;
        RunAutoplaySetup(*gChosen, gStep > 0 ? gStep : 1);
    } else {
        // The first phase the loaded game reaches tells its blocks as loaded.
        gPhaseHook = [](uint16_t phase) {
            if (phase == kLoopEntry) {
                OnLoaded();
                if (gTypes) NoteTypesInTheAir(); // a game saved in its action
            }
            OnPhase(phase);
        };
        std::string error;
        if (!RunAutoplayLoad(gLoadFile, gStep, gResaveFile, &error)) {
            std::fprintf(stderr, "kessavar-autoplay: %s\n", error.c_str());
            gFailed = true;
        }
    }
    gPhaseHook = nullptr;
    gTakeOffHook = nullptr;
    if (gFailed) return;
    if (gSites) PrintSites();
    // A game stopped after its days tells the totals so far: a campaign's first month is
    // compared with the period as a whole game is.
    if (gTargets)
        PrintRows(TargetsTable(kTargetsShown));
    if (gRaids)
        PrintRows(MonthlyBomberLines());
    if (gTypes)
        PrintRows(TypesFlownLines());
    PrintRows(TotalsTable());
    std::printf("digest %016llx %s\n", static_cast<unsigned long long>(SavedBlocksDigest()),
                OutcomeName(gEndGameResult));
    std::fflush(stdout);
}

void RemoveScratchSaves() {
    std::error_code ignored;
    if (!gScratchSaves.empty()) std::filesystem::remove_all(gScratchSaves, ignored);
}

// The folder the run's autosaves go to, with the games' folders in it.
bool PrepareSaveFolder() {
    if (gSavesFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kessavar-autoplay-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "kessavar-autoplay: cannot make a temporary save folder in %s\n",
                         tmp && *tmp ? tmp : "/tmp");
            return false;
        }
        gScratchSaves = pattern;
        std::atexit(RemoveScratchSaves);
        gSaveFolderOverride = gScratchSaves;
        std::error_code ignored;
        std::filesystem::create_directory(gScratchSaves + "/KSV", ignored);
        std::filesystem::create_directory(gScratchSaves + "/VEL", ignored);
    } else {
        gSaveFolderOverride = gSavesFolder;
    }
    return true;
}

constexpr const char* kOptions =
    "  --list                 the set-ups' names, one a line\n"
    "  NAME                   plays that set-up with the computer on both sides\n"
    "  --load FILE            plays on a saved game or an e-mail game's turn file\n"
    "  --resave FILE          (with --load) writes the loaded game to FILE as this build saves it\n"
    "  --days N               stops after N days (1-9999)\n"
    "  --step 1|2|4           the action's time step in minutes\n"
    "  --save-day N FILE      copies day N's autosave (made as the day begins) to FILE\n"
    "  --minimised            draws nothing, as a minimised window\n"
    "  --times                each day's processor seconds and game minutes on stderr\n"
    "  --targets              the places most raided by day and by night\n"
    "  --industry             each day's industry value by target type\n"
    "  --raids                each day's day raids and the day bombers' losses by month\n"
    "  --blocks               each saved block's hash, to name a block a load changes\n"
    "  --sites                where every AA site stands at the end\n"
    "  --types                each aircraft type flown, first day and month in service\n"
    "  --saves DIR            keeps the autosaves in DIR (default: a temporary folder)\n"
    "  --pass-phrase-file F   (with --load) the e-mail game's pass phrase: F's first line\n"
    "  --pass-phrase TEXT     (with --load) the same, on the command line, where other\n"
    "                         users can read it in the process list; the environment's\n"
    "                         KSV_PASS_PHRASE is read when neither is given\n"
    "  --check                checks the record tables after every day\n"
    "  --help                 this text\n"
    "It prints a line a day, the totals and last the game's digest and outcome.\n"
    "Exit status: 0 played, 1 a run that failed (a save, a load, a check), 2 a wrong command line.\n";

int Help() {
    std::printf("usage: kessavar-autoplay --list | (NAME | --load FILE [--resave FILE]) [options]\n%s", kOptions);
    return 0;
}

// The first line of a pass-phrase file, without its line end.
bool ReadPassPhraseFile(const char* path, std::string* phrase) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::string line;
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    *phrase = line;
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kessavar-autoplay --list | (NAME | --load FILE [--resave FILE]) [--days N] "
                 "[--step 1|2|4] [--save-day N FILE] [--minimised] [--times] [--targets] [--industry] "
                 "[--raids] [--blocks] [--sites] [--types] [--saves DIR] [--pass-phrase-file FILE | "
                 "--pass-phrase TEXT] [--check] | --help\n");
    return 2;
}

bool ParseCount(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || end == text || *end || v < low || v > high) return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    gCheckMode = TakeCheckFlag(&argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (int32_t i = 0; i < AutoplaySetupCount(); ++i)
            std::printf("%s\n", AutoplaySetupAt(i).name.c_str());
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Help();
    if (argc < 2) return Usage();
    int first = 2;
    if (std::strcmp(argv[1], "--load") == 0) {
        if (argc < 3) return Usage();
        gLoadFile = argv[2];
        first = 3;
    } else {
        gChosen = FindAutoplaySetup(argv[1]);
        if (!gChosen) {
            std::fprintf(stderr, "kessavar-autoplay: no set-up named %s (see --list)\n", argv[1]);
            return 2;
        }
    }
    bool phraseGiven = false;
    for (int i = first; i < argc; ++i) {
        long v = 0;
        if (std::strcmp(argv[i], "--days") == 0 && i + 1 < argc && ParseCount(argv[i + 1], 1, 9999, &v)) {
            gDaysWanted = static_cast<int32_t>(v);
            ++i;
        } else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc && ParseCount(argv[i + 1], 1, 4, &v) &&
                   v != 3) {
            gStep = static_cast<int16_t>(v);
            ++i;
        } else if (std::strcmp(argv[i], "--save-day") == 0 && i + 2 < argc &&
                   ParseCount(argv[i + 1], 2, 9999, &v)) {
            gSaveDay = static_cast<int32_t>(v);
            gSaveFile = argv[i + 2];
            i += 2;
        } else if (std::strcmp(argv[i], "--times") == 0) {
            gTimes = true;
        } else if (std::strcmp(argv[i], "--targets") == 0) {
            gTargets = true;
        } else if (std::strcmp(argv[i], "--industry") == 0) {
            gIndustry = true;
        } else if (std::strcmp(argv[i], "--raids") == 0) {
            gRaids = true;
        } else if (std::strcmp(argv[i], "--minimised") == 0) {
            gAutoplayMinimised = true;
        } else if (std::strcmp(argv[i], "--blocks") == 0) {
            gBlocks = true;
        } else if (std::strcmp(argv[i], "--sites") == 0) {
            gSites = true;
        } else if (std::strcmp(argv[i], "--types") == 0) {
            gTypes = true;
        } else if (std::strcmp(argv[i], "--resave") == 0 && i + 1 < argc && !gLoadFile.empty()) {
            gResaveFile = argv[++i];
        } else if (std::strcmp(argv[i], "--pass-phrase") == 0 && i + 1 < argc && !gLoadFile.empty()) {
            gAutoplayPassPhrase = argv[++i];
            phraseGiven = true;
        } else if (std::strcmp(argv[i], "--pass-phrase-file") == 0 && i + 1 < argc && !gLoadFile.empty()) {
            if (!ReadPassPhraseFile(argv[i + 1], &gAutoplayPassPhrase)) {
                std::fprintf(stderr, "kessavar-autoplay: cannot read the pass phrase from %s\n", argv[i + 1]);
                return 2;
            }
            phraseGiven = true;
            ++i;
        } else if (std::strcmp(argv[i], "--saves") == 0 && i + 1 < argc && argv[i + 1][0]) {
            gSavesFolder = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!phraseGiven && !gLoadFile.empty()) {
        const char* env = std::getenv("KSV_PASS_PHRASE");
        if (env) gAutoplayPassPhrase = env;
    }
    // A relative file is taken from where the runner was started.
    char here[4096];
    if (getcwd(here, sizeof here)) {
        if (!gLoadFile.empty() && gLoadFile[0] != '/') gLoadFile = std::string(here) + "/" + gLoadFile;
        if (!gSaveFile.empty() && gSaveFile[0] != '/') gSaveFile = std::string(here) + "/" + gSaveFile;
        if (!gResaveFile.empty() && gResaveFile[0] != '/')
            gResaveFile = std::string(here) + "/" + gResaveFile;
        if (!gSavesFolder.empty() && gSavesFolder[0] != '/')
            gSavesFolder = std::string(here) + "/" + gSavesFolder;
    }
    if (!PrepareSaveFolder()) return 1;
    setenv("KSV_PLATFORM", "headless", 1);
    gFatalErrorHook = OnFatal;
    gSaveFailedHook = OnSaveFailed;
    gStartupOverride = Play;
    gStartInactive = gAutoplayMinimised;
    char program[] = "kessavar";
    char* args[] = {program, nullptr};
    const int rc = KsvMain(1, args);
    RemoveScratchSaves();
    return rc == 0 && gFailed ? 1 : rc;
}
