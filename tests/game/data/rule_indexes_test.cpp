// Every record index that a simulation or computer-player rule names must hold
// a record of the kind the rule expects, in each data set the rule runs on.
// The table says which rule wants the index, so a failure names what breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/setup/scenario_import.h"

#include "record_fixture.h"

namespace {

// One bit for each data set, so a rule row can name several sets at once and a test can check its
// own set with a single AND. The combined values are plain unions: S4041 is 3, S4344 is 12 and
// SAll is 15.
enum Sets : unsigned {
    S40 = 1,
    S41 = 2,
    S43 = 4,
    S44 = 8,
    S4041 = S40 | S41,
    S4344 = S43 | S44,
    SAll = S4041 | S4344,
};

// What a rule expects to find at an index. The kind also decides which table the index points
// into: places, air units, aircraft types or devices. Each value needs its own case in Holds,
// because a kind without one falls through to false there and fails every row that uses it.
enum class Kind {
    DefenderHq,       // a headquarters of the defender
    AttackerHq,       // a headquarters of the attacker
    OwnCommand,       // a headquarters the command lookup returns for itself
    CommandWithUnits, // an own command that units belong to
    UnitOffAvalanche, // a command with a unit based outside the Avalanche map
    DefenderPlace,    // a placed record of the defender
    ParentlessArea,   // an area with no parent, outside every larger area
    Airfield,         // a primary or secondary airfield
    AttackerAirfield, // a primary airfield of the attacker
    Unit,             // an air unit in use
    EmptyUnit,        // kept empty (with the rows it goes with)
    FlyableType,      // an aircraft type with the performance a rule flies
    JetType,          // a flyable jet fighter
    DayFighterType,   // a flyable fighter that flies by day (not a night fighter)
    Flak,
    Balloon,
    Bomb, // a bomb with a load cost
    Navigation,
    AirRadar,
    RadarDetector,
    DropTank,
    Rocket,    // a rocket load with a load cost
    Equipment, // a troop equipment with a combat value
    Named,     // a device in use, whatever its kind
};

// One row of the table. An index may stand in several rows, and each row is tested by itself: in
// 1943/44, 2501 must be an attacker headquarters, its own command and a command with units. The
// same index may also need different kinds in different sets, as device 90 does: navigation in
// 1940/41, troop equipment in 1943/44.
struct RuleIndex {
    // Both ends are tested, so a single index is written with first equal to last.
    int first, last; // an inclusive range of indexes
    // A union of Sets bits; the row is skipped for a data set whose bit is missing.
    unsigned sets;
    Kind kind;
    // Printed after the failing index, so it should say which rule would break.
    const char* rule;
};

// clang-format off
const RuleIndex kRuleIndexes[] = {
    // Places and commands.
    {495, 496, S4344, Kind::DefenderHq, "ground commands of Italy and the west, parents of divisions"},
    {501, 508, SAll, Kind::DefenderHq, "defender headquarters with doctrine presets and alert radii"},
    {501, 501, S4041, Kind::OwnCommand, "top of the reaction-delay chain"},
    {502, 505, S4041, Kind::CommandWithUnits, "sector headquarters: scoring, scramble and radio-activity alerts"},
    {506, 507, S4041, Kind::OwnCommand, "further headquarters: reaction delay and reconnaissance counts"},
    {502, 504, S4344, Kind::CommandWithUnits, "alert headquarters and air fleets of the defender"},
    {507, 508, S4344, Kind::CommandWithUnits, "alert headquarters; 508 takes the groups of captured fields"},
    {1001, 1001, SAll, Kind::DefenderPlace, "the live action map opens centred on it"},
    {228, 228, S4344, Kind::DefenderPlace, "its side moves the British tactical commands forward"},
    {349, 349, S4344, Kind::DefenderPlace, "its side moves the American tactical commands forward"},
    {368, 368, S4344, Kind::DefenderPlace, "its side lets the Twelfth Air Force attack radar"},
    {2197, 2197, S4344, Kind::DefenderPlace, "its capture timer holds back a second southern-France invasion"},
    {2319, 2319, S4344, Kind::DefenderPlace, "its loss brings the southern-France invasion forward"},
    {461, 479, S4344, Kind::Airfield, "airfields a campaign capture leaves alone"},
    {923, 923, S4344, Kind::DefenderPlace, "always reported in full to the attacker"},
    {934, 935, S4344, Kind::DefenderPlace, "always reported in full to the attacker"},
    {2004, 2004, S44, Kind::ParentlessArea, "the town Nachtjagd III starts damaged"},
    {8, 8, S4344, Kind::Airfield, "garrison base of the flak moves"},
    {87, 87, S4344, Kind::Airfield, "garrison base of the flak moves"},
    {152, 152, S4344, Kind::Airfield, "garrison base of the flak moves"},
    {156, 156, S4344, Kind::Airfield, "garrison base of the flak moves"},
    {159, 159, S4344, Kind::Airfield, "garrison base of the flak moves"},
    {161, 161, S4344, Kind::Airfield, "garrison base of the flak moves"},
    {2501, 2515, S4041, Kind::AttackerHq, "attacker commands of the fleet table"},
    {2501, 2501, S4041, Kind::OwnCommand, "air fleet: the escorts come from the lead's fleet"},
    {2506, 2506, S4041, Kind::OwnCommand, "air fleet: the escorts come from the lead's fleet"},
    {2511, 2511, S4041, Kind::OwnCommand, "air fleet of the northern bases"},
    {2513, 2514, S4041, Kind::OwnCommand, "reconnaissance and night-bomber commands"},
    {2501, 2501, S4041, Kind::CommandWithUnits, "attacker raid planning (Luftflotte 2)"},
    {2506, 2506, S4041, Kind::CommandWithUnits, "attacker raid planning (Luftflotte 3)"},
    {2511, 2511, S4041, Kind::CommandWithUnits, "attacker raid planning from the northern bases"},
    {2514, 2514, S4041, Kind::CommandWithUnits, "night-bomber raid planning and the 1941 refit"},
    {2676, 2677, S4041, Kind::AttackerAirfield, "northern bases for raids north of 53.9N"},
    {2501, 2537, S4344, Kind::AttackerHq, "attacker commands of the set-ups, advances and captures"},
    {2501, 2503, S4344, Kind::OwnCommand, "day and night raid planning, targets of the set-ups"},
    {2519, 2520, S4344, Kind::OwnCommand, "Mediterranean raid planning, Italian captures, Foggia night bombers"},
    {2525, 2526, S4344, Kind::OwnCommand, "commands the day and introductory scenarios keep"},
    {2528, 2528, S4344, Kind::OwnCommand, "capture command of the western front"},
    {2531, 2531, S4344, Kind::OwnCommand, "Balkans raid planning by its own regions and target types"},
    {2534, 2537, S4344, Kind::OwnCommand, "invasion, Mediterranean and fighter commands with mandatory targets"},
    {2501, 2501, S4344, Kind::CommandWithUnits, "Eighth Air Force raid planning"},
    {2503, 2503, S4344, Kind::CommandWithUnits, "night raid planning and the night scenarios"},
    {2519, 2519, S4344, Kind::CommandWithUnits, "Mediterranean raid planning"},
    {2534, 2537, S4344, Kind::CommandWithUnits, "invasion, Mediterranean and fighter-sweep raid planning"},
    {2502, 2502, S44, Kind::CommandWithUnits, "Fifteenth Air Force raid planning"},
    {2520, 2520, S44, Kind::CommandWithUnits, "Foggia night bombers"},
    {2528, 2528, S44, Kind::CommandWithUnits, "Big Week keeps the units of XIX TAC"},
    {2536, 2536, S43, Kind::UnitOffAvalanche, "Avalanche delays the units based off its map"},
    {2584, 2584, S4344, Kind::AttackerAirfield, "held off the map in 1943"},
    {2594, 2594, S4344, Kind::AttackerAirfield, "held off the map in 1943"},
    // Air units.
    {714, 714, S4344, Kind::Unit, "re-equipped in January 1944"},
    {721, 721, S4344, Kind::Unit, "re-equipped in February 1944"},
    {794, 794, S4344, Kind::Unit, "re-equipped in June 1944"},
    {719, 719, S4344, Kind::Unit, "withdrawn to Fighter Command in November 1943"},
    {768, 769, S4344, Kind::Unit, "withdrawn to Fighter Command in November 1943"},
    {756, 756, S4344, Kind::Unit, "refit schedule"},
    {1367, 1367, S4344, Kind::Unit, "converts from type 316 to 317"},
    {1386, 1386, S4344, Kind::EmptyUnit, "wing parent of the pilot spread (with 1470-1496)"},
    {1388, 1388, S4344, Kind::EmptyUnit, "wing parent of the pilot spread (with 1470-1496)"},
    {1392, 1393, S4344, Kind::EmptyUnit, "wing parent of the pilot spread (with 1470-1496)"},
    {1395, 1395, S4344, Kind::EmptyUnit, "wing parent of the pilot spread (with 1470-1496)"},
    {1403, 1404, S4344, Kind::EmptyUnit, "wing parent of the pilot spread (with 1470-1496)"},
    {1470, 1496, S4344, Kind::EmptyUnit, "sub-groups of the pilot spread"},
    // Aircraft types.
    {1, 2, S4041, Kind::FlyableType, "defender fallback plane pools"},
    {4, 5, S4041, Kind::FlyableType, "defender fallback plane pools"},
    {206, 206, S4041, Kind::FlyableType, "default type of the over-target time"},
    {5, 8, S4041, Kind::FlyableType, "may scramble while the unit's other planes are out"},
    {8, 8, S4344, Kind::FlyableType, "upgrade override"},
    {11, 11, S4344, Kind::FlyableType, "rocket fighter"},
    {20, 20, S4344, Kind::FlyableType, "rocket fighter"},
    {22, 22, S4344, Kind::FlyableType, "rocket fighter"},
    {25, 25, S4344, Kind::FlyableType, "rocket fighter, 24 rockets in 1945"},
    {81, 85, S4344, Kind::DayFighterType,
     "day Zerstoerer: four rockets, Me 262 conversion, unit-screen family, bomber bounce; 81 pool type"},
    {166, 166, S4344, Kind::FlyableType, "defender pool type of the 1944 scenarios"},
    {176, 176, S4344, Kind::JetType, "jet fighter of the jet-age campaign"},
    {179, 179, S4344, Kind::JetType, "jet fighter of the jet-age campaign"},
    {58, 58, S4344, Kind::FlyableType, "type group 714 keeps in its January re-equipment"},
    {62, 62, S4344, Kind::FlyableType, "type group 794 keeps in its June re-equipment"},
    {68, 68, S4344, Kind::FlyableType, "type group 721 keeps in its February re-equipment"},
    {202, 202, S4344, Kind::FlyableType, "upgrade rule: American units go to 209"},
    {209, 209, S4344, Kind::FlyableType, "upgrade rule target"},
    {216, 216, S4344, Kind::FlyableType, "upgrade rule: night fighters of Bomber Command"},
    {295, 296, S4344, Kind::FlyableType, "upgrade rule: non-American units go to 341"},
    {308, 308, S4344, Kind::FlyableType, "upgrade rule of the Eighth Air Force"},
    {325, 330, S4344, Kind::FlyableType, "upgrade rule: American units go to 320"},
    {332, 333, S4344, Kind::FlyableType, "upgrade rule: American units go to 320"},
    {203, 203, S4344, Kind::FlyableType, "refit schedule row"},
    {205, 206, S4344, Kind::FlyableType, "attacker pool type; refit rows"},
    {208, 208, S4344, Kind::FlyableType, "type of the January and February 1944 re-equipment"},
    {212, 212, S4344, Kind::FlyableType, "type of the June 1944 re-equipment"},
    {224, 225, S4344, Kind::FlyableType, "night-scenario pool types"},
    {227, 228, S4344, Kind::FlyableType, "attacker pool types"},
    {231, 232, S4344, Kind::FlyableType, "stream types split three planes at a time"},
    {235, 235, S4344, Kind::FlyableType, "default type of the over-target time"},
    {257, 258, S4344, Kind::FlyableType, "heavy bombers that join the Fifteenth Air Force"},
    {282, 283, S4344, Kind::FlyableType, "heavy bombers that join the Fifteenth Air Force"},
    {286, 287, S4344, Kind::FlyableType, "heavy bombers that join the Fifteenth Air Force"},
    {306, 306, S4344, Kind::FlyableType, "attacker pool type"},
    {312, 312, S4344, Kind::FlyableType, "default type of the over-target time"},
    {314, 317, S4344, Kind::FlyableType, "attacker pool and upgrade types"},
    {320, 321, S4344, Kind::FlyableType, "attacker pool and upgrade types"},
    {341, 341, S4344, Kind::FlyableType, "upgrade override"},
    {350, 351, S4344, Kind::FlyableType, "refit schedule rows"},
    {407, 407, S4344, Kind::FlyableType, "variant pool type"},
    {411, 411, S4344, Kind::FlyableType, "variant pool type"},
    // Devices.
    {13, 13, SAll, Kind::Bomb, "the bomb-load mark of a fighter bomber"},
    {28, 28, S4041, Kind::Bomb, "night bomb load"},
    {41, 41, S4344, Kind::RadarDetector, "refit device"},
    {48, 49, S4344, Kind::AirRadar, "refit devices; 48 exempts night fighters"},
    {54, 54, S4344, Kind::Navigation, "refit device"},
    {55, 56, SAll, Kind::Navigation, "navigation aids and radar-site markers"},
    {60, 60, SAll, Kind::Navigation, "navigation aid of the high raids"},
    {90, 92, S4041, Kind::Navigation, "navigation aids of the night bombers"},
    {90, 93, S4344, Kind::Equipment, "troop equipment; 90 and 91 refill troop units"},
    {61, 69, SAll, Kind::Flak, "flak pools and troop flak slots"},
    {71, 71, SAll, Kind::Flak, "flak pools"},
    {70, 70, SAll, Kind::Balloon, "balloon barrages"},
    {76, 76, SAll, Kind::Rocket, "rocket loads"},
    {84, 84, S4344, Kind::DropTank, "refit device"},
    {98, 100, SAll, Kind::Named, "ground-equipment stocks and daily outputs"},
    {103, 104, S4041, Kind::Named, "ground-equipment output that changes in June 1941"},
    {189, 189, S4344, Kind::Navigation, "refit device"},
    {192, 192, S4344, Kind::Named, "device a refit adds"},
    {194, 194, S4344, Kind::AirRadar, "airborne radar the other side hears"},
};
// clang-format on

struct SetCase {
    // Used both in failure messages and as the suffix of the test name, so it must be unique and
    // hold only letters, digits and underscores, as googletest requires.
    const char* name;
    // Fills the record tables for this set. The tests assert its result before they read a record.
    bool (*load)();
    // Two digits, as gYear holds it. A value of 43 or more also selects the 1943/44 game and turns
    // on the growth checks.
    int year;
    // Exactly one of S40, S41, S43 and S44, to be matched against the union in each row.
    unsigned bit;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// SetCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

// Tells a place in use from an empty record. A zeroed record has type 0, which passes the first
// test, so the position or the delay has to decide.
bool Placed(const Location& l) {
    // A place without a map position still counts while it has a delay: x = 0 with delay = 30 is
    // placed, x = 0 with delay = 0 is not.
    return l.type >= 0 && (l.x > 0 || l.delay > 0);
}

// The command a unit belongs to: of its base, else of its headquarters.
int UnitCommand(const Group& g) {
    // Base 0 and negative bases both count as no base, and then the headquarters decides.
    return g.base >= 1 ? GetLocationCommand(g.base) : GetLocationCommand(g.hq);
}

// Searches the unit table for a unit in use whose command, as UnitCommand finds it, is the given
// one. With offAvalanche set, such a unit counts only if its base also lies outside the Avalanche
// map; units inside are passed over and the search goes on.
bool HasUnits(int command, bool offAvalanche) {
    for (int i = 1; i < kGroupSlots; ++i) {
        const Group& g = gGroup[i];
        // A plane type below 1 marks an empty slot. It is tested first so that the zeroed base and
        // headquarters of an empty slot are not looked up.
        if (g.planeType < 1 || UnitCommand(g) != command) continue;
        if (!offAvalanche) return true;
        const Location& b = gLocation[g.base];
        // The map's edges belong to the map: a base at (500, 700) is inside, one at (499, 700) is
        // outside. One coordinate out of range is enough. A unit without a base does not count,
        // whatever its headquarters.
        if (g.base >= 1 && (b.x < 500 || b.x > 1250 || b.y < 700 || b.y > 1500)) return true;
    }
    return false;
}

// Every value must be set, so a type that is only partly filled in fails just as an empty one
// does. The picture number has to lie from 1 to 199.
bool Flyable(int t) {
    const PlaneType& p = gPlaneType[t];
    return p.speed > 0 && p.cruiseSpeed > 30 && p.climb > 0 && p.fuel > 0 && p.durability > 0 &&
           p.picture >= 1 && p.picture <= 199;
}

// The name is tested as well as the kind, so a zeroed record never passes, even for a kind whose
// value is 0.
bool DeviceOf(int d, int16_t kind) {
    return gDevice[d].name[0] != 0 && gDevice[d].kind == kind;
}

// Decides whether the record at index i is of the given kind. The side is read only for the two
// headquarters kinds; the other kinds that care about a side compare it with a fixed value, 1 for
// the defender and 0 for the attacker.
bool Holds(int i, Kind kind, int side) {
    // Bound for every kind but read only by the place kinds; for the others i is an index into the
    // unit, aircraft type or device table.
    const Location& l = gLocation[i];
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a kind added without a test.
    switch (kind) {
    case Kind::DefenderHq:
    case Kind::AttackerHq:
        return l.type == LOC_HQ && l.side == side && l.name[0] != 0;
    case Kind::OwnCommand:
        // A headquarters that the lookup resolves to some other command fails here, even though
        // its type is right.
        return l.type == LOC_HQ && GetLocationCommand(i) == i;
    case Kind::CommandWithUnits:
        return l.type == LOC_HQ && GetLocationCommand(i) == i && HasUnits(i, false);
    case Kind::UnitOffAvalanche:
        // The lookup is not compared with i here, but HasUnits counts only units whose command
        // resolves to i, so the match is still needed.
        return l.type == LOC_HQ && HasUnits(i, true);
    case Kind::DefenderPlace:
        return Placed(l) && l.side == 1 && l.name[0] != 0;
    case Kind::ParentlessArea: {
        // The parent must be exactly 0; a record with parent -1 fails too.
        if (l.type != LOC_AREA || l.parent != 0 || !Placed(l)) return false;
        for (int j = 1; j < kLocationSlots; ++j) {
            const Location& b = gLocation[j];
            // Only strictly larger areas can enclose this one, so a neighbour of equal size is
            // ignored however close it lies. Areas with a negative x are left out as well.
            if (j == i || b.type != LOC_AREA || b.size <= l.size || b.x < 0) continue;
            // The radius is a hundredth of the size, rounded down, and squares are compared to
            // avoid a root. A size of 250 gives r = 2: an offset of (2, 0) gives 4 <= 4 and is
            // inside, while (2, 1) gives 5 and is outside.
            const int dx = b.x - l.x, dy = b.y - l.y, r = b.size / 100;
            if (dx * dx + dy * dy <= r * r) return false;
        }
        return true;
    }
    case Kind::Airfield:
        // The side is not tested, so a field of either side will do.
        return Placed(l) && (l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD);
    case Kind::AttackerAirfield:
        return Placed(l) && l.type == LOC_PRIMARY_AIRFIELD && l.side == 0;
    case Kind::Unit:
        // The same test for a unit in use as in HasUnits.
        return gGroup[i].planeType >= 1;
    case Kind::EmptyUnit:
        // Exactly 0, not merely below 1: a negative plane type satisfies neither this kind nor
        // Unit.
        return gGroup[i].planeType == 0;
    case Kind::FlyableType:
        return Flyable(i);
    case Kind::JetType:
        return Flyable(i) && gPlaneType[i].planeClass == CLASS_JET_FIGHTER;
    case Kind::DayFighterType:
        // The class must match exactly, so a type of any other class fails here even if it is
        // flyable.
        return Flyable(i) && gPlaneType[i].planeClass == CLASS_FIGHTER;
    case Kind::Flak:
        return DeviceOf(i, DEV_FLAK);
    case Kind::Balloon:
        return DeviceOf(i, DEV_BALLOON);
    case Kind::Bomb:
        return DeviceOf(i, DEV_GP_BOMB) && gDevice[i].loadCost > 0;
    case Kind::Navigation:
        return DeviceOf(i, DEV_NAVIGATION);
    case Kind::AirRadar:
        return DeviceOf(i, DEV_AIRCRAFT_RADAR);
    case Kind::RadarDetector:
        return DeviceOf(i, DEV_RADAR_DETECTOR);
    case Kind::DropTank:
        return DeviceOf(i, DEV_DROP_TANK);
    case Kind::Rocket:
        // The device kind is not compared; a name and a load cost decide.
        return gDevice[i].name[0] != 0 && gDevice[i].loadCost > 0;
    case Kind::Equipment:
        // For troop equipment the combat value is read from effectiveness.
        return gDevice[i].name[0] != 0 && gDevice[i].effectiveness > 0;
    case Kind::Named:
        return gDevice[i].name[0] != 0;
    }
    return false;
}

// This does not derive from RecordTest, so no SetUp clears the tables. Each test must do that
// itself before it loads a set.
class RuleIndexes : public ::testing::TestWithParam<SetCase> {};

TEST_P(RuleIndexes, EveryNamedIndexHoldsItsKind) {
    const SetCase& c = GetParam();
    // Must come before the load and before the selections below. Records left from the set tested
    // earlier could otherwise satisfy a row, and clearing later would put gGameSelect back to 0.
    ClearTestRecordTables();
    gDataSet43 = 0;
    gGameSelect = c.year >= 43 ? 1 : 0;
    gYear = static_cast<int16_t>(c.year);
    // The folders have to be known before the loader runs.
    SetDataFolders(KSV_RUNTIME_DIR, "");
    // A fatal check: without the data every row would fail, and the one message that names the set
    // would be lost among them. The other sets still run.
    ASSERT_TRUE(c.load()) << c.name << " is not built";
    for (const RuleIndex& r : kRuleIndexes) {
        // For the 1943 set the bit is 4: a row for S4344 gives 12 & 4 = 4 and is tested, a row for
        // S4041 gives 3 & 4 = 0 and is skipped.
        if ((r.sets & c.bit) == 0) continue;
        const int side = r.kind == Kind::DefenderHq ? 1 : 0;
        // The check inside is not fatal, so one run lists every bad index of every row.
        for (int i = r.first; i <= r.last; ++i)
            EXPECT_TRUE(Holds(i, r.kind, side)) << "index " << i << ": " << r.rule;
    }
}

// One record for each town: a second area at the same point would split the
// damage a rule does to it.
TEST_P(RuleIndexes, NoAreaIsHeldTwice) {
    const SetCase& c = GetParam();
    ClearTestRecordTables();
    gGameSelect = c.year >= 43 ? 1 : 0;
    gYear = static_cast<int16_t>(c.year);
    SetDataFolders(KSV_RUNTIME_DIR, "");
    ASSERT_TRUE(c.load()) << c.name << " is not built";
    // Only areas with a positive x are collected. Records without a position share the same empty
    // coordinates and would be reported as duplicates of each other.
    std::vector<int> areas;
    for (int i = 1; i < kLocationSlots; ++i)
        if (gLocation[i].type == LOC_AREA && gLocation[i].x > 0) areas.push_back(i);
    // Starting b just after a compares each pair once and never an area with itself.
    for (size_t a = 0; a < areas.size(); ++a)
        for (size_t b = a + 1; b < areas.size(); ++b) {
            const Location& p = gLocation[areas[a]];
            const Location& q = gLocation[areas[b]];
            // Both coordinates must agree to count as the same town: (10, 20) and (10, 21) are two
            // places. A failure names both indexes.
            EXPECT_FALSE(p.x == q.x && p.y == q.y) << areas[a] << " and " << areas[b];
        }
}

// Retooling reads a machine's line kind and the 1943/44 factories grow by each
// machine's growth chance: an aircraft line's engine and parts machines must be
// of their kinds, or those rules never act.
TEST_P(RuleIndexes, AircraftLinesUseEngineAndPartsMachinesThatCanGrow) {
    const SetCase& c = GetParam();
    ClearTestRecordTables();
    gGameSelect = c.year >= 43 ? 1 : 0;
    gYear = static_cast<int16_t>(c.year);
    SetDataFolders(KSV_RUNTIME_DIR, "");
    ASSERT_TRUE(c.load()) << c.name << " is not built";
    // Counts the aircraft lines found, for the check at the end.
    int lines = 0;
    for (int d = 1; d < 500; ++d) {
        const Device& line = gDevice[d];
        // For a factory machine, range holds the line kind: 1 is an aircraft line, 2 an engine
        // machine and 3 a parts machine. Only the aircraft lines are followed from here.
        if (line.kind != DEV_FACTORY_MACHINE || line.range != 1) continue;
        ++lines;
        // On an aircraft line, effectiveness and accuracy hold device indexes: the first names its
        // engine machine, the second its parts machine. Each is paired with the line kind that
        // machine must have.
        const struct {
            int device;
            int16_t kind;
        } parts[] = {{line.effectiveness, 2}, {line.accuracy, 3}};
        for (const auto& part : parts) {
            // Fatal because the value is used as an index straight after. Index 0 is refused too,
            // so a line that names no engine or parts machine fails.
            ASSERT_TRUE(part.device > 0 && part.device < 500) << line.name;
            const Device& m = gDevice[part.device];
            EXPECT_EQ(m.kind, DEV_FACTORY_MACHINE) << line.name << " uses " << m.name;
            EXPECT_EQ(m.range, part.kind) << line.name << " uses " << m.name;
            // For machines, penetration holds the growth chance. It is required only in 1943/44,
            // since the 1940/41 factories do not grow by it.
            if (c.year >= 43) {
                EXPECT_GT(m.penetration, 0) << m.name;
            }
        }
        // The aircraft line must be able to grow itself, not only the machines it uses.
        if (c.year >= 43) {
            EXPECT_GT(line.penetration, 0) << line.name;
        }
    }
    // Without this the test would pass on a set in which no aircraft line was found, having
    // checked nothing.
    EXPECT_GT(lines, 0);
}

// Runs each of the three tests once for each data set, twelve runs in all. A new set needs its own
// bit in Sets, and that bit in every row that applies to it.
INSTANTIATE_TEST_SUITE_P(Sets, RuleIndexes,
                         ::testing::Values(SetCase{"set1940", LoadScenarioData40, 40, S40},
                                           SetCase{"set1941", LoadScenarioData41, 41, S41},
                                           SetCase{"set1943", LoadScenarioData43, 43, S43},
                                           SetCase{"set1944", LoadScenarioData44, 44, S44}),
                         [](const ::testing::TestParamInfo<SetCase>& i) {
                             // Replaces googletest's default numbering, so a run is named after
                             // its set, as in Sets/RuleIndexes.NoAreaIsHeldTwice/set1943.
                             return std::string(i.param.name);
                         });

} // namespace
