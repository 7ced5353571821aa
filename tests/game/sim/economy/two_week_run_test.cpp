// Two weeks of each game with the overnight processes on the built data set:
// planes and pilots stay consistent, pools stay positive, deliveries follow
// the data, and the same start plays the same fortnight.
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/scenario_import.h"
#include "ui/start/select_campaign_43.h"
#include "game/sim/calendar.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"
#include "game/sim/day_cycle.h"
#include "game/sim/economy/daily_countdowns.h"
#include "game/sim/economy/defender_moves.h"
#include "game/sim/economy/industry_values.h"
#include "game/sim/economy/oil.h"
#include "game/sim/economy/pilots_morale.h"
#include "game/sim/economy/production.h"
#include "game/sim/economy/refits.h"
#include "game/sim/economy/repair.h"
#include "game/sim/economy/type_upgrades.h"
#include "economy_fixture.h"
#include "tests/game/sim/sim_fixture.h"

namespace {

// The overnight processes in the order the end of day runs them.
void Overnight() {
    // Apart from RecalcTargetValues, these calls keep the relative order that the EndOfDayList
    // test expects, with the steps for unit moves and divisions left out. A change to that order
    // has to be repeated here.
    FoldEmptyDetachments();
    TallyGroupPlanes(-1);
    RebuildLocationIndex();
    FighterAdvance();
    // Two calls in a row are intended: the end of day list also runs this step twice.
    OilOperations();
    OilOperations();
    AddPilotReplacements();
    ClearDailyPilotCounts();
    Production();
    UpgradePlaneType();
    RefitAircraft();
    AdjustMorale(1);
    AssignPilotsToPlanes();
    ReduceTimeDelay();
    RefreshRosterCounts();
    RepairDamage();
    RecalcTargetValues();
    // Conversions and refits change which planes a unit holds, so the counts are taken again
    // before Check compares them with the plane table.
    TallyGroupPlanes(-1);
}

// Aircraft the data schedules for today, by type.
void AddScheduled(std::vector<int32_t>& expected) {
    // Before 1943 deliveries come on even days of the month only; from 1943 they come daily.
    if (gDayOfMonth % 2 != 0 && gYear < 43) return;
    for (int32_t t = 1; t <= 498; ++t) {
        const PlaneType& p = gPlaneType[t];
        if (!PlaneTypeInService(t) || p.planeClass == CLASS_ELECTRONIC_WARFARE) continue;
        // An end year or month of zero means no end. The end month itself still delivers: with an
        // end of 5/43, May 1943 counts and June does not.
        if (p.endYear != 0 && p.endMonth != 0 &&
            (gYear > p.endYear || (gYear == p.endYear && gMonth > p.endMonth)))
            continue;
        // Slots 0 to 4 hold 1940 to 1944, and slot 5 serves 1945 and later.
        expected[static_cast<size_t>(t)] += p.yearOutput[gYear - 40 < 5 ? gYear - 40 : 5];
    }
}

// Folds every byte of the campaign block and the four tables into one number by xor and multiply,
// so both values and their order count. Two runs give the same digest when these tables match byte
// for byte, padding included.
uint64_t Digest() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&gCampaignBlock, sizeof gCampaignBlock);
    mix(gLocation, sizeof gLocation);
    mix(gGroup, sizeof gGroup);
    mix(gPlane, sizeof(Plane) * kPlaneSlots);
    mix(gPilot, sizeof(Pilot) * kPilotSlots);
    return h;
}

struct RunCase {
    const char* name;
    // A false result makes Play return 0, which the test reads as a data set that is not built.
    bool (*load)();
    void (*setup)();
    int16_t year;
};

// Without this operator gtest would print a case as raw bytes.
std::ostream& operator<<(std::ostream& os, const RunCase& c) {
    return os << c.name;
}

class TwoWeekRun : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override {
        ClearEconomyTables();
        // In mode 3 both sides are the computer's, so no unit is held back by a player's choice of
        // type.
        gControlMode = 3;
        gGameSelect = GetParam().year >= 43 ? 1 : 0;
        gYear = GetParam().year;
        SetDataFolders(KSV_RUNTIME_DIR, "");
    }

    // Loads and sets up the game and plays fourteen evenings; checks every evening.
    uint64_t Play() {
        // The tables, game and year are set again although SetUp did so, because Play runs twice
        // in one test and the first run has changed them all.
        ClearEconomyTables();
        gGameSelect = GetParam().year >= 43 ? 1 : 0;
        gYear = GetParam().year;
        if (!GetParam().load()) return 0;
        gDay = 3;
        StopSetupsAtTheTurnLoop();
        GetParam().setup();
        // The hook and the quit flag are cleared once the set-up has returned, so that neither
        // carries over into the evenings below.
        gPhaseHook = nullptr;
        gQuitGame = 0;
        // The expected totals start from what the set-up has already booked, and AddScheduled adds
        // each day's deliveries to them.
        std::vector<int32_t> received(gPlanesReceived, gPlanesReceived + 500);
        int64_t before = 0, after = 0;
        for (int32_t r : received)
            before += r;
        for (int32_t day = 0; day < 14; ++day) {
            // This must come before Overnight and NextDay, because it reads today's date to decide
            // what is due.
            AddScheduled(received);
            Overnight();
            Check(day);
            NextDay();
            ++gDay;
        }
        for (int32_t r : gPlanesReceived)
            after += r;
        // Without this check a data set that delivers nothing would pass the comparisons below.
        EXPECT_GT(after, before);
        for (int32_t t = 1; t < 500; ++t) {
            // Lines may add more; scheduled deliveries alone come as the data says.
            if (t < 200 && gProductionLine[t].device != 0) {
                EXPECT_GE(gPlanesReceived[t], received[static_cast<size_t>(t)]) << t;
            } else {
                EXPECT_EQ(gPlanesReceived[t], received[static_cast<size_t>(t)]) << t;
            }
        }
        return Digest();
    }

    // A failed ASSERT leaves only this function, so Play goes on to the next evening and later
    // days can report too.
    static void Check(int32_t day) {
        for (int32_t t = 0; t < 500; ++t) {
            ASSERT_GE(gPlanePool[t], 0) << "day " << day << " type " << t;
            ASSERT_GE(gDevicePool[t], 0) << "day " << day << " device " << t;
        }
        std::vector<int32_t> inGroup(kGroupSlots, 0);
        for (int32_t i = 0; i < kPlaneSlots; ++i) {
            const Plane& p = gPlane[i];
            // Free slots are passed over, so old group or pilot numbers left in them do not count.
            if (p.status == PLANE_FREE) continue;
            if (IsGroupIndex(p.group)) ++inGroup[static_cast<size_t>(p.group)];
            if (p.pilot >= 0) {
                ASSERT_TRUE(IsPilotIndex(p.pilot)) << i;
                ASSERT_EQ(gPilot[p.pilot].plane, i) << "day " << day << " plane " << i;
            }
        }
        // The link is checked from the pilot's side as well, because the loop above cannot see a
        // pilot who names a plane that names someone else.
        for (int32_t i = 0; i < kPilotSlots; ++i) {
            const Pilot& p = gPilot[i];
            if (p.plane < 0 || p.status == PILOT_FREE) continue;
            ASSERT_TRUE(IsPlaneIndex(p.plane)) << i;
            ASSERT_EQ(gPlane[p.plane].pilot, i) << "day " << day << " pilot " << i;
        }
        // Units with more than 255 planes are not compared; 255 is the most that one byte can
        // hold.
        for (int32_t g = 0; g < kGroupSlots; ++g)
            if (inGroup[static_cast<size_t>(g)] <= 255) {
                ASSERT_EQ(gGroup[g].planeCount, inGroup[static_cast<size_t>(g)])
                    << "day " << day << " group " << g;
            }
    }
};

} // namespace

TEST_P(TwoWeekRun, StaysConsistentAndPlaysTheSameTwice) {
    RandomMark mark;
    // The generator's state is saved before the first run and put back before the second, so both
    // draw the same numbers. Without that the digests would differ by chance.
    mark.Save();
    const uint64_t first = Play();
    if (first == 0) GTEST_SKIP() << "the data set is not built";
    mark.Restore();
    const uint64_t second = Play();
    EXPECT_EQ(first, second);
    std::printf("[ digest   ] %s %016llx\n", GetParam().name, static_cast<unsigned long long>(first));
}

INSTANTIATE_TEST_SUITE_P(Campaigns, TwoWeekRun,
                         ::testing::Values(RunCase{"Campaign40", LoadScenarioData40, SetupCampaign40, 40},
                                           RunCase{"Campaign43", LoadScenarioData43, SetupCampaign43, 43}),
                         [](const ::testing::TestParamInfo<RunCase>& p) {
                             // gtest accepts only letters, digits and underscores here, so the
                             // names in the cases must stay free of spaces.
                             return std::string(p.param.name);
                         });
