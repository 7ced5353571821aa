/*
 * Adjusts the loaded groups, pilots and places to the scenario about to start. The Keep functions
 * hold back groups outside the chosen commands and take the other attacker headquarters off the
 * map, while the rest thin or spread pilots, delay groups, damage targets or bring types forward.
 * They edit the shared tables in place and many draw random numbers, so both the order of calls
 * and the order of draws affect the result.
 */
#include "game/setup/oob_fixups.h"

#include <initializer_list>
#include <iterator>
#include <vector>

#include "game/ai/new_groups.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/economy/daily_countdowns.h"
#include "game/sim/economy/pilots_morale.h"
#include "game/sim/economy/type_upgrades.h"

namespace {
// Arrival delay given to groups that are to stay out of the scenario.
constexpr uint16_t kHeldBack = 999;

bool GroupInUse(const Group& g) {
    return g.planeType >= 1;
}

// Gives -1 for a group without a valid plane type, which keeps the type table from being read out
// of range.
int32_t GroupClass(const Group& g) {
    return IsPlaneTypeIndex(g.planeType) ? gPlaneType[g.planeType].planeClass : -1;
}

// The command of a group: of its base, or of its hq when it has no base.
int32_t BaseFirstCommand(const Group& g) {
    return g.base >= 1 ? GetLocationCommand(g.base) : GetLocationCommand(g.hq);
}

bool In(int32_t v, std::initializer_list<int32_t> set) {
    for (int32_t s : set)
        if (s == v) return true;
    return false;
}

// Re-links the step of the base's chain that reaches the old command, so the
// chain keeps its depth and the base's command becomes the new one.
void MoveBelowCommand(int32_t base, int32_t from, int16_t to) {
    int32_t at = base;
    // Looks at the base, its parent and its grandparent, and stops at the first one directly below
    // the old command. If none is, nothing changes.
    for (int32_t k = 0; k < 3 && IsLocationIndex(at); ++k) {
        if (gLocation[at].parent == from) {
            gLocation[at].parent = to;
            ForgetLocationLayout();
            return;
        }
        at = gLocation[at].parent;
    }
}

// Only the base and the delay change; the group keeps its hq, planes and pilots.
void HoldBack(Group& g) {
    g.base = 0;
    g.arrivalDelay = kHeldBack;
}

// Headquarters of the attacker outside the kept commands leave the map.
void RemoveOtherHeadquarters(std::initializer_list<int32_t> kept) {
    for (int32_t i = 2500; i <= 2599; ++i) {
        Location& l = gLocation[i];
        if (l.type != LOC_HQ || In(GetLocationCommand(i), kept)) continue;
        l.x = -1;
        l.y = -1;
        // The position is held in two places, and both have to say off the map.
        gLocationPos[i].x = -1;
        gLocationPos[i].y = -1;
    }
    RebuildLocationIndex();
}
} // namespace

void ThinAxisPilots(int32_t percent) {
    if (!gPilot) return;
    for (int32_t i = 0; i < kPilotSlots; ++i) {
        Pilot& p = gPilot[i];
        if (p.status == PILOT_FREE || p.nationality >= 5) continue;
        if (Random(100) >= percent) continue;
        // The higher the skill, the likelier the pilot stays; one with keep set always stays.
        if (Random(500) <= p.skill || p.keep != 0) continue;
        // Remembered before the pilot's link is cleared, since the morale step below still needs
        // it.
        const int32_t group = p.group;
        p.status = PILOT_FREE;
        p.group = 0;
        NotePilotGroup(i);
        if (IsGroupIndex(group)) {
            Group& g = gGroup[group];
            // A group with high morale is the likelier to lose 2 points. At 25 or below it loses
            // none, so the lowest value reached here is 24, from 26.
            if (Random(100) < g.morale && g.morale > 25) g.morale = static_cast<uint8_t>(g.morale - 2);
        }
        if (p.plane > 0) {
            // Pilot and plane point at each other, so both links are cut; otherwise the plane
            // would still name a freed slot.
            if (gPlane && IsPlaneIndex(p.plane)) gPlane[p.plane].pilot = -1;
            p.plane = -1;
        }
    }
}

void SpreadWingPilots() {
    if (!gPilot) return;
    // The first column is the parent group, the other three are the groups that share out its
    // pilots.
    static const int16_t kRows[7][4] = {{1386, 1470, 1471, 1472}, {1388, 1490, 1491, 1492},
                                        {1392, 1478, 1479, 1480}, {1393, 1474, 1475, 1476},
                                        {1395, 1494, 1495, 1496}, {1403, 1482, 1483, 1484},
                                        {1404, 1486, 1487, 1488}};
    // No row moves a pilot into a parent of any row: one pass finds every row's pilots, and the
    // draws still go row by row, each row's pilots in slot order.
    std::vector<int32_t> parents[std::size(kRows)];
    for (int32_t i = 1; i < kPilotSlots; ++i) {
        const int16_t g = gPilot[i].group;
        if (g < 1386 || g > 1404) continue; // the parents lie in 1386..1404
        for (size_t r = 0; r < std::size(kRows); ++r)
            if (g == kRows[r][0]) parents[r].push_back(i);
    }
    for (size_t r = 0; r < std::size(kRows); ++r)
        for (const int32_t i : parents[r]) {
            // The draw starts at 1 and so skips column 0, the parent itself.
            gPilot[i].group = kRows[r][RandomFrom1(3)];
            NotePilotGroup(i);
        }
}

void DelayOffMapGroups(int32_t hq) {
    for (int32_t i = 1; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        if (!GroupInUse(g) || !IsLocationIndex(g.base)) continue;
        if (GetLocationCommand(g.base) != hq) continue;
        if (InMapBounds(gLocationPos[g.base].x, gLocationPos[g.base].y)) continue;
        g.base = 0;
        // With the base gone, the hq is what still ties the group to its command.
        g.hq = static_cast<uint16_t>(hq);
        g.arrivalDelay = static_cast<uint16_t>(RandomFrom1(7));
    }
}

void DamageInvasionRegion() {
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        // Unplaced records hold no target.
        if (l.x < 1 || l.y < 1 || !IsTargetOfType(i, LOC_REGION_OVERLORD)) continue;
        const int32_t r = RandomFrom1(7);
        // The reported figure is the true one plus a draw that widens with the age of the
        // reconnaissance: r = 2 gives a spread of 7, r = 7 one of 22.
        const uint32_t spread = static_cast<uint32_t>(3 * r + 1);
        if (l.type != LOC_AREA && l.type != LOC_PRIMARY_AIRFIELD) {
            l.damage = static_cast<int16_t>(Random(76));
            l.reconAge = static_cast<int16_t>(r);
            l.reportedDamage = static_cast<int16_t>(l.damage + Random(spread));
        } else if (l.type == LOC_AREA && l.capacity > 1) {
            l.railDamage = static_cast<int16_t>(Random(76));
            l.reconAge = static_cast<int16_t>(r);
            l.reportedRailDamage = static_cast<int16_t>(l.railDamage + Random(spread));
        } else if (l.y < 550 && l.x < 450) {
            // Reached by primary airfields and by areas with a capacity of 1 or less, and limited
            // to one corner of the map.
            l.serviceDamage = static_cast<int16_t>(Random(76));
            l.reconAge = static_cast<int16_t>(r);
            l.reportedDamage = static_cast<int16_t>(l.serviceDamage + Random(spread));
        }
    }
}

void KeepDayScenarioCommands() {
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        if (!GroupInUse(g) || g.side != 0) continue;
        const int32_t command = BaseFirstCommand(g);
        if (In(command, {2501, 2502, 2525, 2526, 2532, 2533})) continue;
        // Scenario 104 keeps the groups based under 2528 by moving their bases below 2526. A group
        // without a base has no chain to re-link and is held back.
        if (gScenarioId == 104 && g.base >= 1 && command == 2528) {
            MoveBelowCommand(g.base, 2528, 2526);
            continue;
        }
        HoldBack(g);
    }
    RemoveOtherHeadquarters({2501, 2502, 2529});
}

void KeepIntroductoryCommands() {
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        if (!GroupInUse(g) || g.side != 0) continue;
        // Reconnaissance groups are held back even under the kept commands.
        if (In(BaseFirstCommand(g), {2501, 2525, 2526}) && GroupClass(g) != CLASS_RECON) continue;
        HoldBack(g);
    }
    RemoveOtherHeadquarters({2501});
}

void KeepNightCommands() {
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        if (!GroupInUse(g)) continue;
        if (g.side == 0) {
            // Here the hq decides before the base, the reverse of BaseFirstCommand, so a group
            // counts by whom it serves and not by where it stands.
            const int32_t command = g.hq >= 1 ? GetLocationCommand(g.hq) : GetLocationCommand(g.base);
            if (command == 2503 && GroupClass(g) != CLASS_RECON) continue;
        } else if (GroupClass(g) == CLASS_NIGHT_FIGHTER) {
            continue;
        }
        HoldBack(g);
    }
    RemoveOtherHeadquarters({2503});
}

void SetupJetAgeTypes() {
    gPlanePool[179] = 250;
    gPlaneType[179].availMonth = 1;
    gPlaneType[176].availMonth = 1;
    gPlaneType[176].availYear = 44;
    for (int32_t i = 1; i < kGroupSlots; ++i)
        if (gGroup[i].planeType == 179) gGroup[i].arrivalDelay = 0;
    // Zero days run no countdown, but the steps after it still run and see the dates and delays
    // set above.
    FastForwardDays(0);
}

void FastForwardDays(int32_t n) {
    // Only the delay countdown repeats per day; new groups, upgrades, roster counts and pilot
    // assignment follow once, after the last day.
    for (int32_t k = 0; k < n; ++k)
        ReduceTimeDelay();
    AddNewGroups();
    UpgradePlaneType();
    RefreshRosterCounts();
    AssignPilotsToPlanes();
}
