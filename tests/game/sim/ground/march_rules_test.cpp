// Where divisions march, worked by hand: the advance's first choice of a threatened place, the
// bonuses of the places it may hold, who may advance at all, when a held place must be given
// up, and the weights of the places a threatened division falls back to.
#include <gtest/gtest.h>

#include <string>

#include "game/data/campaign_block.h"
#include "game/sim/ground/divisions.h"
#include "ground_fixture.h"

namespace {

constexpr int16_t kItaly = kMarchItaly;
constexpr int16_t kWest = kMarchWest;

class MarchRulesTest : public MarchTest {};

struct TargetCase {
    const char* what;
    int16_t command, dx, dy; // the division
    int16_t type, x, y, size, timer, link;
    bool moves;
};

TEST_F(MarchRulesTest, AdvanceTakesTheNearestThreatenedPlaceOfItsTheatreWithinReach) {
    // Kind 1, disruption 0: reach 60. A place linked -2 with a timer above 2; the west's theatre
    // is above y 700, Italy's east of x 625.
    const TargetCase cases[] = {
        {"timer 3, 30 away", kWest, 300, 400, LOC_FACTORY, 330, 400, 0, 3, -2, true},
        {"timer 2", kWest, 300, 400, LOC_FACTORY, 330, 400, 0, 2, -2, false},
        {"59 away", kWest, 300, 400, LOC_FACTORY, 359, 400, 0, 3, -2, true},
        {"60 away", kWest, 300, 400, LOC_FACTORY, 360, 400, 0, 3, -2, false},
        {"west at y 699", kWest, 300, 650, LOC_FACTORY, 300, 699, 0, 3, -2, true},
        {"west at y 700", kWest, 300, 650, LOC_FACTORY, 300, 700, 0, 3, -2, false},
        {"Italy at x 626", kItaly, 650, 800, LOC_FACTORY, 626, 800, 0, 3, -2, true},
        {"Italy at x 625", kItaly, 650, 800, LOC_FACTORY, 625, 800, 0, 3, -2, false},
    };
    for (const TargetCase& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, c.dx, c.dy, c.command);
        Location& t = Place(40, c.type, c.x, c.y);
        t.size = c.size;
        t.captureTimer = c.timer;
        t.groundLink = c.link;
        AdvanceDivisions();
        EXPECT_EQ(MovedTo(d, c.x, c.y), c.moves) << c.what;
    }
}

TEST_F(MarchRulesTest, AdvanceToAHeldPlaceCountsItsBonus) {
    // From (300, 400) of the west a place to the west of x 291 and above y 404 passes the front
    // rule. Reach 60; a front line earns 40, a sound rail area half its distance and 20, a road
    // junction 20.
    struct Case {
        const char* what;
        int16_t x, size, capacity, railDamage, railTraffic;
        bool moves;
    };
    const Case cases[] = {
        {"factory 59 away", 241, 0, 0, 0, 0, true},      {"factory 60 away", 240, 0, 0, 0, 0, false},
        {"front line 99 away", 201, 102, 0, 0, 0, true}, {"front line 100 away", 200, 102, 0, 0, 0, false},
        {"junction 79 away", 221, 103, 0, 0, 0, true},   {"junction 80 away", 220, 103, 0, 0, 0, false},
        {"rail 158 away", 142, 0, 2, 0, 0, true},        {"rail 160 away", 140, 0, 2, 0, 0, false},
        {"rail wrecked by half", 190, 0, 2, 50, 0, false}, {"rail damage 49", 190, 0, 2, 49, 0, true},
        {"rail full of traffic", 190, 0, 2, 0, 2000, false}, {"rail traffic 1999", 190, 0, 2, 0, 1999, true},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& t = Place(40, c.size == 0 && c.capacity == 0 ? LOC_FACTORY : LOC_AREA, c.x, 400);
        t.size = c.size;
        t.capacity = c.capacity;
        t.railDamage = c.railDamage;
        t.railTraffic = c.railTraffic;
        AdvanceDivisions();
        EXPECT_EQ(MovedTo(d, c.x, 400), c.moves) << c.what;
    }
}

TEST_F(MarchRulesTest, OnlyAStrongSteadyDivisionOfAnOpenFrontAdvances) {
    // The threatened factory 30 away (20 for kind 5, whose range is 30); reach the kind's
    // range - disruption / 2, the target taken only below it.
    struct Case {
        const char* what;
        int32_t kind;
        int16_t y, damage, size;
        int16_t westPhase;
        bool moves;
        int16_t gap = 30;
    };
    const Case cases[] = {
        {"disruption 49, reach 36", 1, 400, 49, 0, 1, true},
        {"disruption 50", 1, 400, 50, 0, 1, false},
        {"size 100", 1, 400, 0, 100, 1, true},
        {"size 99", 1, 400, 0, 99, 1, false},
        {"west at y 700", 1, 670, 0, 0, 1, true},
        {"west at y 701", 1, 671, 0, 0, 1, false},
        {"kind 5 in the west's first phase", 5, 400, 0, 0, 1, false, 20},
        {"kind 5 in the second", 5, 400, 0, 0, 2, true, 20},
        {"kind 5 30 away, its whole range", 5, 400, 0, 0, 2, false},
        {"front not open", 1, 400, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        gFrontPhase[kWesternFront] = c.westPhase;
        const int32_t d = Fresh(c.kind, 300, static_cast<int16_t>(c.y + c.gap), kWest);
        Location& l = gLocation[d];
        l.damage = c.damage;
        if (c.size > 0) l.size = c.size;
        // The target is straight north so the y rule and the distance are simple.
        Location& t = Place(40, LOC_FACTORY, 300, c.y);
        t.captureTimer = 3;
        t.groundLink = -2;
        // AdvanceDivisions reads the size and capacity as they stand.
        AdvanceDivisions();
        EXPECT_EQ(MovedTo(d, 300, c.y), c.moves) << c.what;
    }
}

TEST_F(MarchRulesTest, AMarchOfMoreThanFourMilesClearsTheDugIn) {
    for (const int16_t miles : {int16_t{4}, int16_t{5}}) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        gLocation[d].deviceCount[3] = 3;
        Location& t = Place(40, LOC_FACTORY, 300, static_cast<int16_t>(400 - miles));
        t.captureTimer = 3;
        t.groundLink = -2;
        AdvanceDivisions();
        ASSERT_TRUE(MovedTo(d, 300, static_cast<int16_t>(400 - miles))) << miles;
        EXPECT_EQ(gLocation[d].deviceCount[3], miles > 4 ? 0 : 3) << miles;
    }
}

TEST_F(MarchRulesTest, AHeldPlaceIsGivenUpWhenItFallsTooSoon) {
    // A division of capacity 400 under a timer of 5 holding a factory: given up (link -2) when
    // the factory's timer is below 400 / 200 + 4 = 6, when it is an area, when it changed sides
    // or when the division's disruption is above 49.
    struct Case {
        const char* what;
        int16_t type, side, timer, damage;
        bool givenUp;
    };
    const Case cases[] = {
        {"timer 6", LOC_FACTORY, 1, 6, 0, false}, {"timer 5", LOC_FACTORY, 1, 5, 0, true},
        {"an area", LOC_AREA, 1, 9, 0, true},     {"taken", LOC_FACTORY, 0, 9, 0, true},
        {"disruption 49", LOC_FACTORY, 1, 9, 49, false}, {"disruption 50", LOC_FACTORY, 1, 9, 50, true},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& p = Place(40, c.type, 298, 398);
        p.side = c.side;
        p.captureTimer = c.timer;
        p.groundLink = -1;
        Location& l = gLocation[d];
        l.capacity = 400;
        l.damage = c.damage;
        l.captureTimer = 5;
        l.groundLink = 40 + 6000;
        RetreatDivisions();
        EXPECT_EQ(l.groundLink, c.givenUp ? -2 : 40 + 6000) << c.what;
        EXPECT_EQ(l.x, 300) << c.what << ": a timer of 5 is no threat";
    }
}

TEST_F(MarchRulesTest, AThreatenedDivisionFallsBackByWeight) {
    // A kind-1 division (range 100) at (300, 400), linked -2. Scheduled places (linked -2, timer
    // above the division's): weight 3d in the corner west of 200 and north of 390, d / 3 for an
    // area, d for a front line (999 when routed) and others. Held places (timer 0): d / 3 for a
    // front line (999 when routed), d / 2 for another area, d for others.
    struct Case {
        const char* what;
        int16_t timer; // the division's
        int16_t type, x, y, size, placeTimer, link;
        bool moves;
    };
    const Case cases[] = {
        {"scheduled factory 80 away", 2, LOC_FACTORY, 220, 400, 0, 5, -2, true},
        {"scheduled factory 100 away", 2, LOC_FACTORY, 200, 400, 0, 5, -2, false},
        {"its timer not above the division's", 2, LOC_FACTORY, 220, 400, 0, 2, -2, false},
        {"timer 4 is threatened", 4, LOC_FACTORY, 220, 400, 0, 5, -2, true},
        {"timer 5 is not", 5, LOC_FACTORY, 220, 400, 0, 6, -2, false},
        {"scheduled area 299 away", 2, LOC_AREA, 300, 101, 0, 5, -2, true},
        {"scheduled area 300 away", 2, LOC_AREA, 300, 100, 0, 5, -2, false},
        {"scheduled area in the corner", 2, LOC_AREA, 199, 389, 0, 5, -2, false},
        {"scheduled area just south of it", 2, LOC_AREA, 199, 390, 0, 5, -2, true},
        {"scheduled front line 99 away", 2, LOC_AREA, 399, 400, 102, 5, -2, true},
        {"scheduled front line when routed", 999, LOC_AREA, 399, 400, 102, 1000, -2, false},
        {"held area 198 away", 2, LOC_AREA, 498, 400, 0, 0, 0, true},
        {"held area 200 away", 2, LOC_AREA, 500, 400, 0, 0, 0, false},
        {"held front line 297 away", 2, LOC_AREA, 597, 400, 102, 0, 0, true},
        {"held front line 300 away", 2, LOC_AREA, 600, 400, 102, 0, 0, false},
        {"held front line when routed", 999, LOC_AREA, 310, 400, 102, 0, 0, false},
        {"held factory 99 away", 2, LOC_FACTORY, 399, 400, 0, 0, 0, true},
        {"held but occupied", 2, LOC_FACTORY, 399, 400, 0, 0, -3, false},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 300, 400, kWest);
        Location& l = gLocation[d];
        l.captureTimer = c.timer;
        l.groundLink = -2;
        Location& t = Place(40, c.type, c.x, c.y);
        t.size = c.size;
        t.captureTimer = c.placeTimer;
        t.groundLink = c.link;
        RetreatDivisions();
        EXPECT_EQ(MovedTo(d, c.x, c.y), c.moves) << c.what;
    }
}

TEST_F(MarchRulesTest, PortsWeighLessForTheSlowKinds) {
    // A scheduled port 150 away weighs 50 for kinds 4 and 5 (range 60, 40), else 150; a held one
    // 100 away weighs 50 for kinds 4 and 5.
    struct Case {
        int32_t kind;
        int16_t x, timer;
        bool moves;
    };
    const Case cases[] = {{4, 450, 5, true}, {3, 450, 5, false}, {4, 400, 0, true}, {3, 400, 0, false},
                          {5, 400, 0, false}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(c.kind, 300, 400, kWest);
        gLocation[d].captureTimer = 2;
        gLocation[d].groundLink = -2;
        Location& t = Place(40, LOC_PORT, c.x, 400);
        t.captureTimer = c.timer;
        t.groundLink = c.timer > 0 ? -2 : 0;
        RetreatDivisions();
        EXPECT_EQ(MovedTo(d, c.x, 400), c.moves) << "kind " << c.kind << " to " << c.x;
    }
}

TEST_F(MarchRulesTest, AnItalianDivisionFallsBackOnlyBelowTheDiagonal) {
    // Held places in Italy: east of 525, south of 700 and x below y.
    struct Case {
        int16_t x, y;
        bool moves;
    };
    const Case cases[] = {{749, 750, true}, {750, 750, false}, {700, 700, false}, {700, 701, true}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        const int32_t d = Fresh(1, 700, 780, kItaly);
        gLocation[d].captureTimer = 2;
        gLocation[d].groundLink = -2;
        Place(40, LOC_FACTORY, c.x, c.y);
        RetreatDivisions();
        EXPECT_EQ(MovedTo(d, c.x, c.y), c.moves) << c.x << "," << c.y;
    }
}

} // namespace
