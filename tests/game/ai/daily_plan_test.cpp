// The computer attacker's daily plan on the built data sets: the first day of
// each game with both sides computer-played plans raids of the kinds and
// against the places the date suggests.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ai/planning_handover.h"
#include "game/ai/raid_requests.h"
#include "game/ai/target_selection.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/scenario_import.h"
#include "game/sim/day_cycle.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

struct PlanCase {
    const char* name;
    bool (*load)();
    void (*setup)();
    int16_t year;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

const PlanCase kPlans[] = {
    {"Campaign40", LoadScenarioData40, SetupCampaign40, 40},
    {"Campaign44", LoadScenarioData44, Campaign44, 44},
};

class DailyPlanTest : public ::testing::TestWithParam<PlanCase> {
  protected:
    void SetUp() override {
        const PlanCase& c = GetParam();
        loaded_ = LoadBuiltGame(c.load, c.setup, c.year);
        gCurrentHQ = 0;
        for (int16_t& cloud : gZoneCloudCover)
            cloud = 0;
    }
    void TearDown() override {
        gQuitGame = 0;
        gCurrentHQ = 0;
    }
    bool loaded_ = false;
};

struct Plan {
    int32_t raids = 0;
    std::map<int32_t, int32_t> kinds;       // by RaidKind
    std::map<int32_t, int32_t> targetTypes; // by the primary target's type
    int32_t unmarked = 0, badTimes = 0;
};

Plan TodaysRaids() {
    Plan p;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup < 1) continue;
        ++p.raids;
        ++p.kinds[raid.raidKind];
        if (!IsLocationIndex(raid.primaryTarget)) continue;
        const Location& t = gLocation[raid.primaryTarget];
        ++p.targetTypes[t.type];
        p.unmarked += raid.raidKind != RAID_SWEEP && t.type != LOC_TROOPS && !t.targeted;
        p.badTimes += raid.startHour < 0 || raid.startHour > 26 || raid.startMinuteOfHour < 0 ||
                      raid.startMinuteOfHour > 59;
    }
    return p;
}

TEST_P(DailyPlanTest, TheFirstDayPlansRaidsWithTheirTargetsTaken) {
    ASSERT_TRUE(loaded_);
    AISelectTargets();
    Plan p = TodaysRaids();
    EXPECT_GT(p.raids, 10);
    EXPECT_EQ(p.unmarked, 0) << "every raid's target is marked as taken";
    EXPECT_EQ(p.badTimes, 0);
    EXPECT_EQ(gAiKeepRaidTime, 0);
    EXPECT_EQ(gCurrentHQ, 0);
    if (GetParam().year == 40) {
        // The opening of the battle goes for the airfields.
        const int32_t airfields = p.targetTypes[LOC_PRIMARY_AIRFIELD] + p.targetTypes[LOC_SECONDARY_AIRFIELD];
        EXPECT_GT(airfields * 2, p.raids);
        EXPECT_GT(p.kinds[RAID_BOMBING], 0);
    } else {
        EXPECT_GT(p.kinds[RAID_BOMBING], 0);
        EXPECT_GT(p.kinds[RAID_SWEEP] + p.kinds[RAID_RECON], 0);
    }
}

// The 1940 game's rule: the late commands weigh cloud place by place.
class EarlyDailyPlanTest : public DailyPlanTest {};

TEST_P(EarlyDailyPlanTest, CloudKeepsTheEarlyAttackerHome) {
    ASSERT_TRUE(loaded_);
    for (int16_t& cloud : gZoneCloudCover)
        cloud = 56;
    AISelectTargets();
    EXPECT_EQ(TodaysRaids().raids, 0);
}

std::string PlanName(const ::testing::TestParamInfo<PlanCase>& i) {
    return std::string(i.param.name);
}

INSTANTIATE_TEST_SUITE_P(Games, DailyPlanTest, ::testing::ValuesIn(kPlans), PlanName);
INSTANTIATE_TEST_SUITE_P(Games, EarlyDailyPlanTest, ::testing::Values(kPlans[0]), PlanName);

} // namespace
