// The raid launch's thresholds: the cover and zone cover that hold, put back or call off a raid and
// its followers, the hour after which a day raid is called off, the types never tested, the
// form-up's radio build-up, the last follower's window, the escorts that fly with the lead and
// those that carry bombs, and the fuel a plane sets out with.
#include "air_fixture.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/raid_launch.h"
#include "game/sim/weather.h"

namespace {

class RaidLaunchRulesTest : public AirTest {
  protected:
    static constexpr int32_t kRaid = 7, kLead = 10, kEscort = 11;

    void SetUp() override {
        AirTest::SetUp();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        ForgetCloudCells();
        for (int32_t z = 0; z < 6; ++z) {
            gZoneCloudBase[z] = 8000;
            gZoneCloudCover[z] = 0;
            gRadioActivity[z] = 0;
        }
        Type(3, CLASS_LEVEL_BOMBER, 200);
        Type(4, CLASS_FIGHTER, 300);
        Ready(kLead, 3, 1, 100, 200);
        Ready(kEscort, 4, 3, 110, 200);
        Raid& r = gRaid[kRaid];
        r.leadGroup = kLead;
        r.leadFlight = kRaid;
        r.formUpX = 100;
        r.formUpY = 150;
        r.targetX = 100;
        r.targetY = 50;
        r.startMinute = 600;
        r.maxFighterDelay = 40;
        r.altitude = 12000;
        r.primaryTarget = -1;
        r.secondaryTarget = -1;
        gGroup[kLead].raid[0] = kRaid;
        gGroup[kLead].raidRole[0] = MISSION_BOMBING;
        gClock = 600;
    }

    // A unit with three ready piloted planes on its own airfield.
    static void Ready(int32_t g, int16_t type, int32_t base, int16_t x, int16_t y) {
        BasedUnit(g, type, 0, base, x, y);
        for (int32_t k = 0; k < 3; ++k)
            PlaneOf(g, PLANE_READY, NewPilot(g));
        TallyGroupPlanes(g);
    }
    static void Follow(int32_t g, int16_t delay, uint8_t role = MISSION_CLOSE_ESCORT, uint16_t altitude = 0) {
        gGroup[g].raid[0] = kRaid;
        gGroup[g].raidRole[0] = role;
        gGroup[g].raidDelay[0] = delay;
        gGroup[g].raidAltitude[0] = altitude;
    }
    // One cloud cell 19 cells east of the form-up point: alone there, it gives its own cover.
    static void CoverAtFormUp(int16_t cover) {
        gCloudCell[0][0] = CloudCell{119, 150, kCloudImageId, -1, cover, 0, {}, 0};
        gZoneCloudCount[0] = 1;
        ForgetCloudCells();
        ASSERT_EQ(GetCloudCover(100, 150), cover);
    }
    // The flight of the unit in the air, -1 when none.
    static int32_t FlightOf(int32_t g) {
        for (int32_t i = 1; i < kFlightSlots; ++i)
            if (gFlight[i].group == g && gFlight[i].planeCount > 0) return i;
        return -1;
    }
    static const char* Outcome() {
        if (gFlight[kRaid].planeCount > 0) return "launched";
        if (gRaid[kRaid].leadGroup < 1) return "cancelled";
        if (gRaid[kRaid].startMinute == 620) return "delayed";
        return "held";
    }
};

// Over the form-up point, when the raid flies at or above the zone's cloud base and the cover there
// is above 98, the raid is called off when the zone's cover is above 39 or a day raid meets it after
// 11 o'clock, and put back 20 minutes otherwise.
TEST_F(RaidLaunchRulesTest, HeavyWeatherHoldsOrCallsOffTheRaid) {
    struct Case {
        const char* what;
        int16_t cover, zoneCover, hour;
        uint16_t altitude;
        uint8_t night;
        const char* outcome;
    } cases[] = {
        {"cover 98", 98, 39, 11, 12000, 0, "launched"},
        {"cover 99", 99, 39, 11, 12000, 0, "delayed"},
        {"zone cover 40", 99, 40, 11, 12000, 0, "cancelled"},
        {"noon, by day", 99, 39, 12, 12000, 0, "cancelled"},
        {"noon, by night", 99, 39, 12, 12000, 1, "delayed"},
        {"zone cover 40 by night", 99, 40, 12, 12000, 1, "cancelled"},
        {"at the cloud base", 99, 39, 11, 8000, 0, "delayed"},
        {"below the cloud base", 99, 40, 12, 7999, 0, "launched"},
    };
    for (const Case& c : cases) {
        SetUp();
        CoverAtFormUp(c.cover);
        gZoneCloudCover[0] = c.zoneCover;
        gHour = c.hour;
        gRaid[kRaid].altitude = c.altitude;
        gRaid[kRaid].night = c.night;
        CompleteRaidData(kRaid);
        EXPECT_STREQ(Outcome(), c.outcome) << c.what;
    }
}

TEST_F(RaidLaunchRulesTest, NightFightersReconAndJammersAndSinglePlanesLeadThroughAnyWeather) {
    struct Case {
        uint16_t cls;
        uint8_t singlePlane;
        const char* outcome;
    } cases[] = {
        {CLASS_NIGHT_FIGHTER, 0, "launched"}, {CLASS_RECON, 0, "launched"},
        {CLASS_ELECTRONIC_WARFARE, 0, "launched"}, {CLASS_LEVEL_BOMBER, 1, "launched"},
        {CLASS_LEVEL_BOMBER, 0, "cancelled"}, {CLASS_FIGHTER, 0, "cancelled"},
    };
    for (const Case& c : cases) {
        SetUp();
        gPlaneType[3].planeClass = c.cls;
        gRaid[kRaid].singlePlane = c.singlePlane;
        CoverAtFormUp(99);
        gZoneCloudCover[0] = 50;
        CompleteRaidData(kRaid);
        EXPECT_STREQ(Outcome(), c.outcome) << "class " << c.cls << " single " << int{c.singlePlane};
    }
}

// A follower due while the lead is in the air turns back in cover above 98 when the zone's cover is
// above 39 or its delay above 180; otherwise its take-off is put back 20 minutes.
TEST_F(RaidLaunchRulesTest, AFollowerInHeavyWeatherTurnsBackOrWaits) {
    struct Case {
        int16_t zoneCover, delay;
        bool turnsBack;
        int16_t delayAfter;
    } cases[] = {{39, 180, false, 200}, {40, 30, true, 0}, {39, 181, true, 0}, {39, 30, false, 50}};
    for (const Case& c : cases) {
        SetUp();
        CompleteRaidData(kRaid); // the lead takes off in clear weather
        ASSERT_GT(gFlight[kRaid].planeCount, 0);
        Follow(kEscort, c.delay);
        gRaid[kRaid].maxFighterDelay = 200;
        CoverAtFormUp(99);
        gZoneCloudCover[0] = c.zoneCover;
        gHour = 14; // a lead's test would call the raid off
        gClock = static_cast<int16_t>(600 + c.delay);
        CompleteRaidData(kRaid);
        EXPECT_EQ(FlightOf(kEscort), -1) << c.delay;
        EXPECT_EQ(gRaid[kRaid].leadGroup, kLead) << c.delay;
        EXPECT_EQ(gGroup[kEscort].raid[0] == kRaid, !c.turnsBack) << c.zoneCover << " " << c.delay;
        EXPECT_EQ(gGroup[kEscort].raidDelay[0], c.delayAfter) << c.zoneCover << " " << c.delay;
    }
}

// From 89 minutes before its start up to the start, a raid's form-up adds 2 x step a tick to its
// zone's radio activity; single-plane raids make none.
TEST_F(RaidLaunchRulesTest, FormingUpBuildsUpTheZonesRadio) {
    struct Case {
        int16_t step, t;
        uint8_t singlePlane;
        uint32_t radio;
    } cases[] = {
        {1, -91, 0, 0}, {1, -90, 0, 0}, {1, -89, 0, 2}, {1, -14, 0, 2},
        {1, 0, 0, 2},   {1, 1, 0, 0},   {4, -20, 0, 8}, {4, -20, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = c.step;
        gRadioActivity[0] = 0;
        gRaid[kRaid].singlePlane = c.singlePlane;
        gClock = static_cast<int16_t>(600 + c.t);
        LaunchDueRaids();
        EXPECT_EQ(gRadioActivity[0], c.radio) << "step " << c.step << " t " << c.t;
    }
}

// A follower launches in the tick holding its delay, and the raid's last tick is
// maxFighterDelay + step / 2 + 11.
TEST_F(RaidLaunchRulesTest, TheLastFollowerWindow) {
    struct Case {
        int16_t step, delay;
        bool launches;
    } cases[] = {{1, 51, true}, {1, 52, false}, {4, 53, true}, {4, 54, false}, {8, 55, true}, {8, 56, false}};
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = c.step;
        Follow(kEscort, c.delay);
        gClock = static_cast<int16_t>(600 + c.delay);
        CompleteRaidData(kRaid);
        EXPECT_EQ(FlightOf(kEscort) >= 0, c.launches) << "step " << c.step << " delay " << c.delay;
    }
}

// A day raid's follower follows the lead; it flies with it when its altitude offset is below 100 ft and
// its delay below 1. Every flight of a night raid flies its own course.
TEST_F(RaidLaunchRulesTest, EscortsThatFlyWithTheLead) {
    struct Case {
        uint16_t altitude;
        int16_t delay;
        uint8_t night;
        uint8_t moveMode, withLead;
    } cases[] = {
        {99, 0, 0, 2, 1}, {100, 0, 0, 2, 0}, {0, 1, 0, 2, 0}, {0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gRaid[kRaid].night = c.night;
        Follow(kEscort, c.delay, MISSION_CLOSE_ESCORT, c.altitude);
        gClock = static_cast<int16_t>(600 + c.delay);
        CompleteRaidData(kRaid);
        const int32_t f = FlightOf(kEscort);
        ASSERT_GE(f, 0) << c.altitude << " " << c.delay;
        EXPECT_EQ(gFlight[f].moveMode, c.moveMode) << c.altitude << " " << c.delay << " " << int{c.night};
        EXPECT_EQ(gFlight[f].withLead, c.withLead) << c.altitude << " " << c.delay << " " << int{c.night};
        EXPECT_EQ(gFlight[f].altitude, 12000 + c.altitude);
        EXPECT_EQ(gFlight[f].leader, c.moveMode == 2 ? kRaid : -1);
        EXPECT_LT(gFlightHeading[f].heading, 360);
    }
}

// A close escort of fighters carries the bombs of its type's load when the lead bombs with fighters or
// fighter-bombers; escorting any other lead, a fighter's bomb slot is emptied.
TEST_F(RaidLaunchRulesTest, CloseEscortsCarryBombsOnlyForAFighterLead) {
    struct Case {
        uint16_t leadClass;
        uint8_t leadRole;
        uint16_t device;
        uint8_t count;
    } cases[] = {
        {CLASS_FIGHTER, MISSION_BOMBING, 40, 2},      {CLASS_FIGHTER_BOMBER, MISSION_BOMBING, 40, 2},
        {CLASS_LEVEL_BOMBER, MISSION_BOMBING, 0, 0},  {CLASS_DIVE_BOMBER, MISSION_BOMBING, 0, 0},
        {CLASS_FIGHTER, MISSION_SWEEP, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Dev(40, DEV_GP_BOMB);
        PlaneType& escort = gPlaneType[4];
        escort.devices[0] = 40;
        escort.loadCounts[0] = 2;
        gPlaneType[3].planeClass = c.leadClass;
        gGroup[kLead].raidRole[0] = c.leadRole;
        for (int32_t p = 1; p < kPlaneSlots; ++p)
            if (gPlane[p].group == kEscort) {
                gPlane[p].devices[0] = 40; // left from an earlier load
                gPlane[p].deviceCounts[0] = 5;
            }
        Follow(kEscort, 0);
        CompleteRaidData(kRaid);
        const int32_t f = FlightOf(kEscort);
        ASSERT_GE(f, 0);
        const Plane& p = gPlane[gFlight[f].firstPlane];
        EXPECT_EQ(p.devices[0], c.device) << "lead class " << c.leadClass;
        EXPECT_EQ(p.deviceCounts[0], c.count) << "lead class " << c.leadClass;
    }
}

// A plane sets out with its type's fuel plus one tick's worth, less the flight to the form-up point,
// taken from its drop tanks first. From a base at the form-up point that flight is the climb alone:
// 12,000 ft at 2,000 ft a minute, 6 minutes.
TEST_F(RaidLaunchRulesTest, TheFuelAPlaneSetsOutWith) {
    struct Case {
        int16_t step;
        uint8_t tanks; // drop tanks of 4 minutes each
        int32_t fuel, extra;
    } cases[] = {{1, 0, 115, 0}, {4, 0, 118, 0}, {1, 1, 119, 0}, {1, 2, 121, 2}};
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = c.step;
        Dev(50, DEV_DROP_TANK, 0, 4);
        Place(3, LOC_PRIMARY_AIRFIELD, 0, 100, 150); // the escorts' base at the form-up point
        Group& g = gGroup[kEscort];
        g.devices[1] = 50;
        g.deviceCounts[1] = c.tanks;
        for (int32_t p = 1; p < kPlaneSlots; ++p)
            if (gPlane[p].group == kEscort) gPlane[p].devices[1] = 50;
        Follow(kEscort, 0);
        CompleteRaidData(kRaid);
        const int32_t f = FlightOf(kEscort);
        ASSERT_GE(f, 0);
        const Plane& p = gPlane[gFlight[f].firstPlane];
        EXPECT_EQ(p.fuel, c.fuel) << "step " << c.step << " tanks " << int{c.tanks};
        EXPECT_EQ(p.extraFuel, c.extra) << "step " << c.step << " tanks " << int{c.tanks};
    }
}

// A level bomber short of the fuel for twice the way to the form-up point and the raid's route, with a
// fifth to spare, trades bombs for fuel: internal bombs down to two. Others keep their load.
TEST_F(RaidLaunchRulesTest, ALevelBomberShortOfFuelTradesBombs) {
    struct Case {
        uint16_t cls;
        int16_t targetX;
        uint8_t bombs;
    } cases[] = {{CLASS_LEVEL_BOMBER, 1500, 2}, {CLASS_LEVEL_BOMBER, 100, 4}, {CLASS_DIVE_BOMBER, 1500, 4}};
    for (const Case& c : cases) {
        SetUp();
        Dev(40, DEV_GP_BOMB).loadCost = 400;
        gPlaneType[3].planeClass = c.cls;
        Place(1, LOC_PRIMARY_AIRFIELD, 0, 100, 150); // the lead's base at the form-up point
        // Every way-point at the form-up point: the route is there and back to the target.
        Raid& r = gRaid[kRaid];
        for (int32_t* v : {&r.inbound1X, &r.inbound2X, &r.inbound3X, &r.initialX, &r.exitX, &r.outbound1X,
                           &r.outbound2X, &r.outbound3X})
            *v = 100;
        for (int32_t* v : {&r.inbound1Y, &r.inbound2Y, &r.inbound3Y, &r.initialY, &r.exitY, &r.outbound1Y,
                           &r.outbound2Y, &r.outbound3Y})
            *v = 150;
        r.targetX = c.targetX;
        r.targetY = 150;
        r.altitude = 0;
        Group& g = gGroup[kLead];
        g.devices[0] = 40;
        g.deviceCounts[0] = 4;
        g.mountPosition[0] = kInternalMount;
        for (int32_t p = 1; p < kPlaneSlots; ++p)
            if (gPlane[p].group == kLead) {
                gPlane[p].devices[0] = 40;
                gPlane[p].mountPosition[0] = kInternalMount;
            }
        CompleteRaidData(kRaid);
        ASSERT_GT(gFlight[kRaid].planeCount, 0);
        const Plane& p = gPlane[gFlight[kRaid].firstPlane];
        EXPECT_EQ(p.deviceCounts[0], c.bombs) << "class " << c.cls << " target " << c.targetX;
        EXPECT_EQ(p.fuel, c.bombs == 2 ? 121 + 20 : 121) << "class " << c.cls << " target " << c.targetX;
    }
}

// The fuel needed is trunc(RadiusToFuel(2 x the way out + the route) x 1.2); at 0 ft and a cruise of
// 200 mph less 30, 2.83 miles a minute. From 10 miles out with a route of 266 miles: 286 miles, 101
// minutes, 121 needed, as much as the plane holds (120 + the tick); with a route of 270: 102, 122,
// and one bomb of 10 minutes goes. The 3 minutes out are charged after.
TEST_F(RaidLaunchRulesTest, TheFuelNeededIsTwiceTheWayOutAndTheRouteWithAFifthToSpare) {
    struct Case {
        int16_t targetDx;
        uint8_t bombs;
        int32_t fuel;
    } cases[] = {{133, 4, 118}, {135, 3, 128}};
    for (const Case& c : cases) {
        SetUp();
        Dev(40, DEV_GP_BOMB).loadCost = 400;
        Place(1, LOC_PRIMARY_AIRFIELD, 0, 100, 160);
        Raid& r = gRaid[kRaid];
        for (int32_t* v : {&r.inbound1X, &r.inbound2X, &r.inbound3X, &r.initialX, &r.exitX, &r.outbound1X,
                           &r.outbound2X, &r.outbound3X})
            *v = 100;
        for (int32_t* v : {&r.inbound1Y, &r.inbound2Y, &r.inbound3Y, &r.initialY, &r.exitY, &r.outbound1Y,
                           &r.outbound2Y, &r.outbound3Y})
            *v = 150;
        r.targetX = 100 + c.targetDx;
        r.targetY = 150;
        r.altitude = 0;
        ASSERT_EQ(RaidRouteLength(kRaid), 2 * c.targetDx);
        Group& g = gGroup[kLead];
        g.devices[0] = 40;
        g.deviceCounts[0] = 4;
        g.mountPosition[0] = kInternalMount;
        for (int32_t p = 1; p < kPlaneSlots; ++p)
            if (gPlane[p].group == kLead) {
                gPlane[p].devices[0] = 40;
                gPlane[p].mountPosition[0] = kInternalMount;
            }
        CompleteRaidData(kRaid);
        ASSERT_GT(gFlight[kRaid].planeCount, 0);
        const Plane& p = gPlane[gFlight[kRaid].firstPlane];
        EXPECT_EQ(p.deviceCounts[0], c.bombs) << "route " << 2 * c.targetDx;
        EXPECT_EQ(p.fuel, c.fuel) << "route " << 2 * c.targetDx;
    }
}

// From 14 minutes before its start a forming-up raid lets a computer defender scramble near the
// form-up point; 15 minutes before it does not. A defender airfield 10 cells off a form-up point
// at row 600, with six ready fighters based 20 cells off.
TEST_F(RaidLaunchRulesTest, AFormUpFromFourteenMinutesOutMayBeMetByAScramble) {
    struct Case {
        int32_t t;
        bool scrambles;
    };
    const Case cases[] = {{-16, false}, {-15, false}, {-14, true}, {0, true}};
    for (const Case& c : cases) {
        SetUp();
        gControlMode = 1;
        gYear = 40;
        gRaid[kRaid].formUpY = 600;
        Type(8, CLASS_FIGHTER, 300).fuel = 200;
        Place(30, LOC_SECONDARY_AIRFIELD, 1, 110, 600);
        Place(31, LOC_PRIMARY_AIRFIELD, 1, 110, 620);
        Unit(20, 8, 1, NAT_BRITISH, 31);
        for (int32_t k = 0; k < 6; ++k)
            PlaneOf(20, PLANE_READY, NewPilot(20));
        TallyGroupPlanes(20);
        RebuildLocationIndex();
        gClock = static_cast<int16_t>(600 + c.t);
        LaunchDueRaids();
        EXPECT_EQ(FlightOf(20) >= 0, c.scrambles) << "t " << c.t;
    }
    gControlMode = 0;
}

} // namespace
