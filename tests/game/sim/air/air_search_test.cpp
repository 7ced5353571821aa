// Flights found in the air by eye, by airborne radar and by detectors.
#include "game/sim/air/air_search.h"
#include "target_fixture.h"

namespace {

class AirSearchTest : public TargetTest {
  protected:
    static constexpr int32_t kPatrols = 5, kSet = 310;

    void SetUp() override {
        TargetTest::SetUp();
        BasedUnit(kPatrols, kFighterType, 1, 120, 60, 60);
    }

    Flight& Patrol(int32_t x, int32_t y, int32_t n = 4) {
        Flight& e = Fly(202, kPatrols, x, y, 1, 0, MISSION_PATROL);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t p = PlaneOf(kPatrols, PLANE_FLYING, NewPilot(kPatrols, 100));
            gPlane[p].flight = 202;
            gPlane[p].nextPlane = e.firstPlane;
            e.firstPlane = static_cast<uint16_t>(p);
        }
        e.planeCount = static_cast<int16_t>(n);
        return e;
    }
};

TEST_F(AirSearchTest, DayFlightIsSightedAndThePatrolGoesForIt) {
    Flight& f = Fly(201, kBombers, 100, 100, 0, 1);
    f.planeCount = 50; // a large formation always passes the first test by day
    Flight& e = Patrol(100, 100);
    for (int32_t k = 0; k < 200 && f.detection == 0; ++k)
        AirSearchUnit(201);
    EXPECT_EQ(f.detection, 2);
    EXPECT_EQ(gLastDetector, kAircraftDetector + kFighterType);
    EXPECT_EQ(e.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(e.leader, 201);
}

TEST_F(AirSearchTest, IdentifiedOrDistantFlightsAreNotFound) {
    Flight& known = Fly(201, kBombers, 100, 100, 0, 1);
    known.planeCount = 50;
    known.idLevel = 2; // by day never hunted
    Patrol(100, 100);
    Flight& far = Fly(203, kBombers, 106, 100, 0, 1);
    far.planeCount = 50; // six cells from the patrol: never searched
    for (int32_t k = 0; k < 300; ++k) {
        AirSearchUnit(201);
        AirSearchUnit(203);
    }
    EXPECT_EQ(known.detection, 0);
    EXPECT_EQ(far.detection, 0);
}

TEST_F(AirSearchTest, SearchReachesFiveCellsEachWayAndNoFurther) {
    struct Case {
        int32_t dx, dy;
        bool found;
    } cases[] = {
        {5, 0, true},   {-5, 0, true}, {0, 5, true},   {0, -5, true}, {3, -4, true},
        {-6, 0, false}, {6, 0, false}, {0, -6, false}, {0, 6, false}, {-5, 6, false},
    };
    for (const Case& c : cases) {
        Flight& f = Fly(201, kBombers, 100 + c.dx, 100 + c.dy, 0, 1);
        f.planeCount = 50;
        f.detection = 0;
        Patrol(100, 100);
        for (int32_t k = 0; k < 300 && f.detection == 0; ++k)
            AirSearchUnit(201);
        EXPECT_EQ(f.detection != 0, c.found) << c.dx << "," << c.dy;
    }
}

TEST_F(AirSearchTest, EmittingSetIsHeardByEveryRadarThatChecksIt) {
    gDaylight = 0;
    Dev(kSet, DEV_AIRCRAFT_RADAR, 50, 0); // a set that never finds anything itself
    Flight& f = Fly(201, kBombers, 100, 100, 0, 1);
    f.planeCount = 150; // passes the night test with certainty
    f.radarDevice = kEmittingRadarDevice;
    f.altitude = 16000;
    Flight& e = Patrol(100, 100);
    e.altitude = 10000; // too far below to be seen by eye at night
    ForEachChainPlane(202, [](int32_t, Plane& p) {
        p.devices[0] = kSet;
        p.deviceCounts[0] = 1;
    });
    for (int32_t k = 0; k < 200 && gDeviceUseCount[kSet] == 0; ++k)
        AirSearchUnit(201);
    EXPECT_GT(gDeviceUseCount[kSet], 0);
    EXPECT_EQ(e.navDevice, kSet);
    EXPECT_EQ(f.detection, 0);
}

// A patrol that finds a bomber with its own set at night closes and attacks (it takes the
// bomber's altitude and the bomber's plot is spent); a fighter sent to intercept, or one on its
// way home, only reports it.
TEST_F(AirSearchTest, APatrolThatFindsABomberWithItsSetAtNightAttacksIt) {
    struct Case {
        uint16_t mission;
        bool attacks;
    } cases[] = {{MISSION_PATROL, true}, {MISSION_INTERCEPT, false}, {MISSION_RETURNING, false}};
    gDaylight = 0;
    Dev(kSet, DEV_AIRCRAFT_RADAR, 50, 0).effectiveness = 100;
    for (const Case& c : cases) {
        Flight& f = Fly(201, kBombers, 100, 100, 0, 1);
        f.planeCount = 150; // passes the night test with certainty
        f.altitude = 17000;
        Flight& e = Patrol(100, 100);
        e.missionType = c.mission;
        e.altitude = e.orderedAltitude = 10000; // too far below to be seen by eye at night
        ForEachChainPlane(202, [](int32_t, Plane& p) {
            p.devices[0] = kSet;
            p.deviceCounts[0] = 1;
        });
        bool found = false;
        for (int32_t k = 0; k < 300 && !found; ++k) {
            AirSearchUnit(201);
            found = f.detection > 0 || e.orderedAltitude == f.altitude;
        }
        ASSERT_TRUE(found) << c.mission;
        EXPECT_EQ(e.orderedAltitude == f.altitude, c.attacks) << c.mission;
        EXPECT_EQ(f.detection == 0, c.attacks) << c.mission;
    }
}

} // namespace
