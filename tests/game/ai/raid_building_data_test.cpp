// The raid builders on the built data sets of both games: raids against real
// targets, every booked group where the rules put it, refusals leaving no
// trace, and a built raid flown through the action minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
#include "game/ai/raid_building.h"
#include "game/setup/campaign_setups.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "tests/game/data/record_fixture.h"
#include "game/ai/mission_schedule.h"

namespace {

constexpr int32_t kNorthBaseA = 2676, kNorthBaseB = 2677;

// Loads and sets up a campaign of the year, with clear skies and no command planning.
bool LoadGame(int16_t year) {
    ClearTestRecordTables();
    std::memset(gCloudCell, 0, sizeof gCloudCell);
    std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
    std::memset(&gPrefs, 0, sizeof gPrefs);
    std::memset(gFlightPosPrev, 0, sizeof gFlightPosPrev);
    gAirCombat = {};
    gTickCount = 0;
    gControlMode = 3;
    gGameSelect = year >= 43 ? 1 : 0;
    gYear = year;
    SetDataFolders(KSV_RUNTIME_DIR, "");
    if (!(year >= 43 ? LoadScenarioData43() : LoadScenarioData40())) return false;
    StopSetupsAtTheTurnLoop();
    if (year >= 43)
        SetupCampaign43();
    else
        SetupCampaign40();
    gPhaseHook = nullptr;
    gQuitGame = gLoadRequest = 0;
    gCurrentHQ = 0;
    gAiKeepRaidTime = gAiKeepRoute = gAiKeepAltitude = 0;
    gPlannedRaid = -1;
    for (int32_t z = 0; z < 6; ++z) {
        gZoneCloudCover[z] = 0;
        gZoneCloudBase[z] = 30000;
    }
    return true;
}

struct Booked {
    int32_t group;
    uint8_t role;
};

std::vector<Booked> BookedGroups(int32_t raid) {
    std::vector<Booked> out;
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (gGroup[g].raid[0] == raid) out.push_back({g, gGroup[g].raidRole[0]});
    return out;
}

int32_t Committed(int32_t raid) {
    int32_t n = 0;
    for (int32_t t = 0; t < kPlaneTypeSlots; ++t)
        n += static_cast<int16_t>(gRaid[raid].committedByType[t]);
    return n;
}

int32_t FreeSlots() {
    int32_t n = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r)
        n += gRaid[r].leadGroup < 1;
    return n;
}

// Every way-point of the route is laid on the map.
void ExpectRouteLaid(const Raid& r) {
    const int32_t pts[][2] = {{r.formUpX, r.formUpY},       {r.inbound1X, r.inbound1Y},
                              {r.inbound2X, r.inbound2Y},   {r.inbound3X, r.inbound3Y},
                              {r.initialX, r.initialY},     {r.targetX, r.targetY},
                              {r.exitX, r.exitY},           {r.outbound1X, r.outbound1Y},
                              {r.outbound2X, r.outbound2Y}, {r.outbound3X, r.outbound3Y}};
    for (const auto& p : pts) {
        EXPECT_GT(p[0], 0);
        EXPECT_GT(p[1], 0);
    }
}

// The first defender place of the types, from which the builder makes a raid of the kind.
int32_t BuildAgainstFirst(std::initializer_list<int16_t> types, int16_t kind, int32_t* target) {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 1 || std::find(types.begin(), types.end(), l.type) == types.end()) continue;
        const int32_t r = AIBuildRaid(static_cast<int16_t>(i), kind, 0);
        if (r >= 1) {
            *target = i;
            return r;
        }
    }
    return -1;
}

TEST(RaidBuildingData, An1940EscortedDayRaidIsBuiltAndBookedAgainstARealAirfield) {
    if (!LoadGame(40)) GTEST_SKIP() << "the 1940 data set is not built";
    int32_t target = -1;
    const int32_t r = BuildAgainstFirst({LOC_PRIMARY_AIRFIELD}, 2, &target);
    ASSERT_GE(r, 1) << "no escorted day raid against any airfield";
    const Raid& raid = gRaid[r];
    EXPECT_EQ(raid.primaryTarget, target);
    EXPECT_EQ(raid.targetX, gLocation[target].x);
    EXPECT_EQ(raid.raidKind, RAID_BOMBING);
    EXPECT_EQ(raid.night, 0);
    EXPECT_EQ(raid.singlePlane, 0);
    ExpectRouteLaid(raid);
    EXPECT_GE(raid.altitude, 2900);
    EXPECT_LE(raid.altitude, 20000);

    ASSERT_GE(raid.leadGroup, 1);
    const Group& lead = gGroup[raid.leadGroup];
    EXPECT_EQ(lead.raid[0], r);
    EXPECT_EQ(lead.raidRole[0], MISSION_BOMBING);
    EXPECT_EQ(gPlaneType[lead.planeType].planeClass, CLASS_LEVEL_BOMBER);
    int32_t close = 0, high = 0, assigned = 0;
    for (const Booked& b : BookedGroups(r)) {
        const Group& g = gGroup[b.group];
        assigned += PlanesByStatus(g, 7);
        EXPECT_GE(g.raidDelay[0], 0);
        if (b.role == MISSION_BOMBING) {
            EXPECT_EQ(g.planeType, lead.planeType) << "further bombers fly the lead's type";
            EXPECT_EQ(g.raidAltitude[0], 0);
        } else {
            EXPECT_EQ(gPlaneType[g.planeType].planeClass, CLASS_FIGHTER) << b.group;
            if (b.role == MISSION_CLOSE_ESCORT) {
                ++close;
                EXPECT_EQ(g.raidAltitude[0], 0);
            }
            if (b.role == MISSION_HIGH_ESCORT) {
                ++high;
                EXPECT_GE(g.raidAltitude[0], 2000);
                EXPECT_LE(g.raidAltitude[0], 5000);
            }
        }
    }
    EXPECT_GE(close, 1);
    EXPECT_GE(high, 0);
    EXPECT_EQ(Committed(r), assigned) << "every booked plane is counted once";
    EXPECT_GE(CountRaidTypePlanes(r, 0), 1);
}

int32_t PlaceNamed(const char* name) {
    for (int32_t i = 1; i < kLocationSlots; ++i)
        if (gLocation[i].side == 1 && std::strncmp(gLocation[i].name, name, sizeof gLocation[i].name) == 0)
            return i;
    return -1;
}

// The dive bombers fly medium-level raids, and only against targets south of
// map y 625 over a short route: on the 1940 map the Dorset and Isle of Wight
// coast. North of it the raid is built with level bombers.
struct MediumRaid {
    const char* target;
    bool diveBombers;
};
const MediumRaid kMediumRaids[] = {
    {"Portland", true}, {"Ventnor", true}, {"Worth Matravers", true}, {"Warmwell", false}, {"Tangmere", false}};

// The 1940/41 builder takes its candidates whatever their arrival: with every
// attacker unit still due at the front, an escorted day raid is still built.
TEST(RaidBuildingData, The1940BuilderBooksUnitsNotYetArrived) {
    if (!LoadGame(40)) GTEST_SKIP() << "the 1940 data set is not built";
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (gGroup[g].side == 0 && gGroup[g].planeType >= 1) gGroup[g].arrivalDelay = 5;
    int32_t target = -1;
    const int32_t r = BuildAgainstFirst({LOC_PRIMARY_AIRFIELD}, 2, &target);
    ASSERT_GE(r, 1);
    EXPECT_EQ(gGroup[gRaid[r].leadGroup].arrivalDelay, 5);
}

TEST(RaidBuildingData, A1940MediumLevelRaidIsFlownByDiveBombersOnlySouthOfTheLine) {
    if (!LoadGame(40)) GTEST_SKIP() << "the 1940 data set is not built";
    for (const MediumRaid& c : kMediumRaids) {
        SCOPED_TRACE(c.target);
        const int32_t t = PlaceNamed(c.target);
        ASSERT_GE(t, 1);
        EXPECT_EQ(gLocation[t].y >= 625, c.diveBombers);
        const int32_t r = AIBuildRaid(static_cast<int16_t>(t), 4, 0);
        ASSERT_GE(r, 1) << "no medium-level raid";
        const Group& lead = gGroup[gRaid[r].leadGroup];
        EXPECT_EQ(gPlaneType[lead.planeType].planeClass, c.diveBombers ? CLASS_DIVE_BOMBER : CLASS_LEVEL_BOMBER)
            << lead.name;
        int32_t escorts = 0;
        for (const Booked& b : BookedGroups(r))
            escorts += b.role == MISSION_CLOSE_ESCORT;
        EXPECT_GE(escorts, 1);
        CancelRaid(r);
    }
}

TEST(RaidBuildingData, AnUnflyableRaidIsCancelledWithoutTrace) {
    if (!LoadGame(40)) GTEST_SKIP() << "the 1940 data set is not built";
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (gGroup[g].side == 0) gGroup[g].morale = 0;
    const int32_t free = FreeSlots();
    for (int16_t kind = 0; kind <= 6; ++kind)
        for (int32_t i = 0; i < kLocationSlots; i += 37)
            if (gLocation[i].side == 1) {
                EXPECT_EQ(AIBuildRaid(static_cast<int16_t>(i), kind, 0), -1);
            }
    EXPECT_EQ(FreeSlots(), free);
    EXPECT_TRUE(BookedGroups(1).empty());
    // Kinds outside the tables and places outside the table are refused.
    EXPECT_EQ(AIBuildRaid(5, 9, 0), -1);
    EXPECT_EQ(AIBuildRaid(-1, 2, 0), -1);
}

// What every raid the builder returns must hold, over many targets and kinds.
TEST(RaidBuildingData, Rules1940HoldForEveryBuiltRaid) {
    if (!LoadGame(40)) GTEST_SKIP() << "the 1940 data set is not built";
    int32_t built = 0;
    for (int16_t kind = 0; kind <= 6; ++kind) {
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            if (gLocation[i].side != 1 || gLocation[i].type < 0) continue;
            const int32_t r = AIBuildRaid(static_cast<int16_t>(i), kind, 0);
            if (r < 1) continue;
            ++built;
            const Raid& raid = gRaid[r];
            const std::vector<Booked> groups = BookedGroups(r);
            ASSERT_FALSE(groups.empty());
            EXPECT_EQ(raid.singlePlane, kind == 1 || kind == 6) << i << " kind " << kind;
            EXPECT_EQ(raid.night, kind == 5 || kind == 6);
            for (const Booked& b : groups) {
                const int32_t base = gGroup[b.group].base;
                // The northern bases attack the north, and only they do.
                const bool north = base == kNorthBaseA || base == kNorthBaseB;
                if (gLocation[i].y < 401) {
                    EXPECT_TRUE(north) << i;
                } else if (kind != 1) {
                    EXPECT_FALSE(north) << i;
                }
                if (kind == 0) {
                    EXPECT_NE(b.role, MISSION_BOMBING) << "a sweep carries no bombers";
                }
            }
            if (kind == 1 || kind == 6) {
                EXPECT_EQ(groups.size(), 1u) << i << " kind " << kind;
            }
            if (kind == 3 && PlanesByStatus(gGroup[raid.leadGroup], 7) > 9) {
                EXPECT_EQ(groups.size(), 1u);
            }
            CancelRaid(r);
        }
    }
    EXPECT_GT(built, 100);
}

// What every 1943/44 raid holds, with and without a command planning it.
TEST(RaidBuildingData, Rules1943HoldForEveryBuiltRaid) {
    if (!LoadGame(43)) GTEST_SKIP() << "the 1943 data set is not built";
    int32_t built = 0;
    for (uint16_t hq : {0, 2501, 2503}) {
        gCurrentHQ = hq;
        if (hq) gHQDoctrine[hq].maxCloudCover = 99;
        for (int16_t kind : {0, 1, 2, 3, 4, 5, 6, 105}) {
            for (int32_t i = 0; i < kLocationSlots; i += 3) {
                if (gLocation[i].side != 1 || gLocation[i].type < 0) continue;
                const int32_t r = AIBuildRaid(static_cast<int16_t>(i), kind, 0);
                if (r < 1) continue;
                ++built;
                const Raid& raid = gRaid[r];
                EXPECT_EQ(raid.singlePlane, kind == 1 || kind == 6) << i << " kind " << kind;
                EXPECT_EQ(raid.night, kind == 5 || kind == 6 || kind == 105);
                EXPECT_EQ(raid.planningHQ, hq);
                int32_t high = 0;
                for (const Booked& b : BookedGroups(r)) {
                    const Group& g = gGroup[b.group];
                    const Location& base = gLocation[g.base];
                    if (hq) {
                        EXPECT_EQ(GetLocationCommand(base.parent), hq) << "a command flies its own groups";
                    }
                    if (raid.formUpY > 750) {
                        EXPECT_GE(base.y, 300);
                    }
                    EXPECT_LE(MapDistance(raid.formUpX, raid.formUpY, base.x, base.y), 600);
                    high += b.role == MISSION_HIGH_ESCORT;
                }
                EXPECT_LE(high, kind == 0 ? 1 : 6) << "escort waves";
                CancelRaid(r);
            }
        }
    }
    EXPECT_GT(built, 50);
}

TEST(RaidBuildingData, A1943DayRaidOfHeavyBombersFliesWithEscortWaves) {
    if (!LoadGame(43)) GTEST_SKIP() << "the 1943 data set is not built";
    int32_t target = -1;
    const int32_t r = BuildAgainstFirst({LOC_FACTORY, LOC_AREA, LOC_ALUMINUM, LOC_OIL_REFINERY}, 2, &target);
    ASSERT_GE(r, 1) << "no escorted day raid against any industry";
    const Raid& raid = gRaid[r];
    ExpectRouteLaid(raid);
    EXPECT_EQ(raid.night, 0);
    EXPECT_EQ(raid.raidKind, RAID_BOMBING);
    const Group& lead = gGroup[raid.leadGroup];
    EXPECT_EQ(gPlaneType[lead.planeType].planeClass, CLASS_LEVEL_BOMBER);
    int32_t bombers = 0, high = 0;
    for (const Booked& b : BookedGroups(r)) {
        const Group& g = gGroup[b.group];
        EXPECT_LE(MapDistance(raid.formUpX, raid.formUpY, gLocation[g.base].x, gLocation[g.base].y), 600);
        if (b.role == MISSION_BOMBING) ++bombers;
        if (b.role == MISSION_HIGH_ESCORT) {
            ++high;
            EXPECT_GE(g.raidAltitude[0], 2000);
            EXPECT_LE(g.raidAltitude[0], 5000);
            EXPECT_GE(g.raidDelay[0], 0);
        }
    }
    EXPECT_GE(bombers, 1);
    EXPECT_GE(high, 1);
    EXPECT_LE(high, 6);
}

// A day raid that lists no fighter goes only on a maximum-effort day (17 August
// 1943) or for command 2536, and then flies without escort rather than being
// cancelled by the escort count at the end.
TEST(RaidBuildingData, A1943DayRaidWithNoFighterGoesOnlyOnAMaximumEffort) {
    struct Case {
        const char* what;
        int16_t day;
        bool built;
    };
    const Case cases[] = {{"17 August 1943", 17, true}, {"18 August 1943", 18, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!LoadGame(43)) GTEST_SKIP() << "the 1943 data set is not built";
        // No fighter meets the raid's minimum morale of 25.
        for (int32_t g = 0; g < kGroupSlots; ++g) {
            Group& grp = gGroup[g];
            if (grp.planeType >= 1 && gPlaneType[grp.planeType].planeClass != CLASS_LEVEL_BOMBER) grp.morale = 0;
        }
        gYear = 43;
        gMonth = 8;
        gDayOfMonth = c.day;
        const int32_t free = FreeSlots();
        int32_t target = -1;
        const int32_t r = BuildAgainstFirst({LOC_FACTORY, LOC_AREA, LOC_ALUMINUM, LOC_OIL_REFINERY}, 2, &target);
        if (!c.built) {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(FreeSlots(), free);
            continue;
        }
        ASSERT_GE(r, 1);
        int32_t bombers = 0;
        for (const Booked& b : BookedGroups(r)) {
            EXPECT_EQ(gPlaneType[gGroup[b.group].planeType].planeClass, CLASS_LEVEL_BOMBER);
            EXPECT_NE(b.role, MISSION_HIGH_ESCORT);
            bombers += b.role == MISSION_BOMBING;
        }
        EXPECT_GE(bombers, 1);
    }
}

TEST(RaidBuildingData, A1943NightRaidIsAStreamOfNightBombers) {
    if (!LoadGame(43)) GTEST_SKIP() << "the 1943 data set is not built";
    int32_t target = -1;
    const int32_t r = BuildAgainstFirst({LOC_AREA}, 5, &target);
    ASSERT_GE(r, 1) << "no night raid against any city";
    const Raid& raid = gRaid[r];
    EXPECT_EQ(raid.night, 1);
    EXPECT_EQ(raid.raidKind, RAID_NIGHT_BOMBING);
    EXPECT_EQ(raid.secondaryTarget, 0) << "night raids get no day alternative";
    for (const Booked& b : BookedGroups(r)) {
        EXPECT_EQ(b.role, MISSION_PATHFINDER);
        EXPECT_EQ(gPlaneType[gGroup[b.group].planeType].planeClass, CLASS_LEVEL_BOMBER);
    }
}

TEST(RaidBuildingData, Weather1943RefusalsLeaveNoSlotTaken) {
    if (!LoadGame(43)) GTEST_SKIP() << "the 1943 data set is not built";
    int32_t target = -1;
    const int32_t r = BuildAgainstFirst({LOC_AREA}, 5, &target);
    ASSERT_GE(r, 1);
    CancelRaid(r);
    const int32_t free = FreeSlots();
    // Thick cloud at the form-up point.
    for (int32_t z = 0; z < 6; ++z)
        gZoneCloudCover[z] = 70;
    EXPECT_EQ(AIBuildRaid(static_cast<int16_t>(target), 5, 0), -1);
    EXPECT_EQ(FreeSlots(), free);
    EXPECT_TRUE(BookedGroups(r).empty());
    // A command planning does not fly into more cloud than its doctrine allows.
    for (int32_t z = 0; z < 6; ++z)
        gZoneCloudCover[z] = 30;
    gCurrentHQ = 2503;
    gHQDoctrine[2503].maxCloudCover = 20;
    EXPECT_EQ(AIBuildRaid(static_cast<int16_t>(target), 5, 0), -1);
    EXPECT_EQ(FreeSlots(), free);
    // The front-line markers of the ground war are never attacked.
    for (int32_t z = 0; z < 6; ++z)
        gZoneCloudCover[z] = 0;
    gCurrentHQ = 0;
    const int16_t size = gLocation[target].size;
    gLocation[target].size = 102;
    EXPECT_EQ(AIBuildRaid(static_cast<int16_t>(target), 5, 0), -1);
    gLocation[target].size = size;
}

// Units changed before the planning opens: one attacker unit moved to a base of another command,
// one loses its type, and a defender unit of each type goes over to the attacker.
void ChangeUnitsBeforePlanning() {
    int32_t moved = -1, typeless = -1;
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        Group& grp = gGroup[g];
        if (grp.planeType < 1 || grp.side != 0 || !IsLocationIndex(grp.base)) continue;
        if (moved < 0) {
            moved = g;
        } else if (BaseCommand(grp) != BaseCommand(gGroup[moved])) {
            gGroup[moved].base = grp.base;
            break;
        } else if (typeless < 0) {
            typeless = g;
            grp.planeType = 0;
        }
    }
    ASSERT_GE(moved, 0);
    std::vector<bool> typeTaken(kPlaneTypeSlots);
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        Group& grp = gGroup[g];
        if (grp.side == 1 && grp.planeType >= 1 && !typeTaken[grp.planeType]) {
            typeTaken[grp.planeType] = true;
            grp.side = 0;
        }
    }
}

// The day's planning gathers the attacker's units once when it opens: the raids it builds are
// those built from a scan of every unit on each call, from units as loaded or changed just before.
TEST(RaidBuildingData, RaidsBuiltWhileThePlanningHoldsItsUnitsAreThoseBuiltFromAScan) {
    struct Made {
        int32_t target, kind, raid;
        std::vector<Booked> groups;
    };
    auto sameMade = [](const Made& a, const Made& b) {
        if (a.target != b.target || a.kind != b.kind || a.raid != b.raid ||
            a.groups.size() != b.groups.size())
            return false;
        for (size_t k = 0; k < a.groups.size(); ++k)
            if (a.groups[k].group != b.groups[k].group || a.groups[k].role != b.groups[k].role) return false;
        return true;
    };
    RandomGenerator start;
    start.CopyStateFrom(gRandom);
    for (const int16_t year : {40, 43}) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(year * 10 + changed);
            std::vector<Made> made[2];
            uint32_t nextDraw[2] = {};
            for (const bool held : {true, false}) {
                gRandom.CopyStateFrom(start);
                if (!LoadGame(year)) GTEST_SKIP() << "the data sets are not built";
                if (changed) ChangeUnitsBeforePlanning();
                std::optional<AttackerUnitScope> scope;
                if (held) scope.emplace();
                const std::vector<uint16_t> hqs =
                    year >= 43 ? std::vector<uint16_t>{0, 2501} : std::vector<uint16_t>{0};
                for (const uint16_t hq : hqs) {
                    gCurrentHQ = hq;
                    for (int16_t kind : {0, 1, 2, 3, 5, 6}) {
                        for (int32_t i = 0; i < kLocationSlots; i += 11) {
                            if (gLocation[i].side != 1 || gLocation[i].type < 0) continue;
                            const int32_t r = AIBuildRaid(static_cast<int16_t>(i), kind, 0);
                            if (r < 1) continue;
                            made[held].push_back({i, kind, r, BookedGroups(r)});
                            CancelRaid(r);
                        }
                    }
                }
                nextDraw[held] = static_cast<uint32_t>(Random(1u << 30));
            }
            EXPECT_GT(made[0].size(), 10u);
            ASSERT_EQ(made[0].size(), made[1].size());
            for (size_t k = 0; k < made[0].size(); ++k)
                EXPECT_TRUE(sameMade(made[0][k], made[1][k])) << "target " << made[0][k].target;
            EXPECT_EQ(nextDraw[0], nextDraw[1]);
        }
    }
}

// A raid the builder made, scheduled and flown through the action minute.
TEST(RaidBuildingData, ABuiltRaidFliesItsRouteAndComesHome) {
    if (!LoadGame(40)) GTEST_SKIP() << "the 1940 data set is not built";
    // The route is what is measured, not a fight: the defender is the player's, and sits still.
    gControlMode = 0;
    gTimeStep = 1;
    gPaused = 0;
    gPrefs.word[PREF_TICK_MS] = 0;
    gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
    gClock = 420;
    gHour = 7;
    gMinute = 0;
    ComputeDaylight();
    TakeOffAndLand(0);
    int32_t target = -1;
    const int32_t r = BuildAgainstFirst({LOC_PRIMARY_AIRFIELD}, 2, &target);
    ASSERT_GE(r, 1);
    Raid& raid = gRaid[r];
    raid.startHour = 7;
    raid.startMinuteOfHour = 30;
    SetMissionSchedule(r);
    ASSERT_EQ(raid.startMinute, 450);
    const int32_t tx = raid.targetX, ty = raid.targetY;

    int32_t nearest = kOffMapDistance, minutes = 0, inRaid = 0;
    bool airborne = false;
    for (; minutes < 900; ++minutes) {
        ASSERT_TRUE(OneMinute());
        int32_t aloft = 0;
        for (int32_t f = 1; f < kFlightSlots; ++f) {
            const Flight& fl = gFlight[f];
            if (fl.planeType < 1 || fl.planeCount < 1) continue;
            ++aloft;
            if (fl.raid == r) {
                nearest = std::min(nearest, MapDistance(gFlightPos[f].x, gFlightPos[f].y, tx, ty));
                inRaid = std::max<int32_t>(inRaid, fl.planeCount);
            }
        }
        airborne = airborne || aloft > 0;
        if (airborne && aloft == 0) break;
    }
    EXPECT_GT(raid.planesLaunched, 0);
    EXPECT_GT(inRaid, 0);
    // Navigation error and a look-alike place may make the bombers drop a few
    // miles short; they still fly the whole route to the target area.
    EXPECT_LT(nearest, 30) << "the raid reached its target";
    EXPECT_LT(minutes, 900) << "every flight landed or was lost";
}

} // namespace
