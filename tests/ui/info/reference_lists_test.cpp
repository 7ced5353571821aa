// The rules of the information lists: which pilots, units, types, guns and
// raids each list holds and in what order, what a raid report sums, which
// types a unit may change to, and that the action reports leave no place
// masked however the mask was left before.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/planning/mandatory_notice.h"
#include "game/ai/mandatory_target_file.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/kit/raid_report_queries.h"
#include "ui/info/action_reports.h"
#include "ui/info/aircraft_type_lists.h"
#include "ui/info/pilot_lists.h"
#include "ui/info/unit_list.h"
#include "ui/info/weapons_database.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/place_marks.h"
#include "engine/input_loop.h"

namespace {

// Gives each test a pilot table of its own behind gPilot and starts gGameSelect and gScreenExit at
// 0. The helpers write only the fields they take as arguments, and Flyer the name too, so a test
// sets rank, unavailable, arrivalDelay or pool figures itself where its rule depends on them.
class ReferenceListsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // gPilot points into the vector's own storage, so pilots_ must not be resized or
        // reassigned while a test runs.
        pilots_.assign(kPilotSlots, Pilot{});
        gPilot = pilots_.data();
        gScreenExit = 0;
        gGameSelect = 0;
    }
    void TearDown() override {
        // Dropped before the fixture and its vector are destroyed, or gPilot would point at freed
        // memory between tests.
        gPilot = nullptr;
        gGameSelect = 0;
        gScreenExit = 0;
        ScreenTest::TearDown();
    }
    // The default speed is above zero because ListedTypes leaves out a type whose speed is 0; a
    // test that wants such a type passes 0 itself.
    static void Type(int32_t t, const char* name, uint16_t cls, int16_t speed = 300) {
        std::strncpy(gPlaneType[t].name, name, 19);
        gPlaneType[t].planeClass = cls;
        gPlaneType[t].speed = speed;
    }
    // base is an index into the places set with PlacePlace, and side decides which side's lists
    // the unit's pilots appear in.
    static void Unit(int32_t g, const char* name, int16_t type, int16_t base, uint16_t side = 1) {
        std::strncpy(gGroup[g].name, name, 19);
        gGroup[g].planeType = type;
        gGroup[g].base = base;
        gGroup[g].side = side;
    }
    // Every pilot gets the same name, so the lists can be told apart only by pilot index, which is
    // what the expectations compare.
    void Flyer(int32_t p, int16_t group, int16_t kills, uint16_t sorties, uint8_t status = 1) {
        std::strcpy(gPilot[p].name, "Smith");
        gPilot[p].group = group;
        gPilot[p].kills = kills;
        gPilot[p].sorties = sorties;
        gPilot[p].status = status;
    }
    std::vector<Pilot> pilots_;
};

// One array per raid holds both sides' aircraft, indexed by type: up to 200 the defender's, from
// 201 the attacker's. The attacker's part is split again by class, so the expected results are 3 +
// 4 = 7 fighters, 5 others and 2 + 1 = 3 defenders.
TEST_F(ReferenceListsTest, RaidTalliesSplitIntoAttackerFightersOtherAttackersAndDefenders) {
    Type(5, "Spitfire I", CLASS_FIGHTER);
    Type(250, "Bf 109E", CLASS_FIGHTER);
    Type(260, "He 111", CLASS_LEVEL_BOMBER);
    Raid& r = gRaid[3];
    r.destroyedByType[5] = 2;
    r.destroyedByType[200] = 1; // the last defender type
    r.destroyedByType[201] = 4; // type 201 is the attacker's: its class decides
    r.destroyedByType[250] = 3;
    r.destroyedByType[260] = 5;
    r.damagedByType[260] = 7;
    // Starting at -1 shows that all three results are written, even those that come out as zero.
    int16_t a = -1, b = -1, c = -1;
    SumRaidFateTally(3, &a, &b, &c);
    EXPECT_EQ(a, 3 + 4) << "type 201 has class 0 here";
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 3);
    // Only type 260 has a damaged count, so 0, 7, 0 also proves that the destroyed counts of the
    // same raid do not leak into this tally.
    SumRaidLossTally(3, &a, &b, &c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 0);
    // The variables still hold 0, 7, 0 from the call before, so a sum of zero means they were
    // overwritten and not added to.
    SumRaidFateTally(4, &a, &b, &c);
    EXPECT_EQ(a + b + c, 0) << "an empty raid gives three zeros";
}

TEST_F(ReferenceListsTest, TheNearestPlaceIsTheLowerIndexAtOneDistanceAndNoneBeyondItsReach) {
    EXPECT_EQ(FindNearestAnyLocation(100, 100), -1) << "no place at all";
    // Places 40 and 30 both lie 10 from the point asked about. The higher index is placed first,
    // so the order of placing cannot be what makes 30 win.
    PlacePlace(40, 110, 100, 1, 5);
    PlacePlace(30, 90, 100, 1, 5);
    PlacePlace(20, 0, 100, 1, 5); // x 0: not a place on the map
    EXPECT_EQ(FindNearestAnyLocation(100, 100), 30);
    // The nearest place is some 28,000 away from here, far past the reach.
    EXPECT_EQ(FindNearestAnyLocation(20000, 20000), -1) << "nothing within 9,999";
}

TEST_F(ReferenceListsTest, LeadingPilotsCountEveryVictoryAndListMostFirst) {
    // A pilot has no side of his own: the two calls below tell the sides apart through the side of
    // the pilot's unit.
    Unit(1, "19 Sqn", 5, 20, 1);
    Unit(2, "JG 26", 250, 21, 0);
    Flyer(10, 1, 3, 10);
    Flyer(11, 1, 300, 900); // a real score above 250 kills and 800 sorties
    Flyer(12, 1, 3, 12);    // equal kills: index order
    Flyer(13, 1, 5, 0);     // victories without sorties
    Flyer(14, 1, -4, 10);   // a damaged tally counts as none
    Flyer(15, 2, 9, 10);    // the other side
    Flyer(16, 1, 7, 10, 0); // a free slot
    Flyer(17, 1, 1, 10, 4); // killed, still listed with its fate
    // The order is 300 victories, then the two pilots with 3 by index, then 1. Pilot 13 with 5 and
    // pilot 16 with 7 would stand right after pilot 11 if having no sorties or a free slot did not
    // keep them out.
    EXPECT_EQ(CollectLeadingPilots(1), (std::vector<int32_t>{11, 10, 12, 17}));
    EXPECT_EQ(CollectLeadingPilots(0), (std::vector<int32_t>{15}));
}

// The two lists do not cover the whole unit: pilot 13 has status 1 but is unavailable, and so
// appears in neither. Pilot 14 belongs to another unit and must not show up at all.
TEST_F(ReferenceListsTest, AUnitsPilotsAreItsActiveOnesAndItsHonourRollTheRest) {
    Unit(1, "19 Sqn", 5, 20, 1);
    Flyer(10, 1, 0, 0, 1);
    Flyer(11, 1, 0, 0, 0); // status 0 but still of the unit: shown as KIA
    Flyer(12, 1, 0, 0, 3);
    Flyer(13, 1, 0, 0, 1);
    gPilot[13].unavailable = 2;
    Flyer(14, 2, 0, 0, 1);
    EXPECT_EQ(CollectUnitPilots(1), (std::vector<int32_t>{10}));
    EXPECT_EQ(CollectHonourRoll(1), (std::vector<int32_t>{11, 12}));
    EXPECT_TRUE(CollectUnitPilots(3).empty());
}

// Checks the drawn picture instead of row coordinates: it looks for runs of screen lines with ink
// in them, and six pilots must give six separate runs.
TEST_F(ReferenceListsTest, AUnitsPilotsStandInRowsClearOfEachOther) {
    Unit(1, "19 Sqn", 5, 20, 1);
    for (int32_t p = 10; p < 16; p++) {
        Flyer(p, 1, 0, 3);
        gPilot[p].rank = 2;
        std::strcpy(gPilot[p].name, "Gleave-Jolly");
    }
    gPanelSize = 2;
    // Escape is queued before the list opens, so that the call returns by itself. The pixels are
    // read after that and rely on the drawing still being on the screen.
    Queue(PLAT_EV_CHAR, 0, 0, 27, 100);
    UnitPilotList(1);
    // Each pilot's row a band of its own, a blank line between it and the next.
    const uint16_t ground = Px(700, 300);
    // A line has ink when a pixel between x 40 and 599 differs from the ground colour. That colour
    // is taken at x 700, to the right of the columns scanned.
    auto inkLine = [ground](int32_t y) {
        for (int32_t x = 40; x < 600; x++)
            if (Px(x, y) != ground) return true;
        return false;
    };
    int32_t bands = 0;
    // Counts the lines where ink begins under a clear line. Rows that touch would merge into one
    // band and bring the count below 6.
    for (int32_t y = 106; y < 725; y++)
        bands += inkLine(y) && !inkLine(y - 1);
    EXPECT_EQ(bands, 6);
}

// Asking for type 5 also finds unit 4, which already flies its successor, type 6. Units 5, 6 and 8
// must be missing, each for a different reason: a base that is no airfield, an arrival still to
// come, and another type.
TEST_F(ReferenceListsTest, TheUnitListTakesTheSuccessorTypeAndKeepsFarUnits) {
    Type(5, "Spitfire I", CLASS_FIGHTER);
    Type(6, "Spitfire II", CLASS_FIGHTER);
    gPlaneType[5].nextType = 6;
    PlacePlace(20, 510, 500, 1, 5);
    PlacePlace(21, 490, 500, 1, 6);
    PlacePlace(22, 500, 520, 1, 1);  // a factory: no airfield
    PlacePlace(23, 6000, 500, 1, 5); // 5,500 miles from the map's middle
    Unit(4, "41 Sqn", 6, 21);
    Unit(3, "19 Sqn", 5, 20);
    Unit(5, "65 Sqn", 5, 22);
    Unit(6, "74 Sqn", 5, 20);
    // Its base, 20, is also the base of unit 3, which is listed, so only the delay can keep unit 6
    // out.
    gGroup[6].arrivalDelay = 2;
    Unit(7, "92 Sqn", 5, 23);
    // Type 7 is neither the type asked for nor its successor.
    Unit(8, "54 Sqn", 7, 20);
    // Both at 10 miles: group order; the far unit last, not dropped.
    EXPECT_EQ(CollectTypeUnits(5), (std::vector<int16_t>{3, 4, 7}));
    EXPECT_TRUE(CollectTypeUnits(9).empty());
}

// Column 6 sorts by kills, column 0 by name and column 5 by morale; the last argument asks for the
// highest first.
TEST_F(ReferenceListsTest, UnitRowsSortByAColumnKeepingGroupOrderAtEqualFigures) {
    Unit(1, "B", 5, 20);
    Unit(2, "A", 5, 20);
    Unit(3, "C", 5, 20);
    gGroup[1].kills = 4;
    gGroup[2].kills = 9;
    gGroup[3].kills = 4;
    const std::vector<int16_t> units{1, 2, 3};
    // Units 1 and 3 both have 4 kills and keep their order in both directions. Sorting upwards and
    // then reversing the result would give 2, 3, 1 here, which is wrong.
    EXPECT_EQ(SortUnitRows(units, 6, true), (std::vector<int16_t>{2, 1, 3}));
    EXPECT_EQ(SortUnitRows(units, 6, false), (std::vector<int16_t>{1, 3, 2}));
    EXPECT_EQ(SortUnitRows(units, 0, true), (std::vector<int16_t>{3, 1, 2})) << "names, Z before A";
    EXPECT_EQ(SortUnitRows(units, 5, false), units) << "all morale equal";
}

// Seven types of one side break after the fourth, but two defender and five attacker types break
// after the third. A single type leaves the second column empty.
TEST_F(ReferenceListsTest, TheSortiesListOpensItsSecondColumnAfterHalfTheTypes) {
    struct Case {
        std::vector<int32_t> types;
        std::vector<int32_t> second; // the types in the second column
    };
    for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7}, {5, 6, 7}},
                          Case{{1, 2, 201, 202, 203, 204, 205}, {202, 203, 204, 205}}, Case{{5}, {}}}) {
        // Takes the types of the case before out of the list again, by clearing both their speed
        // and their campaign losses.
        for (int32_t t = 1; t < 400; t++) {
            gPlaneType[t].speed = 0;
            gTypeLosses[t] = 0;
        }
        for (const int32_t t : c.types) {
            Type(t, "T", CLASS_FIGHTER);
            gTypeLosses[t] = 1;
            gTypeLossesToday[t] = t < 200 ? 1 : 0;
        }
        const SortiesLossesLayout l = LayOutSortiesLosses();
        std::vector<int32_t> second;
        // The columns are told apart by x alone: a row that starts right of 185 belongs to the
        // second one.
        for (const SortiesLossesRow& r : l.rows)
            if (r.x > 185) second.push_back(r.type);
        EXPECT_EQ(second, c.second) << c.types.size();
    }
    const SortiesLossesLayout l = LayOutSortiesLosses();
    EXPECT_EQ(l.defenderCampaign, 1);
    // Types 1 to 7 still have a loss today from the earlier cases, since the loop does not clear
    // that table. A total of 1 therefore means that types no longer in the list are not summed.
    EXPECT_EQ(l.defenderToday, 1);
}

// What a unit is offered depends on the type it flies, the classes of the others and the aircraft
// in the pool. Types 75, 30 and 5, which the three units fly, have nothing in the pool here and
// are not offered.
TEST_F(ReferenceListsTest, AUnitIsOfferedTheTypesItsClassAndFamilyAllow) {
    Type(72, "Hurricane I", CLASS_FIGHTER);
    Type(75, "Hurricane II", CLASS_FIGHTER);
    Type(70, "Other fighter", CLASS_FIGHTER);
    Type(82, "Spitfire", CLASS_FIGHTER);
    Type(90, "Typhoon", CLASS_FIGHTER);
    Type(95, "Meteor", CLASS_JET_FIGHTER);
    Type(30, "Beaufighter", CLASS_NIGHT_FIGHTER);
    Type(31, "Mosquito NF", CLASS_NIGHT_FIGHTER);
    for (const int32_t t : {72, 70, 82, 90, 95, 31})
        gPlanePool[t] = 10;
    Unit(1, "1 Sqn", 75, 20);
    Unit(2, "2 Sqn", 30, 20);
    Unit(3, "3 Sqn", 5, 20);
    Type(5, "Gladiator", CLASS_FIGHTER);
    EXPECT_EQ(GroupTypeChoices(1), (std::vector<int16_t>{72, 95})) << "outside the family only with 500";
    // Only the pool of type 90 changes, from 10 to 500, and that alone brings it into the list, at
    // its place in type order.
    gPlanePool[90] = 500;
    EXPECT_EQ(GroupTypeChoices(1), (std::vector<int16_t>{72, 90, 95}));
    // Type 31 needs only its 10 aircraft, while type 90 stays out even with 500, because it is no
    // night fighter.
    EXPECT_EQ(GroupTypeChoices(2), (std::vector<int16_t>{31})) << "a night fighter gets no jet";
    EXPECT_EQ(GroupTypeChoices(3), (std::vector<int16_t>{90, 95})) << "type 70 and the families never";
}

TEST_F(ReferenceListsTest, TheReferenceListsLeaveOutWhatDoesNotFly) {
    Type(201, "Bf 109E", CLASS_FIGHTER);
    Type(203, "Empty", CLASS_FIGHTER, 0);
    Type(205, "Ju 88", CLASS_LEVEL_BOMBER);
    // Type 203 has a name and a class like its neighbours; its speed of 0 is what leaves it out.
    EXPECT_EQ(ListedTypes(201, 400), (std::vector<int16_t>{201, 205}));
    EXPECT_TRUE(ListedTypes(1, 200).empty());
    struct Gun {
        int32_t d;
        int16_t kind, effect;
    };
    for (const Gun g :
         {Gun{3, DEV_GUN, 20}, Gun{4, DEV_GUN, 100}, Gun{5, DEV_AA_ROCKET, 0}, Gun{6, DEV_GUN, 5},
          Gun{7, DEV_AA_ROCKET, 20}, Gun{8, DEV_FLAK, 30}, Gun{9, DEV_BALLOON, 1}}) {
        gDevice[g.d].kind = g.kind;
        gDevice[g.d].effectiveness = g.effect;
    }
    // Ordered by effectiveness, not by index: 5 comes first, then the two with 20 in index order.
    // Device 4 with 100 and device 5 with 0 fall outside what the list takes.
    EXPECT_EQ(GunListDevices(), (std::vector<int16_t>{6, 3, 7}));
    // Here the order is by index, since 30 stands before 1.
    EXPECT_EQ(GroundDefenceDevices(), (std::vector<int16_t>{8, 9}));
}

TEST_F(ReferenceListsTest, TheMandatoryNoticeNamesTheBoundCommandsOfTheLaterGameOnly) {
    char text[kMandatoryTextSize];
    gGameSelect = 1;
    // With -1 in all nine entries no command counts as bound, so the first call has nothing to
    // write and returns false.
    for (const int32_t c : {2501, 2534, 2536, 2502, 2503, 2535, 2519, 2520, 2537})
        gLocation[c].mandatoryTargetType = -1;
    EXPECT_FALSE(FormatMandatoryTargets(text)) << "no command bound: no page";
    PlacePlace(2534, 300, 300, 0, LOC_HQ);
    std::strcpy(gLocation[2534].name, "9th Air Force");
    gLocation[2534].mandatoryTargetType = 28;
    ASSERT_TRUE(FormatMandatoryTargets(text));
    EXPECT_NE(std::string(text).find("9th Air Force"), std::string::npos) << text;
    // Place 2534 stays bound, so the choice of game is the only thing that changes between the
    // page above and no page here.
    gGameSelect = 0;
    EXPECT_FALSE(FormatMandatoryTargets(text)) << "the earlier game binds none";
}

TEST_F(ReferenceListsTest, AnOverlongMandatoryLineIsCutWithALogLine) {
    // The line has 13 characters of text, 300 spaces and an x, 314 in all. The cut at 255 falls
    // among the spaces, behind the number. The keyword counts from 1, so OVERLORD3 fills
    // overlord[2].
    const std::string text = "OVERLORD3: 12" + std::string(300, ' ') + "x\r\n";
    ::testing::internal::CaptureStderr();
    ParseMandatoryTargets(text.c_str(), text.size());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gMandatory.overlord[2], 12) << "the cut line keeps its value";
    EXPECT_NE(log.find("is read as its first 255"), std::string::npos) << log;
}

TEST_F(ReferenceListsTest, ReportRowsRunToTheHighestRaidInUse) {
    EXPECT_EQ(RaidReportRows(), 0);
    for (const int32_t r : {1, 2, 5})
        gRaid[r].leadGroup = 3;
    // The result is the highest slot in use, not the number of raids, which is 3 here.
    EXPECT_EQ(RaidReportRows(), 5) << "rows 3 and 4 too";
}

// The cases differ in whether the mask was already on when the screen opened and whether it was
// switched inside. Leaving must clear it each time, for the places of both sides.
TEST_F(ReferenceListsTest, LeavingTheReportsTakesEveryMaskOffEvenOneLeftOnBefore) {
    PlacePlace(20, 300, 300, 1, 5);
    PlacePlace(21, 320, 300, 0, 5);
    gRaid[1].leadGroup = 2;
    gRaid[1].attackTarget = 20;
    gRaid[1].aimTarget = 20;
    struct Case {
        void (*open)();
        bool maskedBefore;
        bool toggle; // the mask off and on again before leaving
    };
    for (const Case c : {Case{DefenderRaidList, false, true}, Case{DefenderRaidList, true, false},
                         Case{BriefingRaidReports, true, true}}) {
        if (c.maskedBefore) MaskForDefenderRaidList();
        // The lambda handed to ClickThroughScreen captures nothing, so the screen to open reaches
        // it through a static. A static is initialised only once, so the assignment below has to
        // be a separate statement on each pass.
        static void (*sOpen)() = nullptr;
        sOpen = c.open;
        ClickThroughScreen([](int16_t) { sOpen(); }, 0,
                           c.toggle ? std::vector<int32_t>{88, 88} : std::vector<int32_t>{});
        for (const int32_t i : {20, 21}) {
            EXPECT_LT(gLocationPos[i].side, kMaskedSide) << i;
            EXPECT_EQ(gLocationPos[i].hidden, 0) << i;
        }
        EXPECT_EQ(gPanelSize, 0u);
    }
}

// The report pane's texts by row and x while the list stands, taken when
// its exit is chosen.
std::map<int32_t, std::map<int32_t, std::string>> gReportRows;
// Runs as a click hook and starts afresh at each call, so the last click's rows remain. x is kept
// relative to the pane's left edge, y as the row holds it.
void KeepReportRows() {
    gReportRows.clear();
    const ListPane& p = gListPane[0];
    if (!p.open) return;
    for (int32_t i = 0; i < p.rowCount; i++) {
        const ListRow& r = p.rows[i];
        if (r.kind != LIST_ROW_TEXT || !r.text) continue;
        // The figures' padding is no part of them.
        std::string t = r.text;
        // A text of blanks only becomes empty here: find_first_not_of returns npos and everything
        // is erased. The next line then erases from position 0 of an empty string, which is
        // allowed.
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        gReportRows[r.y][r.x - p.rect.left] = t;
    }
}

TEST_F(ReferenceListsTest, AReportRowGivesTheRaidsStrengthLossesAndTargetDamage) {
    Type(5, "Spitfire I", CLASS_FIGHTER);
    Type(250, "Bf 109E", CLASS_FIGHTER);
    Type(260, "He 111", CLASS_LEVEL_BOMBER);
    PlacePlace(20, 300, 300, 1, LOC_AREA);
    std::strcpy(gLocation[20].name, "Croydon");
    gLocation[20].capacity = 3;
    // The three damage figures are all different, so the 9 expected below can only have come from
    // railDamage.
    gLocation[20].railDamage = 9;
    gLocation[20].serviceDamage = 4;
    gLocation[20].damage = 6;
    Raid& r = gRaid[3];
    r.leadGroup = 2;
    r.raidKind = 1;
    r.primaryTarget = 20;
    r.attackTarget = 20;
    r.aimTarget = 20;
    r.committedByType[250] = 12;
    r.committedByType[260] = 20;
    r.destroyedByType[5] = 3;   // defenders shot down
    r.damagedByType[260] = 4;   // bombers hit
    r.destroyedByType[260] = 2; // the briefing's bombers lost
    SetClickHook(KeepReportRows);
    ClickThroughScreen([](int16_t) { DefenderRaidList(); }, 0, {});
    // A copy is needed because the briefing screen runs under the same hook and replaces
    // gReportRows.
    std::map<int32_t, std::map<int32_t, std::string>> rows = gReportRows;
    ClickThroughScreen([](int16_t) { BriefingRaidReports(); }, 0, {});
    SetClickHook(nullptr);
    ASSERT_EQ(rows.size(), 3u) << "raid slots 1 to 3";
    const std::map<int32_t, std::string>& row = rows[28];
    EXPECT_EQ(row.at(40), "3");
    EXPECT_EQ(row.at(60), "BOMB");
    EXPECT_EQ(row.at(110), "12");
    EXPECT_EQ(row.at(140), "20");
    EXPECT_EQ(row.at(215), "4") << "the bombers hit";
    EXPECT_EQ(row.at(250), "3") << "the defenders shot down";
    EXPECT_EQ(row.at(285), "RAIL") << "an area struck by day";
    EXPECT_EQ(row.at(565), "9") << "an area's rail damage";
    EXPECT_TRUE(rows[0].count(60) == 0) << "an empty slot has no mission word";
    const std::map<int32_t, std::string>& brief = gReportRows[28];
    // The same raid gives different bomber figures on the two screens: the defender's list shows
    // the 4 damaged, the briefing the 2 destroyed. The briefing's columns also stand at other x
    // values.
    EXPECT_EQ(brief.at(205), "2") << "the briefing counts the bombers lost";
    EXPECT_EQ(brief.at(280), "RAIL");
}

// The map's marks while the unit list stands, taken when its exit is chosen.
int32_t gLinesShown = -1, gBoxesShown = -1;
void KeepMarks() {
    // Both counts start at -1, so a hook that never ran cannot pass for a map without marks. They
    // are reset at each call, so the exit's call decides.
    gLinesShown = gBoxesShown = 0;
    for (int32_t i = 0; i < gMapLineCount; i++)
        gLinesShown += gMapLines[i].x1 > 0;
    for (int32_t i = 0; i < gMapBoxCount; i++)
        gBoxesShown += gMapBoxes[i].x > 0;
}

// The only place on the map belongs to the unit's own side, so there is no airfield a line could
// lead to. The base still gets its box.
TEST_F(ReferenceListsTest, AChosenUnitIsMarkedWithoutALineWhenNoAttackerAirfieldIsNear) {
    Type(5, "Spitfire I", CLASS_FIGHTER);
    PlacePlace(20, 300, 300, 1, LOC_PRIMARY_AIRFIELD);
    Unit(3, "19 Sqn", 5, 20, 1);
    gOperationsLeft[1] = 10;
    SetClickHook(KeepMarks);
    // The row's button, then the exit: the hook runs as each is chosen.
    ClickThroughScreen([](int16_t) { UnitList(5); }, 0, {10000});
    SetClickHook(nullptr);
    EXPECT_EQ(gSelectedItem, 3);
    EXPECT_EQ(gLinesShown, 0) << "no attacker airfield: no line";
    EXPECT_EQ(gBoxesShown, 1) << "the base is marked";
    EXPECT_EQ(gUnitListType, 0u) << "cleared on leaving";
}

} // namespace
