// The tally of unit 0 counts its planes wherever they came from, though it passes over the table when
// the copy holds no slot of unit 0; and a tally leaves no plane with a link to a pilot out of range.
#include <cstring>
#include <functional>
#include <string>

#include "record_fixture.h"

namespace {

class UnitZeroTallyTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gPlaneType[4].fuel = 100;
        gGroup[3].planeType = 4;
        // Planes of unit 3, then a tally of all that marks every blank slot as of no unit.
        for (uint32_t i = 1; i < 30; ++i) {
            gPlane[i].planeType = 4;
            gPlane[i].group = 3;
            gPlane[i].status = i % 2 == 0 ? PLANE_RESERVE : PLANE_MAINTENANCE;
        }
        gPlaneCount = 30;
        TallyGroupPlanes(-1);
    }
};

struct Case {
    const char* name;
    std::function<void()> act;
    int32_t planes;
};

TEST_F(UnitZeroTallyTest, CountsThePlanesOfUnitZeroAsAFreshCopyWould) {
    const Case cases[] = {
        {"none", [] {}, 0},
        {"a unit's plane moved to unit 0", [] { gPlane[4].group = 0; }, 1},
        {"moved in and out again",
         [] {
             gPlane[4].group = 0;
             gPlane[4].group = 3;
         },
         0},
        {"a whole record of unit 0",
         [] {
             Plane p = gPlane[6];
             p.group = 0;
             gPlane[12] = p;
         },
         1},
        {"bytes written and the caches forgotten",
         [] {
             Plane p = gPlane[6];
             p.group = 0;
             std::memcpy(static_cast<void*>(&gPlane[14]), &p, sizeof p);
             ForgetTableCaches();
         },
         1},
        {"two of them, one freed",
         [] {
             gPlane[8].group = 0;
             gPlane[10].group = 0;
             gPlane[10].status = PLANE_FREE;
         },
         1},
    };
    for (const Case& c : cases) {
        SetUp();
        c.act();
        TallyGroupPlanes(0);
        const Group kept = gGroup[0];
        EXPECT_EQ(kept.planeCount, c.planes) << c.name;
        const char* field = nullptr;
        EXPECT_EQ(FindPlaneKeyMismatch(&field), -1) << c.name << ": " << (field != nullptr ? field : "");
        // The same tally over a copy built afresh.
        ForgetTableCaches();
        TallyGroupPlanes(0);
        EXPECT_EQ(gGroup[0].planeCount, kept.planeCount) << c.name;
        EXPECT_EQ(std::memcmp(gGroup[0].planesByStatus, kept.planesByStatus, sizeof kept.planesByStatus), 0)
            << c.name;
    }
}

TEST_F(UnitZeroTallyTest, ALinkToAPilotOutOfRangeIsCutAndTheCopyFollows) {
    const struct {
        int32_t pilot;
        uint8_t status;
        uint8_t after;
    } cases[] = {
        {-1, PLANE_RESERVE, PLANE_RESERVE},
        {-7, PLANE_RESERVE, PLANE_RESERVE},
        {-7, PLANE_READY, PLANE_RESERVE},
        {kPilotSlots + 3, PLANE_FLYING, PLANE_RESERVE},
        {kPilotSlots, PLANE_MAINTENANCE, PLANE_MAINTENANCE},
    };
    for (const auto& c : cases) {
        SetUp();
        gPlane[5].pilot = c.pilot;
        gPlane[5].status = c.status;
        for (const int32_t group : {3, -1}) {
            TallyGroupPlanes(group);
            EXPECT_EQ(gPlane[5].pilot, -1) << c.pilot << " unit " << group;
            EXPECT_EQ(gPlane[5].status, c.after) << c.pilot << " unit " << group;
            EXPECT_EQ(LivePlaneKeys().pilot[5], -1) << c.pilot << " unit " << group;
            const char* field = nullptr;
            EXPECT_EQ(FindPlaneKeyMismatch(&field), -1) << c.pilot << ": " << (field != nullptr ? field : "");
        }
    }
}

} // namespace
