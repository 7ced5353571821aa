/*
 * Checks how raw scenario files become the game's record tables. Helpers write single fields into
 * the in-memory file areas, the Convert functions turn them into records, and the tests read the
 * global tables. Order matters: pilots are converted before aces, and aircraft types and locations
 * before the groups that refer to them. A second fixture writes real files to a temporary folder
 * to test which sizes the loader accepts and what is left in the tables after a refusal.
 */
#include "game/setup/scenario_import.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/control_mode.h"

#include "tests/game/data/record_fixture.h"

namespace fs = std::filesystem;

namespace {

// Stores the low byte first: 0x104 in four bytes becomes 04 01 00 00. The unsigned cast lets a
// negative value be shifted as its two's complement bits.
void Put(uint8_t* a, uint32_t off, int bytes, int64_t v) {
    for (int k = 0; k < bytes; ++k) a[off + k] = static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * k)) & 0xFF);
}
// These helpers take the byte offset of a column and a record number. A file area holds one field
// for all records, then the next field, so the record number is scaled by the field's width: P16
// at column 138000 for record 10 writes at 138020.
void P8(char f, uint32_t col, int i, int64_t v) { Put(ScenarioArea(f), col + i, 1, v); }
void P16(char f, uint32_t col, int i, int64_t v) { Put(ScenarioArea(f), col + 2 * i, 2, v); }
void P32(char f, uint32_t col, int i, int64_t v) { Put(ScenarioArea(f), col + 4 * i, 4, v); }
// Writes no terminator and relies on the area having been zeroed. Names lie 20 bytes apart, so a
// longer one would run into the next record.
void PName(char f, int i, const char* s) { std::memcpy(ScenarioArea(f) + 20 * i, s, std::strlen(s)); }

// Clears every table and file area the import touches, the way a new game does.
class ImportTest : public ::testing::Test {
  protected:
    // Also called by hand inside the table-driven tests, so that one case leaves nothing behind
    // for the next.
    void SetUp() override {
        ClearTestRecordTables();
        for (char f : {'l', 'g', 'a', 'd', 'h', 'p'}) {
            uint32_t size = f == 'l' ? kLocationFileSize : f == 'g' ? kGroupFileSize : f == 'a' ? kPlaneTypeFileSize
                          : f == 'd' ? kDeviceFileSize   : f == 'h' ? kAceFileSize   : kPilotFileSize;
            std::memset(ScenarioArea(f), 0, size);
        }
        // With this block zeroed, the score and industry rules use their built-in values until a
        // test fills it.
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        gDataSet43 = 0;
        gGameSelect = 0;
        gControlMode = 0;
    }
    // Has to follow SetUp, which clears both of these flags.
    void Use43() {
        gDataSet43 = 1;
        gGameSelect = 1;
    }
    // A place in the location file.
    static void Place(int i, int type, int x, int y, int parent = 0, int capacity = 0, int size = 0, int delay = 0,
                      const char* name = "Place") {
        // The type goes into a byte column and a 16-bit column. Arguments left out stay 0, which
        // the conversion takes as a value to be worked out, as the capacity and size cases show.
        PName('l', i, name);
        P8('l', 120000, i, type);
        P16('l', 126000, i, type);
        P16('l', 138000, i, x);
        P16('l', 150000, i, y);
        P16('l', 432000, i, parent);
        P8('l', 354000, i, capacity);
        P16('l', 342000, i, size);
        P16('l', 408000, i, delay);
    }
    static void Type(int i, int cls, int fuel = 90, int prev = 0, int next = 0) {
        PName('a', i, "Type");
        P16('a', 10000, i, cls);
        P16('a', 11000, i, 1);
        P16('a', 13000, i, 300);
        P16('a', 14000, i, 200);
        P16('a', 15000, i, 2000);
        // The group test expects this default of 90 back as the group's range.
        P16('a', 16500, i, fuel);
        P8('a', 18000, i, 12);
        // The next and previous links tie a variant to its base type; the fighter variant test
        // depends on them.
        P16('a', 54500, i, next);
        P16('a', 55500, i, prev);
    }
    // An experience of 0 makes the conversion draw one; other values are kept, as the tests with
    // 60 show. The ace number is written as 32 bits, most other fields as 16 or 8.
    static void Unit(int i, int kind, int type, int nat, int base, int ace = 0, int exp = 0, int ready = 0,
                     int repair = 0, int hq = 0) {
        PName('g', i, "Unit");
        P16('g', 40000, i, kind);
        P16('g', 44000, i, type);
        P32('g', 48000, i, ace);
        P16('g', 56000, i, hq);
        P16('g', 64000, i, base);
        P8('g', 150000, i, exp);
        P8('g', 152000, i, ready);
        P8('g', 154000, i, repair);
        P8('g', 156000, i, nat);
    }
};

TEST_F(ImportTest, PilotSkillsAndSlots) {
    // Gives the range allowed for each skill in the file. Values from 10 to 49 are raised into the
    // nineties and 0 is drawn from 50 to 55, while 60 and 99 pass through unchanged.
    struct Case {
        int slot, skill, lo, hi;
    } cases[] = {{1, 10, 90, 95}, {2, 12, 95, 99}, {3, 49, 95, 99}, {4, 0, 50, 55}, {5, 60, 60, 60}, {7, 99, 99, 99}};
    for (const Case& c : cases) {
        P32('p', 1400000, c.slot, 700);
        P32('p', 1200000, c.slot, c.skill);
        P32('p', 1000000, c.slot, 0x104);  // rank is the low byte
    }
    // A skill alone does not make a pilot. The slot stays free, yet its plane must still be set to
    // -1, not 0, because 0 is a valid plane slot.
    P32('p', 1200000, 9, 30);  // group 0: no pilot
    ConvertPilots();
    for (const Case& c : cases) {
        const Pilot& p = gPilot[c.slot];
        EXPECT_GE(p.skill, c.lo) << c.skill;
        EXPECT_LE(p.skill, c.hi) << c.skill;
        EXPECT_EQ(p.status, PILOT_ACTIVE);
        EXPECT_EQ(p.group, 700);
        EXPECT_EQ(p.rank, 4);
        EXPECT_EQ(p.plane, -1);
        EXPECT_EQ(p.keep, 1);
        EXPECT_GE(p.fatigue, 10);
        EXPECT_LE(p.fatigue, 19);
    }
    EXPECT_EQ(gPilot[9].status, PILOT_FREE);
    EXPECT_EQ(gPilot[9].plane, -1);
    // Six pilots were converted, but the count is one past the highest filled slot: slot 7 gives
    // 8, with the gap at slot 6 included.
    EXPECT_EQ(gPilotCount, 8u);
}

TEST_F(ImportTest, AcesDrawRatingsAndLinkTheirPilots) {
    PName('h', 3, "A. Malan");
    P8('h', 40000, 3, 1);  // rated, leadership below 10: drawn
    PName('h', 4, "B. Lock");
    P8('h', 40000, 4, 1);
    P8('h', 42000, 4, 70);
    P8('h', 44000, 4, 60);
    P8('h', 42000, 5, 5);  // unrated: kept
    // Pilot 12 names ace 3. The link is stored from the pilot's side in the file and must end up
    // on both sides.
    P32('p', 1400000, 12, 700);
    P32('p', 1800000, 12, 3);
    P32('p', 1400000, 13, 700);
    P32('p', 1800000, 13, 2500);  // beyond the ace table: ignored
    ConvertPilots();
    // Needs the pilots in place, since it copies the ratings to the linked pilot and records his
    // slot in the ace.
    ConvertAces();
    EXPECT_GE(gAce[3].leadership, 51);
    EXPECT_LE(gAce[3].leadership, 90);
    EXPECT_GE(gAce[3].inspiration, 51);
    EXPECT_EQ(gAce[4].leadership, 70);
    EXPECT_EQ(gAce[5].leadership, 5);
    EXPECT_EQ(gAce[3].pilot, 12u);
    EXPECT_EQ(gPilot[12].leadership, gAce[3].leadership);
    EXPECT_EQ(gPilot[12].inspiration, gAce[3].inspiration);
    // The ace number 2500 has no record, so no rating reaches this pilot and nothing is read from
    // beyond the table.
    EXPECT_EQ(gPilot[13].leadership, 0);
}

TEST_F(ImportTest, DevicesFillTheProductionLine) {
    // A count left from an earlier game, which the conversion has to clear.
    gDeviceUseCount[48] = 7;
    PName('d', 101, "Airframe line");
    P16('d', 10000, 101, 14);
    P16('d', 12000, 101, 1);
    P16('d', 13000, 101, 121);
    P16('d', 15000, 101, 141);
    // This value picks the slot in the production line table, so device 101 must appear at index
    // 4.
    P16('d', 18000, 101, 4);
    P16('d', 19000, 101, 2);
    P16('d', 10000, 102, 14);  // not a line machine (range 0)
    P16('d', 18000, 102, 5);
    P16('d', 10000, 103, 14);  // line index out of the table
    P16('d', 12000, 103, 1);
    P16('d', 18000, 103, 600);
    ConvertDevices();
    EXPECT_EQ(gDeviceUseCount[48], 0);
    EXPECT_EQ(gProductionLine[4].device, 101);
    EXPECT_EQ(gProductionLine[4].line, 4);
    EXPECT_EQ(gProductionLine[4].effectiveness, 121);
    EXPECT_EQ(gProductionLine[4].accuracy, 141);
    EXPECT_EQ(gProductionLine[4].special4, 2);
    EXPECT_EQ(gProductionLine[5].device, 0);
    // The device keeps its own value of 600 even though no production line is filled from it.
    EXPECT_EQ(gDevice[103].special3, 600);
}

TEST_F(ImportTest, LocationsUnplacedCapacitiesSizesAndSides) {
    // The input columns come first, then the wanted results. A size of 0 asks for a derived one:
    // type 17 with capacity 25 gives 25 / 10 = 2 in whole numbers, times 40 = 80. A parent of 2501
    // puts the place on side 0, the attacker's; the other rows expect side 1.
    struct Case {
        bool data43;
        int type, x, y, parent, capacity, size;
        int wantType, wantCapacity, wantSize, wantSide, wantIcon, wantAlt;
    } cases[] = {
        // unplaced: -1 everywhere; capacity kept 0 only on the 1943/44 data
        {true, 1, 1, 300, 0, 0, 0, -1, 0, 0, 1, -1, 1},
        {false, 1, 1, 300, 0, 0, 0, -1, 1, 0, 1, -1, 1},
        {false, 17, 300, 300, 0, 25, 0, 17, 25, 80, 1, 17, 17},  // (25 / 10) x 40
        {false, 14, 300, 300, 0, 0, 0, 14, 1, 20, 1, 14, 14},    // power plant, nothing to size by
        {false, 14, 300, 300, 0, 30, 0, 14, 30, 100, 1, 14, 14},
        {false, 0, 300, 300, 0, 5, 0, 0, 5, 201, 1, 25, 0},      // rail area
        {false, 0, 300, 300, 0, 1, 0, 0, 1, 200, 1, 0, 0},
        {false, 5, 300, 300, 504, 0, 0, 5, 4, 60, 1, 5, 5},
        {false, 6, 300, 300, 2501, 0, 0, 6, 2, 40, 0, 6, 6},
        {false, 1, 300, 300, 0, 0, 0, 1, 1, 40, 1, 1, 1},
        {true, 1, 300, 300, 0, 0, 0, 1, 1, 40, 1, 1, 1},
        {true, 4, 300, 300, 2501, 0, 0, 4, 1, 1, 0, 4, 4},       // attacker HQ: capacity 1
        {true, 5, 300, 300, 2501, 0, 0, 5, 4, 60, 0, 8, 8},
        {true, 5, 300, 300, 0, 0, 0, 5, 4, 60, 1, 6, 6},
        {true, 26, 300, 300, 0, 40, 0, 26, 40, 200, 1, 26, 26},  // ports keep their base size
    };
    for (const Case& c : cases) {
        // Clears the data set flags too, so Use43 may only follow it.
        SetUp();
        if (c.data43) Use43();
        Place(600, c.type, c.x, c.y, c.parent, c.capacity, c.size);
        ConvertLocations();
        const Location& l = gLocation[600];
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " 43:" << c.data43);
        EXPECT_EQ(l.type, c.wantType);
        EXPECT_EQ(l.capacity, c.wantCapacity);
        EXPECT_EQ(l.size, c.wantSize);
        EXPECT_EQ(l.side, c.wantSide);
        // The map's position table holds its own copy of the side, which must match the
        // location's.
        EXPECT_EQ(gLocationPos[600].side, c.wantSide);
        EXPECT_EQ(gLocationPos[600].iconType, c.wantIcon);
        EXPECT_EQ(l.altType, c.wantAlt);
        // A recon age of 1001 marks a place with no reported capacity. The comparison checks both
        // directions: the mark is there exactly when nothing is reported.
        EXPECT_EQ(l.reconAge == 1001, !(l.reportedCapacity > 0));
    }
}

TEST_F(ImportTest, LocationDefaultsPositionsAndIntelligence) {
    Place(10, 5, 300, 300, 502, 3, 0, 40);  // active late: not yet on the map
    Place(11, 2, 310, 300);
    Place(923, 5, 400, 400, 2501, 3);       // attacker field, still known
    Place(934, 1, 400, 400, 0, 0, 0, 50);   // delayed, still known
    Place(20, 4, 200, 200, 20);
    ConvertLocations();
    // The delayed field gets no map position yet, while the radar site next to it, without a
    // delay, is placed at once.
    EXPECT_EQ(gLocationPos[10].x, 0);
    EXPECT_EQ(gLocationPos[11].x, 310);
    EXPECT_EQ(gLocation[11].facilityName, 21);
    // The file columns filled by Place hold none of these values, so they must come from the
    // conversion's own defaults.
    EXPECT_EQ(gLocation[10].maxTargetRange, 1500);
    EXPECT_EQ(gLocation[10].maxTargetDamage, 65);
    EXPECT_EQ(gLocation[10].mandatoryTargetType, -1);
    EXPECT_EQ(gHQDoctrine[10].maxCloudCover, 70);
    EXPECT_EQ(gHQDoctrine[10].minMorale, 35);
    EXPECT_EQ(gHQDoctrine[10].primaryTargetType, 5);
    // Both places would normally lack a report, one as an attacker field and one through its
    // delay. Their reports must still equal the true capacity, with a recon age of 30 to 59.
    for (int i : {923, 934}) {
        EXPECT_EQ(gLocation[i].reportedCapacity, gLocation[i].capacity) << i;
        EXPECT_GE(gLocation[i].reconAge, 30) << i;
        EXPECT_LT(gLocation[i].reconAge, 60) << i;
    }
    // Place 20 is a headquarters that is its own parent, and it is hidden; field 10 hangs under
    // another command and is not.
    EXPECT_EQ(gLocationPos[20].hidden, 1);
    EXPECT_EQ(gLocationPos[10].hidden, 0);
    // The count covers the whole table, not the five places entered.
    EXPECT_EQ(gLocationCount, 5999u);
    EXPECT_EQ(gLocation[0].type, 0);
}

TEST_F(ImportTest, SatellitesJoinTheNearestSectorStation) {
    // Headquarters 502 hangs below 501. The fields under 502 count as sector stations; the one
    // directly under 501 does not.
    Place(502, 4, 250, 560, 501);
    Place(501, 4, 240, 550, 501);
    Place(3, 5, 300, 300, 502);
    Place(4, 5, 320, 300, 502);
    Place(5, 5, 318, 300, 501);  // nearer, but not a sector station
    Place(6, 6, 319, 300);
    Place(2, 6, 319, 300);       // converted before any station: stays alone
    ConvertLocations();
    // Site 6 at x 319 is 1 away from station 4 and 19 away from station 3.
    EXPECT_EQ(gLocation[6].parent, 4);
    // Places are converted in slot order. At slot 2 neither station had been read, so there was
    // nothing to join.
    EXPECT_EQ(gLocation[2].parent, 0);

    SetUp();
    Use43();
    Place(3, 5, 300, 300, 502);
    Place(6, 6, 301, 300);
    ConvertLocations();
    // On the 1943/44 data the site gets no parent, although a field lies only 1 away.
    EXPECT_EQ(gLocation[6].parent, 0);
}

TEST_F(ImportTest, RadarSitesTakeNearbyNames) {
    Use43();
    Place(5, 5, 300, 300, 0, 0, 0, 0, "Venlo");
    Place(6, 5, 500, 500, 2501, 0, 0, 0, "Enemy field");
    Place(7, 0, 380, 300, 0, 1, 0, 0, "Krefeld");
    // Radar A is 10 from Venlo and takes its name. Radar B is 20 from Venlo and 60 from Krefeld,
    // but a name is given out once, so it gets the farther one.
    Place(1500, 2, 310, 300, 0, 0, 0, 0, "Radar A");
    Place(1501, 2, 320, 300, 0, 0, 0, 0, "Radar B");  // Venlo already used: takes the town
    Place(1502, 2, 495, 500, 0, 0, 0, 0, "Radar C");  // only an attacker field near: unchanged
    ConvertLocations();
    EXPECT_STREQ(gLocation[1500].name, "Venlo");
    EXPECT_STREQ(gLocation[1501].name, "Krefeld");
    EXPECT_STREQ(gLocation[1502].name, "Radar C");

    SetUp();  // the 1940/41 game keeps its radar names
    Place(5, 5, 300, 300, 0, 0, 0, 0, "Biggin");
    Place(1500, 2, 310, 300, 0, 0, 0, 0, "Dover");
    ConvertLocations();
    // The field lies as near as in the first half, so only the data set makes the difference.
    EXPECT_STREQ(gLocation[1500].name, "Dover");
}

TEST_F(ImportTest, HeadquartersControlFollowsTheControlMode) {
    // The wanted values are 1 for a side run by the computer. Mode 0 leaves the defender to a
    // player, mode 1 the attacker, mode 2 both and mode 3 neither.
    struct Case {
        int mode, defender, attacker;
    } cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 0, 0}, {3, 1, 1}};
    for (const Case& c : cases) {
        SetUp();
        // Set after SetUp, which puts the mode back to 0, and before the conversion, which reads
        // it.
        gControlMode = static_cast<uint16_t>(c.mode);
        Place(501, 4, 200, 200, 501);
        Place(2501, 4, 400, 400, 2501);
        Place(10, 5, 300, 300, 501);
        ConvertLocations();
        EXPECT_EQ(gHQDoctrine[501].computerControl, c.defender) << c.mode;
        EXPECT_EQ(gHQDoctrine[2501].computerControl, c.attacker) << c.mode;
        // Field 10 is no headquarters, so its flag stays 0 in every mode.
        EXPECT_EQ(gHQDoctrine[10].computerControl, 0) << c.mode;
    }
}

TEST_F(ImportTest, GroupSidesExperienceAndStrength) {
    // Nation 0 is on side 0 in the 1940/41 data and on side 1 in the 1943/44 data, so the same
    // number appears with both results. Experience and morale are ranges because they are drawn.
    struct Case {
        bool data43;
        int kind, nat;
        int side, expLo, expHi, morLo, morHi;
    } cases[] = {
        {false, 0, 0, 0, 70, 79, 75, 89},  {false, 1, 0, 0, 80, 89, 80, 89}, {true, 0, 0, 1, 70, 79, 65, 84},
        {false, 0, 1, 0, 40, 54, 50, 69},  {true, 0, 3, 1, 40, 54, 50, 69},  {false, 5, 5, 1, 65, 79, 60, 79},
        {true, 4, 10, 0, 65, 79, 60, 79},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.data43) Use43();
        Type(1, 0);
        Type(201, 4);
        // Base, parent and aircraft type are chosen to agree with the side the case expects.
        int base = c.side == 0 ? 2600 : 10;
        Place(base, 5, 300, 300, c.side == 0 ? 2501 : 502);
        Place(2501, 4, 400, 400, 2501);
        Place(502, 4, 200, 200, 502);
        // Experience and plane counts are left at 0, so the conversion has to supply both.
        Unit(100, c.kind, c.side == 0 ? 201 : 1, c.nat, base);
        ConvertAircraft();
        ConvertLocations();
        ConvertGroup();
        const Group& g = gGroup[100];
        SCOPED_TRACE(::testing::Message() << "nat " << c.nat << " kind " << c.kind << " 43:" << c.data43);
        EXPECT_EQ(g.side, c.side);
        EXPECT_GE(g.experience, c.expLo);
        EXPECT_LE(g.experience, c.expHi);
        EXPECT_GE(g.morale, c.morLo);
        EXPECT_LE(g.morale, c.morHi);
        EXPECT_EQ(g.hq, c.side == 0 ? 2501 : 502);
        EXPECT_EQ(g.range, 90);
        EXPECT_EQ(g.raid[0], -1);
        EXPECT_EQ(g.raid[1], -1);
        EXPECT_EQ(g.alertType, 2);
        // Counts real plane records that point back to the group, not the group's own totals.
        int planes = 0;
        for (int k = 0; k < kPlaneSlots; ++k) planes += gPlane[k].group == 100 && gPlane[k].status != 0;
        EXPECT_GT(planes, 0);
    }
}

TEST_F(ImportTest, AnAlliedUnitWhoseTypeNumberNamesAUsedPlaneGetsTheLowerRange) {
    Type(7, 0);
    Place(10, 5, 300, 300, 502);
    Unit(100, 5, 7, 5, 10);
    // Marks plane slot 7, the same number as the unit's type, as in use.
    gPlane[7].planeType = 3;
    gPlane[7].status = PLANE_READY;
    ConvertAircraft();
    ConvertLocations();
    ConvertGroup();
    // Kind and nation match a case of the test before, which allows 65 to 79. Here both ends are
    // ten lower, and so is the morale range.
    EXPECT_GE(gGroup[100].experience, 55);
    EXPECT_LE(gGroup[100].experience, 69);
    EXPECT_GE(gGroup[100].morale, 50);
    EXPECT_LE(gGroup[100].morale, 69);
}

TEST_F(ImportTest, FileCountsAreMostlyDroppedForTheRoleSize) {
    Type(1, 0);
    Place(10, 5, 300, 300, 502);
    // Many identical squadrons with 9 ready and 1 repairing in the file.
    const int n = 200;
    // Experience 60, 9 ready and 1 under repair: a group that keeps the file's counts shows a
    // total of 10.
    for (int i = 1; i <= n; ++i) Unit(i, 5, 1, 5, 10, 0, 60, 9, 1);
    ConvertAircraft();
    ConvertLocations();
    ConvertGroup();
    int kept = 0;
    for (int i = 1; i <= n; ++i) {
        int total = 0;
        // Sums the group's planes over ten status values, so the total does not depend on how they
        // are shared out.
        for (int s = 0; s < 10; ++s) total += gGroup[i].planesByStatus[s];
        if (total == 10) ++kept;
        else EXPECT_EQ(total, 18) << i;  // a 1940/41 squadron sizes as a flight
        EXPECT_EQ(gGroup[i].experience, 60);
    }
    // About one in four keeps the file's counts.
    EXPECT_GT(kept, n / 10);
    // One in four of 200 is about 50; the limits of 20 and 100 leave room for chance.
    EXPECT_LT(kept, n / 2);
}

TEST_F(ImportTest, LeaderComesFromTheAcesPilot) {
    Type(1, 0);
    Place(10, 5, 300, 300, 502);
    Unit(100, 5, 1, 5, 10, 3, 60, 12, 0);
    Unit(101, 5, 1, 5, 10, 0, 60, 12, 0);
    // Pilot 40 belongs to group 100 and names ace 3, the ace that unit 100 names as well. That
    // shared number is how the leader is found.
    P32('p', 1400000, 40, 100);
    P32('p', 1800000, 40, 3);
    P32('p', 1200000, 40, 80);
    P8('h', 40000, 3, 1);
    PName('p', 40, "J. Sample");
    // The order carries the link: the pilot exists first, the ace then records his slot, and the
    // group conversion looks him up through the ace.
    ConvertPilots();
    ConvertAces();
    ConvertAircraft();
    ConvertLocations();
    ConvertGroup();
    EXPECT_EQ(gGroup[100].leader, 40u);
    // Leading the group also seats him in a plane; ConvertPilots had left him with -1.
    EXPECT_EQ(gPilot[40].plane >= 0, true);
    // Ace 0 links no pilot: the unit's leader is made from its first pilot.
    ASSERT_LT(gGroup[101].leader, static_cast<uint32_t>(kPilotSlots));
    EXPECT_NE(gGroup[101].leader, 0u);
    // The made leader must belong to the group itself, not be taken from another unit.
    EXPECT_EQ(gPilot[gGroup[101].leader].group, 101);
}

TEST_F(ImportTest, FighterVariantsFlyAsTheirBaseTypeWithBombs) {
    Use43();
    Type(301, 0, 120, 0, 401);
    PName('a', 301, "P-47D");
    // A type has ten device entries, so entry 0 of type 301 is index 3010.
    P16('a', 18500, 3010, 8);
    P8('a', 28500, 3010, 8);
    // Type 401 points back to 301, and 301 points forward to 401. A group given the variant flies
    // the base type.
    Type(401, 0, 120, 301, 0);
    PName('a', 401, "P-47D bombs");
    P16('a', 18500, 4010, 19);
    P8('a', 28500, 4010, 2);
    Type(402, 0, 120, 150, 0);  // prevType outside 201..399: kept
    Place(2600, 5, 300, 300, 2501);
    Place(2501, 4, 400, 400, 2501);
    Unit(100, 4, 401, 10, 2600);
    Unit(101, 4, 402, 10, 2600);
    ConvertAircraft();
    ConvertLocations();
    ConvertGroup();
    EXPECT_EQ(gGroup[100].planeType, 301);
    EXPECT_EQ(gGroup[100].specialLoad, 13);
    // The load comes from the variant: 19 is the first device of 401, whereas 301 has 8 there.
    EXPECT_EQ(gGroup[100].devices[0], 19);
    EXPECT_EQ(gGroup[101].planeType, 402);
}

TEST_F(ImportTest, ScoreToWinAndIndustryBase) {
    // With the file, scenario 102 lasts 42 days: a game ending on day 41 takes the short score of
    // 9, and day 42 the full 30. Without it the built-in scores apply.
    struct Case {
        int game, year, id, lastDay;
        bool file;
        int score;
    } cases[] = {
        {0, 40, 0, 30, false, 24}, {0, 40, 0, 29, false, 0},  {0, 40, 0, 120, true, 30}, {0, 40, 0, 27, true, 0},
        {0, 41, 0, 27, true, 0},   {1, 43, 102, 41, true, 9}, {1, 43, 102, 42, true, 30}, {1, 43, 102, 41, false, 20},
        {1, 43, 107, 42, false, 30}, {1, 43, 1, 200, false, 75}, {1, 43, 104, 3, false, 24}, {1, 43, 110, 3, false, 11},
    };
    for (const Case& c : cases) {
        SetUp();
        gGameSelect = static_cast<uint8_t>(c.game);
        gYear = static_cast<int16_t>(c.year);
        gScenarioId = static_cast<uint16_t>(c.id);
        gLastDay = static_cast<int16_t>(c.lastDay);
        if (c.file) {
            // The leading 1 marks the block as loaded; the parameter blocks start 8 bytes in.
            Put(gScenarioFile, 0, 4, 1);
            // Block 0 (1940), 1 (1941) and 5 (scenario 102).
            for (int k : {0, 1, 5}) {
                uint8_t* b = gScenarioFile + 8 + kScenarioBlockSize * k;
                Put(b, SB_CAMPAIGN_DAYS, 4, 42);
                Put(b, SB_WIN_SCORE, 4, 30);
                Put(b, SB_WIN_SCORE_SHORT, 4, 9);
                // Adding the block number shows which block was read: 7005 can only come from
                // block 5.
                Put(b, SB_INDUSTRY_BASE, 4, 7000 + k);
            }
        }
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " year " << c.year << " days " << c.lastDay);
        EXPECT_EQ(GetScoreToWin(), c.score);
    }
    // Scenario 104 with the file gives 0, because its block was left zeroed and is used all the
    // same. Scenario 4 keeps the built-in 36000 even with the file loaded.
    struct Base {
        int game, year, id;
        bool file;
        int base;
    } bases[] = {{0, 40, 0, false, 8500}, {1, 43, 105, false, 43000}, {1, 43, 106, false, 43000},
                 {1, 43, 104, false, 40000}, {1, 43, 110, false, 40000}, {1, 43, 1, false, 36000},
                 {0, 40, 0, true, 7000}, {0, 41, 0, true, 7001}, {1, 43, 102, true, 7005}, {1, 43, 104, true, 0},
                 {1, 43, 4, true, 36000}};
    for (const Base& b : bases) {
        SetUp();
        gGameSelect = static_cast<uint8_t>(b.game);
        gYear = static_cast<int16_t>(b.year);
        gScenarioId = static_cast<uint16_t>(b.id);
        if (b.file) {
            Put(gScenarioFile, 0, 4, 1);
            for (int k : {0, 1, 5}) Put(gScenarioFile, 8 + kScenarioBlockSize * k + SB_INDUSTRY_BASE, 4, 7000 + k);
        }
        EXPECT_EQ(GetIndustryBase(), b.base) << b.id << " file " << b.file;
    }
}

TEST(GroundWar, ActiveForCampaignsAndThreeScenarios) {
    for (int id = 0; id <= 110; ++id) {
        gScenarioId = static_cast<uint16_t>(id);
        // Numbers below 100 are campaigns; among the single scenarios only these three have a
        // ground war.
        bool want = id < 100 || id == 101 || id == 108 || id == 109;
        EXPECT_EQ(GroundWarActive(), want) << id;
    }
}

// Files on disk: bounded reads and a set that cannot be read.
class ImportFiles : public ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        // The process in the name: two builds' suites may run at once.
        dir_ = fs::temp_directory_path() / ("ksv_import_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run with the same process number may have left, so that old
        // files are not read.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "dat");
        SetDataFolders(dir_.string().c_str(), "");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Fills the file with one repeated byte. Binary mode keeps its length exact on disk, which the
    // size tests depend on.
    void Write(const std::string& name, size_t size, uint8_t fill) {
        std::vector<char> b(size, static_cast<char>(fill));
        std::ofstream(dir_ / "dat" / name, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
    }
    fs::path dir_;
};

TEST_F(ImportFiles, OversizedShortAndMissingFiles) {
    static uint8_t area[64];
    struct Case {
        size_t size;
        // 64 bytes fit exactly and 65 are refused. An empty file counts as a failure, but a short
        // one of 10 bytes is accepted.
        bool ok;
    } cases[] = {{64, true}, {65, false}, {0, false}, {10, true}};
    for (const Case& c : cases) {
        std::memset(area, 0xEE, sizeof area);  // the last game's data
        Write("x.dat", c.size, 0x11);
        void* r = LoadDataFile("x.dat", area, sizeof area);
        EXPECT_EQ(r != nullptr, c.ok) << c.size;
        for (size_t k = 0; k < sizeof area; ++k) {
            // Whatever was not read must be zero: with 10 bytes, offsets 0 to 9 hold 0x11 and the
            // rest 0. After a refusal the whole area is zero, so neither old data nor part of the
            // file remains.
            uint8_t want = c.ok && k < c.size ? 0x11 : 0;
            ASSERT_EQ(area[k], want) << c.size << " at " << k;
        }
    }
    EXPECT_EQ(LoadDataFile("missing.dat", area, sizeof area), nullptr);
}

TEST_F(ImportFiles, ASetThatCannotBeReadImportsAsEmptyTables) {
    // A complete-looking set but for a pilots file too large for its area.
    const char letters[] = {'l', 'g', 'a', 'd', 'h', 'v'};
    const size_t sizes[] = {kLocationFileSize, kGroupFileSize, kPlaneTypeFileSize, kDeviceFileSize, kAceFileSize, kScenarioFileSize};
    for (int k = 0; k < 6; ++k) Write(std::string("velxp") + letters[k] + ".dat", sizes[k], 1);
    // One byte too many in a single file is enough to drop the whole set, although the other files
    // are full of nonzero data.
    Write("velxpp.dat", kPilotFileSize + 1, 0);
    gLocation[5].type = 5;  // left over from an earlier game
    EXPECT_FALSE(LoadScenarioData40());
    EXPECT_FALSE(ScenarioFileValid());
    // Starts at 1 because the conversion leaves slot 0 alone. The value -1 means unplaced, so the
    // type left over in slot 5 must be gone too.
    for (int i = 1; i < kLocationSlots; ++i) ASSERT_EQ(gLocation[i].type, -1) << i;
    for (int i = 0; i < kGroupSlots; ++i) ASSERT_EQ(gGroup[i].planeType, 0) << i;
    EXPECT_EQ(gPilotCount, 0u);
}

TEST_F(ImportFiles, FilesNotOfTheirFormatsSizeAreRefusedByName) {
    const char letters[] = {'l', 'g', 'a', 'd', 'h', 'p', 'v'};
    const size_t sizes[] = {kLocationFileSize, kGroupFileSize, kPlaneTypeFileSize, kDeviceFileSize,
                            kAceFileSize,      kPilotFileSize, kScenarioFileSize};
    struct Case {
        char letter;
        // For the place file the change is 1000 minus the full size, which leaves exactly 1000
        // bytes.
        long change; // bytes added to the format's size
        bool recordsKept;
    } cases[] = {
        {'l', 1000 - long(kLocationFileSize), false}, // the place file cut to 1,000 bytes
        {'a', -1, false},
        {'h', 1, false},
        {'v', -1, true}, // the parameter file alone: the rules use their built-in values
        {'v', 100, true},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 7; ++k) {
            long size = long(sizes[k]) + (letters[k] == c.letter ? c.change : 0);
            Write(std::string("velxp") + letters[k] + ".dat", size_t(size), 1);
        }
        const std::string name = std::string("velxp") + c.letter + ".dat";
        // The log grows from case to case. Searching from this length on keeps the second
        // parameter file case from matching the first one's message.
        const size_t logged = PlatHeadlessLog().size();
        EXPECT_EQ(LoadScenarioData40(), c.recordsKept) << name;
        EXPECT_FALSE(ScenarioFileValid()) << name;
        EXPECT_NE(PlatHeadlessLog().find("\"" + name + "\" cannot be read", logged), std::string::npos) << name;
        // The files are filled with 1, so accepted records give a pilot count above 0 and refused
        // ones leave it at 0.
        EXPECT_EQ(gPilotCount != 0, c.recordsKept) << name;
    }
}

TEST_F(ImportFiles, WithoutItsParameterFileASetKeepsItsRecords) {
    const char letters[] = {'l', 'g', 'a', 'd', 'h', 'p'};
    const size_t sizes[] = {kLocationFileSize, kGroupFileSize, kPlaneTypeFileSize, kDeviceFileSize, kAceFileSize, kPilotFileSize};
    // The parameter file is not written at all here, unlike the case above where it has the wrong
    // size.
    for (int k = 0; k < 6; ++k) Write(std::string("velxp") + letters[k] + ".dat", sizes[k], 0);
    EXPECT_TRUE(LoadScenarioData40());
    EXPECT_FALSE(ScenarioFileValid()) << "the rules fall back to their built-in values";
    EXPECT_NE(PlatHeadlessLog().find("velxpv.dat"), std::string::npos) << "the missing file is named";
}

}  // namespace
