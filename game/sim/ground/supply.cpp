/*
 * Works out how well each division is supplied and applies the result to its strength and damage.
 * DivisionSupply calls TraceSupplyRoute for each division on the map, which hops from stop to stop
 * through BestHop until it leaves the front zone or finds no way on. Each route adds to the
 * railTraffic of its stops, and full stops are refused, so earlier divisions can push later ones
 * onto worse routes.
 */
#include <algorithm>
#include <bitset>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/setup/scenario_import.h"
#include "game/sim/economy/industry_values.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/ground/ground_fronts.h"
#include "game/sim/ground/troop_strength.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kSupplyFactor[6] = {10, 10, 10, 9, 8, 7};
constexpr int32_t kCutOff = 1250;
constexpr int32_t kMaxHops = 101;
constexpr int32_t kWhite = 0xffffff;

bool InFrontZone(int32_t command, const Location& q) {
    if (command == 496) return q.x < 600;
    if (command == 495) return q.y > 774;
    return false;
}

// Capacity 3 accepts routes until the traffic reaches 3000.
bool HasRailRoom(const Location& l) {
    return l.railTraffic < l.capacity * 1000;
}

bool IsRoadJunction(const Location& l) {
    return l.type == LOC_AREA && l.size == kRoadJunctionSize;
}

// A stop on the way to the rear: a rail area, a road junction, or a port
// reached from the division itself or from a port of the same command.
bool IsSupplyStop(int32_t q, int32_t division, const Location& c, int32_t command) {
    if (c.type == LOC_AREA) return (c.capacity > 1 && HasRailRoom(c)) || c.size == kRoadJunctionSize;
    if (c.type != LOC_PORT || c.damage >= 50 || !HasRailRoom(c)) return false;
    if (q == division) return true;
    return gLocation[q].type == LOC_PORT && GetLocationCommand(q) == command;
}

// The rear lies towards smaller y for 495 and mainly towards greater x for 496. For 496 from x
// 300, a strict search needs a stop beyond 310, a relaxed one accepts anything beyond 290. Other
// commands have no rear here, so their routes find no stop.
bool LiesToRear(int32_t command, const Location& c, const Location& q, const Location& d, bool strict) {
    const int32_t cx = c.x, cy = c.y, X = q.x, Y = q.y;
    const int32_t xo = cy > 749 ? 20 : -20;
    const int32_t yo = strict ? 10 : -10;
    if (command == 495) {
        if (strict) return cy < Y && (c.capacity > 3 || cx < X + xo);
        return cy < Y + 20 && cx < X;
    }
    if (command == 496) return (Y > 650 && cy < Y - yo) || (cx > X + yo && cy < d.y + 99);
    return false;
}

// The places whose kind can make them a stop (areas and ports), ascending.
// Kinds change through the place services, which renew the layout stamp.
const std::vector<uint16_t>& StopKinds() {
    static LayoutSlotList places;
    return places.Get([](std::vector<uint16_t>& out) {
        for (int32_t i = 1; i < kLocationSlots; ++i)
            if (gLocation[i].type == LOC_AREA || gLocation[i].type == LOC_PORT)
                out.push_back(static_cast<uint16_t>(i));
    });
}

// The best next stop from q, or -1.
int32_t BestHop(int32_t q, int32_t division, int32_t command, int32_t hops, bool strict, int32_t* hopCost) {
    const Location& from = gLocation[q];
    const Location& d = gLocation[division];
    int32_t best = -1;
    int32_t bestCost = hops == 0 ? 75 : 150;
    for (const int32_t i : StopKinds()) {
        if (i == q) continue;
        const Location& c = gLocation[i];
        if (!InMapBounds(c.x, c.y) || !IsSupplyStop(q, division, c, command)) continue;
        if (!LiesToRear(command, c, from, d, strict)) continue;
        const int32_t dist = MapDistance(c.x, c.y, from.x, from.y);
        int32_t progress = command == 496 && from.y < 650 ? c.x - from.x : from.y - c.y;
        int32_t cost, bonus;
        if (IsRoadJunction(c)) {
            cost = dist * 3 / 2;
            progress = progress * 3 / 2;
            bonus = 0;
        } else {
            // Undamaged rail of capacity 6 over a distance of 40 costs 16 * 40 / 20 = 32, a
            // junction at the same distance 60.
            cost = (c.railDamage + 100) / 100 * (22 - c.capacity) * dist / 20;
            bonus = 2 * c.capacity + 2;
        }
        // The bonus lets a better line win although it costs more: against a best of 32, capacity
        // 6 has bonus 14 and wins up to cost 45. The outcome therefore depends on the ascending
        // order of StopKinds.
        if (cost < bestCost + bonus && (progress > cost / 2 || !strict || c.capacity > 3)) {
            best = i;
            bestCost = cost;
        }
    }
    *hopCost = bestCost;
    return best;
}

} // namespace

int32_t TraceSupplyRoute(int32_t division) {
    const bool credit = division > 6000;
    if (credit) division -= 6000;
    if (!IsDivision(division)) return 200;
    ClearMapLines();
    Location& d = gLocation[division];
    const int32_t command = d.parent;
    int32_t q = division;
    int32_t total = 100;
    bool strict = true;
    // A route that comes back to a stop it passed has no way out.
    std::bitset<kLocationSlots> visited;
    visited.set(static_cast<size_t>(division));
    for (int32_t hops = 0; hops < kMaxHops;) {
        int32_t cost = 0;
        const int32_t b = BestHop(q, division, command, hops, strict, &cost);
        // A failed strict search is repeated from the same stop with relaxed rules and does not
        // count as a hop. Strict rules return after each hop.
        if (b < 0 && strict) {
            strict = false;
            continue;
        }
        if (b < 0 || visited.test(static_cast<size_t>(b))) {
            // Stuck inside the front zone means cut off: 1250 gives 125 at factor 10 and 87 at
            // factor 7, before the reduction for digging in.
            if (InFrontZone(command, gLocation[q])) total = kCutOff;
            break;
        }
        visited.set(static_cast<size_t>(b));
        Location& stop = gLocation[b];
        int32_t c = cost;
        // Rail damage of 50 doubles the hop's cost. Capacity above 2 then lowers it, 6 leaving six
        // tenths.
        if (stop.railDamage > 0) c = c * (stop.railDamage + 50) * 2 / 100;
        if (stop.capacity > 2) c = c * (12 - stop.capacity) / 10;
        if (credit && ((stop.type == LOC_AREA && stop.capacity > 1) || stop.type == LOC_PORT))
            stop.railTraffic = static_cast<int16_t>(std::min<int32_t>(stop.railTraffic + d.size, INT16_MAX));
        total += c;
        AddMapLine(gLocation[q].x, gLocation[q].y, stop.x, stop.y, kWhite);
        q = b;
        strict = true;
        ++hops;
        if (!InFrontZone(command, stop)) break;
    }
    int32_t r = kSupplyFactor[DivisionKind(division)] * total / 100;
    const int32_t n = DugInLevel(division);
    if (n > 0) r = (20 - n) * r / 20;
    // A badly supplied division already due for capture gets the -2 that CapturePlace uses for a
    // loss. This happens without the traffic credit too.
    if (r > 75 && d.captureTimer > 0) d.groundLink = -2;
    return std::clamp(r, 0, 200);
}

void DivisionSupply() {
    if (!GroundWarActive()) return;
    const bool even = gDay % 2 == 0;
    for (int32_t k = 1; k < kLocationSlots; ++k) {
        // The direction alternates by day so that the same divisions do not always get first claim
        // on the rail room.
        const int32_t i = even ? k : kLocationSlots - k;
        if (!IsDivision(i)) continue;
        Location& d = gLocation[i];
        if (d.x <= 1 || d.y <= 1) continue;
        RecountTroopStrength(i);
        const int32_t s = TraceSupplyRoute(i + 6000) + gFuelShortfall / 15000;
        const int32_t m = std::clamp(s, 50, 125);
        const int32_t draw = Random(50);
        if (s < draw + 50) RefillTroopUnit(i, s);
        // Supply scales the old damage: 40 becomes 20 at cost 50 or less and 50 at cost 125 or
        // more. A tenth of the cost is the floor and 95 the ceiling.
        int32_t damage = d.damage * m / 100;
        if (damage >= 96)
            damage = 95;
        else if (damage < s / 10)
            damage = s / 10;
        d.damage = static_cast<int16_t>(damage);
    }
    // Only slots of the day's parity are handled, so each stop's turn comes every second day.
    const int32_t parity = gDay & 1;
    for (int32_t i = parity; i < kLocationSlots; i += 2) {
        Location& l = gLocation[i];
        if (l.type == LOC_PORT || (l.type == LOC_AREA && l.capacity > 1))
            l.railTraffic = static_cast<int16_t>(l.railTraffic * (l.railDamage / 100));
    }
    ClearMapLines();
    RecalcTargetValues();
}
