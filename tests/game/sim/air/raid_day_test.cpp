// A raid put into the tables by hand on the built 1940 data set: bombers
// with a close escort against a defender's airfield and a squadron scrambled
// against it, launched, flown, fought and landed through the real action
// minute; the day's tallies count what happened, the same way every run.
#include <algorithm>
#include <cstring>
#include <vector>

#include "air_fixture.h"
#include "game/setup/campaign_setups.h"
#include "game/data/game_random.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/calendar.h"
#include "game/sim/weather.h"

namespace {

// Carries the outcome of one simulated day from FlyTheDay to the test, which flies that day twice
// from one saved random state and compares the two. FlyTheDay clears the shared global tables,
// loads the data set, books a raid in slot 1 by hand, then steps OneMinute until the sky is empty
// and sums up the tallies. The order matters: clearing comes before the load, and the raid is
// booked after the campaign setup.
struct DayResult {
    bool loaded = false;
    int32_t minutes = 0;
    // raidPlanes and leadPlanes are peaks seen at the end of a minute, while launched is the
    // raid's own tally; scrambled holds 0 or 1.
    int32_t launched = 0, scrambled = 0, raidPlanes = 0, leadPlanes = 0;
    int32_t lost = 0, lostOnGround = 0, typeLosses = 0;
    int32_t killed = 0, groupKia = 0;
    int32_t sorties[2] = {0, 0};
    int32_t flightsLeft = 0;
    std::vector<int32_t> planes; // status, damage and fuel of every plane of the three units
};

class RaidDayTest : public ::testing::Test {
  protected:
    // Returns the lowest-numbered unit that fits, or -1. It reads the tallies of ready planes, so
    // they must be up to date before the call.
    static int32_t FindGroup(uint16_t side, uint16_t planeClass, int32_t n, int32_t except = -1) {
        for (int32_t g = 1; g < kGroupSlots; ++g) {
            const Group& grp = gGroup[g];
            // Type and base are checked here because the next line uses both as table indices.
            if (g == except || grp.side != side || grp.planeType < 1 || !IsLocationIndex(grp.base)) continue;
            if (gPlaneType[grp.planeType].planeClass != planeClass || gLocation[grp.base].x < 1) continue;
            if (PlanesByStatus(grp, PLANE_READY) >= n) return g;
        }
        return -1;
    }

    // Counts flights, not planes; a slot needs both a type and planes left to count.
    static int32_t Aloft() {
        int32_t n = 0;
        for (int32_t i = 1; i < kFlightSlots; ++i)
            n += gFlight[i].planeType > 0 && gFlight[i].planeCount > 0;
        return n;
    }

    // The generator is copied from start, which stays unchanged and can begin another identical
    // day. On an early return the tallies are still zero.
    static DayResult FlyTheDay(const RandomGenerator& start) {
        DayResult out;
        gRandom.CopyStateFrom(start);
        ClearTestRecordTables();
        // Whatever earlier tests left in the action-phase state is cleared.
        std::memset(&gPrefs, 0, sizeof gPrefs);
        std::memset(gFlightHeading, 0, sizeof gFlightHeading);
        std::memset(gFlightPosPrev, 0, sizeof gFlightPosPrev);
        std::memset(gGroupPlaneIndex, 0, sizeof gGroupPlaneIndex);
        gAirCombat = {};
        gTickCount = 0; // the cloud cadence counts ticks
        StopSetupsAtTheTurnLoop();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        gQuitGame = gLoadRequest = 0;
        gControlMode = 3;
        gGameSelect = 0;
        gYear = 40;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        out.loaded = LoadScenarioData40();
        if (!out.loaded) return out;
        SetupCampaign40();
        gTimeStep = 1;
        gPaused = 0;
        gPrefs.word[PREF_TICK_MS] = 0;
        gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
        std::memset(gFlight, 0, sizeof gFlight);
        std::memset(gFlightPos, 0, sizeof gFlightPos);
        // A zeroed raid has lead group 0, which reads as a free slot.
        for (Raid& r : gRaid)
            std::memset(&r, 0, sizeof r);
        // Bookings are emptied with -1, not 0.
        for (Group& g : gGroup)
            g.raid[0] = g.raid[1] = -1;
        // The launch weighs the weather only for raids at or above the cloud base, so 30000 starts
        // well clear of the raid's 12000 ft.
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudBase[z] = 30000;
        // The clock counts minutes from midnight, 7 x 60 = 420, and must agree with the hour and
        // minute set below.
        gClock = 420; // 07:00
        gHour = 7;
        gMinute = 0;
        ComputeDaylight();
        TakeOffAndLand(0); // the morning's tallies of ready planes

        const int32_t bombers = FindGroup(0, CLASS_LEVEL_BOMBER, 3);
        const int32_t escorts = FindGroup(0, CLASS_FIGHTER, 3);
        const int32_t defenders = FindGroup(1, CLASS_FIGHTER, 4);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; the test for -1 below does the leaving.
        EXPECT_GE(bombers, 1);
        EXPECT_GE(escorts, 1);
        EXPECT_GE(defenders, 1);
        if (bombers < 1 || escorts < 1 || defenders < 1) return out;
        const int32_t defenderBase = gGroup[defenders].base;
        const Location& home = gLocation[gGroup[bombers].base];
        const Location& target = gLocation[defenderBase];

        Raid& raid = gRaid[1];
        raid.leadGroup = static_cast<int16_t>(bombers);
        // The loop below watches flight 1 as the lead, so this number and its index there must
        // match.
        raid.leadFlight = 1;
        raid.primaryTarget = static_cast<int16_t>(defenderBase);
        raid.secondaryTarget = -1;
        raid.targetX = target.x;
        raid.targetY = target.y;
        raid.formUpX = home.x;
        raid.formUpY = home.y - 5;
        // 07:05, five minutes after the clock starts.
        raid.startMinute = 425;
        raid.maxFighterDelay = 5;
        raid.altitude = 12000;
        Group& b = gGroup[bombers];
        b.raid[0] = 1;
        b.raidRole[0] = MISSION_BOMBING;
        b.raidDelay[0] = 0;
        Group& e = gGroup[escorts];
        e.raid[0] = 1;
        e.raidRole[0] = MISSION_CLOSE_ESCORT;
        // No delay and no altitude offset make the escort take off in the lead's tick and fly with
        // it.
        e.raidDelay[0] = 0;
        e.raidAltitude[0] = 0;

        bool scrambled = false;
        // Taken after the morning's landing pass, so only sorties of the minutes flown below are
        // counted.
        const int32_t sortiesBefore[2] = {gSortiesToday[0], gSortiesToday[1]};
        // The cap of 900 minutes runs to 22:00. Leaving by the break keeps minutes below 900,
        // which is how the test tells a finished day from one cut off.
        for (; out.minutes < 900; ++out.minutes) {
            EXPECT_TRUE(OneMinute());
            // Scramble the squadron once the raid is on its way.
            if (!scrambled && gFlight[1].planeCount > 0) {
                if (uint8_t* t = PlanesByStatusRef(gGroup[defenders], PLANE_ASSIGNED)) *t = 4;
                // At one minute's readiness, so that it meets the raid before the target.
                gGroup[defenders].alertType = 5;
                FormInterceptFlight(defenders, 1);
                scrambled = true;
            }
            // The sky is also empty before the 07:05 start, so the first half hour must not end
            // the day.
            if (out.minutes > 30 && Aloft() == 0) break;
            int32_t inRaid = 0;
            for (int32_t f = 1; f < kFlightSlots; ++f)
                if (gFlight[f].raid == 1 && gFlight[f].planeType > 0) inRaid += gFlight[f].planeCount;
            // The highest count is kept because flights shrink as planes are lost or land: three
            // bombers and three escorts aloft together give 6, whatever remains later.
            out.raidPlanes = std::max(out.raidPlanes, inRaid);
            out.leadPlanes = std::max<int32_t>(out.leadPlanes, gFlight[1].planeCount);
        }
        out.launched = raid.planesLaunched;
        out.scrambled = scrambled;
        out.flightsLeft = Aloft();
        for (int32_t s = 0; s < 2; ++s) {
            out.sorties[s] = gSortiesToday[s] - sortiesBefore[s];
            out.killed += gPilotsKilledToday[s];
        }
        for (int32_t t = 0; t < 500; ++t)
            out.typeLosses += gTypeLossesToday[t];
        // The computer defender sends its own squadrons too: every unit's losses count.
        for (const Group& g : gGroup) {
            out.lost += g.planesLost;
            out.lostOnGround += g.lostOnGround;
            out.groupKia += g.pilotsKia;
        }
        // Planes are read in index order, three values each, so two runs can be compared element
        // by element.
        for (uint32_t i = 1; i < gPlaneCount; ++i) {
            const Plane& p = gPlane[i];
            if (p.group != bombers && p.group != escorts && p.group != defenders) continue;
            out.planes.push_back(p.status);
            out.planes.push_back(p.damage);
            out.planes.push_back(p.fuel);
        }
        return out;
    }
};

TEST_F(RaidDayTest, AHandPlannedRaidFliesFromTakeOffToLandingTheSameWayEveryRun) {
    // Saved once before either run, since flying the day moves the global generator on.
    RandomGenerator start;
    start.CopyStateFrom(gRandom);

    const DayResult first = FlyTheDay(start);
    if (!first.loaded) GTEST_SKIP() << "the 1940 data set is not built";
    EXPECT_LT(first.minutes, 900);
    EXPECT_EQ(first.flightsLeft, 0) << "every flight landed or was lost";
    EXPECT_GE(first.launched, 3);
    EXPECT_EQ(first.launched, first.raidPlanes) << "the escort is among the raid's launched planes";
    EXPECT_GT(first.raidPlanes, first.leadPlanes) << "the escort flew too";
    EXPECT_TRUE(first.scrambled);
    // Holds only if no other plane of the attacking side flew and the whole raid was aloft
    // together at some minute.
    EXPECT_EQ(first.sorties[0], first.raidPlanes);
    EXPECT_GE(first.sorties[1], 1);
    EXPECT_GE(first.lost, 1) << "the fight cost planes";
    // The raid bombs the defenders' base: planes destroyed there count among their type's losses too.
    EXPECT_EQ(first.typeLosses, first.lost + first.lostOnGround);
    // Two separate counts of the same deaths, by side and by unit, must agree.
    EXPECT_EQ(first.killed, first.groupKia);

    // Flown on top of what the first run left in the globals, so state that FlyTheDay fails to
    // reset can show up as a difference.
    const DayResult second = FlyTheDay(start);
    EXPECT_EQ(second.minutes, first.minutes);
    EXPECT_EQ(second.lost, first.lost);
    EXPECT_EQ(second.killed, first.killed);
    EXPECT_EQ(second.planes, first.planes);
}

} // namespace
