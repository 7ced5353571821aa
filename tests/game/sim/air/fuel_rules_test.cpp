// The range formulas by class, load and drop tanks, the fuel home's minutes, the minute's fuel
// threshold, the fading radio traffic and a dive-bombing raid's followers climbing above its lead.
#include "air_fixture.h"
#include "game/sim/air/fuel_range.h"

namespace {

class FuelRulesTest : public AirTest {
  protected:
    static constexpr int32_t kType = 3, kTank = 40, kGun = 41;

    // Cruise 300 mph, climb 2,000 ft a minute, 120 minutes of fuel.
    static PlaneType& Plane300(uint16_t cls) { return Type(kType, cls, 300); }
};

// Radius to fuel: v = (cruise - s) x 100 / 60, s 30 for fighter bombers, dive and level bombers, else
// 0; c = altitude / climb; fuel = max(0, miles - c x v / 200) x 100 / v + c.
TEST_F(FuelRulesTest, RadiusToFuelAllowanceByClass) {
    struct Case {
        uint16_t cls;
        int32_t miles, altitude, fuel;
    } cases[] = {
        {CLASS_FIGHTER, 100, 10000, 22},       // v 500, 12 miles climbing: 88 x 100 / 500 + 5
        {CLASS_FIGHTER_BOMBER, 100, 10000, 24}, // v 450, 11 miles climbing: 89 x 100 / 450 + 5
        {CLASS_NIGHT_FIGHTER, 100, 10000, 22}, {CLASS_DIVE_BOMBER, 100, 10000, 24},
        {CLASS_LEVEL_BOMBER, 100, 10000, 24},  {CLASS_RECON, 100, 10000, 22},
        {CLASS_LEVEL_BOMBER, 100, 0, 22},      // 10000 / 450
        {CLASS_FIGHTER, 100, 0, 20},           {CLASS_FIGHTER, 10, 10000, 5}, // all of it climbing
        {CLASS_LEVEL_BOMBER, 100, 9999, 24},   // 4 minutes climbing, 9 miles: 91 x 100 / 450 + 4
    };
    for (const Case& c : cases) {
        Plane300(c.cls);
        EXPECT_EQ(RadiusToFuel(kType, c.miles, c.altitude), c.fuel) << c.cls << " " << c.miles << " " << c.altitude;
    }
}

// Combat range: fuel F = base fuel + default drop tanks (count x effectiveness) + load / 80 for a
// level bomber; ((F - c) x v / 100 + c x v / 200) x 0.95 with v = (cruise - 30) x 100 / 60.
// Real range: the level part at the full cruise, cruise x 100 / 60.
TEST_F(FuelRulesTest, CombatAndRealRangeFuelLoadAndTanks) {
    struct Case {
        const char* what;
        uint16_t cls;
        int16_t load;
        uint8_t tanks;
        int32_t device, altitude, combat, real;
    } cases[] = {
        // (115 x 450 / 100 + 5 x 450 / 200) x 0.95 = 528 x 0.95; real (575 + 11) x 0.95.
        {"plain", CLASS_FIGHTER, 0, 0, 0, 10000, 501, 556},
        {"at sea level", CLASS_FIGHTER, 0, 0, 0, 0, 513, 570}, // 540 and 600
        {"bomber load 800", CLASS_LEVEL_BOMBER, 800, 0, 0, 10000, 544, 604},  // F 130: 573, 636
        {"bomber load 799", CLASS_LEVEL_BOMBER, 799, 0, 0, 10000, 540, 599},  // F 129: 569, 631
        {"fighter's load", CLASS_FIGHTER, 800, 0, 0, 10000, 501, 556},
        {"two tanks of 30", CLASS_FIGHTER, 0, 2, kTank, 10000, 758, 841},  // F 180: 798, 886
        {"guns are no tanks", CLASS_FIGHTER, 0, 2, kGun, 10000, 501, 556},
        {"climb beyond the fuel", CLASS_FIGHTER, 0, 0, 0, 300000, 320, 320}, // 150 x 450 / 200 = 337
    };
    for (const Case& c : cases) {
        PlaneType& t = Plane300(c.cls);
        t.load = c.load;
        Dev(kTank, DEV_DROP_TANK, 0, 30);
        Dev(kGun, DEV_GUN, 0, 30);
        t.devices[0] = static_cast<uint16_t>(c.device);
        t.loadCounts[0] = c.tanks;
        EXPECT_EQ(GetCombatRange(kType, c.altitude), c.combat) << c.what;
        EXPECT_EQ(GetRealRange(kType, c.altitude), c.real) << c.what;
    }
}

// Fuel to radius: v = (cruise - 30) x 100 / 60, c = 10000 / climb, (fuel - c) x v / 100 + c x v / 200.
// Escort range: (fuel - c) x 266 / 100 + c x 266 / 200, c = altitude / climb.
TEST_F(FuelRulesTest, FuelToRadiusAndEscortRange) {
    struct Case {
        int16_t cruise, climb;
        int32_t fuel, altitude, escort;
    } cases[] = {
        {300, 2000, 120, 10000, 311}, // 115 x 266 / 100 + 5 x 266 / 200 = 305 + 6
        {240, 1000, 60, 20000, 132},  // 40 x 266 / 100 + 20 x 266 / 200 = 106 + 26
        {300, 2000, 100, 0, 266},
    };
    for (const Case& c : cases) {
        PlaneType& t = Type(kType, CLASS_FIGHTER, c.cruise);
        t.climb = c.climb;
        EXPECT_EQ(GetEscortRange(kType, c.fuel, c.altitude), c.escort) << c.cruise << " " << c.fuel;
    }
    PlaneType& t = Type(kType, CLASS_FIGHTER, 240);
    t.climb = 1000;
    EXPECT_EQ(FuelToRadius(kType, 60), 192); // v 350, c 10: 50 x 350 / 100 + 10 x 350 / 200 = 175 + 17
    t.climb = 2000;
    EXPECT_EQ(FuelToRadius(kType, 60), 200); // c 5: 55 x 350 / 100 + 5 x 350 / 200 = 192 + 8
}

// Fuel home: k = cruise / 6 (120 when that is 0), t = d x 10 / k minutes, 5 + 1.1 t.
TEST_F(FuelRulesTest, FuelHomeMinutesByCruise) {
    struct Case {
        int16_t cruise;
        int32_t y, need;
    } cases[] = {
        {300, 200, 27}, // k 50, 20 minutes: 5 + 22
        {299, 200, 27}, // k 49: 20
        {250, 200, 31}, // k 41: 24 minutes, 5 + 26
        {5, 200, 13},   // k 120: 8 minutes, 5 + 8
        {6, 110, 115},  // k 1: 100 minutes for 10 miles, 5 + 110
        {300, 100, 5},  // at the base
    };
    for (const Case& c : cases) {
        Type(kType, CLASS_FIGHTER, c.cruise);
        BasedUnit(10, kType, 1, 1, 100, 100);
        Fly(201, 10, 100, c.y, 1);
        EXPECT_EQ(FuelNeededHome(201), c.need) << c.cruise << " " << c.y;
    }
}

// The first flying plane with less fuel than the way home needs turns the flight home.
TEST_F(FuelRulesTest, FlightTurnsHomeBelowTheFuelHome) {
    struct Case {
        uint32_t fuel;
        uint16_t mission;
    } cases[] = {{27, MISSION_INTERCEPT}, {26, MISSION_RETURNING}, {28, MISSION_INTERCEPT}};
    for (const Case& c : cases) {
        Type(kType, CLASS_FIGHTER, 300);
        BasedUnit(10, kType, 1, 1, 100, 100);
        Flight& f = Fly(201, 10, 100, 200, 1, 2, MISSION_INTERCEPT); // 100 miles home: 27 minutes
        gPlane[gPlane[f.firstPlane].nextPlane].fuel = c.fuel;
        CheckFlightFuel(201);
        EXPECT_EQ(f.missionType, c.mission) << c.fuel;
    }
}

// Radio traffic fades each tick by activity x minutes / 30, at least 1.
TEST_F(FuelRulesTest, RadioActivityFades) {
    struct Case {
        uint32_t activity;
        int16_t timeStep;
        uint32_t after;
    } cases[] = {
        {60, 1, 58}, {59, 1, 58}, {30, 1, 29}, {29, 1, 28}, {1, 1, 0}, {0, 1, 0}, {90, 2, 84}, {100, 8, 74},
    };
    for (const Case& c : cases) {
        std::memset(gRadioActivity, 0, sizeof gRadioActivity);
        gRadioActivity[3] = c.activity;
        gTimeStep = c.timeStep;
        RaidCompletionCheck();
        EXPECT_EQ(gRadioActivity[3], c.after) << c.activity << " x " << c.timeStep;
        EXPECT_EQ(gRadioActivity[2], 0u);
    }
}

// A day raid started after 05:00 (minute 300) and before now is complete once only escorts or
// flights whose task is done are left; a dive-bombing lead then has its followers 1,000 ft above it.
TEST_F(FuelRulesTest, RaidCompletesAfterItsStartAndRaisesDiveBombersFollowers) {
    struct Case {
        int16_t start;
        uint16_t otherMission;
        uint8_t otherDone;
        uint8_t complete;
    } cases[] = {
        {301, MISSION_CLOSE_ESCORT, 0, 1}, {300, MISSION_CLOSE_ESCORT, 0, 0}, {599, MISSION_HIGH_ESCORT, 0, 1},
        {600, MISSION_HIGH_ESCORT, 0, 0},  {400, MISSION_SWEEP, 0, 0},        {400, MISSION_SWEEP, 1, 1},
        {400, MISSION_RETURNING, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Type(kType, CLASS_DIVE_BOMBER, 250);
        BasedUnit(10, kType, 0, 2600, 100, 100);
        Raid& r = gRaid[5];
        r.leadGroup = 10;
        r.leadFlight = 5;
        r.startMinute = c.start;
        Flight& lead = Fly(5, 10, 300, 300, 0, 2);
        lead.raid = 5;
        lead.taskDone = 1;
        lead.altitude = 8000;
        Flight& other = Fly(201, 10, 300, 300, 0, 2, c.otherMission);
        other.raid = 5;
        other.taskDone = c.otherDone;
        other.moveMode = 2;
        other.orderedAltitude = 5000;
        RaidCompletionCheck();
        EXPECT_EQ(r.complete, c.complete) << c.start << " " << c.otherMission;
        EXPECT_EQ(other.orderedAltitude, c.complete != 0 ? 9000 : 5000) << c.start << " " << c.otherMission;
    }
}

} // namespace
