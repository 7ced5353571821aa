#include "game/ai/mission_schedule.h"

#include <iterator>

#include "engine/draw_primitives.h"
#include "game/ai/trace_scope.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/ai/reference_data.h"

namespace {

constexpr int32_t kActionDayStart = 4; // hours before 04:00 belong to the end of the action day

// Bombers fly slower to the last inbound way-point with their bomb load.
int32_t BombLoadPenalty(int32_t planeClass) {
    return planeClass == CLASS_FIGHTER_BOMBER || planeClass == CLASS_DIVE_BOMBER ||
                   planeClass == CLASS_LEVEL_BOMBER
               ? 30
               : 0;
}

int32_t CruiseSpeed(int32_t type) {
    return IsPlaneTypeIndex(type) ? gPlaneType[type].cruiseSpeed : 0;
}

} // namespace

void SetMissionSchedule(int32_t raid) {
    if (!IsRaidIndex(raid)) return;
    TraceScope trace("in SetMissionSchedule");
    Raid& r = gRaid[raid];
    if (r.leadGroup < 1 || r.targetX < 1 || r.targetY < 1) {
        CancelRaid(raid);
        return;
    }
    if (r.startHour > 23) r.startHour = static_cast<int16_t>(r.startHour - 24);
    r.complete = 0;
    int32_t start = r.startHour * 60 + r.startMinuteOfHour;
    if (r.startHour < kActionDayStart) start += 1440;
    r.startMinute = static_cast<int16_t>(start);
    int16_t depart = static_cast<int16_t>(r.startMinute - CalcRaidAssembly(static_cast<uint16_t>(raid)));
    if (depart < 0) depart = static_cast<int16_t>(depart + 1440);
    r.departMinute = static_cast<uint16_t>(depart);
    const int16_t leadType = IsGroupIndex(r.leadGroup) ? gGroup[r.leadGroup].planeType : 0;
    gFlight[raid].planeType = leadType;
    r.leadFlight = static_cast<int16_t>(raid);
    if (IsPlaneTypeIndex(leadType) && r.altitude > gPlaneType[leadType].maxAltitude)
        r.altitude = gPlaneType[leadType].maxAltitude;
}

void SetEscortRendezvous(int32_t raid, int32_t group, int32_t x, int32_t y) {
    if (raid < 1 || group < 1 || !IsRaidIndex(raid) || !IsGroupIndex(group)) return;
    const Raid& r = gRaid[raid];
    if (!IsGroupIndex(r.leadGroup)) return;
    const RaidRoute pts = RaidRoutePoints(r);
    static LinePointList line;
    int32_t best = kOffMapDistance;
    int32_t inbound = 0, outbound = 0;
    int32_t a = 0, b = 0, e = 0;
    bool found = false;
    for (size_t k = 0; k + 1 < std::size(pts); ++k) {
        const int32_t n = LinePoints(&line, pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1]);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t px = line.x[i], py = line.y[i];
            const int32_t d = MapDistance(x, y, px, py);
            if (d >= best) continue;
            best = d;
            found = true;
            const int32_t along = MapDistance(pts[k][0], pts[k][1], px, py);
            a = inbound + (k < 3 ? along : 0);
            b = outbound + (k >= 3 ? along : 0);
            e = MapDistance(pts[0][0], pts[0][1], px, py);
        }
        const int32_t leg = MapDistance(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1]);
        (k < 3 ? inbound : outbound) += leg;
    }
    if (!found) return;

    Group& g = gGroup[group];
    const int32_t leadType = gGroup[r.leadGroup].planeType;
    const int32_t v = CruiseSpeed(leadType);
    const int32_t w = CruiseSpeed(g.planeType);
    const int32_t loaded =
        v - BombLoadPenalty(gPlaneType[IsPlaneTypeIndex(leadType) ? leadType : 0].planeClass);
    // A type without a cruise speed gives no timing.
    if (v <= 0 || w <= 0 || loaded <= 0) return;
    const int32_t escortTime = e * 60 / w;
    const int32_t raidTime = a * 60 / loaded + b * 60 / v;
    int32_t delay = raidTime - escortTime;
    if (delay < 0) delay = 0;

    const int32_t fuel = GetTypeTotalFuel(g.planeType);
    int32_t bx = -1, by = -1;
    if (IsLocationIndex(g.base)) bx = gLocation[g.base].x, by = gLocation[g.base].y;
    const int32_t need =
        RadiusToFuel(g.planeType, MapDistance(r.formUpX, r.formUpY, bx, by), r.altitude) + escortTime;
    if (need >= fuel / 2) return;
    g.raidDelay[g.raid[0] == raid ? 0 : 1] = static_cast<int16_t>(delay);
}
