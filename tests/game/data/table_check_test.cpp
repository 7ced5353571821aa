#include "game/data/table_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/data/groups.h"
#include "game/sim/weather.h"
#include "record_fixture.h"

namespace {

// A raid of one flight of two crewed planes, as the action leaves it.
class TableCheckTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gDayOfMonth = 12;
        gMonth = 8;
        gCloudFieldWidth = 1024;
        gCloudFieldHeight = 768;
        for (Raid& r : gRaid)
            r.leadGroup = r.leadFlight = r.primaryTarget = r.secondaryTarget = r.shuttleBase = -1;
        gGroup[5].planeType = 3;
        gGroup[5].raid[0] = 1;
        gRaid[1].leadGroup = 5;
        gRaid[1].leadFlight = 201;
        Flight& f = gFlight[201];
        f.planeType = 3;
        f.group = 5;
        f.raid = 1;
        f.firstPlane = 10;
        for (int32_t k = 0; k < 2; k++) {
            Plane& p = gPlane[10 + k];
            p.status = PLANE_FLYING;
            p.planeType = 3;
            p.group = 5;
            p.flight = 201;
            p.pilot = 20 + k;
            gPilot[20 + k].status = PILOT_ACTIVE;
            gPilot[20 + k].group = 5;
            gPilot[20 + k].plane = 10 + k;
        }
        gPlane[10].nextPlane = 11;
        gPlaneCount = 12;
        gPilotCount = 22;
        gFlightCount = 202;
    }
};

TEST_F(TableCheckTest, AConsistentGameHoldsEveryRule) {
    const TableFault fault = CheckTables(LiveTableView());
    EXPECT_FALSE(fault) << fault.Text();
    EXPECT_EQ(fault.Text(), "tables consistent");
    // A slot taken again after its plane was destroyed keeps the none of its flight link.
    gPlane[30] = gPlane[11];
    gPlane[30].pilot = -1;
    gPlane[30].nextPlane = 0;
    gPlane[30].flight = 0xFFFF;
    gPlaneCount = 31;
    const TableFault reused = CheckTables(LiveTableView());
    EXPECT_FALSE(reused) << reused.Text();
}

TEST_F(TableCheckTest, EachBrokenRuleIsNamedWithItsRecord) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* text; // what the fault says
    } cases[] = {
        {"plane count", [] { gPlaneCount = kPlaneSlots + 1; }, "campaign: plane count inside its table"},
        {"day of the month", [] { gDayOfMonth = 200; }, "campaign: day of the month 1-31 (value 200)"},
        {"year", [] { gYear = -5; }, "campaign: year 0-99 (value -5)"},
        {"cloud field", [] { gCloudFieldWidth = INT32_MIN; }, "campaign: cloud field width"},
        {"negative tally", [] { gPilotsKilled[1] = -1; }, "campaign 1: pilot losses never negative"},
        {"place type", [] { gLocation[77].type = 31; }, "place 77: type inside its table"},
        {"place parent", [] { gLocation[78].parent = 6000; }, "place 78: parent inside its table"},
        {"group base", [] { gGroup[9].base = 30000; }, "group 9: base inside its table (value 30000)"},
        {"group raid", [] { gGroup[9].raid[1] = 200; }, "group 9: raid inside its table"},
        {"group losses", [] { gGroup[9].planesLost = -3; }, "group 9: plane losses never negative"},
        {"plane type", [] { gPlane[11].planeType = -7; }, "plane 11: type inside its table (value -7)"},
        {"plane status", [] { gPlane[30].status = 11; }, "plane 30: status 0-10"},
        {"plane flown by another pilot", [] { gPlane[11].pilot = 20; },
         "pilot 21: the pilot's plane points back at the pilot"},
        {"pilot's plane free", [] { gPlane[11].status = PLANE_FREE; },
         "pilot 21: the pilot's plane is in use"},
        {"pilot group", [] { gPilot[20].group = 31000; }, "pilot 20: group inside its table (value 31000)"},
        {"pilot plane",
         [] {
             gPilot[25].status = PILOT_ACTIVE;
             gPilot[25].plane = 2000000000;
         },
         "pilot 25: plane inside its table (value 2000000000)"},
        {"raid target", [] { gRaid[1].primaryTarget = 6000; }, "raid 1: target inside its table"},
        {"free raid still flown",
         [] {
             gRaid[1].leadGroup = -1;
             gRaid[1].leadFlight = -1;
         },
         "group 5: the group's raid is in use (value 1)"},
        {"half-freed raid", [] { gRaid[2].leadFlight = 201; }, "raid 2: a free raid leads no flight"},
        {"plane in two chains",
         [] {
             gFlight[202] = gFlight[201];
             gFlight[202].firstPlane = 11;
         },
         "flight 202: a plane in one flight chain only (value 11)"},
        {"endless chain", [] { gPlane[11].nextPlane = 10; }, "flight 201: a plane in one flight chain only"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.spoil();
        const TableFault fault = CheckTables(LiveTableView());
        ASSERT_TRUE(fault) << c.name;
        EXPECT_NE(fault.Text().find(c.text), std::string::npos) << c.name << ": " << fault.Text();
    }
}

} // namespace
