#include "game/sim/economy/pilots_morale.h"

#include <vector>

#include "economy_fixture.h"
#include "engine/random.h"
#include "game/data/game_random.h"

namespace {

class ManningOrderTest : public EconomyTest {
  protected:
    struct Crew {
        int32_t unit;
        uint8_t skill, fatigue, rank;
        uint8_t unavailable = 0;
        uint8_t status = PILOT_ACTIVE;
        char first = 'A'; // 0: an unnamed slot
    };

    // Two units whose planes alternate in the table; the pilots tie, tire,
    // rank, rest and are wounded, and the second unit has too few of them.
    static std::vector<int32_t> Build() {
        Type(1, CLASS_FIGHTER);
        Unit(7, 1, 0, NAT_GERMAN, 0).kind = UNIT_GROUP;
        Unit(8, 1, 0, NAT_BRITISH, 0).kind = UNIT_GROUP;
        const Crew crews[] = {
            {7, 60, 0, 0},
            {7, 80, 0, 11},
            {7, 80, 0, 0}, // rank 11 counts as 0: a tie
            {7, 90, 50, 0},
            {7, 54, 0, 0},
            {7, 95, 0, 0, 3},
            {7, 99, 0, 0, 0, PILOT_WOUNDED},
            {7, 99, 0, 0, 0, PILOT_ACTIVE, 0},
            {7, 0, 0, 0},
            {7, 70, 10, 2},
            {8, 40, 0, 5}, // a score of 0 is never taken
            {8, 65, 45, 0},
            {7, 63, 0, 0},
        };
        for (const Crew& c : crews) {
            Pilot& p = gPilot[NewPilot(c.unit, c.skill)];
            p.fatigue = c.fatigue;
            p.rank = c.rank;
            p.unavailable = c.unavailable;
            p.status = c.status;
            p.name[0] = c.first;
        }
        gPilotCount = static_cast<uint32_t>(AllocPilot());
        std::vector<int32_t> planes;
        for (int32_t k = 0; k < 16; ++k)
            planes.push_back(PlaneOf(k % 2 == 0 ? 7 : 8, PLANE_READY));
        return planes;
    }
};

// Asked plane after plane with no index held, the pilot service scans the
// whole table each time: the order manning must keep.
TEST_F(ManningOrderTest, PlanesGetThePilotsAFreshScanPicksPlaneAfterPlane) {
    RandomGenerator start;
    CloneGameRandom(start);
    std::vector<int32_t> planes = Build();
    std::vector<int32_t> expected;
    for (const int32_t plane : planes) {
        const int32_t p = GetGroupPilot(gPlane[plane].group);
        ASSERT_GE(p, 1);
        gPilot[p].plane = plane;
        expected.push_back(p);
    }
    RandomGenerator after;
    CloneGameRandom(after);
    const std::vector<Pilot> pilots(gPilot, gPilot + gPilotCount);

    SetUp();
    gRandom.CopyStateFrom(start);
    planes = Build();
    AssignPilotsToPlanes();
    for (size_t k = 0; k < planes.size(); ++k) {
        EXPECT_EQ(gPlane[planes[k]].pilot, expected[k]) << "plane " << k;
        EXPECT_EQ(gPilot[expected[k]].plane, planes[k]) << "plane " << k;
    }
    ASSERT_EQ(gPilotCount, pilots.size()); // the same pilots were built
    for (size_t i = 0; i < pilots.size(); ++i) {
        EXPECT_EQ(gPilot[i].fatiguePoints, pilots[i].fatiguePoints) << i;
        EXPECT_EQ(gPilot[i].nationality, pilots[i].nationality) << i;
        EXPECT_EQ(gPilot[i].skill, pilots[i].skill) << i;
    }
    RandomGenerator now;
    CloneGameRandom(now);
    EXPECT_EQ(now.RandomNext(), after.RandomNext()); // and the same draws made
}

// A defender's reserve plane is serviced as it is manned: one found damaged
// goes for repair and gives its pilot back, who mans the next one.
TEST_F(ManningOrderTest, APilotWhosePlaneGoesForRepairMansTheNextReservePlane) {
    Type(1, CLASS_FIGHTER).durability = 50;
    gPlaneType[1].repairMinutes = 10;
    Place(9, LOC_PRIMARY_AIRFIELD, 1, 100, 100);
    Unit(7, 1, 1, NAT_BRITISH, 9).kind = UNIT_SECTION; // target 4
    const int32_t best = NewPilot(7, 90);
    const int32_t second = NewPilot(7, 50);
    const int32_t damaged = PlaneOf(7, PLANE_RESERVE);
    gPlane[damaged].damage = 20;
    const int32_t next = PlaneOf(7, PLANE_RESERVE);
    const int32_t third = PlaneOf(7, PLANE_RESERVE);
    for (const int32_t plane : {damaged, next, third})
        gPlane[plane].fuel = gPlaneType[1].fuel; // full tanks: refuelled, not held for maintenance
    AssignPilotsToPlanes();
    EXPECT_EQ(gPlane[damaged].status, PLANE_REPAIRING);
    EXPECT_EQ(gPlane[damaged].pilot, -1);
    EXPECT_EQ(gPlane[next].pilot, best);
    EXPECT_EQ(gPlane[next].status, PLANE_FUELLING);
    EXPECT_EQ(gPlane[third].pilot, second);
}

} // namespace
