// Reconnaissance photographs, target sightings, markers for night raids, and strafing.
#include "air_fixture.h"
#include "game/data/markers.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/air/strafing.h"

namespace {

class ReconTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_RECON);
        Type(2, CLASS_FIGHTER);
        Dev(61, DEV_FLAK, 4000, 10);
        Dev(66, DEV_FLAK, 30000, 10);
        Dev(5, DEV_GUN, 300, 2);
        Dev(40, DEV_GP_BOMB);
        BasedUnit(1, 1, 0, 2600, 900, 900);
        BasedUnit(2, 2, 0, 2601, 900, 910);
        Location& t = Place(300, LOC_FACTORY, 1, 100, 100);
        t.capacity = 80;
        t.damage = 40;
        t.deviceSlot[0] = 61;
        t.deviceCount[0] = 6;
        t.deviceSlot[1] = 66;
        t.deviceCount[1] = 4;
        gRaid[4].primaryTarget = 300;
        gRaid[4].aimTarget = 300;
        gZoneCloudBase[0] = 50000;
        gLastReportFlight = -1;
    }
    Flight& Recon(int32_t altitude) {
        Flight& f = Fly(201, 1, 102, 100, 0, 1, MISSION_RECON);
        f.raid = 4;
        f.altitude = static_cast<uint16_t>(altitude);
        f.bestSkill = 200; // never blurred by skill
        return f;
    }
};

TEST_F(ReconTest, AClearPhotographByDayReportsTheTruthAndCreditsThePilot) {
    Flight& f = Recon(3000);
    const int32_t pilot = gPlane[f.firstPlane].pilot;
    TakeReconPhotos(201);
    EXPECT_EQ(gLastReportFlight, 201);
    EXPECT_EQ(f.photoReport[0], 300);
    EXPECT_EQ(f.photoReport[2], 40);
    EXPECT_GE(f.photoReport[4], 60); // three quarters and up
    EXPECT_LE(f.photoReport[4], 100);
    EXPECT_EQ(f.photoReport[6], 4);
    EXPECT_EQ(f.photoReport[7], 12); // light guns count twice
    EXPECT_GT(gPilot[pilot].experiencePoints, 0);
}

TEST_F(ReconTest, PhotographsRefusedOrBlurred) {
    // Too high for the darkness.
    gDaylight = 30;
    Flight& f = Recon(20000);
    TakeReconPhotos(201);
    EXPECT_EQ(gLastReportFlight, -1);
    EXPECT_EQ(f.photoReport[0], 0);
    // Light flak is only seen from low down.
    gDaylight = 100;
    f.altitude = 10500;
    f.photoReport[7] = 77;
    TakeReconPhotos(201);
    EXPECT_EQ(f.photoReport[7], 77);
    // Under smoke the quality halves, so the pilot learns nothing.
    gLocation[300].hitPoints = 9999;
    f.altitude = 3000;
    const int32_t pilot = gPlane[f.firstPlane].pilot;
    const uint16_t before = gPilot[pilot].experiencePoints;
    TakeReconPhotos(201);
    EXPECT_EQ(gPilot[pilot].experiencePoints, before);
    // Sweeps and flights out of range take none.
    gLastReportFlight = -1;
    f.missionType = MISSION_SWEEP;
    TakeReconPhotos(201);
    f.missionType = MISSION_RECON;
    gFlightPos[201].x = 110;
    TakeReconPhotos(201);
    EXPECT_EQ(gLastReportFlight, -1);
}

TEST_F(ReconTest, SightingsGoToTheirSlot) {
    Flight& f = Recon(3000);
    f.missionType = MISSION_RETURNING; // a flight on its way home still reports what it passes
    ReportTargetSighting(201, 2, 300);
    EXPECT_EQ(f.sightReports[2][0], 300);
    EXPECT_EQ(f.sightReports[2][2], 40);
    EXPECT_EQ(f.sightReports[0][0], 0);
    EXPECT_EQ(f.photoReport[0], 0);
    ReportTargetSighting(201, 3, 300); // no such slot
    EXPECT_EQ(f.sightReports[2][0], 300);
}

TEST_F(ReconTest, NightBombersAimAtTheBrightestMarker) {
    gRaid[4].night = 1;
    gRaid[4].exitX = 150;
    gRaid[4].exitY = 150;
    Flight& f = Fly(201, 1, 100, 100, 0, 4, MISSION_BOMBING);
    f.raid = 4;
    f.altitude = 8000; // searches within 7
    f.targetX = 101;
    f.targetY = 100;
    gGroup[1].morale = 100;
    gMarkerCount = 3;
    gMarker[0] = {103, 100, 300, 0, 0, 0, 10, {}}; // value 200 / 4 = 50
    gMarker[1] = {101, 101, 300, 0, 0, 0, 10, {}}; // value 200 / 2 = 100
    gMarker[2] = {100, 108, 300, 0, 0, 0, 90, {}}; // out of reach
    SearchForMarkers(201);
    EXPECT_EQ(f.taskDone, 1);
    EXPECT_LE(std::abs(f.targetX - 101), 1);
    EXPECT_LE(std::abs(f.targetY - 101), 1);
    EXPECT_EQ(f.wayX[0], f.targetX);
    EXPECT_LE(std::abs(f.wayX[1] - 150), 2);
    // A flight whose task is done searches no more.
    f.targetX = 5;
    SearchForMarkers(201);
    EXPECT_EQ(f.targetX, 5);
}

TEST_F(ReconTest, StrafingRailyardsAndAirfields) {
    Location& yard = Place(310, LOC_AREA, 1, 120, 120);
    yard.capacity = 10;
    Flight& f = Fly(202, 2, 120, 120, 0, 4, MISSION_SWEEP);
    ForEachChainPlane(202, [](int32_t, Plane& p) {
        p.devices[0] = 5;
        p.deviceCounts[0] = 4;
        p.extraFuel = 20;
    });
    StrafeAirfield(202, 310);
    EXPECT_GT(yard.railTraffic, 0);
    int32_t attacked = 0;
    ForEachChainPlane(202, [&](int32_t, Plane& p) { attacked += p.extraFuel == 0; });
    EXPECT_GT(attacked, 0);

    // A flight in disarray never attacks.
    yard.railTraffic = 0;
    f.disruption = 500;
    StrafeAirfield(202, 310);
    EXPECT_EQ(yard.railTraffic, 0);

    // An airfield with nothing parked is not attacked at all.
    Place(320, LOC_PRIMARY_AIRFIELD, 1, 130, 130);
    f.disruption = 0;
    f.taskDone = 1;
    StrafeAirfield(202, 320);
    EXPECT_EQ(f.taskDone, 1);
}

} // namespace
