// The idle-time skip, marker damage, defences, navigation aids and the
// daily oil and fuel use, on small hand-built fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/ai/factory_moves.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/day_cycle.h"
#include "game/sim/weather.h"
#include "tests/game/data/record_fixture.h"

namespace {

class DayCycleTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gClock = 270;
        gHour = 4;
        gMinute = 30;
    }
    static Raid& PlannedRaid(int32_t r, int16_t start) {
        gRaid[r].leadGroup = 1;
        gRaid[r].startMinute = start;
        return gRaid[r];
    }
    static Marker& MarkerAt(int32_t m, int32_t location, int32_t x, int32_t y, int16_t destruction) {
        Marker& mk = gMarker[m];
        mk.location = static_cast<int16_t>(location);
        mk.x = x;
        mk.y = y;
        mk.destruction = destruction;
        if (gMarkerCount <= uint32_t(m)) gMarkerCount = uint32_t(m) + 1;
        return mk;
    }
};

TEST_F(DayCycleTest, IdleTimeJumpsToAQuarterHourBeforeTheFormUp) {
    PlannedRaid(1, 480);
    SkipIdleTime();
    EXPECT_EQ(gClock, 375);
    EXPECT_EQ(gHour, 6);
    EXPECT_EQ(gMinute, 15);
}

TEST_F(DayCycleTest, IdleTimeStaysWhileAnythingIsDueOrAirborne) {
    struct Case {
        const char* what;
        int16_t raidStart;
        bool flightAloft;
    } cases[] = {
        {"raid within time step + 120", 391, false},
        {"flight holding planes", 900, true},
    };
    // Alone and in the action minute, whose live flight slots the test reads.
    for (const bool inMinute : {false, true})
        for (const Case& c : cases) {
            SetUp();
            PlannedRaid(1, c.raidStart);
            // A typed flight with no planes is on the ground: it holds nothing.
            gFlight[12].planeType = 5;
            if (c.flightAloft) {
                gFlight[300].planeType = 5;
                gFlight[300].planeCount = 2;
            }
            if (inMinute) {
                const LiveFlightScope live;
                SkipIdleTime();
            } else {
                SkipIdleTime();
            }
            EXPECT_EQ(gClock, 270) << c.what << inMinute;
        }
    // The typed flight without planes lets the clock jump.
    SetUp();
    PlannedRaid(1, 900);
    gFlight[12].planeType = 5;
    {
        const LiveFlightScope live;
        SkipIdleTime();
    }
    EXPECT_GT(gClock, 270);
}

TEST_F(DayCycleTest, IdleTimeNeverJumpsPastTheEndOfTheActionDay) {
    // Nothing pending, and a raid keeping a start far beyond the day.
    for (int16_t start : {int16_t(0), int16_t(9000)}) {
        SetUp();
        if (start) PlannedRaid(2, start);
        SkipIdleTime();
        EXPECT_EQ(gClock, 2160) << start;
        EXPECT_EQ(gHour * 60 + gMinute, (270 + 1890) % 1440) << start;
    }
    // A complete raid does not hold the clock.
    SetUp();
    PlannedRaid(3, 300).complete = 1;
    SkipIdleTime();
    EXPECT_EQ(gClock, 2160);
}

// The day's clearing books every group back as cancelling each raid in turn with a scan of the groups would.
TEST_F(DayCycleTest, ClearingTheRaidsBooksBackWhatCancellingEachRaidWould) {
    Type(1, CLASS_LEVEL_BOMBER);
    Type(2, CLASS_FIGHTER);
    // Slot 0, slot 1, two raids, one raid in both slots, and the first and last slots of the table.
    const struct {
        int32_t group;
        int16_t raid0, raid1;
    } bookings[] = {{1, 3, -1}, {2, -1, 3}, {3, 3, 9}, {4, 9, 3}, {5, 9, 9}, {0, 3, -1}, {kGroupSlots - 1, 9, -1}};
    for (const auto& b : bookings) {
        Group& g = Unit(b.group, static_cast<int16_t>(1 + b.group % 2), 0, NAT_GERMAN);
        *PlanesByStatusRef(g, PLANE_READY) = 12;
        g.raid[0] = b.raid0;
        AssignGroupToRaid(b.group, b.raid0);
        g.raid[1] = b.raid1;
    }
    for (const int32_t r : {3, 9}) {
        gRaid[r].leadGroup = 1;
        gRaid[r].singlePlane = 0;
    }
    std::vector<Group> groups(gGroup, gGroup + kGroupSlots);
    std::vector<Raid> raids(gRaid, gRaid + kRaidSlots);
    ClearRaidsAndFlights();
    const std::vector<Group> cleared(gGroup, gGroup + kGroupSlots);
    std::copy(groups.begin(), groups.end(), gGroup);
    std::copy(raids.begin(), raids.end(), gRaid);
    for (int32_t r = 0; r < kRaidSlots; ++r)
        CancelRaid(r);
    for (const auto& b : bookings) {
        EXPECT_EQ(std::memcmp(&cleared[b.group], &gGroup[b.group], sizeof(Group)), 0) << "group " << b.group;
        EXPECT_EQ(gGroup[b.group].raid[0] == 3 || gGroup[b.group].raid[1] == 3, b.group == 0) << b.group;
    }
    EXPECT_EQ(PlanesByStatus(gGroup[1], PLANE_READY), 12);
}

TEST_F(DayCycleTest, AlertMinutesSplitAtSixInTheEvening) {
    struct Case {
        int16_t clock;
        int32_t minutes, day, night;
    } cases[] = {
        {1020, 120, 60, 60},
        {600, 60, 60, 0},
        {1080, 30, 0, 30},
        {1500, 45, 0, 45},
    };
    for (const Case& c : cases) {
        int32_t day = -1, night = -1;
        SplitAlertMinutes(c.clock, c.minutes, &day, &night);
        EXPECT_EQ(day, c.day) << c.clock;
        EXPECT_EQ(night, c.night) << c.clock;
    }
}

TEST_F(DayCycleTest, SmallTargetGainsAboutOneDrawInTenOfItsDestruction) {
    // Capacity 5 of an area gives n = 50: 30 draws below 500 give 3 on average.
    int32_t total = 0;
    const int32_t trials = 2000;
    for (int32_t t = 0; t < trials; ++t) {
        Location& l = Place(10, LOC_AREA, 1, 100, 100, 50);
        l.capacity = 5;
        l.damage = 0;
        MarkerAt(0, 10, 100, 100, 30);
        Marker& off = MarkerAt(1, 10, 101, 100, 30);
        ApplyMarkerDamage();
        total += l.damage;
        // Every marker of the place is spent, on its point or not.
        ASSERT_EQ(gMarker[0].destruction, 0);
        ASSERT_EQ(off.destruction, 0);
    }
    const double mean = double(total) / trials;
    EXPECT_GT(mean, 2.7);
    EXPECT_LT(mean, 3.3);
}

TEST_F(DayCycleTest, LargePlaceDamageIsItsMarkersOverItsArea) {
    // Size 400: area 16 x 3.14 = 50; destruction 2500 gives 50 per cent.
    Location& city = Place(20, LOC_AREA, 1, 300, 300, 400);
    city.capacity = 1;
    Place(21, 7, 1, 310, 300, 150).parent = 20;
    MarkerAt(0, 20, 290, 300, 1500);
    MarkerAt(1, 21, 310, 300, 1000).fire = 7;
    ApplyMarkerDamage();
    EXPECT_EQ(city.damage, 50);
    EXPECT_EQ(city.reportedDamage, 25);
    EXPECT_EQ(city.fires, 7);
    EXPECT_EQ(gMarker[0].destruction, 1500) << "the markers of a large place stay";

    // A plant only rises; an area follows its markers down.
    Location& plant = Place(30, 9, 1, 500, 500, 400);
    plant.damage = 60;
    city.damage = 60;
    gMarker[0].destruction = 1000;
    gMarker[1].destruction = 0;
    MarkerAt(2, 30, 500, 500, 2000);
    ApplyMarkerDamage();
    EXPECT_EQ(plant.damage, 60);
    EXPECT_EQ(city.damage, 20);
}

TEST_F(DayCycleTest, LargePlaceCountsItsOwnAndItsChildrensMarkersInIndexOrder) {
    // A large place that names itself as parent counts its markers once. A
    // small plant spends its markers when its turn comes: a larger parent
    // before it in the table still sees them, one after it does not.
    const struct {
        int32_t city, plant;
        int16_t damage;
    } cases[] = {{20, 25, 50}, {25, 20, 25}};
    for (const auto& c : cases) {
        ClearTestRecordTables();
        Location& city = Place(c.city, LOC_AREA, 1, 300, 300, 400); // area 50
        city.parent = static_cast<int16_t>(c.city);
        city.capacity = 1;
        Place(c.plant, 9, 1, 310, 300, 50).parent = static_cast<int16_t>(c.city);
        // A place with a small parent lends it nothing.
        Place(30, LOC_AREA, 1, 500, 500, 150).parent = static_cast<int16_t>(c.plant);
        MarkerAt(0, c.city, 290, 300, 1250);
        MarkerAt(1, c.plant, 311, 300, 1250);
        MarkerAt(2, 30, 500, 501, 1250);
        ApplyMarkerDamage();
        EXPECT_EQ(city.damage, c.damage) << "city " << c.city;
        EXPECT_EQ(gMarker[1].destruction, 0);
        EXPECT_EQ(gLocation[c.plant].damage, 0) << "no marker on the plant's own point";
    }
}

TEST_F(DayCycleTest, LargePlaceTakesItsChildrensMarkersAloneAndSettlesWithoutAny) {
    Location& city = Place(20, LOC_AREA, 1, 300, 300, 400); // area 50
    city.capacity = 1;
    Place(21, 9, 1, 310, 300, 150).parent = 20;
    Location& other = Place(40, LOC_AREA, 1, 700, 700, 400);
    other.capacity = 1;
    other.damage = other.reportedDamage = 30;
    other.fires = 4;
    MarkerAt(0, 21, 310, 300, 2500).fire = 3;
    ApplyMarkerDamage();
    EXPECT_EQ(city.damage, 50) << "a marker of the child alone";
    EXPECT_EQ(city.fires, 3);
    EXPECT_EQ(other.damage, 0) << "no marker at all: an area follows down to none";
    EXPECT_EQ(other.reportedDamage, 15);
    EXPECT_EQ(other.fires, 0);

    // The child's marker moves to a place outside the city: nothing is left to read.
    gMarker[0].location = 40;
    ApplyMarkerDamage();
    EXPECT_EQ(city.damage, 0);
    EXPECT_EQ(city.reportedDamage, 12);
    EXPECT_EQ(city.fires, 0);
    EXPECT_EQ(other.damage, 50);
}

TEST_F(DayCycleTest, MarkerDamageFollowsPlacesThatTheirServicesChange) {
    // Which places take damage is kept between passes: a parent the area
    // pass sets and a kind a dispersal changes reach the next pass.
    Location& city = Place(20, LOC_AREA, 1, 300, 300, 400); // area 50
    city.capacity = 1;
    Place(21, 9, 1, 301, 300, 150); // neither spends nor sums markers
    MarkerAt(0, 20, 290, 300, 1000);
    MarkerAt(1, 21, 301, 300, 1500);
    Place(30, 9, 1, 500, 500, 50).capacity = 10;
    Location& site = Place(31, LOC_FACTORY, 1, 600, 100, 50);
    MarkerAt(2, 31, 600, 100, 40);
    ApplyMarkerDamage();
    EXPECT_EQ(city.damage, 20);
    EXPECT_EQ(gMarker[2].destruction, 40) << "a plain factory takes no marker damage";

    AssignAreaParents();
    ASSERT_EQ(gLocation[21].parent, 20);
    DisperseFactory(30);
    ASSERT_EQ(site.type, 9);
    ApplyMarkerDamage();
    EXPECT_EQ(city.damage, 50) << "the city sums its new child's markers";
    EXPECT_EQ(gMarker[2].destruction, 0) << "the site spends its markers as a plant";
}

TEST_F(DayCycleTest, AaSitesAtAPlaceAddTheirGunsAndNameTheirHost) {
    gDevice[40].kind = DEV_FLAK;
    gDevice[41].kind = DEV_BALLOON;
    Location& town = Place(50, LOC_AREA, 1, 200, 200, 50);
    town.capacity = 1;
    town.deviceSlot[0] = 41;
    town.deviceCount[0] = 6;
    Location& site = Place(51, LOC_AA_SITE, 1, 200, 200);
    site.deviceSlot[0] = 40;
    site.deviceCount[0] = 8;
    Location& late = Place(52, LOC_AA_SITE, 1, 200, 200);
    late.deviceSlot[0] = 40;
    late.deviceCount[0] = 4;
    late.delay = 3;
    Location& field = Place(60, LOC_PRIMARY_AIRFIELD, 1, 400, 400);
    for (int32_t g : {1, 2, 3}) {
        gGroup[g].planeType = 5;
        gGroup[g].base = 60;
    }
    gGroup[3].arrivalDelay = 2;

    RecountPlaceDefences();
    EXPECT_EQ(town.aaSiteCount, 1);
    EXPECT_EQ(town.aaGuns, 8);
    EXPECT_EQ(town.balloons, 6);
    EXPECT_EQ(gLocationPos[50].iconType, 3);
    EXPECT_EQ(site.aaSiteHost, 50);
    EXPECT_EQ(site.aaGuns, 8);
    EXPECT_EQ(late.aaSiteHost, 0) << "a site still on its way counts for nothing";
    EXPECT_EQ(field.groupCount, 2);
}

TEST_F(DayCycleTest, GroupKeepsItsBestNavigationAidAndItsRadar) {
    gDevice[55].effectiveness = 20;
    gDevice[90].effectiveness = 35;
    gDevice[70].kind = DEV_AIRCRAFT_RADAR;
    std::strcpy(gGroup[4].name, "KG 100");
    gGroup[4].navDevice = 56;
    gGroup[4].radarDevice = 70;
    const int32_t a = AddPlane(9, PLANE_READY, 4);
    const int32_t b = AddPlane(9, PLANE_READY, 4);
    gPlane[a].group = gPlane[b].group = 4;
    gPlane[a].devices[0] = 55;
    gPlane[a].deviceCounts[0] = 1;
    gPlane[b].devices[0] = 90;
    gPlane[b].deviceCounts[0] = 1;
    RecountPlanes();
    UpdateGroupNavAids();
    EXPECT_EQ(gGroup[4].navDevice, 90);
    EXPECT_EQ(gGroup[4].radarDevice, 70) << "a radar set is never cleared";
}

TEST_F(DayCycleTest, OilAndFuelStocksScaleByWhatTheDayLeaves) {
    struct Case {
        int32_t oil, fuel;
        int32_t oilLeft, fuelLeft, shortfall;
    } cases[] = {
        // 5000 x 100 / 40,000 = 12 per cent; enough fuel hides any oil shortfall.
        {40000, 40000, 4800, 4800, 0},
        {20000, 40000, 1000, 4800, 0},
        {20000, 20000, 1000, 1000, 16000 + 16000},
        {500, 500, 0, 10, 35000 + 35000},
    };
    for (const Case& c : cases) {
        SetUp();
        Location& store = Place(70, LOC_OIL_STORAGE, 1, 10, 10);
        store.oil = c.oil;
        store.fuel = c.fuel;
        EXPECT_EQ(ConsumeOilAndFuel(), c.shortfall) << c.oil;
        EXPECT_EQ(store.oil, c.oilLeft) << c.oil;
        EXPECT_EQ(store.fuel, c.fuelLeft) << c.oil;
    }
}

// Planes still in the air when the day's flights are cleared (the day ran out before they were home)
// come down at their base: left flying in no flight they would tire and crash on the next day's minutes.
TEST_F(DayCycleTest, PlanesStillAirborneAtTheDayAdvanceComeDown) {
    gYear = 43;
    Type(1, CLASS_LEVEL_BOMBER).durability = 40;
    Place(10, LOC_PRIMARY_AIRFIELD, 0, 300, 120);
    Unit(1, 1, 0, NAT_BRITISH, 10);
    Unit(2, 1, 0, NAT_BRITISH); // no base
    const struct Case {
        const char* what;
        int32_t group;
        uint8_t status;
        uint8_t damage;
        uint8_t after;
    } cases[] = {
        {"flying, unharmed", 1, PLANE_FLYING, 0, PLANE_FUELLING},
        {"flying, damaged", 1, PLANE_FLYING, 10, PLANE_REPAIRING},
        {"landing", 1, PLANE_LANDING, 0, PLANE_FUELLING},
        {"taking off", 1, PLANE_TAKING_OFF, 0, PLANE_FUELLING},
        {"flying, unit without a base", 2, PLANE_FLYING, 0, PLANE_READY},
        {"ready on the ground", 1, PLANE_READY, 0, PLANE_READY},
    };
    int32_t plane[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        plane[i] = PlaneOf(c.group, c.status, NewPilot(c.group));
        Plane& p = gPlane[plane[i]];
        p.flight = 205;
        p.damage = c.damage;
        p.fuel = gPlaneType[1].fuel;
    }
    gFlight[205].planeType = 1;
    gFlight[205].planeCount = 6;
    ClearPlaneFlightLinks();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Plane& p = gPlane[plane[i]];
        EXPECT_EQ(static_cast<int>(p.status), cases[i].after) << cases[i].what;
        EXPECT_EQ(p.flight, 0) << cases[i].what;
    }
    EXPECT_EQ(gFlight[205].planeCount, 0);
}

} // namespace
