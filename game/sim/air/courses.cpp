#include "game/sim/air/courses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/trace_stack.h"
#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/screen_calls.h"

uint8_t gLayingPatrol;

namespace {

constexpr int32_t kPatrolAltitude = 15000;

bool ValidWaypoint(int32_t x, int32_t y) {
    return x >= 1 && x <= 1999 && y >= 1 && y <= 1999;
}

uint16_t ClampAltitude(int64_t a) {
    return static_cast<uint16_t>(a < 0 ? 0 : a > 65535 ? 65535 : a);
}

// A flight's ordered altitude may not exceed its type's ceiling.
void CapOrderedAltitude(Flight& f, const PlaneType& t) {
    if (f.orderedAltitude > t.maxAltitude) f.orderedAltitude = t.maxAltitude;
}

// An unset patrol centre takes the raid's target point and the patrol at least 15,000 ft.
bool SetPatrolCentreFromRaid(Flight& f) {
    if (f.patrolX > 0 && f.patrolY > 0) return false;
    if (IsRaidIndex(f.raid)) {
        f.patrolX = gRaid[f.raid].targetX;
        f.patrolY = gRaid[f.raid].targetY;
    }
    if (f.orderedAltitude < kPatrolAltitude) f.orderedAltitude = kPatrolAltitude;
    return true;
}

// One way-point at the group's base; false when the group or its base is out of range.
bool AddBaseWaypoint(int32_t flight) {
    const Flight& f = gFlight[flight];
    if (!IsGroupIndex(f.group) || !IsLocationIndex(gGroup[f.group].base)) return false;
    const Location& base = gLocation[gGroup[f.group].base];
    ClearFlightWaypoints(flight);
    AddWaypoint(flight, base.x, base.y);
    return true;
}

// Wanders ahead along a long leg: each axis of the next cell may come from
// further down the line while that axis stays the same.
constexpr int32_t kLookAheadCells = 6;

// The cells from the present one on, as far as the look ahead reaches:
// ahead[0] is the present cell and ahead[last] the end of the line or of the reach.
int32_t LookAhead(const int32_t* ahead, int32_t last) {
    auto at = [&](int32_t j) { return ahead[j < last ? j : last]; };
    const int32_t here = ahead[0];
    if (here == at(4) && Random(5) == 4) return at(5);
    if (here == at(3) && Random(4) == 3) return at(4);
    if (here == at(2) && Random(3) == 2) return at(3);
    if (here == at(1) && Random(2) == 1) return at(2);
    return at(1);
}

} // namespace

uint32_t FeetTravelled(uint32_t speed, uint32_t minutes) {
    return speed * minutes * static_cast<uint32_t>(kFeetPerCell) / 60u;
}

void ClearFlightWaypoints(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    for (int32_t i = 0; i < 10; ++i)
        gFlight[flight].wayX[i] = gFlight[flight].wayY[i] = 0;
}

bool AddWaypoint(int32_t flight, int32_t x, int32_t y) {
    if (!IsFlightIndex(flight)) return false;
    Flight& f = gFlight[flight];
    for (int32_t i = 0; i < 10; ++i) {
        if (f.wayX[i] >= 1) continue;
        f.wayX[i] = x;
        f.wayY[i] = y;
        f.moveMode = 1;
        if (i == 0 && gLayingPatrol == 0) SetCourse(flight);
        return true;
    }
    return false;
}

void RemoveWaypoint(int32_t flight, int32_t index) {
    if (!IsFlightIndex(flight) || index < 0 || index >= 10) return;
    Flight& f = gFlight[flight];
    for (int32_t i = index; i < 9; ++i) {
        f.wayX[i] = f.wayX[i + 1];
        f.wayY[i] = f.wayY[i + 1];
    }
    f.wayX[9] = f.wayY[9] = 0;
}

void LayPatrolSquare(int32_t flight, int32_t half) {
    if (!IsFlightIndex(flight)) return;
    ClearFlightWaypoints(flight);
    const int32_t px = gFlight[flight].patrolX, py = gFlight[flight].patrolY;
    AddWaypoint(flight, px - half, py - half);
    AddWaypoint(flight, px + half, py - half);
    AddWaypoint(flight, px + half, py + half);
    AddWaypoint(flight, px - half, py + half);
}

void SetCourse(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    if (f.planeType < 1 || f.group < 1) return;
    PushDStack("In SetCourse%4484@");
    FlightPos& pos = gFlightPos[flight];
    if (f.moveMode != 2) {
        if (!ValidWaypoint(f.wayX[0], f.wayY[0])) {
            // The outer call sets the course, so the way is laid without a nested one;
            // a base off the map then cannot recurse for ever.
            const uint8_t laying = gLayingPatrol;
            gLayingPatrol = 1;
            if (f.missionType == MISSION_PATROL)
                LayPatrolSquare(flight, 2);
            else if (!AddBaseWaypoint(flight))
                ClearFlightWaypoints(flight);
            gLayingPatrol = laying;
        }
        // Without any way the flight holds its cell.
        f.legEndX = f.wayX[0] >= 1 ? f.wayX[0] : pos.x;
        f.legEndY = f.wayX[0] >= 1 ? f.wayY[0] : pos.y;
    } else {
        if (!IsFlightIndex(f.leader)) {
            ShowMessage(1, "Bad follow f in SetCourse%4485@");
            PopDStack();
            return;
        }
        const FlightPos& lead = gFlightPos[f.leader];
        if (lead.x < 1 || lead.y < 1) {
            if (pos.side == 0)
                CheckRaidLead(flight);
            else
                AddBaseWaypoint(flight);
            PopDStack();
            return;
        }
        if (lead.x == f.legEndX && lead.y == f.legEndY) {
            PopDStack();
            return;
        }
        f.legEndX = lead.x;
        f.legEndY = lead.y;
    }
    f.legStartX = pos.x;
    f.legStartY = pos.y;
    if (pos.x >= 1) {
        const int32_t dx = std::abs(f.legEndX - pos.x), dy = std::abs(f.legEndY - pos.y);
        const int32_t longest = dx > dy ? dx : dy;
        int32_t cost = kFeetPerCell;
        if (longest > 0) {
            const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
            cost = static_cast<int32_t>(len * kFeetPerCell / longest);
        }
        f.stepCost = cost > kFeetPerCell ? cost : kFeetPerCell;
    }
    PopDStack();
}

void GrantMovePoints(int32_t flight, int32_t minutes) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    if (!IsPlaneTypeIndex(f.planeType)) return;
    const PlaneType& type = gPlaneType[f.planeType];
    const int32_t m = minutes;
    const int32_t climb = type.climb * m;
    f.minuteStartX = pos.x;
    f.minuteStartY = pos.y;
    if (f.speed < 100 || f.speed > 599) CalcFlightSpeed(flight);

    if (pos.x == f.legEndX && pos.y == f.legEndY) {
        if (f.altitude < f.orderedAltitude) {
            CapOrderedAltitude(f, type);
            const int32_t a = f.altitude + climb;
            f.altitude = ClampAltitude(a < f.orderedAltitude ? a : f.orderedAltitude);
        }
        return;
    }
    if (f.stepCost < 1) SetCourse(flight);
    int32_t feet = static_cast<int32_t>(FeetTravelled(f.speed, static_cast<uint32_t>(m)));

    if (f.altitude < f.orderedAltitude && f.moveMode == 1) {
        CapOrderedAltitude(f, type);
        if (f.orderedAltitude - 0.75 * climb > f.altitude) feet /= 2;
        f.altitude = ClampAltitude(static_cast<int64_t>(f.altitude) + climb);
    } else if (f.leader > 0 && IsFlightIndex(f.leader) && f.moveMode == 2) {
        const int32_t estimate = gFlight[f.leader].estAltitude;
        if (f.altitude < estimate || f.altitude < f.orderedAltitude) {
            CapOrderedAltitude(f, type);
            if (estimate - 0.75 * climb > f.altitude) feet /= 2;
            ClimbFlight(flight);
        }
    }
    if (f.altitude > f.orderedAltitude) f.altitude = f.orderedAltitude;
    if (f.moveMode == 2 && pos.side == 0) feet = static_cast<int32_t>(feet * 1.1);
    if (f.movePoints > kMaxCarriedFeet) f.movePoints = kMaxCarriedFeet;
    if (f.moveDelay > feet) {
        f.moveDelay -= feet;
        feet = 0;
        f.movePoints = 0;
    } else if (f.moveDelay > 0) {
        feet -= f.moveDelay;
        f.moveDelay = 0;
    }
    f.onStation = f.patrolX > 0 && f.patrolX - 5 < f.legStartX && f.legStartX < f.patrolX + 5 &&
                  f.patrolY - 5 < f.legStartY && f.legStartY < f.patrolY + 5;
    f.movePoints += feet;
}

void PickNextCell(int32_t flight, int32_t count, int32_t* x, int32_t* y) {
    if (!IsFlightIndex(flight) || x == nullptr || y == nullptr) return;
    Flight& f = gFlight[flight];
    const int32_t px = gFlightPos[flight].x, py = gFlightPos[flight].y;
    *x = px;
    *y = py;
    int32_t n = count < LINE_POINTS_MAX ? count : LINE_POINTS_MAX;
    for (int32_t attempt = 1; attempt <= 4; ++attempt) {
        // The run of points ahead read from the flight's place on the line, which it must start at.
        int32_t aheadX[kLookAheadCells], aheadY[kLookAheadCells];
        const int64_t at =
            n > 1 ? LineMajorIndex(f.legStartX, f.legStartY, f.legEndX, f.legEndY, px, py) : -1;
        int32_t k = at >= 0 && at < n - 1 ? static_cast<int32_t>(at) : -1;
        const int32_t reach = k >= 0 ? std::min(kLookAheadCells, n - k) : 0;
        if (k >= 0 &&
            (LinePointRun(f.legStartX, f.legStartY, f.legEndX, f.legEndY, k, reach, aheadX, aheadY) < 1 ||
             aheadX[0] != px || aheadY[0] != py))
            k = -1;
        if (k < 0) {
            if (px == f.legStartX && py == f.legStartY) return;
            if (attempt >= 3) {
                f.legStartX = px;
                f.legStartY = py;
            }
            SetCourse(flight);
            n = LinePointCount(f.legStartX, f.legStartY, f.legEndX, f.legEndY);
            continue;
        }
        int32_t cx = aheadX[1], cy = aheadY[1];
        if (n > 8) {
            cx = LookAhead(aheadX, reach - 1);
            cy = LookAhead(aheadY, reach - 1);
        }
        if (MapDistance(px, py, cx, cy) > 1) {
            f.legStartX = px;
            f.legStartY = py;
            n = 0;
            continue;
        }
        *x = cx;
        *y = cy;
        return;
    }
}

void RefreshPatrols() {
    // A flight with planes is on the live list, with or without its type.
    SlotWalk walk(LiveFlightSlots());
    for (int32_t i = walk.Next(0); i < kFlightSlots; i = walk.Next(i)) {
        Flight& f = gFlight[i];
        if (f.missionType != MISSION_PATROL || f.planeCount < 1) continue;
        if (gClock % 4 != i % 4 && f.wayX[1] >= 1) continue;
        ClearFlightWaypoints(i);
        if (SetPatrolCentreFromRaid(f)) f.onStation = 1;
        LayPatrolSquare(i, 2);
    }
}

void StartPatrol(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    f.missionType = MISSION_PATROL;
    f.moveMode = 1;
    f.taskDone = 0;
    ClearFlightWaypoints(flight);
    SetPatrolCentreFromRaid(f);
    LayPatrolSquare(flight, 3);
}

void InterceptFlight(int32_t interceptor, int32_t target) {
    if (!IsFlightIndex(interceptor) || !IsFlightIndex(target)) return;
    Flight& f = gFlight[interceptor];
    const Flight& t = gFlight[target];
    const int32_t d = FlightDistance(static_cast<int16_t>(interceptor), static_cast<int16_t>(target));
    if (IsRaidIndex(t.raid))
        gRaid[t.raid].interceptorCount = static_cast<uint16_t>(gRaid[t.raid].interceptorCount + f.planeCount);
    f.interceptLink = static_cast<uint16_t>(target);
    f.leader = static_cast<int16_t>(target);
    f.moveMode = 2;
    f.missionType = MISSION_INTERCEPT;
    int32_t ordered = (t.estAltitude > 9999 ? t.estAltitude : t.altitude) + 1000;
    if (t.detection < 2 && gYear > 42 && gDaylight < 50)
        ordered += 1000;
    else if ((d > 5 || t.detection == 1) && gDaylight > 50)
        ordered += DoctrineAltitudeMargin(f.attackDoctrine);
    f.orderedAltitude = ClampAltitude(ordered < 500 ? 500 : ordered);
    SetCourse(interceptor);
}

namespace {

int32_t HalfFuelOfGroup(int32_t group) {
    const int16_t type = gGroup[group].planeType;
    return IsPlaneTypeIndex(type) ? gPlaneType[type].fuel / 2 : 0;
}

uint32_t FlightEnd() {
    return gFlightCount < static_cast<uint32_t>(kFlightSlots) ? gFlightCount : kFlightSlots;
}

// The patrol flight i of the group turns on the target when its fuel allows.
void OfferPatrol(uint32_t i, int32_t group, int32_t half, int32_t target) {
    const Flight& p = gFlight[i];
    if (p.group != group || p.missionType != MISSION_PATROL || p.planeCount < 1 || p.planeType < 1 ||
        p.engaged != 0)
        return;
    Flight& t = gFlight[target];
    const int32_t fuel = gPlane != nullptr && IsPlaneIndex(p.firstPlane) ? gPlane[p.firstPlane].fuel : 0;
    const int32_t spare = (fuel - half) * 4;
    int32_t mx = 0, my = 0;
    GetFlightMidpoint(target, &mx, &my);
    int32_t d = MapDistance(gFlightPos[i].x, gFlightPos[i].y, mx, my);
    if (gDaylight < 50 && p.navDevice != 48 && t.taskDone == 1) d *= 3;
    if (spare > d && t.interceptLink < 2 * t.plotStrength) {
        InterceptFlight(static_cast<int32_t>(i), target);
        t.interceptLink = static_cast<uint16_t>(t.interceptLink + gFlight[i].planeCount);
    }
}

} // namespace

void AssignPatrolsToIntercept(int32_t group, int32_t target) {
    if (!IsGroupIndex(group) || !IsFlightIndex(target)) return;
    const int32_t half = HalfFuelOfGroup(group);
    const uint32_t end = FlightEnd();
    for (uint32_t i = 200; i < end; ++i)
        OfferPatrol(i, group, half, target);
}

void PatrolFlights::Assign(int32_t group, int32_t target) {
    if (!IsGroupIndex(group) || !IsFlightIndex(target)) return;
    // The flight count bounds the scan; a list of another bound is made again.
    if (!fresh_ || end_ != FlightEnd()) {
        flights_.clear();
        end_ = FlightEnd();
        for (uint32_t i = 200; i < end_; ++i)
            if (gFlight[i].missionType == MISSION_PATROL)
                flights_.push_back({gFlight[i].group, static_cast<uint16_t>(i)});
        std::sort(flights_.begin(), flights_.end());
        fresh_ = true;
    }
    const int32_t half = HalfFuelOfGroup(group);
    const auto first = std::lower_bound(flights_.begin(), flights_.end(),
                                        std::pair<int16_t, uint16_t>{static_cast<int16_t>(group), 0});
    for (auto it = first; it != flights_.end() && it->first == group; ++it)
        OfferPatrol(it->second, group, half, target);
}
