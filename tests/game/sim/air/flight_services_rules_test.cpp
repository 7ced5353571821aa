// A flight's best skill: the largest (100 - fatigue / 4) x skill / 100 over the pilots of its
// flying planes, worked out by hand.
#include <vector>

#include "air_fixture.h"

namespace {

class FlightServicesRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_FIGHTER, 300, 350);
        BasedUnit(1, 1, 1, 100, 200, 200);
    }
};

TEST_F(FlightServicesRulesTest, BestSkillLessAQuarterOfTheFatigueInPerCent) {
    struct Case {
        const char* name;
        std::vector<int32_t> skill, fatigue;
        int32_t best;
    };
    const Case cases[] = {
        {"skill 80, fatigue 40", {80}, {40}, (100 - 10) * 80 / 100},
        {"skill 80, fatigue 3", {80}, {3}, 80},
        {"skill 80, fatigue 4", {80}, {4}, 99 * 80 / 100},
        {"the fresher of two", {80, 70}, {100, 0}, 70},
    };
    for (const Case& c : cases) {
        const int32_t n = static_cast<int32_t>(c.skill.size());
        Flight& f = Fly(1, 1, 150, 150, 1, n);
        int32_t p = f.firstPlane;
        for (int32_t k = 0; k < n; ++k) {
            gPilot[gPlane[p].pilot].skill = static_cast<decltype(gPilot[0].skill)>(c.skill[k]);
            gPilot[gPlane[p].pilot].fatigue = static_cast<decltype(gPilot[0].fatigue)>(c.fatigue[k]);
            p = gPlane[p].nextPlane;
        }
        EXPECT_EQ(CalcFlightBestSkill(1), c.best) << c.name;
        EXPECT_EQ(f.bestSkill, c.best) << c.name;
    }
}

} // namespace
