// The bombing run, impacts on the ground markers and damage to places and parked aircraft.
#include <vector>

#include "game/sim/air/bombing.h"
#include "game/sim/air/ground_damage.h"
#include "target_fixture.h"

namespace {

// Runs ground attacks on small hand-built situations: places, units and flights are set up through
// the fixture, a single bombing step or a whole BombTarget run is carried out, and the result is
// read back from the global tables. The tests of a whole run rebuild the location index after
// Place and before BombTarget. Results that vary are repeated many times or checked by bounds,
// while load sums, marking and aircraft counts are checked exactly. The last tests check that
// parked aircraft are counted and struck in the order of the plane table.
class BombingTest : public TargetTest {
  protected:
    static constexpr int32_t kTarget = 100, kField = 101;
};

// Load values come out in units of 250 and slots of one kind are summed: 4 + 1 bombs of 500 make
// 2500 / 250 = 10, and three incendiaries of 250 make 3.
TEST_F(BombingTest, LoadValuesSumBombsByKind) {
    Plane p{};
    p.devices[0] = kGpBomb;
    p.deviceCounts[0] = 4; // 4 x 500
    p.devices[3] = kIncendiary;
    p.deviceCounts[3] = 3; // 3 x 250
    p.devices[5] = kGpBomb;
    p.deviceCounts[5] = 1;
    // Starting from -1 shows that both outputs are overwritten; a sum added to them would give 9
    // and 2.
    int32_t inc = -1, gp = -1;
    BombLoadValue(p, &inc, &gp);
    EXPECT_EQ(gp, 10);
    EXPECT_EQ(inc, 3);
}

TEST_F(BombingTest, AccuracyTableIsChosenByTheGame) {
    EXPECT_EQ(BombAccuracyAt(9), 9100);
    EXPECT_EQ(BombAccuracyAt(49), 100);
    // The table is chosen at each lookup, so setting the global changes the very next call.
    gGameSelect = 1;
    EXPECT_EQ(BombAccuracyAt(20), 4000);
    EXPECT_EQ(BombAccuracyAt(0), 100000);
    EXPECT_EQ(BombAccuracyAt(70), 100); // held to the table
}

// A direct hit (n = 0) adds a fifth of the bomb's 500, and a near miss a quarter of that, but only
// on the larger place. The limit of 5000 is compared with the value before the hit, so 4999 may
// end at 5099.
TEST_F(BombingTest, HitPointsRiseByDirectHitsAndNearMissesOnLargePlaces) {
    struct Case {
        int16_t size;
        int32_t n;
        int16_t before, after;
    } cases[] = {
        {100, 1, 0, 0},       // a near miss on a small place leaves no smoke
        {100, 0, 0, 100},     // 500 / 5
        {150, 1, 0, 25},      // 100 / 4
        {150, 0, 4999, 5099}, // below 5000 a hit always counts
    };
    for (const Case& c : cases) {
        Location& l = Place(kTarget, LOC_FACTORY, 1, 50, 50, c.size);
        l.hitPoints = c.before;
        AddLocationHit(kTarget, kGpBomb, c.n);
        EXPECT_EQ(l.hitPoints, c.after) << c.size << " " << c.n;
    }
}

TEST_F(BombingTest, ImpactWithoutAFreeMarkerChangesNothing) {
    Fly(201, kBombers, 10, 10, 0, 1);
    Arm(201, kGpBomb, 4);
    // Gives each slot its own cell, x from 1 to 1000 and y from 1000 up, so that (5, 5) matches no
    // marker and no slot is left for a new one.
    for (int32_t i = 0; i < kMarkerSlots; ++i) {
        gMarker[i].x = 1 + i % 1000;
        gMarker[i].y = 1000 + i / 1000;
        gMarker[i].location = 1;
    }
    gMarkerCount = kMarkerSlots;
    const int32_t plane = gFlight[201].firstPlane;
    EXPECT_EQ(MarkImpact(plane, 5, 5), -1);
    EXPECT_EQ(BombHit(plane, 100000, -1), -1);
}

TEST_F(BombingTest, ImpactMarksDestructionAndFireAndPathfinderMarking) {
    Place(kTarget, LOC_AREA, 1, 50, 50, 300);
    RebuildLocationIndex();
    Fly(201, kBombers, 50, 50, 0, 1, MISSION_PATHFINDER);
    Arm(201, kIncendiary, 10); // I = 10
    const int32_t plane = gFlight[201].firstPlane;
    // Each impact adds the incendiary load to the marking, 50 x 10 = 500 exactly, while fire and
    // destruction are checked by range only.
    for (int32_t k = 0; k < 50; ++k)
        EXPECT_EQ(MarkImpact(plane, 50, 50), kTarget);
    // The impacts have already made a marker at this cell, so this call finds it and adds none.
    const int16_t m = FindOrAddMarker(50, 50);
    EXPECT_EQ(gMarker[m].marking, 500);
    EXPECT_GT(gMarker[m].fire, 0);
    EXPECT_LT(gMarker[m].fire, 5000);
    EXPECT_LE(gMarker[m].destruction, 99);
}

TEST_F(BombingTest, DayRaidBombsItsTargetAndNightRaidTheAreaUnderIt) {
    for (uint8_t night : {0, 1}) {
        // Clears the day pass, whose markers near (50, 50) would otherwise fail the night check.
        SetUp();
        Place(kTarget, LOC_FACTORY, 1, 50, 50, 50);
        RebuildLocationIndex();
        Raid& r = RaidOf(1, kBombers, 50, 50, kTarget);
        r.night = night;
        gDaylight = night != 0 ? 0 : 100;
        // The flight is 5 cells east of its target, far enough for MarkedNear to tell bombs on the
        // target from bombs under the flight.
        Flight& f = Fly(1, kBombers, 55, 50, 0, 6);
        f.raid = 1;
        Arm(1, kGpBomb, 4);
        BombTarget(1);
        EXPECT_EQ(MarkedNear(50, 50), night == 0) << int(night);
        EXPECT_EQ(MarkedNear(55, 50), night == 1) << int(night);
        EXPECT_EQ(f.targetX, night != 0 ? -1 : 0);
        EXPECT_LE(gLocation[kTarget].damage, 100);
    }
}

TEST_F(BombingTest, DiveBombersEndTheirDiveAtAThousandFeet) {
    Place(kTarget, LOC_FACTORY, 1, 50, 50, 50);
    RebuildLocationIndex();
    RaidOf(1, kDivers, 50, 50, kTarget);
    Flight& f = Fly(1, kDivers, 50, 50, 0, 3);
    f.raid = 1;
    f.altitude = 12000;
    Arm(1, kGpBomb, 2);
    BombTarget(1);
    EXPECT_EQ(f.altitude, 1000);
    EXPECT_TRUE(MarkedNear(50, 50));
    int32_t bombed = 0;
    // Counts planes whose pilot gained experience, which shows that the whole chain bombed and not
    // just the first plane.
    ForEachChainPlane(1, [&](int32_t, Plane& p) { bombed += gPilot[p.pilot].experiencePoints > 0 ? 1 : 0; });
    EXPECT_EQ(bombed, 3); // every pilot bombed
}

TEST_F(BombingTest, RunHoldsTheTargetsDamageAt100) {
    Location& t = Place(kTarget, LOC_FACTORY, 1, 50, 50, 250);
    // Both values start just below the limit, so a few hits from 20 planes with 20 bombs each
    // would carry them past 100 if they were not held.
    t.damage = 95;
    t.commDamage = 99;
    RebuildLocationIndex();
    RaidOf(1, kBombers, 50, 50, kTarget);
    Flight& f = Fly(1, kBombers, 50, 50, 0, 20);
    f.raid = 1;
    f.altitude = 0;
    f.bestSkill = 100;
    Arm(1, kGpBomb, 20);
    BombTarget(1);
    EXPECT_LE(t.damage, 100);
    EXPECT_LE(t.commDamage, 100);
    // Shows that bombs did strike; without a hit the two limits above would hold trivially.
    EXPECT_GT(t.hitPoints, 0);
}

TEST_F(BombingTest, AreaStrikeRaisesRailDamageOnly) {
    Location& t = Place(kTarget, LOC_AREA, 1, 50, 50, 300);
    // Repeats the strike so that the rail damage has many chances to rise and to press against its
    // limit.
    for (int32_t k = 0; k < 200; ++k)
        DamageTarget(kGpBomb, kTarget);
    EXPECT_GT(t.railDamage, 0);
    EXPECT_LE(t.railDamage, 100);
    EXPECT_EQ(t.damage, 0);
}

TEST_F(BombingTest, StrikesOnEmptyOrZeroSizedPlacesDoNotDivideByZero) {
    // A place of size and capacity 0, a troop unit without troops, and a device of no effect.
    Place(kTarget, LOC_FACTORY, 1, 50, 50, 0);
    Location& troops = Place(kField, LOC_TROOPS, 1, 60, 60, 0);
    for (int32_t k = 0; k < 100; ++k) {
        DamageTarget(kGpBomb, kTarget);
        DamageTarget(kGpBomb, kField);
        DamageTarget(0, kTarget);
        HitInstallation(kField, 0, 1000);
    }
    EXPECT_LE(gLocation[kTarget].damage, 100);
    EXPECT_GE(gLocation[kTarget].damage, 0);
    EXPECT_EQ(troops.deviceCount[0], 0);
    // One below the first location and one past the last: the calls must return without using the
    // number as an index.
    DamageTarget(kGpBomb, -1);
    DamageTarget(kGpBomb, kLocationSlots);
}

// Slots 2 and 4 hold the same device but slot 2 has no units, so the losses must pass over it and
// fall on slot 4.
TEST_F(BombingTest, InstallationsLoseUnitsFromTheirFirstSlot) {
    Location& l = Place(kTarget, LOC_AA_SITE, 1, 50, 50, 50);
    Dev(61, DEV_FLAK, 0, 10);
    l.deviceSlot[2] = 61;
    l.deviceCount[2] = 0;
    l.deviceSlot[4] = 61;
    l.deviceCount[4] = 5;
    // Destroying nothing must not count as a hit; the next call takes two units yet raises
    // hitCount by one, so it counts calls with losses, not units.
    DestroyInstallations(kTarget, 61, 0);
    EXPECT_EQ(l.hitCount, 0);
    DestroyInstallations(kTarget, 61, 2);
    EXPECT_EQ(l.deviceCount[4], 3);
    EXPECT_EQ(l.hitCount, 1);
    DestroyInstallations(kTarget, 61, 9);
    EXPECT_EQ(l.deviceCount[4], 0); // never below zero
    l.deviceCount[4] = 120;
    for (int32_t k = 0; k < 2000; ++k)
        HitInstallation(kTarget, 61, 100000);
    EXPECT_LT(l.deviceCount[4], 120);
    EXPECT_EQ(l.deviceCount[2], 0);
}

// One plane in each of six statuses: two fall in class 1, three in class 2, and the remaining one
// in neither.
TEST_F(BombingTest, ParkedAircraftAreCountedByStatusClass) {
    BasedUnit(5, kFighterType, 1, kField, 70, 70);
    for (uint8_t s :
         {PLANE_REPAIRING, PLANE_MAINTENANCE, PLANE_READY, PLANE_TAKING_OFF, PLANE_FLYING, PLANE_RESERVE})
        PlaneOf(5, s);
    EXPECT_EQ(CountAircraftAtField(kField, 1), 2);
    EXPECT_EQ(CountAircraftAtField(kField, 2), 3);
    // The unit stays based here, but a place of this type counts no parked aircraft.
    gLocation[kField].type = LOC_FACTORY;
    EXPECT_EQ(CountAircraftAtField(kField, 2), 0);
}

TEST_F(BombingTest, HeavyAttackOnParkedAircraftDestroysThreeAndStops) {
    BasedUnit(5, kFighterType, 1, kField, 70, 70);
    gPlaneType[kFighterType].durability = 1;
    int32_t planes[4];
    // The planes are given pilots so that the check for killed and wounded crews at the end has
    // someone to spare.
    for (int32_t& p : planes)
        p = PlaneOf(5, PLANE_READY, NewPilot(5));
    gGroup[6].side = 0;
    AttackAircraftOnGround(kField, 100000, 200, 2, 6,
                           -1); // each loss lowers both; both stay beyond every draw
    // Three losses must appear alike in the totals, the type's losses, the losing unit 5 and the
    // attacking unit 6.
    EXPECT_EQ(gGroundDestroyed, 3);
    EXPECT_EQ(gGroundDestroyedToday, 3);
    EXPECT_EQ(gTypeLosses[kFighterType], 3);
    EXPECT_EQ(gGroup[5].lostOnGround, 3);
    EXPECT_EQ(gGroup[6].groundKills, 3);
    EXPECT_EQ(gGroup[5].morale, 47);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(gPlane[planes[k]].status, PLANE_FREE);
        EXPECT_EQ(gPlane[planes[k]].group, -1);
    }
    EXPECT_EQ(gPlane[planes[3]].status, PLANE_READY);   // the walk ended after three
    EXPECT_EQ(gPilotsKilled[1] + gPilotsWounded[1], 0); // alert type 0: crews were not aboard
}

// Units based at one field with their planes interleaved in the table, one of them unit 0, beside a
// unit based elsewhere, a plane of no type and a plane past the table's count.
class FieldOfUnitsTest : public BombingTest {
  protected:
    static constexpr int32_t kElsewhere = 102;
    // Plane numbers of the eight planes that count at kField, in the order they were created;
    // their units run 5, 7, 5, 0, 7, 5, 0, 7.
    std::vector<int32_t> based_;
    void SetUp() override {
        BombingTest::SetUp();
        BasedUnit(5, kFighterType, 1, kField, 70, 70);
        Unit(7, kFighterType, 1, NAT_BRITISH, kField);
        Unit(0, kFighterType, 1, NAT_BRITISH, kField);
        BasedUnit(8, kFighterType, 1, kElsewhere, 90, 90);
        gPlaneType[kFighterType].durability = 1;
        for (const int32_t g : {5, 7, 8, 5, 0, 7, 5, 8, 0, 7}) {
            const int32_t p = PlaneOf(g, PLANE_READY, NewPilot(g));
            if (g != 8) based_.push_back(p);
        }
        gPlane[PlaneOf(7, PLANE_READY)].planeType = 0;
        const int32_t past = PlaneOf(5, PLANE_READY);
        // A further plane beyond the count; it belongs to unit 8, so it must stay uncounted even
        // when that unit later moves to kField.
        PlaneOf(8, PLANE_READY);
        // The count is an exclusive bound, which leaves out the ready plane of unit 5 at this
        // index.
        gPlaneCount = static_cast<uint32_t>(past);
    }
    // The count by a plain walk over the table.
    static int32_t Scan(int32_t statusClass) {
        int32_t n = 0;
        for (uint32_t i = 0; i < gPlaneCount; ++i) {
            const Plane& p = gPlane[i];
            n += p.planeType > 0 && p.group >= 0 && gGroup[p.group].base == kField &&
                 PlaneStatusClass(p.status) == statusClass;
        }
        return n;
    }
};

// Counts once, then changes planes and units directly in the tables, so a result remembered from
// the first count would differ from the plain walk.
TEST_F(FieldOfUnitsTest, CountsFollowTheTableAsPlanesAndUnitsChange) {
    EXPECT_EQ(CountAircraftAtField(kField, 2), 8);
    gPlane[based_[1]].status = PLANE_REPAIRING;
    gPlane[based_[4]].group = 8;
    gPlane[based_[6]].planeType = 0;
    // Brings in unit 8 with its own two planes and the one just moved to it, which makes up for
    // the plane under repair and the one without a type: class 2 is 8 again.
    gGroup[8].base = kField;
    EXPECT_EQ(CountAircraftAtField(kField, 1), Scan(1));
    EXPECT_EQ(CountAircraftAtField(kField, 2), Scan(2));
    gGroup[0].base = kElsewhere;
    gGroup[5].base = kElsewhere;
    EXPECT_EQ(CountAircraftAtField(kField, 2), Scan(2));
    // A fixed number guards the walk itself: with units 0 and 5 gone, three planes of unit 8 and
    // one of unit 7 remain.
    EXPECT_EQ(Scan(2), 4);
}

TEST_F(FieldOfUnitsTest, ParkedAircraftAreStruckInTableOrderAcrossUnits) {
    AttackAircraftOnGround(kField, 100000, 200, 2, 0, -1); // every draw picks and strikes
    // The first three planes belong to units 5, 7 and 5, hence losses of 2 and 1; going unit by
    // unit would take all three from one unit.
    for (size_t k = 0; k < based_.size(); ++k)
        EXPECT_EQ(gPlane[based_[k]].status, k < 3 ? PLANE_FREE : PLANE_READY) << k;
    EXPECT_EQ(gGroup[5].lostOnGround, 2);
    EXPECT_EQ(gGroup[7].lostOnGround, 1);
}

} // namespace
