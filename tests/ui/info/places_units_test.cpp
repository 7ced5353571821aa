// The rules under the place lists, the unit detail and the production
// screens: which places a list orders and how, the unit sort, the load-outs a
// unit is offered, and the retooling a production change starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "ui/map/map_frame.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/info/location_detail.h"
#include "ui/info/location_lists.h"
#include "ui/map/map_overlays.h"
#include "ui/info/production_screens.h"
#include "ui/info/unit_detail.h"
#include "ui/map/place_marks.h"

namespace {

class PlacesUnitsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gPickMode = 0;
    }
    void TearDown() override {
        gPickMode = 0;
        ScreenTest::TearDown();
    }
    static void Name(int32_t g, const char* name) {
        std::snprintf(gGroup[g].name, sizeof gGroup[g].name, "%s", name);
    }
};

TEST_F(PlacesUnitsTest, EveryListedPlaceIsOrderedWhateverItsCapacity) {
    struct Case {
        const char* name;
        int16_t capacity, size;
        bool listed;
    } cases[] = {
        {"a negative capacity", -40, 10, true},    {"a capacity of 6000", 6000, 10, true},
        {"the largest capacity", 32767, 10, true}, {"a front-line place", 10, 102, false},
        {"a road junction", 10, 103, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlace(30, 200, 200, 1, LOC_OIL_REFINERY);
        gLocation[30].capacity = c.capacity;
        gLocation[30].size = c.size;
        EXPECT_EQ(PlaceListKey(30, LOC_OIL_REFINERY, false) > 0, c.listed);
    }
    // Keys still order: more capacity first.
    PlacePlace(31, 210, 200, 1, LOC_OIL_REFINERY);
    gLocation[30].size = gLocation[31].size = 10;
    gLocation[30].capacity = 8000;
    gLocation[31].capacity = 7000;
    EXPECT_GT(PlaceListKey(30, LOC_OIL_REFINERY, false), PlaceListKey(31, LOC_OIL_REFINERY, false));
}

TEST_F(PlacesUnitsTest, BasePicksListEveryActiveAirfieldAndNoWaitingOne) {
    PlacePlace(50, 200, 200, 1, LOC_SECONDARY_AIRFIELD);
    PlacePlace(51, 220, 200, 1, LOC_SECONDARY_AIRFIELD);
    gLocation[51].delay = 3;
    gPickMode = 1;
    EXPECT_GT(PlaceListKey(50, LOC_PRIMARY_AIRFIELD, false), 0)
        << "the type test rejects it, the pick takes it";
    EXPECT_EQ(PlaceListKey(51, LOC_PRIMARY_AIRFIELD, false), 0);
    gPickMode = 0;
    EXPECT_EQ(PlaceListKey(50, LOC_PRIMARY_AIRFIELD, false), 0);
}

TEST_F(PlacesUnitsTest, SortGroupsKeepsInputOrderOnTiesAndTakesAtMost500) {
    for (const auto& [g, name] : {std::pair{1, "A Sqn"}, {2, "Z Sqn"}, {3, "M Sqn"}, {4, "A Sqn"}})
        Name(g, name);
    const int16_t in[4] = {4, 2, 1, 3};
    int16_t out[4] = {};
    SortGroups(4, in, out, 0, 1);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{2, 3, 4, 1}));
    SortGroups(4, in, out, 0, 0);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{4, 1, 3, 2}));
    SortGroups(4, in, out, 5, 0); // every morale 0: the input order
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{4, 2, 1, 3}));

    std::vector<int16_t> many(600, 1), sorted(600, -1);
    SortGroups(600, many.data(), sorted.data(), 0, 0);
    EXPECT_EQ(sorted[499], 1);
    EXPECT_EQ(sorted[500], -1) << "nothing written past 500";
}

TEST_F(PlacesUnitsTest, LoadOutsOfferedByNationalityYearAndAvailability) {
    constexpr int32_t kAddRockets = 81, kRemoveRockets = 82, kAddCannons = 83, kRemoveCannons = 84;
    constexpr int32_t kBombs = 85, kNoBombs = 86;
    constexpr int16_t kGroup = 9;
    struct Case {
        const char* name;
        uint8_t nationality;
        int32_t year, month;
        uint8_t load;
        std::vector<int32_t> offered;
    } cases[] = {
        {"German 1943, upgrade not yet out", 0, 43, 3, 0, {kRemoveCannons}},
        {"German 1943, upgrade out", 0, 43, 8, 0, {kAddCannons}},
        {"German with rockets fitted", 0, 43, 8, kRocketDevice, {kRemoveRockets, kRemoveCannons}},
        {"German 1942, upgrade not yet out", 0, 42, 8, 0, {kRemoveCannons}},
        {"Allied, successor not yet out", 5, 43, 3, 0, {}},
        {"Allied, successor out", 5, 43, 8, 0, {kBombs}},
        {"Allied carrying bombs", 5, 43, 3, kBombSwapLoad, {kNoBombs}},
    };
    // Type 20 upgrades to 21 (out in month 6 of 1943) and came from 19: no
    // rockets, which need a type without a predecessor or one of 120..140.
    gPlaneType[20].nextType = 21;
    gPlaneType[20].prevType = 19;
    gPlaneType[21].availYear = 43;
    gPlaneType[21].availMonth = 6;
    gGroup[kGroup].planeType = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGroup[kGroup].nationality = c.nationality;
        gGroup[kGroup].specialLoad = c.load;
        gYear = c.year;
        gMonth = c.month;
        std::vector<int32_t> offered;
        for (int32_t id = kAddRockets; id <= kNoBombs; id++)
            if (LoadOutOffered(kGroup, id)) offered.push_back(id);
        EXPECT_EQ(offered, c.offered);
    }
    // A type of the rocket range takes rockets although it has a predecessor.
    gPlaneType[130] = gPlaneType[20];
    gGroup[kGroup].planeType = 130;
    gGroup[kGroup].nationality = 0;
    gGroup[kGroup].specialLoad = 0;
    gYear = 43;
    EXPECT_TRUE(LoadOutOffered(kGroup, kAddRockets));
    gYear = 42;
    EXPECT_FALSE(LoadOutOffered(kGroup, kAddRockets)) << "not before 1943";
}

TEST_F(PlacesUnitsTest, ARetooledLineWaitsFiveDaysAMachineForTheSuccessorElseTen) {
    constexpr int16_t kFactory = 60, kOld = 300, kSuccessor = 301, kOther = 302;
    PlacePlace(kFactory, 200, 200, 1, 17);
    for (const auto& [d, type] : {std::pair{kOld, 10}, {kSuccessor, 11}, {kOther, 12}}) {
        gDevice[d].kind = DEV_FACTORY_MACHINE;
        gDevice[d].range = 1;
        gDevice[d].special3 = int16_t(type);
    }
    gPlaneType[10].upgradeType = 11;
    gPlaneType[11].availYear = 43;
    gPlaneType[11].availMonth = 6;
    struct Case {
        const char* name;
        int16_t line;
        int32_t month;
        int32_t days;
    } cases[] = {
        {"the successor once out", kSuccessor, 6, 20},
        {"the successor before it is out", kSuccessor, 5, 40},
        {"any other line", kOther, 9, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gYear = 43;
        gMonth = c.month;
        Location& l = gLocation[kFactory];
        l.deviceSlot[2] = kOld;
        l.deviceCount[2] = 4;
        l.slotOutput[2] = 0;
        l.moveCount = 7;
        RetoolFactorySlot(kFactory, 2, c.line);
        EXPECT_EQ(l.deviceSlot[2], c.line);
        EXPECT_EQ(l.slotOutput[2], c.days);
        EXPECT_EQ(l.moveCount, 0);
    }
}

int32_t LinesOnMap() {
    int32_t n = 0;
    for (int32_t i = 0; i < gMapLineCount; i++)
        n += gMapLines[i].x1 >= 1;
    return n;
}

TEST_F(PlacesUnitsTest, AnEnemyPlaceClickedByTheAttackerShowsItsRangeOnlyFromAnAirfieldFound) {
    constexpr int16_t kTarget = 80, kField = 2600;
    PlacePlace(kTarget, 400, 300, 1, LOC_OIL_REFINERY);
    gCurrentSide = 0;
    gHQSelected = 0;
    struct Case {
        const char* name;
        bool airfield;
        int32_t lines;
    } cases[] = {{"no attacker airfield: no line", false, 0}, {"the nearest airfield: one line", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.airfield) {
            PlacePlace(kField, 300, 300, 0, LOC_PRIMARY_AIRFIELD);
            ForgetLocationLayout();
        }
        ClearMapLines();
        gSelectedItem = 5;
        gDetailFromMap = 1;
        ShowLocationDetail(kTarget);
        gDetailFromMap = 0;
        EXPECT_EQ(LinesOnMap(), c.lines);
        EXPECT_EQ(gSelectedItem, -1);
    }
    // From a list (no map click) the attacker is shown nothing.
    ClearMapLines();
    gSelectedItem = 5;
    ShowLocationDetail(kTarget);
    EXPECT_EQ(LinesOnMap(), 0);
    EXPECT_EQ(gSelectedItem, 5);
}

// The unit detail driven by clicks: rockets fitted there are in the unit's
// planes, which is what a flight formed from the unit carries; "Move" without
// operations does nothing.
class UnitDetailTest : public PlacesUnitsTest {
  protected:
    static constexpr int16_t kGroup = 12;
    std::vector<Plane> planes_ = std::vector<Plane>(kPlaneSlots);
    Plane* live_ = nullptr;
    void SetUp() override {
        PlacesUnitsTest::SetUp();
        gScreenExit = 0;
        live_ = gPlane;
        gPlane = planes_.data();
        gYear = 43;
        gPlaneType[30].speed = 400;
        std::snprintf(gPlaneType[30].name, sizeof gPlaneType[30].name, "Fw 190A");
        gDevice[kRocketDevice].kind = 11;
        Group& g = gGroup[kGroup];
        g.side = 1;
        g.planeType = 30;
        g.nationality = 0;
        Name(kGroup, "I./JG 1");
        for (uint32_t p = 1; p <= 3; p++) {
            gPlane[p].group = kGroup;
            gPlane[p].planeType = 30;
            gPlane[p].status = PLANE_READY;
        }
        gPlaneCount = 4;
    }
    void TearDown() override {
        gPlane = live_;
        gPlaneCount = 0;
        gScreenExit = 0;
        PlacesUnitsTest::TearDown();
    }
};

TEST_F(UnitDetailTest, RocketsAddedOnTheDetailAreInEveryPlaneOfTheUnit) {
    ClickThroughScreen(ShowUnitDetail, kGroup, {81});
    EXPECT_EQ(gGroup[kGroup].specialLoad, kRocketDevice);
    for (uint32_t p = 1; p <= 3; p++) {
        SCOPED_TRACE(p);
        const Plane& plane = gPlane[p];
        EXPECT_NE(std::find(std::begin(plane.devices), std::end(plane.devices), kRocketDevice),
                  std::end(plane.devices));
    }
    // Now "Remove Rockets" stands where "Add Rockets" stood, and takes them off.
    ClickThroughScreen(ShowUnitDetail, kGroup, {82});
    EXPECT_EQ(gGroup[kGroup].specialLoad, 0);
    for (uint32_t p = 1; p <= 3; p++)
        EXPECT_EQ(std::find(std::begin(gPlane[p].devices), std::end(gPlane[p].devices), kRocketDevice),
                  std::end(gPlane[p].devices));
}

TEST_F(UnitDetailTest, WithoutOperationsMoveIsDisabledAndOpensNothing) {
    gOperationsLeft[1] = 0;
    gPickMode = 0;
    ClickThroughScreen(ShowUnitDetail, kGroup, {272727});
    EXPECT_EQ(gPickMode, 0u) << "no hand-over to the move screen";
}

TEST_F(UnitDetailTest, TypeChangePilotsHonourRollAndEachLoadLineHaveTheirButtons) {
    constexpr int32_t kGun = 40;
    std::snprintf(gDevice[kGun].name, sizeof gDevice[kGun].name, "MG 151");
    Group& g = gGroup[kGroup];
    g.devices[0] = kGun, g.deviceCounts[0] = 2;
    struct Case {
        uint32_t menuMode;
        int16_t raid;
        bool typeChange;
    } cases[] = {{0, 0, true}, {3, 0, true}, {0, 7, true}, {3, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "menu " << c.menuMode << " raid " << c.raid);
        gMenuMode = c.menuMode;
        g.raid[0] = c.raid;
        Queue(PLAT_EV_CHAR, 0, 0, 27, 50);
        ShowUnitDetail(kGroup);
        EXPECT_EQ(FindControl(71, 0) >= 0, c.typeChange);
        EXPECT_GE(FindControl(22, 0), 0);
        EXPECT_GE(FindControl(23, 0), 0);
        EXPECT_GE(FindControl(100 + kGun, 0), 0) << "the load line opens its device";
    }
    gMenuMode = 0;
    g.raid[0] = 0;
    // The device page opened from its line closes back to the unit window.
    Queue(PLAT_EV_CHAR, 0, 0, 27, 700);
    ClickThroughScreen(ShowUnitDetail, kGroup, {100 + kGun});
}

} // namespace
