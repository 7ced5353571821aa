#include "game/ai/target_scoring.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

#include "game/ai/ai_common.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_places.h"
#include "game/ai/request_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/calendar.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

namespace {

// Target class of each TargetType, per scorer.
constexpr TargetClassTable kClass40 = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3, 7, 7,
                                       7, 3, 3, 3, 9, 0, 0, 0, 0, 6, 4, 6, 6, 0, 0};
constexpr TargetClassTable kClass43 = {6, 0, 1, 0, 0,  2,  2, 7,  0, 5, 5, 7,  5,  7,  7, 7,
                                       7, 3, 3, 3, 10, 10, 9, 10, 9, 0, 4, 11, 11, 12, 11};
constexpr TargetClassTable kClassNearHq = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3,  7, 7,
                                           7, 3, 3, 3, 9, 9, 9, 0, 0, 6, 4, 6, 6, 12, 6};

struct Rect {
    int32_t x0, y0, x1, y1;
};
constexpr Rect kRegions40[4] = {
    {1, 540, 230, 660}, {231, 540, 400, 660}, {1, 451, 400, 539}, {1, 1, 379, 450}};
constexpr Rect kRegions43[6] = {{1, 175, 550, 800},  {550, 1, 1000, 550},    {1000, 1, 1900, 450},
                                {1, 800, 550, 1700}, {550, 490, 1100, 1700}, {1100, 450, 1900, 1700}};

bool IsStrategicType(int32_t type) {
    return type == 0 || type == 7 || (type >= 9 && type <= 22) || type == 25 || type == 26;
}

int32_t DamageLimit(int32_t hq, int16_t kind) {
    if (kind == 1) return 300;
    return hq ? gLocation[hq].maxTargetDamage : 65;
}

// Without a command, a wrecked-looking place stays a target when the
// intelligence overstates its damage.
bool DamageOverstated(const Location& l) {
    return l.reportedRailDamage - l.railDamage > 25 || l.reportedDamage - l.serviceDamage - l.damage > 25;
}

int32_t ZoneCloudAt(int32_t x, int32_t y) {
    const int32_t z = GetWeatherZone(x, y);
    return z >= 0 && z < kWeatherZones ? gZoneCloudCover[z] : 0;
}

// The range of a command: the distance from the nearest attacker airfield.
// The airfields are gathered once per scoring call, not once per place, and
// kept by x: a field farther along either axis than the range is out of it
// (the distance is at least that, or the off-map distance).
class AirfieldRange {
  public:
    bool Within(int32_t hq, const Location& l) {
        if (!gathered_) Gather();
        const int32_t range = gLocation[hq].maxTargetRange;
        // Where no sum of squares can wrap, the test is the nearest field's
        // distance against the range, kept per place from call to call.
        const ptrdiff_t slot = &l - gLocation;
        if (plain_ && Plain(l.x) && Plain(l.y) && slot >= 0 && slot < kLocationSlots)
            return NearestDistance(static_cast<size_t>(slot), l) <= range;
        auto reaches = [&](const Field& f) { return MapDistance(f.x, f.y, l.x, l.y) <= range; };
        if (range >= kOffMapDistance) return std::any_of(fields_.begin(), fields_.end(), reaches);
        auto f = std::lower_bound(fields_.begin(), fields_.end(), l.x - range,
                                  [](const Field& a, int32_t x) { return a.x < x; });
        for (; f != fields_.end() && f->x <= l.x + range; ++f)
            if (std::abs(f->y - l.y) <= range && reaches(*f)) return true;
        return false;
    }

  private:
    struct Field {
        int32_t x, y;
        bool operator==(const Field&) const = default;
    };
    struct Kept {
        int32_t x = 0, y = 0, distance = -1; // -1: not worked out for these fields
    };
    // Coordinates whose differences square and sum inside 32 bits, and
    // whose distance is at least the larger difference.
    static bool Plain(int32_t v) { return v >= 1 && v <= 30000; }

    void Gather() {
        gathered_ = true;
        for (const int32_t type : {LOC_PRIMARY_AIRFIELD, LOC_SECONDARY_AIRFIELD}) {
            for (const uint16_t i : SlotsOfType(type)) {
                const Location& a = gLocation[i];
                if (a.side == 0 && a.delay == 0 && InMapBounds(a.x, a.y)) fields_.push_back({a.x, a.y});
            }
        }
        // The same fields met in the same order as the last call's: its sort
        // by x stands (only the order by x counts, not among equal x).
        if (fields_ == GatheredFields()) {
            fields_ = KeptFields();
        } else {
            GatheredFields() = fields_;
            std::sort(fields_.begin(), fields_.end(),
                      [](const Field& a, const Field& b) { return a.x < b.x; });
            // Other fields than the last call's: every kept distance is forgotten.
            if (fields_ != KeptFields()) {
                KeptFields() = fields_;
                KeptDistances().assign(kLocationSlots, Kept{});
            }
        }
        plain_ = !fields_.empty() && std::all_of(fields_.begin(), fields_.end(),
                                                 [](const Field& f) { return Plain(f.x) && Plain(f.y); });
    }

    // The distance to the nearest field, out from the place's x both ways
    // until the x difference alone exceeds the best.
    int32_t NearestDistance(size_t slot, const Location& l) {
        Kept& kept = KeptDistances()[slot];
        if (kept.distance >= 0 && kept.x == l.x && kept.y == l.y) return kept.distance;
        int32_t best = kOffMapDistance;
        const auto mid = std::lower_bound(fields_.begin(), fields_.end(), l.x,
                                          [](const Field& a, int32_t x) { return a.x < x; });
        for (auto f = mid; f != fields_.end() && f->x - l.x < best; ++f)
            best = std::min(best, MapDistance(f->x, f->y, l.x, l.y));
        for (auto f = mid; f != fields_.begin() && l.x - (f - 1)->x < best; --f)
            best = std::min(best, MapDistance((f - 1)->x, (f - 1)->y, l.x, l.y));
        kept = {l.x, l.y, best};
        return best;
    }

    // The last call's fields as met, and by x.
    static std::vector<Field>& GatheredFields() {
        static std::vector<Field> fields;
        return fields;
    }
    static std::vector<Field>& KeptFields() {
        static std::vector<Field> fields;
        return fields;
    }
    static std::vector<Kept>& KeptDistances() {
        static std::vector<Kept> kept(kLocationSlots);
        return kept;
    }

    bool gathered_ = false;
    bool plain_ = false;
    std::vector<Field> fields_;
};

// The place a troop unit moves to, -1 none.
int32_t TroopDestination(const Location& l) {
    const int32_t p = l.groundLink - 6000;
    return l.groundLink > 6000 && IsLocationIndex(p) ? p : -1;
}

int64_t PhotoWeight40(const Location& l, bool command) {
    const int32_t real = l.commDamage + l.serviceDamage + l.damage;
    bool needs = l.reportedCapacity == 0 || (real > 0 && l.reportedDamage == 0) ||
                 (l.railDamage > 0 && l.reportedRailDamage == 0) || l.reportedDamage > 0 ||
                 l.reportedRailDamage > 0;
    if (!needs) needs = l.reconAge > Random(60) + 30;
    if (needs && !(l.type == LOC_AREA && l.capacity < 2)) {
        const int32_t r = Random(10);
        if (!command) return r + 100 + l.reconAge;
        return l.reportedCapacity != 0 ? r + 10 + l.reconAge : 500;
    }
    return command ? l.reportedCapacity : l.capacity;
}

// The 1940/1941 weight of one place before the range test; -1 skips it.
int64_t Weight40(int32_t index, int16_t cls, int16_t region, int16_t kind, int32_t hq) {
    const Location& l = gLocation[index];
    const int32_t c = ClassOf(kClass40, l.type);
    int64_t w = 0;
    if (kind == 5 && (cls == 6 || cls == 8)) {
        w = l.size;
        if (l.damage < 1 || (gZoneCloudCover[0] > 29 && l.size > 999))
            w *= 2;
        else if (Random(40) + 20 < l.damage)
            w /= 4;
        if (Random(25) + 25 < l.railDamage) w /= 4;
        if (region == 3) {
            if (l.y > 400 && gMoonPhase > 12 && gMoonPhase < 24) w /= 4;
            if (l.y > 300 && gDayOfMonth % 3 == 1) w = 0;
        }
        if (!(l.size > 199 && (l.size > 299 || l.capacity > 1 || region == 1))) w = 0;
    } else if (l.type == LOC_AREA && l.capacity < 2) {
        w = 0;
    } else if (c == 3) {
        const bool longCampaign40 = gYear == 40 && gLastDay >= 9;
        w = 100 * l.capacity;
        if ((l.type == 19 && gLastDay > 9) || (l.type == LOC_ALUMINUM && longCampaign40 && gDay < 40))
            w /= 4;
        else if (l.type == gAttackerTargetType)
            w = 400 * l.capacity;
        if (l.damage > Random(35) + 35) w = 0;
    } else if (l.type == LOC_RADAR && cls == 1) {
        w = 200 - l.commDamage - l.damage;
        if (l.x > 315 || l.y < 580 || l.damage > 59) w = 0;
        if (kind == 3 && l.x < 300) w = 0;
        if (kind == 4 && l.y < 620) w = 0;
    } else if (c == 2) {
        if (l.parent >= 502 && l.parent <= 504)
            w = (l.groupCount + 5) * 20 - l.serviceDamage;
        else
            w = 5 * l.groupCount;
        if (gYear == 40 && ((l.y < 500 && kind != 0) || (kind == 0 && l.y > 570))) w /= 20;
    } else if (l.type == LOC_PORT) {
        w = l.capacity > 1 ? static_cast<int64_t>(100 - l.damage) * l.capacity : 0;
    } else if (l.type == LOC_AREA && cls == 6) {
        w = 100 * l.capacity;
        if (Random(30) + 30 < l.railDamage) w = 0;
    } else {
        w = 100 * l.capacity;
        if (l.damage > Random(35) + 35) w = 0;
    }

    if (gLastDay < 9) {
        if (gYear == 41 && l.y > 580) w *= 5;
        if (gYear == 40 && !hq && c != 2) w = 0;
    }
    if (kind != 1) {
        if (cls == 1 && l.type != LOC_RADAR) return -1;
        if (!hq && gYear == 40 && gLastDay < 2 && l.type != LOC_PRIMARY_AIRFIELD) return -1;
        if (hq == 2514 && l.type == LOC_PRIMARY_AIRFIELD && kind == 6) w *= 10;
        if (!hq && l.type == gAttackerTargetType && kind == 2 && cls != 1) w *= 10;
    } else {
        w = PhotoWeight40(l, hq != 0);
    }
    return w;
}

// The places a search of the defender's places of type a and of type b
// (another type, or -1 for none) walks, in slot order: when no place of
// another type can pass it. Lists of both sides not much shorter than the
// defender's own are walked slower than it, which is given then.
const std::vector<uint16_t>& DefenderPlacesOfTypes(int32_t a, int32_t b, std::vector<uint16_t>& scratch) {
    static const std::vector<uint16_t> none;
    const std::vector<uint16_t>& first = SlotsOfType(a);
    const std::vector<uint16_t>& second = b >= 0 && b != a ? SlotsOfType(b) : none;
    const std::vector<uint16_t>& defender = DefenderPlaceSlots();
    if (2 * (first.size() + second.size()) > defender.size()) return defender;
    scratch.clear();
    for (size_t j = 0, k = 0; j < first.size() || k < second.size();) {
        const uint16_t i =
            k == second.size() || (j < first.size() && first[j] < second[k]) ? first[j++] : second[k++];
        if (gLocation[i].side == 1) scratch.push_back(i);
    }
    return scratch;
}

bool TypeAllowed40(const Location& l, int16_t cls, int16_t kind, int32_t hq) {
    const int32_t c = ClassOf(kClass40, l.type);
    if (cls == 8 && l.type == LOC_AREA) return true;
    if (hq) {
        const int32_t primary = gHQDoctrine[hq].primaryTargetType;
        if (gPlanSweepMissions) return c == 2;
        return l.type == primary || (l.type == LOC_AREA && primary == LOC_RAILYARD);
    }
    if (kind == 2 && cls != 1 && l.type == gAttackerTargetType) return true;
    if (c >= 3 && gYear == 41 && gLastDay <= 8) return true;
    if (c == cls) return true;
    return kind == 1 && c >= 2 && gYear >= 41;
}

} // namespace

bool InAiRegion(int32_t region, bool rules43, int32_t x, int32_t y) {
    const int32_t n = rules43 ? 6 : 4;
    if (region < 0 || region >= n) return false;
    const Rect& r = rules43 ? kRegions43[region] : kRegions40[region];
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

int32_t DrawWeightedTarget(const std::vector<TargetCandidate>& candidates) {
    // Up to 6,000 weights of up to a few hundred million each: summed in 64 bits.
    uint64_t total = 0;
    for (const TargetCandidate& c : candidates)
        if (c.weight > 0) total += static_cast<uint64_t>(c.weight);
    if (total == 0) return -1;
    uint64_t q;
    if (total <= 0xFFFFFFFFu) {
        q = static_cast<uint32_t>(Random(static_cast<uint32_t>(total)));
    } else {
        // One draw, spread over the whole sum.
        const uint64_t u = static_cast<uint32_t>(Random(0xFFFFFFFFu));
        q = static_cast<uint64_t>((static_cast<unsigned __int128>(u) * total) >> 32);
    }
    uint64_t sum = 0;
    for (const TargetCandidate& c : candidates) {
        if (c.weight <= 0) continue;
        sum += static_cast<uint64_t>(c.weight);
        if (sum >= q) return c.location;
    }
    return -1;
}

int32_t BestWeightedTarget(const std::vector<TargetCandidate>& candidates) {
    int32_t best = -1;
    int64_t bestWeight = 0;
    for (const TargetCandidate& c : candidates) {
        if (c.weight > bestWeight) {
            bestWeight = c.weight;
            best = c.location;
        }
    }
    return best;
}

int32_t ScoreTargets40(int16_t cls, int16_t region, int16_t kind) {
    if (gYear >= 43) return ScoreTargets43(cls, region, kind);
    const int32_t hq = CurrentCommand();
    const int32_t limit = DamageLimit(hq, kind);
    std::vector<TargetCandidate> candidates;
    candidates.reserve(256);
    AirfieldRange range;
    // Open places: the defender's that no raid of the day has taken yet. A
    // command takes its primary type only, and areas for railyards or city raids.
    const int32_t end = LocationsInUse();
    static std::vector<uint16_t> scratch;
    const int32_t primary = hq ? gHQDoctrine[hq].primaryTargetType : -1;
    const bool areas = (primary == LOC_RAILYARD || cls == 8) && primary != LOC_AREA;
    const std::vector<uint16_t>& places = hq && !gPlanSweepMissions
                                              ? DefenderPlacesOfTypes(primary, areas ? LOC_AREA : -1, scratch)
                                              : DefenderPlaceSlots();
    for (const int32_t i : places) {
        if (i >= end) break;
        const Location& l = gLocation[i];
        if (l.targeted) continue;
        const int32_t reported = cls == 6 ? l.reportedRailDamage : l.reportedDamage;
        if (reported >= limit && (hq || !DamageOverstated(l))) continue;
        if (!TypeAllowed40(l, cls, kind, hq)) continue;
        if (!InAiRegion(region, false, l.x, l.y)) continue;
        int64_t w = Weight40(i, cls, region, kind, hq);
        if (w <= 0) continue;
        if (hq && !range.Within(hq, l)) continue;
        candidates.push_back({i, w});
    }
    if (candidates.empty() && hq && !gPlanReconMissions) gAutoPlan = 0;
    return DrawWeightedTarget(candidates);
}

namespace {

struct Request43 {
    int16_t cls, region, kind;
    int32_t hq, primary, mandatory, limit, sizeThreshold;
    bool campaign, computer, recon;
};

bool PassesFilters43(const Location& l, int32_t index, const Request43& q) {
    const int32_t age = l.reconAge / 5;
    int32_t reported = l.reportedDamage - age;
    if (q.cls == 6)
        reported = l.reportedRailDamage - age;
    else if (q.cls == 11)
        reported = l.reportedDamage - age + l.reportedRailDamage;
    if (reported >= q.limit && (q.hq || !DamageOverstated(l))) return false;

    bool typeOk;
    if (q.hq) {
        typeOk = q.mandatory >= 0 ? IsTargetOfType(index, q.mandatory) : IsTargetOfType(index, q.primary);
        if (!typeOk && gPlanSweepMissions) typeOk = ClassOf(kClass43, l.type) == 2;
    } else {
        typeOk = IsTargetOfType(index, gAttackerTargetType) || (q.kind == 1 && ClassOf(kClass43, l.type) >= 3) ||
                 (gPlanSweepMissions && ClassOf(kClass43, l.type) == 2);
    }
    if (!typeOk) return false;

    if (q.hq && ZoneCloudAt(l.x, l.y) > gHQDoctrine[q.hq].maxCloudCover) return false;

    const uint16_t s = gScenarioId;
    const bool eastOnly = s == 102 || s == 103 || s == 104 || s == 106 || s == 107 || s == 110;
    if ((eastOnly || q.cls == 8) && l.x < 550) return false;
    if (q.cls == 2 && l.type != LOC_PRIMARY_AIRFIELD) return false;
    if (q.kind == 5 && q.cls == 11 &&
        ((l.type == LOC_AREA && l.capacity < 2) || l.type == LOC_TROOPS || l.type == LOC_PRIMARY_AIRFIELD))
        return false;
    if ((q.hq == 2502 || q.hq == 2519 || q.hq == 2536) && !(l.x > 699 || l.y > 599)) return false;

    // Region 30 sets no bound of its own.
    if (q.campaign && q.region != 30 && !InAiRegion(q.region, true, l.x, l.y)) return false;
    return true;
}

int64_t TroopWeight(const Location& l) {
    const int32_t dest = TroopDestination(l);
    int64_t w;
    if (gFrontPhase[1] >= 2 && l.x < 500 && l.y > 700)
        w = l.size * 10;
    else if (dest >= 0 && gLocation[dest].size == 102 && l.captureTimer == 0)
        w = l.size * 5;
    else
        w = l.size / 10;
    return w;
}

int64_t ClassWeight43(const Location& l, int32_t index, const Request43& q) {
    const int16_t cls = q.cls;
    const int32_t t = l.type;
    if (cls == 1 || (cls == 11 && t == LOC_RADAR && q.primary == 2)) {
        int64_t w = 100 - l.commDamage;
        if (q.primary == 2) w *= 100;
        return w;
    }
    if (t == LOC_TROOPS) {
        if (GetTroopType(index) == 5 && l.captureTimer == 0 && TroopDestination(l) < 0) return 0;
        return TroopWeight(l);
    }
    if (cls == 5) return static_cast<int64_t>(100 - l.damage) * l.capacity;
    if (cls == 4 || (cls == 11 && t == LOC_PORT))
        return l.capacity < 2 ? 0 : static_cast<int64_t>(100 - l.reportedDamage) * l.capacity;
    if (cls == 2 || (cls == 11 && t == LOC_PRIMARY_AIRFIELD && q.kind != 5)) {
        int64_t w = 100 - l.serviceDamage;
        const int32_t f = l.reportedFighters;
        if (f < 1)
            w = 2;
        else if (f > 50 && l.reconAge <= 4)
            w = l.groupCount * w * 20000;
        else if (f > 25 && l.reconAge <= 4)
            w = l.groupCount * w * 10000;
        else if (f > 8 && l.reconAge < 5)
            w = l.groupCount * w * 5000;
        return w;
    }
    if (q.kind == 5 && (cls == 6 || cls == 8 || (cls == 11 && t == LOC_AREA))) {
        if (cls == 8 && (q.region == 1 || q.region == 4)) {
            if (!(l.size >= q.sizeThreshold && l.reportedDamage <= q.limit && l.damage <= Random(65) + 25))
                return 0;
            int64_t w = l.size;
            if (l.railTraffic >= 1000)
                w *= 9;
            else if (l.damage < 1)
                w *= 3;
            return w;
        }
        int64_t w = 200 * static_cast<int64_t>(l.reportedCapacity) + (q.hq == 2503 ? l.size : 0);
        if (q.limit < l.reportedRailDamage || l.capacity < 2) return 0;
        if (gFrontPhase[1] >= 2 && l.x < 500 && l.y > 700 && q.hq != 2503) w *= 5;
        return w;
    }
    if (t == LOC_AREA && (cls == 6 || cls == 11) && q.kind != 5) {
        if (l.capacity <= 1 || l.railDamage > q.limit) return 0;
        return static_cast<int64_t>(l.railTraffic > 1999 ? 45000 : 5000) * l.capacity;
    }
    return static_cast<int64_t>(100 - l.damage) * l.capacity;
}

// Whether the attacker's picture of a place is good enough to skip a photograph.
bool IntelligenceComplete(const Location& l) {
    const int32_t real = l.commDamage + l.serviceDamage + l.damage;
    if (l.reportedCapacity == 0) return false;
    if (real > 0 && l.reportedDamage == 0) return false;
    if (l.type == LOC_RADAR && l.reportedDamage != 0) return false;
    if (std::abs(l.reportedDamage - real) > Random(20) + 20) return false;
    if ((l.reportedFighters > 0) != (l.groupCount > 0)) return false;
    if (l.railDamage > 0 && l.reportedRailDamage == 0) return false;
    return Random(30) >= l.reconAge;
}

int64_t Weight43(const Location& l, int32_t index, const Request43& q) {
    int64_t w = ClassWeight43(l, index, q);
    if ((q.kind == 1 || q.recon) && !IntelligenceComplete(l) && (l.type > 0 || l.capacity > 1)) {
        w = Random(10) + 100 + l.reconAge;
        const int32_t dest = TroopDestination(l);
        if (l.type == LOC_TROOPS && dest >= 0 && gLocation[dest].size == 102 && l.captureTimer == 0) w *= 10;
    }
    if (q.hq == 2520 && gYear < 44 && l.y < 1100) w = 0;
    if (q.kind == 5) {
        const bool bigParent = IsLocationIndex(l.parent) && gLocation[l.parent].size > 99;
        if (!(l.size > 99 || (l.size > 9 && bigParent))) w = 0;
    }
    if (q.kind == 0 && l.type != LOC_PRIMARY_AIRFIELD) w = 0;
    if (gScenarioId == 101 && (l.x > 1100 || (l.x > 875 && l.y < 1000))) w = 0;
    if ((q.hq == 2501 || q.hq == 2502) && q.cls == 11 && l.type != LOC_AREA && l.type != LOC_TROOPS) w = 0;
    if (q.kind == 2 && q.cls == 11 && l.type == LOC_AREA && l.railDamage == 0) w *= 8;
    if (q.hq && l.type == q.primary) w *= 8;
    const bool doomed = l.captureTimer >= 2 && l.captureTimer <= 9 && l.type != LOC_TROOPS;
    const bool small =
        q.cls != 8 && !q.recon && ((l.capacity < 2 && gLastDay <= 49) || (l.capacity < 4 && gLastDay <= 9));
    if (doomed || (l.type == LOC_AREA && q.kind == 3) || small) w = q.computer ? 0 : 2;
    return w;
}

// The one place type a command's type test passes, or -1 when places of
// other types may pass it too (a region, a sweep, no command).
int32_t BoundTargetType43(const Request43& q) {
    if (!q.hq || gPlanSweepMissions) return -1;
    const int32_t t = q.mandatory >= 0 ? q.mandatory : q.primary;
    const bool region = t == LOC_REGION_AVALANCHE || t == LOC_REGION_BALKANS || t == LOC_REGION_OVERLORD;
    return t >= 0 && t < kLocationTypeCount && !region ? t : -1;
}

int32_t DirectChoice43(const Request43& q) {
    const int32_t hx = gLocation[q.hq].x, hy = gLocation[q.hq].y;
    int32_t t = -1;
    if (q.mandatory == 24 && q.kind != 0 && q.kind != 6) {
        t = FindVWeaponSite(hx, hy);
        if (t >= 0) return t;
    }
    if (q.kind == 0 || q.kind == 6) {
        t = FindIntruderAirfield(hx, hy);
        if (t >= 0) return t;
    }
    if (q.kind == 2) {
        const int32_t half = Random(99);
        if (half < 50 && q.mandatory < 1 && q.campaign && q.computer && (q.hq == 2501 || q.hq == 2502)) {
            t = ScoreTargetsNearHq();
            if (t >= 0) return t;
        }
    }
    const bool offDay = gDay % 3 != gDayOfMonth % 3;
    if ((q.kind == 2 || (q.cls == 2 && q.kind == 3)) && offDay) {
        if (q.hq && hy < 700 && q.campaign && q.computer && (q.cls == 2 || q.cls == 11))
            t = FindIntruderAirfield(hx, hy);
    } else if (q.kind == 2) {
        if ((q.hq == 2534 || q.hq == 2535) && gFrontPhase[1] != 0 && q.computer &&
            (q.cls == 6 || q.cls == 11))
            t = FindAreaTarget(hx, hy);
    } else if (q.campaign && (q.cls == 1 || q.primary == 2) && !q.recon && q.computer) {
        t = FindRadarTarget43(hx, hy);
    }
    return t;
}

} // namespace

int32_t ScoreTargets43(int16_t cls, int16_t region, int16_t kind) {
    if ((region < 0 || region > 5) && region != 30) return -1;
    Request43 q{};
    q.cls = cls;
    q.region = region;
    q.kind = kind;
    q.hq = CurrentCommand();
    q.primary = q.hq ? gHQDoctrine[q.hq].primaryTargetType : -1;
    q.mandatory = q.hq ? gLocation[q.hq].mandatoryTargetType : -1;
    q.campaign = InCampaign();
    q.computer = AIControlsAttacker();
    q.recon = gPlanReconMissions != 0;

    const int32_t direct = DirectChoice43(q);
    if (direct >= 0) return direct;

    int32_t outright = 15;
    if (gLastDay - gDay < 3)
        outright = 95;
    else if (cls == 11)
        outright = 65;
    q.sizeThreshold = Random(400) + 300;
    q.limit = DamageLimit(q.hq, kind);
    if (kind == 5 && cls == 8 && (region == 0 || region == 3)) {
        q.region = 1;
        q.cls = 6;
    }

    std::vector<TargetCandidate> candidates;
    candidates.reserve(256);
    AirfieldRange range;
    const int32_t end = LocationsInUse();
    static std::vector<uint16_t> scratch;
    const int32_t bound = BoundTargetType43(q);
    const std::vector<uint16_t>& places =
        bound < 0 ? DefenderPlaceSlots()
                  : DefenderPlacesOfTypes(bound, bound == LOC_RAILYARD ? LOC_AREA : -1, scratch);
    for (const int32_t i : places) {
        if (i >= end) break;
        const Location& l = gLocation[i];
        if (l.targeted || l.size == 102 || l.size == 103 || l.delay != 0 || !InMapBounds(l.x, l.y)) continue;
        if (!PassesFilters43(l, i, q)) continue;
        const int64_t w = Weight43(l, i, q);
        if (w <= 0) continue;
        if (q.hq && !range.Within(q.hq, l)) continue;
        candidates.push_back({i, w});
    }
    if (candidates.empty() && q.hq && !q.recon) gAutoPlan = 0;
    if (Random(99) < outright) return BestWeightedTarget(candidates);
    return DrawWeightedTarget(candidates);
}

namespace {

struct NearHqWeighting {
    int32_t primary, primaryClass;
    int32_t classOf(int32_t type) const {
        if ((type == 7 || type == 13) && GetCampaignMonth() > gAiStrategy + 5) return 7;
        return ClassOf(kClassNearHq, type);
    }
    int64_t factor(const Location& l, int32_t areaTraffic) const {
        if (l.type == primary) return 9;
        if (classOf(l.type) == primaryClass ||
            (l.type == LOC_AREA && l.capacity > 4 && l.railTraffic > areaTraffic))
            return 3;
        return 1;
    }
};

} // namespace

int32_t ScoreTargetsNearHq() {
    const int32_t hq = CurrentCommand();
    if (hq != 2501 && hq != 2502) return -1;
    const int32_t cx = hq == 2502 ? 1060 : 365, cy = hq == 2502 ? 1160 : 235;
    const int32_t range = gLocation[hq].maxTargetRange;
    int32_t start = 0;
    if (gPlannedRaid >= 1 && gPlannedRaid < kRaidSlots)
        start = gRaid[gPlannedRaid].startHour * 60 + gRaid[gPlannedRaid].startMinuteOfHour;

    int32_t bigRaids = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup >= 1 && raid.planningHQ == hq && raid.raidKind == RAID_BOMBING &&
            raid.planesLaunched > 49)
            ++bigRaids;
    }
    if (bigRaids > 3) return -1;

    NearHqWeighting k{};
    k.primary = gHQDoctrine[hq].primaryTargetType;
    k.primaryClass = k.classOf(k.primary);
    // Both lists are of the defender's places.
    const int32_t n = LocationsInUse();
    std::vector<int32_t> qualifying;
    int32_t hqCloud = -1;
    for (const int32_t i : DefenderPlaceSlots()) {
        if (i >= n) break;
        const Location& l = gLocation[i];
        if (std::abs(l.x - cx) >= range || std::abs(l.y - cy) >= range) continue;
        const int32_t d = MapDistance(l.x, l.y, cx, cy);
        if (d >= range || l.capacity < 2 || !InMapBounds(l.x, l.y)) continue;
        if (!IsStrategicType(l.type) || l.delay != 0 || l.reportedCapacity < 1 || l.reconAge > 249) continue;
        if (l.targeted || l.railDamage > 24) continue;
        if (l.type != k.primary && k.classOf(l.type) != k.primaryClass) continue;
        if (l.type != LOC_AREA && l.damage > 24) continue;
        // The cloud over the headquarters is the same for every place: read it once.
        if (hqCloud < 0) hqCloud = AverageCloud(cx, cy, start);
        if (hqCloud >= 50 || AverageCloud(l.x, l.y, start + d / 3) >= 50) continue;
        qualifying.push_back(i);
    }

    // The places that add worth to a neighbour, by x: what they add reads
    // nothing of the place they surround.
    struct Neighbour {
        int32_t x, y, index, scale;
        int64_t worth;
    };
    std::vector<Neighbour> neighbours;
    if (!qualifying.empty()) {
        const bool shortCampaign = InCampaign() && gLastDay < 9;
        for (const int32_t j : DefenderPlaceSlots()) {
            if (j >= n) break;
            const Location& o = gLocation[j];
            if (!IsStrategicType(o.type)) continue;
            const bool intact = o.type == LOC_AREA ? o.railDamage < 50 : o.damage < 50;
            if (!intact || o.reportedCapacity < 1 || o.targeted || o.capacity <= 1) continue;
            int32_t scale = 1;
            if (shortCampaign && o.capacity < 3)
                scale = 8;
            else if (o.capacity < 5)
                scale = 4;
            else if (o.capacity < 10)
                scale = 2;
            neighbours.push_back({o.x, o.y, j, scale, o.capacity * k.factor(o, 99)});
        }
        std::sort(neighbours.begin(), neighbours.end(),
                  [](const Neighbour& a, const Neighbour& b) { return a.x < b.x; });
    }

    // The place with most worth around it; the first among equals.
    int32_t best = -1;
    int64_t bestWeight = 0;
    for (const int32_t i : qualifying) {
        const Location& l = gLocation[i];
        int64_t w = l.capacity * k.factor(l, 999);
        auto o = std::lower_bound(neighbours.begin(), neighbours.end(), l.x - 80,
                                  [](const Neighbour& a, int32_t x) { return a.x < x; });
        for (; o != neighbours.end() && o->x <= l.x + 80; ++o) {
            if (o->index == i || std::abs(o->y - l.y) > 80) continue;
            if (MapDistance(o->x, o->y, l.x, l.y) * o->scale < 80) w += o->worth;
        }
        if (w > bestWeight) {
            bestWeight = w;
            best = i;
        }
    }
    return best;
}
