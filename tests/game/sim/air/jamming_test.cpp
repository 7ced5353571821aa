// Radar jamming: ground and airborne radars weakened, screens, cleared every minute.
#include <cstring>
#include <iterator>
#include <vector>

#include "air_fixture.h"
#include "game/sim/air/jamming.h"

namespace {

class JammingTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        gYear = 43;
        gGameSelect = 1;
        Dev(20, DEV_GROUND_RADAR);
        Dev(21, DEV_GROUND_RADAR);
        Dev(22, DEV_AIRCRAFT_RADAR);
        Dev(30, DEV_JAMMING, 30); // reach 30 map units plus the altitude in thousands
        Type(1, CLASS_ELECTRONIC_WARFARE);
        Type(2, CLASS_NIGHT_FIGHTER);
        Type(3, CLASS_LEVEL_BOMBER);
        BasedUnit(1, 1, 0, 2600, 900, 900);
        BasedUnit(2, 2, 1, 100, 50, 50);
        BasedUnit(3, 3, 0, 2601, 900, 910);
        Radar(1500, 500, 20);
        Radar(1501, 540, 21);
        RebuildLocationIndex();
    }
    static void Radar(int32_t i, int16_t x, int16_t device) {
        Location& l = Place(i, LOC_RADAR, 1, x, 500);
        l.deviceSlot[0] = static_cast<uint16_t>(device);
        l.deviceCount[0] = 1;
    }
    // A flight of n planes each carrying the jammer.
    static void Jammers(int32_t flight, int32_t x, int32_t n, uint16_t altitude) {
        Flight& f = Fly(flight, 1, x, 500, 0, n);
        f.altitude = altitude;
        ForEachChainPlane(flight, [](int32_t, Plane& p) {
            p.devices[0] = 30;
            p.deviceCounts[0] = 1;
        });
    }
    static void Tune(int16_t s1, int16_t s2, int16_t s3, int16_t s4, int16_t radio = 0) {
        Device& j = gDevice[30];
        j.special1 = s1;
        j.special2 = s2;
        j.special3 = s3;
        j.special4 = s4;
        j.effectiveness = radio;
    }
};

TEST_F(JammingTest, GroundJammerTunedToOneRadarType) {
    Tune(20, 10, 40, 5);
    Jammers(201, 500, 1, 20000);
    Flight& nf = Fly(301, 2, 505, 500, 1);
    nf.radarDevice = 22;
    Fly(202, 3, 505, 500, 0); // a bomber without radar: no screen from a ground jammer
    gMinute = 0;
    ApplyJamming();
    EXPECT_EQ(gLocation[1500].radarDevice, 20); // refreshed in the first tick of the hour
    EXPECT_GT(gLocation[1500].radarJam, 0);
    EXPECT_LE(gLocation[1500].radarJam, 40);
    EXPECT_LE(gLocation[1501].radarJam, 5);
    EXPECT_EQ(nf.jamLevel, 0);
    EXPECT_EQ(gFlight[202].jamLevelC, 0);
    EXPECT_EQ(gFlight[201].detection, 1); // the jammer gives itself away
    EXPECT_EQ(gFlightPos[201].hidden, 0);
}

TEST_F(JammingTest, ReachGrowsWithAltitude) {
    Tune(20, 10, 40, 40);
    Place(1502, LOC_RADAR, 1, 549, 500).deviceSlot[0] = 21;
    gLocation[1502].deviceCount[0] = 1;
    RebuildLocationIndex();
    Jammers(201, 500, 1, 20000); // reach 50: 49 away is inside
    gMinute = 0;
    ApplyJamming();
    int32_t jammed = 0;
    for (int32_t k = 0; k < 30; ++k) {
        gMinute = 1;
        ApplyJamming();
        if (gLocation[1502].radarJam > 0) ++jammed;
    }
    EXPECT_GT(jammed, 0);
    gFlight[201].altitude = 18000; // reach 48
    for (int32_t k = 0; k < 30; ++k) {
        ApplyJamming();
        EXPECT_EQ(gLocation[1502].radarJam, 0);
    }
}

TEST_F(JammingTest, BroadbandJammerActsOnlyOnFlights) {
    Tune(0, 0, 0, 30, 60);
    Jammers(201, 500, 1, 10000);
    Flight& nf = Fly(301, 2, 501, 500, 1);
    nf.radarDevice = 22;
    Fly(202, 3, 501, 500, 0);
    gMinute = 0;
    ApplyJamming();
    EXPECT_EQ(gLocation[1500].radarJam, 0);
    EXPECT_GT(nf.jamLevel, 0);
    EXPECT_GT(nf.jamLevelB, 0);
    EXPECT_GT(gFlight[202].jamLevelC, 0);
    // The screens last one minute: each level clears on its own once the jammers are down.
    ForEachChainPlane(201, [](int32_t, Plane& p) { p.status = PLANE_LANDING; });
    nf.jamLevel = 0; // the others still set
    gMinute = 1;
    ApplyJamming();
    EXPECT_EQ(nf.jamLevelB, 0);
    EXPECT_EQ(gFlight[202].jamLevelC, 0);
}

TEST_F(JammingTest, EveryJammerOfAFlightActsAndTheValuesLastOneMinute) {
    Tune(20, 10, 9, 9);
    Jammers(201, 500, 10, 10000);
    gMinute = 0;
    ApplyJamming();
    // Each of the ten adds 9 or a part of it while the site is below 100.
    EXPECT_GE(gLocation[1500].radarJam, 10);
    EXPECT_LE(gLocation[1500].radarJam, 90);
    ForEachChainPlane(201, [](int32_t, Plane& p) { p.status = PLANE_LANDING; });
    gMinute = 1;
    ApplyJamming();
    EXPECT_EQ(gLocation[1500].radarJam, 0);
}

TEST_F(JammingTest, ALoneFlyingJammerActsWhereverItLiesInThePlaneTable) {
    Tune(20, 10, 9, 9);
    Jammers(201, 500, 7, 10000);
    const uint32_t count = gPlaneCount;
    std::vector<int32_t> planes;
    ForEachChainPlane(201, [&](int32_t i, Plane&) { planes.push_back(i); });
    ASSERT_EQ(planes.size(), 7u);
    gMinute = 1;
    // Each plane alone in the air, and also as the table's last plane.
    for (const bool last : {false, true}) {
        for (const int32_t flying : planes) {
            for (const int32_t p : planes)
                gPlane[p].status = p == flying ? PLANE_FLYING : PLANE_LANDING;
            gPlaneCount = last ? static_cast<uint32_t>(flying) + 1 : count;
            gFlight[201].detection = 0;
            ApplyJamming();
            EXPECT_EQ(gFlight[201].detection, 1) << flying << (last ? " last" : "");
        }
    }
    for (const int32_t p : planes)
        gPlane[p].status = PLANE_LANDING;
    gPlaneCount = count;
    gFlight[201].detection = 0;
    ApplyJamming();
    EXPECT_EQ(gFlight[201].detection, 0);
}

TEST_F(JammingTest, ALoneJammerFarUpThePlaneTableActs) {
    // Planes on the ground before it fill whole words of the flying set and runs of four of
    // them; the jammer is the table's last plane, or has grounded planes after it.
    for (const int32_t before : {62, 63, 200, 255, 256, 300, 511}) {
        for (const bool last : {true, false}) {
            SetUp();
            Tune(20, 10, 9, 9);
            while (static_cast<int32_t>(gPlaneCount) < before)
                PlaneOf(3, PLANE_READY);
            Jammers(201, 500, 1, 10000);
            const int32_t jammer = gFlight[201].firstPlane;
            ASSERT_GE(jammer, before);
            if (!last)
                for (int32_t k = 0; k < 70; ++k)
                    PlaneOf(3, PLANE_READY);
            gMinute = 1;
            ApplyJamming();
            EXPECT_EQ(gFlight[201].detection, 1) << "plane " << jammer << (last ? " last" : "");
        }
    }
}

TEST_F(JammingTest, AJammerActsFromAnyOfItsPlanesSlotsHoweverManyKindsJam) {
    // The other slots hold a radar, ids beyond the device table or nothing; more than a handful of
    // jamming kinds in the table, or none besides the one carried.
    Tune(20, 10, 9, 9);
    for (const int32_t moreKinds : {0, 12}) {
        for (int32_t d = 0; d < moreKinds; ++d)
            Dev(1 + d, DEV_JAMMING); // listed before the one carried
        for (int32_t slot = 0; slot < 10; ++slot) {
            Jammers(201, 500, 1, 10000);
            ForEachChainPlane(201, [slot](int32_t, Plane& p) {
                for (int32_t s = 0; s < 10; ++s)
                    p.devices[s] = s == slot ? 30 : s % 3 == 0 ? 22 : s % 3 == 1 ? 65535 : 0;
            });
            gMinute = 1;
            ApplyJamming();
            EXPECT_EQ(gFlight[201].detection, 1) << "slot " << slot << ", " << moreKinds << " more kinds";
            // Without the jammer nothing gives the flight away.
            ForEachChainPlane(201, [slot](int32_t, Plane& p) { p.devices[slot] = 0; });
            gFlight[201].detection = 0;
            ApplyJamming();
            EXPECT_EQ(gFlight[201].detection, 0) << "slot " << slot << ", " << moreKinds << " more kinds";
        }
    }
}

TEST_F(JammingTest, NothingBefore1943AndNothingOutsideTheRadarSlots) {
    Tune(20, 10, 40, 40);
    Place(1710, LOC_RADAR, 1, 500, 500).deviceSlot[0] = 20;
    gLocation[1710].deviceCount[0] = 1;
    RebuildLocationIndex();
    Jammers(201, 500, 1, 10000);
    gMinute = 0;
    gYear = 42;
    ApplyJamming();
    EXPECT_EQ(gLocation[1500].radarDevice, 0);
    EXPECT_EQ(gFlight[201].detection, 0);
    gYear = 44;
    ApplyJamming();
    EXPECT_EQ(gLocation[1710].radarDevice, 0);
    EXPECT_EQ(gLocation[1710].radarJam, 0);
}

TEST_F(JammingTest, AJammerActsWhereverItLiesInTheDeviceTable) {
    // The one jamming kind of the table at either end of runs of eight and of 64 and in the
    // table's last part run; the field after a kind that jams nothing is not read as one.
    // (Device 0 stands for an empty slot.)
    for (const int32_t d : {1, 7, 8, 63, 64, 300, 495, 496, 499}) {
        const int32_t other = d == 499 ? 498 : d + 1;
        for (const int32_t carried : {d, other}) {
            SetUp();
            Tune(20, 10, 9, 9);
            gDevice[d] = gDevice[30];
            gDevice[d].loadCost = 5;
            gDevice[30].kind = 0;
            gDevice[other].kind = 0;
            gDevice[other].loadCost = DEV_JAMMING;
            Jammers(201, 500, 1, 10000);
            ForEachChainPlane(201, [carried](int32_t, Plane& p) { p.devices[0] = static_cast<uint16_t>(carried); });
            gMinute = 1;
            ApplyJamming();
            EXPECT_EQ(gFlight[201].detection, carried == d ? 1 : 0) << "jammer " << d << " carried " << carried;
        }
    }
}

TEST_F(JammingTest, EveryFlightSlotButTheFirstLosesItsLevelsWhateverElseItHolds) {
    // Levels left at either end of the table, on both sides of runs of four and of eight,
    // and alone in a run, a level of 256 among them; slot 0 is no flight and keeps its own.
    enum Level { kRadar, kRadio, kScreen };
    const struct {
        int32_t slot;
        Level level;
        int16_t value;
    } left[] = {{0, kRadar, 300},  {1, kRadio, 200},  {8, kScreen, 1},   {9, kRadar, -7},   {16, kRadio, 1},
                {17, kScreen, 200}, {500, kRadar, 256}, {600, kScreen, 1}, {700, kRadio, 1}, {992, kRadar, 5},
                {993, kRadio, 3},   {996, kRadar, 256}, {999, kScreen, 9}};
    for (const auto& l : left) {
        Flight& f = gFlight[l.slot];
        f.altitude = static_cast<uint16_t>(1000 + l.slot);
        if (l.level == kRadar) f.jamLevel = l.value;
        if (l.level == kRadio) f.jamLevelB = static_cast<uint8_t>(l.value);
        if (l.level == kScreen) f.jamLevelC = static_cast<uint8_t>(l.value);
    }
    const std::vector<Flight> before(gFlight, gFlight + kFlightSlots);
    ApplyJamming();
    for (int32_t i = 0; i < kFlightSlots; ++i) {
        Flight expected = before[i];
        if (i > 0) expected.jamLevel = expected.jamLevelB = expected.jamLevelC = 0;
        EXPECT_EQ(std::memcmp(&expected, &gFlight[i], sizeof expected), 0) << i;
    }
}

} // namespace
