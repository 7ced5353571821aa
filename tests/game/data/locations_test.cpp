#include "record_fixture.h"

#include <algorithm>

namespace {

using LocationsTest = RecordTest;

TEST_F(LocationsTest, MapBoundsAreOpenUntilSetAndExclusiveOnTheFarEdges) {
    EXPECT_TRUE(InMapBounds(0, 0));
    EXPECT_TRUE(InMapBounds(5000, 5000));
    EXPECT_FALSE(InMapBounds(-1, 5));
    gMapBounds = {10, 20, 100, 200};
    struct Case {
        int32_t x, y;
        bool in;
    } cases[] = {{10, 20, true},   {99, 199, true}, {100, 50, false},
                 {50, 200, false}, {9, 50, false},  {50, 19, false}};
    for (const Case& c : cases)
        EXPECT_EQ(InMapBounds(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST_F(LocationsTest, TheXIndexIsSortedAndNewcomersGoBeforeEqualX) {
    EXPECT_EQ(FindLocationByX(10), 0); // empty index
    Place(1, LOC_AREA, 1, 50, 10);
    Place(2, LOC_AREA, 1, 20, 10);
    Place(3, LOC_AREA, 1, 50, 10);
    Place(4, LOC_AREA, 1, 35, 10);
    RebuildLocationIndex();
    // Location 0 (x 0) is indexed too.
    ASSERT_EQ(gLocationByXCount, 5u);
    const uint32_t expected[] = {0, 2, 4, 3, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(gLocationByX[k], expected[k]) << k;
    EXPECT_EQ(FindLocationByX(50), 3);
    EXPECT_EQ(FindLocationByX(36), 3);
    EXPECT_EQ(FindLocationByX(51), 5); // all below: the entry count
    EXPECT_EQ(FindLocationByX(-100), 0);
}

// Unplaced records sit at x -1 and a place may lie left of 0: the order holds
// there too, the later place first among equals, fresh or mended past a sort.
TEST_F(LocationsTest, TheIndexOrdersNegativeXAndTiesTheSameFreshOrMended) {
    const int16_t xs[] = {5, -1, -300, -1, 5, 0, -300, 7};
    for (int32_t i = 1; i <= 8; ++i)
        Place(i, LOC_FACTORY, 1, xs[i - 1], 100);
    gLocationByXCount = 0;
    RebuildLocationIndex();
    EXPECT_EQ(std::vector<uint32_t>(gLocationByX, gLocationByX + gLocationByXCount),
              (std::vector<uint32_t>{7, 3, 4, 2, 6, 0, 5, 1, 8}));
    // Many more, reversed: far more out of place than mending is worth.
    for (int32_t i = 9; i < 60; ++i)
        Place(i, LOC_FACTORY, 1, static_cast<int16_t>((i % 6) * 50 - 120), 100);
    gLocationByXCount = 0;
    RebuildLocationIndex();
    std::vector<uint32_t> want(gLocationByX, gLocationByX + gLocationByXCount);
    ASSERT_EQ(want.size(), 60u);
    for (size_t k = 1; k < want.size(); ++k) {
        const Location &u = gLocation[want[k - 1]], &v = gLocation[want[k]];
        EXPECT_TRUE(u.x < v.x || (u.x == v.x && want[k - 1] > want[k])) << k;
    }
    std::reverse(gLocationByX, gLocationByX + gLocationByXCount);
    RebuildLocationIndex();
    EXPECT_EQ(std::vector<uint32_t>(gLocationByX, gLocationByX + gLocationByXCount), want);
}

TEST_F(LocationsTest, ARebuildAfterPlacesMoveGivesTheOrderOfAFreshOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> moves; // place, new x
        bool scatter;                                   // every place moves: past what mending is worth
        bool twice = false;                             // and one entry is written over another
    } cases[] = {
        {"nothing moved", {}, false},
        {"one place to the far left", {{150, 1}}, false},
        {"one place to the far right", {{3, 5000}}, false},
        {"onto another's x: the later place first", {{40, 80}, {7, 80}}, false},
        {"every place", {}, true},
        {"every place, and one listed twice", {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 1; i < 200; ++i)
            Place(i, LOC_FACTORY, 1, 10 + 5 * i, 100);
        RebuildLocationIndex();
        for (const auto& [place, x] : c.moves)
            gLocation[place].x = x;
        for (int32_t i = 1; c.scatter && i < 200; ++i)
            gLocation[i].x = 2000 - 7 * i + (i % 3) * 11;
        if (c.twice) gLocationByX[50] = gLocationByX[120];
        const uint32_t stamp = LocationLayoutStamp();
        RebuildLocationIndex();
        // Lists kept in index order are forgotten only when it changed.
        EXPECT_EQ(LocationLayoutStamp() != stamp, c.scatter || !c.moves.empty());
        const std::vector<uint32_t> mended(gLocationByX, gLocationByX + gLocationByXCount);
        gLocationByXCount = 0;
        RebuildLocationIndex();
        EXPECT_EQ(mended, std::vector<uint32_t>(gLocationByX, gLocationByX + gLocationByXCount));
    }
}

TEST_F(LocationsTest, AnIndexThatOnlyLooksSortedIsBuiltAfresh) {
    // Each entry list is in x order, yet is not the index of places 0..5.
    struct Case {
        const char* name;
        std::vector<uint32_t> index;
    } cases[] = {
        {"a place twice, one left out", {0, 1, 1, 4, 3, 5}},
        {"equal x with the smaller slot first", {0, 1, 2, 3, 4, 5}},
        {"a slot past the places in use", {0, 1, 2, 4, 3, 7}},
        {"one place short", {0, 1, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 1; i < 6; ++i)
            Place(i, LOC_FACTORY, 1, i == 4 ? 30 : static_cast<int16_t>(10 * i), 100);
        gLocation[7].x = 60;
        gLocationByXCount = 0;
        RebuildLocationIndex();
        const std::vector<uint32_t> fresh(gLocationByX, gLocationByX + gLocationByXCount);
        ASSERT_EQ(fresh, (std::vector<uint32_t>{0, 1, 2, 4, 3, 5}));
        std::copy(c.index.begin(), c.index.end(), gLocationByX);
        gLocationByXCount = static_cast<uint32_t>(c.index.size());
        RebuildLocationIndex();
        EXPECT_EQ(std::vector<uint32_t>(gLocationByX, gLocationByX + gLocationByXCount), fresh);
    }
}

TEST_F(LocationsTest, KeptSlotListsFollowTypeAndSideChanges) {
    Place(3, LOC_RADAR, 1, 10, 10);
    Place(9, LOC_RADAR, 0, 20, 10);
    Place(12, LOC_PORT, 1, 30, 10);
    gLocation[40].type = -1;
    ForgetLocationLayout();
    // kLocationTypeCount stands for the defender's list.
    auto fresh = [](int32_t type) {
        std::vector<uint16_t> out;
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            const Location& l = gLocation[i];
            const bool typed = l.type >= 0 && l.type < kLocationTypeCount;
            if (typed && (type == kLocationTypeCount ? l.side == 1 : l.type == type))
                out.push_back(static_cast<uint16_t>(i));
        }
        return out;
    };
    auto check = [&] {
        for (const int32_t t : {int32_t{LOC_RADAR}, int32_t{LOC_PORT}, int32_t{LOC_TROOPS}, int32_t{LOC_AREA}})
            EXPECT_EQ(SlotsOfType(t), fresh(t)) << "type " << t;
        EXPECT_EQ(DefenderPlaceSlots(), fresh(kLocationTypeCount));
    };
    struct Step {
        const char* name;
        void (*change)();
    } steps[] = {
        {"a radar becomes a port",
         [] {
             gLocation[3].type = LOC_PORT;
             ForgetLocationLayout();
         }},
        {"a port changes side",
         [] {
             gLocation[12].side = 0;
             ForgetLocationLayout();
         }},
        {"a troop unit is raised", [] { CreateTroopUnit(2, 1, 300, 400); }},
        {"a slot is emptied, another filled",
         [] {
             gLocation[9].type = -1;
             gLocation[40].type = LOC_RADAR;
             gLocation[40].side = 1;
             ForgetLocationLayout();
         }},
    };
    check();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        check();
    }
    EXPECT_TRUE(SlotsOfType(-1).empty());
    EXPECT_TRUE(SlotsOfType(kLocationTypeCount).empty());
}

TEST_F(LocationsTest, PointSearchesKeepToDefendersTheirRadiusAndTheWindow) {
    Place(10, LOC_AREA, 1, 100, 100, 500);             // radius 5
    Place(11, LOC_FACTORY, 1, 103, 100, 0);            // radius counts as 1
    Place(12, LOC_AA_SITE, 1, 101, 100, 900);          // flak sites never found at a point
    Place(13, LOC_PRIMARY_AIRFIELD, 0, 100, 101, 900); // attacker
    Place(14, LOC_FACTORY, 1, 149, 100, 0);
    RebuildLocationIndex();
    EXPECT_EQ(FindLocationAtPoint(101, 100), 10);
    EXPECT_EQ(FindLocationAtPoint(103, 100), 11); // nearest wins over the larger radius
    EXPECT_EQ(FindLocationAtPoint(106, 100), -1); // outside both radii
    EXPECT_EQ(FindNearbyLocation(101, 100), 12);  // nearest defender of any type
    EXPECT_EQ(FindNearbyLocation(102, 100), 11);  // 11 and 12 both 1 away
    EXPECT_EQ(FindNearbyLocation(151, 130), 14);
    EXPECT_EQ(FindNearbyLocation(200, 100), -1); // 149 lies outside the 50 window
}

TEST_F(LocationsTest, EqualDistancesGoToTheSmallerIndex) {
    Place(21, LOC_FACTORY, 1, 98, 100, 500);
    Place(20, LOC_FACTORY, 1, 102, 100, 500);
    RebuildLocationIndex();
    EXPECT_EQ(FindLocationAtPoint(100, 100), 20);
    EXPECT_EQ(FindNearbyLocation(100, 100), 20);
}

TEST_F(LocationsTest, PickingListsPlacesAtTheClickForTheSide) {
    // A full-screen map at the widest zoom: screen pixels are map units.
    gMapWindow = EngRect{0, 0, 1024, 768};
    gZoomLevel = 0;
    gViewX = gViewY = 0;
    Place(30, LOC_FACTORY, 1, 100, 100);
    Place(31, LOC_HQ, 1, 101, 101);
    gLocationPos[31].hidden = 1;
    Place(32, LOC_AA_SITE, 1, 100, 99);
    Place(33, LOC_AREA, 1, 99, 100, 102); // a front-line marker place
    Place(34, LOC_FACTORY, 1, 100, 104);
    Place(35, -1, 1, 100, 100);
    RebuildLocationIndex();
    uint32_t n = 0;
    auto picked = [&] {
        return std::vector<uint32_t>(gLocationPickList, gLocationPickList + gPickLocationCount);
    };
    // In x-index order; the hidden HQ is shown to the defender only.
    EXPECT_EQ(PickLocations(0, 100, 100, &n), 32);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(picked(), (std::vector<uint32_t>{32, 30}));
    EXPECT_EQ(PickLocations(1, 100, 100, &n), 32);
    EXPECT_EQ(picked(), (std::vector<uint32_t>{32, 30, 31}));
    gPickListMode = 98;
    PickLocations(1, 100, 100, &n);
    EXPECT_EQ(n, 2u);
    gMapScale = 16000; // tolerance 1: only the exact point
    PickLocations(1, 100, 100, &n);
    EXPECT_EQ(n, 1u);
    gMapPickEnabled = 0;
    EXPECT_EQ(PickLocations(1, 100, 100, &n), -1);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(gPickLocationCount, 0u);
}

TEST_F(LocationsTest, CommandChainWalksThreeParentsUp) {
    Place(502, LOC_HQ, 1, 10, 10).parent = 502; // the top command is its own parent
    Place(600, LOC_HQ, 1, 10, 10).parent = 502;
    Place(601, LOC_PRIMARY_AIRFIELD, 1, 10, 10).parent = 600;
    Place(602, LOC_SECONDARY_AIRFIELD, 1, 10, 10).parent = 601;
    Place(603, LOC_FACTORY, 1, 10, 10).parent = -1;
    EXPECT_EQ(FindLocationHQ(602), 600);
    EXPECT_EQ(FindLocationHQ(601), 600);
    EXPECT_EQ(FindLocationHQ(603), 603);     // no parent: itself
    EXPECT_EQ(GetLocationCommand(602), 502); // great-grandparent is an HQ
    EXPECT_EQ(GetLocationCommand(601), 502); // 600, 502, 502
    gLocation[600].parent = -1;
    EXPECT_EQ(GetLocationCommand(602), 602); // the walk ends early
    EXPECT_EQ(FindLocationHQ(-1), -1);
}

TEST_F(LocationsTest, TargetTypes) {
    struct Case {
        const char* what;
        int16_t type, side, x, y, capacity, delay, year, target;
        bool expected;
    } cases[] = {
        {"any type", LOC_FACTORY, 1, 10, 10, 0, 0, 40, -1, true},
        {"own type", LOC_FACTORY, 1, 10, 10, 0, 0, 40, LOC_FACTORY, true},
        {"other type", LOC_FACTORY, 1, 10, 10, 0, 0, 40, LOC_PORT, false},
        {"long delay", LOC_FACTORY, 1, 10, 10, 0, 91, 40, LOC_FACTORY, false},
        {"negative delay", LOC_FACTORY, 1, 10, 10, 0, -1, 40, LOC_FACTORY, false},
        {"short delay", LOC_FACTORY, 1, 10, 10, 0, 90, 40, LOC_FACTORY, true},
        {"flak not yet up", LOC_AA_SITE, 1, 10, 10, 0, 5, 40, LOC_AA_SITE, false},
        {"area as railyard", LOC_AREA, 1, 10, 10, 2, 0, 40, LOC_RAILYARD, true},
        {"small area no rail", LOC_AREA, 1, 10, 10, 1, 0, 40, LOC_RAILYARD, false},
        {"overlord", LOC_PORT, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, true},
        {"overlord in 1940", LOC_PORT, 1, 400, 600, 1, 0, 42, LOC_REGION_OVERLORD, false},
        {"overlord attacker", LOC_PORT, 0, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, false},
        {"overlord no capacity", LOC_PORT, 1, 400, 600, 0, 0, 44, LOC_REGION_OVERLORD, false},
        {"overlord wrong kind", LOC_FACTORY, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, false},
        {"overlord area", LOC_AREA, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, true},
        {"overlord airfield", LOC_PRIMARY_AIRFIELD, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, true},
        {"overlord oil", LOC_OIL_STORAGE, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, true},
        {"overlord second field", LOC_SECONDARY_AIRFIELD, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, false},
        {"overlord type past the table", 61, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, false},
        {"overlord no type", -1, 1, 400, 600, 1, 0, 44, LOC_REGION_OVERLORD, false},
        {"avalanche west", LOC_RADAR, 1, 800, 800, 1, 0, 43, LOC_REGION_AVALANCHE, true},
        {"avalanche east north", LOC_RADAR, 1, 900, 800, 1, 0, 43, LOC_REGION_AVALANCHE, false},
        {"avalanche east south", LOC_RADAR, 1, 900, 1100, 1, 0, 43, LOC_REGION_AVALANCHE, true},
        {"balkans", LOC_TROOPS, 1, 1000, 900, 1, 0, 43, LOC_REGION_BALKANS, true},
        {"balkans edge", LOC_TROOPS, 1, 910, 900, 1, 0, 43, LOC_REGION_BALKANS, false},
        {"balkans south", LOC_V_SITE, 1, 1200, 1400, 1, 0, 44, LOC_REGION_BALKANS, true},
    };
    for (const Case& c : cases) {
        Location& l = Place(40, c.type, c.side, c.x, c.y);
        l.capacity = c.capacity;
        l.delay = c.delay;
        gYear = c.year;
        EXPECT_EQ(IsTargetOfType(40, c.target), c.expected) << c.what;
    }
}

TEST_F(LocationsTest, DeviceSlotsDrawOnThePoolAndKeepTheirLimits) {
    struct Case {
        const char* what;
        int32_t startCount, pool, n, expectedCount, expectedPool;
    } cases[] = {
        {"add to held slot", 20, 50, 10, 30, 40},
        {"sum above 120 adds nothing", 115, 50, 10, 115, 50},
        {"remove more than held", 20, 0, -50, 0, 20},
        {"add above the stock", 20, 5, 10, 25, 0},
        {"empty pool", 20, 0, 10, 20, 0},
        {"overdrawn pool", 20, -3, 10, 20, -3},
        {"zero", 20, 10, 0, 20, 10},
    };
    for (const Case& c : cases) {
        Location& l = Place(50, LOC_AA_SITE, 1, 10, 10);
        std::memset(l.deviceSlot, 0, sizeof l.deviceSlot);
        l.deviceSlot[3] = 44;
        l.deviceCount[3] = static_cast<uint8_t>(c.startCount);
        gDevicePool[44] = c.pool;
        AddLocationDevices(50, 44, c.n);
        EXPECT_EQ(l.deviceCount[3], c.expectedCount) << c.what;
        EXPECT_EQ(gDevicePool[44], c.expectedPool) << c.what;
    }
}

TEST_F(LocationsTest, NewDevicesTakeTheFirstEmptySlot) {
    Location& l = Place(51, LOC_AA_SITE, 1, 10, 10);
    l.deviceSlot[0] = 7;
    gDevicePool[45] = 500;
    AddLocationDevices(51, 45, 12);
    EXPECT_EQ(l.deviceSlot[1], 45);
    EXPECT_EQ(l.deviceCount[1], 12);
    EXPECT_EQ(gDevicePool[45], 488);
    AddLocationDevices(51, 46, -5); // removing what is not there does nothing
    EXPECT_EQ(l.deviceSlot[2], 0);
    // A new slot never takes more than a held one may hold, so its byte cannot wrap.
    AddLocationDevices(51, 45, 0);
    gDevicePool[47] = 500;
    AddLocationDevices(51, 47, 300);
    EXPECT_EQ(l.deviceSlot[2], 0);
    EXPECT_EQ(gDevicePool[47], 500);
    for (int s = 2; s < 10; ++s)
        l.deviceSlot[s] = static_cast<uint16_t>(100 + s);
    AddLocationDevices(51, 47, 5); // no empty slot
    EXPECT_EQ(gDevicePool[47], 500);
}

TEST_F(LocationsTest, FlakTalliesByCeiling) {
    Dev(60, DEV_FLAK, 4999);
    Dev(61, DEV_FLAK, 5000);
    Dev(62, DEV_FLAK, 19999);
    Dev(63, DEV_FLAK, 20000);
    Dev(64, DEV_BALLOON, 5000);
    Dev(65, DEV_GROUND_RADAR, 90);
    Location& l = Place(52, LOC_AA_SITE, 1, 10, 10);
    const uint16_t devices[] = {60, 61, 62, 63, 64, 65, 60};
    const uint8_t counts[] = {1, 2, 4, 8, 16, 32, 64};
    for (int s = 0; s < 7; ++s)
        l.deviceSlot[s] = devices[s], l.deviceCount[s] = counts[s];
    uint16_t light = 9, medium = 9, heavy = 9, balloons = 9;
    CountLocationFlak(52, &light, &medium, &heavy, &balloons);
    EXPECT_EQ(light, 65);
    EXPECT_EQ(medium, 6);
    EXPECT_EQ(heavy, 8);
    EXPECT_EQ(balloons, 16);
}

TEST_F(LocationsTest, MarkersReuseFreeAndSpentSlots) {
    Place(70, LOC_AREA, 1, 100, 100, 500);
    RebuildLocationIndex();
    EXPECT_EQ(AddMarker(100, 100), 0);
    EXPECT_EQ(gMarker[0].location, 70);
    EXPECT_EQ(AddMarker(300, 300), 1);
    EXPECT_EQ(gMarker[1].location, -1);
    EXPECT_EQ(gMarkerCount, 2u);
    gMarker[1].damage = 40;
    // Slot 1 is spent (no place, fire or marking): it is taken again, without its old damage.
    EXPECT_EQ(AddMarker(101, 100), 1);
    EXPECT_EQ(gMarker[1].damage, 0);
    EXPECT_EQ(FindOrAddMarker(101, 100), 1);
    EXPECT_EQ(FindOrAddMarker(102, 100), 2);
    gMarker[2].x = 0;
    gMarker[1].x = 0;
    RecountMarkers();
    EXPECT_EQ(gMarkerCount, 1u);
    gMarker[0].x = 0;
    RecountMarkers(); // nothing live: the count is left
    EXPECT_EQ(gMarkerCount, 1u);
}

TEST_F(LocationsTest, FindOrAddMarkerPrefersTheSamePointOverAnEarlierOpenSlot) {
    // Slots 0..3: live, free, spent, live; the count as given.
    struct Case {
        const char* what;
        int32_t x, y;
        uint32_t count;
        int16_t slot;
    } cases[] = {
        {"the point after a free slot", 40, 40, 4, 3},
        {"the point in a spent slot", 30, 30, 4, 2},
        {"a new point takes the first open slot", 77, 77, 4, 1},
        {"a point past the count is not found", 40, 40, 3, 1},
        {"a count of zero still skips live slots", 77, 77, 0, 1},
    };
    for (const Case& c : cases) {
        gMarker[0] = {10, 10, 1, 0, 1, 0, 0, {}};
        gMarker[1] = {0, 0, 0, 0, 0, 0, 0, {}};
        gMarker[2] = {30, 30, -1, 0, 0, 9, 0, {}};
        gMarker[3] = {40, 40, 1, 0, 1, 0, 0, {}};
        gMarkerCount = c.count;
        EXPECT_EQ(FindOrAddMarker(c.x, c.y), c.slot) << c.what;
        EXPECT_EQ(gMarker[c.slot].x, c.x) << c.what;
    }
    // Nothing open below the count: the slot just above it.
    gMarker[1] = {20, 20, 1, 0, 1, 0, 0, {}};
    gMarker[2].fire = 1;
    gMarkerCount = 4;
    EXPECT_EQ(FindOrAddMarker(55, 55), 4);
    EXPECT_EQ(gMarkerCount, 5u);
}

TEST_F(LocationsTest, MarkerRecountSeesNewSlotsAndForgetsAWrittenTable) {
    // Five live slots, as a load leaves them: the first recount looks at every slot.
    for (int i = 0; i < 5; ++i)
        gMarker[i] = {20 + i, 20, 1, 0, 1, 0, 0, {}};
    RecountMarkers();
    EXPECT_EQ(gMarkerCount, 5u);
    // A slot taken above the last live one is counted by the next recount.
    EXPECT_EQ(AddMarker(9, 9), 5);
    gMarkerCount = 0;
    RecountMarkers();
    EXPECT_EQ(gMarkerCount, 6u);
    // A table written other than by AddMarker is looked at whole once forgotten.
    gMarker[700] = {30, 30, 1, 0, 1, 0, 0, {}};
    ForgetMarkerTableTop();
    RecountMarkers();
    EXPECT_EQ(gMarkerCount, 701u);
    gMarker[700].x = 0;
    RecountMarkers();
    EXPECT_EQ(gMarkerCount, 6u);
}

TEST_F(LocationsTest, AFullMarkerTableRefusesAndChangesNothing) {
    for (int i = 0; i < kMarkerSlots; ++i)
        gMarker[i] = {5, 5, 1, 0, 0, 0, 0, {}};
    gMarkerCount = kMarkerSlots;
    EXPECT_EQ(AddMarker(7, 7), -1);
    EXPECT_EQ(FindOrAddMarker(7, 7), -1);
    EXPECT_EQ(FindOrAddMarker(5, 5), 0);
    EXPECT_EQ(gMarker[kMarkerSlots - 1].x, 5);
}

TEST_F(LocationsTest, GeneratedMarkersStayWithinTheAreasDamage) {
    Location& area = Place(80, LOC_AREA, 1, 200, 200, 400); // radius 4
    area.damage = 30;
    area.reconAge = 5;
    RebuildLocationIndex();
    GenerateLocationMarkers(80);
    EXPECT_EQ(area.reportedDamage, 30);
    EXPECT_EQ(area.reportedRailDamage, 30);
    ASSERT_GT(gMarkerCount, 0u);
    for (uint32_t i = 0; i < gMarkerCount; ++i) {
        const Marker& m = gMarker[i];
        if (m.location != 80) continue;
        EXPECT_LE(m.damage, 100);
        EXPECT_EQ(m.destruction, m.damage);
        if (m.x == 200 && m.y == 200) {
            EXPECT_LE(m.damage, 30);
        }
    }
    // Places with a parent, no damage, or too near the map edge get none.
    std::memset(gMarker, 0, sizeof gMarker);
    gMarkerCount = 0;
    Place(81, LOC_AREA, 1, 3, 200, 400).damage = 30;
    Place(82, LOC_AREA, 1, 300, 200, 400).damage = 0;
    Location& child = Place(83, LOC_AREA, 1, 400, 200, 400);
    child.damage = 30;
    child.parent = 80;
    for (int i : {81, 82, 83})
        GenerateLocationMarkers(i);
    EXPECT_EQ(gMarkerCount, 0u);
}

TEST_F(LocationsTest, AHugeDamageOnAWideAreaStillSpreadsItsMarkers) {
    // damage x 3r^2 is past 32 bits here; it once wrapped and left a single marker.
    Location& area = Place(80, LOC_AREA, 1, 200, 200, 15000); // radius 150
    area.damage = 32767;
    RebuildLocationIndex();
    GenerateLocationMarkers(80);
    EXPECT_GT(gMarkerCount, 1u);
    for (uint32_t i = 0; i < gMarkerCount; ++i)
        EXPECT_LE(gMarker[i].damage, 100);
}

TEST_F(LocationsTest, TroopUnitsTakeTempSlotsAndTheirEquipment) {
    Dev(90, 0, 0, 3);
    Dev(91, 0, 0, 2);
    Dev(92, 0, 0, 1);
    Dev(93, 0, 0, 10);
    for (int i = kFirstTempLocation; i < kFirstTempLocation + 2; ++i)
        gLocation[i].x = 5, gLocation[i].y = 5;
    const int16_t u = CreateTroopUnit(2, 1, 300, 400);
    EXPECT_EQ(u, kFirstTempLocation + 2);
    const Location& l = gLocation[u];
    EXPECT_EQ(l.type, LOC_TROOPS);
    EXPECT_EQ(GetTroopType(u), 2);
    EXPECT_EQ(l.altType, 28);
    EXPECT_EQ(gLocationPos[u].iconType, 28);
    EXPECT_EQ(l.side, 1);
    EXPECT_EQ(gLocationPos[u].x, 300);
    EXPECT_GE(l.reconAge, 14);
    EXPECT_LE(l.reconAge, 30);
    EXPECT_EQ(l.deviceSlot[0], 90);
    EXPECT_EQ(l.deviceSlot[7], 62);
    EXPECT_EQ(l.deviceCount[2], 54);
    EXPECT_EQ(l.capacity, 40 * 3 + 34 * 2 + 54 * 1 + 2 * 10);
    EXPECT_EQ(l.size, l.capacity);
    EXPECT_EQ(l.aaGuns, 3 + 0 + 1 + 12);
    EXPECT_GE(l.reportedCapacity, 1 + l.capacity / 4);
    EXPECT_LE(l.reportedCapacity, l.capacity + l.capacity / 4);
    // Strength 0: nothing, and a reported capacity of 1.
    const int16_t empty = CreateTroopUnit(1, 0, 10, 10);
    EXPECT_EQ(gLocation[empty].capacity, 0);
    EXPECT_EQ(gLocation[empty].reportedCapacity, 1);
    EXPECT_EQ(CreateTroopUnit(6, 1, 10, 10), -1);
    for (int i = kFirstTempLocation; i <= kLastTempLocation; ++i)
        gLocation[i].x = 5, gLocation[i].y = 5;
    EXPECT_EQ(AllocTempLocation(), -1);
    EXPECT_EQ(CreateTroopUnit(1, 1, 10, 10), -1);
}

TEST_F(LocationsTest, TroopRefillDrawsOnThePoolsUpToTheLimits) {
    const int16_t u = CreateTroopUnit(1, 0, 50, 50);
    Location& l = gLocation[u];
    gDevicePool[90] = gDevicePool[91] = 1000;
    gDevicePool[62] = 1000;
    gDevicePool[63] = 0;
    for (int day = 0; day < 200; ++day)
        RefillTroopUnit(u, 0); // draws of Random(1) are all 0
    // Slot 0 fills in steps of 3 until it reaches the limit 64 x 3.
    EXPECT_EQ(l.deviceCount[0], 192);
    EXPECT_EQ(gDevicePool[90], 1000 - 192);
    EXPECT_EQ(l.deviceCount[6], 0); // kind 1 takes none of device 63, and its pool is empty
    // Slot 2 grows by 9 without a pool up to 54 x 3; while it grows, the step of 9 also
    // raises the later slots' limits, so slot 7 got to 6 x 3 in that time and stops there.
    EXPECT_EQ(l.deviceCount[2], 162);
    EXPECT_EQ(l.deviceCount[7], 18);
    EXPECT_EQ(gDevicePool[62], 1000 - 18);
}

TEST_F(LocationsTest, BasedGroupsAreCountedAtTheBaseAndTheCommand) {
    Type(5, CLASS_FIGHTER);
    Type(6, CLASS_LEVEL_BOMBER);
    Place(502, LOC_HQ, 1, 10, 10).parent = 502;
    Place(600, LOC_HQ, 1, 10, 10).parent = 502;
    Place(601, LOC_PRIMARY_AIRFIELD, 1, 10, 10).parent = 600;
    Unit(1, 5, 1, NAT_BRITISH, 601);
    Unit(2, 6, 1, NAT_BRITISH, 601);
    Unit(3, 6, 1, NAT_BRITISH, 601).arrivalDelay = 3; // not yet arrived: counted at base only
    Unit(4, 0, 1, NAT_BRITISH, 601);
    gLocation[601].groupCount = 9;
    CountBasedGroups();
    EXPECT_EQ(gLocation[601].groupCount, 3);
    EXPECT_EQ(gLocation[502].groupsByClass[CLASS_FIGHTER], 1);
    EXPECT_EQ(gLocation[502].groupsByClass[CLASS_LEVEL_BOMBER], 1);
}

TEST_F(LocationsTest, AreasAdoptPlacesInsideThem) {
    Place(1, LOC_AREA, 1, 100, 100, 500);    // radius 5
    Place(2, LOC_FACTORY, 1, 104, 100, 300); // large, inside
    Place(3, LOC_FACTORY, 1, 105, 100, 300); // large, on the edge: not inside
    Place(4, LOC_PORT, 1, 105, 100, 100);    // small port on the edge: attached
    Place(5, LOC_RADAR, 1, 101, 100, 100);   // small radar: never attached
    Place(6, LOC_TROOPS, 1, 101, 100, 900);  // troops never
    Place(7, LOC_FACTORY, 1, 101, 100, 300);
    gLocationPos[7] = {}; // not on the map yet
    AssignAreaParents();
    EXPECT_EQ(gLocation[2].parent, 1);
    EXPECT_EQ(gLocation[3].parent, -1);
    EXPECT_EQ(gLocation[4].parent, 1);
    EXPECT_EQ(gLocation[5].parent, -1);
    EXPECT_EQ(gLocation[6].parent, -1);
    EXPECT_EQ(gLocation[7].parent, -1);
    EXPECT_EQ(gLocation[1].parent, -1);
}

// Each place against the rule read off the whole table: of the areas whose
// radius holds it, the one in the highest slot.
TEST_F(LocationsTest, AnAreaAdoptsOnEitherSideAndTheLastAreaInSlotOrderWins) {
    Place(10, LOC_AREA, 1, 200, 200, 1000); // radius 10
    Place(20, LOC_AREA, 1, 206, 200, 500);  // radius 5, inside the first one's reach
    Place(5, LOC_AREA, 1, 191, 200, 500);   // large itself: the later areas adopt it
    Place(30, LOC_FACTORY, 1, 191, 200, 300);  // west of 10 only
    Place(31, LOC_FACTORY, 1, 204, 200, 300);  // both: 20 is later
    Place(32, LOC_PORT, 1, 211, 200, 100);     // small on 20's edge
    Place(33, LOC_FACTORY, 1, 211, 200, 300);  // large on 20's edge, outside 10
    Place(34, LOC_FACTORY, 1, 200, 209, 300);  // north of 10 by y only
    Place(35, LOC_FACTORY, 1, 200, 250, 300);  // same x, far by y
    Place(36, LOC_PORT, 1, 0, 200, 100);       // off the map: never
    // Far beyond the plain range the squares wrap and the table's rule reads this as no distance.
    Place(37, LOC_FACTORY, 1, 100, 200, 300);
    gLocationPos[37].x = 200 + 65536;
    AssignAreaParents();
    struct Case {
        int32_t slot, parent;
    } cases[] = {{5, 10}, {10, -1}, {20, 10}, {30, 10}, {31, 20}, {32, 20},
                 {33, -1}, {34, 10}, {35, -1}, {36, -1}, {37, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(gLocation[c.slot].parent, c.parent) << c.slot;
}

} // namespace
