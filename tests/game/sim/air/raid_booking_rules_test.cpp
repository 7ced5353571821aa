// The raid bookings' thresholds by class: the night fighters and jammers halved above four, the
// single-plane raid's one plane (fighters with bombs count as fighter-bombers), and the years whose
// night raids swap internal bombs; and the lighter-bomb exchange of a slot of one or two.
#include "air_fixture.h"

namespace {

class BookingRulesTest : public AirTest {
  protected:
    static constexpr int32_t kRaid = 1, kUnit = 5;

    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER);
        Type(2, CLASS_NIGHT_FIGHTER);
        Type(3, CLASS_FIGHTER);
        Type(4, CLASS_ELECTRONIC_WARFARE);
        gRaid[kRaid].leadGroup = 9;
    }
    static Group& Booked(int16_t type, uint8_t ready) {
        Group& g = Unit(kUnit, type, 0, NAT_GERMAN, 2600);
        *PlanesByStatusRef(g, PLANE_READY) = ready;
        g.raid[0] = kRaid;
        return g;
    }
};

// A night raid books half the ready night fighters or jammers when more than 4 are ready, else all;
// a single-plane raid books one of any class but fighters, and a fighter unit carrying bombs (special
// load 13) counts as fighter-bombers.
TEST_F(BookingRulesTest, ThePlanesBookedByClassAndRaid) {
    struct Case {
        const char* what;
        int16_t type;
        uint8_t specialLoad, ready, night, single;
        int32_t booked;
    } cases[] = {
        {"night fighters, 4 ready", 2, 0, 4, 1, 0, 4},  {"night fighters, 5 ready", 2, 0, 5, 1, 0, 2},
        {"night fighters, 11 ready", 2, 0, 11, 1, 0, 5}, {"jammers, 5 ready", 4, 0, 5, 1, 0, 2},
        {"jammers by day", 4, 0, 5, 0, 0, 5},             {"bombers, single plane", 1, 0, 6, 0, 1, 1},
        {"fighters, single plane", 3, 0, 6, 0, 1, 6},     {"fighters with bombs, single plane", 3, 13, 6, 0, 1, 1},
        {"fighters with load 12, single plane", 3, 12, 6, 0, 1, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        gRaid[kRaid].night = c.night;
        gRaid[kRaid].singlePlane = c.single;
        Group& g = Booked(c.type, c.ready);
        g.specialLoad = c.specialLoad;
        AssignGroupToRaid(kUnit, kRaid);
        EXPECT_EQ(gRaid[kRaid].committedByType[c.type], c.booked) << c.what;
        EXPECT_EQ(PlanesByStatus(g, PLANE_ASSIGNED), c.booked) << c.what;
        EXPECT_EQ(PlanesByStatus(g, PLANE_READY), c.ready - c.booked) << c.what;
    }
}

// Out of a single-plane raid a unit takes back one plane: the committed count falls by one.
TEST_F(BookingRulesTest, LeavingASinglePlaneRaidReturnsOnePlane) {
    gRaid[kRaid].singlePlane = 1;
    Group& g = Booked(1, 6);
    gRaid[kRaid].committedByType[1] = 3; // two more booked by another unit of the type
    AssignGroupToRaid(kUnit, kRaid);
    ASSERT_EQ(gRaid[kRaid].committedByType[1], 4);
    RemoveGroupFromRaid(kUnit, kRaid);
    EXPECT_EQ(gRaid[kRaid].committedByType[1], 3);
    EXPECT_EQ(PlanesByStatus(g, PLANE_READY), 6);
    EXPECT_EQ(PlanesByStatus(g, PLANE_ASSIGNED), 0);
    EXPECT_EQ(g.raid[0], -1);
}

// Out of a night raid the night fighters give back the committed count's low byte.
TEST_F(BookingRulesTest, NightFightersLeavingANightRaidTakeBackTheLowByteOfTheCount) {
    gRaid[kRaid].night = 1;
    Group& g = Booked(2, 0);
    *PlanesByStatusRef(g, PLANE_ASSIGNED) = 10;
    gRaid[kRaid].committedByType[2] = 256 + 4;
    RemoveGroupFromRaid(kUnit, kRaid);
    EXPECT_EQ(PlanesByStatus(g, PLANE_ASSIGNED), 6);
    EXPECT_EQ(PlanesByStatus(g, PLANE_READY), 4);
    EXPECT_EQ(gRaid[kRaid].committedByType[2], 0);
}

class LoadRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Dev(20, DEV_GP_BOMB).loadCost = 200; // the lighter bomb of 21
        Dev(21, DEV_GP_BOMB).loadCost = 400;
        Dev(kNightBombDevice, DEV_GP_BOMB).loadCost = 800;
        Type(1, CLASS_LEVEL_BOMBER);
        Unit(1, 1, 0, NAT_GERMAN);
        plane_ = PlaneOf(1, PLANE_READY);
        gPlane[plane_].fuel = 100;
        gRaid[2].night = 1;
        gPlanningRaid = 0;
    }
    Plane& P() { return gPlane[plane_]; }
    int32_t plane_ = 0;
};

// The night bomb replaces internal bombs of the night raids of 1940 and 1941 only.
TEST_F(LoadRulesTest, TheNightBombIsOfTheFirstGamesYears) {
    struct Case {
        int16_t year;
        uint16_t device;
        uint8_t count;
    } cases[] = {{40, kNightBombDevice, 3}, {41, kNightBombDevice, 3}, {42, 21, 6}, {43, 21, 6}};
    for (const Case& c : cases) {
        gYear = c.year;
        gPlanningRaid = 2;
        P().devices[0] = 21;
        P().deviceCounts[0] = 6;
        P().mountPosition[0] = kInternalMount;
        SwapBombSlot(plane_, 0);
        EXPECT_EQ(P().devices[0], c.device) << c.year;
        EXPECT_EQ(P().deviceCounts[0], c.count) << c.year;
    }
}

// A slot of one or two bombs takes the lighter bomb (half the load cost) and half a bomb's fuel,
// 10 / 2; of three, internal, it gives one bomb of 10 and keeps two.
TEST_F(LoadRulesTest, OneOrTwoBombsTurnLighterAndThreeLoseOne) {
    struct Case {
        uint8_t count;
        uint16_t device;
        uint8_t countAfter;
        int32_t fuel;
    } cases[] = {{1, 20, 1, 105}, {2, 20, 2, 105}, {3, 21, 2, 110}};
    for (const Case& c : cases) {
        P().fuel = 100;
        P().devices[0] = 21;
        P().deviceCounts[0] = c.count;
        P().mountPosition[0] = kInternalMount;
        EXPECT_EQ(TradeBombsForFuel(plane_, 1000), c.fuel) << int{c.count};
        EXPECT_EQ(P().devices[0], c.device) << int{c.count};
        EXPECT_EQ(P().deviceCounts[0], c.countAfter) << int{c.count};
    }
}

} // namespace
