// The minute step's clock and the minute checks' patrols on a quiet night, at their thresholds.
#include "air_fixture.h"
#include "game/sim/weather.h"

namespace {

class MovementPassRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER, 200, 250);
        Type(2, CLASS_FIGHTER, 300, 350);
        BasedUnit(1, 1, 0, 2600, 900, 100);
        BasedUnit(2, 2, 1, 100, 200, 200);
        for (uint32_t& r : gRadioActivity)
            r = 0;
    }
    void TearDown() override {
        for (uint32_t& r : gRadioActivity)
            r = 0;
        gTimeStep = 1;
        gDaylight = 100;
    }
};

// The minute passes 59 into the next hour: 60 is taken off once and the hour goes on.
TEST_F(MovementPassRulesTest, TheMinuteRollsOverPast59) {
    struct Case {
        int16_t step, minute, hour;
        int16_t wantMinute, wantHour;
    };
    const Case cases[] = {{1, 58, 10, 59, 10}, {1, 59, 10, 0, 11}, {2, 58, 10, 0, 11}, {1, 59, 23, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        Fly(1, 1, 100, 100).raid = 1; // something aloft, so no idle time is skipped
        gRaid[1].leadGroup = 1;
        gRaid[1].leadFlight = 1;
        AddWaypoint(1, 160, 100);
        gTimeStep = c.step;
        gClock = static_cast<int16_t>(c.hour * 60 + c.minute);
        gHour = c.hour;
        gMinute = c.minute;
        MinuteStep();
        EXPECT_EQ(gMinute, c.wantMinute) << c.minute << " + " << c.step;
        EXPECT_EQ(gHour, c.wantHour) << c.minute << " + " << c.step;
    }
}

// A defender patrol goes home on a quiet night: daylight below 50, no radio in zones 0, 3, 4 and 5
// and no raid lead in sight. Zones 1 and 2 are not listened to.
TEST_F(MovementPassRulesTest, APatrolGoesHomeOnAQuietNight) {
    struct Case {
        const char* name;
        int16_t daylight;
        int32_t radioZone;
        bool visibleLead;
        bool home;
    };
    const Case cases[] = {
        {"daylight 49, silent", 49, -1, false, true},
        {"daylight 50", 50, -1, false, false},
        {"radio in zone 0", 49, 0, false, false},
        {"radio in zone 3", 49, 3, false, false},
        {"radio in zone 4", 49, 4, false, false},
        {"radio in zone 5", 49, 5, false, false},
        {"radio in zone 1 only", 49, 1, false, true},
        {"radio in zone 2 only", 49, 2, false, true},
        {"a raid lead in sight", 49, -1, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        if (c.radioZone >= 0) gRadioActivity[c.radioZone] = 5;
        if (c.visibleLead) {
            Fly(1, 1, 100, 100).raid = 1;
            gFlightPos[1].hidden = 0;
        }
        Flight& p = Fly(201, 2, 200, 220, 1, 2, MISSION_PATROL);
        p.patrolX = 200;
        p.patrolY = 220;
        FlightMinuteChecks();
        EXPECT_EQ(p.missionType == MISSION_RETURNING, c.home) << c.name;
    }
}

} // namespace
