// Imports the four built scenario sets from the runtime data folder and
// checks that every record index the rules rely on holds the right kind of
// record, and that no rule meets an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/flak.h"
#include "game/sim/air/jamming.h"
#include "game/sim/day_cycle.h"
#include "ui/kit/loading_screen.h"

#include "tests/game/data/record_fixture.h"

namespace {

struct SetCase {
    const char* name;
    bool (*load)();
    int year;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << "set" << c.name;
}

class BuiltSet : public ::testing::TestWithParam<SetCase> {
  protected:
    void SetUp() override {
        ClearTestRecordTables();
        const SetCase& c = GetParam();
        gDataSet43 = 0;
        gScenarioSetupWords[0] = gScenarioSetupWords[1] = 0;
        gGameSelect = c.year >= 43 ? 1 : 0;
        gYear = static_cast<int16_t>(c.year);
        SetDataFolders(KSV_RUNTIME_DIR, "");
        AdvanceLoadingBar(0);
        loaded_ = c.load();
        loadingBar_ = LoadingBarPercent();
    }
    bool Is43() const { return GetParam().year >= 43; }
    // The type carries a device of the given kind weaker than the refit device.
    bool CanTake(int type, int device) const {
        const PlaneType& p = gPlaneType[type];
        for (int k = 0; k < 10; ++k) {
            const Device& d = gDevice[p.devices[k]];
            if (p.devices[k] > 0 && p.loadCounts[k] > 0 && d.kind == gDevice[device].kind &&
                d.effectiveness < gDevice[device].effectiveness)
                return true;
        }
        return false;
    }
    const Location& L(int i) const { return gLocation[i]; }
    bool Flyable(int t) const {
        const PlaneType& p = gPlaneType[t];
        return p.speed > 0 && p.cruiseSpeed > 30 && p.climb > 0 && p.fuel > 0 && p.durability > 0 &&
               p.picture >= 1 && p.picture <= 199;
    }
    // Days from 1 January 1940 (two-digit years).
    static int DayNumber(int day, int month, int year) {
        static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        int y = 1900 + year, n = 0;
        for (int k = 1940; k < y; ++k)
            n += (k % 4 == 0) ? 366 : 365;
        return n + before[(month - 1) % 12] + (month > 2 && y % 4 == 0) + day - 1;
    }
    // The type is in service on the block's start date: its first month is not later. The Jet
    // Age set-up brings the Me 262 and the Me 163 forward to January 1944.
    static bool InService(int t, const uint8_t* b) {
        int month = gPlaneType[t].availMonth, year = gPlaneType[t].availYear;
        if (ScenarioBlockI32(b, SB_SCENARIO_ID) == 3 && (t == 176 || t == 179)) month = 1, year = 44;
        const int y = ScenarioBlockI32(b, SB_START_YEAR), m = ScenarioBlockI32(b, SB_START_MONTH);
        return year < y || (year == y && month <= m);
    }
    bool loaded_ = false;
    int loadingBar_ = 0;
};

// The rules of one game or one set-up: their cases run only on the sets they concern.
class EarlySet : public BuiltSet {};  // 1940 and 1941
class LateSet : public BuiltSet {};   // 1943 and 1944
class Set1940 : public BuiltSet {};
class Set1941 : public BuiltSet {};
class Set1944 : public BuiltSet {};

TEST_P(BuiltSet, ImportsWithEveryReferenceFilled) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(ScenarioFileValid());
    EXPECT_EQ(loadingBar_, GetParam().year == 40 ? 45 : GetParam().year == 41 ? 40 : 20);
    EXPECT_EQ(gDataSet43, Is43() ? 1 : 0);
    // Saved games of the 1943/44 game carry these two words.
    EXPECT_EQ(gScenarioSetupWords[0], Is43() ? 24 : 0);
    EXPECT_EQ(gScenarioSetupWords[1], Is43() ? 22 : 0);
    EXPECT_EQ(gOobVersion, gPlaneType[499].name);
    EXPECT_GT(std::strlen(gPlaneType[499].name), 0u);
    EXPECT_EQ(gPlaneType[499].speed, 0);
    EXPECT_EQ(gPlaneType[0].speed, 0);
    EXPECT_EQ(gGroup[0].planeType, 0);
    EXPECT_EQ(gDevice[0].name[0], 0);
    int groups = 0, places = 0, free = 0;
    for (int i = 1; i < kLocationSlots; ++i) {
        const Location& l = L(i);
        if (l.type >= 0) ++places;
        if (i >= 1500 && i <= 2498 && l.x < 1 && l.y < 1) ++free;
        if (l.type < 0) continue;
        SCOPED_TRACE(::testing::Message() << "location " << i);
        EXPECT_EQ(l.side, (l.type == 4 || l.type == 5 || l.type == 6) && l.parent >= 2500 ? 0 : 1);
        if (l.type == 2) {
            EXPECT_TRUE(i >= 1500 && i <= 1709);
        }
        if (l.type == 4 || l.type == 5 || l.type == 6) {
            // Every base and command reaches a headquarters that is its own parent within three links.
            int p = i, links = 0;
            while (gLocation[p].parent != p && links < 4) {
                p = gLocation[p].parent;
                ASSERT_GT(p, 0);
                ASSERT_GE(gLocation[p].type, 0) << "parent " << p;
                ++links;
            }
            EXPECT_LE(links, 3);
            EXPECT_EQ(gLocation[p].type, 4);
        }
    }
    EXPECT_GE(free, 96);
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1) continue;
        ++groups;
        SCOPED_TRACE(::testing::Message() << "group " << g << " " << std::string(u.name, 20).c_str());
        EXPECT_LT(g, 1500);
        EXPECT_TRUE(Flyable(u.planeType));
        ASSERT_GT(u.base, 0);
        EXPECT_TRUE(L(u.base).type == 5 || L(u.base).type == 6);
        EXPECT_EQ(L(u.base).side, u.side);
        EXPECT_EQ(L(u.hq).type, 4);
        // Every unit built at import is led by one of its own pilots.
        if (u.arrivalDelay < 800) {
            ASSERT_LT(u.leader, static_cast<uint32_t>(kPilotSlots));
            EXPECT_EQ(gPilot[u.leader].group, g);
            EXPECT_EQ(gPilot[u.leader].status, PILOT_ACTIVE);
        }
        for (int k = 0; k < 10; ++k)
            if (u.devices[k]) {
                EXPECT_GT(gDevice[u.devices[k]].name[0], 0) << "device " << u.devices[k];
            }
    }
    // The 1941 set, the order of battle of May 1941, has the fewest: 145.
    EXPECT_GT(groups, 140);
    EXPECT_GT(places, 300);
    // Every type a unit flies has a starting pool in the set's own block.
    int k = GetParam().year == 40 ? 0 : GetParam().year == 41 ? 1 : GetParam().year == 43 ? 2 : 3;
    const uint8_t* b = ScenarioBlockAt(k);
    EXPECT_EQ(ScenarioBlockI32(b, SB_START_YEAR), GetParam().year);
    EXPECT_GT(ScenarioBlockI32(b, SB_CAMPAIGN_DAYS), 0);
    EXPECT_GT(ScenarioBlockI32(b, SB_INDUSTRY_BASE), 0);
    // Arrivals count from the set's own start; a set-up of the set that starts earlier (Nachtjagd II,
    // four days before the 1944 campaigns) brings every unit so much sooner.
    int startDay = DayNumber(ScenarioBlockI32(b, SB_START_DAY), ScenarioBlockI32(b, SB_START_MONTH),
                             ScenarioBlockI32(b, SB_START_YEAR));
    int earliest = startDay;
    for (int j = 2; Is43() && j < 15; ++j) {
        const uint8_t* o = ScenarioBlockAt(j);
        if (ScenarioBlockI32(o, SB_START_YEAR) != GetParam().year) continue;
        const int day = DayNumber(ScenarioBlockI32(o, SB_START_DAY), ScenarioBlockI32(o, SB_START_MONTH),
                                  ScenarioBlockI32(o, SB_START_YEAR));
        earliest = std::min(earliest, day);
    }
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        const int t = u.planeType;
        if (t < 1) continue;
        SCOPED_TRACE(::testing::Message() << "group " << g << " type " << t);
        // A unit flying a cannon variant draws its replacements from the base type's pool.
        const PlaneType& p = gPlaneType[t];
        const int r = p.prevType > 0 && gPlaneType[p.prevType].nextType == t ? p.prevType : t;
        const int pool = ScenarioBlockI32(b, SB_PLANE_POOL + 4 * r);
        if (!Is43()) {
            EXPECT_GT(pool, 0);
            continue;
        }
        // In the 1943/44 sets a unit arrives once its type is in service, and the type's stock
        // is there on the set's start date or comes with its deliveries from its first month.
        EXPECT_GE(earliest + u.arrivalDelay, DayNumber(1, p.availMonth, p.availYear)) << u.name;
        if (InService(r, b)) {
            EXPECT_GT(pool, 0);
        } else {
            EXPECT_EQ(pool, 0);
            EXPECT_GT(gPlaneType[r].yearOutput[gPlaneType[r].availYear - 40], 0);
        }
    }
    for (int d = 61; d <= 71; ++d)
        EXPECT_GT(ScenarioBlockI32(b, SB_DEVICE_POOL + 4 * d), 0) << "device " << d;
}

// A 1943/44 set-up's pools hold no aircraft of a type before its first month
// in service: the rules convert units to whatever type fills a pool.
TEST_P(LateSet, NoSetUpStocksAnAircraftTypeBeforeItsService) {
    ASSERT_TRUE(loaded_);
    int blocks = 0;
    for (int k = 2; k < 15; ++k) {
        const uint8_t* b = ScenarioBlockAt(k);
        SCOPED_TRACE(::testing::Message() << "block of set-up " << ScenarioBlockI32(b, SB_SCENARIO_ID));
        ++blocks;
        for (int t = 1; t < kPlaneTypeSlots; ++t)
            if (!InService(t, b)) {
                EXPECT_EQ(ScenarioBlockI32(b, SB_PLANE_POOL + 4 * t), 0) << gPlaneType[t].name;
            }
    }
    EXPECT_EQ(blocks, 13);
}

TEST_P(BuiltSet, IndexesTheRulesNameHoldTheirKind) {
    ASSERT_TRUE(loaded_);
    for (int i = 501; i <= 508; ++i) {
        EXPECT_EQ(L(i).type, 4) << i;
        EXPECT_EQ(L(i).side, 1) << i;
    }
    for (int i : {8, 152, 156, 159, 87, 161})
        EXPECT_TRUE(L(i).type == 5 || L(i).type == 6) << "garrison " << i;
    for (int d = 61; d <= 69; ++d)
        EXPECT_EQ(gDevice[d].kind, DEV_FLAK) << d;
    EXPECT_EQ(gDevice[71].kind, DEV_FLAK);
    EXPECT_EQ(gDevice[70].kind, DEV_BALLOON);
    EXPECT_EQ(gDevice[13].kind, DEV_GP_BOMB);
    EXPECT_GT(gDevice[76].loadCost, 0);
    for (int d = 1; d < kDeviceSlots; ++d)
        if (gDevice[d].kind == DEV_FACTORY_MACHINE && gDevice[d].range == 1) {
            EXPECT_GE(gDevice[d].special3, 0) << d;
            EXPECT_LT(gDevice[d].special3, 500) << d;
        }
    if (!Is43()) {
        // Sector headquarters with their sector stations; the attacker's fixed commands and northern bases.
        for (int hq = 502; hq <= 505; ++hq) {
            int stations = 0;
            for (int i = 1; i < 2500; ++i)
                stations += L(i).type == 5 && L(i).parent == hq;
            EXPECT_GT(stations, 0) << hq;
        }
        EXPECT_EQ(L(501).parent, 501);
        // The groups are their own commands, so their units' command and HQ are the group.
        for (int hq = 502; hq <= 507; ++hq)
            EXPECT_EQ(L(hq).parent, hq) << hq;
        for (int hq = 502; hq <= 505; ++hq) {
            int units = 0;
            for (int g = 1; g < kGroupSlots; ++g)
                if (gGroup[g].planeType > 0 && gGroup[g].side == 1 && GetGroupHQ(g) == hq) {
                    ++units;
                    EXPECT_EQ(GetLocationCommand(gGroup[g].base), hq) << g;
                }
            EXPECT_GT(units, 0) << hq;
        }
        for (int i = 2501; i <= 2515; ++i)
            EXPECT_EQ(L(i).type, 4) << i;
        // The air fleets, the reconnaissance command and the night bombers are top commands; the
        // corps and the fighter leaders serve under their fleets, the bomber corps of 1941 under
        // the night bombers.
        for (int i : {2501, 2506, 2511, 2513, 2514})
            EXPECT_EQ(L(i).parent, i) << i;
        const bool night41 = GetParam().year == 41;
        const int fleet2 = night41 ? 2514 : 2501, fleet3 = night41 ? 2514 : 2506;
        struct Under {
            int hq, fleet;
        } under[] = {{2502, fleet2}, {2503, fleet2}, {2504, fleet2}, {2505, 2501}, {2515, 2501},
                     {2507, fleet3}, {2508, fleet3}, {2509, 2506}, {2510, 2506}, {2512, 2511}};
        for (const Under& u : under)
            EXPECT_EQ(GetLocationCommand(u.hq), u.fleet) << u.hq;
        for (int i : {2676, 2677})
            EXPECT_EQ(GetLocationCommand(i), 2511) << i;
        for (int g = 1; g < kGroupSlots; ++g)
            if (gGroup[g].planeType > 0 && gGroup[g].side == 0) {
                int c = GetLocationCommand(gGroup[g].base);
                EXPECT_TRUE(c >= 2501 && c <= 2515) << g;
            }
        for (int i : {2501, 2506, 2511, 2514})
            EXPECT_EQ(L(i).side, 0) << i;
        for (int i : {2676, 2677}) {
            EXPECT_EQ(L(i).type, 5) << i;
            EXPECT_EQ(L(i).side, 0) << i;
            EXPECT_LT(L(i).y, 401) << i;
        }
        for (int t : {1, 2, 4, 5, 206})
            EXPECT_TRUE(Flyable(t)) << t;
        EXPECT_EQ(gDevice[28].kind, DEV_GP_BOMB);
        EXPECT_GT(gDevice[28].loadCost, 0);
        for (int d : {55, 56, 60, 90, 91, 92})
            EXPECT_EQ(gDevice[d].kind, DEV_NAVIGATION) << d;
        // Dover's radar stands west of x 316, the Calais fields east of x 340 where they can.
        EXPECT_LE(L(1505).x, 315);
        EXPECT_GE(L(2600).x, 340);
        EXPECT_EQ(ScenarioBlockI32(ScenarioBlockAt(0), SB_END_CHECK) != 0, true);
        // The 1941 refit of the night bombers under 2514 has something to replace.
        int refittable = 0;
        for (int g = 1; g < kGroupSlots; ++g)
            refittable += gGroup[g].planeType > 0 && gGroup[g].hq == 2514 &&
                          gPlaneType[gGroup[g].planeType].planeClass == CLASS_LEVEL_BOMBER &&
                          CanTake(gGroup[g].planeType, 92);
        EXPECT_GT(refittable, 0);
        return;
    }
    // Ground commands of Italy and the west; the alert commands with fields inside their limits.
    for (int i : {495, 496}) {
        EXPECT_EQ(L(i).type, 4) << i;
        EXPECT_EQ(L(i).side, 1) << i;
    }
    struct Alert {
        int hq, xMin, xMax, yMax;
    } alerts[] = {{503, 326, 9999, 449}, {508, -1, 599, 299}, {507, -1, 9999, 899}, {502, -1, 9999, 799}};
    for (const Alert& a : alerts) {
        int units = 0;
        for (int g = 1; g < kGroupSlots; ++g) {
            const Group& u = gGroup[g];
            if (u.planeType < 1 || u.side != 1 || GetGroupHQ(g) != a.hq) continue;
            const Location& b = L(u.base);
            units += b.type == 5 && b.x >= a.xMin && b.x <= a.xMax && b.y <= a.yMax;
        }
        EXPECT_GT(units, 0) << a.hq;
    }
    for (int hq : {502, 503, 504, 507, 508})
        EXPECT_EQ(L(hq).parent, hq) << hq;
    // The air forces activated on 1 November 1943 have their own fields and the units that move there.
    // 2532 and 2533 are the bomber and fighter wings of the Fifteenth Air Force (2502).
    for (int cmd : {2520, 2532, 2533}) {
        EXPECT_EQ(GetLocationCommand(cmd), cmd == 2520 ? 2520 : 2502) << cmd;
        int fields = 0;
        for (int i = 1; i < kLocationSlots; ++i)
            fields += L(i).type == 5 && L(i).parent == cmd && L(i).x > 0;
        EXPECT_GT(fields, 0) << cmd;
    }
    if (GetParam().year == 43) {
        int bombers = 0, fighters = 0, night = 0;
        for (int g = 1; g < kGroupSlots; ++g) {
            const Group& u = gGroup[g];
            if (u.planeType < 1 || (u.nationality != 10 && u.hq != 2520)) continue;
            bool south = L(u.base).y > 900;
            int t = u.planeType;
            bombers += south && (t == 257 || t == 258 || t == 282 || t == 283 || t == 286 || t == 287);
            fighters += south && u.kind == 5 && gPlaneType[t].planeClass == CLASS_FIGHTER;
            night += south && u.hq == 2520;
        }
        EXPECT_GT(bombers, 0);
        EXPECT_GT(fighters, 0);
        EXPECT_GT(night, 0);
        for (int cmd : {2502, 2520, 2532, 2533})
            EXPECT_GT(L(cmd).delay, 0) << cmd;
    }
    for (int i : {228, 349, 368, 923, 934, 935}) {
        EXPECT_GE(L(i).type, 0) << i;
        EXPECT_EQ(L(i).side, 1) << i;
    }
    for (int i = 461; i <= 479; ++i)
        EXPECT_TRUE(L(i).type == 5 || L(i).type == 6) << i;
    for (int i = 2501; i <= 2537; ++i) {
        EXPECT_EQ(L(i).type, 4) << i;
        EXPECT_EQ(L(i).side, 0) << i;
    }
    for (int i : {2584, 2594}) {
        EXPECT_EQ(L(i).type, 5) << i;
        EXPECT_EQ(L(i).side, 0) << i;
    }
    // Units the schedules name; the wing parents of the pilot spread are left empty together.
    for (int g : {714, 721, 794, 719, 768, 769, 756, 1367})
        EXPECT_GT(gGroup[g].planeType, 0) << g;
    // 1367 flies the P-38J until the P-38L's pool fills, then the schedule's L to L-5.
    int chain = gGroup[1367].planeType;
    for (int k = 0; k < 4 && chain > 0 && chain != 316; ++k)
        chain = gPlaneType[chain].upgradeType;
    EXPECT_EQ(chain, 316);
    for (int g : {1386, 1388, 1392, 1393, 1395, 1403, 1404})
        EXPECT_EQ(gGroup[g].planeType, 0) << g;
    for (int g = 1470; g <= 1496; ++g)
        EXPECT_EQ(gGroup[g].planeType, 0) << g;
    // Aircraft types the rules name.
    for (int t :
         {8,   11,  20,  22,  25,  81,  82,  83,  84,  85,  166, 176, 179, 203, 205, 206, 224, 225, 227,
          228, 231, 232, 235, 283, 287, 306, 312, 314, 315, 316, 317, 320, 321, 341, 350, 351, 407, 411})
        EXPECT_TRUE(Flyable(t)) << t;
    for (int t : {176, 179})
        EXPECT_EQ(gPlaneType[t].planeClass, CLASS_JET_FIGHTER) << t;
    for (int t = 400; t < 499; ++t) {
        const PlaneType& p = gPlaneType[t];
        if (p.speed == 0) continue;
        EXPECT_EQ(p.planeClass, CLASS_FIGHTER) << t;
        ASSERT_TRUE(p.prevType >= 201 && p.prevType <= 399) << t;
        EXPECT_EQ(gPlaneType[p.prevType].nextType, t) << t;
    }
    // No unit flies a variant number: the import turned them into their base types.
    for (int g = 1; g < kGroupSlots; ++g)
        EXPECT_LT(gGroup[g].planeType, 400) << g;
    // Devices the rules name.
    struct Dev {
        int d, kind;
    } devs[] = {{41, DEV_RADAR_DETECTOR}, {48, DEV_AIRCRAFT_RADAR}, {49, DEV_AIRCRAFT_RADAR},
                {54, DEV_NAVIGATION},     {55, DEV_NAVIGATION},     {56, DEV_NAVIGATION},
                {60, DEV_NAVIGATION},     {189, DEV_NAVIGATION},    {194, DEV_AIRCRAFT_RADAR},
                {84, DEV_DROP_TANK}};
    for (const Dev& d : devs)
        EXPECT_EQ(gDevice[d.d].kind, d.kind) << d.d;
    // Every scheduled upgrade finds a weaker device of its kind on the types it is meant for.
    struct Refit {
        int type, device;
    } refits[] = {{203, 54}, {205, 189}, {206, 189}, {315, 84}, {316, 84}, {101, 49}, {102, 48}};
    for (const Refit& r : refits)
        EXPECT_TRUE(CanTake(r.type, r.device)) << r.type << " " << r.device;
    EXPECT_GT(gDevice[48].effectiveness, gDevice[47].effectiveness);
    EXPECT_GT(gDevice[49].effectiveness, gDevice[48].effectiveness);
    for (int d : {90, 91, 92, 93, 98, 99, 100, 192})
        EXPECT_GT(gDevice[d].name[0], 0) << d;
    for (int d = 90; d <= 93; ++d)
        EXPECT_GT(ScenarioBlockI32(ScenarioBlockAt(2), SB_DEVICE_POOL + 4 * d), 0) << d;
    if (GetParam().year == 44) {
        // A parentless area outside the radius of every larger area.
        const Location& a = L(2004);
        ASSERT_EQ(a.type, 0);
        EXPECT_EQ(a.parent, 0);
        for (int i = 1; i < kLocationSlots; ++i) {
            const Location& b = L(i);
            if (i == 2004 || b.type != 0 || b.size <= a.size || b.x < 0) continue;
            int dx = b.x - a.x, dy = b.y - a.y;
            EXPECT_GT(dx * dx + dy * dy, (b.size / 100) * (b.size / 100)) << i;
        }
        EXPECT_EQ(L(461).side, 0);
    }
}

// Air combat counts a gun's range in the steps of a firing pass (a duel opens
// at 3 to 5, an attack on a bomber at 10, closing a step or two a pass): a
// gun fires only at a step up to its range, a rocket only from step 5 out,
// and a strafing pass weighs range x effect x guns. Ranges in yards made
// every gun fire at every step and every strafing pass a certain kill, and
// left the rockets unable to fire.
TEST_P(BuiltSet, GunsReachPartOfABomberAttackAndRocketsFireFromAfar) {
    ASSERT_TRUE(loaded_);
    constexpr int kAttackOpening = 10, kFirstRocketStep = 5;
    int guns = 0, rockets = 0, shortest = kAttackOpening, longest = 0;
    for (int d = 1; d < 500; ++d) {
        const Device& dev = gDevice[d];
        if (dev.name[0] == 0) continue;
        if (dev.kind == DEV_GUN) {
            ++guns;
            EXPECT_GE(dev.range, 1) << dev.name << " never fires";
            EXPECT_LT(dev.range, kAttackOpening) << dev.name << " fires at every step";
            shortest = std::min<int>(shortest, dev.range);
            longest = std::max<int>(longest, dev.range);
        } else if (dev.kind == DEV_AA_ROCKET) {
            ++rockets;
            EXPECT_GE(dev.range, kFirstRocketStep) << dev.name << " never fires";
            EXPECT_LE(dev.range, kAttackOpening) << dev.name;
        }
    }
    EXPECT_GT(guns, 0);
    EXPECT_LT(shortest, longest) << "rifle-calibre guns must close in further than cannon";
    if (Is43()) {
        EXPECT_GT(rockets, 0);
    }
}

// A raid's escorts come from its lead's command (the command three links
// above the lead's base): every command whose bombers fly by day must hold
// fighters too, or its escorted raids are all cancelled and its bombers stay
// on the ground.
TEST_P(EarlySet, EveryDayBomberCommandHasItsOwnFighters) {
    ASSERT_TRUE(loaded_);
    std::vector<int> bomberCommands, fighterCommands;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 0 || u.base < 1) continue;
        const int c = GetLocationCommand(L(u.base).parent), cls = gPlaneType[u.planeType].planeClass;
        if (cls == CLASS_FIGHTER) fighterCommands.push_back(c);
        if ((cls == CLASS_LEVEL_BOMBER || cls == CLASS_DIVE_BOMBER) && c != 2514) bomberCommands.push_back(c);
    }
    ASSERT_FALSE(bomberCommands.empty());
    for (int c : bomberCommands)
        EXPECT_NE(std::find(fighterCommands.begin(), fighterCommands.end(), c), fighterCommands.end())
            << "the bombers of command " << c << " find no escort";
}

// A day raid's further bombers must share its lead's type and corps (the
// parent of the lead's base), so a Kampfgeschwader whose Gruppen of one type
// stood under two corps flew its raids a Gruppe at a time. Each served one
// corps in August 1940: KG 2 at Cambrai under II Fliegerkorps, KG 51, 54
// and 55 round Paris under V Fliegerkorps, KG 27 under IV Fliegerkorps.
TEST_P(Set1940, TheGruppenOfAKampfgeschwaderServeOneCorps) {
    ASSERT_TRUE(loaded_);
    std::vector<std::pair<std::string, int>> wings;
    std::vector<int> corps;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 0 || u.base < 1 || u.arrivalDelay != 0) continue;
        if (gPlaneType[u.planeType].planeClass != CLASS_LEVEL_BOMBER) continue;
        const char* slash = std::strchr(u.name, '/');
        if (slash == nullptr) continue;
        const std::pair<std::string, int> wing{std::string(slash + 1), u.planeType};
        const auto it = std::find(wings.begin(), wings.end(), wing);
        if (it == wings.end()) {
            wings.push_back(wing);
            corps.push_back(L(u.base).parent);
        } else {
            EXPECT_EQ(L(u.base).parent, corps[it - wings.begin()]) << u.name << " serves another corps";
        }
    }
    EXPECT_GE(wings.size(), 12u);
}

// A night raid is led by a unit of the night-bomber command and takes no
// other command's bombers, so only the units of that command fly by night.
// In the spring of 1941 the Kampfgruppen in the west were night bombers;
// the northern bases' units (Luftflotte 5) raid by day and night alike.
TEST_P(Set1941, TheKampfgruppenInTheWestAreNightBombersIn1941) {
    ASSERT_TRUE(loaded_);
    constexpr int kNightCommand = 2514, kNorthCommand = 2511;
    int night = 0;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 0 || u.base < 1 || L(u.base).delay != 0) continue;
        if (gPlaneType[u.planeType].planeClass != CLASS_LEVEL_BOMBER) continue;
        const int c = GetLocationCommand(L(u.base).parent);
        if (c == kNorthCommand) continue;
        EXPECT_EQ(c, kNightCommand) << u.name << " flies by day";
        EXPECT_EQ(u.hq, kNightCommand) << u.name << " is another command's";
        night += c == kNightCommand;
    }
    EXPECT_GE(night, 30);
}

// A gun slot hits with its effectiveness times its guns. On one scale with
// the bombers' durability (and with flak, which does 1-10 a hit and now and
// then 30 or 90 more) a battery's hit must leave a bomber flying: with the
// old figures eight rifle-calibre guns did 80 against a medium bomber's 30,
// so nearly every hit destroyed.
TEST_P(BuiltSet, OneHitOfAGunBatteryLeavesABomberFlying) {
    ASSERT_TRUE(loaded_);
    std::vector<int> flown(500, 0);
    for (int g = 1; g < kGroupSlots; ++g)
        if (gGroup[g].planeType > 0) flown[gGroup[g].planeType] = 1;
    std::vector<int> bombers[2]; // durabilities by the side that flies them: 0 defender types, 1 attacker
    for (int t = 1; t < 499; ++t)
        if (flown[t] && gPlaneType[t].planeClass == CLASS_LEVEL_BOMBER)
            bombers[t > 200].push_back(gPlaneType[t].durability);
    int typical[2] = {0, 0};
    for (int s = 0; s < 2; ++s)
        if (!bombers[s].empty()) {
            std::sort(bombers[s].begin(), bombers[s].end());
            typical[s] = bombers[s][bombers[s].size() / 2];
        }
    int batteries = 0;
    for (int t = 1; t < 499; ++t) {
        const PlaneType& p = gPlaneType[t];
        const int target = typical[t <= 200];
        if (!flown[t] || target == 0) continue;
        for (int k = 0; k < 10; ++k) {
            const Device& d = gDevice[p.devices[k]];
            if (p.devices[k] < 1 || p.loadCounts[k] < 1 || d.kind != DEV_GUN) continue;
            ++batteries;
            EXPECT_LT(d.effectiveness * p.loadCounts[k], target)
                << p.name << ": " << int(p.loadCounts[k]) << " x " << d.name;
        }
    }
    EXPECT_GT(batteries, 0);
}

// In the battle of 1940 a fighter hit by a burst often came home: Fighter
// Command lost 295 fighters and had 171 badly damaged from 24 August to
// 6 September. A fighter's durability at or below one battery's hit of the
// machine-gun fighters (eight .303s: 24) fell to every hit, and both sides
// lost about twice the period's share of their sorties.
TEST_P(EarlySet, OneMachineGunBurstLeavesA1940FighterFlying) {
    ASSERT_TRUE(loaded_);
    std::vector<int> flown(500, 0);
    for (int g = 1; g < kGroupSlots; ++g)
        if (gGroup[g].planeType > 0) flown[gGroup[g].planeType] = 1;
    // The heaviest battery of machine guns a fighter carries (a machine gun hits
    // 2-4 a gun, a cannon 5 and more).
    int burst = 0;
    for (int t = 1; t < 499; ++t) {
        const PlaneType& p = gPlaneType[t];
        if (!flown[t] || p.planeClass != CLASS_FIGHTER) continue;
        for (int k = 0; k < 10; ++k) {
            const Device& d = gDevice[p.devices[k]];
            if (p.devices[k] < 1 || p.loadCounts[k] < 1 || d.kind != DEV_GUN || d.effectiveness > 4) continue;
            burst = std::max(burst, d.effectiveness * p.loadCounts[k]);
        }
    }
    ASSERT_GT(burst, 0);
    int fighters = 0;
    for (int t = 1; t < 499; ++t) {
        const PlaneType& p = gPlaneType[t];
        if (!flown[t] || p.planeClass != CLASS_FIGHTER) continue;
        ++fighters;
        EXPECT_GT(int(p.durability), burst) << p.name;
    }
    EXPECT_GE(fighters, 6);
}

// On 12 August 1940 the Defiant squadrons were out of No 11 Group: the type
// had been shown unfit for day fighting against the Bf 109 in July.
TEST_P(Set1940, NoDefiantSquadronStartsTheBattleInNo11Group) {
    ASSERT_TRUE(loaded_);
    constexpr int kNo11Group = 503;
    auto group = [](int l) {
        for (int i = 0; i < 8 && IsLocationIndex(l) && gLocation[l].parent != l; ++i)
            l = gLocation[l].parent;
        return l;
    };
    int defiants = 0;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || std::string(gPlaneType[u.planeType].name).rfind("Defiant", 0) != 0) continue;
        ++defiants;
        EXPECT_NE(group(u.base), kNo11Group) << u.name << " at " << gLocation[u.base].name;
    }
    EXPECT_GE(defiants, 2);
}

// The flak towers and gun belts were built where they stood: each is attached
// to the place it was built for and stands at its point, so that once the
// place defences are counted it guards a place there (the last of several on
// one point). A site off its place's point would guard nothing.
TEST_P(LateSet, EveryGunSiteStandsAtThePlaceItIsAttachedTo) {
    ASSERT_TRUE(loaded_);
    RecountPlaceDefences();
    int sites = 0;
    for (int i = 1; i < kLocationSlots; ++i) {
        const Location& site = L(i);
        if (site.type != LOC_AA_SITE || site.side != 1 || site.x < 1 || site.delay > 0) continue;
        ++sites;
        SCOPED_TRACE(site.name);
        const int p = site.parent;
        ASSERT_TRUE(p > 0 && p < kLocationSlots && p != i) << i << " is attached to no place";
        EXPECT_NE(L(p).type, LOC_HQ) << i;
        EXPECT_NE(L(p).type, LOC_AA_SITE) << i;
        EXPECT_EQ(L(p).side, 1) << i;
        EXPECT_EQ(site.x, L(p).x) << i;
        EXPECT_EQ(site.y, L(p).y) << i;
        ASSERT_GT(site.aaSiteHost, 0) << i << " guards nothing";
        EXPECT_EQ(L(site.aaSiteHost).x, L(p).x) << i << " guards " << L(site.aaSiteHost).name;
        EXPECT_EQ(L(site.aaSiteHost).y, L(p).y) << i << " guards " << L(site.aaSiteHost).name;
    }
    EXPECT_EQ(sites, 20);
    // The towers of Berlin, Hamburg and Vienna guard their cities.
    constexpr int kBerlin = 923, kHamburg = 934, kVienna = 860;
    for (const auto& [tower, city] : {std::pair{1000, kBerlin},
                                      {1001, kBerlin},
                                      {1002, kBerlin},
                                      {1003, kHamburg},
                                      {1005, kVienna},
                                      {1006, kVienna},
                                      {1007, kVienna}})
        EXPECT_EQ(L(tower).parent, city) << tower;
}

// The Introductory scenario flies the Eighth Air Force's deep raid of
// 14 October 1943 with the fighters that had arrived by then (58 days after
// the set's start). A raid of the later rules needs at least one high
// escort, which must be a fighter of the lead's command with a manoeuvre
// rating of 29 or more; the Thunderbolts and Lightnings rated below that left
// every request "escort too weak".
TEST_P(LateSet, TheEighthsFightersCanFlyHighEscort) {
    ASSERT_TRUE(loaded_);
    constexpr int kEighth = 2501, kHighEscortManoeuvre = 29, kIntroductoryDay = 58;
    int escorts = 0;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 0 || u.base < 1 || u.arrivalDelay > kIntroductoryDay) continue;
        const PlaneType& p = gPlaneType[u.planeType];
        if (p.planeClass != CLASS_FIGHTER || GetLocationCommand(L(u.base).parent) != kEighth) continue;
        escorts += p.maneuver >= kHighEscortManoeuvre;
    }
    EXPECT_GE(escorts, 4);
}

// A day hit test of flak sets 4 x 8 x the sites' strength against a bomber's
// evasion (speed + altitude / 10, about 2,200 at 200 mph and 20,000 ft): at
// ten times the scale a single typical site hit nearly every plane over it
// in every minute.
TEST_P(BuiltSet, ATypicalHeavyFlakSiteHitsOnlyPartOfADayFormation) {
    ASSERT_TRUE(loaded_);
    constexpr int kDayBomberEvasion = 2200, kDayFactor = 4 * 8;
    std::vector<int> strengths;
    for (int i = 1; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.type < 0 || l.side != 1 || l.x < 1) continue;
        l.hitCount = 0;
        const int s = FlakStrength(i, 20000, l.x, l.y, CLASS_LEVEL_BOMBER);
        l.hitCount = 0;
        if (s > 0) strengths.push_back(s);
    }
    ASSERT_FALSE(strengths.empty());
    std::sort(strengths.begin(), strengths.end());
    const int median = strengths[strengths.size() / 2];
    EXPECT_LT(kDayFactor * median, kDayBomberEvasion) << "median site strength " << median;
}

// A night fighter's set finds a bomber when its range beats a draw of 0-9
// plus ten for each mile between them: range counts tenths of a mile. In
// miles (3 for a set that reached three miles) a set found only a bomber in
// its own mile, mostly not even that, and the crews had to see their prey.
TEST_P(BuiltSet, NightFighterRadarsReachTheBombersMilesAway) {
    ASSERT_TRUE(loaded_);
    int sets = 0;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || gPlaneType[u.planeType].planeClass != CLASS_NIGHT_FIGHTER) continue;
        const PlaneType& p = gPlaneType[u.planeType];
        for (int k = 0; k < 10; ++k) {
            const Device& d = gDevice[p.devices[k]];
            if (p.devices[k] < 1 || p.loadCounts[k] < 1 || d.kind != DEV_AIRCRAFT_RADAR) continue;
            ++sets;
            constexpr int kTwoMiles = 20;
            EXPECT_GE(d.range, kTwoMiles) << p.name << ": " << d.name;
            EXPECT_LE(d.range, 100) << p.name << ": " << d.name << " sees ten miles";
        }
    }
    EXPECT_GT(sets, 0);
}

// From the autumn of 1943 the Reich's twin-engined night fighters carried
// upward-firing cannon, and an attack from below with them is the one night
// pass that is likely to fire at all: of the types its units fly, the most
// must carry them.
TEST_P(LateSet, MostReichNightFightersCarryUpwardGuns) {
    ASSERT_TRUE(loaded_);
    constexpr int kUpwardMount = 7;
    std::vector<int> types;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 1 || gPlaneType[u.planeType].planeClass != CLASS_NIGHT_FIGHTER)
            continue;
        if (std::find(types.begin(), types.end(), u.planeType) == types.end()) types.push_back(u.planeType);
    }
    ASSERT_FALSE(types.empty());
    int upward = 0;
    for (int t : types) {
        const PlaneType& p = gPlaneType[t];
        bool has = false;
        for (int k = 0; k < 10; ++k)
            has |= p.devices[k] > 0 && p.loadCounts[k] > 0 && p.mountPosition[k] == kUpwardMount &&
                   gDevice[p.devices[k]].kind == DEV_GUN;
        upward += has;
    }
    EXPECT_GT(2 * upward, static_cast<int>(types.size())) << upward << " of " << types.size();
}

// The Reich's front-line night-fighter crews were its most practised,
// blind-flying trained and long in their units; the drawn 70-79 of the
// year's German units left a night pass firing one time in four and the
// bombers losing half the period's rate. The training, trials and foreign
// units keep the drawn figures.
TEST_P(LateSet, ReichNightFighterCrewsAreItsMostPractised) {
    ASSERT_TRUE(loaded_);
    int units = 0, practised = 0;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 1 || gPlaneType[u.planeType].planeClass != CLASS_NIGHT_FIGHTER)
            continue;
        ++units;
        if (u.experience < 85) continue;
        ++practised;
        EXPECT_GE(u.morale, 80) << u.name;
    }
    EXPECT_GE(practised, 20) << "of " << units;
}

// The 1944 set is the order of battle at the turn of the year: the
// Geschwader disbanded in the autumn of 1943 fly no more, or the Reich
// meets the day raids with more fighters than it had.
TEST_P(Set1944, TheReichFlysNoDisbandedDayFighterUnits) {
    ASSERT_TRUE(loaded_);
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 1) continue;
        for (const char* gone : {"JG 25", "JG 50"})
            EXPECT_STRNE(u.name, gone) << "unit " << g;
    }
}

// Bomber Command's radio countermeasures of 1944: Mandrel screened the
// Freya early warning and Jostle jammed the night fighters' radio control;
// neither touched their airborne sets. Coded as jamming every set, each
// jammer aboard a stream blinded the SN-2 of every night fighter within
// 25 miles of it.
TEST_P(LateSet, TheRadioCountermeasuresLeaveTheNightFightersSetsAlone) {
    ASSERT_TRUE(loaded_);
    int site = 0;
    for (int i = 1500; i <= 1709 && site == 0; ++i)
        if (L(i).type == LOC_RADAR)
            for (int s = 0; s < 10; ++s)
                if (gDevice[L(i).deviceSlot[s]].kind == DEV_GROUND_RADAR) {
                    site = i;
                    gLocation[i].radarDevice = L(i).deviceSlot[s];
                }
    ASSERT_GT(site, 0);
    const int x = L(site).x, y = L(site).y;
    constexpr int kSn2 = 48;
    std::vector<int> jammers;
    for (int t = 201; t < 500; ++t)
        for (int k = 0; k < 10; ++k) {
            const int d = gPlaneType[t].devices[k];
            if (d > 0 && gPlaneType[t].loadCounts[k] > 0 && gDevice[d].kind == DEV_JAMMING &&
                std::find(jammers.begin(), jammers.end(), d) == jammers.end())
                jammers.push_back(d);
        }
    int named = 0;
    for (int d : jammers) {
        const bool mandrel = std::strcmp(gDevice[d].name, "Mandrel") == 0;
        const bool jostle = std::strcmp(gDevice[d].name, "Jostle") == 0;
        if (!mandrel && !jostle) continue;
        ++named;
        for (int f : {1, 2}) {
            gFlight[f] = Flight{};
            gFlight[f].planeCount = 1;
            gFlight[f].altitude = 20000;
            gFlightPos[f].x = x;
            gFlightPos[f].y = y;
            gFlightPos[f].side = static_cast<int16_t>(f == 1 ? 0 : 1);
        }
        gFlight[2].radarDevice = kSn2;
        gLocation[site].radarJam = 0;
        JammerEffect(1, d);
        EXPECT_EQ(gFlight[2].jamLevel, 0) << gDevice[d].name;
        if (mandrel) {
            EXPECT_GT(L(site).radarJam, 0) << "Mandrel screens the early warning";
        }
        if (jostle) {
            EXPECT_GT(gFlight[2].jamLevelB, 0) << "Jostle jams the radio control";
        }
    }
    EXPECT_EQ(named, 2) << "both fly in the set";
}

// JG 300-302 hunted by night over the cities in 1943 and went over to the
// day war in the spring of 1944: as day fighters in the 1943 set they flew
// only against the day raids.
TEST_P(LateSet, TheWildeSauGeschwaderFlyByNightIn1943AndByDayIn1944) {
    ASSERT_TRUE(loaded_);
    int seen = 0;
    for (int g = 1; g < kGroupSlots; ++g) {
        const Group& u = gGroup[g];
        if (u.planeType < 1 || u.side != 1) continue;
        if (std::strstr(u.name, "JG 300") == nullptr && std::strstr(u.name, "JG 301") == nullptr &&
            std::strstr(u.name, "JG 302") == nullptr)
            continue;
        ++seen;
        const int cls = gPlaneType[u.planeType].planeClass;
        if (GetParam().year == 43)
            EXPECT_EQ(cls, CLASS_NIGHT_FIGHTER) << u.name << " flies " << gPlaneType[u.planeType].name;
        else
            EXPECT_EQ(cls, CLASS_FIGHTER) << u.name << " flies " << gPlaneType[u.planeType].name;
    }
    EXPECT_EQ(seen, 5);
}

const SetCase k1940{"1940", LoadScenarioData40, 40}, k1941{"1941", LoadScenarioData41, 41},
    k1943{"1943", LoadScenarioData43, 43}, k1944{"1944", LoadScenarioData44, 44};

std::string SetName(const ::testing::TestParamInfo<SetCase>& i) {
    return std::string("set") + i.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sets, BuiltSet, ::testing::Values(k1940, k1941, k1943, k1944), SetName);
INSTANTIATE_TEST_SUITE_P(Sets, EarlySet, ::testing::Values(k1940, k1941), SetName);
INSTANTIATE_TEST_SUITE_P(Sets, LateSet, ::testing::Values(k1943, k1944), SetName);
INSTANTIATE_TEST_SUITE_P(Sets, Set1940, ::testing::Values(k1940), SetName);
INSTANTIATE_TEST_SUITE_P(Sets, Set1941, ::testing::Values(k1941), SetName);
INSTANTIATE_TEST_SUITE_P(Sets, Set1944, ::testing::Values(k1944), SetName);

} // namespace
