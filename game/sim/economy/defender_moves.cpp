/*
 * Moves air groups between airfields for computer-run commands of both sides, and makes the dated
 * changes to groups, commands and air forces. DefenderMoveGroups walks a fixed list of
 * headquarters and, for each, may send one group towards the enemy and one away from it.
 * FighterAdvance first makes the dated changes, then lets each listed command pull groups up to
 * fields close to the defender. Both rate fields by the distance to the nearest place of the other
 * side, held in a shared memo that stays valid only while no place moves or changes side. Rebasing
 * adjusts the group counts of the places, so each move influences the next choice.
 */
#include "game/sim/economy/defender_moves.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

namespace {

// Stands for "no place found". Searches for a least distance that start from 9998 therefore never
// pick a place with this value.
constexpr int32_t kNone = 9999;

bool Game43() {
    return gYear >= 43;
}

bool OnMap(int32_t place) {
    return IsLocationIndex(place) && InMapBounds(gLocationPos[place].x, gLocationPos[place].y);
}

// The map test comes first because it also checks the index used for gHQDoctrine.
bool ComputerRuns(int32_t hq) {
    return OnMap(hq) && gHQDoctrine[hq].computerControl != 0;
}

// Within one pass of moves no place is moved, made or handed to the other
// side, so a distance found is kept until the pass ends.
struct NearestMemo {
    // An entry counts only while its generation equals the memo's, so raising the memo's number
    // drops all the entries at once without clearing the table.
    struct Entry {
        uint32_t generation = 0;
        int32_t distance = 0;
    };
    Entry entry[2][kLocationSlots];
    uint32_t generation = 0;
    bool active = false;
    // The places of each side, gathered on the pass's first search.
    SidePlaceDistances sides;
    bool sidesGathered = false;
};
NearestMemo gNearestMemo;

// Opens the memo for one pass over the groups. Places must keep their position and side while it
// lives. Passes should not be nested: the end of an inner one switches the memo off for the outer,
// which then scans for each distance.
class ScopedNearestMemo {
  public:
    ScopedNearestMemo() {
        // Generation 0 marks entries never filled. When the counter wraps to 0, old entries could
        // match later passes by chance, so the table is wiped and counting restarts at 1.
        if (++gNearestMemo.generation == 0) {
            for (auto& side : gNearestMemo.entry)
                for (NearestMemo::Entry& e : side)
                    e = {};
            gNearestMemo.generation = 1;
        }
        gNearestMemo.active = true;
        // Forces a fresh gathering, since places may have moved since the last pass.
        gNearestMemo.sidesGathered = false;
    }
    ~ScopedNearestMemo() { gNearestMemo.active = false; }
    ScopedNearestMemo(const ScopedNearestMemo&) = delete;
    ScopedNearestMemo& operator=(const ScopedNearestMemo&) = delete;
};

// The distance of a least sum of squares, kNone at most.
int32_t RoundedRoot(uint32_t least) {
    const int32_t d = RootOfSquares(least);
    return d < kNone ? d : kNone;
}

// The rounded root grows with the sum of squares, so the nearest place is the
// one of least sum; an off-map place is farther than kNone.
int32_t ScanNearestOfSide(int32_t place, int32_t side) {
    // Only places less than 750 away in x are considered, while y has no such limit. The place
    // itself is not skipped, so asking about its own side measures it against itself.
    const Location& p = gLocation[place];
    if (p.x < 1 || p.y < 1) return kNone;
    bool found = false;
    uint32_t least = 0;
    for (uint32_t k = static_cast<uint32_t>(FindLocationByX(p.x - 750)); k < gLocationByXCount; ++k) {
        const int32_t i = static_cast<int32_t>(gLocationByX[k]);
        if (!IsLocationIndex(i)) continue;
        const Location& l = gLocation[i];
        // The index runs in order of x, so nothing after this place can fall inside the window.
        if (l.x >= p.x + 750) break;
        if (l.side != side || l.x < 1 || l.y < 1) continue;
        const uint32_t sum = SumOfSquares(p.x, p.y, l.x, l.y);
        if (!found || sum < least) least = sum;
        found = true;
    }
    return found ? RoundedRoot(least) : kNone;
}

int32_t NearestOfSide(int32_t place, int32_t side) {
    if (!IsLocationIndex(place)) return kNone;
    // The memo has rows for sides 0 and 1 only; other sides, and calls outside a pass, go straight
    // to the scan.
    if (!gNearestMemo.active || side < 0 || side > 1) return ScanNearestOfSide(place, side);
    NearestMemo::Entry& e = gNearestMemo.entry[side][place];
    if (e.generation != gNearestMemo.generation) {
        if (!gNearestMemo.sidesGathered) {
            gNearestMemo.sides.Gather();
            gNearestMemo.sidesGathered = true;
        }
        const SidePlaceDistances& sides = gNearestMemo.sides;
        // The scan does not rely on the gathered lists, so it takes over when Gather has rejected
        // the index.
        const int32_t d = sides.Usable() ? sides.Nearest(place, side) : ScanNearestOfSide(place, side);
        e = {gNearestMemo.generation, d};
    }
    return e.distance;
}

// The type check also makes it valid for callers to index gPlaneType with the group's type.
bool InUse(const Group& g) {
    return g.name[0] != 0 && g.planeType > 0 && g.planeType < kPlaneTypeSlots;
}

int32_t BaseParent(const Group& g) {
    return IsLocationIndex(g.base) ? gLocation[g.base].parent : -1;
}

int32_t Ready(const Group& g) {
    return PlanesByStatus(g, PLANE_READY);
}

int32_t ClassOf(int32_t type) {
    return IsPlaneTypeIndex(type) ? gPlaneType[type].planeClass : -1;
}

// The two tables of ready-plane limits are indexed by kind after this test, so they need an entry
// for each kind it lets through.
bool IsAxisFighterKind(const Group& g) {
    return g.kind <= UNIT_SCHWARM;
}

struct Fields {
    int32_t forward = -1;
    int32_t rear = -1;
};

// Forward is the empty, little damaged field nearest the enemy but beyond d0; rear is the farthest
// empty one short of d1. A field goes to one role at most, and slot order matters. With d0 150, d1
// 350 and fields at 300, 200 and 250 in that order, 200 displaces 300 as forward, 250 becomes
// rear, and 300 is not looked at again.
Fields ChooseFields(int32_t hq, int32_t d0, int32_t d1) {
    Fields f;
    int32_t bestForward = 9998, bestRear = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.type != LOC_PRIMARY_AIRFIELD || l.parent != hq || !OnMap(i) || l.delay != 0) continue;
        const int32_t d = NearestAttackerDistance(i);
        if (l.groupCount == 0 && l.serviceDamage + l.commDamage < 10 && d0 < d && d < bestForward) {
            f.forward = i;
            bestForward = d;
        } else if (l.groupCount == 0 && d > bestRear && d < d1) {
            f.rear = i;
            bestRear = d;
        }
    }
    return f;
}

// Ready planes, by kind of unit: a group must have more than the first figure to go forward and
// fewer than the second to be pulled back as weak. Kind 0 with 8 to 16 ready planes meets neither
// test.
constexpr int32_t kForwardMinimum[3] = {16, 8, 3};
constexpr int32_t kPullBackBelow[3] = {8, 4, 2};

// Makes at most two moves for one headquarters: the best scoring strong group to the forward
// field, then an exposed or weak group to the rear field. Either field may be -1, which drops that
// move.
void DefenderEntry(int32_t hq, int32_t d0, int32_t d1) {
    const Fields f = ChooseFields(hq, d0, d1);
    if (f.forward < 0 && f.rear < 0) return;
    int32_t lastFront = -1, best = -1, bestScore = 0;
    for (int32_t gi = 1; gi < kGroupSlots; ++gi) {
        Group& g = gGroup[gi];
        if (!InUse(g) || !IsAxisFighterKind(g)) continue;
        const int32_t t = g.planeType;
        // This stands before the command test, so it reaches units of other commands too and is
        // repeated for each headquarters entry that found a field.
        if ((t == 11 || t == 20 || t == 22 || (t == 25 && gYear > 44)) &&
            (gi % 2 == 1 || g.kind == UNIT_SCHWARM)) {
            RemoveGroupRockets(gi);
            AddGroupRockets(gi);
        }
        // With d0 below 200 the forward field may lie close to the enemy, so night fighters and
        // German types with maneuver under 31 are held back. From 200 on, every type may go.
        const bool able = d0 >= 200 || (ClassOf(t) != CLASS_NIGHT_FIGHTER &&
                                        (gPlaneType[t].maneuver >= 31 || g.nationality != NAT_GERMAN));
        if (!able || BaseParent(g) != hq || Ready(g) <= kForwardMinimum[g.kind] || g.base == f.forward ||
            !OnMap(g.base) || g.nationality > NAT_ITALIAN)
            continue;
        const Location& base = gLocation[g.base];
        const int32_t d = NearestAttackerDistance(g.base);
        // Keeps the last such group in slot order, not the one closest to the enemy.
        if (d < 50) lastFront = gi;
        // Favours strong groups far from the enemy on crowded fields. A group 120 away on a base
        // with 3 groups, at y 80 with 20 ready planes, scores 120 + 60 + 200 + 60 = 440. A base
        // holding a single group adds nothing for crowding.
        int32_t score = d + (base.groupCount > 1 ? 20 * base.groupCount : 0) +
                        (gLocationPos[g.base].y < 90 ? 200 : 0) + 3 * Ready(g);
        if (score > bestScore) {
            bestScore = score;
            best = gi;
        }
    }
    if (best > 0 && f.forward >= 0) MoveGroupToBase(best, f.forward);

    // A strong group less than 50 from the enemy has first claim on the rear field; only without
    // one is the weak group nearest the enemy looked for.
    int32_t back = lastFront;
    if (back <= 0) {
        int32_t nearest = 9998;
        back = -1;
        for (int32_t gi = 1; gi < kGroupSlots; ++gi) {
            const Group& g = gGroup[gi];
            if (!InUse(g) || !IsAxisFighterKind(g) || BaseParent(g) != hq ||
                Ready(g) >= kPullBackBelow[g.kind] || g.base == f.rear || g.nationality > NAT_ITALIAN)
                continue;
            const int32_t d = NearestAttackerDistance(g.base);
            if (d < nearest) {
                nearest = d;
                back = gi;
            }
        }
    }
    if (back > 0 && f.rear >= 0) MoveGroupToBase(back, f.rear);
}

// The target field of an advancing command, or -1.
int32_t AdvanceField(int32_t command) {
    int32_t best = -1, bestW = 99998;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.type != LOC_PRIMARY_AIRFIELD || l.parent != command || !OnMap(i) || l.delay != 0) continue;
        // The crowding limit is drawn anew for each field, so the result can differ between calls
        // with the same data. Fields rejected above use no draw; reordering the tests would shift
        // the random sequence.
        if (l.groupCount >= RandomFrom1(5) + 1) continue;
        int32_t w = NearestDefenderDistance(i);
        // Weights push fields in these regions down the list. A field 100 from the defender counts
        // as 2000 at y 1400 and 1000 at y 1250, and so loses to an unweighted one at 900. A field
        // with no defender in reach still qualifies at weight 10 (99990) but not at 20 (199980).
        if (l.y > 1350)
            w *= 20;
        else if (l.y > 1200 || (l.x < 390 && l.y < 315))
            w *= 10;
        if (w < bestW) {
            bestW = w;
            best = i;
        }
    }
    return best;
}

// Rates how much a group should move up to the field; the highest score wins and 0 rules the move
// out. The caller must have checked that g.base is a valid place.
int32_t AdvanceScore(int32_t gi, int32_t field, int32_t command) {
    const Group& g = gGroup[gi];
    const Location& base = gLocation[g.base];
    const Location& f = gLocation[field];
    int32_t s;
    if (base.type != LOC_PRIMARY_AIRFIELD) {
        s = 99999;
        ShowMessage(1, "================== ~ %.20s has no base !!! ~ ==================%149@", g.name);
    } else {
        s = NearestDefenderDistance(g.base);
        const int32_t h = gLocationPos[command].y;
        // For commands with y below 300, gaining a ground link multiplies the score by 8 and is
        // tested first, so it overrides the direction rule. Losing a link gives 0, as does a field
        // that does not lie at a greater x. For commands with y above 900 the field must lie at a
        // smaller y.
        if (base.groundLink < 1 && f.groundLink >= 1 && h < 300)
            s *= 8;
        else if ((base.groundLink >= 1 && f.groundLink < 1 && h < 300) || (base.y <= f.y && h > 900) ||
                 (base.x >= f.x && h < 300))
            s = 0;
    }
    const int32_t cls = ClassOf(g.planeType);
    if (cls == CLASS_NIGHT_FIGHTER)
        s /= 8;
    else if (cls == CLASS_RECON)
        s /= 2;
    else if (cls == CLASS_LEVEL_BOMBER && gDay % 4 == 3)
        s *= 2;
    // Day numbers modulo 4 rotate the emphasis: crowded bases on 1, short range on 2, level
    // bombers on 3.
    if (base.y > 1350 || (base.groupCount > 4 && gDay % 4 == 1))
        s *= 8;
    else if (base.y > 1200)
        s *= 4;
    const int32_t range = GetCombatRange(g.planeType, 1000);
    // Random is called whatever the day, because it stands before the day test; swapping the two
    // would change the random sequence.
    if (range < Random(1000) && gDay % 4 == 2) s *= 2;
    const int32_t ready = Ready(g);
    // The caller admits groups with 1 to 5 ready planes only under conditions, and here they are
    // divided by 7 down to 3. A score of 700 becomes 100 with one ready plane.
    if (ready < 6) s /= 8 - ready;
    return s;
}

// Makes up to six moves, but no more than gDay, so day 3 allows three and day 0 none. The field is
// chosen again before each move because the last one raised a group count.
void AdvanceEntry(int32_t command) {
    for (int32_t moves = 0; moves < 6 && moves < gDay;) {
        const int32_t field = AdvanceField(command);
        if (field < 0) return;
        int32_t best = -1, bestScore = 0;
        for (int32_t gi = 1; gi < kGroupSlots; ++gi) {
            const Group& g = gGroup[gi];
            if (!InUse(g) || BaseParent(g) != command || g.arrivalDelay != 0 || g.base == field ||
                !OnMap(g.base))
                continue;
            const int32_t ready = Ready(g);
            // A group with five or fewer ready planes may move only if it is whole: at least one
            // ready, no detachment and none in maintenance.
            const bool able =
                ready > 5 || (ready >= 1 && g.detachment == 0 && PlanesByStatus(g, PLANE_MAINTENANCE) == 0);
            if (!able) continue;
            const int32_t s = AdvanceScore(gi, field, command);
            if (s > bestScore) {
                bestScore = s;
                best = gi;
            }
        }
        if (best < 0) return;
        // Read before the move, which overwrites the group's base.
        const int32_t from = gGroup[best].base;
        MoveGroupToBase(best, field);
        if (gCurrentSide == 0)
            ShowMessage(1, "moving %.20s from %.20s to %.20s%150@", gGroup[best].name, gLocation[from].name,
                        gLocation[field].name);
        ++moves;
    }
}

// Takes a group off its field and parks it at place 0 until ReduceTimeDelay has counted the delay
// down. The count of place 0 is not raised; the test for a positive count keeps a later move from
// taking it below zero.
void Withdraw(int32_t gi, int16_t delay, int32_t hq) {
    Group& g = gGroup[gi];
    if (IsLocationIndex(g.base) && gLocation[g.base].groupCount > 0) --gLocation[g.base].groupCount;
    g.base = 0;
    g.hq = static_cast<uint16_t>(hq);
    g.arrivalDelay = static_cast<uint16_t>(delay);
}

struct CommandMove {
    int16_t command;
    int16_t x, y;
};

// Moves a row of commands once the trigger place is no longer held by side 1. Groups and places
// under those commands that pass the test are detached first.
template <typename Test>
void MoveRow(int32_t trigger, bool testX, int32_t testCommand, std::initializer_list<CommandMove> moves,
             Test test) {
    if (gLocation[trigger].side == 1) return;
    const int32_t coordinate = testX ? gLocationPos[testCommand].x : gLocationPos[testCommand].y;
    // Makes the move happen once: 2535 lands at x 415 and 2534 at y 475, both past this limit, so
    // later calls stop here.
    if (coordinate >= 401) return;
    auto inRow = [&](int32_t parent) {
        for (const CommandMove& m : moves)
            if (m.command == parent) return true;
        return false;
    };
    // Groups go before the places, because they are found through the parent of their base, which
    // the next loop changes.
    for (int32_t gi = 0; gi < kGroupSlots; ++gi) {
        const Group& g = gGroup[gi];
        if (!InUse(g) || !IsLocationIndex(g.base)) continue;
        const int32_t parent = gLocation[g.base].parent;
        if (inRow(parent) && test(gLocationPos[g.base])) Withdraw(gi, 2, parent);
    }
    for (int32_t i = 0; i < kLocationSlots; ++i)
        if (inRow(gLocation[i].parent) && test(gLocationPos[i])) {
            gLocation[i].parent = 2526;
            ForgetLocationLayout();
        }
    for (const CommandMove& m : moves) {
        gLocation[m.command].x = m.x;
        gLocation[m.command].y = m.y;
        gLocationPos[m.command].x = m.x;
        gLocationPos[m.command].y = m.y;
    }
    // The commands' x has changed, and searches by x depend on the index order.
    RebuildLocationIndex();
}

void Reequip(int32_t gi, int32_t keepType, int32_t newType) {
    Group& g = gGroup[gi];
    if (!InUse(g) || g.planeType == keepType) return;
    // Must precede the change of type, since the old type decides which pool receives the planes.
    ReleaseGroupPlanes(gi);
    g.planeType = static_cast<int16_t>(newType);
    SetGroupDefaultDevices(gi);
    Withdraw(gi, 90, 2511);
}

} // namespace

// Copies the places of sides 0 and 1, in order of x, into two lists. Any early return leaves
// usable_ false, so callers fall back to the scan.
void SidePlaceDistances::Gather() {
    usable_ = false;
    side_[0].clear();
    side_[1].clear();
    if (gLocationByXCount > static_cast<uint32_t>(kLocationSlots)) return;
    for (uint32_t k = 0; k < gLocationByXCount; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) return;
        const Location& l = gLocation[i];
        // Nearest uses binary search, which needs ascending x; an index out of order is refused.
        if (k > 0 && gLocation[gLocationByX[k - 1]].x > l.x) return;
        if ((l.side == 0 || l.side == 1) && l.x >= 1 && l.y >= 1) side_[l.side].push_back({l.x, l.y});
    }
    usable_ = true;
}

// Searches outwards from the place's own x in both directions, so close places are met early and
// the walk can stop soon. It should give the same answer as the scan.
int32_t SidePlaceDistances::Nearest(int32_t place, int32_t side) const {
    if (!IsLocationIndex(place) || side < 0 || side > 1) return kNone;
    const Location& p = gLocation[place];
    if (p.x < 1 || p.y < 1) return kNone;
    const std::vector<Point>& v = side_[side];
    auto byX = [](const Point& a, int32_t x) { return a.x < x; };
    // The window takes in p.x - 750 but not p.x + 750: for x 1000 it covers 250 to 1749.
    const auto lo = std::lower_bound(v.begin(), v.end(), p.x - 750, byX);
    const auto hi = std::lower_bound(lo, v.end(), p.x + 750, byX);
    const auto mid = std::lower_bound(lo, hi, p.x, byX);
    // Within the window the sums of squares of places on the map cannot wrap.
    bool found = false;
    uint32_t least = 0;
    auto visit = [&](const Point& q) {
        const uint32_t sum = SumOfSquares(p.x, p.y, q.x, q.y);
        if (!found || sum < least) least = sum;
        found = true;
    };
    // Past a place whose x alone is as far as the best, no place is nearer.
    auto beyond = [&](const Point& q) { return found && SumOfSquares(p.x, 0, q.x, 0) >= least; };
    for (auto q = mid; q != hi && !beyond(*q); ++q)
        visit(*q);
    // Starts with the best found on the right, so this side often ends sooner. The test against lo
    // comes first, which keeps q - 1 inside the list.
    for (auto q = mid; q != lo && !beyond(*(q - 1)); --q)
        visit(*(q - 1));
    return found ? RoundedRoot(least) : kNone;
}

int32_t NearestDefenderDistance(int32_t place) {
    return NearestOfSide(place, 1);
}

int32_t NearestAttackerDistance(int32_t place) {
    return NearestOfSide(place, 0);
}

// Keeps the group counts of both places in step with the group's base, so rebasing should go
// through here. The group's hq and arrival delay are left alone; BuildAirForce sets the hq itself.
void MoveGroupToBase(int32_t group, int32_t base) {
    if (!IsGroupIndex(group) || !IsLocationIndex(base)) return;
    Group& g = gGroup[group];
    if (IsLocationIndex(g.base) && gLocation[g.base].groupCount > 0) --gLocation[g.base].groupCount;
    ++gLocation[base].groupCount;
    g.base = static_cast<int16_t>(base);
}

// Returns the group's planes to the pool, unties their pilots and frees the slots, then tallies
// the group again. Does nothing when there is no plane table.
void ReleaseGroupPlanes(int32_t group) {
    if (!IsGroupIndex(group) || gPlane == nullptr) return;
    const int32_t type = gGroup[group].planeType;
    // Planes of a type with a valid predecessor are credited to that predecessor's pool, one step
    // back only.
    int32_t poolType = type;
    if (IsPlaneTypeIndex(type) && gPlaneType[type].prevType > 0 &&
        IsPlaneTypeIndex(gPlaneType[type].prevType))
        poolType = gPlaneType[type].prevType;
    const auto release = [&](int32_t i) {
        Plane& p = gPlane[i];
        // Slots already free add nothing to the pool.
        if (p.status != PLANE_FREE && IsPlaneTypeIndex(poolType)) ++gPlanePool[poolType];
        // The pilot is untied only if his own link points back to this plane, so one since
        // assigned elsewhere keeps his new plane.
        if (gPilot != nullptr && IsPilotIndex(p.pilot) && gPilot[p.pilot].plane == i)
            gPilot[p.pilot].plane = -1;
        p.pilot = -1;
        p.group = -1;
        p.status = PLANE_FREE;
    };
    if (group >= 1) {
        // The unit's own slots, copied: each plane released leaves the list.
        const std::vector<uint32_t> slots = PlaneSlotsOfGroup(group);
        for (const uint32_t i : slots)
            release(static_cast<int32_t>(i));
    } else {
        // Unit 0 keeps no list of its slots.
        for (int32_t i = 0; i < kPlaneSlots; ++i)
            if (gPlane[i].group == group) release(i);
    }
    TallyGroupPlanes(group);
}

// Overwrites the group's devices, counts and mounts with those of its present type, so the type
// must be set first.
void SetGroupDefaultDevices(int32_t group) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    if (!IsPlaneTypeIndex(g.planeType)) return;
    const PlaneType& t = gPlaneType[g.planeType];
    std::memcpy(g.devices, t.devices, sizeof g.devices);
    std::memcpy(g.deviceCounts, t.loadCounts, sizeof g.deviceCounts);
    std::memcpy(g.mountPosition, t.mountPosition, sizeof g.mountPosition);
}

void DefenderMoveGroups() {
    if (!Game43()) return;
    const ScopedNearestMemo memo;
    // The distance band depends on the day of the month. On the 6th with a draw of 20, d0 is 2 *
    // 100 + 50 + 20 = 270 and d1 is 470.
    int32_t d0 = (gDayOfMonth % 4) * 100 + 50 + Random(50);
    int32_t d1 = d0 + 200;
    static constexpr int16_t kOrder[] = {503, 502, 508, 507, 508, 503, 508, 502, 508, 508, 502, 508};
    for (int32_t hq : kOrder) {
        if (!ComputerRuns(hq)) continue;
        // The shifts add up along the list and are not undone. From 270, the first 502 works with
        // 220, the next 508 with 270 and the one after with 320. Headquarters not run by the
        // computer are skipped before they shift anything.
        if (hq == 508) {
            d0 += 50;
            d1 += 50;
        } else if (hq == 502) {
            d0 -= 50;
            d1 -= 50;
        }
        DefenderEntry(hq, d0, d1);
    }
}

void MoveCommandsForward() {
    MoveRow(228, true, 2535,
            {{2535, 415, 325}, {2505, 415, 335}, {2516, 450, 320}, {2517, 450, 330}, {2518, 450, 340}},
            [](const LocationPos& p) { return p.x < 385 && p.y < 315; });
    MoveRow(349, false, 2534, {{2534, 360, 475}, {2527, 360, 485}, {2528, 360, 465}},
            [](const LocationPos& p) { return p.y < 325; });
}

void ScheduledGroupChanges() {
    if (gYear == 43 && gMonth == 11)
        for (int32_t gi : {719, 768, 769})
            if (InUse(gGroup[gi])) Withdraw(gi, 2, 2511);
    if (gYear != 44) return;
    if (gMonth == 1) Reequip(714, 58, 208);
    if (gMonth == 2) Reequip(721, 68, 208);
    if (gMonth == 6) Reequip(794, 62, 212);
}

void BuildAirForce(int32_t command) {
    if (!IsLocationIndex(command)) return;
    gLocation[2502].delay = 0;
    gLocation[command].delay = 0;
    int32_t fields[100];
    int32_t count = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.type != LOC_PRIMARY_AIRFIELD || l.parent != command || !OnMap(i)) continue;
        // AdvanceField accepts only places without a delay, so this opens the field to later
        // moves.
        l.delay = 0;
        gLocationPos[i].x = l.x;
        gLocationPos[i].y = l.y;
        gLocationPos[i].iconType = 8;
        // Fields beyond the hundredth are still opened but receive no groups here.
        if (count < 100) fields[count++] = i;
    }
    ShowMessage(1, "----------------------------- ~ %.20s is Activated ~ -----------------------------%144@",
                gLocation[command].name);
    RebuildLocationIndex();
    int32_t k = 0, placed = 0;
    // With no fields the loop must not run, as fields[k] would hold nothing.
    for (int32_t gi = 0; gi < kGroupSlots && count > 0; ++gi) {
        Group& g = gGroup[gi];
        if (!InUse(g) || !IsLocationIndex(g.base)) continue;
        const bool south = gLocation[g.base].y > 900;
        const bool american = g.nationality == NAT_AMERICAN;
        bool joins = false;
        const char* text = nullptr;
        if (command == 2532) {
            const int32_t t = g.planeType;
            joins = american && south &&
                    (t == 257 || t == 258 || t == 282 || t == 283 || t == 286 || t == 287 || gi == 1509);
            text = "%.20s moving to %.20s%145@";
        } else if (command == 2533) {
            joins = american && south &&
                    ((g.kind == UNIT_SQUADRON && ClassOf(g.planeType) == CLASS_FIGHTER) ||
                     (gi >= 1501 && gi <= 1504));
            text = "%.20s moving to %.20s%146@";
        } else if (command == 2520) {
            joins = g.hq == 2520 && south;
            text = "%.20s moving to %.20s%147@";
        }
        // Also covers other commands, for which text is still null.
        if (!joins) continue;
        MoveGroupToBase(gi, fields[k]);
        g.hq = static_cast<uint16_t>(command);
        ShowMessage(0, text, g.name, gLocation[fields[k]].name);
        ++placed;
        // Groups are dealt out in turn, one to a field, or three for 2520. With two fields, its
        // groups 1 to 3 go to the first, 4 to 6 to the second and the 7th to the first again.
        if (command != 2520 || placed % 3 == 0) ++k;
        if (k >= count) k = 0;
    }
    if (command == 2520) {
        Location& l = gLocation[2520];
        l.x = 955;
        l.y = 1095;
        l.type = LOC_HQ;
        ForgetLocationLayout();
        l.altType = 5;
        gLocationPos[2520].x = 955;
        gLocationPos[2520].y = 1095;
    }
}

void FighterAdvance() {
    if (!Game43()) return;
    ScheduledGroupChanges();
    MoveCommandsForward();
    if (gYear == 43 && gMonth == 11 && gDayOfMonth == 1) {
        for (int32_t c : {2532, 2533, 2520})
            BuildAirForce(c);
        for (int32_t gi = 0; gi < kGroupSlots; ++gi) {
            const Group& g = gGroup[gi];
            if (g.hq != 2536 || !IsPlaneTypeIndex(g.planeType) || g.typeChosen != 0) continue;
            const int32_t next = gPlaneType[g.planeType].nextType;
            // Takes only types whose successor names them as its predecessor, so the link must
            // hold both ways.
            if (next > 0 && IsPlaneTypeIndex(next) && gPlaneType[next].prevType == g.planeType)
                SetGroupBombLoad(gi);
        }
    }
    static constexpr int16_t kOrder[] = {2536, 2528, 2505, 2516, 2517, 2518, 2519, 2527,
                                         2536, 2505, 2536, 2536, 2519, 2519, 2536, 2520};
    // Before November 1943 only the first seven entries run, each command once. Afterwards the
    // repeats count too: 2536 appears five times and can make up to 30 moves.
    const int32_t entries = gYear == 43 && gMonth < 11 ? 7 : 16;
    const ScopedNearestMemo memo; // the commands and air forces above have moved
    for (int32_t e = 0; e < entries; ++e)
        if (ComputerRuns(kOrder[e])) AdvanceEntry(kOrder[e]);
}
