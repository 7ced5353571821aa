#include "game/sim/air/bombing.h"

#include <algorithm>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/balloons.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flak.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/ground_damage.h"
#include "game/sim/control_mode.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kAccuracy43[50] = {100000, 88000, 77000, 67000, 58000, 50000, 43000, 37000, 32000, 28000,
                                     25000,  22000, 19000, 16000, 14000, 12000, 10000, 8000,  6000,  5000,
                                     4000,   3500,  3000,  2500,  2200,  2000,  1800,  1600,  1400,  1200,
                                     1000,   800,   600,   400,   200,   180,   160,   140,   120,   100,
                                     100,    100,   100,   100,   100,   100,   100,   100,   100,   100};
constexpr int32_t kAccuracy40[50] = {100000, 77000, 58000, 45000, 37000, 29000, 22000, 16000, 12000, 9100,
                                     7100,   6400,  5800,  5200,  4700,  4100,  3600,  3200,  2800,  2400,
                                     2000,   1700,  1400,  1100,  1000,  900,   800,   700,   600,   500,
                                     400,    300,   200,   180,   160,   140,   120,   100,   100,   100,
                                     100,    100,   100,   100,   100,   100,   100,   100,   100,   100};

constexpr uint16_t kClassFighter = 0, kClassFighterBomber = 1, kClassDiveBomber = 3, kClassLevelBomber = 4;
constexpr uint8_t kAmerican = 10;
constexpr int32_t kPrefMessageLevel = 3;
constexpr int32_t kMarkCap = 5000;

bool IsDiver(uint16_t cls) {
    return cls == kClassFighter || cls == kClassFighterBomber || cls == kClassDiveBomber;
}

// Fighters aim poorly at anything but troops, areas and primary airfields.
bool FighterMisfit(uint16_t cls, const Location& t) {
    return cls == kClassFighter && t.type != LOC_TROOPS && t.type != LOC_AREA &&
           t.type != LOC_PRIMARY_AIRFIELD;
}

void HoldAt100(int16_t& v) {
    if (v > 100) v = 100;
}

int32_t PointCloud(int32_t x, int32_t y, int32_t altitude) {
    return LayerCloud(GetCloudCover(x, y), x, y, altitude);
}

uint16_t FlightClass(const Flight& f) {
    return IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].planeClass : 0xFFFF;
}

const char* TypeName(const Flight& f) {
    return IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].name : "";
}

int16_t Saturate(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

bool OnPathfinderFlight(const Plane& p) {
    return IsFlightIndex(p.flight) && gFlight[p.flight].missionType == MISSION_PATHFINDER;
}

} // namespace

int32_t BombAccuracyAt(int32_t index) {
    const int32_t i = std::clamp(index, 0, 49);
    return gGameSelect == 1 ? kAccuracy43[i] : kAccuracy40[i];
}

void BombLoadValue(const Plane& plane, int32_t* incendiary, int32_t* generalPurpose) {
    int32_t gp = 0, inc = 0;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = plane.devices[s];
        if (!IsDeviceIndex(d)) continue;
        const int32_t value = plane.deviceCounts[s] * gDevice[d].effectiveness;
        if (gDevice[d].kind == DEV_GP_BOMB) gp += value;
        if (gDevice[d].kind == DEV_INCENDIARY) inc += value;
    }
    *generalPurpose = gp / 250;
    *incendiary = inc / 250;
}

void AddLocationHit(int32_t location, int32_t device, int32_t n) {
    if (!IsLocationIndex(location) || n < 0) return;
    Location& t = gLocation[location];
    if (n > 0 && t.size < 101) return;
    if (Random(5000) + 5000 < t.hitPoints) return;
    const int32_t e = IsDeviceIndex(device) ? gDevice[device].effectiveness : 0;
    const int32_t rise = (e / 5) / ((n + 1) * (n + 1));
    t.hitPoints = static_cast<int16_t>(std::clamp(t.hitPoints + rise, 0, 9999));
}

int32_t MarkImpact(int32_t plane, int32_t x, int32_t y) {
    if (!IsPlaneIndex(plane) || gPlane == nullptr) return -1;
    const int16_t mi = FindOrAddMarker(x, y);
    if (mi < 0) return -1;
    Marker& m = gMarker[mi];
    const int32_t l = m.location;
    const Plane& p = gPlane[plane];
    int32_t inc = 0, gp = 0;
    BombLoadValue(p, &inc, &gp);
    if (OnPathfinderFlight(p)) m.marking = Saturate(m.marking + inc);
    if (Random(100) < m.damage) return l;
    if (IsLocationIndex(l)) {
        const Location& loc = gLocation[l];
        if (loc.type == LOC_PORT) {
            gp = static_cast<int32_t>(1.5 * gp);
            if (x == loc.x && y == loc.y && Random(100) < 25) gp = static_cast<int32_t>(1.5 * gp);
        }
        if (Random(50) < Random(static_cast<uint32_t>(gp + 1))) ++inc;
        const int32_t a = Random(100);
        if (a < m.destruction && Random(100) > m.damage) {
            const int32_t rise = static_cast<int32_t>(1.5 * inc);
            if (m.fire + rise < kMarkCap) m.fire = static_cast<int16_t>(m.fire + rise);
            return l;
        }
    }
    const int32_t a = Random(100);
    if (a >= m.destruction && Random(100) >= m.damage) {
        if (m.fire + inc < kMarkCap)
            m.fire = static_cast<int16_t>(m.fire + Random(static_cast<uint32_t>(inc + 1)));
        if (m.destruction + gp < kMarkCap) {
            const int32_t d = m.destruction + Random(static_cast<uint32_t>(gp + 1));
            m.destruction = static_cast<int16_t>(std::min(d, 99));
        }
    }
    return l;
}

int32_t BombHit(int32_t plane, int32_t aim, int32_t target) {
    if (!IsLocationIndex(target) || !IsPlaneIndex(plane) || gPlane == nullptr) return -1;
    const Location& t = gLocation[target];
    int32_t z = t.size;
    const int32_t miss = Random(10000);
    if (miss > Random(static_cast<uint32_t>(aim + 1))) {
        const int32_t dx = Random(3);
        const int32_t dy = Random(3);
        return MarkImpact(plane, t.x - 1 + dx, t.y - 1 + dy);
    }
    const int32_t m = MarkImpact(plane, t.x, t.y);
    if (t.type == LOC_AREA || t.type == LOC_PORT) z = 100;
    if (m != target) return m;
    int32_t w = 1000;
    const int32_t u = aim / 25;
    if (gDaylight > 50 && Random(1000) < u) z *= 10;
    const Plane& p = gPlane[plane];
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = p.devices[s];
        if (!IsDeviceIndex(d) || (gDevice[d].kind != DEV_GP_BOMB && gDevice[d].kind != DEV_INCENDIARY))
            continue;
        for (int32_t b = 0; b < p.deviceCounts[s]; ++b) {
            const int32_t a = Random(static_cast<uint32_t>(w));
            const bool strikes =
                a < Random(static_cast<uint32_t>(gDevice[d].accuracy + u)) && Random(100) < z;
            if (strikes) {
                DamageTarget(d, target);
                AddLocationHit(target, d, 0);
                if (w < 20000) w *= 2;
            } else {
                w = static_cast<int32_t>(0.995 * w);
                AddLocationHit(target, d, 1);
            }
        }
    }
    return target;
}

void BombArea(int32_t flight, int32_t x, int32_t y) {
    if (!IsFlightIndex(flight) || gPlane == nullptr) return;
    const Flight& f = gFlight[flight];
    const int32_t cloud = PointCloud(x, y, f.altitude);
    int32_t drops = 0, struck = -1;
    const uint32_t bound = gPlaneCount < static_cast<uint32_t>(kPlaneSlots) ? gPlaneCount : kPlaneSlots;
    ForEachFlightPlaneInTableOrder(
        flight, [&] { return bound; },
        [&](uint32_t i, const Plane& p) {
            if (p.status != PLANE_FLYING) return;
            int32_t skill = 0, fatigue = 0;
            if (IsPilotIndex(p.pilot) && gPilot != nullptr) {
                skill = gPilot[p.pilot].skill;
                fatigue = gPilot[p.pilot].fatigue;
            }
            bool exact = false;
            if (f.missionType == MISSION_PATHFINDER)
                exact = Random(100) < skill && Random(200) > fatigue && Random(100) > cloud;
            if (!exact)
                exact = Random(25000) > f.altitude && Random(100) < skill && Random(200) > fatigue &&
                        Random(100) > cloud;
            int32_t px = x, py = y;
            if (!exact) {
                px = x - 1 + Random(3);
                py = y - 1 + Random(3);
            }
            const int32_t l = MarkImpact(static_cast<int32_t>(i), px, py);
            if (l >= 1 && l < kLocationSlots) struck = l;
            ++drops;
        });
    if (drops > 0) {
        PlaySoundEffect(35 + Random(5));
        if (drops > 9) PlaySoundEffect(35 + Random(5));
        if (drops > 19) PlaySoundEffect(35 + Random(5));
        ShowExplosions(x, y, std::min(drops, 7));
    }
    if (struck >= 1)
        ShowMapMessage(flight, 1, "bombs falling in %.20s area%423@", gLocation[struck].name);
    else
        ShowMapMessage(flight, 1, "bombs falling in open area%424@");
}

void BombTarget(int32_t flight) {
    if (!IsFlightIndex(flight) || gPlane == nullptr) return;
    Flight& f = gFlight[flight];
    FlightPos& pos = gFlightPos[flight];
    if (f.planeCount < 1 || pos.side == 1 || !IsRaidIndex(f.raid)) return;
    const Raid& r = gRaid[f.raid];
    const int32_t target = r.primaryTarget;
    if (!IsLocationIndex(target)) return;
    Location& t = gLocation[target];
    const uint16_t cls = FlightClass(f);
    int32_t skill = f.bestSkill;
    const int32_t a = f.altitude;

    gFlakSuppression = 0;
    const int32_t cloud = PointCloud(pos.x, pos.y, a);
    if ((pos.x != t.x || pos.y != t.y) && (r.night != 0 || r.targetNotFound != 0)) {
        PlaySoundEffect(33 + Random(2));
        PauseForSound(660);
        BombArea(flight, pos.x, pos.y);
        f.targetX = f.targetY = -1;
        return;
    }
    if (IsDiver(cls) && a > 4999) {
        f.altitude = 1000;
        PlaySoundEffect(27 + Random(4));
        if (cls == kClassDiveBomber && a > 9999)
            ShowMapMessage(flight, 1, "%d x %.20s dive bombing%425@", f.planeCount, TypeName(f));
        else
            ShowMapMessage(flight, 1, "%d x %.20s diving to attack%426@", f.planeCount, TypeName(f));
        FlakAttackUnit(flight);
        BalloonAttackUnit(flight);
        PauseForSound(220);
    } else {
        PlaySoundEffect(33 + Random(2));
        PauseForSound(660);
    }
    if (t.reportedCapacity > 0 && skill < 100) skill += 10;

    int32_t i = a / 1000;
    if (Random(1000) < a % 1000) ++i;
    const uint8_t nationality = IsGroupIndex(f.group) ? gGroup[f.group].nationality : 0;
    if (nationality == kAmerican && cls == kClassLevelBomber) i = static_cast<int32_t>(0.67 * i);
    i = std::min(i, 49);
    int32_t aim = BombAccuracyAt(i);
    const bool day = gDaylight > 49;
    if (day && Random(10000) < t.hitPoints) aim /= 10;
    if (Random(125) > skill) aim /= 10;
    if (day && Random(100) < f.disruption) aim /= 10;
    if (Random(100) < cloud) aim /= 10;
    if (day && Random(20) < f.disruption) {
        const int32_t morale = IsGroupIndex(f.group) ? gGroup[f.group].morale : 0;
        const int32_t x = RandomFrom1(40);
        if (x > RandomFrom1(static_cast<uint32_t>(morale + 1))) aim /= 100;
    }
    if (FighterMisfit(cls, t)) aim /= 10;
    aim = std::max(aim, 100);

    int32_t bombed = 0, diving = 0;
    ForEachChainPlane(flight, [&](int32_t index, Plane& p) {
        if (p.status != PLANE_FLYING) return;
        const int32_t s = GetPilotSkill(p.pilot);
        int32_t v = aim;
        if (gDaylight < 50) {
            if (Random(100) < s) v *= 10;
            if (Random(50) > gDaylight + 5) v /= 10;
        } else if (IsDiver(cls)) {
            ++diving;
            v = BombAccuracyAt(i);
            if (cls == kClassDiveBomber && a > 9999)
                v = 90000;
            else if (a > 4999)
                v = (cls == kClassDiveBomber && Random(10000) <= a) ? 81000 : 54270;
            if (Random(10000) < t.hitPoints) v /= 5;
            if (Random(100) > s) v /= 5;
            if (Random(100) < cloud) v /= 5;
            if (Random(100) > gDaylight) v /= 10;
            if (FighterMisfit(cls, t)) v /= 10;
            gFlakSuppression = diving % 4 == 3 ? 1 : 0;
        }
        if (bombed == 0) {
            PlaySoundEffect(35 + Random(5));
            PauseForSound(500);
        }
        BombHit(index, v, target);
        HoldAt100(t.damage);
        HoldAt100(t.railDamage);
        HoldAt100(t.serviceDamage);
        HoldAt100(t.commDamage);
        AddPilotExperience(p.pilot, 4);
        ++bombed;
    });
    if (bombed > 5) PlaySoundEffect(35 + Random(5));
    if (bombed > 11) PlaySoundEffect(35 + Random(5));
    if (bombed > 17) PlaySoundEffect(35 + Random(5));
    if (bombed > 0) ShowExplosions(pos.x, pos.y, std::min(bombed, 7));
    if (r.night != 0) {
        ShowMapMessage(flight, 1, "bombs falling in %.20s area%427@", t.name);
        f.targetX = f.targetY = -1;
    } else if (gPrefs.word[kPrefMessageLevel] > 1 && gControlMode != 1) {
        ShowMapMessage(flight, 3, "%.20s damage level %d%428@", t.name,
                       t.railDamage + t.serviceDamage + t.damage);
    }
    RequestMapRedraw();
    RecountPlanes();
    RecountPilots();
}
