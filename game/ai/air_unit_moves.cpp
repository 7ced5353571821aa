/*
 * Rebases the computer's air groups by walking the group table and pairing a group that should
 * move with the first location that passes a finder's tests. The finders read groupCount, which
 * RebaseGroup updates at once, so a move is visible to the next search. Day-fighter and bomber
 * style moves repeat the walk in passes, with move limits that span all of them. Night fighters
 * are skipped there and are moved by AIGarrisonBases, which fills gaps in a fixed list of fields.
 */
#include "game/ai/air_unit_moves.h"

#include "game/ai/ai_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/sim/economy/defender_moves.h"
#include "game/screen_calls.h"

namespace {

constexpr int16_t kGarrisonBases[6] = {8, 152, 156, 159, 87, 161};
constexpr int32_t kPasses = 3;

int32_t ReadyPlanes(const Group& g) {
    return PlanesByStatus(g, 6);
}

// Sector headquarters 502-505 as 0..3; -1 for any other command.
int32_t SectorSlot(int32_t command) {
    return command >= 502 && command <= 505 ? command - 502 : -1;
}

// Planes of status 4 count here along with the ready ones. With a mark of 12 a group is worn at 9
// planes but not at 10, and at morale 29 but not at 30.
bool IsWornDefender(const Group& g, int32_t mark) {
    return g.morale < 30 || ReadyPlanes(g) + PlanesByStatus(g, 4) < mark - 2;
}

// The first quiet northern field with room for a tired group.
int32_t FindNorthernBase() {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side == 1 && IsAirfieldLocationType(l.type) && l.y < 500 && l.groupCount < 2) return i;
    }
    return -1;
}

// The first undamaged southern field with room; its type is drawn for each field tried.
int32_t FindSouthernBase() {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 1 || l.parent == 506 || l.parent == 507 || l.y <= 499) continue;
        if (l.serviceDamage >= 33 || l.commDamage >= 33 || l.groupCount >= 2) continue;
        // The draw comes last, so it is spent only on fields that passed the other tests. A
        // suitable field can miss its draw, so the search may return -1 although one exists.
        if (l.type == LOC_PRIMARY_AIRFIELD + Random(2)) return i;
    }
    return -1;
}

void MoveCommandCount(int32_t command, int32_t cls, int32_t delta) {
    if (!IsLocationIndex(command) || cls < 0 || cls >= 8) return;
    uint16_t& n = gLocation[command].groupsByClass[cls];
    // The counter is unsigned, so taking one from zero would wrap to 65535.
    if (delta < 0 && n == 0) return;
    n = static_cast<uint16_t>(n + delta);
}

bool IsForwardField(const Location& l) {
    return l.x + l.y < 1140;
}

int32_t FindRearBase(int32_t fleet) {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 0 || !IsAirfieldLocationType(l.type) || l.groupCount != 0) continue;
        if (!(l.x > 650 || l.y > 1139)) continue;
        // The caller passes a fleet of 0 or more, so the -1 of a place without a fleet never
        // matches.
        if (FleetOfCommand(GetLocationCommand(i)) == fleet) return i;
    }
    return -1;
}

int32_t FindForwardBase(int32_t fleet) {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 0 || l.groupCount != 0 || !IsForwardField(l)) continue;
        if (FleetOfCommand(GetLocationCommand(l.parent)) != fleet) continue;
        if (l.type == LOC_PRIMARY_AIRFIELD + Random(2)) return i;
    }
    return -1;
}

} // namespace

// Keeps groupCount in step at both ends and leaves g.hq and the command's class counts to the
// caller. The old place's count is not taken below zero, and a bad group or base index changes
// nothing.
void RebaseGroup(int32_t group, int32_t base) {
    if (!IsGroupIndex(group) || !IsLocationIndex(base)) return;
    Group& g = gGroup[group];
    if (IsLocationIndex(g.base) && gLocation[g.base].groupCount > 0) --gLocation[g.base].groupCount;
    g.base = static_cast<int16_t>(base);
    ++gLocation[base].groupCount;
}

int32_t FleetOfCommand(int32_t command) {
    switch (command) {
    case 2502:
    case 2503:
    case 2504:
    case 2507:
    case 2508:
    case 2509:
    case 2512:
        return 2;
    case 2505:
    case 2510:
        return 1;
    case 2513:
    case 2514:
        return 3;
    case 2501:
    case 2506:
    case 2511:
    case 2515:
        return 0;
    default:
        return -1;
    }
}

// Looks at month and day, not at the year. The mark is 12 up to August 20, 10 to the end of
// August, 9 to September 10, 8 for the rest of September, then 7.
int32_t DefenderStrengthMark() {
    if (gMonth >= 10) return 7;
    if (gMonth == 9) return gDayOfMonth < 11 ? 9 : 8;
    if (gMonth == 8 && gDayOfMonth >= 21) return 10;
    return 12;
}

void AIMoveAirUnits() {
    if (!AIControlsDefender()) return;
    if (gYear >= 43) {
        DefenderMoveGroups();
        return;
    }
    ShowMessage(0, "AI Moving Air Units%63@");
    CountBasedGroups();
    const int32_t mark = DefenderStrengthMark();
    int32_t caps[4];
    caps[0] = 7 + Random(3);
    caps[1] = 12 + Random(4);
    caps[2] = 8 + Random(3);
    caps[3] = 6 + Random(2);
    int32_t movedNorth = 0, movedSouth = 0;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
        for (int32_t i = 0; i < kGroupSlots; ++i) {
            Group& g = gGroup[i];
            if (g.name[0] == 0 || g.side != 1 || !IsLocationIndex(g.base)) continue;
            const int32_t cls = GroupPlaneClass(g);
            if (cls < 0 || cls == CLASS_NIGHT_FIGHTER) continue;
            const int32_t command = GetLocationCommand(g.base);
            const int32_t sector = SectorSlot(command);
            // A sector at or below its cap releases nobody, not even a worn group. Entry 0 is read
            // whatever class this group has, and commands outside 502-505 have no cap.
            if (sector >= 0 && gLocation[command].groupsByClass[0] <= caps[sector]) continue;
            const Location& base = gLocation[g.base];
            int32_t to = -1;
            if (IsWornDefender(g, mark)) {
                if (base.y > 499 && movedNorth < 6) {
                    to = FindNorthernBase();
                    if (to >= 0) ++movedNorth;
                }
            } else if (movedSouth < 12) {
                const int32_t ready = ReadyPlanes(g);
                // Twelve ready planes are enough at any mark. Below that the draw can decide: with
                // a mark of 7 and 9 ready, a draw of 1 passes and a draw of 2 does not. Each pass
                // draws anew.
                const bool strong = ready > mark + Random(3) || ready >= 12;
                if (strong && g.morale > 35 && base.y < 500 && base.groupCount > Random(2)) {
                    to = FindSouthernBase();
                    if (to >= 0) ++movedSouth;
                }
            }
            if (to < 0) continue;
            const int32_t newCommand = GetLocationCommand(to);
            // The old command had to be read before this call, because g.base names the new field
            // afterwards.
            RebaseGroup(i, to);
            // The group's own class entry: a fighter group is the fighter count the caps read.
            MoveCommandCount(command, cls, -1);
            // The cap test reads these counts for the next group, so they must follow each move:
            // with a cap of 8, a sector of 9 fighter groups gives up one and then stops.
            MoveCommandCount(newCommand, cls, +1);
            // Without the test a -1 would be stored as 65535 in the unsigned hq.
            if (newCommand >= 0) g.hq = static_cast<uint16_t>(newCommand);
        }
    }
}

void AIMoveLuftwaffeUnits() {
    if (!AIControlsAttacker() || gYear >= 43) return;
    ShowMessage(0, "AI Moving Luftwaffe Units%62@");
    CountBasedGroups();
    int32_t movedBack = 0, movedForward = 0;
    for (int32_t pass = 0; pass < kPasses && !(movedBack > 1 && movedForward > 1); ++pass) {
        for (int32_t i = 0; i < kGroupSlots; ++i) {
            Group& g = gGroup[i];
            if (g.side != 0 || g.kind != UNIT_GRUPPE || !IsLocationIndex(g.base)) continue;
            const int32_t cls = GroupPlaneClass(g);
            if (cls < 0 || cls == CLASS_NIGHT_FIGHTER) continue;
            // A command outside the fleets' table has no fleet to move within.
            const int32_t fleet = FleetOfCommand(GetLocationCommand(g.base));
            if (fleet < 0) continue;
            const Location& base = gLocation[g.base];
            const int32_t ready = ReadyPlanes(g);
            int32_t to = -1;
            // A group with 12 to 24 ready planes and a morale of 45 or more meets neither branch
            // and stays where it is.
            if (g.morale < 45 || ready < 12) {
                if (IsForwardField(base) && base.y > 300 && movedBack < 2) {
                    to = FindRearBase(fleet);
                    if (to >= 0) ++movedBack;
                }
            } else if (ready > 24 && base.x + base.y > 1139 && movedForward < 2 &&
                       base.groupCount > Random(2)) {
                to = FindForwardBase(fleet);
                if (to >= 0) ++movedForward;
            }
            if (to >= 0) RebaseGroup(i, to);
        }
    }
}

int16_t CountNightFighterGroups(int16_t location) {
    int16_t n = 0;
    for (const Group& g : gGroup)
        if (g.base == location && GroupPlaneClass(g) == CLASS_NIGHT_FIGHTER) ++n;
    return n;
}

bool IsGarrisonBase(int16_t location) {
    for (int16_t b : kGarrisonBases)
        if (b == location) return true;
    return false;
}

void GarrisonBase(int16_t location) {
    if (!IsLocationIndex(location)) return;
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        const Group& g = gGroup[i];
        // A group still waiting to arrive has no base to give up.
        if (g.side != 1 || g.arrivalDelay != 0 || !IsLocationIndex(g.base) || g.base == location) continue;
        if (GroupPlaneClass(g) != CLASS_NIGHT_FIGHTER) continue;
        // Keeps one gap from being filled by opening another: a listed field gives up a group only
        // while it has two or more.
        if (IsGarrisonBase(g.base) && CountNightFighterGroups(g.base) <= 1) continue;
        RebaseGroup(i, location);
        return;
    }
}

// Handles at most one gap per call, in list order. If fields 8 and 152 each have a night-fighter
// group and 156 has none, the call deals with 156 and leaves the later entries alone.
void AIGarrisonBases() {
    if (!AIControlsDefender()) return;
    for (int16_t b : kGarrisonBases) {
        if (CountNightFighterGroups(b) >= 1) continue;
        // Only a defender airfield can take a group.
        const Location& l = gLocation[b];
        if (l.side != 1 || !IsAirfieldLocationType(l.type)) return;
        GarrisonBase(b);
        return;
    }
}
