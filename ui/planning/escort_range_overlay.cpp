/*
 * Works out where an escort meets the bombers on a raid's route and how far it can go on with
 * them, and adds both points and the stretch between to the map. MarkEscortRange first walks the
 * route point by point until the escort's flying time plus delay is no longer than the bombers'
 * time. It then follows the route from there, asking EscortMinutesLeft at each point whether the
 * way home would use up the remaining fuel. Fuel is counted in minutes, so it can be set directly
 * against flying times.
 */
#include "ui/planning/escort_range_overlay.h"

#include <iterator>

#include "engine/draw_primitives.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "ui/map/map_overlays.h"

namespace {

constexpr uint32_t kGreen = 0xf000, kYellow = 0xf0f0;
constexpr int32_t kMarkSize = 7;
constexpr size_t kLoadedLegs = 5; // the bombers carry their load to the target

// Taken off the lead's cruise speed on the first kLoadedLegs legs; fighters and other classes lose
// nothing.
int32_t LeadPenalty(int32_t cls) {
    return cls == CLASS_FIGHTER_BOMBER || cls == CLASS_DIVE_BOMBER || cls == CLASS_LEVEL_BOMBER ? 30 : 0;
}

// Internal fuel plus, for each device slot that holds a drop tank, the tank's effectiveness times
// the number carried.
int32_t GroupFuel(const Group& g) {
    int32_t fuel = gPlaneType[g.planeType].fuel;
    for (int32_t s = 0; s < 10; s++) {
        const int32_t d = g.devices[s];
        if (d > 0 && IsDeviceIndex(d) && gDevice[d].kind == DEV_DROP_TANK)
            fuel += gDevice[d].effectiveness * g.deviceCounts[s];
    }
    return fuel;
}

bool HasType(int32_t g) {
    return IsGroupIndex(g) && IsPlaneTypeIndex(gGroup[g].planeType) && gGroup[g].planeType > 0;
}

} // namespace

// An invalid group or raid yields the bare reserve of 5 minutes.
int32_t EscortMinutesLeft(int32_t g, int32_t x, int32_t y, int32_t r) {
    if (!IsGroupIndex(g) || !IsRaidIndex(r)) return 5;
    const Group& grp = gGroup[g];
    const int32_t cruise = IsPlaneTypeIndex(grp.planeType) ? gPlaneType[grp.planeType].cruiseSpeed : 0;
    // Distance flown in ten minutes, with 120 standing in when the speed is too low to divide by.
    const int32_t perTen = cruise / 6 > 0 ? cruise / 6 : 120;
    int32_t bx = -1, by = -1;
    if (IsLocationIndex(grp.base)) bx = gLocation[grp.base].x, by = gLocation[grp.base].y;
    const Raid& raid = gRaid[r];
    int32_t d;
    if (grp.side == 1) {
        d = MapDistance(x, y, bx, by);
    } else if (raid.shuttleBase >= 1) {
        // A shuttle raid can end at either end, so the shorter way counts: on through the third
        // outbound point to the shuttle base, or back through the first inbound point to the
        // form-up point.
        const int32_t viaShuttle =
            MapDistance(x, y, raid.outbound3X, raid.outbound3Y) +
            MapDistance(raid.outbound3X, raid.outbound3Y, raid.shuttleX, raid.shuttleY);
        const int32_t viaFormUp = MapDistance(x, y, raid.inbound1X, raid.inbound1Y) +
                                  MapDistance(raid.inbound1X, raid.inbound1Y, raid.formUpX, raid.formUpY);
        d = viaShuttle < viaFormUp ? viaShuttle : viaFormUp;
    } else {
        // The way home from the nearest point of the return route.
        const int32_t px[4] = {raid.formUpX, raid.outbound3X, raid.outbound2X, raid.outbound1X};
        const int32_t py[4] = {raid.formUpY, raid.outbound3Y, raid.outbound2Y, raid.outbound1Y};
        int32_t best = 0;
        for (int32_t i = 1; i < 4; i++)
            if (MapDistance(x, y, px[i], py[i]) < MapDistance(x, y, px[best], py[best])) best = i;
        d = MapDistance(x, y, px[best], py[best]);
        // Adds the legs from the nearest point down to index 0, the form-up point; the leg from
        // there to the base follows. On a tie the search above keeps the lower index, which has
        // fewer legs left.
        for (int32_t i = best; i > 0; i--)
            d += MapDistance(px[i], py[i], px[i == 1 ? 0 : i - 1], py[i == 1 ? 0 : i - 1]);
        d += MapDistance(raid.formUpX, raid.formUpY, bx, by);
    }
    const int32_t m = d * 10 / perTen;
    // Ten percent and 5 minutes are added. At cruise 240 perTen is 40, so a distance of 100 takes
    // 25 minutes, and 1.1 * 25 is cut to 27, giving 32.
    return 5 + static_cast<int32_t>(1.1 * m);
}

void MarkEscortRange(int32_t r, int32_t g) {
    if (r < 1 || g < 1 || !IsRaidIndex(r) || !HasType(g)) return;
    const Raid& raid = gRaid[r];
    if (!HasType(raid.leadGroup)) return;
    const Group& escort = gGroup[g];
    const PlaneType& lead = gPlaneType[gGroup[raid.leadGroup].planeType];
    const int32_t cruise = lead.cruiseSpeed, loaded = cruise - LeadPenalty(lead.planeClass);
    const int32_t w = gPlaneType[escort.planeType].cruiseSpeed;
    // A speed that cannot be timed gives no overlay.
    if (loaded <= 0 || cruise <= 0 || w <= 0) return;
    // The second slot counts only if it holds this raid and the first does not.
    const int32_t delay =
        escort.raid[1] == r && escort.raid[0] != r ? escort.raidDelay[1] : escort.raidDelay[0];
    const RaidRoute pts = RaidRoutePoints(raid);
    const int32_t fx = pts[0][0], fy = pts[0][1];
    static LinePointList line;

    // The bombers' minutes along the route until the escort catches them.
    size_t meetLeg = 0;
    int32_t meetX = -1, meetY = -1, te = 0, legStart = 0;
    bool met = false;
    for (size_t k = 0; k + 1 < std::size(pts) && !met; ++k) {
        const int32_t v = k < kLoadedLegs ? loaded : cruise;
        const int32_t n = LinePoints(&line, pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1]);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t px = line.x[i], py = line.y[i];
            const int32_t tb = legStart + MapDistanceRaw(pts[k][0], pts[k][1], px, py) * 60 / v;
            const int32_t t = MapDistanceRaw(fx, fy, px, py) * 60 / w;
            // The escort flies straight from the first route point while the bombers follow the
            // legs. If it needs 20 minutes with a delay of 10, it meets them at the first point
            // they reach after 30 minutes or more.
            if (t + delay <= tb) {
                met = true, meetLeg = k, meetX = px, meetY = py, te = t;
                break;
            }
        }
        legStart += MapDistanceRaw(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1]) * 60 / v;
    }
    if (!met) return;
    AddMapBox(meetX, meetY, kGreen, kMarkSize);

    int32_t bx = -1, by = -1;
    if (IsLocationIndex(escort.base)) bx = gLocation[escort.base].x, by = gLocation[escort.base].y;
    // Fuel left at the meeting point, after the flight there and the trip from base to the first
    // route point. If that is less than the time already flown to the meeting, only the green box
    // is drawn.
    int32_t left =
        GroupFuel(escort) - te - RadiusToFuel(escort.planeType, MapDistance(bx, by, fx, fy), raid.altitude);
    if (te > left) return;

    // Along with the bombers until the way home takes what fuel is left.
    int32_t sx = meetX, sy = meetY;
    for (size_t k = meetLeg; k + 1 < std::size(pts); ++k) {
        const int32_t v = k < kLoadedLegs ? loaded : cruise;
        const int32_t n = LinePoints(&line, sx, sy, pts[k + 1][0], pts[k + 1][1]);
        int32_t t = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t px = line.x[i], py = line.y[i];
            t = MapDistanceRaw(sx, sy, px, py) * 60 / v;
            if (t + EscortMinutesLeft(g, px, py, r) >= left) {
                AddMapBox(px, py, kYellow, kMarkSize);
                AddMapLine(sx, sy - 1, px, py - 1, int32_t(kGreen));
                return;
            }
        }
        AddMapLine(sx, sy - 1, pts[k + 1][0], pts[k + 1][1] - 1, int32_t(kGreen));
        // The time spent on this leg is taken off before the next, because t starts again from
        // zero on each leg.
        left -= t;
        sx = pts[k + 1][0], sy = pts[k + 1][1];
    }
}
