#include "game/sim/air/recon_reports.h"

#include <algorithm>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/draws.h"
#include "game/sim/air/flak.h"
#include "game/sim/air/bombing.h"
#include "game/sim/air/ground_damage.h"
#include "game/screen_calls.h"

int32_t gLastReportFlight = -1;

namespace {

constexpr int32_t kPhotoRange = 9;

struct Estimate {
    int32_t aircraft, damage, railDamage, balloons, heavy, light;
    int32_t quality = 100;
};

int32_t Blur(int32_t v) {
    return v / 2 + RandomOf(v + 1);
}

void BlurAll(Estimate& e, bool light) {
    e.damage = Blur(e.damage);
    e.railDamage = Blur(e.railDamage);
    e.balloons = Blur(e.balloons);
    e.heavy = Blur(e.heavy);
    if (light) e.light = Blur(e.light);
}

Estimate TrueValues(int32_t place, const Flight& f) {
    const Location& t = gLocation[place];
    Estimate e{};
    e.aircraft = CountAircraftAtField(place, 2) + CountAircraftAtField(place, 1);
    const int32_t hq = FindLocationHQ(place);
    if ((hq == 506 || hq == 507) && f.altitude > 15000 + Random(15000)) e.aircraft += Random(50);
    const bool airfield = t.type == LOC_PRIMARY_AIRFIELD || t.type == LOC_SECONDARY_AIRFIELD;
    e.damage = airfield ? (t.damage + t.serviceDamage) / 2 : t.damage;
    e.railDamage = t.railDamage;
    uint16_t light = 0, medium = 0, heavy = 0, balloons = 0;
    CountLocationFlak(place, &light, &medium, &heavy, &balloons);
    e.balloons = balloons;
    e.heavy = heavy;
    e.light = light + medium + light;
    e.aircraft = std::max(0, e.aircraft);
    e.damage = std::max(0, e.damage);
    e.railDamage = std::max(0, e.railDamage);
    return e;
}

void Obscure(Estimate& e, int32_t skill, int32_t place, const Flight& f) {
    if (Random(100) > skill) {
        BlurAll(e, true);
        e.quality = 50;
    }
    if (Random(10000) < gLocation[place].hitPoints) {
        BlurAll(e, true);
        e.aircraft /= 2;
        e.quality /= 2;
    }
    if (f.altitude > 25000 + Random(25000)) {
        BlurAll(e, false);
        e.quality /= 2;
    }
    if (gDaylight < 50) {
        e.aircraft = 0;
        for (int32_t* v : {&e.damage, &e.railDamage, &e.balloons, &e.heavy, &e.light})
            *v = RandomOf(2 * *v);
        e.quality /= 2;
    }
    e.damage = std::min(e.damage, 100);
    e.railDamage = std::min(e.railDamage, 100);
}

int32_t CapacityEstimate(int32_t k, int32_t q) {
    int32_t v;
    if (q > 24)
        v = static_cast<int32_t>(0.75 * k + RandomOf(static_cast<int32_t>(0.5 * k + 1)));
    else if (q >= 12)
        v = static_cast<int32_t>(0.5 * k + RandomOf(static_cast<int32_t>(0.75 * k + 1)));
    else
        v = static_cast<int32_t>(0.25 * k + RandomOf(k + 1));
    return std::max(1, v);
}

// Photographs or sights the place into the report; false when the flight cannot.
bool MakeReport(int32_t flight, int32_t place, int32_t word0, double skillBoost, uint16_t* report) {
    Flight& f = gFlight[flight];
    if (f.group < 1 || f.group > 1999 || !IsLocationIndex(place) || !IsPlaneTypeIndex(f.planeType))
        return false;
    const int32_t pilot = gPlane != nullptr && IsPlaneIndex(f.firstPlane)
                              ? static_cast<int32_t>(gPlane[f.firstPlane].pilot)
                              : -1;
    int32_t skill = f.bestSkill;
    if (gDaylight < 50 && f.altitude > gDaylight * 500) return false;
    if (gPlaneType[f.planeType].planeClass != CLASS_RECON) skill /= 2;
    skill = static_cast<int32_t>(skill * skillBoost);
    const Location& t = gLocation[place];
    if (MapDistance(t.x, t.y, gFlightPos[flight].x, gFlightPos[flight].y) > kPhotoRange) return false;
    Estimate e = TrueValues(place, f);
    Obscure(e, skill, place, f);
    gLastReportFlight = flight;
    report[0] = static_cast<uint16_t>(word0);
    report[1] = static_cast<uint16_t>(e.aircraft);
    report[2] = static_cast<uint16_t>(e.damage);
    report[3] = static_cast<uint16_t>(e.railDamage);
    if (t.capacity > 0) report[4] = static_cast<uint16_t>(CapacityEstimate(t.capacity, e.quality));
    report[5] = static_cast<uint16_t>(e.balloons);
    report[6] = static_cast<uint16_t>(e.heavy);
    if (e.light > 0 && f.altitude < 4000 + 60 * gDaylight) report[7] = static_cast<uint16_t>(e.light);
    if (e.quality == 100) AddPilotExperience(pilot, 10);
    return true;
}

int32_t GroupMorale(int32_t group) {
    return IsGroupIndex(group) ? gGroup[group].morale : 0;
}

} // namespace

void TakeReconPhotos(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    if (f.missionType == MISSION_SWEEP || f.missionType == MISSION_RETURNING || !IsRaidIndex(f.raid)) return;
    const Raid& r = gRaid[f.raid];
    if (!MakeReport(flight, r.primaryTarget, r.aimTarget, 1.0, f.photoReport)) return;
    if (f.missionType == MISSION_RECON)
        ShowMapMessage(flight, 3, "%.20s takes recon photos%429@", gPlaneType[f.planeType].name);
}

void ReportTargetSighting(int32_t flight, int32_t slot, int32_t location) {
    if (!IsFlightIndex(flight) || slot < 0 || slot > 2 || !IsLocationIndex(location)) return;
    Flight& f = gFlight[flight];
    if (f.missionType == MISSION_SWEEP) return;
    const int32_t age = gLocation[location].reconAge;
    const double boost = age < 5 ? 1.5 : age < 15 ? 1.25 : 1.0;
    MakeReport(flight, location, location, boost, f.sightReports[slot]);
}

void SearchForMarkers(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    // The flight's own fields rule out most flights before the raid is read.
    if (pos.side != 0 || f.taskDone != 0 || f.planeType < 1 || f.missionType == MISSION_PATHFINDER ||
        !IsRaidIndex(f.raid) || gRaid[f.raid].night != 1)
        return;
    const Raid& raid = gRaid[f.raid];
    const int32_t reach = f.altitude / 2000 + 3;
    if (MapDistance(pos.x, pos.y, f.targetX, f.targetY) > reach) return;
    const int32_t zone = GetWeatherZone(pos.x, pos.y);
    const int32_t w = CloudValueAt(pos.x, pos.y, f.altitude, zone);
    int32_t chosen = -1, best = 0, chosenE = 0;
    for (uint32_t i = 0; i < gMarkerCount && i < static_cast<uint32_t>(kMarkerSlots); ++i) {
        const Marker& m = gMarker[i];
        if (m.marking <= 0 && m.fire <= 0) continue;
        const int32_t e = MapDistance(pos.x, pos.y, m.x, m.y) + 1;
        const int32_t value = (20 * m.marking + m.fire) / e;
        if ((chosen >= 0 && value <= best) || e >= reach) continue;
        if (Random(200) <= w + CloudValueAt(m.x, m.y, f.altitude, zone)) continue;
        chosen = static_cast<int32_t>(i);
        best = value;
        chosenE = e;
    }
    if (chosen < 0) return;
    const Marker& m = gMarker[chosen];
    int32_t ax = m.x, ay = m.y;
    bool here = false;
    if (chosenE < 4 && Random(100) > GroupMorale(f.group))
        here = Random(100) < f.disruption || RandomOf(f.planeCount + 1) < f.attacksThisMinute;
    if (here) {
        ax = pos.x;
        ay = pos.y;
    } else if (!(f.altitude <= 5000 + Random(20000) && Random(100) >= w)) {
        ax += Random(3) - 1;
        ay += Random(3) - 1;
    }
    f.targetX = ax;
    f.targetY = ay;
    ClearFlightWaypoints(flight);
    // The aim point itself, then the way out, each point of it a little off.
    AddWaypoint(flight, ax, ay);
    const int32_t points[5][2] = {{raid.exitX, raid.exitY},
                                  {raid.outbound1X, raid.outbound1Y},
                                  {raid.outbound2X, raid.outbound2Y},
                                  {raid.outbound3X, raid.outbound3Y},
                                  {raid.formUpX, raid.formUpY}};
    for (const auto& p : points) {
        const int32_t dy = Random(5) - 2;
        const int32_t dx = Random(5) - 2;
        AddWaypoint(flight, p[0] + dx, p[1] + dy);
    }
    f.taskDone = 1;
}
