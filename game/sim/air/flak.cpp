/*
 * Plays out one flak pass against a flight. FlakAttackUnit screens the flight, then FlakAttack
 * adds up the fire of nearby places through FlakStrength and sets the odds in a FlakPass, which
 * the per-plane steps share and change. At night ConeIfLit runs before HitIfStruck for each plane,
 * since being lit raises that plane's chance of a hit. Losses are counted during the loop, and
 * ReportFlak shows them and relinks the flight's planes once it is over.
 */
#include "game/sim/air/flak.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/air_search.h"
#include "game/sim/air/attrition.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/location_walk.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kFlakCeiling = 32000;
constexpr int32_t kHeavyFlakRange = 16000;
constexpr int32_t kFirstHighFlakDevice = 65;
constexpr int32_t kTroopFlakDevice = 92;
constexpr int32_t kFeetPerMile = 5280;

// Flak skill and evasion by year 1940..1945; later or earlier years read the nearest entry.
constexpr int32_t kSkillDay[6] = {4, 6, 8, 16, 18, 20};
constexpr int32_t kSkillNight[6] = {2, 4, 7, 15, 17, 19};
constexpr int32_t kEvasion[6] = {8, 8, 8, 12, 12, 12};

// gYear counts from 1900, so 43 gives row 3.
int32_t YearRow() {
    return std::clamp(gYear - 40, 0, 5);
}

// Cuts the fire of devices from index 65 up against the classes up to night fighter as they climb:
// 40 becomes 30 at 12,000 feet, 20 at 16,000 and 0 above 20,000. Other classes take the full
// value.
int32_t HighFlakShare(int32_t device, int32_t altitude, int32_t planeClass, int32_t f) {
    if (planeClass > CLASS_NIGHT_FIGHTER || device < kFirstHighFlakDevice) return f;
    if (altitude > 20000) return 0;
    if (altitude >= 15000) return f / 2;
    if (altitude >= 10000) return f * 3 / 4;
    return f;
}

// In this pass, a holds the gunners' skill and b the evasion from the year tables, drawn against
// each other for each plane; b may be doubled first. The strength field falls with each hit, so
// the order of the planes matters.
struct FlakPass {
    int32_t flight;
    int32_t a, b;
    int32_t strength;
    int32_t evasion;
    int32_t cloud;
    int32_t m;
    bool night;
    int32_t destroyed = 0, damaged = 0;
    bool conedShown = false;
};

// Lights a plane that loses both draws and flies high enough: never below 5,000 feet, while from
// 7,000 up height no longer prevents it. The factor c is raised for the caller, so an unlit plane
// goes from 1 to 7 for the hit test that follows. The message appears once a pass, however many
// planes are coned.
void ConeIfLit(FlakPass& pass, Plane& plane, int32_t& c) {
    Flight& f = gFlight[pass.flight];
    const int32_t lit = Random(static_cast<uint32_t>(30 * c * pass.strength + 1));
    if (lit <= Random(static_cast<uint32_t>(pass.evasion + 1))) return;
    if (Random(static_cast<uint32_t>(pass.a)) <= Random(static_cast<uint32_t>(pass.b))) return;
    if (plane.coned >= 4) return;
    if (f.altitude <= 5000 + Random(2000)) return;
    if (Random(100) <= pass.cloud) return;
    plane.coned = static_cast<uint16_t>(plane.coned + 4);
    f.disruption = static_cast<int16_t>(f.disruption + 10);
    f.estAltitude = f.altitude;
    f.detection = 4;
    gFlightPos[pass.flight].hidden = 0;
    c += 6;
    if (pass.conedShown) return;
    pass.conedShown = true;
    ShowMapMessage(pass.flight, 3, "%.20s coned by search-lights%383@", gPlaneType[f.planeType].name);
    PlaySoundEffect(40 + Random(5));
    ShowSmallExplosions(gFlightPos[pass.flight].x, gFlightPos[pass.flight].y, 4, 5);
}

void AddHitDamage(Plane& plane, int32_t n) {
    // Damage is held in 8 bits, so the sum is capped at 255; a wrapped value would make a wreck
    // look nearly whole.
    plane.damage = static_cast<uint8_t>(std::min(255, plane.damage + n));
}

void HitIfStruck(FlakPass& pass, int32_t index, Plane& plane, int32_t c) {
    Flight& f = gFlight[pass.flight];
    const int32_t shot = RandomFrom1(static_cast<uint32_t>(4 * c * pass.strength + 1));
    if (shot <= RandomFrom1(static_cast<uint32_t>(pass.evasion + 1))) return;
    if (Random(static_cast<uint32_t>(pass.a)) <= Random(static_cast<uint32_t>(pass.b))) return;
    // Each hit weakens the fire on the planes still to come: 40 drops to 36 by day, and to 18 at
    // night.
    pass.strength = static_cast<int32_t>(pass.strength * 0.9);
    if (gFlightPos[pass.flight].side == 0) {
        if (plane.damage == 0) {
            ++gFlakDamaged;
            ++gFlakDamagedToday;
        }
        // Credits flak unless an earlier attacker is already recorded.
        if (plane.lastAttacker <= 0) plane.lastAttacker = -2;
    }
    if (pass.night) pass.strength /= 2;
    LowerGroupMorale(f.group, 1);
    AddHitDamage(plane, RandomFrom1(10));
    f.disruption = static_cast<int16_t>(f.disruption + 10);
    // Heavy extra damage is likelier under strong fire, through m, and at low ordered altitude.
    // From 500 feet up the first altitude draw no longer adds to it, and from 1,000 up neither
    // does the second.
    if (Random(200) < pass.m + 6 || Random(500) > f.orderedAltitude)
        AddHitDamage(plane, RandomFrom1(90));
    else if (Random(200) < pass.m + 12 || (Random(1000) > f.orderedAltitude && Random(100) < 50))
        AddHitDamage(plane, RandomFrom1(30));
    if (plane.damage < gPlaneType[f.planeType].durability) {
        ++pass.damaged;
        return;
    }
    // Read before DestroyPlane, which is handed this plane. Losing a lit plane drops the flight's
    // detection back to 1.
    const bool wasConed = plane.coned > 0;
    TallyRaidLoss(index, -1);
    DestroyPlane(index, -2);
    LowerGroupMorale(f.group, 3);
    ++pass.destroyed;
    if (wasConed && f.detection > 1) f.detection = 1;
}

void ReportFlak(const FlakPass& pass, int32_t burst) {
    if (pass.destroyed == 0 && pass.damaged == 0) return;
    Flight& f = gFlight[pass.flight];
    const FlightPos& pos = gFlightPos[pass.flight];
    const char* name = gPlaneType[f.planeType].name;
    PlaySoundEffect(40 + Random(5));
    if (!pass.night) HighlightFlight(pass.flight, 1);
    ShowSmallExplosions(pos.x, pos.y, burst, 5);
    if (pass.destroyed > 0) {
        ShowMapMessage(pass.flight, 1, "%d x %.20s destroyed by Flak%384@", pass.destroyed, name);
        RelinkFlightPlanes(pass.flight);
    }
    if (pass.damaged > 0)
        ShowMapMessage(pass.flight, 3, "%d x %.20s damaged by Flak%385@", pass.damaged, name);
    RecountPlanes();
    RecountPilots();
    if (pass.destroyed > 0) {
        PlaySoundEffect(49 + Random(5));
        ShowExplosionsSpread(pos.x, pos.y, 1, 9);
    }
}

} // namespace

int32_t CloudValueAt(int32_t x, int32_t y, int32_t altitude, int32_t zone) {
    // A point without a zone counts as free of cloud here.
    if (zone < 0 || zone >= 6) return 0;
    const int32_t base = gZoneCloudBase[zone];
    if (altitude < base) return 0;
    const int32_t cover = GetCloudCover(x, y);
    return altitude <= base + gZoneCloudCover[zone] * 100 ? 4 * cover : cover;
}

// Not a mere query: a place that can fire has its hitCount raised and is shown on the map, so call
// it once per place and pass.
int32_t FlakStrength(int32_t location, int32_t altitude, int32_t x, int32_t y, int32_t planeClass) {
    if (!IsLocationIndex(location) || altitude > kFlakCeiling) return 0;
    Location& l = gLocation[location];
    const int32_t dx = std::abs(x - l.x), dy = std::abs(y - l.y);
    if (dx > 5 || dy > 5 || (dx + dy > 2 && altitude < 1000)) return 0;
    if (l.type == LOC_AA_SITE && l.delay != 0) return 0;
    const int32_t d = std::max(dx, dy) * kFeetPerMile;
    // The slant is drawn between one and two times the ground distance. Two cells give 10,560 to
    // 21,120 feet, so a target at 12,000 needs a range of 22,560 to 33,120.
    const int32_t s = d + Random(static_cast<uint32_t>(d + 1));
    const int32_t reach = altitude + s;
    int32_t sum = 0;
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t g = l.deviceSlot[k], n = l.deviceCount[k];
        if (!IsDeviceIndex(g)) continue;
        const Device& dev = gDevice[g];
        // Long-range guns cannot engage a target that is low and close: a range of 40,000 needs
        // altitude plus a tenth of the slant to come to at least 10,000.
        if (dev.range > kHeavyFlakRange && s / 10 + altitude < dev.range / 4) continue;
        if (dev.kind == DEV_FLAK && dev.range >= reach)
            sum += HighFlakShare(g, altitude, planeClass, dev.effectiveness * n);
        else if (g == kTroopFlakDevice && reach < 2000)
            sum += n / 10;
    }
    if (sum <= 0) return sum;
    l.hitCount = static_cast<int16_t>(std::min(l.hitCount + 1, 32767));
    // Full fire needs a hitCount within the step's allowance and a draw not below the damage. A
    // place that has fired too often, or has damage of 100, gives half.
    if (!(l.hitCount <= TickStepFactor() + 2 && Random(100) >= l.damage)) sum /= 2;
    if (sum > 0) gLocationPos[location].hidden = 0;
    return sum;
}

namespace {

// The flak and searchlights a flight meets, kept apart from FlakAttackUnit's first test that most
// flights fail.
[[gnu::noinline]] void FlakAttack(int32_t flight) {
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    FlakPass pass{flight, 0, 0, 0, 0, 0, 0, gDaylight < 50};
    pass.a = pass.night ? kSkillNight[YearRow()] : kSkillDay[YearRow()];
    pass.b = kEvasion[YearRow()];
    {
        const int32_t ra = Random(static_cast<uint32_t>(pass.a));
        // Two chances for the flight: the first escapes the pass altogether, the second doubles b.
        // From 10,000 feet up the first altitude draw always favours the flight.
        if (ra < Random(static_cast<uint32_t>(pass.b)) && Random(10000) < f.altitude) return;
        const int32_t rb = Random(static_cast<uint32_t>(pass.a));
        if (rb < Random(static_cast<uint32_t>(2 * pass.b)) && Random(50000) < f.altitude) pass.b *= 2;
    }
    const PlaneType& type = gPlaneType[f.planeType];
    // Taken before detection is raised below. FlakAttackUnit lets no flight with detection 0
    // through, so the divisor is at least 1. At daylight 20 this gives 80 for detection 1 and 40
    // for detection 2.
    const int32_t q = (100 - gDaylight) / f.detection;
    int32_t total = 0;
    ForEachLocationInColumns(pos.x - 7, pos.x + 7, [&](int32_t i, const Location& l) {
        if (l.side != 1 || l.aaGuns == 0 || std::abs(l.y - pos.y) >= 8) return;
        // A flight of the places' own side is never fired on below 5,000 feet and is spared less
        // often as it climbs, until 15,000.
        if (pos.side == 1 && Random(10000) + 5000 > f.altitude) return;
        total += FlakStrength(i, f.altitude, pos.x, pos.y, type.planeClass);
    });
    if (total < 1) return;
    pass.strength = total;
    f.detection = std::max<uint8_t>(f.detection, 2);
    const int32_t burst = std::clamp(total / 5, 4, 12);

    const int32_t zone = GetWeatherZone(pos.x, pos.y);
    pass.cloud = CloudValueAt(pos.x, pos.y, f.altitude, zone);
    const bool aboveLayer =
        zone >= 0 && zone < 6 && f.altitude > gZoneCloudBase[zone] + gZoneCloudCover[zone] * 100;
    // Detection 3 is enough for the AirSearchUnit call at the end, so flak bursts over thick cloud
    // can bring on a search.
    if (pass.night && aboveLayer && pass.cloud > 99 && f.detection < 3 && Random(20) < total) f.detection = 3;
    if (Random(100) < pass.cloud) pass.b *= 2;

    int32_t evasion = 10 * (q + f.jamLevelC) + f.speed + f.altitude / 10;
    const int32_t cls = type.planeClass;
    if (cls == CLASS_FIGHTER || cls == CLASS_FIGHTER_BOMBER) evasion = type.speed + f.altitude / 5;
    if (cls <= CLASS_NIGHT_FIGHTER || cls == CLASS_RECON || cls == CLASS_JET_FIGHTER) {
        if (Random(1000) > f.altitude) evasion *= gDaylight > 50 ? 2 : 4;
    }
    // A negative value would turn into a huge bound when cast to unsigned for the draws.
    pass.evasion = std::max(0, evasion);
    pass.m = total / 25;
    ++f.disruption;

    // The slots are copied first, so planes can be destroyed without disturbing a walk along the
    // flight's chain.
    std::vector<int32_t> planes;
    ForEachChainPlane(flight, [&](int32_t i, Plane& p) {
        if (p.status == PLANE_FLYING) planes.push_back(i);
    });
    for (const int32_t i : planes) {
        Plane& p = gPlane[i];
        if (p.status != PLANE_FLYING) continue;
        AddPilotFatigue(p.pilot, 1);
        int32_t c = pass.night ? p.coned + 1 : 8;
        if (pass.night) ConeIfLit(pass, p, c);
        HitIfStruck(pass, i, p, c);
    }
    ReportFlak(pass, burst);
    if (pass.night && f.detection > 2) AirSearchUnit(flight);
}

} // namespace

void FlakAttackUnit(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    // The draw stops detection 0 every time and detection 1 about half the time; from 2 up it
    // always passes.
    if (f.detection < RandomFrom1(2) || f.altitude > kFlakCeiling || f.planeCount < 1 ||
        !IsPlaneTypeIndex(f.planeType) || f.planeType < 1)
        return;
    FlakAttack(flight);
}
