/*
 * Checks that ReleaseGroupPlanes empties one unit completely and touches no other. Planes of three
 * units are mixed in the plane table, two units are released in turn, and after each release the
 * table is compared with a copy taken just before it.
 */
#include <vector>

#include "economy_fixture.h"
#include "game/sim/economy/defender_moves.h"

namespace {

using PlaneReleaseTest = EconomyTest;

// A unit's planes go back to the pool, whatever slots they hold among other
// units' planes; every other plane is left as it was.
TEST_F(PlaneReleaseTest, AUnitsPlanesAllGoBackToThePoolAndNoOtherPlaneMoves) {
    Type(1, CLASS_FIGHTER);
    Type(2, CLASS_FIGHTER).prevType = 1; // released planes count as the earlier type
    gPlaneType[1].nextType = 2;
    // Unit 8 is never released, so its planes must stay unchanged through both rounds. Unit 0 is
    // there because index 0 is a real unit, not a mark for none.
    for (const int32_t unit : {0, 7, 8}) {
        Unit(unit, 2, 1, NAT_BRITISH);
    }
    struct Crew {
        int32_t unit;
        uint8_t status;
        bool pilot;
    } const planes[] = {{7, PLANE_READY, true},      {8, PLANE_READY, true},    {0, PLANE_RESERVE, false},
                        {7, PLANE_REPAIRING, false}, {8, PLANE_RESERVE, false}, {7, PLANE_FREE, false},
                        {0, PLANE_READY, true},      {7, PLANE_FLYING, true}};
    std::vector<int32_t> slots, pilots;
    for (const Crew& c : planes) {
        const int32_t pilot = c.pilot ? NewPilot(c.unit) : -1;
        slots.push_back(PlaneOf(c.unit, c.status, pilot));
        pilots.push_back(pilot);
    }
    // In the second round the planes of unit 7 already have group -1, so they count among the
    // others and must stay that way.
    for (const int32_t unit : {7, 0}) {
        SCOPED_TRACE(unit);
        const std::vector<Plane> before(gPlane, gPlane + gPlaneCount);
        const int32_t pool = gPlanePool[1];
        ReleaseGroupPlanes(unit);
        int32_t released = 0;
        for (size_t k = 0; k < slots.size(); ++k) {
            const Plane& p = gPlane[slots[k]];
            const Plane& was = before[static_cast<size_t>(slots[k])];
            if (was.group != unit) {
                EXPECT_EQ(p.group, was.group) << k;
                EXPECT_EQ(p.status, was.status) << k;
                EXPECT_EQ(p.pilot, was.pilot) << k;
                continue;
            }
            // A plane that was already free loses its group but adds nothing to the pool: unit 7
            // has four planes and returns three.
            released += was.status != PLANE_FREE;
            EXPECT_EQ(p.group, -1) << k;
            EXPECT_EQ(p.status, PLANE_FREE) << k;
            EXPECT_EQ(p.pilot, -1) << k;
            if (pilots[k] >= 0) {
                EXPECT_EQ(gPilot[pilots[k]].plane, -1) << k;
            }
        }
        EXPECT_GT(released, 0);
        EXPECT_EQ(gPlanePool[1], pool + released);
    }
}

} // namespace
