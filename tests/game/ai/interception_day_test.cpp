// Hand-planned raids on the built data sets, flown through the real action
// minute with nobody but the computer defending: by day in both games and by
// night in the 1943/44 game, it sends fighters up against the raid, they
// fight, and everything that flew lands.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/weather.h"
#include "tests/game/data/record_fixture.h"

namespace {

struct RaidCase {
    const char* name;
    bool (*load)();
    void (*setup)();
    int16_t year;
    int16_t clock;  // the raid's start
    int16_t early;  // minutes flown before it
    int32_t feints; // raids forming up with it, called off before take-off: busy radio
    bool night;
};

void PrintTo(const RaidCase& c, std::ostream* os) {
    *os << c.name;
}

const RaidCase kRaids[] = {
    {"Day40", LoadScenarioData40, SetupCampaign40, 40, 510, 85, 3, false},
    {"Day43", LoadScenarioData43, SetupCampaign43, 43, 425, 5, 0, false},
    {"Night43", LoadScenarioData43, SetupCampaign43, 43, 1385, 5, 0, true},
};

struct Outcome {
    bool loaded = false;
    int32_t minutes = 0;
    int32_t raidPlanes = 0;
    int32_t sorties = 0;      // the defender's
    int32_t interceptors = 0; // the raid's count at its height
    int32_t interceptFlights = 0;
    int32_t patrolFlights = 0;
    int32_t dayFightersAtNight = 0;
    int32_t lost[2] = {0, 0};
    int32_t flightsLeft = 0;
};

class InterceptionDayTest : public ::testing::TestWithParam<RaidCase> {
  protected:
    static int32_t FindGroup(uint16_t side, uint16_t planeClass, int32_t n) {
        for (int32_t g = 1; g < kGroupSlots; ++g) {
            const Group& grp = gGroup[g];
            if (grp.side != side || grp.planeType < 1 || !IsLocationIndex(grp.base)) continue;
            if (gPlaneType[grp.planeType].planeClass != planeClass || gLocation[grp.base].x < 1) continue;
            if (PlanesByStatus(grp, PLANE_READY) >= n) return g;
        }
        return -1;
    }
    static int32_t Aloft() {
        int32_t n = 0;
        for (int32_t i = 1; i < kFlightSlots; ++i)
            n += gFlight[i].planeType > 0 && gFlight[i].planeCount > 0;
        return n;
    }

    static Outcome Fly(const RaidCase& c) {
        Outcome out;
        // The fight's draws as a fresh program makes them, not where an earlier test left the generator.
        gRandom.CopyStateFrom(RandomGenerator{});
        ClearTestRecordTables();
        std::memset(&gPrefs, 0, sizeof gPrefs);
        std::memset(gFlightHeading, 0, sizeof gFlightHeading);
        std::memset(gFlightPosPrev, 0, sizeof gFlightPosPrev);
        std::memset(gGroupPlaneIndex, 0, sizeof gGroupPlaneIndex);
        gAirCombat = {};
        gTickCount = 0;
        StopSetupsAtTheTurnLoop();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        gQuitGame = gLoadRequest = 0;
        gControlMode = 3;
        gGameSelect = c.year >= 43 ? 1 : 0;
        gYear = c.year;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        out.loaded = c.load();
        if (!out.loaded) return out;
        c.setup();
        gPhaseHook = nullptr;
        gTimeStep = 1;
        gPaused = 0;
        gPrefs.word[PREF_TICK_MS] = 0;
        gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
        std::memset(gFlight, 0, sizeof gFlight);
        std::memset(gFlightPos, 0, sizeof gFlightPos);
        for (Raid& r : gRaid)
            std::memset(&r, 0, sizeof r);
        for (Group& g : gGroup)
            g.raid[0] = g.raid[1] = -1;
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudBase[z] = 30000;
        gClock = static_cast<int16_t>(c.clock - c.early);
        gHour = static_cast<int16_t>(gClock / 60);
        gMinute = static_cast<int16_t>(gClock % 60);
        ComputeDaylight();
        TakeOffAndLand(0);

        const int32_t bombers = FindGroup(0, CLASS_LEVEL_BOMBER, 6);
        const int32_t escorts = c.night ? -1 : FindGroup(0, CLASS_FIGHTER, 6);
        const int32_t defended = FindGroup(1, c.night ? CLASS_NIGHT_FIGHTER : CLASS_FIGHTER, 4);
        EXPECT_GE(bombers, 1);
        EXPECT_GE(defended, 1);
        if (bombers < 1 || defended < 1 || (!c.night && escorts < 1)) return out;
        const Location& home = gLocation[gGroup[bombers].base];
        const Location& target = gLocation[gGroup[defended].base];

        Raid& raid = gRaid[1];
        raid.leadGroup = static_cast<int16_t>(bombers);
        raid.leadFlight = 1;
        raid.primaryTarget = gGroup[defended].base;
        raid.secondaryTarget = -1;
        raid.targetX = target.x;
        raid.targetY = target.y;
        raid.formUpX = home.x;
        raid.formUpY = home.y - 5;
        raid.startMinute = c.clock;
        raid.maxFighterDelay = 5;
        raid.altitude = c.night ? 15000 : 12000;
        raid.night = c.night ? 1 : 0;
        raid.raidKind = c.night ? RAID_NIGHT_BOMBING : RAID_BOMBING;
        for (int32_t r = 2; r <= c.feints + 1; ++r) {
            gRaid[r] = raid;
            gRaid[r].leadFlight = static_cast<int16_t>(r);
            gRaid[r].startMinute = static_cast<int16_t>(c.clock + 30);
        }
        Group& b = gGroup[bombers];
        b.raid[0] = 1;
        // A night raid's level-bomber lead flies as its pathfinder.
        b.raidRole[0] = c.night ? MISSION_PATHFINDER : MISSION_BOMBING;
        if (escorts >= 1) {
            Group& e = gGroup[escorts];
            e.raid[0] = 1;
            e.raidRole[0] = MISSION_CLOSE_ESCORT;
            e.raidAltitude[0] = 0;
        }

        const int32_t sortiesBefore = gSortiesToday[1];
        std::vector<bool> seen(kFlightSlots, false);
        for (; out.minutes < 900 + c.early; ++out.minutes) {
            // The feints are called off before they would take off.
            if (out.minutes == c.early - 1)
                for (int32_t r = 2; r <= c.feints + 1; ++r)
                    FreeRaid(r);
            EXPECT_TRUE(OneMinute());
            for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i) {
                const Flight& f = gFlight[i];
                if (f.planeCount < 1 || gFlightPos[i].side != 1 ||
                    (f.missionType != MISSION_INTERCEPT && f.missionType != MISSION_PATROL)) {
                    seen[i] = false;
                    continue;
                }
                if (!seen[i]) {
                    ++(f.missionType == MISSION_PATROL ? out.patrolFlights : out.interceptFlights);
                    const int32_t cls = gPlaneType[f.planeType].planeClass;
                    if (c.night && cls != CLASS_NIGHT_FIGHTER) ++out.dayFightersAtNight;
                }
                seen[i] = true;
            }
            out.interceptors = std::max<int32_t>(out.interceptors, raid.interceptorCount);
            int32_t inRaid = 0;
            for (int32_t f = 1; f < kFlightSlots; ++f)
                if (gFlight[f].raid == 1 && gFlight[f].planeType > 0) inRaid += gFlight[f].planeCount;
            out.raidPlanes = std::max(out.raidPlanes, inRaid);
            if (out.minutes > 30 + c.early && Aloft() == 0) break;
        }
        out.sorties = gSortiesToday[1] - sortiesBefore;
        out.flightsLeft = Aloft();
        for (const Group& g : gGroup)
            if (g.side <= 1) out.lost[g.side] += g.planesLost;
        return out;
    }
};

TEST_P(InterceptionDayTest, TheComputerDefenderMeetsAHandPlannedRaidAndEverythingLands) {
    const RaidCase& c = GetParam();
    const Outcome out = Fly(c);
    if (!out.loaded) GTEST_SKIP() << "the data set is not built";
    EXPECT_GE(out.raidPlanes, 6);
    EXPECT_LT(out.minutes, 900);
    EXPECT_EQ(out.flightsLeft, 0) << "every flight landed or was lost";
    EXPECT_GE(out.sorties, 2) << "fighters went up";
    EXPECT_GE(out.interceptFlights, 1);
    if (c.feints > 0) {
        EXPECT_GE(out.patrolFlights, 1) << "busy radio puts patrols over the sector airfields";
    }
    EXPECT_GE(out.interceptors, 1) << "and were counted against the raid";
    EXPECT_EQ(out.dayFightersAtNight, 0);
    EXPECT_GE(out.lost[0] + out.lost[1], 1) << "they fought";
}

INSTANTIATE_TEST_SUITE_P(Raids, InterceptionDayTest, ::testing::ValuesIn(kRaids),
                         [](const ::testing::TestParamInfo<RaidCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
