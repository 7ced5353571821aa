#include "game/sim/air/air_search.h"

#include <cstdlib>
#include <vector>

#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/splitting.h"
#include "game/sim/control_mode.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kNoNavDevice = 48;
constexpr int32_t kFirstLateNightFighter = 200;

struct Searcher {
    int32_t flight;
    int32_t closing; // K
    int32_t distance;
    int32_t reach; // D
};

uint32_t FlightBound() {
    return gFlightCount < static_cast<uint32_t>(kFlightSlots) ? gFlightCount : kFlightSlots;
}

const PlaneType* TypeOf(const Flight& f) {
    return IsPlaneTypeIndex(f.planeType) ? &gPlaneType[f.planeType] : nullptr;
}

const char* TypeName(const Flight& f) {
    const PlaneType* t = TypeOf(f);
    return t != nullptr ? t->name : "";
}

uint16_t ClassOf(const Flight& f) {
    const PlaneType* t = TypeOf(f);
    return t != nullptr ? t->planeClass : 0xFFFF;
}

bool FightingClass(const Flight& f) {
    return ClassOf(f) == CLASS_FIGHTER_BOMBER || ClassOf(f) == CLASS_NIGHT_FIGHTER;
}

bool IsEnemy(int32_t searcher, int32_t flight) {
    const Flight& e = gFlight[searcher];
    // The small position records first: most slots fail there.
    return gFlightPos[searcher].x > 0 && gFlightPos[searcher].side != gFlightPos[flight].side &&
           searcher != flight && e.planeType > 0 && e.planeCount > 0;
}

// Sighting and the sets reach under six cells. False only where the distance is surely six or more:
// beyond the span where the squared distance could wrap, the exact test decides.
constexpr int64_t kNoWrap = 46340;

bool MaybeInSearchRange(const FlightPos& a, const FlightPos& b) {
    const int64_t dx = std::abs(static_cast<int64_t>(b.x) - a.x);
    const int64_t dy = std::abs(static_cast<int64_t>(b.y) - a.y);
    return b.y >= 1 && (dx < 6 || dx > kNoWrap) && (dy < 6 || dy > kNoWrap);
}

void Sprint(int32_t flight) {
    Flight& e = gFlight[flight];
    if (ClassOf(e) == CLASS_NIGHT_FIGHTER && e.planeType > kFirstLateNightFighter) {
        e.fullSpeedMinutes = 5;
        CalcFlightSpeed(flight);
    }
}

void TakeAltitudeAndAttack(int32_t e, int32_t f, bool climb) {
    gFlight[e].orderedAltitude = gFlight[f].altitude;
    if (climb) ClimbFlight(e);
    AirAttack(e, f);
}

void MergeIntoPlot(int32_t flight, uint8_t level) {
    Flight& f = gFlight[flight];
    if (!IsActiveRaid(f.raid)) return;
    const int32_t lead = gRaid[f.raid].leadFlight;
    if (gFlightPos[flight].x != gFlightPos[lead].x || gFlightPos[flight].y != gFlightPos[lead].y ||
        f.altitude != gFlight[lead].altitude)
        return;
    if (gFlight[lead].detection < level) gFlight[lead].detection = level;
    ReportRaidDetection(f.raid, flight);
}

// Stage 1: a detected flight is hunted by the nearest free enemy; true when the search ends.
bool Hunt(int32_t flight, int32_t t, CellCover& cell) {
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    if (gDaylight > 50 && f.detection > 0 && pos.side == 0 && f.homeAirspace == 0) {
        gLastDetector = -1;
        ReportRaidDetection(f.raid, flight);
        return pos.hidden != 0 && f.withLead == 1 &&
               !(IsActiveRaid(f.raid) && gRaid[f.raid].leadFlight == flight);
    }
    const int32_t bound = 150 - f.planeCount - gDaylight;
    if (Random(static_cast<uint32_t>(bound)) > t) return true;
    if ((gDaylight > 50 && f.idLevel > 1) || f.homeAirspace != 0) return true;
    if (f.detection <= RandomFrom1(3)) return false;

    const int32_t q = f.planeCount / 4 + 1;
    bool cloudKnown = false;
    int32_t cloud = 0;
    // Slots without a flight or of the flight's side are never enemies.
    const int32_t n = static_cast<int32_t>(FlightBound());
    SlotWalk walk(LiveEnemySlots(gFlightPos[flight].side));
    for (int32_t i = walk.Next(-1); i < n; i = walk.Next(i)) {
        if (!IsEnemy(i, flight)) continue;
        Flight& e = gFlight[i];
        if (!cloudKnown) {
            cloud = LayerCloud(cell, f.altitude);
            cloudKnown = true;
        }
        if (cloud >= 101 || RandomFrom1(100) >= 20 * f.detection + gDaylight) continue;
        const int32_t free = e.planeCount - e.attacksThisMinute;
        if (free <= 0) continue;
        const int32_t reach = q + (free / 4 + 1) + f.detection;
        if (std::abs(gFlightPos[i].x - pos.x) > reach || std::abs(gFlightPos[i].y - pos.y) > reach) continue;
        if (e.altitude - f.altitude >= Random(8000)) continue;
        if (f.altitude - e.altitude >= Random(1000)) continue;

        const int32_t skill = e.bestSkill > 10 ? e.bestSkill : CalcFlightBestSkill(i);
        const PlaneType* ft = TypeOf(f);
        int32_t reserve = 0;
        if (!(ClassOf(f) == CLASS_LEVEL_BOMBER && f.taskDone == 0) && e.detection > 0 && ft != nullptr)
            reserve = ft->speed - f.speed;
        const int32_t eSpeed = TypeOf(e) != nullptr ? TypeOf(e)->speed : 0;
        if (eSpeed + (free / 4 + 1) + q <= reserve + f.speed) return true;
        const int32_t a = Random(25);
        if (a >= Random(static_cast<uint32_t>(e.planeCount + skill))) return true;
        e.orderedAltitude = f.altitude;
        ClimbFlight(i);
        ShowMapMessage(flight, 2, "%.20s sights %.20s", TypeName(e), TypeName(f));
        Sprint(i);
        AirAttack(i, flight);
        return true;
    }
    return false;
}

void Sighted(int32_t flight, const Searcher& s) {
    Flight& f = gFlight[flight];
    Flight& e = gFlight[s.flight];
    const int32_t i = s.flight;
    const bool night = gDaylight < 50;
    const bool defender = gFlightPos[i].side == 1;
    gLastDetector = static_cast<int16_t>(kAircraftDetector + e.planeType);
    const uint8_t before = f.detection;
    f.detection = 2;
    gFlightPos[flight].hidden = 0;
    if (night && (defender || FightingClass(e)))
        ShowMapMessage(flight, 2, "%.20s sights %.20s%375@", TypeName(e), TypeName(f));
    else if (night)
        ShowMapMessage(flight, 3, "%.20s sights %.20s ~ and takes evasive action%376@", TypeName(e),
                       TypeName(f));

    if (defender) {
        const bool patrol = e.missionType == MISSION_PATROL;
        const bool homeward = f.missionType == MISSION_RETURNING;
        if (patrol ||
            (homeward && gDaylight > 50 && e.speed > f.speed + 20 && e.missionType != MISSION_RETURNING)) {
            if ((homeward && e.planeCount > 7) ||
                (patrol && e.planeCount > 7 && e.planeCount > 2 * f.planeCount)) {
                DetachInterceptors(i, flight);
            } else {
                SpreadFlight(i);
                InterceptFlight(i, flight);
            }
        }
    } else if (e.missionType == MISSION_SWEEP) {
        const int32_t a = Random(5000) + e.altitude;
        const int32_t b = Random(5000) + f.altitude;
        if (a > b && Random(6) > s.reach) AirAttack(i, flight);
    }
    if (night && defender && e.missionType != MISSION_RETURNING && s.closing > f.speed) {
        TakeAltitudeAndAttack(i, flight, false);
        if (before > 3) {
            e.patrolX = gFlightPos[flight].x;
            e.patrolY = gFlightPos[flight].y;
            StartPatrol(i);
            if (e.navDevice != kNoNavDevice) e.engaged = 1;
        }
        f.detection = 0;
    } else if (night && !defender && FightingClass(e) && e.missionType == MISSION_NIGHT_INTRUDER &&
               s.closing > f.speed) {
        TakeAltitudeAndAttack(i, flight, true);
        f.detection = 0;
    }
    MergeIntoPlot(flight, 2);
}

void Detected(int32_t flight, Searcher s, int32_t set) {
    Flight& f = gFlight[flight];
    Flight& e = gFlight[s.flight];
    const int32_t i = s.flight;
    const bool night = gDaylight < 50;
    const bool defender = gFlightPos[i].side == 1;
    gLastDetector = static_cast<int16_t>(kAircraftDetector + e.planeType);
    if (night && (defender || FightingClass(e)))
        ShowMapMessage(flight, 2, "%.20s detects %.20s using %.20s%380@", TypeName(e), TypeName(f),
                       gDevice[set].name);
    if (ClassOf(e) == CLASS_NIGHT_FIGHTER && e.planeType > kFirstLateNightFighter) {
        e.fullSpeedMinutes = 5;
        s.closing += 50;
    }
    if (f.detection < 1) f.detection = 1;
    gFlightPos[flight].hidden = 0;
    if (defender && e.missionType == MISSION_PATROL) {
        SpreadFlight(i);
        InterceptFlight(i, flight);
        if (night && s.closing > f.speed && e.missionType != MISSION_RETURNING) {
            TakeAltitudeAndAttack(i, flight, false);
            f.detection = 0;
        }
    } else if (!defender && FightingClass(e) && e.missionType == MISSION_NIGHT_INTRUDER && night &&
               s.closing > f.speed) {
        e.orderedAltitude = f.altitude;
        ClimbFlight(i);
        CalcFlightSpeed(i);
        AirAttack(i, flight);
        f.detection = 0;
    }
    if (gFlightPos[flight].side == 0) MergeIntoPlot(flight, 1);
}

// The chance in percent that the plane's set in this slot finds the flight.
int32_t SetChance(int32_t flight, int32_t searcher, int32_t set, int32_t navKind) {
    Flight& f = gFlight[flight];
    Flight& e = gFlight[searcher];
    const Device& dev = gDevice[set];
    if (dev.kind == DEV_AIRCRAFT_RADAR) {
        int32_t chance = dev.effectiveness;
        if (e.jamLevel > 99)
            chance = 0;
        else if (e.jamLevel >= 1)
            chance = chance * (100 - e.jamLevel) / 100;
        e.navDevice = static_cast<uint16_t>(set);
        if (f.radarDevice == kEmittingRadarDevice) {
            gDeviceUseCount[set] += 1;
            if (gControlMode != 1 && gControlMode != 2)
                ShowMapMessage(flight, 3, "%.20s transmits data on %.20s%379@", TypeName(f), dev.name);
        }
        return chance;
    }
    if (dev.kind == DEV_RADAR_DETECTOR) {
        if (dev.special1 == static_cast<int16_t>(f.navDevice)) return dev.special3;
        if (navKind >= 0 && dev.special2 == navKind) return dev.special4;
    }
    return 0;
}

} // namespace

void AirSearchUnit(int32_t flight) {
    if (!IsFlightIndex(flight) || gFlight[flight].planeType < 1 || gPlane == nullptr) return;
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    const int32_t t = Random(150) < f.jamLevelC ? 0 : f.detection * f.detection;
    // The cover is looked up only when a test reads it.
    CellCover cell{pos.x, pos.y};
    if (Hunt(flight, t, cell)) return;

    int32_t w = gDaylight / 8 + f.detection + 1;
    if (Random(10) < gDaylight % 10) ++w;
    const int32_t navKind = f.navDevice >= 1 && f.navDevice <= 499 ? gDevice[f.navDevice].kind : -1;
    const bool pointLook = DrawPointCoverLook();
    bool cloudKnown = false;
    int32_t cloud = 0;
    const PlaneType* ft = TypeOf(f);
    // Off the map every distance is the off-map one: nobody is near.
    if (pos.x < 1 || pos.y < 1) return;
    const int32_t n = static_cast<int32_t>(FlightBound());
    // A sighting or detection may add flights; the walk stops there.
    // The enemy in range, searched for; false when the walk stops.
    auto search = [&](int32_t i) {
        if (!IsEnemy(i, flight)) return true;
        const Flight& e = gFlight[i];
        if (e.attacksThisMinute >= e.planeCount) return true;
        const PlaneType* et = TypeOf(e);
        if (et == nullptr) return true;
        Searcher s{i, 0, MapDistance(pos.x, pos.y, gFlightPos[i].x, gFlightPos[i].y), 0};
        const int32_t dz = std::abs(e.altitude - f.altitude);
        s.reach = s.distance + dz / 10000;
        s.closing = e.speed - et->cruiseSpeed + et->speed - 10 * s.distance;
        if (e.detection < 2 && ft != nullptr) s.closing += et->speed - ft->cruiseSpeed;
        if (s.reach >= 6) return true;
        int32_t p = e.firstPlane;
        for (int32_t steps = 0; p >= 1 && p < kPlaneSlots && steps < kPlaneSlots; ++steps) {
            const Plane& plane = gPlane[p];
            if (plane.flight != i) break;
            const int32_t next = plane.nextPlane;
            if (plane.status == PLANE_FLYING) {
                const int32_t skill = GetPilotSkill(plane.pilot);
                bool seen = Random(100) < Random(static_cast<uint32_t>(f.planeCount + skill));
                seen = seen && Random(static_cast<uint32_t>((w + 10) * 500)) > dz;
                seen = seen && s.reach < Random(static_cast<uint32_t>(w)) + 1;
                seen = seen && Random(100) < gDaylight + 4 * w;
                if (seen && !cloudKnown) {
                    cloud = LookCloud(flight, pointLook, cell);
                    cloudKnown = true;
                }
                seen = seen && Random(100) > cloud;
                if (seen) {
                    Sighted(flight, s);
                    return false;
                }
                const int32_t a = Random(100);
                if (a < Random(static_cast<uint32_t>(f.planeCount + skill)) && s.reach < RandomFrom1(6)) {
                    for (int32_t k = 0; k < 10; ++k) {
                        const int32_t set = plane.devices[k];
                        if (set < 1 || !IsDeviceIndex(set)) continue;
                        const int32_t chance = SetChance(flight, i, set, navKind);
                        if (Random(100) < chance && gDevice[set].range > Random(10) + 10 * s.reach &&
                            gDevice[set].penetration <= f.altitude) {
                            Detected(flight, s, set);
                            return false;
                        }
                    }
                }
            }
            p = next;
        }
        return true;
    };
    ForEachListedSlot(LiveEnemySlots(gFlightPos[flight].side), n, [&](int32_t i) {
        // Nothing before the range test below draws or writes, so the far flights are passed over first:
        // most fail its test of x, |dx| < 6 or beyond kNoWrap, taken first with unsigned compares.
        const FlightPos& ep = gFlightPos[i];
        const int64_t dx = int64_t{ep.x} - pos.x;
        if (static_cast<uint64_t>(dx + 5) >= 11 && static_cast<uint64_t>(dx + kNoWrap) <= 2 * kNoWrap)
            return true;
        if (ep.x <= 0 || ep.side == pos.side || !MaybeInSearchRange(pos, ep)) return true;
        return search(i);
    });
}
