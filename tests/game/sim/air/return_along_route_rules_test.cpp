// An attacker raid flight's way home along its raid's outbound points: which points it takes
// back, each jittered by Random(5) - 2 (y first), then the form-up point and its base.
#include <utility>
#include <vector>

#include "game/data/map_geometry.h"
#include "game/sim/air/fuel_range.h"
#include "scripted_rules_fixture.h"

namespace {

class ReturnAlongRouteRulesTest : public ScriptedRulesTest {
  protected:
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        Type(3, CLASS_LEVEL_BOMBER, 300);
        BasedUnit(10, 3, 0, 1, 100, 100);
        // One straight route from the base at (100, 100): F (100, 150), O3 (100, 300),
        // O2 (100, 500), O1 (100, 700): F->O3 150, F->O2 350, F->O1 550.
        Raid& r = gRaid[5];
        r = {};
        r.leadGroup = 10;
        r.formUpX = r.outbound3X = r.outbound2X = r.outbound1X = r.inbound1X = 100;
        r.formUpY = 150;
        r.outbound3Y = 300;
        r.outbound2Y = 500;
        r.outbound1Y = 700;
        r.inbound1Y = 250;
    }
    static std::vector<std::pair<int32_t, int32_t>> Way(const Flight& f) {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t i = 0; i < 10 && (f.wayX[i] != 0 || f.wayY[i] != 0); ++i)
            v.emplace_back(f.wayX[i], f.wayY[i]);
        return v;
    }
};

using Points = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ReturnAlongRouteRulesTest, ThePointsTakenBack) {
    struct Case {
        const char* name;
        int32_t x, y, shuttle;
        std::vector<uint32_t> script;
        Points way;
        size_t draws;
    };
    const Case cases[] = {
        // Headings from P: O1 and O2 straight up the map (0), outside 100..260.
        {"beyond O1: O1, O2 and O3 back", 100, 701, 0, {4, 0, 0, 4, 2, 2},
         {{98, 702}, {102, 498}, {100, 300}, {100, 150}, {100, 100}}, 6},
        {"P->F 550 not beyond F->O1 550: from O2", 100, 700, 0, {4, 0, 0, 4},
         {{98, 502}, {102, 298}, {100, 150}, {100, 100}}, 4},
        {"P->F 351 beyond F->O2 350: from O2", 100, 501, 0, {2, 2, 2, 2}, {{100, 500}, {100, 300}, {100, 150}, {100, 100}},
         4},
        {"P->F 350: from O3", 100, 500, 0, {2, 2}, {{100, 300}, {100, 150}, {100, 100}}, 2},
        // From (700, 300) O1 lies at 236 degrees and O2 at 252: inside 100..260, not taken back.
        {"O1 and O2 behind the flight's bearing home", 700, 300, 0, {2, 2}, {{100, 300}, {100, 150}, {100, 100}}, 2},
        {"O1 due east (90 degrees) is taken", 1, 700, 0, {2, 2, 2, 2, 2, 2},
         {{100, 700}, {100, 500}, {100, 300}, {100, 150}, {100, 100}}, 6},
        {"O3 6 away is taken", 100, 306, 0, {2, 2}, {{100, 300}, {100, 150}, {100, 100}}, 2},
        {"O3 5 away is not", 100, 305, 0, {}, {{100, 150}, {100, 100}}, 0},
        {"a shuttle raid: the first inbound point", 100, 400, 7, {4, 0}, {{98, 252}, {100, 150}, {100, 100}}, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        gRaid[5].shuttleBase = c.shuttle;
        Flight& f = Fly(201, 10, c.x, c.y, 0, 2, MISSION_BOMBING);
        f.raid = 5;
        f.orderedAltitude = 6999;
        f.wayX[0] = 900;
        f.wayY[0] = 900;
        Script(c.script);
        ReturnAlongRoute(201);
        EXPECT_EQ(Way(f), c.way) << c.name;
        EXPECT_EQ(Bounds(), std::vector<uint32_t>(c.draws, 5u)) << c.name;
        EXPECT_EQ(f.missionType, MISSION_RETURNING) << c.name;
        EXPECT_EQ(f.taskDone, 1) << c.name;
        EXPECT_EQ(f.moveMode, 1) << c.name;
        EXPECT_EQ(f.orderedAltitude, 7000) << c.name << ": raised to 7,000 ft";
        EXPECT_EQ(f.routedHome, 0) << c.name;
    }
}

// Within 3 of the form-up point the flight is routed home straight to its base.
TEST_F(ReturnAlongRouteRulesTest, WithinThreeOfTheFormUpPointItIsRoutedHome) {
    Flight& f = Fly(201, 10, 100, 153, 0, 2, MISSION_BOMBING);
    f.raid = 5;
    f.orderedAltitude = 8000;
    ReturnAlongRoute(201);
    EXPECT_EQ(Way(f), (Points{{100, 100}}));
    EXPECT_EQ(f.routedHome, 1);
    EXPECT_EQ(f.missionType, MISSION_RETURNING);
    EXPECT_EQ(f.orderedAltitude, 8000) << "not lowered to 7,000 ft";
}

// Outside its own side's airspace (a defender airfield 10 south of the form-up point, the flight's
// base 50 north of it) a flight within 3 of the form-up point goes straight to its base, routed
// home; one 4 off is sent by way of the form-up point.
TEST_F(ReturnAlongRouteRulesTest, OutsideItsAirspaceOnlyWithinThreeOfTheFormUpPointIsItRoutedHome) {
    struct Case {
        int32_t y;
        Points way;
        uint8_t routedHome;
    };
    const Case cases[] = {{153, {{100, 100}}, 1}, {154, {{100, 150}, {100, 100}}, 0}};
    for (const Case& c : cases) {
        SetUp();
        Place(2, LOC_PRIMARY_AIRFIELD, 1, 100, 160);
        RebuildLocationIndex();
        ASSERT_FALSE(IsAttackerAirspace(100, c.y));
        Flight& f = Fly(201, 10, 100, c.y, 0, 2, MISSION_BOMBING);
        f.raid = 5;
        ReturnAlongRoute(201);
        EXPECT_EQ(Way(f), c.way) << c.y;
        EXPECT_EQ(f.routedHome, c.routedHome) << c.y;
    }
}

} // namespace
