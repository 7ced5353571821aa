// The evening's manning by plane status and which groups the morale pass visits.
#include <cstring>

#include "game/sim/economy/pilots_morale.h"
#include "economy_fixture.h"

class ManningRulesTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Type(1, CLASS_FIGHTER);
    }
    // A section (target 4 ready planes) with the given number of pilots.
    static Group& Section(uint16_t side, int32_t pilots) {
        Group& g = Unit(7, 1, side, NAT_BRITISH, 0);
        g.kind = UNIT_SECTION;
        for (int32_t k = 0; k < pilots; ++k)
            NewPilot(7, 60);
        return g;
    }
};

// Every link is undone before the deal. A plane that was manned while being
// serviced, flying or landing (status 5 to 10) is manned again while its
// group's ready tally is at most the target and goes to reserve above it; one
// repairing, in transit or in maintenance is left alone; a reserve plane is
// manned while the tally is below the target.
TEST_F(ManningRulesTest, EachStatusIsMannedOrSentToReserveByTheReadyTally) {
    struct Case {
        uint8_t status;
        int32_t readyAfter; // manned ready planes behind it
        uint8_t expected;
        bool manned;
    };
    const Case cases[] = {
        {PLANE_FUELLING, 4, PLANE_FUELLING, true},    {PLANE_FUELLING, 5, PLANE_RESERVE, false},
        {PLANE_ASSIGNED, 4, PLANE_ASSIGNED, true},    {PLANE_ASSIGNED, 5, PLANE_RESERVE, false},
        {8, 4, 8, true},                              {8, 5, PLANE_RESERVE, false},
        {PLANE_FLYING, 4, PLANE_FLYING, true},        {PLANE_FLYING, 5, PLANE_RESERVE, false},
        {PLANE_LANDING, 4, PLANE_LANDING, true},      {PLANE_LANDING, 5, PLANE_RESERVE, false},
        {PLANE_READY, 3, PLANE_READY, true},          {PLANE_READY, 4, PLANE_RESERVE, false},
        {PLANE_REPAIRING, 0, PLANE_REPAIRING, false}, {PLANE_REPAIRING, 5, PLANE_REPAIRING, false},
        {PLANE_TRANSIT, 0, PLANE_TRANSIT, false},     {PLANE_MAINTENANCE, 0, PLANE_MAINTENANCE, false},
        {PLANE_RESERVE, 3, PLANE_READY, true},        {PLANE_RESERVE, 4, PLANE_RESERVE, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gDay = 0;
        Section(1, 3); // spare pilots
        const int32_t plane = PlaneOf(7, c.status, c.status == PLANE_RESERVE ? -1 : NewPilot(7, 60));
        gPlane[plane].timer = 100;
        for (int32_t k = 0; k < c.readyAfter; ++k)
            PlaneOf(7, PLANE_READY, NewPilot(7, 60));
        AssignPilotsToPlanes();
        EXPECT_EQ(int(gPlane[plane].status), int(c.expected)) << int(c.status) << " before " << c.readyAfter;
        EXPECT_EQ(gPlane[plane].pilot >= 1, c.manned) << int(c.status) << " before " << c.readyAfter;
        if (c.manned && gPlane[plane].pilot >= 1) {
            EXPECT_EQ(gPilot[gPlane[plane].pilot].plane, plane);
        }
    }
}

// A manned reserve plane is ready at once during a set-up and for the
// attacker in play.
TEST_F(ManningRulesTest, AnAttackersReservePlaneIsReadyAtOnce) {
    for (int16_t day : {0, 5}) {
        SetUp();
        gDay = day;
        Section(0, 1);
        const int32_t plane = PlaneOf(7, PLANE_RESERVE);
        AssignPilotsToPlanes();
        EXPECT_EQ(gPlane[plane].status, PLANE_READY) << day;
        EXPECT_GE(gPlane[plane].pilot, 1) << day;
        EXPECT_EQ(PlanesByStatus(gGroup[7], PLANE_READY), 1);
        EXPECT_EQ(PlanesByStatus(gGroup[7], PLANE_RESERVE), 0);
    }
}

// The morale pass visits groups flying a type 1..499 that have arrived: it
// clears their raid altitudes and moves their morale.
TEST_F(ManningRulesTest, TheMoralePassVisitsArrivedGroupsOfAType) {
    struct Case {
        int16_t type;
        uint16_t arrival;
        bool visited;
    };
    for (const Case c : {Case{1, 0, true}, Case{499, 0, true}, Case{1, 1, false}, Case{0, 0, false},
                         Case{500, 0, false}}) {
        SetUp();
        Type(499, CLASS_FIGHTER);
        Group& g = Unit(7, c.type, 1, NAT_BRITISH, 0);
        std::strcpy(g.name, "No. 1 Sqn");
        g.kind = UNIT_SECTION;
        g.arrivalDelay = c.arrival;
        g.morale = 20;
        g.raidAltitude[0] = 5000;
        g.raidAltitude[1] = 6000;
        AdjustMorale(0);
        EXPECT_EQ(g.raidAltitude[0], c.visited ? 0 : 5000) << c.type << " " << c.arrival;
        EXPECT_EQ(g.raidAltitude[1], c.visited ? 0 : 6000) << c.type << " " << c.arrival;
        // Leaderless, below its target: +1 below 50 and +1 below 35.
        EXPECT_EQ(g.morale, c.visited ? 22 : 20) << c.type << " " << c.arrival;
    }
}
