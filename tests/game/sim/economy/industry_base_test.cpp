// Each set's industry base, made when the data set is built, is what the
// recalculation of target values gives on the first day, so an undamaged
// industry scores no damage. Set-ups that start with places already taken
// (the Allied fronts of 1944 hold southern Italy, later Normandy) carry a base
// without those places, so that the attacker scores no points it never
// earned; only Overlord II, whose invasion region starts bombed, starts below
// its base.
#include <ostream>
#include <string>

#include "game/setup/campaign_setups.h"
#include "game/setup/game_reset.h"
#include "game/setup/scenario_import.h"
#include "game/sim/economy/industry_values.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"
#include "economy_fixture.h"

namespace {

struct BaseCase {
    const char* name;
    bool (*load)();
    void (*setup)();
    int16_t year;
    bool history; // the raids before the first day damaged places
};

std::ostream& operator<<(std::ostream& os, const BaseCase& c) {
    return os << c.name;
}

class IndustryBase : public ::testing::TestWithParam<BaseCase> {};

} // namespace

TEST_P(IndustryBase, IsTheFirstDaysIndustryValue) {
    const BaseCase& c = GetParam();
    // Each set-up starts as from the start-up menu, not from the game an earlier case set up.
    ResetGameData();
    gRandom.CopyStateFrom(RandomGenerator{});
    ClearEconomyTables();
    gGameSelect = c.year >= 43 ? 1 : 0;
    gYear = c.year;
    gControlMode = 3;
    SetDataFolders(KSV_RUNTIME_DIR, "");
    if (!c.load()) GTEST_SKIP() << "the data set is not built";
    gDay = 3;
    StopSetupsAtTheTurnLoop();
    c.setup();
    gPhaseHook = nullptr;
    gQuitGame = 0;
    if (c.history)
        EXPECT_LT(gIndustryValue, GetIndustryBase());
    else
        EXPECT_EQ(gIndustryValue, GetIndustryBase());
    // Every supplying industry stands at or above its reference.
    for (int32_t t : {7, 11, 13, 14, 15, 16})
        EXPECT_GE(gTargetTypeValue[t], gTargetTypeReference[t]) << t;
}

INSTANTIATE_TEST_SUITE_P(
    AllSetups, IndustryBase,
    ::testing::Values(BaseCase{"Campaign40", LoadScenarioData40, SetupCampaign40, 40, false},
                      BaseCase{"Campaign41", LoadScenarioData41, SetupCampaign41, 41, false},
                      BaseCase{"Campaign43", LoadScenarioData43, SetupCampaign43, 43, false},
                      BaseCase{"Campaign44", LoadScenarioData44, Campaign44, 44, false},
                      BaseCase{"JetAge44", LoadScenarioData44, SetupJetAge44, 44, false},
                      BaseCase{"Avalanche", LoadScenarioData43, SetupAvalanche, 43, false},
                      BaseCase{"Nachtjagd1", LoadScenarioData43, SetupNachtjagd1, 43, false},
                      BaseCase{"Nachtjagd2", LoadScenarioData44, SetupNachtjagd2, 44, false},
                      BaseCase{"Nachtjagd3", LoadScenarioData44, SetupNachtjagd3, 44, false},
                      BaseCase{"BigWeek", LoadScenarioData44, SetupBigWeek, 44, false},
                      BaseCase{"OilOffensive1", LoadScenarioData44, SetupOilOffensive1, 44, false},
                      BaseCase{"OilOffensive2", LoadScenarioData44, SetupOilOffensive2, 44, false},
                      BaseCase{"Overlord1", LoadScenarioData44, SetupOverlord1, 44, false},
                      BaseCase{"Overlord2", LoadScenarioData44, SetupOverlord2, 44, true},
                      BaseCase{"Introductory", LoadScenarioData43, SetupIntroductory, 43, false}),
    [](const ::testing::TestParamInfo<BaseCase>& p) { return std::string(p.param.name); });
