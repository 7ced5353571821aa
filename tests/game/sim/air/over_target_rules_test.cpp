// Over the target: the lead's draws to find its target, a night flight's
// navigation errors and their scaling, and the fighters' gates for strafing on
// the way, each worked out by hand with the draws fixed.
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/data/game_random.h"
#include "game/sim/air/over_target.h"
#include "target_fixture.h"

namespace {

class OverTargetRulesTest : public TargetTest {
  protected:
    static constexpr int32_t kTarget = 400, kSecondary = 401;
    void SetUp() override {
        TargetTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        before_.CopyStateFrom(gRandom);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        // The generator as the test found it: the draws a rule's tail took leave no mark on other tests.
        gRandom.CopyStateFrom(before_);
        gDaylight = 100;
        gGameSelect = 0;
        std::memset(gZoneCloudCover, 0, sizeof gZoneCloudCover);
    }
    RandomGenerator before_;

    static void Script(const std::vector<uint32_t>& results) {
        gRandom.ScriptDraws(results.data(), static_cast<int32_t>(results.size()));
    }
    static std::vector<uint32_t> Bounds(size_t most = 1000) {
        std::vector<uint32_t> v;
        for (int32_t i = 0; i < gRandom.logCount && v.size() < most; ++i)
            v.push_back(gRandom.log[i].bound);
        return v;
    }
    static std::string Show(const std::vector<uint32_t>& v) {
        std::string s;
        for (uint32_t b : v)
            s += std::to_string(b) + " ";
        return s;
    }
};

// The lead of a day raid (its own slot 5) over its factory target at (300, 300), in a clear sky (cover 0),
// flown by pilots of skill 50. It misses when Random(100) < cover, when Random(10000) < the target's hit
// points (500), or, with no reported capacity, when Random(10) > Random(skill). Missed without a secondary
// and a working aid, the raid is lost: target point (-1, -1), bombers on targets of opportunity, morale - 10;
// with a secondary it switches to it.
TEST_F(OverTargetRulesTest, TheLeadFindsOrMissesItsTarget) {
    struct Case {
        const char* name;
        int16_t reportedCapacity;
        bool secondary;
        std::vector<uint32_t> script;
        enum { kFound, kLost, kSwitched } outcome;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"found", 0, false, {0, 500, 5, 5}, Case::kFound, {100, 10000, 10, 50}},
        {"the smoke hides it", 0, false, {0, 499}, Case::kLost, {100, 10000}},
        {"no intelligence: Random(10) above Random(skill)", 0, false, {0, 500, 6, 5}, Case::kLost,
         {100, 10000, 10, 50}},
        // 9 and 0 would miss, were they drawn for the intelligence test.
        {"a reported capacity skips the intelligence draws", 1, false, {0, 500, 9, 0}, Case::kFound, {100, 10000}},
        {"missed with a secondary: the switch", 0, true, {0, 499}, Case::kSwitched, {100, 10000}},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Location& p = Place(kTarget, LOC_FACTORY, 1, 300, 300, 50);
        p.hitPoints = 500;
        p.reportedCapacity = c.reportedCapacity;
        Place(kSecondary, LOC_FACTORY, 1, 350, 350, 50);
        RebuildLocationIndex();
        Raid& r = RaidOf(5, kBombers, 300, 300, kTarget);
        r.formUpX = r.formUpY = 100;
        if (c.secondary) {
            r.secondaryTarget = kSecondary;
            r.secondaryX = r.secondaryY = 350;
            r.plannedSecondary = 77;
            r.launchSecondaryDamage = 33;
        }
        Flight& f = Fly(5, kBombers, 300, 300, 0, 2);
        f.raid = 5;
        f.movePoints = 9999;
        Arm(5, kGpBomb, 1);
        gGroup[kBombers].morale = 50;
        Script(c.script);
        OverTargetCheck(5);
        EXPECT_EQ(Bounds(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        switch (c.outcome) {
        case Case::kFound:
            EXPECT_EQ(r.targetX, 300) << c.name;
            EXPECT_EQ(f.taskDone, 1) << c.name;
            EXPECT_EQ(r.targetNotFound, 0) << c.name;
            break;
        case Case::kLost:
            EXPECT_EQ(r.targetX, -1) << c.name;
            EXPECT_EQ(r.targetY, -1) << c.name;
            EXPECT_EQ(f.missionType, MISSION_BOMBING_OPPORTUNITY) << c.name;
            EXPECT_EQ(gGroup[kBombers].morale, 40) << c.name;
            EXPECT_EQ(f.taskDone, 0) << c.name;
            break;
        case Case::kSwitched:
            EXPECT_EQ(r.primaryTarget, kSecondary) << c.name;
            EXPECT_EQ(r.attackTarget, kSecondary) << c.name;
            EXPECT_EQ(r.aimTarget, 77) << c.name;
            EXPECT_EQ(r.targetX, 350) << c.name;
            EXPECT_EQ(r.targetY, 350) << c.name;
            EXPECT_EQ(r.launchPrimaryDamage, 33) << c.name;
            EXPECT_EQ(f.missionType, MISSION_BOMBING) << c.name;
            EXPECT_EQ(f.taskDone, 0) << c.name;
            break;
        }
        if (c.outcome != Case::kFound) {
            EXPECT_EQ(p.hitPoints, 500) << c.name; // at least cover x 100 = 0
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A night flight's errors: Random(|d| + 1) / 10 for each of the six legs (target 200 and 300 units, inbound
// leg 50 and 100, initial point 150 and 200 off the form-up point), doubled without an aid when Random(30000)
// < the raid's altitude, a third each when Random(100) < skill, Random(50) < daylight and Random(100) > the
// zone's cover (50); then the signs by Random(100) < 50, one for x, one for y.
TEST_F(OverTargetRulesTest, NightNavigationErrorsAndTheirScaling) {
    struct Case {
        const char* name;
        int16_t daylight;
        std::vector<uint32_t> tail; // the draws after the six errors
        int32_t targetX, targetY, inboundX, inboundY;
        std::vector<uint32_t> tailBounds;
    };
    // Errors ex 19, ey 25, ix 5, iy 10, px 15, py 20.
    const std::vector<uint32_t> errors = {199, 250, 50, 100, 150, 200};
    const std::vector<uint32_t> errorBounds = {201, 301, 51, 101, 151, 201};
    const Case cases[] = {
        {"doubled below the altitude", 0, {19999, 30, 0, 50, 50, 50}, 438, 350, 210, 170,
         {30000, 100, 50, 100, 100, 100}},
        {"not doubled at the altitude", 0, {20000, 30, 0, 50, 50, 50}, 419, 325, 205, 160,
         {30000, 100, 50, 100, 100, 100}},
        {"a third for skill", 0, {19999, 29, 0, 50, 50, 50}, 412, 316, 203, 156, {30000, 100, 50, 100, 100, 100}},
        {"a third by daylight", 10, {19999, 30, 9, 50, 50, 50}, 412, 316, 203, 156,
         {30000, 100, 50, 100, 100, 100}},
        {"daylight at the draw", 10, {19999, 30, 10, 50, 50, 50}, 438, 350, 210, 170,
         {30000, 100, 50, 100, 100, 100}},
        {"a third above the cover", 0, {19999, 30, 0, 51, 50, 50}, 412, 316, 203, 156,
         {30000, 100, 50, 100, 100, 100}},
        {"all three thirds", 10, {19999, 29, 9, 51, 50, 50}, 401, 301, 200, 150, {30000, 100, 50, 100, 100, 100}},
        {"x turned", 0, {19999, 30, 0, 50, 49, 50}, 362, 350, 190, 170, {30000, 100, 50, 100, 100, 100}},
        {"y turned", 0, {19999, 30, 0, 50, 50, 49}, 438, 250, 210, 130, {30000, 100, 50, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        Raid& r = RaidOf(5, kBombers, 400, 300, kTarget);
        r.night = 1;
        r.altitude = 20000;
        r.formUpX = r.formUpY = 100;
        r.inbound1X = 200;
        r.inbound1Y = 150;
        r.inbound2X = r.inbound3X = 200;
        r.inbound2Y = r.inbound3Y = 150;
        r.initialX = 300;
        r.initialY = 250;
        r.exitX = 420;
        r.exitY = 320;
        Flight& f = Fly(210, kBombers, 100, 100, 0, 1);
        f.raid = 5;
        f.bestSkill = 30;
        gDaylight = c.daylight;
        for (int16_t& cover : gZoneCloudCover)
            cover = 50;
        std::vector<uint32_t> script = errors;
        script.insert(script.end(), c.tail.begin(), c.tail.end());
        Script(script);
        AssignFlightTarget(210);
        std::vector<uint32_t> bounds = errorBounds;
        bounds.insert(bounds.end(), c.tailBounds.begin(), c.tailBounds.end());
        EXPECT_EQ(Bounds(), bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(f.targetX, c.targetX) << c.name;
        EXPECT_EQ(f.targetY, c.targetY) << c.name;
        EXPECT_EQ(f.wayX[0], c.inboundX) << c.name;
        EXPECT_EQ(f.wayY[0], c.inboundY) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// With a navigation aid the errors are a fifth and the altitude draw is not made: ex 19 / 5 = 3, ey 5.
TEST_F(OverTargetRulesTest, ANavigationAidCutsTheErrorsToAFifth) {
    Dev(50, DEV_NAVIGATION, 9999, 100);
    Raid& r = RaidOf(5, kBombers, 400, 300, kTarget);
    r.night = 1;
    r.altitude = 20000;
    r.formUpX = r.formUpY = 100;
    r.inbound1X = r.inbound2X = r.inbound3X = 200;
    r.inbound1Y = r.inbound2Y = r.inbound3Y = 150;
    r.initialX = 300;
    r.initialY = 250;
    Flight& f = Fly(210, kBombers, 100, 100, 0, 1);
    f.raid = 5;
    f.bestSkill = 30;
    gDaylight = 0;
    Arm(210, 50, 1);
    // The aid's Random(100), the six errors, then skill, daylight, cover and the two signs.
    Script({0, 199, 250, 50, 100, 150, 200, 30, 0, 0, 50, 50});
    AssignFlightTarget(210);
    EXPECT_EQ(f.navDevice, 50);
    EXPECT_EQ(f.targetX, 403);
    EXPECT_EQ(f.targetY, 305);
    EXPECT_EQ(Bounds(), (std::vector<uint32_t>{100, 201, 301, 51, 101, 151, 201, 100, 50, 100, 100, 100}))
        << Show(Bounds());
}

// A fighter sweep whose task is done strafes on the way when Random(100) is not above the daylight and
// not below the cover; a place with more balloons than Random(10) is passed over when Random(99) < 95.
// A defender airfield counts within 5 units.
TEST_F(OverTargetRulesTest, StrafingGatesOfDaylightBalloonsAndDistance) {
    struct Case {
        const char* name;
        int16_t daylight;
        uint8_t balloons;
        int16_t dy;
        std::vector<uint32_t> script;
        bool attacked;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"daylight at the draw", 60, 0, 3, {60, 0, 0}, true, {100, 100, 10}},
        {"the draw above the daylight", 60, 0, 3, {61}, false, {100}},
        {"balloons above the draw, passed over", 100, 10, 3, {0, 0, 9, 94}, false, {100, 100, 10, 99}},
        {"balloons above the draw, the 95", 100, 10, 3, {0, 0, 9, 95}, true, {100, 100, 10, 99}},
        {"balloons at the draw", 100, 9, 3, {0, 0, 9}, true, {100, 100, 10}},
        {"5 units off", 100, 0, 5, {0, 0, 0}, true, {100, 100, 10}},
        {"6 units off", 100, 0, 6, {0, 0, 0}, false, {100, 100, 10}},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Location& field = Place(kTarget, LOC_PRIMARY_AIRFIELD, 1, 300, static_cast<int16_t>(300 + c.dy));
        field.balloons = c.balloons;
        RebuildLocationIndex();
        Raid& r = RaidOf(5, kFighters, 400, 400, kTarget);
        r.raidKind = RAID_SWEEP;
        Flight& f = Fly(5, kFighters, 300, 300, 0, 1, MISSION_SWEEP);
        f.raid = 5;
        f.taskDone = 1;
        f.altitude = 10000;
        gDaylight = c.daylight;
        Script(c.script);
        CheckStraffTarget(5);
        EXPECT_EQ(Bounds(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(f.detection == 6, c.attacked) << c.name;
        EXPECT_EQ(f.altitude, c.attacked ? 800 : 10000) << c.name;
        EXPECT_EQ(gFlightPos[5].x, 300) << c.name;
        EXPECT_EQ(gFlightPos[5].y, 300) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A bomber that lost its target looks for another when Random(100) is not above its unit's morale (60) nor
// above the daylight (60) and Random(50) is not below the cover. It takes a defender place less than 5
// units off that is active (delay below 1), not open country (an area of capacity 1 or less), not of size
// 102 or 103 and not the raid's own primary or secondary target.
TEST_F(OverTargetRulesTest, TargetsOfOpportunity) {
    struct Case {
        const char* name;
        int16_t type, dx, dy, size, delay, side, capacity;
        int16_t raidRole; // 0 none, 1 the primary, 2 the secondary
        std::vector<uint32_t> script;
        bool bombed;
    };
    const Case cases[] = {
        {"a factory 2 off", LOC_FACTORY, 2, 0, 50, 0, 1, 0, 0, {60, 60, 0}, true},
        {"Random(100) above the morale", LOC_FACTORY, 2, 0, 50, 0, 1, 0, 0, {61}, false},
        {"Random(100) above the daylight", LOC_FACTORY, 2, 0, 50, 0, 1, 0, 0, {0, 61}, false},
        {"4 off", LOC_FACTORY, 4, 0, 50, 0, 1, 0, 0, {0, 0, 0}, true},
        {"5 off", LOC_FACTORY, 0, 5, 50, 0, 1, 0, 0, {0, 0, 0}, false},
        {"size 102", LOC_FACTORY, 2, 0, 102, 0, 1, 0, 0, {0, 0, 0}, false},
        {"size 103", LOC_FACTORY, 2, 0, 103, 0, 1, 0, 0, {0, 0, 0}, false},
        {"size 101", LOC_FACTORY, 2, 0, 101, 0, 1, 0, 0, {0, 0, 0}, true},
        {"delayed", LOC_FACTORY, 2, 0, 50, 1, 1, 0, 0, {0, 0, 0}, false},
        {"the attacker's own", LOC_FACTORY, 2, 0, 50, 0, 0, 0, 0, {0, 0, 0}, false},
        {"open country", LOC_AREA, 2, 0, 50, 0, 1, 1, 0, {0, 0, 0}, false},
        {"a railyard", LOC_AREA, 2, 0, 50, 0, 1, 2, 0, {0, 0, 0}, true},
        {"the raid's primary", LOC_FACTORY, 2, 0, 50, 0, 1, 0, 1, {0, 0, 0}, false},
        {"the raid's secondary", LOC_FACTORY, 2, 0, 50, 0, 1, 0, 2, {0, 0, 0}, false},
    };
    constexpr int32_t kPlace = 402;
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Place(kTarget, LOC_FACTORY, 1, 600, 600, 50);
        Location& l = Place(kPlace, c.type, c.side, static_cast<int16_t>(20 + c.dx), static_cast<int16_t>(20 + c.dy),
                            c.size);
        l.delay = c.delay;
        l.capacity = c.capacity;
        RebuildLocationIndex();
        Raid& r = RaidOf(1, kBombers, -1, -1, c.raidRole == 1 ? kPlace : kTarget);
        if (c.raidRole == 2) r.secondaryTarget = kPlace;
        Fly(1, kBombers, 900, 900, 0, 1).raid = 1;
        Flight& f = Fly(201, kBombers, 20, 20, 0, 3, MISSION_BOMBING_OPPORTUNITY);
        f.raid = 1;
        f.movePoints = 9999;
        Arm(201, kGpBomb, 1);
        gGroup[kBombers].morale = 60;
        gDaylight = 60;
        Script(c.script);
        CheckTargetOfOpportunity(201);
        // The gates draw Random(100), Random(100), Random(50), each only when the last let the flight on.
        const std::vector<uint32_t> gates = {100, 100, 50};
        const size_t drawn = std::min(c.script.size(), gates.size());
        EXPECT_EQ(Bounds(drawn), std::vector<uint32_t>(gates.begin(), gates.begin() + static_cast<long>(drawn)))
            << c.name << ": " << Show(Bounds());
        EXPECT_EQ(f.taskDone, c.bombed ? 1 : 0) << c.name;
        EXPECT_EQ(f.missionType, c.bombed ? MISSION_BOMBING : MISSION_BOMBING_OPPORTUNITY) << c.name;
        EXPECT_EQ(gFlightPos[201].x, c.bombed ? l.x : 20) << c.name;
        EXPECT_EQ(f.movePoints, c.bombed ? 0 : 9999) << c.name;
        // Not the raid's lead: its primary target is given back after the strike.
        EXPECT_EQ(r.primaryTarget, c.raidRole == 1 ? kPlace : kTarget) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A defender's interceptor breaks off when its quarry has left the map (x or y below 2): it patrols at
// 20000 ft a square 2 cells about the nearest place without guns, moved by Random(5) - 2 each way, and
// gives back its planes from the quarry's count. At night in the 1943/44 game it follows a quarry seen
// well (detection above 3) that has done its task, unless it carries navigation device 48. (A defender
// airfield beside the quarry keeps it out of the attacker's airspace.)
TEST_F(OverTargetRulesTest, AnInterceptorBreaksOffOrFollowsItsQuarry) {
    struct Case {
        const char* name;
        int32_t quarryX;
        int16_t daylight;
        int32_t game;
        uint8_t detection;
        uint16_t nav;
        uint8_t taskDone;
        std::vector<uint32_t> script;
        bool patrols, follows;
    };
    const Case cases[] = {
        {"the quarry at x 1 has left", 1, 100, 0, 0, 0, 0, {2, 2}, true, false},
        {"the quarry at x 2 is still there", 2, 100, 0, 0, 0, 0, {}, false, false},
        {"the jitter of the centre", 1, 100, 0, 0, 0, 0, {0, 4}, true, false},
        {"night, late game, seen well", 300, 49, 1, 4, 0, 1, {}, false, true},
        {"seen at 3", 300, 49, 1, 3, 0, 1, {}, false, false},
        {"task not done", 300, 49, 1, 4, 0, 0, {}, false, false},
        {"with device 48", 300, 49, 1, 4, 48, 1, {}, false, false},
        {"daylight 50", 300, 50, 1, 4, 0, 1, {}, false, false},
        {"the early game", 300, 49, 0, 4, 0, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Place(kTarget, LOC_FACTORY, 1, 100, 100, 50);
        Place(403, LOC_PRIMARY_AIRFIELD, 1, 305, 300);
        RebuildLocationIndex();
        BasedUnit(4, kFighterType, 1, 150, 50, 50);
        Flight& q = Fly(201, kBombers, c.quarryX, 300, 0, 1);
        q.taskDone = c.taskDone;
        q.detection = c.detection;
        q.interceptLink = 5;
        Flight& f = Fly(301, 4, 101, 101, 1, 2, MISSION_INTERCEPT);
        f.leader = 201;
        f.navDevice = c.nav;
        f.patrolX = f.patrolY = 7;
        gDaylight = c.daylight;
        gGameSelect = c.game;
        Script(c.script);
        CheckInterceptTarget(301);
        EXPECT_EQ(f.missionType, c.patrols ? MISSION_PATROL : MISSION_INTERCEPT) << c.name;
        EXPECT_EQ(q.interceptLink, c.patrols || c.follows ? 3 : 5) << c.name;
        if (c.patrols) {
            const int32_t cx = 100 + static_cast<int32_t>(c.script[0]) - 2;
            const int32_t cy = 100 + static_cast<int32_t>(c.script[1]) - 2;
            EXPECT_EQ(f.patrolX, cx) << c.name;
            EXPECT_EQ(f.patrolY, cy) << c.name;
            EXPECT_EQ(f.orderedAltitude, 20000) << c.name;
            EXPECT_EQ(f.moveMode, 1) << c.name;
            EXPECT_EQ(Bounds(), (std::vector<uint32_t>{5, 5})) << c.name;
            EXPECT_EQ(f.wayX[0], cx - 2) << c.name;
            EXPECT_EQ(f.wayY[0], cy - 2) << c.name;
            EXPECT_EQ(f.wayX[2], cx + 2) << c.name;
            EXPECT_EQ(f.wayY[2], cy + 2) << c.name;
        } else if (c.follows) {
            EXPECT_EQ(f.patrolX, c.quarryX) << c.name;
            EXPECT_EQ(f.patrolY, 300) << c.name;
        } else {
            EXPECT_EQ(f.patrolX, 7) << c.name;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A day raid may take a look-alike for its target: with P 200 units from the form-up point (dP 100),
// the zone's cover 90 (cloud 9) and full daylight at arrival (darkness 0), each place of P's class but P
// draws Random(0 + 100 + 9 + 1) and becomes the candidate when the draw exceeds its distance from P and
// that is below 20. The raid takes it when Random(darkness + dP + cloud + 10) exceeds the lead's skill (50),
// dP doubled when P's capacity is unreported, and when the candidate's or P's capacity is unreported; the
// raid still believes it attacks P.
TEST_F(OverTargetRulesTest, ADayRaidMayTakeALookAlike) {
    struct Case {
        const char* name;
        int16_t otherType, otherX;
        int16_t reportedP, reportedOther;
        std::vector<uint32_t> script;
        bool taken;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"a factory 10 off", LOC_FACTORY, 310, 0, 0, {11, 51}, true, {110, 219}},
        {"the draw at its distance", LOC_FACTORY, 310, 0, 0, {10, 51}, false, {110, 219}},
        {"the skill draw at the skill", LOC_FACTORY, 310, 0, 0, {11, 50}, false, {110, 219}},
        {"20 off", LOC_FACTORY, 320, 0, 0, {105, 51}, false, {110, 219}},
        {"19 off", LOC_FACTORY, 319, 0, 0, {105, 51}, true, {110, 219}},
        {"P reported: dP not doubled", LOC_FACTORY, 310, 5, 0, {11, 51}, true, {110, 119}},
        {"the candidate reported, P not", LOC_FACTORY, 310, 0, 5, {11, 51}, true, {110, 219}},
        {"both reported: no mistake", LOC_FACTORY, 310, 5, 5, {11, 114}, false, {110, 119}},
        {"a port is no look-alike of a factory", LOC_PORT, 310, 0, 0, {214}, false, {219}},
    };
    constexpr int32_t kOther = 402;
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        gClock = 720;
        gDaylight = 100;
        for (int16_t& cover : gZoneCloudCover)
            cover = 90;
        Location& p = Place(kTarget, LOC_FACTORY, 1, 300, 300, 50);
        p.reportedCapacity = c.reportedP;
        Place(kOther, c.otherType, 1, c.otherX, 300, 50).reportedCapacity = c.reportedOther;
        RebuildLocationIndex();
        Raid& r = RaidOf(1, kBombers, 300, 300, kTarget);
        r.formUpX = 100;
        r.formUpY = 300;
        Flight& f = Fly(1, kBombers, 100, 300, 0, 3);
        f.raid = 1;
        f.bestSkill = 50;
        Script(c.script);
        SetWrongTarget(1);
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(r.primaryTarget, c.taken ? kOther : kTarget) << c.name;
        EXPECT_EQ(r.attackTarget, c.taken ? kOther : kTarget) << c.name;
        EXPECT_EQ(r.aimTarget, kTarget) << c.name;
        EXPECT_EQ(r.targetX, c.taken ? c.otherX : 300) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// The same walk for the secondary S, a port at (100, 500), 200 from the form-up point (dS 100): a
// place of S's class but S draws Random(0 + 100 + 9 + 1) and becomes the candidate when the draw
// exceeds its distance from S and that is below 20; the raid takes it as its secondary when
// Random(darkness + dS + cloud + 10) exceeds the skill (50), dS doubled when S's capacity is
// unreported, and when the candidate's or S's capacity is unreported. P's own draw comes last.
TEST_F(OverTargetRulesTest, ADayRaidMayTakeALookAlikeForItsSecondary) {
    struct Case {
        const char* name;
        int16_t otherType, otherX;
        int16_t reportedS, reportedOther;
        std::vector<uint32_t> script;
        bool taken;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"a port 10 off", LOC_PORT, 110, 0, 0, {11, 51, 0}, true, {110, 219, 119}},
        {"the draw at its distance", LOC_PORT, 110, 0, 0, {10, 51, 0}, false, {110, 219, 119}},
        {"the skill draw at the skill", LOC_PORT, 110, 0, 0, {11, 50, 0}, false, {110, 219, 119}},
        {"20 off", LOC_PORT, 120, 0, 0, {105, 51, 0}, false, {110, 219, 119}},
        {"19 off", LOC_PORT, 119, 0, 0, {105, 51, 0}, true, {110, 219, 119}},
        {"S reported: dS not doubled", LOC_PORT, 110, 5, 0, {11, 51, 0}, true, {110, 119, 119}},
        {"both reported: no mistake", LOC_PORT, 110, 5, 5, {11, 118, 0}, false, {110, 119, 119}},
        {"an airfield is no look-alike of a port", LOC_PRIMARY_AIRFIELD, 110, 0, 0, {218, 0}, false,
         {219, 119}},
    };
    constexpr int32_t kOther = 402;
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        gClock = 720;
        gDaylight = 100;
        for (int16_t& cover : gZoneCloudCover)
            cover = 90;
        Place(kTarget, LOC_FACTORY, 1, 300, 300, 50).reportedCapacity = 5;
        Place(kSecondary, LOC_PORT, 1, 100, 500, 50).reportedCapacity = c.reportedS;
        Place(kOther, c.otherType, 1, c.otherX, 500, 50).reportedCapacity = c.reportedOther;
        RebuildLocationIndex();
        Raid& r = RaidOf(1, kBombers, 300, 300, kTarget);
        r.secondaryTarget = kSecondary;
        r.secondaryX = 100;
        r.secondaryY = 500;
        r.formUpX = 100;
        r.formUpY = 300;
        Flight& f = Fly(1, kBombers, 100, 300, 0, 3);
        f.raid = 1;
        f.bestSkill = 50;
        Script(c.script);
        SetWrongTarget(1);
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(r.secondaryTarget, c.taken ? kOther : kSecondary) << c.name;
        EXPECT_EQ(r.secondaryX, c.taken ? c.otherX : 100) << c.name;
        EXPECT_EQ(r.plannedSecondary, kSecondary) << c.name;
        EXPECT_EQ(r.primaryTarget, kTarget) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Which places a raid can take for each other: the class of every place type, by name.
TEST_F(OverTargetRulesTest, TheLookAlikeClassOfEveryPlaceType) {
    struct Case {
        const char* name;
        int32_t type, lookAlike;
    };
    const Case cases[] = {
        {"area", 0, 7},
        {"factory", 1, 3},
        {"radar site", 2, 1},
        {"AA site", 3, 0},
        {"headquarters", 4, 9},
        {"primary airfield", 5, 2},
        {"secondary airfield", 6, 6},
        {"aluminum factory", 7, 8},
        {"decoy", 8, 0},
        {"oil storage", 9, 5},
        {"oil refinery", 10, 5},
        {"chemical factory", 11, 5},
        {"synthetic fuel refinery", 12, 5},
        {"ball bearings factory", 13, 3},
        {"electric power plant", 14, 5},
        {"steel factory", 15, 8},
        {"rubber factory", 16, 5},
        {"aircraft factory", 17, 3},
        {"engine factory", 18, 3},
        {"avionics factory", 19, 3},
        {"armaments factory", 20, 3},
        {"U-Boat factory", 21, 3},
        {"V-Weapons factory", 22, 3},
        {"U-Boat pen", 23, 0},
        {"V-Weapons site", 24, 0},
        {"railyard", 25, 0},
        {"port", 26, 4},
        {"Avalanche", 27, 0},
        {"Overlord", 28, 0},
        {"Troops", 29, 12},
        {"Balkans", 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookAlikeClass(c.type), c.lookAlike) << c.name;
}

// The night intruder of a single-plane raid at its target point joins the raid's task when Random(99)
// is below 67; from 67 it patrols there instead.
TEST_F(OverTargetRulesTest, ALoneIntruderAtItsTargetJoinsOnRandom99Below67) {
    struct Case {
        uint32_t draw;
        bool patrols;
    };
    const Case cases[] = {{66, false}, {67, true}};
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        gDaylight = 0;
        Place(kTarget, LOC_FACTORY, 1, 50, 50, 50);
        RebuildLocationIndex();
        Raid& r = RaidOf(1, kFighters, 50, 50, kTarget);
        r.night = 1;
        r.singlePlane = 1;
        Fly(1, kFighters, 40, 40, 0, 1).raid = 1;
        Flight& f = Fly(201, kFighters, 60, 60, 0, 1, MISSION_NIGHT_INTRUDER);
        f.raid = 1;
        f.targetX = f.targetY = 60;
        std::vector<uint32_t> script(60, 0);
        script[0] = c.draw;
        Script(script);
        OverTargetCheck(201);
        const std::vector<uint32_t> first = Bounds(1);
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(first, std::vector<uint32_t>{99}) << c.draw;
        EXPECT_EQ(f.missionType == MISSION_PATROL, c.patrols) << c.draw;
    }
}

} // namespace
