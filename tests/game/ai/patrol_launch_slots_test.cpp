// A patrol launch takes its planes from the unit's own slot list: the chain
// must be the one a scan of the whole plane table gives, also after planes
// changed units, statuses and types since the list was built.
#include <vector>

#include "game/data/campaign_block.h"
#include "tests/game/ai/interception_fixture.h"
#include "game/ai/patrol_assignment.h"

namespace {

class PatrolLaunchSlotsTest : public InterceptionTest {
  protected:
    // The ready planes of the unit with a type, in table order, as the whole table shows them.
    static std::vector<uint32_t> ReadyByScan(int16_t group) {
        std::vector<uint32_t> out;
        for (uint32_t u = 1; u < gPlaneCount; ++u)
            if (gPlane[u].group == group && gPlane[u].status == PLANE_READY && gPlane[u].planeType >= 1)
                out.push_back(u);
        return out;
    }
    static std::vector<uint32_t> Chain(int32_t flight) {
        std::vector<uint32_t> out;
        for (uint32_t p = gFlight[flight].firstPlane; p != 0 && out.size() < 100; p = gPlane[p].nextPlane)
            out.push_back(p);
        return out;
    }
};

TEST_F(PatrolLaunchSlotsTest, TheChainIsTheWholeTablesReadyPlanesOfTheUnit) {
    struct Case {
        const char* name;
        uint8_t assigned; // the tally handed to the launch: 0 takes every ready plane
    } cases[] = {{"every ready plane", 0}, {"a tally of four", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Two units at one field, their planes interleaved in the table.
        Fighters(5, kFighter, 20, 300, 300, 0);
        Fighters(6, kFighter, 20, 300, 300, 0);
        std::vector<int32_t> planes;
        for (int32_t k = 0; k < 12; ++k)
            planes.push_back(PlaneOf(k % 2 == 0 ? 5 : 6, PLANE_READY, NewPilot(k % 2 == 0 ? 5 : 6)));
        TallyGroupPlanes(5);
        TallyGroupPlanes(6);
        // The lists exist now; then planes change hands, status and type.
        EXPECT_EQ(PlaneSlotsOfGroup(5).size(), 6u);
        gPlane[planes[1]].group = 5;          // from the other unit
        gPlane[planes[4]].group = 6;          // to the other unit
        gPlane[planes[6]].status = PLANE_REPAIRING;
        gPlane[planes[8]].planeType = 0;      // no type: never launched
        gPlane[planes[11]].group = 5;         // the table's last plane
        TallyGroupPlanes(5);
        TallyGroupPlanes(6);
        *PlanesByStatusRef(gGroup[5], PLANE_ASSIGNED) = c.assigned;
        std::vector<uint32_t> want = ReadyByScan(5);
        ASSERT_EQ(want.size(), 5u);
        if (c.assigned != 0 && want.size() > c.assigned) want.resize(c.assigned);

        LaunchGroupFlight(5);

        const int32_t f = FlightOf(5);
        ASSERT_GE(f, kFirstFreeFlight);
        EXPECT_EQ(Chain(f), want);
        EXPECT_EQ(gFlight[f].planeCount, int32_t(want.size()));
        for (uint32_t p : ReadyByScan(6))
            EXPECT_NE(gPlane[p].flight, f) << "plane " << p << " of the other unit";
    }
}

} // namespace
