// Bomber command 2501's day: its priority chance R(100) and cloud switch
// R(150) drawn first, then its plan; on a day with fewer than 3 raids made in
// a 1943 campaign two plans on airfields at range 300; with fewer than 5 two
// more on towns at range 425 less the scenario. Each plan starts by drawing its
// day and night hours (R(3) twice), the only draws of 3 on a map with nothing
// to attack, so they count the plans.
#include <vector>

#include "ai_fixture.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/data/game_random.h"

namespace {

class BomberCommandPlansRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        CommandPlanningDay();
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudCover[z] = 0;
        gAttackerTargetType = 9;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        gCurrentHQ = 0;
        AiTest::TearDown();
    }
};

TEST_F(BomberCommandPlansRuleTest, FallbackPlansOnADayWithoutRaids) {
    const struct Case {
        const char* name;
        int16_t year, month;
        uint16_t scenario;
        int32_t plans;
    } kCases[] = {
        {"a 1943 campaign", 43, 9, 1, 5},
        {"a 1943 scenario", 43, 9, 101, 3},
        {"a 1944 campaign", 44, 3, 1, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gScenarioId = c.scenario;
        HQ(2501, 0, 900, 500).mandatoryTargetType = -1;
        static std::vector<uint32_t> zeros;
        zeros.assign(4000, 0);
        gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
        AISelectTargets43();
        std::vector<uint32_t> bounds;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            bounds.push_back(gRandom.log[i].bound);
        gRandom.ScriptDraws(nullptr, 0);
        // The priority chance and the cloud switch (after the priority type's
        // own draw, R(3) + 17 in a 1943 campaign), then the plans.
        size_t cloud = 0;
        while (cloud < bounds.size() && bounds[cloud] != 150)
            ++cloud;
        ASSERT_LT(cloud, bounds.size());
        ASSERT_GE(cloud, 1u);
        EXPECT_EQ(bounds[cloud - 1], 100u);
        EXPECT_EQ(cloud, c.year == 43 && c.scenario < 100 ? 2u : 1u);
        int32_t threes = 0;
        for (size_t i = cloud + 1; i < bounds.size(); ++i)
            threes += bounds[i] == 3 ? 1 : 0;
        EXPECT_EQ(threes, 2 * c.plans);
        EXPECT_EQ(gLocation[2501].maxTargetRange, c.year == 43 ? 350 : 525) << "the month's range again";
    }
}

} // namespace
