// A division's own rules worked by hand: what a march and a hit take from each count by the
// device in its slot, the places an advance may take and what taking a threatened one does to
// the timers, when a division counts as threatened, the weights of the places it falls back
// to, and how close a division must stand to keep a place occupied.
#include <gtest/gtest.h>

#include <string>

#include "game/data/campaign_block.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/ground/troop_strength.h"
#include "ground_fixture.h"

namespace {

constexpr int16_t kItaly = kMarchItaly;
constexpr int16_t kWest = kMarchWest;

// Kind 1 unless a case says: march resistance 25, advance reach 60, fall-back range 100.
class DivisionRulesTest : public MarchTest {
  protected:
    // A place under capture: linked -2 with the timer.
    static Location& Scheduled(int32_t i, int16_t type, int16_t x, int16_t y, int16_t timer) {
        Location& l = Place(i, type, x, y);
        l.captureTimer = timer;
        l.groundLink = -2;
        return l;
    }
};

TEST_F(DivisionRulesTest, AMarchTakesEachCountByTheShareOfItsDevice) {
    // Under capture a loss L leaves (b - L) x count / b: b 150 for device 90, 200 for 92, 100
    // for the rest; device 93 (the dug-in level) goes. 30 miles against r = 200 x 25 / 200:
    // L = 5.
    const int32_t d = Fresh(1, 300, 400, kWest);
    Location& l = gLocation[d];
    l.captureTimer = 2;
    const uint8_t counts[5] = {151, 101, 201, 3, 101}; // devices 90, 91, 92, 93, 65
    for (int32_t s = 0; s < 5; ++s)
        l.deviceCount[s] = counts[s];
    DivisionWear(d, 30);
    EXPECT_EQ(l.deviceCount[0], 145 * 151 / 150);
    EXPECT_EQ(l.deviceCount[1], 95 * 101 / 100);
    EXPECT_EQ(l.deviceCount[2], 195 * 201 / 200);
    EXPECT_EQ(l.deviceCount[3], 0);
    EXPECT_EQ(l.deviceCount[4], 95 * 101 / 100);
    EXPECT_EQ(l.damage, 15);
}

TEST_F(DivisionRulesTest, DisruptionLowersTheMarchResistanceAndTheDisruptionStopsAtAHundred) {
    // r = (200 - disruption) x 25 / 200; the disruption rises by L to at most 100.
    struct Case {
        int16_t damage;
        int32_t miles;
        uint8_t count; // of device 90, from 151
        int16_t damageAfter;
    };
    const Case cases[] = {
        {1, 30, 144 * 151 / 150, 15},  // r = 24: L = 6
        {94, 18, 145 * 151 / 150, 99}, // r = 13: L = 5
        {95, 18, 145 * 151 / 150, 100},
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& l = gLocation[d];
        l.captureTimer = 2;
        l.damage = c.damage;
        l.deviceCount[0] = 151;
        DivisionWear(d, c.miles);
        EXPECT_EQ(l.deviceCount[0], c.count) << c.damage;
        EXPECT_EQ(l.damage, c.damageAfter) << c.damage;
    }
}

TEST_F(DivisionRulesTest, AHitTakesEachCountByTheShareOfItsDevice) {
    // p points leave (b - p) x count / b: b 100 for device 90, 150 for the rest, and for
    // device 93 200 above 14 points, 150 up to 14.
    struct Case {
        int32_t points;
        uint8_t ninety, ninetyOne, ninetyThree;
    };
    const Case cases[] = {
        {15, 85 * 101 / 100, 135 * 151 / 150, 185 * 67 / 200},
        {14, 86 * 101 / 100, 136 * 151 / 150, 136 * 67 / 150},
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& l = gLocation[d];
        l.deviceCount[0] = 101;
        l.deviceCount[1] = 151;
        l.deviceSlot[5] = 93;
        l.deviceCount[5] = 67;
        DivisionHit(d, c.points);
        EXPECT_EQ(l.deviceCount[0], c.ninety) << c.points;
        EXPECT_EQ(l.deviceCount[1], c.ninetyOne) << c.points;
        EXPECT_EQ(l.deviceCount[5], c.ninetyThree) << c.points;
        EXPECT_EQ(l.damage, c.points) << c.points;
    }
}

TEST_F(DivisionRulesTest, ARailAreaCountsHalfItsDistanceAndTwentyMore) {
    // From (300, 400) a factory 30 miles west is taken first (reach 60, now 30); a rail area
    // beats it when half its distance is below 30 + 20.
    struct Case {
        int16_t x, y; // the rail area: 99 or 100 miles
        bool railArea;
    };
    const Case cases[] = {{240, 321, true}, {240, 320, false}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Place(40, LOC_FACTORY, 270, 400);
        Place(41, LOC_AREA, c.x, c.y).capacity = 2;
        AdvanceDivisions();
        EXPECT_TRUE(c.railArea ? MovedTo(d, c.x, c.y) : MovedTo(d, 270, 400)) << c.x << "," << c.y;
    }
}

TEST_F(DivisionRulesTest, ItsOwnFrontLineIsATargetFromTheSecondDay) {
    // A front line of its own command 10 miles east, which the front rule alone would refuse.
    for (const int16_t day : {int16_t{2}, int16_t{1}}) {
        Reset();
        SetUp();
        gDay = day;
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& line = Place(40, LOC_AREA, 310, 400, kWest);
        line.size = kFrontLineSize;
        AdvanceDivisions();
        EXPECT_EQ(MovedTo(d, 310, 400), day == 2) << "day " << day;
    }
}

TEST_F(DivisionRulesTest, HeldPlacesFromX850AreTargetsOnlySouthOfY1000) {
    // An Italian division at (840, 990) and a factory 10 to 15 miles south-east of it.
    struct Case {
        int16_t x, y;
        bool target;
    };
    const Case cases[] = {{849, 1000, true}, {850, 1000, false}, {850, 1001, true}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 840, 990, kItaly);
        Place(40, LOC_FACTORY, c.x, c.y);
        AdvanceDivisions();
        EXPECT_EQ(MovedTo(d, c.x, c.y), c.target) << c.x << "," << c.y;
    }
}

TEST_F(DivisionRulesTest, TakingAThreatenedPlaceAddsAThreeHundredthOfTheStrength) {
    // 150 of device 91 (effectiveness 4), 4 miles from a place under capture with timer 5: the
    // place's timer becomes strength / 300 + 1 + 5, the division's 2 more, and it holds the
    // place. Strength 600 undisrupted, 124 x 600 / 125 = 595 at disruption 1. Taking it then
    // delays the captures within 300 whose timer is not below its own: both timers gain 1.
    struct Case {
        uint8_t count;
        int16_t damage;
        int16_t timer;
    };
    const Case cases[] = {{150, 0, 8 + 1}, {150, 1, 7 + 1}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& l = gLocation[d];
        for (int32_t s = 0; s < 4; ++s)
            l.deviceCount[s] = 0;
        l.deviceCount[1] = c.count;
        l.damage = c.damage;
        RecountTroopStrength(d);
        Location& t = Scheduled(40, LOC_FACTORY, 304, 400, 5);
        AdvanceDivisions();
        ASSERT_TRUE(MovedTo(d, 304, 400)) << int(c.damage);
        EXPECT_EQ(t.captureTimer, c.timer) << int(c.damage);
        EXPECT_EQ(l.captureTimer, c.timer + 2) << int(c.damage); // (8 + 2) + 1, (7 + 2) + 1
        EXPECT_EQ(l.groundLink, 40 + 6000) << int(c.damage);
    }
}

TEST_F(DivisionRulesTest, ARoutedDivisionAboveTimer900FallsBack) {
    for (const int16_t timer : {int16_t{901}, int16_t{900}}) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        gLocation[d].captureTimer = timer;
        gLocation[d].groundLink = -2;
        Scheduled(40, LOC_FACTORY, 350, 400, 950);
        RetreatDivisions();
        EXPECT_EQ(MovedTo(d, 350, 400), timer == 901) << timer;
    }
}

TEST_F(DivisionRulesTest, TheWeightsOfThePlacesUnderCaptureToFallBackTo) {
    // A threatened division (timer 2, link -2) falls back to a place under capture (timer 5)
    // weighing below its range: three times the distance in the north-west (x below 200, y
    // below 390), a third of it for a port and a kind from 4 on, the distance for a factory;
    // Italy's places lie east of 625 and south of 700.
    struct Case {
        const char* what;
        int16_t command;
        int32_t kind;
        int16_t dx, dy; // the division
        int16_t type, x, y;
        bool moves;
    };
    const Case cases[] = {
        {"north-west, 33 x 3", kWest, 1, 232, 380, LOC_FACTORY, 199, 380, true},
        {"x 200, 99", kWest, 1, 299, 380, LOC_FACTORY, 200, 380, true},
        {"port, kind 4, 179 / 3", kWest, 4, 300, 400, LOC_PORT, 479, 400, true},
        {"port, kind 4, 180 / 3", kWest, 4, 300, 400, LOC_PORT, 480, 400, false},
        {"Italy, x 626", kItaly, 1, 700, 800, LOC_FACTORY, 626, 800, true},
        {"Italy, x 625", kItaly, 1, 700, 800, LOC_FACTORY, 625, 800, false},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(c.kind, c.dx, c.dy, c.command);
        gLocation[d].captureTimer = 2;
        gLocation[d].groundLink = -2;
        Scheduled(40, c.type, c.x, c.y, 5);
        RetreatDivisions();
        EXPECT_EQ(MovedTo(d, c.x, c.y), c.moves) << c.what;
    }
}

TEST_F(DivisionRulesTest, AnOccupiedFrontLineNeedsADivisionWithinFiveMiles) {
    for (const int16_t x : {int16_t{504}, int16_t{505}}) {
        Reset();
        SetUp();
        Location& line = Place(30, LOC_AREA, 500, 500);
        line.size = kFrontLineSize;
        line.groundLink = -3;
        Fresh(1, x, 500, kWest);
        ClearOccupiedMarks();
        EXPECT_EQ(line.groundLink, x == 504 ? -3 : 0) << x;
    }
}

TEST_F(DivisionRulesTest, ARoutedDivisionShunsFrontLinesAndItalyFallsBackEastOfX525) {
    // Above timer 900 a front line under capture weighs 999.
    {
        const int32_t d = Fresh(1, 300, 400, kWest);
        gLocation[d].captureTimer = 901;
        gLocation[d].groundLink = -2;
        Scheduled(40, LOC_AREA, 350, 400, 950).size = kFrontLineSize;
        RetreatDivisions();
        EXPECT_EQ(gLocation[d].x, 300) << "stays";
    }
    // A place not under capture takes an Italian division only east of x 525.
    for (const int16_t x : {int16_t{526}, int16_t{525}}) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 600, 800, kItaly);
        gLocation[d].captureTimer = 2;
        gLocation[d].groundLink = -2;
        Place(40, LOC_FACTORY, x, 800);
        RetreatDivisions();
        EXPECT_EQ(MovedTo(d, x, 800), x == 526) << x;
    }
}

} // namespace
