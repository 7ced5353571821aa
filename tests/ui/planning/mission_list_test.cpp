// The mission list and the aircraft type pick, run in-process: what their
// rows show, cancelling a raid, and the flight lines kept off only while the
// list is open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/ai/planning_handover.h"
#include "game/data/groups.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "platform/platform.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/planning/aircraft_type_pick.h"
#include "ui/planning/mission_list.h"
#include "ui/map/map_frame.h"
#include "ui/map/place_marks.h"

namespace {

// Steps run one per click while a screen's loop runs: each looks at the
// screen and queues the next click.
std::vector<std::function<void()>> gSteps;
size_t gStep = 0;
void RunStep() {
    if (gStep < gSteps.size()) gSteps[gStep++]();
}

class MissionListTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gSteps.clear();
        gStep = 0;
        SetClickHook(RunStep);
        gScreenExit = 0;
        gMenuMode = 3;
        gCurrentSide = 0;
        gMapBounds = MapBounds{};
        gYear = 40;
        gMonth = 8;
    }
    void TearDown() override {
        SetClickHook(nullptr);
        gScreenExit = 0;
        gMenuMode = 0;
        ScreenTest::TearDown();
    }
    static void ClickControl(int32_t id) {
        const int32_t i = FindControl(id, 0);
        ASSERT_GE(i, 0) << "no control " << id;
        const Control& c = gControlTable->records[i];
        ClickAt(c.x + 2, c.y + 2);
    }
    // Input after the screen's next build, which lets go of earlier input.
    static void ClickAt(int32_t x, int32_t y) {
        Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, 300);
        Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, 300);
        Queue(PLAT_EV_LBUTTON_UP, x, y, 0, 300);
    }
    // The screen as it stands, for a person to look at.
    static void KeepFrame(const char* name) {
        const std::filesystem::path dir = std::filesystem::path(KSV_BINARY_DIR) / "mission_list_frames";
        std::filesystem::create_directories(dir);
        PlatWritePng((dir / name).string().c_str(), gBackBuffer->pixels, gBackBuffer->width,
                     gBackBuffer->height, gBackBuffer->pitch);
    }
    static void Esc() { Queue(PLAT_EV_CHAR, 0, 0, 27, 300); }
    // The first click goes to a control whose place is fixed: the strip's
    // "Show All Paths" for the list, the exit button for the type pick.
    static void Start(int32_t x, int32_t y, std::vector<std::function<void()>> steps) {
        gSteps = std::move(steps);
        gStep = 0;
        ClickAt(x, y);
    }
    static void StartList(std::vector<std::function<void()>> steps) { Start(150, 4, std::move(steps)); }

    // The list pane's text by row, each row its cells by x.
    static std::map<int32_t, std::map<int32_t, std::string>> ListRows() {
        std::map<int32_t, std::map<int32_t, std::string>> rows;
        const ListPane& p = gListPane[0];
        if (!p.open) return rows;
        for (int32_t i = 0; i < p.rowCount; i++) {
            const ListRow& r = p.rows[i];
            if (r.kind == LIST_ROW_TEXT && r.text) rows[r.y][r.x - p.rect.left] = r.text;
        }
        return rows;
    }
    // The cells of the row whose number column reads n; empty when none.
    using Rows = std::map<int32_t, std::map<int32_t, std::string>>;
    static std::map<int32_t, std::string> RowOf(const Rows& rows, int32_t n) {
        for (auto& [y, cells] : rows)
            if (cells.count(25) && cells.at(25) == std::to_string(n)) return cells;
        return {};
    }

    static void MakeType(int32_t t, const char* name, uint16_t cls, uint8_t month = 1, uint8_t year = 39) {
        std::strncpy(gPlaneType[t].name, name, sizeof gPlaneType[t].name - 1);
        gPlaneType[t].planeClass = cls;
        gPlaneType[t].speed = 300;
        gPlaneType[t].availMonth = month;
        gPlaneType[t].availYear = year;
    }
    static void MakeGroup(int32_t g, const char* name, int16_t type, int16_t base) {
        std::strncpy(gGroup[g].name, name, sizeof gGroup[g].name - 1);
        gGroup[g].planeType = type;
        gGroup[g].base = base;
        gGroup[g].raid[0] = gGroup[g].raid[1] = -1;
    }
    // A raid led by group g against place target (0: the point only).
    static void MakeRaid(int32_t r, int16_t g, int16_t target, uint8_t night, uint16_t bombers,
                         uint16_t fighters) {
        Raid& raid = gRaid[r];
        raid.leadGroup = g;
        raid.primaryTarget = target;
        raid.targetX = 400 + r;
        raid.targetY = 300;
        raid.night = night;
        raid.startHour = 8;
        raid.startMinuteOfHour = 5;
        raid.altitude = 15000;
        raid.raidKind = night ? 2 : 1;
        raid.committedByType[gGroup[g].planeType] = bombers;
        raid.committedByType[205] = fighters;
        gGroup[g].raid[0] = int16_t(r);
        gGroup[g].raidRole[0] = 1;
    }
    void MakeRaids() {
        MakeType(205, "Bf 109E", 0);
        MakeType(210, "He 111H", 4);
        MakeType(215, "Bf 110C", 1);
        PlacePlace(100, 500, 300, 1, 0);
        std::strncpy(gLocation[100].name, "London", sizeof gLocation[100].name - 1);
        gLocation[100].capacity = 3;
        MakeGroup(10, "KG 1", 210, 0);
        MakeGroup(11, "ZG 26", 215, 0);
        MakeGroup(12, "KG 2", 210, 0);
        MakeGroup(13, "KG 3", 210, 0);
        MakeRaid(1, 10, 100, 0, 20, 10); // by day against an area with rail capacity
        MakeRaid(3, 11, 100, 1, 12, 0);  // the same target by night, a fighter-bomber lead
        gGroup[11].raidRole[0] = 9;
        MakeRaid(4, 12, 0, 0, 0, 0); // no planes booked
        MakeRaid(5, 13, 0, 0, 6, 0); // a target point only
    }
};

TEST_F(MissionListTest, RowsShowEachRaidAndAnAreaByDayIsItsRailyard) {
    MakeRaids();
    std::map<int32_t, std::map<int32_t, std::string>> rows;
    bool rowButtons[6] = {};
    StartList({[&] {
        rows = ListRows();
        KeepFrame("mission_list.png");
        for (int32_t r = 0; r < 6; r++)
            rowButtons[r] = FindControl(1000 + r, 0) >= 0;
        Esc();
    }});
    MissionList();
    ASSERT_EQ(gStep, 1u);
    ASSERT_EQ(rows.size(), 5u) << "rows 1 to 5, the highest with a target point";
    const auto day = RowOf(rows, 1);
    ASSERT_FALSE(day.empty());
    EXPECT_EQ(day.at(70), "KG 1");
    EXPECT_EQ(day.at(225), "BOMB");
    EXPECT_EQ(day.at(270), " 10");
    EXPECT_EQ(day.at(300), " 20");
    EXPECT_EQ(day.at(330), "08:05");
    EXPECT_EQ(day.at(380), "15000");
    EXPECT_EQ(day.at(475), "RAIL");
    EXPECT_EQ(day.at(530), "London");
    const auto night = RowOf(rows, 3);
    EXPECT_EQ(night.at(225), "NI");
    EXPECT_EQ(night.at(475), "AREA");
    // A free slot below the highest raid, and a raid without planes.
    EXPECT_EQ(RowOf(rows, 2).size(), 1u) << "the number alone";
    EXPECT_EQ(RowOf(rows, 4).size(), 2u) << "number and lead unit";
    const auto point = RowOf(rows, 5);
    EXPECT_EQ(point.at(530), "405,300");
    EXPECT_EQ(point.count(475), 0u);
    EXPECT_FALSE(rowButtons[0]);
    EXPECT_FALSE(rowButtons[2]);
    EXPECT_TRUE(rowButtons[1] && rowButtons[3] && rowButtons[4] && rowButtons[5]);
}

TEST_F(MissionListTest, NoRaidGivesAnEmptyListAndTheEndsOfTheTableAreKept) {
    size_t empty = 99;
    StartList({[&] {
        empty = ListRows().size();
        Esc();
    }});
    MissionList();
    EXPECT_EQ(empty, 0u);

    // Slot 0 is never a raid; slot 199 is the last one.
    MakeRaids();
    MakeRaid(0, 10, 100, 0, 5, 0);
    MakeGroup(14, "KG 4", 210, 0);
    MakeRaid(199, 14, 100, 0, 5, 0);
    bool zero = true, last = false;
    size_t count = 0;
    StartList({[&] {
        const Rows rows = ListRows();
        count = rows.size();
        zero = FindControl(1000, 0) >= 0 || !RowOf(rows, 0).empty();
        last = FindControl(1199, 0) >= 0;
        Esc();
    }});
    MissionList();
    EXPECT_EQ(count, 199u);
    EXPECT_FALSE(zero);
    EXPECT_TRUE(last);
}

TEST_F(MissionListTest, CancelAndModifyActOnlyOnAChosenRaid) {
    MakeRaids();
    gRaidKind = 77;
    StartList({
        [&] { ClickControl(23); },   // cancel, nothing chosen
        [&] { ClickControl(22); },   // modify, nothing chosen
        [&] { ClickControl(1001); }, // choose raid 1
        [&] {
            EXPECT_EQ(gRaid[1].leadGroup, 10) << "nothing cancelled yet";
            EXPECT_EQ(gRaidKind, 77);
            ClickControl(23);
        },
        [&] { ClickControl(23); }, // again: the slot is free, nothing is chosen
        [&] {
            EXPECT_EQ(gSelectedItem, 0);
            ClickControl(1003);
        },
        [&] { ClickControl(22); },
        // Modify opened the planning screen: Escape leaves it, then the list.
        [&] {
            Esc();
            Queue(PLAT_EV_CHAR, 0, 0, 27, 1500);
        },
    });
    MissionList();
    EXPECT_EQ(gStep, 8u);
    EXPECT_LT(gRaid[1].leadGroup, 1);
    EXPECT_NE(gGroup[10].raid[0], 1) << "the lead unit is booked out of the raid";
    EXPECT_EQ(gRaid[3].leadGroup, 11);
    EXPECT_EQ(gRaidKind, 2) << "modify reopens the raid as its own kind";
    EXPECT_EQ(gReviewingMission, 0);
    EXPECT_EQ(gPanelSize, 0u);
}

TEST_F(MissionListTest, FlightLinesAreOffOnlyWhileTheListIsOpen) {
    MakeRaids();
    struct Case {
        const char* how;
        bool tabClose;
    };
    for (const Case c : {Case{"escape", false}, Case{"tab close", true}}) {
        SCOPED_TRACE(c.how);
        gScreenExit = 0;
        gPrefs.word[33] = 1;
        int32_t during = -1;
        StartList({[&] {
            during = gPrefs.word[33];
            if (c.tabClose)
                ClickControl(kTabCloseId);
            else
                Esc();
        }});
        MissionList();
        EXPECT_EQ(gStep, 1u);
        EXPECT_EQ(during, 0);
        EXPECT_EQ(gPrefs.word[33], 1);
        EXPECT_EQ(gScreenExit, c.tabClose ? 1 : 0);
    }
}

TEST_F(MissionListTest, OnlyAttackerPlanningOffersCancelAndModify) {
    MakeRaids();
    gMenuMode = 0;
    bool cancel = true, modify = true;
    StartList({[&] {
        cancel = FindControl(23, 0) >= 0;
        modify = FindControl(22, 0) >= 0;
        Esc();
    }});
    MissionList();
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(modify);
}

class TypePickTest : public MissionListTest {
  protected:
    // Whether anything is drawn in the strip of the row at y from x to x + w.
    static bool Drawn(int32_t x, int32_t y, int32_t w) {
        for (int32_t yy = y; yy < y + 14; yy++)
            for (int32_t xx = x; xx < x + w; xx++)
                if (Px(xx, yy) != 0) return true;
        return false;
    }
};

TEST_F(TypePickTest, ListsTypesWithUnitsInTheMapAndMarksThoseNotInService) {
    gMapBounds = MapBounds{0, 0, 1000, 1000};
    PlacePlace(20, 500, 500, 1, 5);
    PlacePlace(21, 1500, 500, 1, 5); // beyond the map's bounds
    MakeType(5, "Spitfire I", 0);
    MakeType(6, "Hurricane I", 0);         // no unit
    MakeType(7, "Defiant I", 0);           // its unit has not arrived
    MakeType(8, "Blenheim IF", 2);         // its unit is based outside the map
    MakeType(10, "Beaufighter", 2, 8, 40); // first available this very month
    MakeType(11, "Whirlwind", 0, 7, 40);   // in service since last month
    MakeType(250, "Bf 109E", 0);           // the other side's
    MakeGroup(1, "19 Sqn", 5, 20);
    MakeGroup(2, "41 Sqn", 7, 20);
    gGroup[2].arrivalDelay = 3;
    MakeGroup(3, "23 Sqn", 8, 21);
    MakeGroup(4, "25 Sqn", 10, 20);
    MakeGroup(5, "263 Sqn", 11, 20);
    MakeGroup(6, "JG 26", 250, 20);
    MakeGroup(7, "65 Sqn", 6, 0); // no base
    std::vector<int32_t> listed;
    bool marked10 = false, marked11 = true;
    // The first type's button, at the top of the full tab.
    Start(32, 97,
          {[&] {
               for (int32_t t = 0; t < 400; t++)
                   if (FindControl(100 + t, 0) >= 0) listed.push_back(t);
               KeepFrame("type_pick.png");
               // Rows of 16 pixels from 20 below the title row at 75.
               marked10 = Drawn(190, 95 + 16 * 1, 50);
               marked11 = Drawn(190, 95 + 16 * 2, 50);
               // The click opens the type's unit list: Escape for it, then for the pick.
               Esc();
           },
           [&] { Esc(); }});
    PickAircraftType(1);
    EXPECT_EQ(listed, (std::vector<int32_t>{5, 10, 11}));
    EXPECT_TRUE(marked10);
    EXPECT_FALSE(marked11);
    EXPECT_EQ(gPanelSize, 0u);
}

TEST_F(TypePickTest, AHalfTabHoldsTenRowsAColumnAndKeepsItsSizeAfterAPick) {
    PlacePlace(20, 500, 500, 0, 5);
    for (int32_t k = 0; k < 11; k++) {
        MakeType(201 + k, "Do 17Z", 4);
        MakeGroup(1 + k, "KG", int16_t(201 + k), 20);
    }
    int32_t eleventhX = -1;
    uint32_t sizeAfterPick = 0;
    auto xOf = [](int32_t id) {
        const int32_t i = FindControl(id, 0);
        return i >= 0 ? gControlTable->records[i].x : -1;
    };
    // The first type's button at the top of the full tab opens its unit
    // list, which Escape leaves; then the pick's half tab button, the
    // eleventh type where the half tab's second column puts it, whose unit
    // list Escape leaves too, and Escape for the pick itself.
    Start(32, 97,
          {
              [&] { Esc(); },
              [&] { ClickAt(580 + 2, 75 + 2); },
              [&] {
                  ClickAt(30 + 240 + 2, 529 + 20 + 2);
                  Queue(PLAT_EV_CHAR, 0, 0, 27, 1500);
              },
              [&] { eleventhX = xOf(100 + 211); },
              [&] { Esc(); },
              [&] { sizeAfterPick = gPanelSize; },
          });
    PickAircraftType(0);
    EXPECT_EQ(gStep, 6u);
    EXPECT_EQ(eleventhX, 30 + 240);
    EXPECT_EQ(sizeAfterPick, 1u) << "the pick returns to the half tab";
}

} // namespace
