// The 1943/1944 weight of a ground-troop unit as a target, read from the
// bound of the choice's draw (one candidate: the bound is its weight): size x 10
// in the west (x below 500, y above 700) once the French front has advanced
// twice; size x 5 when it moves (link above 6000) to a front-line place (size
// 102) and is not under capture; else size / 10. A kind-5 unit standing still
// and not under capture weighs nothing.
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/planning_handover.h"
#include "game/ai/target_scoring.h"
#include "game/data/game_random.h"

namespace {

class TroopWeightRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gLastDay = 90;
        gDay = 3;
        gYear = 44;
        gScenarioId = 1;
        gCurrentHQ = 0;
        gPlanReconMissions = gPlanSweepMissions = 0;
        gPlannedRaid = -1;
        gFrontPhase[1] = 0;
        gAttackerTargetType = LOC_TROOPS;
        gRandom.ScriptDraws(nullptr, 0);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        gAttackerTargetType = 0;
        gFrontPhase[1] = 0;
        AiTest::TearDown();
    }
    static std::string Show(const std::vector<uint32_t>& v) {
        std::string s;
        for (uint32_t b : v)
            s += std::to_string(b) + " ";
        return s;
    }
};

TEST_F(TroopWeightRuleTest, TroopUnitWeightsByFrontDestinationAndKind) {
    const struct Case {
        const char* name;
        int16_t x, y, size, phase, link, destSize, capture, kind;
        int64_t weight; // 0: not chosen
    } kCases[] = {
        {"standing, size / 10", 600, 300, 200, 0, 0, 0, 0, 1, 20},
        {"size 9 weighs 0", 600, 300, 9, 0, 0, 0, 0, 1, 0},
        {"to a front-line place, x 5", 600, 300, 200, 0, 6040, 102, 0, 1, 1000},
        {"to a front-line place under capture", 600, 300, 200, 0, 6040, 102, 1, 1, 20},
        {"to a place of size 101", 600, 300, 200, 0, 6040, 101, 0, 1, 20},
        {"link 6000 names no place", 600, 300, 200, 0, 6000, 102, 0, 1, 20},
        {"west after the second French advance, x 10", 499, 701, 200, 2, 0, 0, 0, 1, 2000},
        {"west after one French advance", 499, 701, 200, 1, 0, 0, 0, 1, 20},
        {"at x 500", 500, 701, 200, 2, 0, 0, 0, 1, 20},
        {"at y 700", 499, 700, 200, 2, 0, 0, 0, 1, 20},
        {"kind 5 standing", 600, 300, 200, 0, 0, 0, 0, 5, 0},
        {"kind 5 under capture", 600, 300, 200, 0, 0, 0, 1, 5, 20},
        {"kind 5 on the move", 600, 300, 200, 0, 6040, 101, 0, 5, 20},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Location& dest = Site(40, LOC_AREA, 0, 900, 900, -1);
        dest.size = c.destSize;
        gLocation[0].size = c.destSize; // what a link of 6000 would name
        Location& t = Site(30, LOC_TROOPS, 1, c.x, c.y, -1);
        t.capacity = t.reportedCapacity = 10;
        t.size = c.size;
        t.groundLink = c.link;
        t.captureTimer = c.capture;
        t.facilityName = static_cast<int16_t>(290 + c.kind);
        gFrontPhase[1] = c.phase;

        std::vector<uint32_t> script = {0, 98};
        script.resize(24, 0);
        gRandom.ScriptDraws(script.data(), static_cast<int32_t>(script.size()));
        const int32_t chosen = ScoreTargets43(12, 30, 4);
        std::vector<uint32_t> bounds;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            bounds.push_back(gRandom.log[i].bound);
        gRandom.ScriptDraws(nullptr, 0);

        std::vector<uint32_t> want = {400, 99};
        if (c.weight > 0) want.push_back(static_cast<uint32_t>(c.weight));
        EXPECT_EQ(chosen, c.weight > 0 ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(want));
    }
}


// A reconnaissance request on troops never photographed: R(10) + 100 + the
// photograph's age, x 10 for a unit moving to a front-line place (size 102)
// and not under capture.
TEST_F(TroopWeightRuleTest, AReconnaissanceOfTroopsBoundForTheFrontCountsTenTimes) {
    const struct Case {
        const char* name;
        int16_t link, destSize, capture;
        uint32_t weight;
    } kCases[] = {
        {"to a front-line place, x 10", 6040, 102, 0, 1070},
        {"to a front-line place under capture", 6040, 102, 1, 107},
        {"to a place of size 101", 6040, 101, 0, 107},
        {"standing", 0, 102, 0, 107},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Location& dest = Site(40, LOC_AREA, 0, 900, 900, -1);
        dest.size = c.destSize;
        gLocation[0].size = 0;
        Location& t = Site(30, LOC_TROOPS, 1, 600, 300, -1);
        t.capacity = 10;
        t.reportedCapacity = 0;
        t.reconAge = 7;
        t.size = 200;
        t.groundLink = c.link;
        t.captureTimer = c.capture;
        t.facilityName = 291;

        std::vector<uint32_t> script = {0, 0, 98};
        script.resize(24, 0);
        gRandom.ScriptDraws(script.data(), static_cast<int32_t>(script.size()));
        const int32_t chosen = ScoreTargets43(12, 30, 1);
        std::vector<uint32_t> bounds;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            bounds.push_back(gRandom.log[i].bound);
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(chosen, 30);
        EXPECT_EQ(Show(bounds), Show({400, 10, 99, c.weight}));
    }
}

} // namespace
