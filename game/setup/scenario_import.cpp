/*
 * Loads one of four scenario databases into the live game tables and answers a few rule questions
 * afterwards. ReadSet fills the static byte areas from seven fixed-size files, and the Convert
 * steps copy their columns into records, drawing random or default values where the data is blank.
 * ImportSet fixes the order: aces are linked through the pilots, and groups look up aces,
 * locations and aircraft types that must already be converted. The parameter file is not
 * converted; the industry and winning score functions read it in place and fall back on built-in
 * figures without it.
 */
#include "game/setup/scenario_import.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/screen_calls.h"

uint8_t gScenarioFile[kScenarioFileAreaSize];
int32_t gScenarioSetupWords[2];
const char* gOobVersion = "";

namespace {

// These raw areas keep their contents after the conversion, and ScenarioArea hands out writable
// pointers to them. A later read of any set overwrites them, since all four sets share the same
// areas.
uint8_t gLocationArea[kLocationFileSize];
uint8_t gGroupArea[kGroupFileSize];
uint8_t gPlaneTypeArea[kPlaneTypeFileSize];
uint8_t gDeviceArea[kDeviceFileSize];
uint8_t gAceArea[kAceFileSize];
uint8_t gPilotArea[kPilotFileSize];

// Column readers: element i of the column at offset col.
int32_t U8(const uint8_t* a, uint32_t col, int32_t i) {
    return a[col + static_cast<uint32_t>(i)];
}
// The column offset is in bytes but i counts elements, so it is scaled by the element size here
// and in the other wide readers. The memcpy avoids a misaligned or wrongly typed read from the
// byte area. Bytes are taken in the machine's own order.
int32_t I16(const uint8_t* a, uint32_t col, int32_t i) {
    int16_t v;
    std::memcpy(&v, a + col + 2u * static_cast<uint32_t>(i), 2);
    return v;
}
uint16_t U16(const uint8_t* a, uint32_t col, int32_t i) {
    uint16_t v;
    std::memcpy(&v, a + col + 2u * static_cast<uint32_t>(i), 2);
    return v;
}
int32_t I32(const uint8_t* a, uint32_t col, int32_t i) {
    int32_t v;
    std::memcpy(&v, a + col + 4u * static_cast<uint32_t>(i), 4);
    return v;
}
// Copies all 20 bytes and adds no terminator, so a name that fills its field must not be treated
// as a C string without a length limit.
void Name(char* out, const uint8_t* a, int32_t i) {
    std::memcpy(out, a + 20u * static_cast<uint32_t>(i), 20);
}

// Tells which database the tables hold; ImportSet sets the flag before converting because several
// steps branch on it. Is43Game tests a separate variable, the selected game, and the two are not
// interchangeable.
bool Is43Data() {
    return gDataSet43 == 1;
}
bool Is43Game() {
    return gGameSelect == 1;
}

// A record file is a column image of fixed size: a shorter or longer one is
// damaged, and importing it would start a game with tables cut short. The
// parameter file sits in the save's larger area, cleared beyond the file.
bool LoadFormatFile(const char* name, uint8_t* area, uint32_t formatSize) {
    // The parameter file is 194,588 bytes but its area holds 268,248, so the area size, not the
    // file size, is passed on; LoadDataFile then clears the 73,660 bytes behind the file.
    const uint32_t areaSize = area == gScenarioFile ? kScenarioFileAreaSize : formatSize;
    char path[600] = "";
    FindDataFile(path, sizeof path, 0, false, "%s", name);
    if (FileSize(path) != static_cast<int32_t>(formatSize)) {
        ZeroFill(area, areaSize);
        return false;
    }
    return LoadDataFile(name, area, areaSize) != nullptr;
}

char gUnreadRecordFile[32]; // the first record file the last read could not read

// Reads all seven files even after a failure, so that the state of the whole set is known before
// deciding what to clear. The result is false only when a record file failed; a missing parameter
// file alone is reported in a message box but still counts as success.
bool ReadSet(const char* prefix) {
    struct Entry {
        char letter;
        uint8_t* area;
        uint32_t size;
    };
    // The parameter file 'v' must stay last. The message names the first failure, so with this
    // order it names a record file whenever one failed, the same one that gUnreadRecordFile keeps.
    const Entry entries[7] = {
        {'l', gLocationArea, kLocationFileSize},
        {'g', gGroupArea, kGroupFileSize},
        {'a', gPlaneTypeArea, kPlaneTypeFileSize},
        {'d', gDeviceArea, kDeviceFileSize},
        {'h', gAceArea, kAceFileSize},
        {'p', gPilotArea, kPilotFileSize},
        {'v', gScenarioFile, kScenarioFileSize},
    };
    const char* failed = nullptr;
    bool recordsFailed = false;
    gUnreadRecordFile[0] = 0;
    char name[32];
    static char failedName[32];
    for (const Entry& e : entries) {
        std::snprintf(name, sizeof name, "%s%c.dat", prefix, e.letter);
        if (!LoadFormatFile(name, e.area, e.size)) {
            if (e.letter != 'v' && !recordsFailed)
                std::snprintf(gUnreadRecordFile, sizeof gUnreadRecordFile, "%s", name);
            recordsFailed = recordsFailed || e.letter != 'v';
            if (!failed) {
                // The name is copied because the name buffer is overwritten by the next pass of
                // the loop, while failed is still needed after it.
                std::snprintf(failedName, sizeof failedName, "%s", name);
                failed = failedName;
            }
        }
    }
    if (!failed) return true;
    // Half a set of records would mix two games: nothing of it is converted.
    // Without its parameter file (cleared) the rules use their built-in values.
    if (recordsFailed)
        for (const Entry& e : entries)
            std::memset(e.area, 0, e.letter == 'v' ? kScenarioFileAreaSize : e.size);
    char text[128];
    std::snprintf(text, sizeof text, "The scenario database \"%s\" cannot be read.", failed);
    ShowMessageBox(text, "Scenario data");
    return !recordsFailed;
}

// Ready and repairing planes to start with, by unit role.
constexpr int32_t kRoleSize[9] = {40, 12, 4, 72, 48, 27, 18, 4, 18};

// Base size of a place by type (types 14 and 30 handled apart).
constexpr int16_t kBaseSize[31] = {200, 40, 3,  2,  1,  60, 40, 40, 10, 30, 50,  50, 50, 40, 0,  50,
                                   50,  40, 40, 40, 40, 60, 40, 10, 10, 75, 200, 0,  0,  0,  200};

// The conversion runs even when the read failed: the areas are then all zero, so the tables come
// out empty and the caller learns of it from the result. The loading bar steps add up to 45 for
// 1940, 40 for 1941 and 20 for the later sets.
bool ImportSet(const char* prefix, int32_t year) {
    bool ok = ReadSet(prefix);
    if (year >= 43) {
        // Must be set before the first Convert call that tests it, because sides, capacities, map
        // symbols and generated experience all differ with this flag.
        gDataSet43 = 1;
        gScenarioSetupWords[0] = 24;
        gScenarioSetupWords[1] = 22;
    }
    if (year == 40) AdvanceLoadingBar(5);
    ConvertPilots();
    if (year < 43) AdvanceLoadingBar(5);
    ConvertAces();
    if (year < 43) AdvanceLoadingBar(5);
    ConvertDevices();
    if (year < 43) AdvanceLoadingBar(5);
    ConvertLocations();
    AdvanceLoadingBar(year < 43 ? 10 : 5);
    ConvertAircraft();
    if (year < 43) AdvanceLoadingBar(5);
    ConvertGroup();
    AdvanceLoadingBar(year < 43 ? 10 : 15);
    MapTypeIcons();
    // This points into the aircraft table rather than copying the name, so a later change to type
    // 499 changes the version text as well.
    gOobVersion = gPlaneType[499].name;
    return ok;
}

} // namespace

// The letters are those that end the file names in ReadSet. Any other letter gives null, which the
// caller has to check.
uint8_t* ScenarioArea(char letter) {
    switch (letter) {
    case 'l':
        return gLocationArea;
    case 'g':
        return gGroupArea;
    case 'a':
        return gPlaneTypeArea;
    case 'd':
        return gDeviceArea;
    case 'h':
        return gAceArea;
    case 'p':
        return gPilotArea;
    case 'v':
        return gScenarioFile;
    default:
        return nullptr;
    }
}

// The first 4 bytes of the file are the flag. A file that could not be read leaves its area
// cleared, so the flag reads 0 and the rules use their built-in values.
bool ScenarioFileValid() {
    return I32(gScenarioFile, 0, 0) > 0;
}

const uint8_t* ScenarioBlockAt(int32_t k) {
    if (k < 0 || k >= static_cast<int32_t>(kScenarioBlocks)) return nullptr;
    // The blocks follow an 8-byte header. Block 14, the last, starts at 8 + 14 * 12,972 = 181,616
    // and ends at 194,588, exactly the size of the file.
    return gScenarioFile + 8 + kScenarioBlockSize * static_cast<uint32_t>(k);
}

int32_t ScenarioBlockI32(const uint8_t* block, uint32_t offset) {
    return I32(block, offset, 0);
}

void* LoadDataFile(const char* name, void* area, uint32_t areaSize) {
    char path[600] = "";
    FindDataFile(path, sizeof path, 0, false, "%s", name);
    // The size is tested for being at least 1 before it is cast to unsigned; a negative size would
    // otherwise turn into a huge number, and a zero size counts as a failure.
    const int32_t size = FileSize(path);
    // What the file does not cover is cleared, and all of it after a failed or short read:
    // no byte of the last game's data is left.
    if (size >= 1 && static_cast<uint32_t>(size) <= areaSize &&
        ReadWholeFile(path, area, areaSize, false, size)) {
        ZeroFill(static_cast<uint8_t*>(area) + size, areaSize - static_cast<uint32_t>(size));
        return area;
    }
    ZeroFill(area, areaSize);
    return nullptr;
}

// Unlike LoadScenarioData40, this and its three siblings only fill the raw areas; the record
// tables keep what they had.
bool ReadScenarioFiles40() {
    return ReadSet("velxp");
}
bool ReadScenarioFiles41() {
    return ReadSet("vel41xp");
}
bool ReadScenarioFiles43() {
    return ReadSet("kessxp");
}
bool ReadScenarioFiles44() {
    return ReadSet("kess44xp");
}

bool LoadScenarioData40() {
    return ImportSet("velxp", 40);
}
bool LoadScenarioData41() {
    return ImportSet("vel41xp", 41);
}
bool LoadScenarioData43() {
    return ImportSet("kessxp", 43);
}
bool LoadScenarioData44() {
    return ImportSet("kess44xp", 44);
}

// The load passed in has already shown its own message box when it fails. It returns false only
// after a record file failed, so gUnreadRecordFile is sure to hold a name here.
void LoadNewGameData(bool (*load)()) {
    if (load()) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Error: the scenario database \"%s\" is missing or damaged, and no campaign can start "
                  "without it. Reinstall the game's data folder.",
                  gUnreadRecordFile);
    FatalError(text, nullptr);
}

void ConvertPilots() {
    const uint8_t* a = gPilotArea;
    for (int32_t i = 0; i < kPilotSlots; ++i) {
        Pilot& p = gPilot[i];
        // A group number above 0 is what marks a slot as filled. Other slots are only set free and
        // taken off any plane; their remaining fields are not touched.
        if (I32(a, 1400000, i) > 0) {
            Name(p.name, a, i);
            p.rank = static_cast<uint8_t>(I32(a, 1000000, i));
            p.group = static_cast<int16_t>(I32(a, 1400000, i));
            p.unavailable = static_cast<uint8_t>(I32(a, 1600000, i));
            p.ace = static_cast<uint32_t>(I32(a, 1800000, i));
            int32_t skill = static_cast<uint8_t>(I32(a, 1200000, i));
            // Values below 50 are treated as a coarse scale and spread out: 5 becomes 70 +
            // Random(6), while 12 gives at least 98 and is therefore redrawn as 95 + Random(5).
            // Values from 50 up are stored as they are.
            if (skill < 50) {
                skill = skill * 4 + 50 + Random(6);
                if (skill > 95) skill = 95 + Random(5);
            }
            p.skill = static_cast<uint8_t>(skill);
            p.fatigue = static_cast<uint8_t>(10 + Random(10));
            p.kills = 0;
            p.sorties = 0;
            p.status = PILOT_ACTIVE;
            p.plane = -1;
            p.keep = 1;
            // Ends as the highest filled slot plus one, so free slots lying between filled ones
            // are included in the count.
            gPilotCount = static_cast<uint32_t>(i + 1);
        } else {
            p.status = PILOT_FREE;
            p.plane = -1;
        }
    }
}

// Needs the ace index that ConvertPilots stored in each pilot. It links both ways: the pilot
// receives the ace's ratings, and the ace receives the pilot's slot, which ConvertGroup later uses
// to find a unit's leader.
void ConvertAces() {
    const uint8_t* a = gAceArea;
    for (int32_t i = 0; i < kAceSlots; ++i) {
        Ace& ace = gAce[i];
        Name(ace.name, a, i);
        ace.rated = static_cast<uint8_t>(U8(a, 40000, i));
        ace.leadership = static_cast<uint8_t>(U8(a, 42000, i));
        ace.inspiration = static_cast<uint8_t>(U8(a, 44000, i));
        // Only a rated ace with leadership below 10 gets drawn values, and then both ratings are
        // replaced, even if the file gave a usable inspiration.
        if (ace.leadership < 10 && ace.rated != 0) {
            int32_t lead = 50 + RandomFrom1(40);
            int32_t insp = 50 + RandomFrom1(40);
            ace.leadership = static_cast<uint8_t>(lead);
            ace.inspiration = static_cast<uint8_t>(insp);
        }
    }
    // Slot 0 is left out because a pilot number of 0 means no leader in the group records.
    for (int32_t i = 1; i < kPilotSlots; ++i) {
        uint32_t k = gPilot[i].ace;
        // An ace index beyond the table names no ace.
        if (k == 0 || k >= static_cast<uint32_t>(kAceSlots)) continue;
        gPilot[i].leadership = gAce[k].leadership;
        gPilot[i].inspiration = gAce[k].inspiration;
        // When several pilots carry the same ace index, each of them gets the ratings but the ace
        // keeps only the last one's slot.
        gAce[k].pilot = static_cast<uint32_t>(i);
    }
}

void ConvertDevices() {
    const uint8_t* a = gDeviceArea;
    std::memset(gDeviceUseCount, 0, sizeof gDeviceUseCount);
    for (int32_t i = 0; i < kDeviceSlots; ++i) {
        Device& d = gDevice[i];
        Name(d.name, a, i);
        d.kind = static_cast<int16_t>(I16(a, 10000, i));
        d.loadCost = static_cast<int16_t>(I16(a, 11000, i));
        d.range = static_cast<int16_t>(I16(a, 12000, i));
        d.effectiveness = static_cast<int16_t>(I16(a, 13000, i));
        d.penetration = static_cast<int16_t>(I16(a, 14000, i));
        d.accuracy = static_cast<int16_t>(I16(a, 15000, i));
        d.special1 = static_cast<int16_t>(I16(a, 16000, i));
        d.special2 = static_cast<int16_t>(I16(a, 17000, i));
        d.special3 = static_cast<int16_t>(I16(a, 18000, i));
        d.special4 = static_cast<int16_t>(I16(a, 19000, i));
        // A line index outside the table is no production line.
        if (d.kind == DEV_FACTORY_MACHINE && d.range == 1 && d.special3 >= 0 &&
            d.special3 < kProductionLineSlots) {
            // The line table is indexed by special3, so if two devices name the same line, the one
            // with the higher device number replaces the earlier entry.
            ProductionLineEntry& e = gProductionLine[d.special3];
            e.line = static_cast<uint16_t>(d.special3);
            e.device = static_cast<uint16_t>(i);
            e.effectiveness = static_cast<uint16_t>(d.effectiveness);
            e.accuracy = static_cast<uint16_t>(d.accuracy);
            e.special4 = static_cast<uint16_t>(d.special4);
        }
    }
}

void ConvertAircraft() {
    const uint8_t* a = gPlaneTypeArea;
    for (int32_t i = 0; i < kPlaneTypeSlots; ++i) {
        PlaneType& t = gPlaneType[i];
        Name(t.name, a, i);
        t.planeClass = U16(a, 10000, i);
        t.picture = static_cast<int16_t>(I16(a, 11000, i));
        t.maxAltitude = U16(a, 12000, i);
        t.speed = static_cast<int16_t>(I16(a, 13000, i));
        t.cruiseSpeed = static_cast<int16_t>(I16(a, 14000, i));
        t.climb = static_cast<int16_t>(I16(a, 15000, i));
        t.maneuver = static_cast<uint8_t>(U8(a, 16000, i));
        t.fuel = static_cast<int16_t>(I16(a, 16500, i));
        t.armor = static_cast<uint8_t>(U8(a, 17500, i));
        t.durability = static_cast<uint8_t>(U8(a, 18000, i));
        for (int32_t k = 0; k < 10; ++k) {
            // Ten values per type lie side by side in the column: slot 4 of type 3 is element 34,
            // at byte 18500 + 68 = 18568.
            t.devices[k] = U16(a, 18500, i * 10 + k);
            t.loadCounts[k] = static_cast<uint8_t>(U8(a, 28500, i * 10 + k));
            t.mountPosition[k] = static_cast<uint8_t>(U8(a, 33500, i * 10 + k));
        }
        t.load = static_cast<int16_t>(I16(a, 38500, i));
        t.availMonth = static_cast<uint8_t>(U8(a, 39500, i));
        t.availYear = static_cast<uint8_t>(U8(a, 40000, i));
        for (int32_t k = 0; k < 3; ++k) {
            // The six yearly figures come from two separate parts of the file: the columns at
            // 40500, 41000 and 41500 fill entries 3 to 5, and those at 52000, 52500 and 53000 fill
            // entries 0 to 2.
            t.yearOutput[3 + k] = static_cast<uint8_t>(U8(a, 40500 + 500 * static_cast<uint32_t>(k), i));
            t.yearOutput[k] = static_cast<uint8_t>(U8(a, 52000 + 500 * static_cast<uint32_t>(k), i));
        }
        t.repairMinutes = U16(a, 42000, i);
        t.fuelUse = static_cast<uint8_t>(U8(a, 43000, i));
        t.service = static_cast<uint8_t>(U8(a, 43500, i));
        t.upgradeType = static_cast<int16_t>(I16(a, 51000, i));
        t.endMonth = static_cast<uint8_t>(U8(a, 53500, i));
        t.endYear = static_cast<uint8_t>(U8(a, 54000, i));
        t.nextType = U16(a, 54500, i);
        t.prevType = U16(a, 55500, i);
        t.developPoints = 0;
    }
}

// Gives a side 1 secondary airfield without a parent the nearest primary airfield whose own parent
// is 502 to 505. It does nothing with the 1943/44 data, and leaves the parent alone when no
// airfield qualifies.
void AttachSecondaryAirfield(int32_t location) {
    if (Is43Data() || location < 1 || location >= kLocationSlots) return;
    Location& l = gLocation[location];
    if (l.side != 1 || l.type != LOC_SECONDARY_AIRFIELD || l.parent > 0) return;
    int32_t best = -1, bestDist = 0;
    // Only the places converted so far are candidates.
    for (int32_t j = 1; j < location; ++j) {
        const Location& p = gLocation[j];
        if (p.type != LOC_PRIMARY_AIRFIELD || p.parent < 502 || p.parent > 505) continue;
        int32_t d = MapDistance(l.x, l.y, p.x, p.y);
        // The strict comparison keeps the lower-numbered airfield when two are equally far away.
        if (best < 0 || d < bestDist) best = j, bestDist = d;
    }
    if (best > 0) {
        l.parent = static_cast<int16_t>(best);
        ForgetLocationLayout();
    }
}

void ConvertLocations() {
    const uint8_t* a = gLocationArea;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        LocationPos& pos = gLocationPos[i];
        HQDoctrine& hq = gHQDoctrine[i];
        // 1. The file's fields and the import defaults.
        Name(l.name, a, i);
        l.type = static_cast<int16_t>(U8(a, 120000, i));
        l.altType = static_cast<int16_t>(I16(a, 126000, i));
        l.x = static_cast<int16_t>(I16(a, 138000, i));
        l.y = static_cast<int16_t>(I16(a, 150000, i));
        for (int32_t k = 0; k < 10; ++k) {
            l.deviceSlot[k] = U16(a, 162000, i * 10 + k);
            l.deviceCount[k] = static_cast<uint8_t>(U8(a, 282000, i * 10 + k));
            l.slotOutput[k] = U16(a, 480000, i * 10 + k);
        }
        l.size = static_cast<int16_t>(I16(a, 342000, i));
        l.capacity = static_cast<int16_t>(U8(a, 354000, i));
        l.damage = static_cast<int16_t>(I16(a, 360000, i));
        l.reportedCapacity = static_cast<int16_t>(U8(a, 372000, i));
        l.reportedDamage = static_cast<int16_t>(I16(a, 378000, i));
        l.commDamage = static_cast<int16_t>(U8(a, 390000, i));
        l.fires = static_cast<int16_t>(I16(a, 396000, i));
        l.delay = static_cast<int16_t>(I16(a, 408000, i));
        l.parent = static_cast<int16_t>(I16(a, 432000, i));
        l.facilityName = static_cast<int16_t>(I16(a, 468000, i));
        l.serviceDamage = 0;
        // Stays at 1001 unless step 7 below finds the place known at the start.
        l.reconAge = 1001;
        l.aaSiteHost = 0;
        l.moveCount = 0;
        l.maxTargetRange = 1500;
        l.maxTargetDamage = 65;
        l.mandatoryTargetType = -1;
        hq.maxCloudCover = 70;
        hq.minMorale = 35;
        hq.primaryTargetType = 5;
        hq.computerControl = 0;
        // 2. Unplaced.
        if (l.x < 2 || l.y < 2) l.type = l.x = l.y = -1;
        // 3. Rail areas get a radius; radar sites their facility name.
        if (l.type == LOC_AREA && l.capacity > 1 && l.size < 200) l.size = 201;
        if (l.type == LOC_RADAR) l.facilityName = 21;
        // 4. Default capacities.
        if (l.capacity == 0) {
            if (l.type == LOC_PRIMARY_AIRFIELD)
                l.capacity = 4;
            else if (l.type == LOC_SECONDARY_AIRFIELD)
                l.capacity = 2;
            else if (l.x > 1 && l.y > 1 && l.delay == 0)
                l.capacity = 1;
            // With the 1940/41 data no place is left at capacity 0. With the 1943/44 data an
            // unplaced or delayed place that is no airfield keeps 0.
            if (!Is43Data() && l.capacity == 0) l.capacity = 1;
        }
        // 5. Active soon enough to be on the map.
        if (l.delay < 31) {
            // The live position is a copy separate from l.x and l.y. A place with a delay of 31 or
            // more keeps its coordinates in the record only.
            pos.x = l.x;
            pos.y = l.y;
        }
        // 6. Side and map symbol.
        int16_t side;
        // The side is decided by the parent as read from the file: a headquarters or airfield
        // under an attacker headquarters is side 0, and everything else, including unplaced
        // locations, becomes side 1.
        bool base = l.type == LOC_HQ || l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
        if (base && l.parent >= kFirstAttackerLocation) {
            side = 0;
            pos.iconType = l.type;
            l.altType = l.type;
            if (Is43Data()) {
                if (l.type == LOC_HQ) l.capacity = 1;
                if (l.type == LOC_PRIMARY_AIRFIELD) pos.iconType = l.altType = 8;
            }
        } else {
            side = 1;
            pos.iconType = l.type;
            if (Is43Data() && l.type == LOC_PRIMARY_AIRFIELD) pos.iconType = l.altType = 6;
            if (l.type == LOC_AREA && l.capacity > 1) pos.iconType = 25;
            if (Is43Data() && l.type == LOC_RADAR) l.facilityName = 21;
        }
        l.side = side;
        // 7. What the other side's intelligence knows at the start.
        int32_t draw = Random(99);
        // The last three tests stand outside the bracket, so places 923, 934 and 935 are known
        // whatever the draw, side, capacity or delay. Other places that fail keep the reported
        // values from the file.
        if ((draw < 90 && l.capacity > 0 && l.delay == 0 && side == 1) || i == 923 || i == 934 || i == 935) {
            l.reportedCapacity = l.capacity;
            l.reportedDamage = l.damage;
            if (l.type == LOC_AREA && l.capacity > 1) l.reportedRailDamage = l.damage;
            l.reconAge = static_cast<int16_t>(30 + Random(30));
        }
        // 8. Default size.
        if (l.size == 0 && l.type >= 0) {
            // Unplaced locations have type -1 and are kept out by the test above, so the table
            // below is not read with a negative index. For type 14 the size grows with capacity: 6
            // gives (3 + 2) * 10 = 50, and 16 or more gives 100.
            if (l.type == 14) {
                int32_t s = ((l.capacity / 2) + 2) * 10;
                if (s > 100) s = 100;
                if (s <= 0) s = 20;
                l.size = static_cast<int16_t>(s);
            } else if (l.type < kLocationTypeCount) {
                int32_t s = kBaseSize[l.type];
                if (l.type != 0 && l.type != 26 && l.capacity > 10) {
                    // Whole tens of capacity multiply the base size: type 8 with capacity 35 gets
                    // 3 * 10 = 30, and type 5 with capacity 25 gets 2 * 60 = 120, cut to 100.
                    // Types 0 and 26 are exempt because the cap would halve their 200.
                    s = (l.capacity / 10) * s;
                    if (s > 100) s = 100;
                }
                l.size = static_cast<int16_t>(s);
            }
        }
        // 9.
        pos.side = side;
        // Comes last because it tests the type and side settled above, and compares only with
        // lower-numbered places that have finished all these steps.
        AttachSecondaryAirfield(i);
    }
    gLocationCount = kLocationSlots - 1;
    ForgetLocationLayout();
    RebuildLocationIndex();
    AssignAreaParents();
    // The marker table is emptied before the loop below generates markers anew, so that none from
    // a previous game remain.
    std::memset(gMarker, 0, sizeof gMarker);
    gMarkerCount = 0;
    ForgetMarkerTableTop();
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        GenerateLocationMarkers(i);
        if (gLocation[i].type == LOC_HQ) gLocationPos[i].hidden = 1;
    }
    if (Is43Game()) NameRadarSites();
    // Has to follow the main loop, which sets computerControl to 0 for every location it converts.
    SetHQComputerControl();
}

// Gives each placed radar site the name of a nearby airfield or, failing that, a nearby area.
// Sites choose in table order, so an earlier site can take the name that a later one lies closer
// to.
void NameRadarSites() {
    static bool used[kLocationSlots];
    // The array is static and keeps its marks between calls, so without this a second import would
    // find names already taken.
    std::memset(used, 0, sizeof used);
    // The defender's placed airfields and areas, in table order: naming changes neither list.
    std::vector<int32_t> airfields, areas;
    for (int32_t j = 1; j < kLocationSlots; ++j) {
        const Location& l = gLocation[j];
        if (l.side != 1 || gLocationPos[j].x <= 0 || gLocationPos[j].y <= 0) continue;
        if (l.type == LOC_PRIMARY_AIRFIELD) airfields.push_back(j);
        if (l.type == LOC_AREA) areas.push_back(j);
    }
    auto nearest = [](int32_t site, const std::vector<int32_t>& candidates, int32_t limit) {
        const LocationPos& s = gLocationPos[site];
        int32_t best = -1, bestDist = 0;
        for (const int32_t j : candidates) {
            if (used[j]) continue;
            const LocationPos& p = gLocationPos[j];
            int32_t d = MapDistance(s.x, s.y, p.x, p.y);
            // The limit itself is excluded: an airfield at distance 49 qualifies for the limit of
            // 50, one at 50 does not. Equal distances go to the lower table number.
            if (d < limit && (best < 0 || d < bestDist)) best = j, bestDist = d;
        }
        return best;
    };
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        if (gLocation[i].type != LOC_RADAR || gLocationPos[i].x <= 0 || gLocationPos[i].y <= 0) continue;
        int32_t found = nearest(i, airfields, 50);
        if (found < 0) found = nearest(i, areas, 100);
        if (found < 0) continue;
        // One mark array serves both lists, so a place lends its name to at most one site.
        used[found] = true;
        std::memcpy(gLocation[i].name, gLocation[found].name, 20);
    }
}

void SetHQComputerControl() {
    // Mode 0 leaves the defender to a human, 1 the attacker and 2 both; with any other value the
    // computer runs every headquarters.
    bool defenderHuman = gControlMode == 0 || gControlMode == 2;
    bool attackerHuman = gControlMode == 1 || gControlMode == 2;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        if (gLocation[i].type != LOC_HQ) continue;
        bool human = i < kFirstAttackerLocation ? defenderHuman : attackerHuman;
        gHQDoctrine[i].computerControl = human ? 0 : 1;
    }
}

void ConvertGroup() {
    const uint8_t* a = gGroupArea;
    gPlayerProduction = 0;
    // Pilots join units here only as they are built, which keeps the index whole.
    const ScopedPilotGroupIndex pilotsByGroup;
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        // 1. The file's fields and the import defaults.
        Name(g.name, a, i);
        g.kind = U16(a, 40000, i);
        g.planeType = static_cast<int16_t>(I16(a, 44000, i));
        int32_t aceIndex = I32(a, 48000, i);
        g.hq = U16(a, 56000, i);
        g.base = static_cast<int16_t>(I16(a, 64000, i));
        for (int32_t k = 0; k < 10; ++k) {
            g.devices[k] = U16(a, 68000, i * 10 + k);
            g.deviceCounts[k] = static_cast<uint8_t>(U8(a, 108000, i * 10 + k));
            g.mountPosition[k] = static_cast<uint8_t>(U8(a, 128000, i * 10 + k));
        }
        g.morale = static_cast<uint8_t>(U8(a, 148000, i));
        g.experience = static_cast<uint8_t>(U8(a, 150000, i));
        int32_t ready = U8(a, 152000, i);
        int32_t repairing = U8(a, 154000, i);
        g.nationality = static_cast<uint8_t>(U8(a, 156000, i));
        g.arrivalDelay = U16(a, 158000, i);
        g.raid[0] = g.raid[1] = -1;
        g.interceptTarget = 0;
        g.groundKills = 0;
        g.alertType = 2;
        g.alertFlag = g.specialLoad = g.savedDevice = g.savedSlot = g.savedCount = 0;
        g.tankSlot = 9;
        // Guards every later lookup in the aircraft table; a group with a type outside it gets
        // range 0 and skips the variant step.
        bool typed = g.planeType >= 1 && g.planeType < kPlaneTypeSlots;
        g.range = typed ? static_cast<uint16_t>(gPlaneType[g.planeType].fuel) : 0;
        // 2. Axis units attack in 1940/41 and defend in 1943/44.
        bool axis = IsAxisNationality(g.nationality);
        // For example, an Axis unit is side 0 with the 1940/41 data and side 1 with the 1943/44
        // data, and an Allied unit is the reverse.
        g.side = static_cast<uint16_t>(axis == Is43Data() ? 1 : 0);
        // 3. Generated experience and morale.
        if (g.experience == 0 && g.planeType >= 1) {
            int32_t exp, mor;
            if (!axis) {
                bool fresh = typed && gPlane[g.planeType].planeType < 1;
                exp = (fresh ? 65 : 55) + Random(15);
                mor = (fresh ? 60 : 50) + Random(20);
            } else if (g.nationality == NAT_GERMAN && Is43Data()) {
                exp = 70 + Random(10);
                mor = 65 + Random(20);
            } else if (g.nationality == NAT_GERMAN && g.kind == UNIT_GRUPPE) {
                exp = 70 + Random(10);
                mor = 75 + Random(15);
            } else if (g.nationality == NAT_GERMAN) {
                exp = 80 + Random(10);
                mor = 80 + Random(10);
            } else {
                exp = 40 + Random(15);
                mor = 50 + Random(20);
            }
            g.experience = static_cast<uint8_t>(exp);
            g.morale = static_cast<uint8_t>(mor);
        }
        // 4. Most units start from a strength drawn by role.
        if (Random(99) < 75) ready = repairing = 0;
        if (ready == 0 && repairing == 0 && g.planeType >= 1) {
            // The file's strength survives only if the draw above spares it and it is not 0. Role
            // 0 has 40 planes: 10 + Random(11) are repairing and the rest are ready, so the total
            // stays 40. A role outside 0 to 8 leaves both at 0.
            int32_t role = GetGroupRole(i);
            if (role >= 0 && role <= 8) {
                int32_t c = kRoleSize[role];
                repairing = c / 4 + Random(static_cast<uint32_t>(c / 4 + 1));
                ready = c - repairing;
            }
        }
        *PlanesByStatusRef(g, PLANE_READY) = static_cast<uint8_t>(ready);
        *PlanesByStatusRef(g, PLANE_REPAIRING) = static_cast<uint8_t>(repairing);
        // 5. Command, leader.
        if (g.hq == 0 && g.base >= 0 && g.base < kLocationSlots)
            g.hq = static_cast<uint16_t>(gLocation[g.base].parent);
        // The leader is a pilot slot reached through the ace table, so ConvertAces must have run.
        // An index outside the table gives 0, no leader.
        g.leader = aceIndex >= 0 && aceIndex < kAceSlots ? gAce[aceIndex].pilot : 0;
        g.typeChosen = 0;
        gLastDay = 0;
        // 6. Fighter variants fly as their base type with the variant's bombs.
        if (Is43Game() && typed && g.planeType >= 400 &&
            gPlaneType[g.planeType].planeClass == CLASS_FIGHTER) {
            // A variant whose previous type lies outside 201 to 399 keeps its own type. The type
            // is replaced before the bomb load is set and before step 7 builds the unit.
            int32_t prev = gPlaneType[g.planeType].prevType;
            if (prev >= 201 && prev <= 399) {
                g.planeType = static_cast<int16_t>(prev);
                SetGroupBombLoad(i);
            }
        }
        // 7.
        if (g.arrivalDelay < 800) BuildGroup(i);
        // Runs for every group, including those arriving too late to be built now, and after the
        // last change to the group's type and load.
        IndexGroupDevices(i);
    }
}

bool GroundWarActive() {
    int32_t id = gScenarioId;
    return id < 100 || id == 101 || id == 108 || id == 109;
}

// A valid parameter file decides alone: if it has no block for the scenario the result is 36000,
// without trying the per-scenario figures below, which apply only when the file is absent.
int32_t GetIndustryBase() {
    if (ScenarioFileValid()) {
        const uint8_t* b = GetScenarioOptions(gScenarioId);
        return b ? ScenarioBlockI32(b, SB_INDUSTRY_BASE) : 36000;
    }
    if (!Is43Game()) return 8500;
    if (gScenarioId == 105 || gScenarioId == 106) return 43000;
    if (gScenarioId == 104 || gScenarioId == 110) return 40000;
    return 36000;
}

uint16_t GetScoreToWin() {
    static const int32_t kDays[11] = {0, 0, 42, 42, 7, 7, 42, 42, 0, 0, 0};
    static const int32_t kShort[11] = {75, 0, 20, 24, 24, 17, 26, 26, 0, 0, 11};
    static const int32_t kLong[11] = {75, 0, 24, 28, 24, 17, 48, 30, 0, 0, 11};
    // Picks the column of the three tables. Scenarios 101 to 110 use 1 to 10 and any other 1943/44
    // scenario uses 0; the earlier game borrows column 4 for a last day above 29 and column 1
    // otherwise, which gives 24 or 0.
    int32_t k;
    if (Is43Game())
        k = gScenarioId >= 101 && gScenarioId <= 110 ? gScenarioId - 100 : 0;
    else
        k = gLastDay > 29 ? 4 : 1;
    // Scenario 106, for instance, needs 26 when the last day is below 42 and 48 from day 42 on.
    int32_t score = gLastDay < kDays[k] ? kShort[k] : kLong[k];
    if (!ScenarioFileValid()) return static_cast<uint16_t>(score);
    if (const uint8_t* b = GetScenarioOptions(gScenarioId))
        score = gLastDay < ScenarioBlockI32(b, SB_CAMPAIGN_DAYS) ? ScenarioBlockI32(b, SB_WIN_SCORE_SHORT)
                                                                 : ScenarioBlockI32(b, SB_WIN_SCORE);
    // Reached only with a valid parameter file, and it overrides the block's figures: in 1940 and
    // 1941 a last day below 28 gives a score of 0.
    if ((gYear == 40 || gYear == 41) && gLastDay < 28) score = 0;
    return static_cast<uint16_t>(score);
}
