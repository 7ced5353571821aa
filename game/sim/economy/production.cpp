/*
 * Turns the defending side's industry into stock: ground equipment arrives from transit, factories
 * add to the device pool, production lines spend that pool on aircraft or their development, and
 * scheduled aircraft follow. The stages share gDevicePool and gPlanePool, so their order matters.
 * A factory's output depends on the rail damage of the area serving it, chosen by distance against
 * capacity. While a ScopedRailAreaList lives, that search uses a sorted copy of the areas and
 * remembers its answers; otherwise it reads gLocation afresh.
 */
#include "game/sim/economy/production.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

namespace {

bool IsMachine(int32_t device) {
    return IsDeviceIndex(device) && gDevice[device].kind == DEV_FACTORY_MACHINE;
}

void GroundEquipment() {
    for (int32_t d = 61; d <= 71; ++d) {
        int32_t& pool = gDevicePool[d];
        pool += gDeviceTransit[d];
        gDeviceTransit[d] = 0;
        const int32_t cost = gDevice[d].loadCost;
        if (cost > 0) {
            // Whole-number division: a roll of 3 with 200 in pool 100 and a cost of 60 adds 10.
            // Pool 100 is not reduced here, so every device in the loop draws on the same figure.
            const int32_t add = RandomFrom1(5) * gDevicePool[100] / cost;
            if (add > 0) pool += add;
        }
        if (pool < 0) pool = 0;
    }
    gDevicePool[90] += gDevicePool[98];
    gDevicePool[91] += gDevicePool[99];
    // Cleared only now, because the loop and the two transfers above read these pools. What
    // factories add to them later stays for the next call.
    gDevicePool[98] = gDevicePool[99] = gDevicePool[100] = 0;
}

int32_t Shortfall(int32_t t) {
    return gTargetTypeValue[t] < gTargetTypeReference[t] ? gTargetTypeReference[t] - gTargetTypeValue[t] : 0;
}

void FactoryOutput() {
    const int32_t bearings = Shortfall(13);
    const int32_t aluminium = Shortfall(7);
    // The output fills the pools and touches no area.
    const ScopedRailAreaList railAreas;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.type < 0 || l.damage >= 50 || l.delay != 0) continue;
        // Every place draws its minimum; only the four factory types need the area.
        const int32_t minimum = RandomFrom1(5) + 1;
        if (l.type < 17 || l.type > 20) continue;
        const int32_t area = FindNearestRailArea(i, minimum);
        const int32_t rail = area > 0 ? gLocation[area].railDamage : 100;
        const bool aircraft = l.type == 17;
        for (int32_t s = 0; s < 10; ++s) {
            const int32_t d = l.deviceSlot[s];
            // A slot with a nonzero slotOutput yields nothing; UpgradeFactoryDevice sets that
            // value when it changes the device.
            if (!IsMachine(d) || l.slotOutput[s] != 0) continue;
            if (Random(100) > l.damage && Random(100) > rail && Random(120) > (aircraft ? aluminium : 0) &&
                Random(120) > (aircraft ? bearings : 0))
                gDevicePool[d] += l.deviceCount[s];
        }
        // Comes after the slot loop, so whatever this pass credited still went to device 103.
        if (gYear == 41 && gMonth >= 6)
            for (uint16_t& d : l.deviceSlot)
                if (d == 103) d = 104;
    }
}

// Adds one point and pulls availability a month closer once enough have gathered. With 4 months
// left the limit is 231, so the 232nd point triggers it and 33 * 4 + 100 = 232 are deducted,
// leaving 0. ProductionLines calls it only for types not yet in service.
void DevelopType(PlaneType& p) {
    ++p.developPoints;
    const int32_t m = (p.availYear - gYear) * 12 + p.availMonth - gMonth;
    if (p.developPoints <= (m + 3) * 33) return;
    p.developPoints = static_cast<uint16_t>(p.developPoints - (33 * m + 100));
    if (p.availMonth <= 1) {
        p.availMonth = 12;
        --p.availYear;
    } else {
        --p.availMonth;
    }
}

void ProductionLines() {
    for (int32_t type = 1; type < 200; ++type) {
        const ProductionLineEntry& e = gProductionLine[type];
        const int32_t need = e.special4;
        const bool valid =
            IsDeviceIndex(e.device) && IsDeviceIndex(e.effectiveness) && IsDeviceIndex(e.accuracy);
        if (!valid) continue;
        int32_t& m = gDevicePool[e.device];
        int32_t& a = gDevicePool[e.effectiveness];
        int32_t& b = gDevicePool[e.accuracy];
        if (!(Random(6) < m)) continue;
        do {
            // Stock must exceed a fresh roll, so thin stocks slow a line before they run out. With
            // a need of 4 and a roll of 2, b must be at least 7, and 3 remain afterwards.
            if (a <= Random(6)) break;
            if (b <= Random(6) + need) break;
            --m;
            --a;
            b -= need;
            // A line whose parts share a stock must not overdraw it.
            if (m < 0 || a < 0 || b < 0) {
                ++m;
                ++a;
                b += need;
                break;
            }
            // Asked again for every set of parts, since DevelopType can bring the type into
            // service midway and later sets then become aircraft.
            if (PlaneTypeInService(type)) {
                ++gPlanePool[type];
                ++gPlanesReceived[type];
            } else {
                DevelopType(gPlaneType[type]);
            }
        } while (Random(6) < m);
    }
}

void ScheduledDeliveries() {
    if (gDayOfMonth % 2 != 0 && gYear < 43) return;
    if (gYear < 40) return;
    const int32_t column = std::min(gYear - 40, 5);
    for (int32_t type = 1; type <= 498; ++type) {
        const PlaneType& p = gPlaneType[type];
        // The closing month itself still delivers, and a zero in either field means no end.
        if (p.endYear != 0 && p.endMonth != 0 &&
            (gYear > p.endYear || (gYear == p.endYear && gMonth > p.endMonth)))
            continue;
        if (!PlaneTypeInService(type)) continue;
        if (p.planeClass == CLASS_ELECTRONIC_WARFARE &&
            (gYear <= 43 ? gDayOfMonth % 6 != 1 : gDayOfMonth % 4 != 1))
            continue;
        const int32_t n = p.yearOutput[column];
        gPlanePool[type] += n;
        gPlanesReceived[type] += n;
    }
}

} // namespace

bool PlaneTypeInService(int32_t type) {
    if (!IsPlaneTypeIndex(type)) return false;
    const PlaneType& p = gPlaneType[type];
    return p.availYear < gYear || (p.availYear == gYear && p.availMonth <= gMonth);
}

namespace {

bool IsRailAreaInService(const Location& a) {
    return a.type == LOC_AREA && a.side == 1 && a.delay == 0;
}

// An area as the nearest-area rule sees it.
struct RailArea {
    int32_t index, x, y, capacity;
    bool operator==(const RailArea&) const = default;
};

std::vector<RailArea> gRailAreas; // ascending by index
bool gRailAreasHeld = false;

// The held list by x, each area with its place in the list, and the largest
// capacity in it; made again whenever a hold brings other areas.
struct RailAreaAtX {
    int32_t x, y, capacity, index, at;
};
std::vector<RailAreaAtX> gRailAreasByX;
int32_t gRailAreasTopCapacity = 0;

// Rebuilds the x-ordered copy from gRailAreas. Each entry keeps its list place, since sorting by x
// loses the order that settles ties.
void SortHeldRailAreas() {
    gRailAreasByX.clear();
    gRailAreasTopCapacity = 0;
    for (size_t k = 0; k < gRailAreas.size(); ++k) {
        const RailArea& a = gRailAreas[k];
        gRailAreasByX.push_back({a.x, a.y, a.capacity, a.index, static_cast<int32_t>(k)});
        gRailAreasTopCapacity = std::max(gRailAreasTopCapacity, a.capacity);
    }
    std::sort(gRailAreasByX.begin(), gRailAreasByX.end(),
              [](const RailAreaAtX& u, const RailAreaAtX& v) { return u.x < v.x; });
}

// The answers given while a list was held, kept for the next list while it
// holds the same areas at the same places with the same capacities.
constexpr int32_t kCachedMinimums = 8;
struct NearestAreaAnswer {
    uint32_t generation; // 0: never asked
    int32_t x, y, area;
};
NearestAreaAnswer gNearestArea[kLocationSlots][kCachedMinimums];
uint32_t gRailAreaGeneration = 0;

void NewRailAreaGeneration() {
    // Raising the number outdates all stored answers without touching them. On wrap-around the
    // stamps are wiped and counting restarts at 1, because 0 means unasked and old numbers would
    // match again.
    if (++gRailAreaGeneration == 0) {
        for (auto& answers : gNearestArea)
            for (NearestAreaAnswer& a : answers)
                a.generation = 0;
        gRailAreaGeneration = 1;
    }
}

// The lowest score wins: an area of capacity 8 at distance 6 scores 13 and beats one of capacity 2
// at distance 3, which scores 16. Negative scores are refused, and -1 comes back when no area
// qualifies.
int32_t NearestRailArea(const Location& place, int32_t minCapacity) {
    int32_t best = -1, bestScore = 9999;
    auto consider = [&](int32_t i, int32_t x, int32_t y, int32_t capacity) {
        // Places' coordinates fit 16 bits: on the map the distance is at least
        // either axis's, and off it no score is below the start.
        const int32_t beaten = bestScore - 15 + capacity;
        if (std::abs(x - place.x) >= beaten || std::abs(y - place.y) >= beaten) return;
        const int32_t score = MapDistance(place.x, place.y, x, y) + 15 - capacity;
        if (score >= 0 && score < bestScore) {
            bestScore = score;
            best = i;
        }
    };
    if (gRailAreasHeld) {
        // The scan keeps the first of the lowest scores in the list's order: the lowest score
        // and list place, which a search outward from the place's x finds as well. An area
        // farther along an axis than the best score less 15 plus its capacity scores worse.
        int32_t bestAt = -1;
        auto take = [&](const RailAreaAtX& a) {
            if (a.capacity < minCapacity) return;
            if (std::abs(a.y - place.y) > bestScore - 15 + a.capacity) return;
            const int32_t score = MapDistance(place.x, place.y, a.x, a.y) + 15 - a.capacity;
            if (score < 0) return;
            // bestAt is -1 until something is taken, so a score equal to the starting 9999 is
            // refused, just as in the plain scan.
            if (score < bestScore || (score == bestScore && bestAt >= 0 && a.at < bestAt)) {
                bestScore = score;
                best = a.index;
                bestAt = a.at;
            }
        };
        const std::vector<RailAreaAtX>& byX = gRailAreasByX;
        const auto from = std::lower_bound(byX.begin(), byX.end(), static_cast<int32_t>(place.x),
                                           [](const RailAreaAtX& a, int32_t x) { return a.x < x; });
        // The stop uses the top capacity, since an area farther out may be larger than this one.
        // With a best score of 13 and a top capacity of 10, the walk ends past an x gap of 8.
        for (auto k = from; k != byX.end() && k->x - place.x <= bestScore - 15 + gRailAreasTopCapacity; ++k)
            take(*k);
        for (auto k = from;
             k != byX.begin() && place.x - (k - 1)->x <= bestScore - 15 + gRailAreasTopCapacity; --k)
            take(*(k - 1));
    } else {
        for (int32_t i = 1; i < kLocationSlots; ++i) {
            const Location& a = gLocation[i];
            if (IsRailAreaInService(a) && a.capacity >= minCapacity) consider(i, a.x, a.y, a.capacity);
        }
    }
    return best;
}

} // namespace

namespace {

std::vector<RailArea> gFreshRailAreas;

void HoldRailAreas() {
    // Compared before the swap, while the old list is still in gRailAreas. Generation 0 forces the
    // first hold through: two empty lists compare equal, and unasked entries stamped 0 would pass
    // as answers.
    const bool other = gRailAreaGeneration == 0 || gFreshRailAreas != gRailAreas;
    if (other) NewRailAreaGeneration();
    gRailAreas.swap(gFreshRailAreas);
    if (other) SortHeldRailAreas();
    gRailAreasHeld = true;
}

} // namespace

ScopedRailAreaList::ScopedRailAreaList() {
    gFreshRailAreas.clear();
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        const Location& a = gLocation[i];
        if (IsRailAreaInService(a)) gFreshRailAreas.push_back({i, a.x, a.y, a.capacity});
    }
    HoldRailAreas();
}

ScopedRailAreaList::ScopedRailAreaList(const int16_t* places, size_t count) {
    gFreshRailAreas.clear();
    for (size_t k = 0; k < count; ++k) {
        const int32_t i = places[k];
        if (i < 1 || !IsLocationIndex(i)) continue;
        const Location& a = gLocation[i];
        if (IsRailAreaInService(a)) gFreshRailAreas.push_back({i, a.x, a.y, a.capacity});
    }
    HoldRailAreas();
}

ScopedRailAreaList::~ScopedRailAreaList() {
    // The lists and answers stay for the next hold to compare with. The flag is not a count, so a
    // second list going away would end the first one's hold too.
    gRailAreasHeld = false;
}

int32_t FindNearestRailArea(int32_t location, int32_t minCapacity) {
    if (!IsLocationIndex(location)) return -1;
    const Location& place = gLocation[location];
    // Answers are remembered only while a list is held and for minimums 0 to 7. A result of -1 is
    // remembered as well.
    if (!gRailAreasHeld || minCapacity < 0 || minCapacity >= kCachedMinimums)
        return NearestRailArea(place, minCapacity);
    NearestAreaAnswer& a = gNearestArea[location][minCapacity];
    if (a.generation != gRailAreaGeneration || a.x != place.x || a.y != place.y) {
        a = {gRailAreaGeneration, place.x, place.y, NearestRailArea(place, minCapacity)};
    }
    return a.area;
}

// Lines can use parts that factories made in this same call, and a type that reaches service in
// ProductionLines can receive its scheduled delivery at once.
void Production() {
    GroundEquipment();
    FactoryOutput();
    ProductionLines();
    ScheduledDeliveries();
}

void UpgradeFactoryDevice(int32_t location, int32_t slot, int32_t device) {
    if (!IsLocationIndex(location) || slot < 0 || slot > 9 || !IsDeviceIndex(device)) return;
    Location& l = gLocation[location];
    if (gCurrentSide == 1 && gDay > 1) {
        const char* old = IsDeviceIndex(l.deviceSlot[slot]) ? gDevice[l.deviceSlot[slot]].name : "";
        ShowMessage(1, "%.20s's %.20s production ~ upgrades to %.20s", l.name, old, gDevice[device].name);
    }
    l.deviceSlot[slot] = static_cast<uint16_t>(device);
    // Holds the slot back in FactoryOutput while it is nonzero: a count of 12 gives 60. The count
    // itself carries over to the new device.
    l.slotOutput[slot] = static_cast<uint16_t>(5 * l.deviceCount[slot]);
}
