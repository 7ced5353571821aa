// Full daylight of the next morning sends every flight on the map straight home, raid flights
// over enemy ground included.
#include <vector>

#include "air_fixture.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/fuel_range.h"

namespace {

class SendAllFlightsHomeRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        for (Raid& r : gRaid)
            r.startMinute = 0;
        Type(1, CLASS_LEVEL_BOMBER);
        BasedUnit(1, 1, 0, 2600, 900, 100);
        // Raid 5's form-up point, the way back that a plain return would take.
        Raid& r = gRaid[5];
        r.leadGroup = 1;
        r.formUpX = r.outbound3X = r.outbound2X = r.outbound1X = 900;
        r.formUpY = 200;
        r.outbound3Y = 300;
        r.outbound2Y = 400;
        r.outbound1Y = 500;
        Flight& f = Fly(201, 1, 900, 600, 0, 2, MISSION_BOMBING);
        f.raid = 5;
        Fly(202, 1, 0, 600, 0, 1, MISSION_BOMBING); // off the map: x 0
        Fly(203, 1, 900, 0, 0, 1, MISSION_BOMBING); // y 0
        // From 1943 the ground east of x 550 and north of y 750 is not the attacker's airspace.
        gYear = 43;
    }
    void TearDown() override {
        gYear = 40;
        AirTest::TearDown();
    }
    static bool SentHome(int32_t i) {
        const Flight& f = gFlight[i];
        return f.missionType == MISSION_RETURNING && f.routedHome == 1 && f.wayX[0] == 900 && f.wayY[0] == 100 &&
               f.wayX[1] == 0;
    }
};

TEST_F(SendAllFlightsHomeRulesTest, EveryFlightOnTheMapGoesStraightToItsBase) {
    SendAllFlightsHome();
    EXPECT_TRUE(SentHome(201)) << "no way back over the form-up point (900, 200)";
    EXPECT_EQ(gFlight[202].missionType, MISSION_BOMBING);
    EXPECT_EQ(gFlight[203].missionType, MISSION_BOMBING);
}

// Only after midnight (clock above 1440) in full daylight (above 99), and before noon (2160).
TEST_F(SendAllFlightsHomeRulesTest, OnlyInFullDaylightOfTheNextMorning) {
    struct Case {
        int16_t clock;
        uint16_t daylight;
        bool sent;
    };
    const Case cases[] = {{1441, 100, true}, {1440, 100, false}, {1441, 99, false}, {2159, 100, true},
                          {2160, 100, false}};
    for (const Case& c : cases) {
        SetUp();
        gClock = c.clock;
        gDaylight = c.daylight;
        AllRaidsComplete();
        EXPECT_EQ(SentHome(201), c.sent) << c.clock << " " << c.daylight;
    }
}

} // namespace
