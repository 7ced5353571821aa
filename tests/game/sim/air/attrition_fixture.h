// The attacker's level bombers (unit 1) and the defender's fighters (unit 2) at bases of their own,
// steady crews both, for the rules of the minute in the air.
#pragma once

#include "air_fixture.h"

class AttritionTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER).durability = 40;
        Type(2, CLASS_FIGHTER).durability = 40;
        BasedUnit(1, 1, 0, 2600, 900, 900);
        BasedUnit(2, 2, 1, 100, 50, 50);
        gGroup[1].morale = 100; // steady crews: no mechanical trouble
        gGroup[2].morale = 100;
    }
};
