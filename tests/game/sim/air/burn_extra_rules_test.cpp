// The extra burn of a flying plane above its type's cruise speed and of an attacker on patrol
// station: drop tanks first, then the internal fuel, only what the tanks hold.
#include "game/sim/air/attrition.h"
#include "scripted_rules_fixture.h"

namespace {

class BurnExtraRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kUnit = 1, kType = 1;
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        ClearTestRecordTables();
        Type(kType, CLASS_FIGHTER, 200, 300).durability = 40;
        gPlaneType[kType].fuel = 500;
        BasedUnit(kUnit, kType, 0, 2600, 900, 900);
        gGroup[kUnit].morale = 100;
    }
};

// Each case: one moving plane in clear air, far from home fuel needs; every draw 0 spares it
// fatigue at height, weather and trouble.
TEST_F(BurnExtraRulesTest, AboveCruiseAndOnStation) {
    struct Case {
        const char* name;
        int16_t side;
        uint16_t speed;
        uint8_t onStation;
        int32_t timeStep, fuel, extra;
        int32_t fuelAfter, extraAfter;
    };
    const Case cases[] = {
        {"at cruise: the tick alone", 0, 200, 0, 1, 300, 0, 299, 0},
        {"above cruise: once more", 0, 201, 0, 1, 300, 0, 298, 0},
        {"on station: once more", 0, 200, 1, 1, 300, 0, 298, 0},
        {"above cruise and on station: twice more", 0, 201, 1, 1, 300, 0, 297, 0},
        {"a defender on station burns no more", 1, 200, 1, 1, 300, 0, 299, 0},
        {"drop tanks pay first", 0, 201, 1, 2, 300, 6, 300, 0},
        {"drop tanks short of a tick: the internal fuel pays, the tanks keep theirs", 0, 201, 0, 2, 300, 3, 298, 1},
        {"internal fuel short of a tick is not burned by the extra", 0, 201, 0, 2, 3, 0, 1, 0},
        {"internal fuel of exactly a tick is", 0, 201, 0, 2, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = c.timeStep;
        Flight& f = Fly(1, kUnit, 100, 100, c.side);
        f.speed = c.speed;
        f.onStation = c.onStation;
        f.moveDelay = 0;
        f.minutesAloft = 100;
        f.missionType = MISSION_RETURNING; // no shortfall counts
        Plane& p = gPlane[f.firstPlane];
        p.fuel = c.fuel;
        p.extraFuel = c.extra;
        ScriptAll(0);
        AirborneMinute();
        EXPECT_EQ(p.fuel, c.fuelAfter) << c.name;
        EXPECT_EQ(p.extraFuel, c.extraAfter) << c.name;
    }
}

} // namespace
