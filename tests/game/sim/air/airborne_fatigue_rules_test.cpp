// The minute in the air for one plane: its pilot's fatigue by altitude and
// darkness, a low flight lost from view in the dark, and the cloud gate of the
// low crash, worked out by hand with the draws fixed.
#include <vector>

#include "game/sim/air/attrition.h"
#include "scripted_rules_fixture.h"

namespace {

class AirborneFatigueRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kUnit = 1, kType = 1;
    // Cleared tables; one flying level bomber held back by its stream delay (no fuel upkeep), its pilot of
    // skill 50 and fatigue 70 (no fatigue point settles into the level within a minute), in zones of the
    // given cloud cover; the unit's morale 100.
    static Plane& Lone(int32_t altitude, int16_t cover) {
        ClearTestRecordTables();
        Type(kType, CLASS_LEVEL_BOMBER).durability = 40;
        BasedUnit(kUnit, kType, 0, 2600, 900, 900);
        gGroup[kUnit].morale = 100;
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudCover[z] = cover;
        Flight& f = Fly(1, kUnit, 100, 100);
        f.altitude = f.orderedAltitude = static_cast<uint16_t>(altitude);
        f.moveDelay = 5;
        f.minutesAloft = 100;
        Plane& p = gPlane[f.firstPlane];
        gPilot[p.pilot].fatigue = 70;
        gPilot[p.pilot].fatiguePoints = 0;
        return p;
    }
};

// Each minute in the air gives 10 fatigue points a minute of the time step, 20 more when Random(1000) is
// above the altitude, 10 more when Random(100) is above the daylight.
TEST_F(AirborneFatigueRulesTest, FatigueByAltitudeAndDarkness) {
    struct Case {
        const char* name;
        int32_t altitude;
        int16_t daylight;
        int32_t timeStep;
        uint32_t altitudeDraw, daylightDraw;
        int32_t points;
    };
    const Case cases[] = {
        {"high, by day", 900, 60, 1, 900, 60, 10},
        {"Random(1000) above the altitude", 900, 60, 1, 901, 60, 30},
        {"Random(100) above the daylight", 900, 60, 1, 900, 61, 20},
        {"both", 900, 60, 1, 901, 61, 40},
        {"both, two minutes a tick", 900, 60, 2, 901, 61, 80},
    };
    for (const Case& c : cases) {
        Plane& p = Lone(c.altitude, 0);
        const int32_t pilot = p.pilot;
        gDaylight = c.daylight;
        gTimeStep = c.timeStep;
        // Then: no low-flight loss of view, no weather (Random(18000)), no trouble (Random(50) 0), no low
        // crash (RandomFrom1(1000) 1).
        Script({c.altitudeDraw, c.daylightDraw, 0, 17999, 0, 0});
        AirborneMinute();
        EXPECT_EQ(gPilot[pilot].fatiguePoints, c.points) << c.name;
        EXPECT_EQ(gPilot[pilot].fatigue, 70) << c.name;
        const std::vector<uint32_t> b = Bounds();
        ASSERT_GE(b.size(), 2u) << c.name;
        EXPECT_EQ(b[0], 1000u) << c.name;
        EXPECT_EQ(b[1], 100u) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Below 1000 ft, when Random(50) is above the daylight, the flight is lost from view (detection 0).
TEST_F(AirborneFatigueRulesTest, ALowFlightIsLostFromViewInTheDark) {
    struct Case {
        const char* name;
        int32_t altitude;
        uint32_t draw;
        uint8_t detection;
    };
    const Case cases[] = {
        {"999 ft, Random(50) 41 above 40", 999, 41, 0},
        {"999 ft, Random(50) at 40", 999, 40, 3},
        {"1000 ft", 1000, 41, 3},
    };
    for (const Case& c : cases) {
        Lone(c.altitude, 0);
        gFlight[1].detection = 3;
        gDaylight = 40;
        Script({0, 0, c.draw, 17999, 0, 0});
        AirborneMinute();
        EXPECT_EQ(gFlight[1].detection, c.detection) << c.name;
        const std::vector<uint32_t> b = Bounds();
        ASSERT_GE(b.size(), 3u) << c.name;
        EXPECT_EQ(b[2], 50u) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// The low crash's cloud gate is Random(1000) < cover + 50 (cover 10 here): at 59 the test goes on to the
// fatigue draw Random(4 x altitude), at 60 it ends.
TEST_F(AirborneFatigueRulesTest, TheLowCrashReadsTheCloud) {
    for (const uint32_t draw : {59u, 60u}) {
        Plane& p = Lone(900, 10);
        gDaylight = 49;
        const int32_t index = gFlight[1].firstPlane;
        // Fatigue draws, view, weather, trouble; RandomFrom1(1000) 901 > 900, Random(60) 50 > 49, the cloud
        // draw; then (at 59) Random(3600) 3599 is not below Random(70 x 1): no crash.
        Script({0, 0, 0, 17999, 0, 900, 50, draw, 3599, 0});
        AirborneMinute();
        EXPECT_EQ(gPlane[index].status, PLANE_FLYING) << draw;
        EXPECT_EQ(p.damage, 0) << draw;
        const std::vector<uint32_t> b = Bounds();
        const std::vector<uint32_t> head = {1000, 100, 50, 18000, 50, 1000, 60, 1000};
        ASSERT_GE(b.size(), head.size()) << draw;
        EXPECT_EQ(std::vector<uint32_t>(b.begin(), b.begin() + static_cast<long>(head.size())), head) << draw;
        if (draw == 59u) {
            ASSERT_GE(b.size(), head.size() + 1) << draw;
            EXPECT_EQ(b[head.size()], 3600u) << draw;
        } else {
            EXPECT_TRUE(b.size() == head.size() || b[head.size()] != 3600u) << Show(b);
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
