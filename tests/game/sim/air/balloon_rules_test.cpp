// Balloon barrages: a site's strength, the ceilings, the dive on the
// balloons, the skill factors and the strikes, with the draws fixed.
#include <vector>

#include "game/sim/air/balloons.h"
#include "scripted_rules_fixture.h"

namespace {

class BalloonRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kSite = 200, kUnit = 1, kType = 1, kGun = 30;
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        Dev(70, DEV_BALLOON, 0, 4);
        Dev(71, DEV_BALLOON, 0, 3);
        Dev(61, DEV_FLAK, 8000, 50);
        Dev(kGun, DEV_GUN, 5, 5).penetration = 3;
        Type(kType, CLASS_LEVEL_BOMBER).durability = 200;
        BasedUnit(kUnit, kType, 0, 2600, 900, 900);
    }
    // A defender site at (100, 100) whose slot 0 holds n balloon units of device 70.
    static Location& Site(uint8_t n) {
        std::memset(&gLocation[kSite], 0, sizeof(Location));
        Location& l = Place(kSite, LOC_FACTORY, 1, 100, 100);
        l.balloons = n;
        l.deviceSlot[0] = 70;
        l.deviceCount[0] = n;
        RebuildLocationIndex();
        return l;
    }
};

// Strength: 0 above 5000 ft or more than a cell off; the sum of count x effectiveness of balloon
// devices, a positive sum becoming sum / 8 + 1.
TEST_F(BalloonRulesTest, SiteStrengthNearAndBelowTheCeiling) {
    struct Case {
        const char* name;
        uint8_t count70, count71, countFlak;
        int32_t altitude, x, y;
        int32_t strength;
    };
    const Case cases[] = {
        {"ten units of 4 at 5000 ft", 10, 0, 0, 5000, 100, 100, 40 / 8 + 1},
        {"above 5000 ft", 10, 0, 0, 5001, 100, 100, 0},
        {"a cell off diagonally", 10, 0, 0, 3000, 101, 99, 6},
        {"two cells off in x", 10, 0, 0, 3000, 102, 100, 0},
        {"two cells off in y", 10, 0, 0, 3000, 100, 98, 0},
        {"two balloon devices add", 10, 3, 0, 3000, 100, 100, 49 / 8 + 1},
        {"flak guns are no balloons", 0, 0, 5, 3000, 100, 100, 0},
        {"no balloons at all", 0, 0, 0, 3000, 100, 100, 0},
    };
    for (const Case& c : cases) {
        Location& l = Site(c.count70);
        l.deviceSlot[1] = 71;
        l.deviceCount[1] = c.count71;
        l.deviceSlot[2] = 61;
        l.deviceCount[2] = c.countFlak;
        EXPECT_EQ(BalloonStrength(kSite, c.altitude, c.x, c.y), c.strength) << c.name;
    }
    // Effectiveness 1: 7 units give 7 / 8 + 1 = 1, 8 units 2.
    gDevice[70].effectiveness = 1;
    Site(7);
    EXPECT_EQ(BalloonStrength(kSite, 3000, 100, 100), 1);
    Site(8);
    EXPECT_EQ(BalloonStrength(kSite, 3000, 100, 100), 2);
}

// The pilot's skill s (50 here) counts x8 for an intruder or a sweep at 4000 ft or higher, x4 for a
// fighter, x2 for a flight returning home; the cables are cleared when Random(B) < Random(s + 100).
TEST_F(BalloonRulesTest, SkillFactorsAgainstTheCables) {
    struct Case {
        const char* name;
        uint16_t planeClass, mission;
        int32_t altitude;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"bomber", CLASS_LEVEL_BOMBER, MISSION_BOMBING, 3000, {0, 1, 1999}, {6, 150, 2000}},
        {"bomber returning home", CLASS_LEVEL_BOMBER, MISSION_RETURNING, 3000, {0, 1, 1999}, {6, 200, 2000}},
        {"bomber on intrusion", CLASS_LEVEL_BOMBER, MISSION_NIGHT_INTRUDER, 3000, {0, 1, 1999}, {6, 500, 2000}},
        {"fighter", CLASS_FIGHTER, MISSION_BOMBING, 3000, {0, 1, 1999}, {6, 300, 2000}},
        {"fighter sweep at 4000 ft", CLASS_FIGHTER, MISSION_SWEEP, 4000, {0, 1, 1999}, {6, 500, 2000}},
        {"fighter sweep at 3999 ft", CLASS_FIGHTER, MISSION_SWEEP, 3999, {0, 1, 1999}, {6, 300, 2000}},
        {"fighter returning home may dive first", CLASS_FIGHTER, MISSION_RETURNING, 3000, {0, 0, 1, 1999},
         {15000, 6, 300, 2000}},
    };
    for (const Case& c : cases) {
        gPlaneType[kType].planeClass = c.planeClass;
        Site(10);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 1, c.mission);
        f.altitude = static_cast<uint16_t>(c.altitude);
        Script(c.script);
        BalloonAttackUnit(1);
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(f.disruption, 1) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(BalloonRulesTest, CeilingsOfBombersAndFighters) {
    struct Case {
        const char* name;
        uint16_t planeClass;
        int32_t altitude;
        bool exposed;
    };
    const Case cases[] = {
        {"bomber at 5000 ft", CLASS_LEVEL_BOMBER, 5000, true},
        {"bomber at 5001 ft", CLASS_LEVEL_BOMBER, 5001, false},
        {"fighter at 9999 ft counts as 4900 ft", CLASS_FIGHTER, 9999, true},
        {"fighter at 10000 ft", CLASS_FIGHTER, 10000, false},
    };
    for (const Case& c : cases) {
        gPlaneType[kType].planeClass = c.planeClass;
        Site(10);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 1, MISSION_BOMBING);
        f.altitude = static_cast<uint16_t>(c.altitude);
        ScriptAll(0, 10);
        BalloonAttackUnit(1);
        EXPECT_EQ(f.disruption != 0, c.exposed) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A sweep between 5000 and 10000 ft dives to 4900 ft when Random(15000) > its altitude.
TEST_F(BalloonRulesTest, ASweepDivesOnTheBalloons) {
    struct Case {
        uint32_t draw;
        int32_t altitudeAfter;
    };
    const Case cases[] = {{8001, 4900}, {8000, 8000}};
    gPlaneType[kType].planeClass = CLASS_FIGHTER;
    for (const Case& c : cases) {
        Site(10);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 1, MISSION_SWEEP);
        f.altitude = 8000;
        Script({c.draw, 0, 1, 1999});
        BalloonAttackUnit(1);
        EXPECT_EQ(f.altitude, c.altitudeAfter) << c.draw;
        EXPECT_EQ(Bounds().at(0), 15000u) << c.draw;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Two bombers at 4000 ft over a barrage of 6: the first strikes a cable (Random(6) 5 against
// Random(150) 5), takes RandomFrom1(125) damage, costs a balloon and halves B to 3; the second clears.
TEST_F(BalloonRulesTest, ACableStrikeHalvesTheBarrageForBombers) {
    Site(10);
    Flight& f = Fly(1, kUnit, 100, 100, 0, 2, MISSION_BOMBING);
    f.altitude = 4000;
    const int32_t first = f.firstPlane, second = gPlane[first].nextPlane;
    gFlakDamaged = 0;
    Script({5, 5, 29, 2, 3, 1999});
    BalloonAttackUnit(1);
    const std::vector<uint32_t> bounds = {6, 150, 125, 3, 150, 2000};
    EXPECT_EQ(Bounds(), bounds) << Show(Bounds());
    EXPECT_EQ(gPlane[first].damage, 30);
    EXPECT_EQ(gPlane[first].lastAttacker, -2);
    EXPECT_EQ(gPlane[second].damage, 0);
    EXPECT_EQ(gLocation[kSite].deviceCount[0], 9);
    EXPECT_EQ(gFlakDamaged, 1);
    EXPECT_EQ(f.disruption, 1 + 2);
    EXPECT_EQ(gGroup[kUnit].morale, 49);
}

// A fighter at 4500 ft over a barrage of 21 meets 21 / 4 = 5; a strike quarters it to 1; the second
// plane clears and, by day with a gun, shoots a balloon down on Random(2000) < 4 x 50.
TEST_F(BalloonRulesTest, AFighterStrikeQuartersTheBarrageAndAGunnerShootsOneDown) {
    struct Case {
        uint32_t shot;
        int32_t balloonsLeft;
    };
    const Case cases[] = {{199, 18}, {200, 19}};
    gPlaneType[kType].planeClass = CLASS_FIGHTER;
    gPlaneType[kType].devices[0] = kGun;
    gDevice[70].effectiveness = 8;
    for (const Case& c : cases) {
        Site(20);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 2, MISSION_BOMBING);
        f.altitude = 4500;
        Script({4, 4, 0, 0, 1, c.shot, 0});
        BalloonAttackUnit(1);
        const std::vector<uint32_t> head = {5, 300, 125, 1, 300, 2000};
        const std::vector<uint32_t> got = Bounds();
        ASSERT_GE(got.size(), head.size()) << Show(got);
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + 6), head) << c.shot << ": " << Show(got);
        EXPECT_EQ(gLocation[kSite].deviceCount[0], c.balloonsLeft) << c.shot;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Three fighters at 4000 ft over a barrage of 21 (not quartered at or below 4400 ft): a strike quarters
// it to 5; the second plane shoots a balloon down and B falls to 5 / 8 = 0 for the third.
TEST_F(BalloonRulesTest, AShootDownCutsTheBarrageToAnEighth) {
    gPlaneType[kType].planeClass = CLASS_FIGHTER;
    gPlaneType[kType].devices[0] = kGun;
    gDevice[70].effectiveness = 8;
    Site(20);
    Flight& f = Fly(1, kUnit, 100, 100, 0, 3, MISSION_BOMBING);
    f.altitude = 4000;
    Script({20, 20, 0, 0, 1, 0, 0, 0, 1, 1999});
    BalloonAttackUnit(1);
    const std::vector<uint32_t> head = {21, 300, 125, 5, 300, 2000, 2, 0, 300, 2000};
    const std::vector<uint32_t> got = Bounds();
    ASSERT_GE(got.size(), head.size()) << Show(got);
    EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(head.size())), head) << Show(got);
    EXPECT_EQ(gLocation[kSite].deviceCount[0], 18);
}

} // namespace

namespace {

// Above 4400 ft a barrage stronger than 3 is quartered before the planes meet it: the first draw's
// bound, RandomOf(B), shows the barrage a bomber meets.
TEST_F(BalloonRulesTest, ABarrageAbove4400FeetIsQuarteredWhenStrongerThanThree) {
    struct Case {
        int32_t altitude;
        int16_t effectiveness;
        uint8_t units; // B = units x effectiveness / 8 + 1
        uint32_t met;
    };
    const Case cases[] = {
        {4400, 4, 10, 6}, {4401, 4, 10, 6 / 4}, {4401, 1, 16, 3}, {4401, 1, 24, 4 / 4},
    };
    for (const Case& c : cases) {
        gDevice[70].effectiveness = c.effectiveness;
        Site(c.units);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 1, MISSION_BOMBING);
        f.altitude = static_cast<uint16_t>(c.altitude);
        Script({0, 1, 1999});
        BalloonAttackUnit(1);
        ASSERT_FALSE(Bounds().empty()) << c.altitude;
        EXPECT_EQ(Bounds()[0], c.met) << c.altitude << " ft, " << int(c.units) << " units";
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Two fighters at 4000 ft over a barrage of 21 by day with a gun: the first clears the cables and
// shoots a balloon down (Random(2000) 0 < 4 x 50) only when the daylight is above 50, cutting B to
// 21 / 8 = 2 for the second (after the gun's sound draw, Random(2)).
TEST_F(BalloonRulesTest, AShootDownNeedsDaylightAboveFiftyAndLeavesAnEighth) {
    struct Case {
        int16_t daylight;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
        int32_t balloonsLeft;
    };
    const Case cases[] = {
        {51, {0, 1, 0, 0, 0, 1, 1999}, {21, 300, 2000, 2, 2, 300, 2000}, 19},
        {50, {0, 1, 0, 0, 1, 1999}, {21, 300, 2000, 21, 300, 2000}, 20},
    };
    gPlaneType[kType].planeClass = CLASS_FIGHTER;
    gPlaneType[kType].devices[0] = kGun;
    gDevice[70].effectiveness = 8;
    for (const Case& c : cases) {
        gDaylight = c.daylight;
        Site(20);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 2, MISSION_BOMBING);
        f.altitude = 4000;
        Script(c.script);
        BalloonAttackUnit(1);
        EXPECT_EQ(Bounds(), c.bounds) << c.daylight << ": " << Show(Bounds());
        EXPECT_EQ(gLocation[kSite].deviceCount[0], c.balloonsLeft) << c.daylight;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A bomber (durability 20) brought down by a cable: the strike costs its unit 1 morale and the loss 3 more.
TEST_F(BalloonRulesTest, APlaneBroughtDownByACableCostsThreeMoreMorale) {
    gPlaneType[kType].durability = 20;
    Site(10);
    Flight& f = Fly(1, kUnit, 100, 100, 0, 1, MISSION_BOMBING);
    f.altitude = 3000;
    const int32_t p = f.firstPlane;
    gGroup[kUnit].morale = 50;
    Script({5, 5, 29, 0});
    BalloonAttackUnit(1);
    EXPECT_NE(gPlane[p].status, PLANE_FLYING);
    EXPECT_EQ(gGroup[kUnit].morale, 50 - 1 - 3);
}

// An attacking fighter sweep dives on the balloons from 5000 ft up: the Random(15000) is drawn first;
// below 5000 ft it is no diving sweep and the first draw is the barrage's RandomOf(B), B = 6 quartered
// above 4400 ft.
TEST_F(BalloonRulesTest, ASweepDivesFromFiveThousandFeetUp) {
    struct Case {
        int32_t altitude;
        uint32_t firstBound;
    };
    const Case cases[] = {{5000, 15000}, {4999, 6 / 4}};
    gPlaneType[kType].planeClass = CLASS_FIGHTER;
    for (const Case& c : cases) {
        Site(10);
        Flight& f = Fly(1, kUnit, 100, 100, 0, 1, MISSION_SWEEP);
        f.altitude = static_cast<uint16_t>(c.altitude);
        Script({0, 0, 1, 1999});
        BalloonAttackUnit(1);
        ASSERT_FALSE(Bounds().empty()) << c.altitude;
        EXPECT_EQ(Bounds()[0], c.firstBound) << c.altitude;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
