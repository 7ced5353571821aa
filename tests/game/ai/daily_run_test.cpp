// The computer player's overnight processes on the built data sets: a
// fortnight of each game with both sides computer-played.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "game/ai/air_unit_moves.h"
#include "game/ai/alert_setting.h"
#include "game/ai/factory_moves.h"
#include "game/ai/flak_moves.h"
#include "game/ai/mandatory_targets.h"
#include "game/ai/new_groups.h"
#include "game/ai/production_planning.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/setup/scenario_import.h"
#include "game/sim/calendar.h"
#include "game/sim/economy/daily_countdowns.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

struct RunCase {
    const char* name;
    bool (*load)();
    void (*setup)();
    int16_t year;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

const RunCase kRuns[] = {
    {"Campaign40", LoadScenarioData40, SetupCampaign40, 40},
    {"Campaign44", LoadScenarioData44, Campaign44, 44},
};

class DailyRunTest : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override {
        StopSetupsAtTheTurnLoop();
        ClearTestRecordTables();
        gQuitGame = gLoadRequest = 0;
        gControlMode = 3;
        const RunCase& c = GetParam();
        gGameSelect = c.year >= 43 ? 1 : 0;
        gYear = c.year;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        loaded_ = c.load();
        gDay = 3; // the full length
        if (loaded_) c.setup();
        gPhaseHook = nullptr;
    }
    void TearDown() override { gQuitGame = 0; }
    bool loaded_ = false;
};

// Flak guns and balloons of each defender place.
std::vector<int32_t> DefenderGuns() {
    std::vector<int32_t> n(kLocationSlots, 0);
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 1 || l.type == LOC_TROOPS) continue;
        for (int32_t s = 0; s < 10; ++s) {
            const int32_t d = l.deviceSlot[s];
            if ((d >= 61 && d <= 66) || d == 70) n[i] += l.deviceCount[s];
        }
    }
    return n;
}

// The end of day's order of the computer player's processes.
void OvernightProcesses() {
    AIMoveAirUnits();
    AIMoveLuftwaffeUnits();
    AIFlakMove43(500);
    AIGarrisonBases();
    GrowFactories();
    PlanAircraftProduction();
    MoveFactory();
    ReduceTimeDelay();
    AddNewGroups();
    AISetSectorAlerts();
    SetMandatoryTargets();
}

TEST_P(DailyRunTest, AFortnightMovesGroupsAndGunsWithinTheRules) {
    if (!loaded_) GTEST_SKIP() << GetParam().name << ": data set not built";
    std::vector<int16_t> bases(kGroupSlots);
    for (int32_t g = 0; g < kGroupSlots; ++g)
        bases[g] = gGroup[g].base;
    // Heavy guns in the depot: above 99 of them every place the flak pass
    // visits takes the heavy guns it wants from the depot, so the fortnight
    // must move guns, whatever the day's draws.
    constexpr int32_t kHeavyGun = 65, kDepot = 400;
    gDevicePool[kHeavyGun] += kDepot;
    const int32_t depotBefore = gDevicePool[kHeavyGun];
    const std::vector<int32_t> gunsBefore = DefenderGuns();
    int32_t moved = 0;
    for (int32_t day = 0; day < 14; ++day) {
        OvernightProcesses();
        NextDay();
        ++gDay;
        for (int32_t g = 0; g < kGroupSlots; ++g) {
            const Group& grp = gGroup[g];
            if (grp.base == bases[g] || grp.base < 1) continue;
            ++moved;
            bases[g] = grp.base;
            ASSERT_TRUE(IsLocationIndex(grp.base)) << g;
            const Location& to = gLocation[grp.base];
            EXPECT_TRUE(to.type == LOC_PRIMARY_AIRFIELD || to.type == LOC_SECONDARY_AIRFIELD)
                << g << " to " << grp.base;
            EXPECT_EQ(to.side, grp.side) << g << " to " << grp.base;
        }
        int32_t alerts[4] = {};
        for (int32_t g = 0; g < kGroupSlots; ++g) {
            if (gGroup[g].alertType != 4) continue;
            const int16_t hq = GetGroupHQ(g);
            ASSERT_TRUE(hq >= 502 && hq <= 505) << g;
            ++alerts[hq - 502];
        }
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_LE(alerts[s], 1) << s;
        for (int32_t d = 0; d < kDeviceSlots; ++d)
            ASSERT_GE(gDevicePool[d], 0) << d;
    }
    const std::vector<int32_t> gunsAfter = DefenderGuns();
    int32_t placesChanged = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i)
        placesChanged += gunsAfter[i] != gunsBefore[i];
    std::printf("[ note     ] %s: %d group moves, flak changed at %d places\n", GetParam().name, moved,
                placesChanged);
    EXPECT_GT(placesChanged, 0);
    EXPECT_LT(gDevicePool[kHeavyGun], depotBefore) << "no heavy gun left the depot";
    // The 1943/44 defender's moves are the simulation's; the 1940/41 ones are ours.
    if (GetParam().year < 43) {
        EXPECT_GT(moved, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltSets, DailyRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace

namespace {

class ProductionRunTest : public DailyRunTest {};

// By autumn the successors of the start's types are delivered, and lines go over to them.
TEST_P(ProductionRunTest, RetoolsTowardAvailableTypes) {
    if (!loaded_) GTEST_SKIP() << GetParam().name << ": data set not built";
    gDay = 200;
    gMonth = 9;
    std::vector<uint16_t> before(kLocationSlots * 10);
    for (int32_t i = 0; i < kLocationSlots; ++i)
        for (int32_t s = 0; s < 10; ++s)
            before[i * 10 + s] = gLocation[i].deviceSlot[s];
    PlanAircraftProduction();
    int32_t retooled = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i)
        for (int32_t s = 0; s < 10; ++s) {
            const uint16_t d = gLocation[i].deviceSlot[s];
            if (d == before[i * 10 + s]) continue;
            ++retooled;
            ASSERT_EQ(gDevice[d].kind, DEV_FACTORY_MACHINE);
            // Lines may go over a little ahead of the new type's first deliveries.
            const int32_t t = gDevice[d].special3;
            ASSERT_TRUE(t >= 1 && t < 200) << gDevice[d].name;
            EXPECT_LE((gPlaneType[t].availYear - 44) * 12 + gPlaneType[t].availMonth - 9, 4)
                << gDevice[d].name;
            EXPECT_EQ(gLocation[i].slotOutput[s], 5 * gLocation[i].deviceCount[s]);
        }
    std::printf("[ note     ] %s: %d slots retooled\n", GetParam().name, retooled);
    EXPECT_GT(retooled, 0);
}

INSTANTIATE_TEST_SUITE_P(BuiltSets, ProductionRunTest, ::testing::Values(kRuns[1]),
                         [](const ::testing::TestParamInfo<RunCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
