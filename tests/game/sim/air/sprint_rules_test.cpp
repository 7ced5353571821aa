// A late night fighter that finds its quarry in the hunt sprints at full speed for five minutes.
#include <vector>

#include "game/data/game_random.h"
#include "game/sim/air/air_search.h"
#include "scripted_draws.h"
#include "target_fixture.h"

namespace {

class SprintRulesTest : public TargetTest {
  protected:
    static constexpr int32_t kHunters = 5, kF = 201, kE = 202;
    void TearDown() override { ScriptedDraws::End(); }
    ScriptedDraws draws_;
};

// At night, four bombers of detection 2 and one hunter a cell away: the hunt's draws all pass
// (Random(150) jamming, Random(106) 0, RandomFrom1(3) 1, RandomFrom1(100) 1, Random(8000) 1,
// Random(1000) 1, Random(25) 0 below Random(1 + 50) 1), and the hunter attacks.
TEST_F(SprintRulesTest, ALateNightFighterSprintsAfterAFind) {
    struct Case {
        const char* name;
        int16_t type;
        uint16_t cls;
        uint8_t minutes;
    };
    const Case cases[] = {
        {"night fighter of type 201", 201, CLASS_NIGHT_FIGHTER, 5},
        {"night fighter of type 200", 200, CLASS_NIGHT_FIGHTER, 0},
        {"day fighter of type 201", 201, CLASS_FIGHTER, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 40;
        gControlMode = 1;
        Type(c.type, c.cls, 300, 420).durability = 20;
        BasedUnit(kHunters, c.type, 1, 120, 60, 60);
        Flight& f = Fly(kF, kBombers, 100, 100, 0, 4);
        f.detection = 2;
        Flight& e = Fly(kE, kHunters, 101, 100, 1, 1, MISSION_INTERCEPT);
        e.bestSkill = 50;
        ASSERT_EQ(e.speed, 300) << c.name;
        ScriptedDraws::Script({0, 0, 0, 0, 1, 1, 0, 1});
        AirSearchUnit(kF);
        const std::vector<uint32_t> b = ScriptedDraws::Bounds(8);
        EXPECT_EQ(b, (std::vector<uint32_t>{150, 106, 3, 100, 8000, 1000, 25, 51})) << c.name;
        EXPECT_EQ(gFlight[kE].fullSpeedMinutes, c.minutes) << c.name;
        EXPECT_EQ(gFlight[kE].speed, c.minutes == 5 ? 420 : 300) << c.name << ": full speed while sprinting";
    }
}

} // namespace
