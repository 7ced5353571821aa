#include "game/sim/economy/industry_values.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/economy/production.h"

namespace {

constexpr int32_t kRecalcOrder[] = {25, 14, 11, 7,  13, 15, 16, 26, 24, 23, 22, 21, 20,
                                    19, 18, 17, 12, 10, 9,  6,  5,  2,  0,  27, 28, 30};

// Whether a pass of the recalculation values the places of the type.
bool Recalculated(int32_t t) {
    return std::find(std::begin(kRecalcOrder), std::end(kRecalcOrder), t) != std::end(kRecalcOrder);
}

bool CountsTowardIndustry(int32_t t) {
    return t == 7 || (t >= 9 && t <= 28) || t == 30;
}

int32_t IndustryWeight(int32_t t) {
    switch (gScenarioId) {
    case 104:
        return t == 17 || t == 18 || t == 19 ? 2 : 1;
    case 105:
    case 106:
        return t == 9 || t == 10 || t == 12 ? 3 : 1;
    case 110:
        return t == 13 ? 3 : 1;
    default:
        return 1;
    }
}

bool IsRegion(int32_t t) {
    return t == LOC_REGION_AVALANCHE || t == LOC_REGION_OVERLORD || t == LOC_REGION_BALKANS;
}

// The kinds of place a region target can take in.
bool CountsInRegions(int32_t type) {
    return type == LOC_AREA || type == LOC_PRIMARY_AIRFIELD || type == LOC_RADAR || type == LOC_OIL_STORAGE ||
           type == LOC_PORT || type == LOC_V_SITE || type == LOC_TROOPS;
}

// The places that can be targets of each type by their kind alone, ascending,
// leaving out those whose side, size or capacity keeps them from counting:
// areas under 100 count toward nothing, an area is a railyard from a
// capacity of 2, and a region takes in defender places only. Those fields
// change through the place services, which say so, so the lists are
// gathered again only then (or for another year).
constexpr int32_t kTargetTypes = 31;
struct TargetCandidates {
    std::vector<int16_t> railAreas; // every defender area: the candidates for rail areas in service
    std::vector<int16_t> of[kTargetTypes];
    std::vector<int16_t> read; // every place above that a pass visits, once, ascending
    uint32_t stamp = 0;
    bool late = false;

    // True when the lists were gathered again.
    bool Refresh() {
        const bool lateNow = gYear >= 43;
        if (stamp == LocationLayoutStamp() && late == lateNow) return false;
        stamp = LocationLayoutStamp();
        late = lateNow;
        railAreas.clear();
        read.clear();
        for (auto& list : of)
            list.clear();
        for (int32_t i = 1; i < kLocationSlots; ++i) {
            const Location& l = gLocation[i];
            const int32_t type = l.type;
            if (type < 0 || type >= kTargetTypes) continue;
            const auto index = static_cast<int16_t>(i);
            if (type == LOC_AREA) {
                if (l.side == 1) railAreas.push_back(index);
                if (l.size >= 100) of[LOC_AREA].push_back(index);
                if (l.capacity > 1) of[LOC_RAILYARD].push_back(index);
            } else {
                of[type].push_back(index);
            }
            // Before 1943 no place is a region's target but by its own type.
            const bool regionPlace = late && l.side == 1 && CountsInRegions(type);
            if (regionPlace)
                for (int32_t region : {LOC_REGION_AVALANCHE, LOC_REGION_OVERLORD, LOC_REGION_BALKANS})
                    of[region].push_back(index);
            // Only the places some pass of the recalculation visits are read.
            if (type == LOC_AREA ? l.side == 1 || l.size >= 100 || l.capacity > 1
                                 : regionPlace || Recalculated(type))
                read.push_back(index);
        }
        return true;
    }
};

// The rail traffic that the factories' values add, in the order they add it:
// the only write of a recalculation that does not settle.
struct RailTrafficStep {
    int16_t area;
    int32_t amount;
};
std::vector<RailTrafficStep>* gRailTrafficLog = nullptr;

void AddRailTraffic(Location& area, int32_t amount) {
    if (area.railTraffic < 5000) area.railTraffic = static_cast<int16_t>(area.railTraffic + amount);
}

// A supplier short of its reference slows what depends on it.
int32_t Depend(int32_t v, int32_t supplier, const int32_t (&totals)[31]) {
    const int64_t total = totals[supplier];
    const int64_t reference = gTargetTypeReference[supplier];
    if (total >= reference || reference + 50 <= 0) return v;
    return static_cast<int32_t>((total + 50) * v / (reference + 50));
}

int32_t DependencyFactors(int32_t v, int32_t t, bool estimate) {
    const int32_t(&totals)[31] = estimate ? gTargetTypeValueReported : gTargetTypeValue;
    if (t != 14) v = Depend(v, 14, totals);
    if (t == 10 || t == 12 || t == 16) v = Depend(v, 11, totals);
    if (t == 20)
        for (int32_t s : {15, 13, 16})
            v = Depend(v, s, totals);
    if (t == 17) {
        if (!estimate) v = Depend(v, 13, totals);
        v = Depend(v, 7, totals);
    }
    return v;
}

// The factory rule. A place no rail area serves counts as undamaged rail.
int32_t FactoryValue(int32_t location, int32_t t, int32_t capacity, int32_t damage, bool estimate) {
    if (damage > 49) return 0;
    int32_t r = 0;
    for (int32_t minimum : {2, 5}) {
        const int32_t a = FindNearestRailArea(location, minimum);
        if (a < 0) continue;
        Location& area = gLocation[a];
        if (!estimate) {
            const int32_t amount = 100 * gLocation[location].capacity;
            if (gRailTrafficLog) gRailTrafficLog->push_back({static_cast<int16_t>(a), amount});
            AddRailTraffic(area, amount);
        }
        r = std::max<int32_t>(r, estimate ? area.reportedRailDamage : area.railDamage);
    }
    const int32_t v = ((100 - damage) * capacity * 10 / 100) * (100 - r / 2) / 100;
    return DependencyFactors(v, t, estimate);
}

int32_t Value(int32_t location, int32_t t, bool estimate) {
    if (!IsLocationIndex(location)) return 0;
    Location& l = gLocation[location];
    const int32_t capacity = estimate ? l.reportedCapacity : l.capacity;
    if (estimate && capacity < 1) return capacity;
    const int32_t damage = estimate ? l.reportedDamage : l.damage;
    const int32_t railDamage = estimate ? l.reportedRailDamage : l.railDamage;
    if (IsRegion(t)) {
        if (l.side == 0 || gLocationPos[location].x < 1 || gLocationPos[location].y < 1) return 0;
        if (!estimate || t != LOC_REGION_BALKANS)
            t = l.type == LOC_AREA ? static_cast<int32_t>(LOC_RAILYARD) : l.type;
    }
    switch (t) {
    case 2:
    case 23:
    case 24:
        return (100 - damage) * capacity / 100;
    case LOC_PRIMARY_AIRFIELD:
    case LOC_SECONDARY_AIRFIELD:
        return (100 - l.serviceDamage) * capacity / 100;
    case LOC_TROOPS:
        RecalcTroopStrength(location);
        return (estimate ? l.reportedCapacity : l.capacity) / 10;
    case LOC_AREA:
        return (l.size / 100) * (100 - l.damage) / 100;
    case LOC_RAILYARD:
        if (capacity < 2) {
            if (!estimate) return 0;
            break;
        }
        return (100 - railDamage) * capacity * 10 / 100;
    default:
        break;
    }
    return FactoryValue(location, t, capacity, damage, estimate);
}

} // namespace

void InitTargetValueTotals() {
    for (int32_t t = 0; t < 31; ++t) {
        gTargetTypeValue[t] = t == 14 ? 600 : (t >= 27 ? 100 : 200);
        gTargetTypeValueReported[t] = 0;
    }
}

int32_t TargetValue(int32_t location, int32_t targetType) {
    return Value(location, targetType, false);
}

int32_t ReportedTargetValue(int32_t location, int32_t targetType) {
    return Value(location, targetType, true);
}

void RecalcTroopStrength(int32_t location) {
    if (!IsLocationIndex(location)) return;
    Location& l = gLocation[location];
    int32_t size = 0;
    for (int32_t s = 0; s < 4; ++s)
        if (IsDeviceIndex(l.deviceSlot[s])) size += l.deviceCount[s] * gDevice[l.deviceSlot[s]].effectiveness;
    int32_t guns = 0;
    for (int32_t s = 4; s < 8; ++s)
        guns += l.deviceCount[s];
    if (l.size != static_cast<int16_t>(size)) {
        l.size = static_cast<int16_t>(size);
        ForgetLocationLayout();
    }
    l.aaGuns = static_cast<uint8_t>(guns);
    const auto capacity = static_cast<int16_t>((125 - l.damage) * static_cast<int16_t>(size) / 125);
    if (l.capacity != capacity) {
        l.capacity = capacity;
        ForgetLocationLayout();
    }
}

namespace {

void ComputeTargetValues(const TargetCandidates& candidates) {
    // The values change no area's place, side, service or capacity.
    const ScopedRailAreaList railAreas(candidates.railAreas.data(), candidates.railAreas.size());
    gIndustryValue = 0;
    for (int32_t t : {27, 28, 30})
        gTargetTypeValue[t] = gTargetTypeValueReported[t] = 0;
    for (int32_t t : kRecalcOrder) {
        const int32_t w = IndustryWeight(t);
        gTargetTypeValue[t] = gTargetTypeValueReported[t] = 0;
        for (const int32_t i : candidates.of[t]) {
            if (!IsTargetOfType(i, t)) continue;
            Location& l = gLocation[i];
            if (t == LOC_AREA) {
                if (l.size >= 100) {
                    const int32_t v = TargetValue(i, 0);
                    gTargetTypeValue[0] += v;
                    gTargetTypeValueReported[0] += v;
                }
                continue;
            }
            if (IsRegion(t)) {
                const int32_t v = TargetValue(i, t);
                const int32_t rv = ReportedTargetValue(i, t);
                gTargetTypeValue[t] += v;
                gTargetTypeValueReported[t] += rv;
                l.value = v;
                l.reportedValue = rv;
                continue;
            }
            if (t == LOC_RAILYARD && l.type == LOC_AREA && l.capacity >= 2) {
                const int32_t v = TargetValue(i, t);
                gTargetTypeValue[t] += v;
                gIndustryValue += v;
                l.value = v;
            } else if (l.capacity > 0 && w > 0 && l.delay == 0) {
                const int32_t v = TargetValue(i, t);
                gTargetTypeValue[t] += v;
                l.value = v;
                if (CountsTowardIndustry(t)) gIndustryValue += v * w;
            }
            if (l.reportedCapacity > 0 && l.delay == 0) {
                const int32_t rv = ReportedTargetValue(i, t);
                gTargetTypeValueReported[t] += rv;
                l.reportedValue = rv;
            }
        }
    }
}

// Everything a recalculation reads or writes but the rail traffic: the
// places of the lists, the totals it starts from and the rules' globals.
// Copied as spans of the record; a span holds a field or two that the
// recalculation does not read, which at worst asks for one more recalculation.
constexpr size_t kPlaceSpan = offsetof(Location, y) + sizeof(int16_t) - offsetof(Location, side);
constexpr size_t kDamageSpan =
    offsetof(Location, reportedDamage) + sizeof(int16_t) - offsetof(Location, size);
constexpr size_t kRailSpan =
    offsetof(Location, reportedRailDamage) + sizeof(int16_t) - offsetof(Location, delay);
constexpr size_t kValueSpan = offsetof(Location, reportedValue) + sizeof(int32_t) - offsetof(Location, value);
static_assert(kPlaceSpan == 10 && kDamageSpan == 14 && kRailSpan == 6 && kValueSpan == 8);

struct PlaceInputs {
    uint8_t place[kPlaceSpan];   // side, type, x, y
    uint8_t damage[kDamageSpan]; // size, capacity, the damage, reported capacity and damage
    uint8_t rail[kRailSpan];     // delay, rail damage and its estimate
    uint8_t aaGuns;
    uint8_t unused = 0;
    uint8_t value[kValueSpan]; // the values last written
    int32_t posX, posY;
};
static_assert(sizeof(PlaceInputs) == 48); // no padding: compared as bytes

struct RecalcInputs {
    std::vector<int32_t> globals;
    std::vector<PlaceInputs> places;
    std::vector<int32_t> troops; // equipment of the troop places

    bool operator==(const RecalcInputs& o) const {
        return globals == o.globals && troops == o.troops && places.size() == o.places.size() &&
               (places.empty() ||
                std::memcmp(places.data(), o.places.data(), places.size() * sizeof(PlaceInputs)) == 0);
    }
};

// The one type whose totals a pass reads before it sums them again: type 14's shortfall slows
// every factory, and railyards, whose estimate may take the factory rule, come before it in the
// order. The other suppliers come before the types they slow.
constexpr int32_t kTotalReadBeforeSummed = 14;
constexpr int32_t OrderPosition(int32_t t) {
    for (size_t k = 0; k < std::size(kRecalcOrder); ++k)
        if (kRecalcOrder[k] == t) return static_cast<int32_t>(k);
    return -1;
}
static_assert(OrderPosition(LOC_RAILYARD) == 0 && OrderPosition(kTotalReadBeforeSummed) == 1);
static_assert(OrderPosition(11) < OrderPosition(10) && OrderPosition(11) < OrderPosition(12) &&
              OrderPosition(11) < OrderPosition(16));
static_assert(OrderPosition(15) < OrderPosition(20) && OrderPosition(13) < OrderPosition(20) &&
              OrderPosition(16) < OrderPosition(20));
static_assert(OrderPosition(13) < OrderPosition(17) && OrderPosition(7) < OrderPosition(17));

// Whether a pass over `after`, the inputs a pass over `before` left, reads all that pass read: the
// same places but for the values a pass writes and reads not, and the same globals but for the
// totals it sums afresh before it reads them. Such a pass writes what is there already.
bool ReadsTheSame(const RecalcInputs& before, const RecalcInputs& after) {
    if (before.troops != after.troops || before.places.size() != after.places.size() ||
        before.globals.size() != after.globals.size())
        return false;
    for (size_t k = 0; k < before.places.size(); ++k) {
        const PlaceInputs& a = before.places[k];
        const PlaceInputs& b = after.places[k];
        if (std::memcmp(&a, &b, offsetof(PlaceInputs, value)) != 0 || a.posX != b.posX || a.posY != b.posY)
            return false;
    }
    // The globals: the scenario, the year, then each type's reference, total and reported total.
    for (size_t k = 0; k < before.globals.size(); ++k) {
        const bool total = k >= 2 && (k - 2) % 3 != 0;
        if (total && static_cast<int32_t>((k - 2) / 3) != kTotalReadBeforeSummed) continue;
        if (before.globals[k] != after.globals[k]) return false;
    }
    return true;
}

void GatherRecalcInputs(const TargetCandidates& candidates, RecalcInputs& in) {
    in.globals.clear();
    in.globals.push_back(gScenarioId);
    in.globals.push_back(gYear);
    for (int32_t t = 0; t < kTargetTypes; ++t) {
        in.globals.push_back(gTargetTypeReference[t]);
        in.globals.push_back(gTargetTypeValue[t]);
        in.globals.push_back(gTargetTypeValueReported[t]);
    }
    in.places.resize(candidates.read.size());
    in.troops.clear();
    PlaceInputs* out = in.places.data();
    for (const int32_t i : candidates.read) {
        const Location& l = gLocation[i];
        const LocationPos& p = gLocationPos[i];
        const auto* bytes = reinterpret_cast<const uint8_t*>(&l);
        std::memcpy(out->place, bytes + offsetof(Location, side), kPlaceSpan);
        std::memcpy(out->damage, bytes + offsetof(Location, size), kDamageSpan);
        std::memcpy(out->rail, bytes + offsetof(Location, delay), kRailSpan);
        out->aaGuns = l.aaGuns;
        std::memcpy(out->value, bytes + offsetof(Location, value), kValueSpan);
        out->posX = p.x;
        out->posY = p.y;
        ++out;
        if (l.type != LOC_TROOPS) continue;
        for (int32_t s = 0; s < 4; ++s)
            in.troops.push_back(IsDeviceIndex(l.deviceSlot[s]) ? gDevice[l.deviceSlot[s]].effectiveness : -1);
        for (int32_t s = 0; s < 8; ++s)
            in.troops.push_back(l.deviceSlot[s] << 8 | l.deviceCount[s]);
    }
}

} // namespace

// Between two map messages the places rarely change. A recalculation that
// changed nothing it reads, asked again of the same inputs, would change
// nothing again: then only its rail traffic is added once more.
void RecalcTargetValues() {
    static TargetCandidates candidates;
    static RecalcInputs settled, entry;
    static std::vector<RailTrafficStep> traffic;
    static bool known = false;
    static int32_t industry = 0;
    if (candidates.Refresh()) known = false;
    GatherRecalcInputs(candidates, entry);
    if (known && entry == settled) {
        for (const RailTrafficStep& step : traffic)
            AddRailTraffic(gLocation[step.area], step.amount);
        gIndustryValue = industry;
        return;
    }
    traffic.clear();
    gRailTrafficLog = &traffic;
    ComputeTargetValues(candidates);
    gRailTrafficLog = nullptr;
    industry = gIndustryValue;
    GatherRecalcInputs(candidates, settled);
    known = ReadsTheSame(entry, settled);
}
