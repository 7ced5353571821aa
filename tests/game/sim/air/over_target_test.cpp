// Finding, missing and switching targets, targets of opportunity, night
// navigation errors and interceptors breaking off.
#include <cstdlib>

#include "game/data/game_random.h"
#include "game/sim/air/over_target.h"
#include "target_fixture.h"

namespace {

class OverTargetTest : public TargetTest {
  protected:
    static constexpr int32_t kTarget = 100, kSecondary = 101;

    void SetUp() override {
        TargetTest::SetUp();
        Place(kTarget, LOC_FACTORY, 1, 50, 50, 50);
        RebuildLocationIndex();
    }

    Flight& LeadOver(int32_t x, int32_t y) {
        RaidOf(1, kBombers, 50, 50, kTarget);
        Flight& f = Fly(1, kBombers, x, y, 0, 4);
        f.raid = 1;
        f.movePoints = 9999;
        Arm(1, kGpBomb, 2);
        return f;
    }

    // A bomber at (20,20) of a raid that lost its target, hunting for one; the raid's lead is far off.
    Flight& Hunter() {
        RaidOf(1, kBombers, -1, -1, kTarget);
        Fly(1, kBombers, 900, 900, 0, 1).raid = 1;
        Flight& f = Fly(201, kBombers, 20, 20, 0, 3, MISSION_BOMBING_OPPORTUNITY);
        f.raid = 1;
        gGroup[kBombers].morale = 100;
        Arm(201, kGpBomb, 1);
        return f;
    }
};

TEST_F(OverTargetTest, KnownTargetInClearSkyIsFoundAndBombed) {
    gLocation[kTarget].reportedCapacity = 1;
    Flight& f = LeadOver(50, 50);
    OverTargetCheck(1);
    EXPECT_EQ(f.taskDone, 1);
    EXPECT_EQ(f.movePoints, 0);
    EXPECT_EQ(f.detection, 2);
    EXPECT_EQ(gFlightPos[1].hidden, 0);
    EXPECT_TRUE(MarkedNear(50, 50));
    EXPECT_EQ(gRaid[1].targetX, 50);
}

TEST_F(OverTargetTest, FlightsAwayFromTheTargetOrOnOtherTasksAreIgnored) {
    gLocation[kTarget].reportedCapacity = 1;
    Flight& f = LeadOver(51, 50);
    OverTargetCheck(1);
    EXPECT_EQ(f.taskDone, 0);
    gFlightPos[1].x = 50;
    for (uint16_t m : {MISSION_HIGH_ESCORT, MISSION_INTERCEPT, MISSION_PATROL, MISSION_RETURNING}) {
        f.missionType = m;
        OverTargetCheck(1);
        EXPECT_EQ(f.taskDone, 0) << m;
    }
    f.missionType = MISSION_BOMBING;
    gFlightPos[1].side = 1;
    OverTargetCheck(1);
    EXPECT_EQ(f.taskDone, 0);
}

TEST_F(OverTargetTest, LostTargetTurnsBombersToTargetsOfOpportunity) {
    // Smoke over the target and no intelligence: the raid cannot find it.
    gLocation[kTarget].hitPoints = 9999;
    Flight& f = LeadOver(50, 50);
    Flight& wing = Fly(201, kBombers, 50, 50, 0, 2);
    wing.raid = 1;
    OverTargetCheck(1);
    EXPECT_EQ(gRaid[1].targetX, -1);
    EXPECT_EQ(gRaid[1].targetY, -1);
    EXPECT_EQ(f.missionType, MISSION_BOMBING_OPPORTUNITY);
    EXPECT_EQ(wing.missionType, MISSION_BOMBING_OPPORTUNITY);
    EXPECT_EQ(f.taskDone, 0);
    EXPECT_LT(gGroup[kBombers].morale, 50);
}

TEST_F(OverTargetTest, MissedTargetSwitchesToTheSecondary) {
    gLocation[kTarget].hitPoints = 9999;
    Place(kSecondary, LOC_FACTORY, 1, 80, 60, 50);
    RebuildLocationIndex();
    LeadOver(50, 50);
    Raid& r = gRaid[1];
    r.secondaryTarget = kSecondary;
    r.secondaryX = 80;
    r.secondaryY = 60;
    r.plannedSecondary = kSecondary;
    r.launchSecondaryDamage = 7;
    r.outbound1X = 90;
    r.outbound1Y = 90;
    r.formUpX = 95;
    r.formUpY = 95;
    OverTargetCheck(1);
    EXPECT_EQ(r.primaryTarget, kSecondary);
    EXPECT_EQ(r.attackTarget, kSecondary);
    EXPECT_EQ(r.targetX, 80);
    EXPECT_EQ(r.launchPrimaryDamage, 7);
    EXPECT_EQ(gFlight[1].wayX[0], 80);
    EXPECT_EQ(gFlight[1].wayX[1], 90);
    EXPECT_EQ(gFlight[1].taskDone, 0);
}

TEST_F(OverTargetTest, TargetsOfOpportunityChainAlongTheFlightAndEnd) {
    // The raid lost its target; defended places lie 2, 5 and 12 cells east (large enough to keep their
    // markers).
    for (int32_t i = 0; i < 3; ++i)
        Place(110 + i, LOC_FACTORY, 1, static_cast<int16_t>(20 + (i == 0 ? 2 : i == 1 ? 5 : 12)), 20, 300);
    Place(113, LOC_FACTORY, 0, 21, 20, 50); // the attacker's own
    RebuildLocationIndex();
    Flight& f = Hunter();
    CheckTargetOfOpportunity(201);
    EXPECT_TRUE(MarkedNear(22, 20));
    EXPECT_TRUE(MarkedNear(25, 20)); // in reach once the flight stood on the first
    EXPECT_FALSE(MarkedNear(32, 20));
    EXPECT_FALSE(MarkedNear(21, 20) && !MarkedNear(22, 20));
    EXPECT_EQ(gFlightPos[201].x, 25);
    EXPECT_EQ(f.missionType, MISSION_BOMBING);
    EXPECT_EQ(f.taskDone, 1);
    EXPECT_EQ(f.movePoints, 0);
    EXPECT_EQ(gRaid[1].primaryTarget, kTarget); // restored for a flight that is not the lead
    // Its mission is now a bombing one: no further walk.
    gFlightPos[201].x = 30;
    CheckTargetOfOpportunity(201);
    EXPECT_FALSE(MarkedNear(32, 20));
}

TEST_F(OverTargetTest, TargetOfOpportunityNeedsAPlaceInReachAndAClearSky) {
    // A flight at (20,20) hunting; a defended place 2 cells east or 20 cells east; a cloud over the
    // flight or none. The flight takes the place only when it is in reach under a clear sky, and when
    // it takes none it makes the same three draws whatever lies around it.
    struct Case {
        int16_t placeX;
        bool clouded;
        bool taken;
    };
    const Case cases[] = {{22, false, true}, {22, true, false}, {40, false, false}, {40, true, false}};
    for (const Case& c : cases) {
        SetUp();
        Place(110, LOC_FACTORY, 1, c.placeX, 20, 300);
        RebuildLocationIndex();
        Flight& f = Hunter();
        if (c.clouded) {
            gZoneCloudCover[0] = 100;
            gCloudCell[0][0] = CloudCell{20, 20, kCloudImageId, -1, 99, 0, {}, 0};
            gZoneCloudCount[0] = 1;
            if (EffectiveCover(201) < 50) GTEST_SKIP() << "the cloud field does not cover the flight";
        }
        RandomGenerator before;
        before.CopyStateFrom(gRandom);
        CheckTargetOfOpportunity(201);
        EXPECT_EQ(f.missionType == MISSION_BOMBING, c.taken) << c.placeX << " " << c.clouded;
        EXPECT_EQ(gFlightPos[201].x, c.taken ? c.placeX : 20) << c.placeX << " " << c.clouded;
        if (c.taken) continue;
        RandomGenerator after;
        after.CopyStateFrom(gRandom);
        gRandom.CopyStateFrom(before);
        Random(100);
        Random(100);
        Random(50);
        EXPECT_TRUE(gRandom.SameStateAs(after)) << c.placeX << " " << c.clouded;
    }
}

TEST_F(OverTargetTest, NightNavigationErrorsGrowWithTheLegs) {
    gDaylight = 0;
    for (int16_t& c : gZoneCloudCover)
        c = 100;
    for (int32_t k = 0; k < 30; ++k) {
        Raid& r = RaidOf(1, kBombers, 400, 300, kTarget);
        r.night = 1;
        r.altitude = 30000;
        r.formUpX = 100;
        r.formUpY = 100;
        r.inbound1X = r.inbound2X = r.inbound3X = 200;
        r.inbound1Y = r.inbound2Y = r.inbound3Y = 150;
        r.initialX = 350;
        r.initialY = 250;
        r.exitX = 420;
        r.exitY = 320;
        r.outbound1X = r.outbound2X = r.outbound3X = 300;
        r.outbound1Y = r.outbound2Y = r.outbound3Y = 120;
        Flight& f = Fly(1, kBombers, 100, 100, 0, 2);
        f.raid = 1;
        AssignFlightTarget(1);
        // Errors up to a fifth of the crossing legs: the 200 north in x, the 300 east in y.
        EXPECT_LE(std::abs(f.targetX - 400), 40);
        EXPECT_LE(std::abs(f.targetY - 300), 60);
        EXPECT_EQ(f.wayX[4], f.targetX);
        EXPECT_EQ(f.wayX[9], 100); // back to the form-up point
        EXPECT_EQ(r.aimTarget, kTarget);
    }
    // A day raid keeps its route.
    Raid& r = RaidOf(1, kBombers, 400, 300, kTarget);
    r.night = 0;
    Flight& f = Fly(1, kBombers, 100, 100, 0, 2);
    f.raid = 1;
    AssignFlightTarget(1);
    EXPECT_EQ(f.targetX, 0);
    EXPECT_EQ(r.night, 0);
}

TEST_F(OverTargetTest, InterceptorBreaksOffWhenItsQuarryIsGone) {
    BasedUnit(5, kFighterType, 1, 120, 60, 60);
    gLocation[120].aaGuns = 3; // a defended place is no patrol centre
    RebuildLocationIndex();
    for (int32_t quarry : {202, -1, 5000}) {
        Flight& e = Fly(202, kBombers, 1, 1, 0, 2);
        e.interceptLink = 3;
        Flight& f = Fly(201, 5, 60, 60, 1, 4, MISSION_INTERCEPT);
        f.leader = static_cast<int16_t>(quarry);
        CheckInterceptTarget(201);
        EXPECT_EQ(f.missionType, MISSION_PATROL) << quarry;
        EXPECT_EQ(f.orderedAltitude, 20000);
        EXPECT_LE(std::abs(f.patrolX - 60), 2);
        EXPECT_LE(std::abs(f.patrolY - 60), 2);
        EXPECT_EQ(f.wayX[0], f.patrolX - 2);
        EXPECT_EQ(f.wayY[2], f.patrolY + 2);
        EXPECT_EQ(e.interceptLink, quarry == 202 ? 0 : 3); // never below zero
    }
}

TEST_F(OverTargetTest, NightInterceptorOfTheEarlyGameKeepsHunting) {
    gDaylight = 0;
    Flight& e = Fly(202, kBombers, 300, 300, 0, 2);
    e.detection = 5;
    e.taskDone = 0;
    Flight& f = Fly(201, kFighters, 290, 300, 1, 4, MISSION_INTERCEPT);
    f.leader = 202;
    gFlightPos[201].side = 1;
    CheckInterceptTarget(201);
    EXPECT_EQ(f.missionType, MISSION_INTERCEPT);
}

TEST_F(OverTargetTest, EscortsAtTheTargetByRaidKind) {
    struct Case {
        uint8_t raidKind;
        int32_t leadGroup;
        uint16_t after;
    } cases[] = {
        {RAID_SWEEP, kFighters, MISSION_HIGH_ESCORT},   // not a bombing raid: it looks for ground targets
        {RAID_BOMBING, kBombers, MISSION_CLOSE_ESCORT}, // level bombers keep their close escort
        {RAID_BOMBING, kFighters, MISSION_HIGH_ESCORT}, // fighter-bomber raids' escorts join the attack
    };
    for (const Case& c : cases) {
        SetUp();
        gLocation[kTarget].reportedCapacity = 1;
        Raid& r = RaidOf(1, c.leadGroup, 50, 50, kTarget);
        r.raidKind = c.raidKind;
        Fly(1, c.leadGroup, 40, 40, 0, 2).raid = 1;
        Flight& e = Fly(201, kFighters, 50, 50, 0, 2, MISSION_CLOSE_ESCORT);
        e.raid = 1;
        e.movePoints = 9999;
        OverTargetCheck(201);
        EXPECT_EQ(e.missionType, c.after) << int(c.raidKind) << " " << c.leadGroup;
        EXPECT_EQ(e.taskDone, 1);
        EXPECT_EQ(e.movePoints, 0);
    }
}

TEST_F(OverTargetTest, NightIntruderOfALargeRaidOnlyMarksItsTaskDone) {
    Raid& r = RaidOf(1, kFighters, 50, 50, kTarget);
    r.night = 1;
    r.singlePlane = 0;
    gDaylight = 0;
    Fly(1, kFighters, 40, 40, 0, 2).raid = 1;
    Flight& f = Fly(201, kFighters, 60, 60, 0, 2, MISSION_NIGHT_INTRUDER);
    f.raid = 1;
    f.targetX = f.targetY = 60; // a night flight arrives at its own erring target point
    f.movePoints = 9999;
    OverTargetCheck(201);
    EXPECT_EQ(f.taskDone, 1);
    EXPECT_EQ(f.movePoints, 9999);
    EXPECT_EQ(f.missionType, MISSION_NIGHT_INTRUDER);
}

TEST_F(OverTargetTest, LookAlikeClasses) {
    EXPECT_EQ(LookAlikeClass(LOC_AREA), 7);
    EXPECT_EQ(LookAlikeClass(LOC_RAILYARD), 0);
    EXPECT_EQ(LookAlikeClass(LOC_DECOY), 0);
    EXPECT_EQ(LookAlikeClass(LOC_FACTORY), 3);
    EXPECT_EQ(LookAlikeClass(LOC_PRIMARY_AIRFIELD), 2);
    EXPECT_EQ(LookAlikeClass(LOC_SECONDARY_AIRFIELD), 6);
    EXPECT_EQ(LookAlikeClass(LOC_TROOPS), 12);
    EXPECT_EQ(LookAlikeClass(-1), -1);
    EXPECT_EQ(LookAlikeClass(kLocationTypeCount), -1);
}

} // namespace
