/*
 * Runs the pilot and morale services against small hand-made units. ValidatePilot repairs a single
 * pilot record, FoldEmptyDetachments moves men and planes to a parent unit, AssignPilotsToPlanes
 * decides which planes are manned, and AdjustMorale handles morale, fatigue, wounds and leaders.
 * Groups, planes and pilots refer to each other by table index, so many checks read a link from
 * both ends. Each test creates the unit before the pilots and planes that belong to it.
 */
#include "game/sim/economy/pilots_morale.h"

#include "economy_fixture.h"

class PilotsTest : public EconomyTest {};

TEST_F(PilotsTest, ValidateHoldsRanksInTheNationalitysBandAndFreesUnnamedSlots) {
    struct Case {
        uint8_t nationality, rank, expected;
    };
    // A rank outside the band does not move to the nearest edge: a German 9 is too low and becomes
    // 12, while 22 is too high and becomes 11.
    const Case cases[] = {{NAT_GERMAN, 9, 12},    {NAT_GERMAN, 22, 11}, {NAT_GERMAN, 15, 15},
                          {NAT_AMERICAN, 35, 25}, {NAT_BRITISH, 10, 0}, {NAT_BRITISH, 9, 9}};
    for (const Case& c : cases) {
        Unit(3, 1, 0, c.nationality);
        Named(10, 3, c.rank);
        ValidatePilot(10);
        EXPECT_EQ(gPilot[10].rank, c.expected) << int(c.nationality) << " " << int(c.rank);
        EXPECT_EQ(gPilot[10].nationality, c.nationality);
    }
    // A name that starts with a small letter or a digit counts as no name, and the slot is freed.
    for (char first : {'b', '7'}) {
        Named(11, 3).name[0] = first;
        ValidatePilot(11);
        EXPECT_EQ(gPilot[11].status, PILOT_FREE) << first;
        EXPECT_EQ(gPilot[11].unavailable, 250);
        EXPECT_EQ(gPilot[11].group, 0);
    }
}

TEST_F(PilotsTest, EmptyDetachmentsFoldIntoTheirParents) {
    Unit(4, 1, 0, NAT_GERMAN).kills = 3;
    // One ready plane with a pilot is enough to keep this detachment; the idle one below has
    // planes too, but none of them ready.
    Group& busy = Unit(1500, 1, 0, NAT_GERMAN);
    busy.kind = UNIT_DETACHMENT;
    busy.parent = 4;
    PlaneOf(1500, PLANE_READY, NewPilot(1500));
    Group& idle = Unit(1501, 1, 0, NAT_GERMAN);
    idle.kind = UNIT_DETACHMENT;
    idle.parent = 4;
    idle.kills = 2;
    const int32_t pilot = NewPilot(1501);
    const int32_t plane = PlaneOf(1501, PLANE_MAINTENANCE, pilot);
    gPlane[plane].timer = 100;
    const int32_t spare = NewPilot(1501);
    // A plane still assigned to a mission keeps its pilot until the fold.
    const int32_t crew = NewPilot(1501);
    const int32_t assigned = PlaneOf(1501, PLANE_ASSIGNED, crew);

    FoldEmptyDetachments();
    EXPECT_EQ(gGroup[1500].planeType, 1);
    // A plane type of 0 marks the folded group; its 2 kills join the parent's 3.
    EXPECT_EQ(gGroup[1501].planeType, 0);
    EXPECT_EQ(gGroup[4].kills, 5);
    EXPECT_EQ(gPlane[plane].group, 4);
    EXPECT_EQ(gPlane[plane].status, PLANE_TRANSIT);
    // The 100 already on the timer is kept and 10080 is added to it.
    EXPECT_EQ(gPlane[plane].timer, 10180);
    EXPECT_EQ(gPlane[plane].pilot, -1);
    EXPECT_EQ(gPilot[pilot].group, 4);
    EXPECT_EQ(gPilot[spare].group, 4);
    EXPECT_EQ(gPlane[assigned].status, PLANE_TRANSIT);
    EXPECT_EQ(gPlane[assigned].pilot, -1);
    // The pilot goes to the parent without his plane, so the link must be cut on both records.
    EXPECT_EQ(gPilot[crew].group, 4);
    EXPECT_EQ(gPilot[crew].unavailable, 7);
    EXPECT_EQ(gPilot[crew].plane, -1);
}

TEST_F(PilotsTest, AnAmericanSquadronMansSixteenAndSendsTheRestToReserve) {
    gDataSet43 = 1;
    Type(1, CLASS_FIGHTER);
    Group& g = Unit(7, 1, 0, NAT_AMERICAN, 0);
    g.kind = UNIT_SQUADRON;
    int32_t planes[17];
    for (int32_t& p : planes)
        p = PlaneOf(7, PLANE_READY, NewPilot(7));
    AssignPilotsToPlanes();
    // The tally starts at 17: the first plane goes to reserve, the rest are manned.
    EXPECT_EQ(gPlane[planes[0]].status, PLANE_RESERVE);
    EXPECT_EQ(gPlane[planes[0]].pilot, -1);
    // Checks the link both ways: the plane names a pilot, and that pilot names the same plane.
    for (int32_t k = 1; k < 17; ++k) {
        EXPECT_EQ(gPlane[planes[k]].status, PLANE_READY) << k;
        ASSERT_GE(gPlane[planes[k]].pilot, 1) << k;
        EXPECT_EQ(gPilot[gPlane[planes[k]].pilot].plane, planes[k]) << k;
    }
    EXPECT_EQ(PlanesByStatus(gGroup[7], PLANE_READY), 16);
    EXPECT_EQ(PlanesByStatus(gGroup[7], PLANE_RESERVE), 1);
}

TEST_F(PilotsTest, ReservePlanesAreMannedToTheTarget) {
    Type(1, CLASS_FIGHTER);
    Unit(7, 1, 1, NAT_BRITISH, 0).kind = UNIT_SECTION; // target 4
    int32_t planes[6];
    // Six planes and six pilots without a plane, so pilots are not what limits the result: two are
    // left over once the target of 4 is met.
    for (int32_t& p : planes) {
        p = PlaneOf(7, PLANE_RESERVE);
        NewPilot(7);
    }
    gDay = 0;
    AssignPilotsToPlanes();
    int32_t ready = 0;
    for (int32_t p : planes)
        ready += gPlane[p].status == PLANE_READY && gPlane[p].pilot >= 1;
    EXPECT_EQ(ready, 4);
    EXPECT_EQ(gPlane[planes[4]].status, PLANE_RESERVE);
}

TEST_F(PilotsTest, LeaderlessMoraleRecoversByTheGain) {
    struct Case {
        uint8_t morale;
        int32_t planes;
        uint8_t expected;
    };
    // Section target 4: at or above it the gain is 5, below it 1.
    const Case cases[] = {{20, 4, 30}, {30, 4, 35}, {20, 3, 22}, {60, 4, 60}};
    for (const Case& c : cases) {
        // Without this the planes of the case before would still belong to group 7 and spoil the
        // count.
        ClearEconomyTables();
        Type(1, CLASS_FIGHTER);
        Place(9, LOC_PRIMARY_AIRFIELD, 1, 100, 100);
        Group& g = Unit(7, 1, 1, NAT_BRITISH, 9);
        g.kind = UNIT_SECTION;
        for (int32_t k = 0; k < c.planes; ++k)
            PlaneOf(7, PLANE_READY);
        // The planes were placed one by one, so the group's counts are brought up to date before
        // morale is worked out from them.
        TallyGroupPlanes(7);
        g.morale = c.morale;
        AdjustMorale(0);
        EXPECT_EQ(gGroup[7].morale, c.expected) << int(c.morale) << " " << c.planes;
    }
}

TEST_F(PilotsTest, LeaderlessGroupsTakeTheirBestRankedPilotAndFatigueFalls) {
    Type(1, CLASS_FIGHTER);
    for (int32_t gi = 1; gi <= 11; ++gi) {
        Unit(gi, 1, 0, NAT_GERMAN, 0).kind = UNIT_STAFFEL;
        Named(100 + gi, gi, 13).skill = 60;
        Named(200 + gi, gi, 11);
    }
    // Pilot 205 is the lower ranked man of group 5, so he is not the new leader; the 22 expected
    // below is 90 / 4 in whole numbers.
    gPilot[205].fatigue = 90;
    AdjustMorale(1);
    for (int32_t gi = 1; gi <= 11; ++gi)
        EXPECT_EQ(static_cast<int32_t>(gGroup[gi].leader), 100 + gi) << gi;
    EXPECT_EQ(gPilot[205].fatigue, 22);
}

TEST_F(PilotsTest, WoundedPilotsHealAndLosingTheLeaderMakesANewOne) {
    Type(1, CLASS_FIGHTER);
    Unit(3, 1, 0, NAT_GERMAN, 0).kind = UNIT_STAFFEL;
    Pilot& hurt = Named(5, 3, 12);
    hurt.status = PILOT_WOUNDED;
    // With no days left he returns to duty and his fate day is cleared; the other wounded man,
    // with 3 days, just counts down to 2.
    hurt.woundDays = 0;
    hurt.fateDay = 4;
    Pilot& sick = Named(6, 3, 12);
    sick.status = PILOT_WOUNDED;
    sick.woundDays = 3;
    // His 16 is the highest rank in the group, but he is dead, so the lead passes to pilot 8 with
    // rank 14.
    Pilot& old = Named(7, 3, 16);
    old.status = PILOT_KILLED;
    gGroup[3].leader = 7;
    Named(8, 3, 14);
    AdjustMorale(0);
    EXPECT_EQ(hurt.status, PILOT_ACTIVE);
    EXPECT_EQ(hurt.fateDay, 0);
    EXPECT_EQ(sick.woundDays, 2);
    EXPECT_EQ(gGroup[3].leader, 8u);
}
