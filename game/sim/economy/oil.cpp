/*
 * Runs one round of oil and fuel flows between places, where each place acts by its type.
 * OilOperations visits the places by ascending index, and the type rules make stock, refine it and
 * ask Push or Pull for transfers. These pick the nearest fitting partner through FindPartner and
 * shrink the amount with distance through Shipped. Stocks change at once, so a later place sees
 * what earlier ones left. Before 1943 ports import and refineries make fuel; from 1943 fuel comes
 * from the synthetic plants.
 */
#include "game/sim/economy/oil.h"

#include <algorithm>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/sim/economy/production.h"

namespace {

bool Game40() {
    return gYear < 43;
}

bool TakesPart(const Location& l) {
    return l.damage < 50;
}

int32_t Distance(int32_t a, int32_t b) {
    return MapDistance(gLocation[a].x, gLocation[a].y, gLocation[b].x, gLocation[b].y);
}

// While the daily operations run, the places of each type, ascending: they
// move stocks only, so no place changes its type.
struct PlacesByType {
    std::vector<int16_t> of[kLocationTypeCount];
    // True only while the lists match the map. FindPartner scans every slot otherwise, since the
    // lists are left stale afterwards.
    bool held = false;
};
PlacesByType gPlacesByType;

class ScopedPlacesByType {
  public:
    ScopedPlacesByType() {
        for (auto& list : gPlacesByType.of)
            list.clear();
        // Ascending order matters: FindPartner keeps the first of equally near places.
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            const int32_t t = gLocation[i].type;
            if (t >= 0 && t < kLocationTypeCount) gPlacesByType.of[t].push_back(static_cast<int16_t>(i));
        }
        gPlacesByType.held = true;
    }
    ~ScopedPlacesByType() { gPlacesByType.held = false; }
    // A copy's destructor would clear the flag while the first holder still relies on it.
    ScopedPlacesByType(const ScopedPlacesByType&) = delete;
    ScopedPlacesByType& operator=(const ScopedPlacesByType&) = delete;
};

// The nearest place of a type passing the test; ties go to the smaller index.
template <typename Test> int32_t FindPartner(int32_t location, int32_t type, Test test) {
    int32_t best = -1;
    int32_t bestDistance = 0;
    // The type is tested here too because the full scan offers every place. The asking place is
    // not left out, so a test that must avoid it has to say so, as the one in PullFuel does.
    auto consider = [&](int32_t i) {
        const Location& p = gLocation[i];
        if (p.type != type || !TakesPart(p) || !test(p, i)) return;
        const int32_t d = Distance(location, i);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    };
    if (gPlacesByType.held && type >= 0 && type < kLocationTypeCount) {
        for (const int32_t i : gPlacesByType.of[type])
            consider(i);
    } else {
        for (int32_t i = 0; i < kLocationSlots; ++i)
            consider(i);
    }
    return best;
}

// What arrives of an amount sent over the distance; rail damage near the
// place running the transfer lengthens the trip.
int32_t Shipped(int32_t location, int32_t partner, int32_t amount) {
    uint32_t d = static_cast<uint32_t>(Distance(location, partner));
    // Up to a distance of 19 the rail plays no part and no random number is drawn. Beyond that,
    // having no rail area counts as a rail damage of 100.
    if (d > 19) {
        const int32_t area = FindNearestRailArea(location, RandomFrom1(5) + 1);
        const int32_t rail = area > 0 ? gLocation[area].railDamage : 100;
        if (rail > 0) d += static_cast<uint32_t>(rail);
    }
    // Distance 45 with rail damage 30 gives 75, so 1,000 sent become 1000 / 8 = 125. Under 10
    // everything arrives.
    return static_cast<int32_t>(static_cast<uint32_t>(amount) / (d / 10 + 1));
}

template <int32_t Location::*Stock> int32_t Push(int32_t location, int32_t amount, int32_t partnerType) {
    if (!IsLocationIndex(location) || amount <= 0) return 0;
    const int32_t partner = FindPartner(location, partnerType, [&](const Location& p, int32_t) {
        // The product is taken in 64 bits so that large stocks cannot overflow. With capacity 10
        // and a stock of 4,000, the partner accepts 50,000 because 40,000 is below 50,000.
        return static_cast<int64_t>(p.capacity) * (p.*Stock) < 100000 - static_cast<int64_t>(amount);
    });
    if (partner < 0) return 0;
    const int32_t moved = Shipped(location, partner, amount);
    // The sender loses the whole amount while the partner gains only what arrives; the rest is
    // lost on the way. The amount is not checked against the stock, so callers must not pass more
    // than the place holds.
    gLocation[location].*Stock -= amount;
    gLocation[partner].*Stock += moved;
    return moved;
}

bool ShortOfChemicals() {
    // The test for a positive reference also keeps ChemicalShare from dividing by zero.
    return gTargetTypeValue[11] < gTargetTypeReference[11] && gTargetTypeReference[11] > 0;
}

// P scaled by the chemical ratio when chemicals run short.
int32_t ChemicalShare(int32_t p) {
    if (!ShortOfChemicals()) return p;
    return static_cast<int32_t>(static_cast<int64_t>(p) * gTargetTypeValue[11] / gTargetTypeReference[11]);
}

// A request budget cut so the stock does not pass its limit.
int32_t Budget(int32_t budget, int32_t stock, int32_t limit) {
    // Stock 95,000 under a limit of 100,000 cuts a budget of 10,000 to 5,000. A stock above its
    // limit gives a negative budget, which the Pull functions answer with 0.
    return stock + budget > limit ? limit - stock : budget;
}

void Port(int32_t i) {
    Location& l = gLocation[i];
    // Drawn before any test, so each port uses one random number whatever its state. A small port
    // imports only on days when its capacity beats the draw.
    const int32_t draw = RandomFrom1(5) + 1;
    if (!Game40() || !TakesPart(l) || l.capacity <= draw) return;
    const int32_t amount = (100 - l.damage) * l.capacity * 20;
    // Fuel comes on one weekday slot and oil on the others: port 10 has remainder 3 and lands fuel
    // on days 3, 10, 17, 24 and 31.
    if (gDayOfMonth % 7 == i % 7)
        l.fuel += amount;
    else
        l.oil += amount;
}

void OilStorage(int32_t i) {
    Location& l = gLocation[i];
    const int32_t limit = (100 - l.damage) * l.capacity * 1000;
    int32_t budget = 10000;
    if (Game40()) {
        if (l.oil < limit) {
            budget = Budget(budget, l.oil, limit);
            // Oil and fuel share one budget, and only the oil that arrived is charged to it.
            budget -= PullOil(i, budget, LOC_PORT);
        }
        if (l.fuel < limit) {
            budget = Budget(budget, l.fuel, limit);
            PullFuel(i, budget, LOC_OIL_REFINERY);
        }
    } else if (l.fuel < limit) {
        PullFuel(i, Budget(budget, l.fuel, limit), LOC_SYNTHETIC_FUEL);
    }
}

void SyntheticFuel(int32_t i) {
    Location& l = gLocation[i];
    const int32_t p = (100 - l.damage) * l.capacity * 200;
    if (l.fuel < p) l.fuel += ChemicalShare(p) / 20;
    // The whole stock is offered. Without a partner it stays here, and production stops once it
    // reaches p.
    PushFuel(i, l.fuel, LOC_OIL_STORAGE);
}

void OilRefinery(int32_t i) {
    Location& l = gLocation[i];
    const int32_t p = (100 - l.damage) * l.capacity * 200;
    if (!Game40()) {
        if (l.oil < p) l.oil += ChemicalShare(p);
        PushOil(i, l.oil, LOC_OIL_STORAGE);
        return;
    }
    if (l.fuel < p) {
        // Oil turns into fuel one for one, at most a twentieth of p in a run and never more than
        // the oil on hand.
        const int32_t r = std::min(ChemicalShare(p / 20), l.oil);
        if (r > 0) {
            l.oil -= r;
            l.fuel += r;
        }
    }
    if (l.oil < p) {
        // One pull from each source: a source that gives nothing ends the request.
        int32_t budget = Budget(10000, l.oil, p);
        if (budget > 0) budget -= PullOil(i, budget, LOC_PORT);
        if (budget > 0) PullOil(i, budget, LOC_OIL_STORAGE);
    }
}

void Airfield(int32_t i) {
    Location& l = gLocation[i];
    if (l.side != 1 || l.groupCount < 1 || l.serviceDamage >= 50) return;
    // Service damage 20, three groups and capacity 2 give 80 * 2 = 160. One run asks for at most
    // 100 of it.
    const int32_t need = (100 - l.serviceDamage) * std::min<int32_t>(l.groupCount, l.capacity);
    if (l.fuel >= need) return;
    int32_t budget = Budget(100, l.fuel, need);
    // The order is the preference: a later source is asked only for what the earlier ones did not
    // deliver.
    static constexpr int32_t kSources40[] = {LOC_OIL_REFINERY, LOC_OIL_STORAGE, LOC_PORT,
                                             LOC_PRIMARY_AIRFIELD, LOC_SECONDARY_AIRFIELD};
    static constexpr int32_t kSources43[] = {LOC_SYNTHETIC_FUEL, LOC_OIL_STORAGE, LOC_PRIMARY_AIRFIELD};
    if (Game40()) {
        for (int32_t s : kSources40)
            if (budget > 0) budget -= PullFuel(i, budget, s);
    } else {
        for (int32_t s : kSources43)
            if (budget > 0) budget -= PullFuel(i, budget, s);
    }
}

} // namespace

int32_t PushFuel(int32_t location, int32_t amount, int32_t partnerType) {
    return Push<&Location::fuel>(location, amount, partnerType);
}

int32_t PushOil(int32_t location, int32_t amount, int32_t partnerType) {
    return Push<&Location::oil>(location, amount, partnerType);
}

int32_t PullOil(int32_t location, int32_t amount, int32_t partnerType) {
    if (!IsLocationIndex(location) || amount <= 0) return 0;
    const int32_t partner =
        FindPartner(location, partnerType, [&](const Location& p, int32_t) { return p.oil > amount / 10; });
    if (partner < 0) return 0;
    Location& src = gLocation[partner];
    int32_t moved = Shipped(location, partner, amount);
    // Unlike a push, nothing is lost: the source gives up just what arrives. Storage parts with at
    // most half its oil, so 3,000 in stock yields 1,500 at most.
    moved = std::min(moved, partnerType == LOC_OIL_STORAGE ? src.oil / 2 : src.oil);
    src.oil -= moved;
    gLocation[location].oil += moved;
    return moved;
}

int32_t PullFuel(int32_t location, int32_t amount, int32_t partnerType) {
    if (!IsLocationIndex(location) || amount <= 0) return 0;
    const int32_t partner = FindPartner(location, partnerType, [&](const Location& p, int32_t i) {
        return i != location && p.side == 1 && p.fuel > 125 && p.damage + p.serviceDamage < 50;
    });
    if (partner < 0) return 0;
    Location& src = gLocation[partner];
    // At least a fifth of the request gets through, however long the trip.
    int32_t moved = std::max(Shipped(location, partner, amount), amount / 5);
    // Storage gives at most a quarter of its fuel; otherwise the source keeps 100. The partner
    // test asks for more than 125, so the remainder is always positive.
    if (partnerType == LOC_OIL_STORAGE && src.fuel / 4 < moved)
        moved = src.fuel / 4;
    else
        moved = std::min(moved, src.fuel - 100);
    src.fuel -= moved;
    gLocation[location].fuel += moved;
    return moved;
}

void OilOperations() {
    // The operations move stocks only: no place changes kind, side or size.
    const ScopedPlacesByType byType;
    const ScopedRailAreaList railAreas;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        // Ports come before the damage test because Port makes its own after its random draw;
        // skipping damaged ports here would shift the random sequence.
        if (l.type == LOC_PORT) {
            Port(i);
            continue;
        }
        if (!TakesPart(l)) continue;
        switch (l.type) {
        case LOC_OIL_STORAGE:
            OilStorage(i);
            break;
        case LOC_SYNTHETIC_FUEL:
            SyntheticFuel(i);
            break;
        case LOC_OIL_REFINERY:
            OilRefinery(i);
            break;
        case LOC_PRIMARY_AIRFIELD:
        case LOC_SECONDARY_AIRFIELD:
            Airfield(i);
            break;
        default:
            break;
        }
    }
}
