// Division wear and hits, supply routes, the daily supply step, marches,
// falling back, occupied marks and dated arrivals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ground_fixture.h"

namespace {

// Each test lays out a few places and divisions in the shared gLocation table, runs one ground
// routine and compares the fields it leaves with results worked by hand. Divisions and places are
// tied through groundLink: a division holds 6000 plus the slot of its place, while the place holds
// -1 if it is under capture and -3 if it is not. A link of -2 marks a place under capture that no
// division holds, or a division with no place or supply. Routines read global dates, front phases
// and the scenario, so these are set before the call. Loops over cases call Reset first, because
// slots filled by one row would otherwise be targets or stops for the next.
constexpr int16_t kItaly = 495;
constexpr int16_t kWest = 496;

class DivisionsTest : public GroundTest {
  protected:
    // A kind-1 division of strength 2: counts 128, 88, 54, 4 (dug in), 8, 16, 0, 12.
    int32_t Panzer(int32_t x, int32_t y, int16_t command) { return Division(1, 2, x, y, command); }
    // Rail areas of capacity 2 every 50 miles east of (300, 400) up to x 600.
    void RailLineEast() {
        for (int32_t k = 0; k < 6; ++k)
            RailArea(10 + k, static_cast<int16_t>(350 + 50 * k), 400, 2);
    }
};

// Kind 1 has a march resistance of 25 when undisrupted, so 30 miles cost 30 - 25 = 5 points. Under
// capture these points come off the device counts as well as raising the disruption.
TEST_F(DivisionsTest, MarchesWearDivisionsUnderCaptureDown) {
    const int32_t d = Panzer(300, 400, kWest);
    Location& l = gLocation[d];
    l.captureTimer = 3;
    DivisionWear(d, 30); // resistance 25: loses 5
    // Each count becomes (b - 5) x count / b, rounded down, with b set by the device: 145 x 128 /
    // 150 = 123, 95 x 88 / 100 = 83, 195 x 54 / 200 = 52. The last four slots use b = 100, and
    // slot 3 is emptied because a march gives up the dug-in level.
    const uint8_t kWorn[8] = {123, 83, 52, 0, 7, 15, 0, 11};
    EXPECT_EQ(std::memcmp(l.deviceCount, kWorn, 8), 0);
    EXPECT_EQ(l.damage, 15) << "at least half the miles";
    // Only the first three slots add to the strength, weighted 10, 4 and 1: 1,614 here. The
    // capacity is that strength lowered by disruption, 110 x 1,614 / 125 = 1,420.
    EXPECT_EQ(l.size, 123 * 10 + 83 * 4 + 52);
    EXPECT_EQ(l.capacity, (125 - 15) * l.size / 125);

    // Off the capture list only the dug-in level goes.
    const int32_t e = Panzer(300, 400, kWest);
    DivisionWear(e, 30);
    const uint8_t kKept[8] = {128, 88, 54, 0, 8, 16, 0, 12};
    EXPECT_EQ(std::memcmp(gLocation[e].deviceCount, kKept, 8), 0);
    EXPECT_EQ(gLocation[e].damage, 15);
    // A short march costs one point, raised to half the miles.
    const int32_t f = Panzer(300, 400, kWest);
    gLocation[f].captureTimer = 3;
    DivisionWear(f, 10);
    // Ten miles lie inside the resistance of 25, so the count stays whole even though the division
    // is under capture.
    EXPECT_EQ(gLocation[f].deviceCount[0], 128);
    EXPECT_EQ(gLocation[f].damage, 5);
    // A slot outside the table has to be ignored; the call passes by returning.
    DivisionWear(-1, 10);
}

// The points of a hit are divided by the dug-in level plus one, so level 3 turns 20 into 20 / 4 =
// 5. The hit also wears the level itself down, from 3 to 3 x 145 / 150 = 2.
TEST_F(DivisionsTest, HitsAreSoftenedByDigging) {
    const int32_t d = Panzer(300, 400, kWest);
    Location& l = gLocation[d];
    l.deviceCount[3] = 3;
    DivisionHit(d, 20); // 5 points
    EXPECT_EQ(l.damage, 5);
    EXPECT_EQ(l.deviceCount[0], 128 * 95 / 100);
    EXPECT_EQ(l.deviceCount[1], 88 * 145 / 150);
    EXPECT_EQ(l.deviceCount[3], 3 * 145 / 150);
    l.damage = 90;
    // At level 2 the hit still counts 80 / 3 = 26 points, which would take 90 to 116 without the
    // ceiling of 95.
    DivisionHit(d, 80);
    EXPECT_EQ(l.damage, 95);
    l.deviceCount[3] = 0;
    DivisionHit(d, 0);
    EXPECT_EQ(l.damage, 95) << "at least one point, at most 95";
}

struct RouteCase {
    const char* what;
    int16_t railDamage; // of the first stop
    uint8_t dugIn;
    bool stops;
    int32_t cost;
};

// The cost is (100 + the miles of the hops) x 10 / 100. With the first hop counted double that is
// (100 + 350) / 10 = 45, and a dug-in level of 4 brings 40 down to 32.
TEST_F(DivisionsTest, SupplyRoutesCostTheirHops) {
    // clang-format off
    const RouteCase kCases[] = {
        {"six hops of 50", 0, 0, true, 40},           // (100 + 6 x 50) x 10 / 100
        {"first stop half wrecked", 50, 0, true, 45}, // that hop costs twice
        {"dug in at 4", 0, 4, true, 32},
        {"no way to the rear", 0, 0, false, 125},     // 1,250 in the front zone
    };
    // clang-format on
    for (const RouteCase& c : kCases) {
        Reset();
        const int32_t d = Panzer(300, 400, kWest);
        gLocation[d].deviceCount[3] = c.dugIn;
        gLocation[d].captureTimer = 5;
        if (c.stops) RailLineEast();
        gLocation[10].railDamage = c.railDamage;
        EXPECT_EQ(TraceSupplyRoute(d), c.cost) << c.what;
        // The rows lie at 45 or less and at 125, on either side of the limit of 75 above which a
        // division counts as cut off.
        EXPECT_EQ(gLocation[d].groundLink, c.cost > 75 ? -2 : 0) << c.what;
        EXPECT_EQ(gLocation[10].railTraffic, 0) << "only a credited route loads the line";
    }
    // Slot 0 and slots past the end of the table give the fixed answer 200, above the 125 of a
    // division with no way to the rear. Taking 6000 off the second argument still leaves it
    // outside the table.
    EXPECT_EQ(TraceSupplyRoute(0), 200);
    EXPECT_EQ(TraceSupplyRoute(kLocationSlots + 7000), 200);
}

// The stops are looked for among the areas and ports of the table as it is
// now: places that become stops after a trace serve the next one.
TEST_F(DivisionsTest, ARouteUsesStopsMadeAfterTheLastTrace) {
    const int32_t d = Panzer(300, 400, kWest);
    // The dug-in level lowers the cost, so it is cleared to get the plain 125 and 40.
    gLocation[d].deviceCount[3] = 0;
    for (int32_t k = 0; k < 6; ++k)
        Place(10 + k, LOC_AA_SITE, static_cast<int16_t>(350 + 50 * k), 400);
    EXPECT_EQ(TraceSupplyRoute(d), 125) << "no stops yet";
    RailLineEast();
    EXPECT_EQ(TraceSupplyRoute(d), 40);
    // The first stop turned into a port of the front: the search runs past it.
    Place(10, LOC_PORT, 350, 400).capacity = 2;
    gLocation[10].damage = 50;
    const int32_t withoutFirst = TraceSupplyRoute(d);
    // An anti-aircraft site was shown above to be no stop, so an equal cost proves that the
    // damaged port was passed over. The check against 40 rules out that both traces still used the
    // place at x 350.
    Place(10, LOC_AA_SITE, 350, 400);
    EXPECT_EQ(TraceSupplyRoute(d), withoutFirst) << "as if the place were not a stop at all";
    EXPECT_NE(withoutFirst, 40);
}

TEST_F(DivisionsTest, ARouteThatTurnsBackOnItselfIsCutOff) {
    // Two stops that send the search back and forth behind an Italian division.
    const int32_t d = Panzer(805, 900, kItaly);
    gLocation[d].deviceCount[3] = 0;
    RailArea(10, 800, 880, 2);
    RailArea(11, 810, 870, 2);
    // Passing the slot plus 6000 asks for a credited route, which adds the division's strength to
    // the traffic of the stops it uses; the plain slot number only prices the route.
    EXPECT_EQ(TraceSupplyRoute(d + 6000), 125);
    EXPECT_EQ(gLocation[10].railTraffic, gLocation[d].size) << "credited once, not on every lap";
    EXPECT_EQ(gLocation[11].railTraffic, gLocation[d].size);
}

// Here damage is the disruption before the supply step and expected the disruption after it.
struct SupplyCase {
    const char* what;
    bool stops;
    int32_t fuelShortfall;
    int16_t damage;
    int16_t expected;
};

TEST_F(DivisionsTest, SupplyRestoresOrWearsDivisions) {
    // clang-format off
    const SupplyCase kCases[] = {
        {"cost 40 halves disruption", true, 0, 60, 30},
        {"fuel shortage adds to the cost", true, 450000, 60, 42},
        {"cut off: grows by a quarter", false, 0, 40, 50},
        {"never below a tenth of the cost", false, 0, 0, 12},
        {"at most 95", false, 0, 90, 95},
    };
    // clang-format on
    for (const SupplyCase& c : kCases) {
        Reset();
        gDay = 5;
        gFuelShortfall = c.fuelShortfall;
        const int32_t d = Panzer(300, 400, kWest);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].damage = c.damage;
        if (c.stops) RailLineEast();
        DivisionSupply();
        // Cut off at cost 125, 40 grows by 10 to 50, 90 would grow to 112 and is held at 95, and 0
        // is lifted to 125 / 10 = 12.
        EXPECT_EQ(gLocation[d].damage, c.expected) << c.what;
        if (c.stops) {
            // On an odd day the odd slots' traffic clears; the even ones carry it on.
            EXPECT_EQ(gLocation[10].railTraffic, gLocation[d].size) << c.what;
            // Slot 11 lies on the same route as slot 10, so its zero shows that the clearing comes
            // after the crediting.
            EXPECT_EQ(gLocation[11].railTraffic, 0) << c.what;
        }
    }
}

TEST_F(DivisionsTest, DivisionsMarchToThreatenedPlaces) {
    gFrontPhase[kItalianFront] = 1;
    const int32_t d = Panzer(700, 900, kItaly);
    Location& target = Place(20, LOC_FACTORY, 720, 930);
    target.captureTimer = 5;
    target.groundLink = -2;
    Location& farther = Place(21, LOC_FACTORY, 700, 940);
    farther.captureTimer = 5;
    farther.groundLink = -2;

    AdvanceDivisions();

    const Location& l = gLocation[d];
    // A division is set down 2 east and 2 south of the place it takes, and gLocationPos has to
    // follow gLocation.
    EXPECT_EQ(l.x, 722);
    EXPECT_EQ(l.y, 932);
    EXPECT_EQ(gLocationPos[d].x, 722);
    // Half of the 36 miles outweighs the 36 - 25 = 11 points of wear. At this disruption the
    // strength of 1,686 counts as 107 x 1,686 / 125 = 1,443, the figure used for the timer below.
    EXPECT_EQ(l.damage, 18) << "36 miles";
    EXPECT_EQ(l.deviceCount[3], 0);
    // 1,443 / 300 + 1 + 5 = 10, then one more day from the nearby delay.
    EXPECT_EQ(target.captureTimer, 11);
    EXPECT_EQ(l.captureTimer, 13);
    EXPECT_EQ(l.groundLink, 6020);
    EXPECT_EQ(target.groundLink, -1);
    // The nearby delay skips captures whose timer is below that of the place taken, and 5 is below
    // 10.
    EXPECT_EQ(farther.captureTimer, 5);
    EXPECT_EQ(farther.groundLink, -2);

    // A division under capture stays put.
    AdvanceDivisions();
    EXPECT_EQ(gLocation[d].x, 722);
}

TEST_F(DivisionsTest, DivisionsHoldFrontLinesOnlyOnceTheFrontIsOpen) {
    const int32_t d = Panzer(200, 420, kWest);
    Location& line = Place(30, LOC_AREA, 210, 410, kWest);
    line.size = kFrontLineSize;
    // A division's own front line is refused on the first day; on day 3 only the front's phase
    // decides.
    gDay = 3;
    AdvanceDivisions();
    EXPECT_EQ(gLocation[d].x, 200) << "the western front is not open";
    gFrontPhase[kWesternFront] = 1;
    AdvanceDivisions();
    EXPECT_EQ(gLocation[d].x, 212);
    EXPECT_EQ(gLocation[d].groundLink, 6030);
    EXPECT_EQ(line.groundLink, -3);
    // Infantry of kind 5 waits for the breakout.
    const int32_t inf = Division(5, 2, 220, 430, kWest);
    gLocation[inf].size = 500;
    Location& other = Place(31, LOC_AREA, 230, 420, kWest);
    other.size = kFrontLineSize;
    AdvanceDivisions();
    EXPECT_EQ(gLocation[inf].x, 220);
}

TEST_F(DivisionsTest, ALaterDivisionOfThePassFindsThePlaceTheFirstTookGone) {
    gFrontPhase[kWesternFront] = 1;
    const int32_t first = Panzer(400, 400, kWest);
    const int32_t second = Panzer(400, 402, kWest);
    // The pass goes through the slots in ascending order, so the expected places below depend on
    // which division has the lower slot.
    ASSERT_LT(first, second);
    Location& near = Place(30, LOC_AREA, 390, 410, kWest);
    near.size = kFrontLineSize;
    Location& next = Place(31, LOC_AREA, 385, 420, kWest);
    next.size = kFrontLineSize;
    AdvanceDivisions();
    // 25 miles against 14 for the first, inside the front line's 40; the second finds it held.
    EXPECT_EQ(gLocation[first].x, 387);
    EXPECT_EQ(gLocation[first].groundLink, 6031);
    EXPECT_EQ(gLocation[second].x, 392);
    EXPECT_EQ(gLocation[second].groundLink, 6030);
    EXPECT_EQ(near.groundLink, -3);
    EXPECT_EQ(next.groundLink, -3);
}

TEST_F(DivisionsTest, ARailAreaCountsHalfItsDistance) {
    // Half the distance, rounded down, must be below the reach of 60 plus 20: x 241 is 159 miles
    // away and counts 79, x 240 is 160 miles away and counts 80.
    struct Case {
        int16_t x;
        bool taken;
    } cases[] = {{295, true}, {279, true}, {241, true}, {240, false}};
    for (const Case& c : cases) {
        Reset();
        gFrontPhase[kWesternFront] = 1;
        const int32_t d = Panzer(400, 400, kWest); // reach 60
        RailArea(40, c.x, 400, 2);
        AdvanceDivisions();
        EXPECT_EQ(gLocation[d].x, c.taken ? c.x + 2 : 400) << c.x;
    }
}

TEST_F(DivisionsTest, ThreatenedDivisionsFallBack) {
    const int32_t d = Division(4, 2, 800, 1000, kItaly);
    Location& l = gLocation[d];
    Location& lost = Place(30, LOC_FACTORY, 800, 1000);
    // Giving the place to the other side is what makes the division's link to it lost.
    lost.side = 0;
    l.captureTimer = 3;
    l.groundLink = 6030;
    Location& refuge = Place(31, LOC_AREA, 790, 960);
    refuge.captureTimer = 10;
    refuge.groundLink = -2;

    RetreatDivisions();

    EXPECT_EQ(l.x, 792);
    EXPECT_EQ(l.y, 962);
    EXPECT_EQ(l.damage, 26) << "41 miles against resistance 15";
    // Falling back takes over the refuge's timer as it stands, without the days that an advance
    // adds.
    EXPECT_EQ(l.captureTimer, 10);
    EXPECT_EQ(l.groundLink, 6031);
    EXPECT_EQ(refuge.groundLink, -1);
    EXPECT_EQ(lost.groundLink, -2);

    // A division pointing at no place at all is treated as having lost it.
    const int32_t e = Division(4, 2, 800, 1000, kItaly);
    gLocation[e].captureTimer = 50;
    gLocation[e].groundLink = 32000;
    RetreatDivisions();
    EXPECT_EQ(gLocation[e].groundLink, -2);
}

// A front line needs a division nearer than 5 miles, other places one nearer than 10. The town's
// division is 9.9 miles off, which counts as 10, so its mark goes.
TEST_F(DivisionsTest, OccupiedMarksNeedADivisionClose_by) {
    Location& line = Place(30, LOC_AREA, 500, 500);
    line.size = kFrontLineSize;
    Location& town = Place(31, LOC_FACTORY, 600, 600);
    Location& kept = Place(32, LOC_FACTORY, 700, 700);
    for (Location* l : {&line, &town, &kept})
        l->groundLink = -3;
    Panzer(503, 503, kWest); // 4 miles
    Panzer(607, 607, kWest); // 10 miles
    Panzer(707, 706, kWest); // 9 miles
    ClearOccupiedMarks();
    EXPECT_EQ(line.groundLink, -3);
    EXPECT_EQ(town.groundLink, 0);
    EXPECT_EQ(kept.groundLink, -3);
}

int32_t CountDivisions(int16_t command) {
    int32_t n = 0;
    for (int32_t i = 1; i < kLocationSlots; ++i)
        n += IsDivision(i) && gLocation[i].parent == command;
    return n;
}

TEST_F(DivisionsTest, DivisionsArriveOnTheirDates) {
    gYear = 44;
    gMonth = 4;
    gDayOfMonth = 29;
    AddNewTroops();
    ASSERT_EQ(CountDivisions(kWest), 1);
    const Location& l = gLocation[kFirstTempLocation];
    EXPECT_STREQ(l.name, "1SS Panzer");
    EXPECT_EQ(l.x, 500);
    EXPECT_EQ(l.y, 320);
    gMonth = 8;
    gDayOfMonth = 1;
    AddNewTroops();
    EXPECT_EQ(CountDivisions(kItaly), 1) << "9th Panzer at x 630";
    gScenarioId = 2;
    AddNewTroops();
    EXPECT_EQ(CountDivisions(kItaly), 1) << "the 1944 campaign brings no Italian arrivals";
    // The April date is repeated, and the count staying at 1 shows that this scenario adds no
    // division.
    gScenarioId = 102;
    gMonth = 4;
    gDayOfMonth = 29;
    AddNewTroops();
    EXPECT_EQ(CountDivisions(kWest), 1);
}

TEST_F(DivisionsTest, The1944CampaignGetsEveryEarlierArrival) {
    gScenarioId = 2;
    gYear = 44;
    gMonth = 2;
    gDayOfMonth = 20;
    // The index is built over the whole table before the arrivals, so that their additions can be
    // compared with a full rebuild.
    gLocationCount = kLocationSlots;
    RebuildLocationIndex();
    GetNewTroops44();
    EXPECT_EQ(CountDivisions(kWest), 8);
    EXPECT_EQ(CountDivisions(kItaly), 0);
    // Earlier arrivals are brought in without moving the game's current date.
    EXPECT_EQ(gDayOfMonth, 20);
    EXPECT_EQ(gMonth, 2);
    EXPECT_EQ(gYear, 44);
    // The arrivals are in the place index, where a fresh build puts them.
    const std::vector<uint32_t> index(gLocationByX, gLocationByX + gLocationByXCount);
    // The copy has to be taken first, since the rebuild writes into the same array.
    gLocationByXCount = 0;
    RebuildLocationIndex();
    EXPECT_EQ(index, std::vector<uint32_t>(gLocationByX, gLocationByX + gLocationByXCount));
}

TEST_F(DivisionsTest, AssaultsLeaveClosedFrontsAlone) {
    const int32_t d = Panzer(300, 400, kWest);
    gLocation[d].captureTimer = 2;
    gLocation[d].damage = 60;
    Place(30, LOC_FACTORY, 300, 400).captureTimer = 2;
    // Assaults depend on random draws, which are not fixed here, so many passes are run to give an
    // attack the chance to show.
    for (int32_t k = 0; k < 20; ++k)
        AlliedAssaults();
    EXPECT_EQ(gLocation[d].damage, 60);
    // With the western front now open, the scenario alone has to keep the assault away.
    gScenarioId = 102;
    gFrontPhase[kWesternFront] = 1;
    AlliedAssaults();
    EXPECT_EQ(gLocation[d].damage, 60);
}

} // namespace
