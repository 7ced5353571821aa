// Air combat: the attacker's approach, pairs and duels, volleys against
// armour and durability, losses through the record services, splitting.
#include <vector>

#include "air_fixture.h"
#include "game/data/game_random.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/weather.h"

namespace {

// Checks who may fire, what a volley does and how an engagement ends, by acting on small
// hand-built flights and reading the global tables afterwards. The fixture sets up weapons,
// aircraft types and based units; Armed then puts planes of a unit in the air with one weapon per
// plane. Some tests call FireArc or FireAtAircraft directly, others run a full AirAttack. Draws
// come from the game's own generator, so the tests rely on bounds, matching totals, repeated
// volleys or a replay instead of exact damage.
constexpr int32_t kGun = 50, kTurret = 51, kRocket = 52;

class AirCombatTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        Dev(kGun, DEV_GUN, 10, 50).accuracy = 200;
        Dev(kTurret, DEV_GUN, 10, 2).accuracy = 5;
        Device& rocket = Dev(kRocket, DEV_AA_ROCKET, 6, 5);
        rocket.penetration = 2;
        PlaneType& fighter = Type(4, CLASS_FIGHTER, 300, 500);
        fighter.durability = 20;
        fighter.maneuver = 10;
        PlaneType& bomber = Type(3, CLASS_LEVEL_BOMBER, 200, 250);
        bomber.durability = 20;
        bomber.maneuver = 10;
        std::strcpy(fighter.name, "Fighter");
        std::strcpy(bomber.name, "Bomber");
        BasedUnit(20, 4, 1, 1, 500, 520); // defender fighters
        BasedUnit(30, 3, 0, 2, 500, 900); // attacker bombers
        BasedUnit(31, 4, 0, 3, 510, 900); // attacker fighters
        gGroup[20].morale = gGroup[30].morale = gGroup[31].morale = 100;
    }

    // Flight i of n planes of the group at (500, 500), armed in slot 0.
    static Flight& Armed(int32_t i, int32_t group, int16_t side, int32_t n, uint16_t mission, uint16_t gun,
                         uint8_t mount = 0, uint8_t count = 4) {
        Flight& f = Fly(i, group, 500, 500, side, n, mission);
        // Only slot 0 is filled, and a gun of 0 leaves the plane unarmed. The tests use mount 0
        // for fire ahead, 3 for the bombers' turret and 7 for oblique guns.
        ForEachChainPlane(i, [&](int32_t, Plane& p) {
            p.devices[0] = gun;
            p.deviceCounts[0] = count;
            p.mountPosition[0] = mount;
            gPilot[p.pilot].skill = 90;
        });
        // Must follow the loop: Fly clears the flight record, so the best skill has to be worked
        // out again from the pilots just set to 90.
        CalcFlightBestSkill(i);
        return f;
    }

    // Planes of the flight's group that still point at a flight, destroyed ones included.
    static void ExpectChainsHoldNoDeadPlane(int32_t flight) {
        // Counting the links as well catches a chain that lost a living plane or kept one too
        // many, not just one that holds a freed plane.
        int32_t n = 0;
        ForEachChainPlane(flight, [&](int32_t, Plane& p) {
            EXPECT_NE(p.status, PLANE_FREE);
            ++n;
        });
        EXPECT_EQ(n, gFlight[flight].planeCount) << flight;
    }

    // Packs status and damage of each plane slot from 1 up into one number, so two outcomes
    // compare as plain vectors: status 2 with damage 30 gives 2030.
    static std::vector<int32_t> Damage() {
        std::vector<int32_t> v;
        for (uint32_t i = 1; i < gPlaneCount; ++i)
            v.push_back(gPlane[i].status * 1000 + gPlane[i].damage);
        return v;
    }

    // Four fighters with forward guns meet four bombers with turrets in the same cell, both at
    // Fly's 10000 ft. The speeds are set after Armed because Fly writes the cruise speed.
    void Engage() {
        Armed(300, 20, 1, 4, MISSION_INTERCEPT, kGun);
        gFlight[300].speed = 500;
        Armed(1, 30, 0, 4, MISSION_BOMBING, kTurret, 3);
        gFlight[1].speed = 200;
    }
};

TEST_F(AirCombatTest, FireArcsAndObliqueGuns) {
    EXPECT_TRUE(FireArc(0, ASPECT_FRONT_HIGH));
    EXPECT_TRUE(FireArc(0, ASPECT_FRONT_LOW));
    EXPECT_FALSE(FireArc(0, ASPECT_REAR_HIGH));
    EXPECT_TRUE(FireArc(4, ASPECT_BELOW_AT_NIGHT));
    EXPECT_TRUE(FireArc(7, ASPECT_OBLIQUE_FIRE));
    EXPECT_FALSE(FireArc(7, ASPECT_FRONT_HIGH));
    EXPECT_FALSE(FireArc(11, ASPECT_FRONT_HIGH));
    EXPECT_FALSE(FireArc(12, ASPECT_FRONT_HIGH));
    Armed(300, 20, 1, 1, MISSION_INTERCEPT, kGun, 7);
    EXPECT_TRUE(HasObliqueGuns(gFlight[300].firstPlane));
    // The mount stays 7, so the answer has to depend on the gun count as well as the position.
    gPlane[gFlight[300].firstPlane].deviceCounts[0] = 0;
    EXPECT_FALSE(HasObliqueGuns(gFlight[300].firstPlane));
}

TEST_F(AirCombatTest, AVolleyPastTheDamageCeilingDestroysThroughTheRecordServices) {
    Armed(300, 20, 1, 1, MISSION_INTERCEPT, kGun);
    Armed(1, 30, 0, 2, MISSION_BOMBING, 0);
    const int32_t a = gFlight[300].firstPlane, b = gFlight[1].firstPlane;
    // Read before the firing, because the plane's own record cannot be relied on for its pilot
    // once the slot is freed.
    const int32_t pilot = gPlane[b].pilot;
    gPlane[b].damage = 250;
    gPlaneType[3].durability = 255;
    // Hits are drawn at random, so up to 50 volleys are allowed. The loop stops at the loss, which
    // keeps the freed plane from being fired on again and the counts below at one.
    for (int32_t tries = 0; tries < 50 && gPlane[b].status != PLANE_FREE; ++tries)
        FireAtAircraft(a, b, ASPECT_FRONT_HIGH, 1);
    ASSERT_EQ(gPlane[b].status, PLANE_FREE);
    EXPECT_EQ(gPilot[pilot].plane, -1);
    EXPECT_EQ(gFlight[1].planeCount, 1);
    EXPECT_EQ(gGroup[30].planesLost, 1);
    EXPECT_EQ(gPilot[gPlane[a].pilot].kills, 1);
    // The volley was fired outside AirAttack, so the test relinks the chain itself before walking
    // it.
    RelinkFlightPlanes(1);
    ExpectChainsHoldNoDeadPlane(1);
}

TEST_F(AirCombatTest, RocketsFireOnlyForwardAtLevelBombersFromRangeFive) {
    Armed(300, 20, 1, 1, MISSION_INTERCEPT, kRocket, 0, 2);
    Armed(1, 30, 0, 1, MISSION_BOMBING, 0);
    const int32_t a = gFlight[300].firstPlane, b = gFlight[1].firstPlane;
    gAirCombat.rocketVolleys = 0;
    // Two refusals, one condition wrong in each: the range is right but the aspect is rear, then
    // the aspect is right but the range is 4. Both rockets must still be there.
    FireAtAircraft(a, b, ASPECT_REAR_HIGH, 5);
    FireAtAircraft(a, b, ASPECT_FRONT_HIGH, 4);
    EXPECT_EQ(gPlane[a].deviceCounts[0], 2);
    EXPECT_EQ(gAirCombat.rocketVolleys, 0);
    FireAtAircraft(a, b, ASPECT_FRONT_HIGH, 5);
    EXPECT_EQ(gPlane[a].deviceCounts[0], 0);
    EXPECT_EQ(gAirCombat.rocketVolleys, 1);
    EXPECT_EQ(gAirCombat.rocketFired, 1);
    // Fly starts the flight with disruption 0, so the whole amount comes from this one volley.
    EXPECT_GE(gFlight[1].disruption, 10);
}

TEST_F(AirCombatTest, AnInterceptorBelowAFarHigherTargetClimbsInsteadOfFighting) {
    Engage();
    gFlight[300].attackDoctrine = 3;
    gFlight[300].altitude = 10000;
    gFlight[1].altitude = 12000;
    AirAttack(300, 1);
    // The climb is ordered to 200 ft above the target: 12000 + 200.
    EXPECT_EQ(gFlight[300].orderedAltitude, 12200);
    EXPECT_EQ(gFlight[300].attacksThisMinute, 0);
}

TEST_F(AirCombatTest, AnEngagementPairsPlanesAndItsLossesLeaveNoDeadPlaneInAChain) {
    Engage();
    RandomGenerator start;
    // Copied after Engage and just before the attack, so that draws made while setting up are not
    // part of the replay.
    CloneGameRandom(start);
    AirAttack(300, 1);
    EXPECT_EQ(gFlight[300].attacksThisMinute, 4);
    EXPECT_EQ(gFlight[1].attacksThisMinute, 4);
    const int32_t lost = 4 - gFlight[1].planeCount;
    EXPECT_GE(lost, 1);
    EXPECT_EQ(gGroup[30].planesLost, lost);
    int32_t kills = 0;
    // Kills are summed over the whole fighter unit, since any of its pilots may have scored.
    // Planes without a pilot are skipped because -1 is no index into gPilot.
    for (uint32_t i = 1; i < gPlaneCount; ++i)
        if (gPlane[i].group == 20 && gPlane[i].pilot >= 0) kills += gPilot[gPlane[i].pilot].kills;
    EXPECT_EQ(kills, lost);
    ExpectChainsHoldNoDeadPlane(300);
    ExpectChainsHoldNoDeadPlane(1);
    EXPECT_EQ(gFlight[300].altitude, gFlight[1].altitude);
    const std::vector<int32_t> first = Damage();

    // The same engagement from the same draws ends the same way.
    SetUp();
    Engage();
    // Restored only after the tables are rebuilt; a draw made by the set-up would otherwise shift
    // the sequence.
    gRandom.CopyStateFrom(start);
    AirAttack(300, 1);
    EXPECT_EQ(Damage(), first);
}

TEST_F(AirCombatTest, AtNightOnlyOnePairDuels) {
    Armed(300, 20, 1, 4, MISSION_INTERCEPT, kGun);
    gFlight[300].speed = 500;
    Armed(1, 30, 0, 4, MISSION_BOMBING, 0);
    gFlight[1].detection = 4;
    gDaylight = 20;
    AirAttack(300, 1);
    EXPECT_EQ(gFlight[300].attacksThisMinute, 1);
    EXPECT_EQ(gFlight[300].disruption, 2);
    // No loss leaves 2 and one loss 6, both with remainder 0, so the check holds whether or not
    // the duel brings a bomber down.
    EXPECT_EQ((gFlight[1].disruption - 2) % 4, 0) << "2, and 4 for each plane lost";
}

TEST_F(AirCombatTest, AttackedFightersChangeTheirMissionAndUnengagedAttackersSplitOff) {
    Armed(300, 20, 1, 8, MISSION_INTERCEPT, kGun);
    gFlight[300].speed = 500;
    Armed(201, 31, 0, 1, MISSION_CLOSE_ESCORT, 0);
    gFlight[201].speed = 300;
    AirAttack(300, 201);
    EXPECT_EQ(gFlight[201].missionType, MISSION_HIGH_ESCORT);
    EXPECT_EQ(gFlight[300].planeCount, 1);
    int32_t split = -1;
    // The test does not know which slot the split takes, so it looks for another manned flight of
    // unit 20. One plane stays with flight 300 and seven move, which accounts for all eight.
    for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
        if (i != 300 && gFlight[i].group == 20 && gFlight[i].planeCount > 0) split = i;
    ASSERT_GE(split, 0);
    EXPECT_EQ(gFlight[split].planeCount, 7);
    EXPECT_EQ(gFlight[split].missionType, MISSION_INTERCEPT);
    ExpectChainsHoldNoDeadPlane(split);
    ExpectChainsHoldNoDeadPlane(300);

    // A fighter-bomber on a bombing mission that is attacked goes home.
    Type(5, CLASS_FIGHTER_BOMBER, 300, 500).maneuver = 10;
    BasedUnit(32, 5, 0, 4, 520, 900);
    Armed(202, 32, 0, 1, MISSION_BOMBING, 0);
    // Flights 202 and 301 are new, so the missions changed by the first attack do not affect this
    // one.
    Armed(301, 20, 1, 3, MISSION_INTERCEPT, kGun);
    gFlight[301].speed = 500;
    AirAttack(301, 202);
    EXPECT_EQ(gFlight[202].missionType, MISSION_RETURNING);
}

} // namespace
