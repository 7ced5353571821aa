// After the night bomber command has planned, six intruder requests follow for
// no command, each at R(3) + 21; a bright moon that plans nothing sends none.
// On a map with no target each request leaves its hour draw, its start minute
// and the scorer's two chances in the log, and its hour in the slot it opened.
#include <vector>

#include "ai_fixture.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/data/game_random.h"

namespace {

class NightIntrudersRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gControlMode = 0;
        gYear = 44;
        gMonth = 1;
        gScenarioId = 101;
        gMoonrise = 1200;
        gMoonset = 1300;
        gAttackerTargetType = 9;
        gPlannedRaid = -1;
        HQ(2503, 0, 900, 500).maxTargetRange = 123;
        gCurrentHQ = 2503;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        gCurrentHQ = 0;
        AiTest::TearDown();
    }
};

TEST_F(NightIntrudersRuleTest, SixIntruderRequestsFollowAPlan) {
    const struct Case {
        const char* name;
        int16_t moon;
        uint32_t hourDraw; // of every R(3)
        bool planned;
    } kCases[] = {
        {"moon 10, area raids", 10, 0, true},
        {"moon 10, the last hour drawn 2", 10, 2, true},
        {"moon 17, nothing planned", 17, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gMoonPhase = c.moon;
        // Every draw returns hourDraw (capped below its bound): R1(50) + 24 stays
        // above a moon of 10 and the campaign month 5 leaves the area raids.
        static std::vector<uint32_t> script;
        script.assign(2000, c.hourDraw);
        gRandom.ScriptDraws(script.data(), static_cast<int32_t>(script.size()));
        PlanNightBomberHq();
        std::vector<uint32_t> bounds;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            bounds.push_back(gRandom.log[i].bound);
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(gCurrentHQ, 2503);
        if (!c.planned) {
            EXPECT_EQ(bounds.size(), 1u) << "only R1(50) is drawn";
            continue;
        }
        // Each request: its hour, its start minute, then the two chances of the late scorer.
        std::vector<uint32_t> want;
        for (int32_t j = 0; j < 6; ++j)
            want.insert(want.end(), {3, 60, 400, 99});
        ASSERT_GE(bounds.size(), want.size() + 4);
        // The command's own requests come at set hours: no hour drawn before their minute.
        EXPECT_NE(std::vector<uint32_t>(bounds.end() - static_cast<int32_t>(want.size()) - 4,
                                        bounds.end() - static_cast<int32_t>(want.size())),
                  (std::vector<uint32_t>{3, 60, 400, 99}))
            << "no seventh request";
        EXPECT_EQ(std::vector<uint32_t>(bounds.end() - static_cast<int32_t>(want.size()), bounds.end()), want);
        ASSERT_GE(gPlannedRaid, 1);
        EXPECT_EQ(gRaid[gPlannedRaid].startHour, 21 + static_cast<int32_t>(c.hourDraw));
    }
}

} // namespace
