#include "game/ai/flak_moves.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/day_cycle.h"
#include "game/screen_calls.h"

namespace {

enum FlakKind { kLight, kMedium, kHeavy, kBalloons };
struct FlakTable {
    uint8_t per[4];
};

constexpr int32_t kLightFlak = 61;
constexpr int32_t kMediumFlak = 62;
constexpr int32_t kMediumFlak2 = 63;
constexpr int32_t kMediumFlak3 = 64;
constexpr int32_t kHeavyFlak = 65;
constexpr int32_t kHeavyFlak2 = 66;
constexpr int32_t kBalloon = 70;

// Desired units per strength unit by place type, 1943/44 rules.
constexpr FlakTable DesiredFlak43(int32_t type) {
    switch (type) {
    case 1:
    case 3:
    case 4:
    case 8:
        return {{0, 0, 0, 0}};
    case 2:
        return {{6, 2, 0, 0}};
    case 5:
        return {{6, 12, 0, 0}};
    case 6:
        return {{2, 4, 0, 0}};
    case 14:
        return {{2, 12, 6, 6}};
    case 23:
        return {{6, 2, 6, 6}};
    case 24:
        return {{6, 12, 0, 0}};
    case 29:
        return {{8, 4, 4, 0}};
    default:
        return {{2, 2, 6, 6}};
    }
}

// The same for the 1940/41 rules.
constexpr FlakTable DesiredFlak40(int32_t type) {
    switch (type) {
    case 0:
        return {{2, 2, 4, 2}};
    case 1:
    case 4:
    case 8:
    case 27:
    case 28:
    case 29:
    case 30:
        return {{0, 0, 0, 0}};
    case 2:
        return {{8, 4, 4, 8}};
    case 5:
        return {{8, 8, 4, 0}};
    case 6:
        return {{4, 4, 0, 0}};
    case 9:
    case 19:
    case 20:
        return {{4, 4, 8, 4}};
    case 24:
        return {{8, 4, 4, 0}};
    default:
        return {{8, 8, 8, 8}};
    }
}

bool IsIndustrial40(int32_t type) {
    return type == 7 || (type >= 9 && type <= 22) || type == 25 || type == 26;
}

// A place held or occupied by a division, or a troop unit itself.
bool HasGroundTroops(const Location& l) {
    return l.type == LOC_TROOPS || l.groundLink == -1 || l.groundLink == -3;
}

// The usable attacker airfields of a pass (moving flak changes no airfield) and the distance from
// a place to the nearest of them, far away when there is none. The distances are kept by place
// from pass to pass while the same fields stand at the same points under the same rules, and the
// place stands where it stood: the morning's and the evening's passes ask of many of the same.
class AttackerFields {
  public:
    AttackerFields() : fields_(UsableAttackerAirfields()) {
        std::vector<FieldPoint> points;
        points.reserve(fields_.size());
        for (const int16_t f : fields_)
            points.push_back({f, gLocation[f].x, gLocation[f].y});
        const int32_t rules = (gYear > 42 ? 1 : 0) | (gDataSet43 == 1 ? 2 : 0);
        Kept& kept = KeptAnswers();
        if (points != kept.fields || rules != kept.rules || kept.distance.empty()) {
            kept.fields = std::move(points);
            kept.rules = rules;
            kept.distance.assign(kLocationSlots, Answer{});
        }
    }
    int32_t DistanceFrom(int32_t place) const {
        const Location& l = gLocation[place];
        Answer& a = KeptAnswers().distance[static_cast<size_t>(place)];
        if (a.distance < 0 || a.x != l.x || a.y != l.y) {
            const int16_t f = FindNearestAirfieldAmong(fields_, l.x, l.y);
            a = {l.x, l.y,
                 IsLocationIndex(f) ? MapDistance(l.x, l.y, gLocation[f].x, gLocation[f].y)
                                    : kOffMapDistance};
        }
        return a.distance;
    }

  private:
    struct FieldPoint {
        int16_t index, x, y;
        bool operator==(const FieldPoint&) const = default;
    };
    struct Answer {
        int16_t x = 0, y = 0;
        int32_t distance = -1; // -1: not worked out for these fields
    };
    struct Kept {
        std::vector<FieldPoint> fields;
        int32_t rules = -1;
        std::vector<Answer> distance;
    };
    static Kept& KeptAnswers() {
        static Kept kept;
        return kept;
    }
    std::vector<int16_t> fields_;
};

int32_t HalveToAtMost(int32_t step, int32_t limit) {
    while (std::abs(step) > limit)
        step /= 2;
    return step;
}

int32_t ClampStep(int32_t step, int32_t limit) {
    return step > limit ? limit : step < -limit ? -limit : step;
}

int32_t ValueShare(int32_t type) {
    return gTargetTypeValue[type] / 100;
}

// One flak step of the 1943/44 rules: its cost in the budget.
struct FlakSteps {
    int32_t location;
    bool flatCost;
    int32_t spent = 0;
    void Step(int32_t device, int32_t n, int32_t unitCost) {
        if (n == 0) return;
        AddLocationDevices(location, device, n);
        spent += flatCost ? 1 : std::abs(n) * unitCost;
    }
};

int32_t Capped(int32_t desired, int32_t minimum, int32_t maximum) {
    if (desired < minimum) return 0;
    return desired > maximum ? maximum : desired;
}

// The guns and balloons of one place of the 1943/44 rules; returns the cost.
int32_t PlaceFlak43(int32_t i, int32_t budget, const AttackerFields& fields) {
    Location& l = gLocation[i];
    const int32_t type = l.type;
    const int32_t w = 20 * l.groupCount + l.capacity;
    uint16_t light, medium, heavy, balloons;
    CountLocationFlak(i, &light, &medium, &heavy, &balloons);
    int32_t present[4] = {light, medium, heavy, balloons};
    if (gDevicePool[kHeavyFlak] + gDevicePool[kHeavyFlak2] > 99 ||
        gTargetTypeValue[type] < gTargetTypeReference[type] || type == gFlakPriorityType ||
        (l.capacity > 9 && l.damage < 40))
        present[kHeavy] = 0;
    if (gDevicePool[kMediumFlak] + gDevicePool[kMediumFlak2] + gDevicePool[kMediumFlak3] > 99)
        present[kMedium] = 0;
    if (gDevicePool[kLightFlak] > 99) present[kLight] = 0;
    if (gDevicePool[kBalloon] > 24) present[kBalloons] = 0;

    const int32_t d = fields.DistanceFrom(i);
    int32_t m = l.capacity;
    if (w > ValueShare(type)) m *= 4;
    m = m < 1 ? 1 : m > 8 ? 8 : m;
    const FlakTable table = DesiredFlak43(type);

    int32_t heavyWanted = table.per[kHeavy] * m;
    if (d < 400 && gYear < 44) heavyWanted *= 2;
    heavyWanted = HasGroundTroops(l) ? 0 : Capped(heavyWanted, 2, 64);

    const bool priority = type == gFlakPriorityType;
    if (l.aaSiteCount == 0 &&
        ((present[kHeavy] < heavyWanted && l.damage >= 1 && l.damage <= 40 && l.capacity > 2 && priority) ||
         (l.damage < 41 && l.capacity > 4 && priority) ||
         (type == LOC_PRIMARY_AIRFIELD && l.groupCount > Random(2) && d < 300)))
        MoveFlakUnitTo(static_cast<int16_t>(i));

    FlakSteps steps{i, budget > 201};
    if (present[kHeavy] != heavyWanted) {
        const int32_t first = HalveToAtMost(heavyWanted - present[kHeavy], 8);
        steps.Step(kHeavyFlak, first, 8);
        present[kHeavy] += first;
        steps.Step(kHeavyFlak2, ClampStep(heavyWanted - present[kHeavy], 8), 12);
    }

    const int32_t near = d < 200 ? 4 : d < 400 ? 2 : 1;
    const int32_t mediumWanted = Capped(table.per[kMedium] * m * near, 2, 48);
    constexpr struct {
        int32_t device, limit, cost;
    } kMediumSteps[] = {{kMediumFlak3, 12, 4}, {kMediumFlak2, 3, 3}, {kMediumFlak, 23, 2}};
    for (const auto& s : kMediumSteps) {
        if (present[kMedium] == mediumWanted) break;
        const int32_t n = ClampStep(mediumWanted - present[kMedium], s.limit);
        steps.Step(s.device, n, s.cost);
        present[kMedium] += n;
    }

    const int32_t lightWanted = Capped(table.per[kLight] * m * near, 2, 48);
    steps.Step(kLightFlak, ClampStep(lightWanted - present[kLight], 31), 1);

    int32_t balloonWanted = table.per[kBalloons] * m;
    if (d < 100)
        balloonWanted *= 4;
    else if (d < 200)
        balloonWanted *= 2;
    else if (d > 300)
        balloonWanted /= 2;
    balloonWanted = Capped(balloonWanted, 4, 48);
    steps.Step(kBalloon, ClampStep(balloonWanted - present[kBalloons], 4), 8);
    return steps.spent;
}

// The guns and balloons of one place of the 1940/41 rules; returns the cost.
int32_t PlaceFlak40(int32_t i, const AttackerFields& fields) {
    Location& l = gLocation[i];
    uint16_t light, medium, heavy, balloons;
    CountLocationFlak(i, &light, &medium, &heavy, &balloons);
    int32_t present[4] = {light, medium, heavy, balloons};
    if (gDevicePool[kHeavyFlak] > 99) present[kHeavy] = 0;
    if (gDevicePool[kMediumFlak] > 199) present[kMedium] = 0;
    if (gDevicePool[kLightFlak] > 399) present[kLight] = 0;
    if (gDevicePool[kBalloon] > 199) present[kBalloons] = 0;

    const int32_t tableType =
        l.type == LOC_AREA && l.capacity > 1 ? static_cast<int32_t>(LOC_RAILYARD) : l.type;
    const int32_t d = fields.DistanceFrom(i);
    int32_t m = l.size / 400 + 1;
    if (m < 1) m = 1;
    if (m < l.capacity && l.damage < 25 && IsIndustrial40(l.type)) m = l.capacity;
    if (gDay < 2 && l.type == LOC_RADAR) m = 4;
    const FlakTable table = DesiredFlak40(tableType);

    int32_t spent = 0;
    constexpr struct {
        FlakKind kind;
        int32_t device, cost;
    } kGuns[] = {{kHeavy, kHeavyFlak, 2}, {kMedium, kMediumFlak, 1}, {kLight, kLightFlak, 1}};
    for (const auto& g : kGuns) {
        int32_t wanted = table.per[g.kind] * m;
        if (d < 100 && gYear == 40)
            wanted *= 4;
        else if (d < 150)
            wanted *= 2;
        else if (g.kind == kLight || m < 2) {
            if (d > 300)
                wanted /= 4;
            else if (d > 200)
                wanted /= 2;
        }
        if (wanted < 2) wanted = 0;
        const int32_t n = HalveToAtMost(wanted - present[g.kind], 4);
        if (n == 0) continue;
        AddLocationDevices(i, g.device, n);
        spent += std::abs(n) * g.cost;
    }
    int32_t wanted = table.per[kBalloons] * m;
    if (d < 100 && gYear == 40)
        wanted *= 4;
    else if (d < 200)
        wanted *= 2;
    else if (d > 300)
        wanted /= 2;
    if (wanted < 4) wanted = 0;
    const int32_t n = HalveToAtMost(wanted - present[kBalloons], 4);
    if (n != 0) {
        AddLocationDevices(i, kBalloon, n);
        spent += std::abs(n);
    }
    return spent;
}

bool MayPlaceFlak() {
    return AIControlsDefender() || gDay <= 0;
}

// The place an AA unit guards; -1 when it guards nothing.
int32_t GuardedPlace(const Location& unit) {
    return unit.aaSiteHost > 0 && unit.aaSiteHost < kLocationSlots ? unit.aaSiteHost : -1;
}

bool HasHeavyGun(const Location& unit) {
    return unit.deviceSlot[0] >= kHeavyFlak;
}

void CountUnitMoving(int32_t location, int32_t delta) {
    if (!IsLocationIndex(location)) return;
    uint8_t& n = gLocation[location].aaSiteCount;
    if (delta < 0 && n > 0) --n;
    if (delta > 0 && n < 255) ++n;
}

// The unit takes the target's position, guards it and travels hidden.
void SendUnit(int32_t unit, int32_t target, int16_t delay) {
    Location& u = gLocation[unit];
    const Location& t = gLocation[target];
    u.x = t.x;
    u.y = t.y;
    gLocationPos[unit].x = gLocationPos[target].x;
    gLocationPos[unit].y = gLocationPos[target].y;
    gLocationPos[unit].hidden = 1;
    CountUnitMoving(target, +1);
    u.aaSiteHost = static_cast<int16_t>(target);
    if (gDay > 0) u.delay = delay;
}

// Search A: a heavy unit from a home that can spare it.
bool MoveUnitFromHome(int32_t target) {
    for (int32_t h = 1; h < kLocationSlots; ++h) {
        const Location& home = gLocation[h];
        if (h == target || home.type == -1 || home.type == LOC_AA_SITE || home.aaSiteCount == 0) continue;
        if (home.type < 0 || home.type >= kLocationTypeCount) continue;
        const bool spare = home.damage + home.railDamage > 64 || HasGroundTroops(home) ||
                           (home.capacity < RandomFrom1(5) && home.capacity < ValueShare(home.type)) ||
                           (home.type != gFlakPriorityType && RandomFrom1(100) < 5);
        if (!spare) continue;
        for (const int32_t u : SlotsOfType(LOC_AA_SITE)) {
            const Location& unit = gLocation[u];
            if (u == 0 || unit.delay != 0 || !HasHeavyGun(unit)) continue;
            if (!((unit.x == home.x && unit.y == home.y) || GuardedPlace(unit) == h)) continue;
            SendUnit(u, target, 1);
            CountUnitMoving(h, -1);
            if (gControlMode == 3 && gDay > 0)
                ShowMessage(0, "%.20s moving ~ from %.20s ~ to %.20s%57@", unit.name, home.name,
                            gLocation[target].name);
            return true;
        }
    }
    return false;
}

// Search B: a unit that guards nothing, or guards a home that does not need it.
void MoveFreeUnit(int32_t target) {
    const bool airfield = IsAirfieldLocationType(gLocation[target].type);
    for (const int32_t u : SlotsOfType(LOC_AA_SITE)) {
        const Location& unit = gLocation[u];
        if (u == 0 || unit.delay != 0) continue;
        const int32_t home = GuardedPlace(unit);
        if (home == target) continue;
        bool fits;
        if (airfield) {
            const bool light = !HasHeavyGun(unit) || unit.deviceSlot[1] == kMediumFlak2 ||
                               unit.deviceSlot[1] == kMediumFlak3;
            const bool spare = home < 0 || gLocation[home].groupCount == 0 ||
                               HasGroundTroops(gLocation[home]) || unit.x != gLocation[home].x ||
                               unit.y != gLocation[home].y;
            fits = light && spare;
        } else {
            fits = home < 0 && HasHeavyGun(unit);
        }
        if (!fits) continue;
        const int16_t delay = gDay > 0 ? static_cast<int16_t>(RandomFrom1(2)) : 0;
        SendUnit(u, target, delay);
        CountUnitMoving(home, -1);
        if (gControlMode == 3 && gDay > 0)
            ShowMessage(0, "%.20s moving ~ to %.20s", unit.name, gLocation[target].name);
        return;
    }
}

} // namespace

void ChooseFlakPriorityType() {
    int32_t total[kLocationTypeCount] = {};
    int32_t best = 0, bestType = -1;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (!IsGroupIndex(raid.leadGroup) || raid.leadGroup < 1) continue;
        if (raid.primaryTarget < 1 || !IsLocationIndex(raid.primaryTarget)) continue;
        const bool inReach =
            (raid.targetX > 550 && raid.targetY < 800) || (gYear >= 44 && raid.targetX > 1200);
        if (!inReach || GroupPlaneClass(gGroup[raid.leadGroup]) != CLASS_LEVEL_BOMBER) continue;
        const int32_t type = gLocation[raid.primaryTarget].type;
        int32_t weight = 0;
        switch (type) {
        case 0:
        case 25:
        case 26:
            weight = 1;
            break;
        case 7:
        case 9:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 19:
        case 20:
        case 21:
        case 22:
            weight = 2;
            break;
        case 10:
        case 11:
        case 12:
        case 18:
            weight = 3;
            break;
        default:
            continue;
        }
        total[type] += weight;
        if (total[type] > best) {
            best = total[type];
            bestType = type;
        }
    }
    if (best >= RandomFrom1(4) && bestType >= 0) gFlakPriorityType = static_cast<uint8_t>(bestType);
}

void MoveFlakUnitTo(int16_t location) {
    if (!IsLocationIndex(location)) return;
    const bool searchA = gLocation[location].type != LOC_PRIMARY_AIRFIELD && RandomFrom1(6) >= 2;
    // The place index is mended once, when the pass ends: nothing in the
    // pass looks places up by x.
    if (!searchA || !MoveUnitFromHome(location)) MoveFreeUnit(location);
}

void AIFlakMove43(int32_t budget) {
    if (!MayPlaceFlak()) return;
    PushDStack("in AIFlakMove43%59@");
    RecountPlaceDefences();
    ChooseFlakPriorityType();
    int32_t cursor = gDay % 2 == 0 ? Random(1500) : 1;
    int32_t wraps = 0, spent = 0;
    const AttackerFields fields;
    for (int32_t step = 0; budget > 0 && spent < budget && step < 25000; ++step) {
        cursor += budget > 201 || gDay % 4 == 3 ? 1 : RandomFrom1(5);
        if (cursor > 5999) {
            cursor -= 6000;
            ++wraps;
        }
        const Location& l = gLocation[cursor];
        if (l.type < 0 || l.type >= kLocationTypeCount || l.type == LOC_TROOPS || l.type == LOC_AA_SITE)
            continue;
        if (!InMapBounds(l.x, l.y) || l.side != 1 || l.x <= 1 || l.y <= 1) continue;
        const int32_t w = 20 * l.groupCount + l.capacity;
        if (gDay % 4 == 0 && w < 15 - wraps && w < ValueShare(l.type)) continue;
        spent += PlaceFlak43(cursor, budget, fields);
    }
    RebuildLocationIndex();
    PopDStack();
}

void AIFlakMove(int32_t budget) {
    if (!MayPlaceFlak()) return;
    if (gYear >= 43) {
        AIFlakMove43(budget);
        return;
    }
    int32_t cursor = Random(1500), stride = 10;
    if (gDay < 2) {
        cursor = 1000;
        stride = 2;
    }
    int32_t spent = 0;
    const AttackerFields fields;
    for (int32_t step = 0; budget > 0 && spent < budget && step < 1000; ++step) {
        cursor += RandomFrom1(static_cast<uint32_t>(stride));
        if (cursor > 5999) cursor -= 6000;
        const Location& l = gLocation[cursor];
        if (l.side != 1 || l.name[0] == 0 || l.type < 0 || l.type >= kLocationTypeCount) continue;
        spent += PlaceFlak40(cursor, fields);
    }
}
