/*
 * Converts between fuel and distance for plane types, and decides when and by which way flights
 * turn for home. The fuel check compares each flying plane with the need worked out along the
 * raid's route, and one plane short of it sends the whole flight back. ReturnRaidFlight deals with
 * shuttle raids and passes the rest to ReturnAlongRoute, which in turn falls back on
 * SendFlightHome when no route applies. The way home is built by clearing the waypoints first and
 * then adding them in flying order. Raid functions replace a lost lead, send followers home and
 * mark a raid complete.
 */
#include "game/sim/air/fuel_range.h"

#include <algorithm>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

namespace {

// Miles per minute in hundredths at the given cruise less the allowance.
int64_t HundredthsPerMinute(int32_t cruise, int32_t less) {
    // Hundredths keep two decimals in whole numbers: cruise 270 less 30 gives 400, or 4 miles a
    // minute.
    return static_cast<int64_t>(cruise - less) * 100 / 60;
}

// Miles flown with fuel minutes of which climb are spent climbing at half distance.
int32_t RangeMiles(int64_t fuel, int64_t climb, int64_t level, int64_t climbing) {
    // With 200 minutes of fuel, 10 of them climbing, and 400 for both speeds, the level part is
    // 760 miles and the climb 20, together 780. When fuel doesn't exceed the climb time the level
    // part is 0, but the climb part still counts in full.
    const int64_t levelPart = fuel > climb ? (fuel - climb) * level / 100 : 0;
    return static_cast<int32_t>(levelPart + climb * climbing / 200);
}

// Base fuel plus the default drop tanks, and a level bomber's load allowance.
int64_t FullFuel(const PlaneType& t) {
    // A tank's effectiveness is the fuel it adds, multiplied by the number loaded. For a level
    // bomber a load of 8000 adds another 100.
    int64_t f = t.fuel;
    for (int32_t s = 0; s < 10; ++s)
        if (t.devices[s] > 0 && IsDeviceIndex(t.devices[s]) && gDevice[t.devices[s]].kind == DEV_DROP_TANK)
            f += static_cast<int64_t>(t.loadCounts[s]) * gDevice[t.devices[s]].effectiveness;
    if (t.planeClass == CLASS_LEVEL_BOMBER) f += t.load / 80;
    return f;
}

// Type 0 counts as no type, so callers have one null test for both zero and invalid numbers.
const PlaneType* TypeOf(int32_t type) {
    return IsPlaneTypeIndex(type) && type > 0 ? &gPlaneType[type] : nullptr;
}

// A flight slot in use: raid lead slots 1.. and the free slots; 0 stands for none.
bool InUse(int32_t flight) {
    return flight >= 1 && flight < kFlightSlots && IsGroupIndex(gFlight[flight].group) &&
           gFlight[flight].group > 0;
}

// The flight's raid; none for slot 0, an unused slot or a raid without a form-up point.
const Raid* RaidOf(const Flight& f) {
    // A null result is what sends the callers to the direct way home, so the route fields are read
    // only for a raid with a lead group and a form-up point.
    if (f.raid < 1 || f.raid >= kRaidSlots) return nullptr;
    const Raid& r = gRaid[f.raid];
    return r.leadGroup >= 1 && r.formUpX >= 1 && r.formUpY >= 1 ? &r : nullptr;
}

const Location* BaseOf(const Flight& f) {
    if (!IsGroupIndex(f.group)) return nullptr;
    const int32_t b = gGroup[f.group].base;
    return IsLocationIndex(b) && b > 0 ? &gLocation[b] : nullptr;
}

int32_t Dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return MapDistance(x1, y1, x2, y2);
}

// Each coordinate moved by -2..2, the y draw first.
void AddJittered(int32_t flight, int32_t x, int32_t y) {
    // Two separate statements fix the order of the draws. Inside the call's argument list the
    // compiler could choose either order and change the random sequence.
    const int32_t dy = Random(5) - 2;
    const int32_t dx = Random(5) - 2;
    AddWaypoint(flight, x + dx, y + dy);
}

// Has to run before the new waypoints are added, because it clears the list. Move mode 1 makes the
// flight follow waypoints rather than a leader.
void StartWayHome(Flight& f, int32_t flight) {
    f.taskDone = 1;
    f.missionType = MISSION_RETURNING;
    f.moveMode = 1;
    f.stepCost = kFeetPerCell;
    ClearFlightWaypoints(flight);
}

void RaiseToHomeAltitude(Flight& f) {
    // Raises a low order and leaves a higher one as it is.
    if (f.orderedAltitude < kHomeAltitude) f.orderedAltitude = kHomeAltitude;
}

bool OutsideBearing(int32_t heading) {
    // Headings from 100 to 260 inclusive fail. ReturnAlongRoute uses this to leave out turning
    // points in that sector.
    return heading < 100 || heading > 260;
}

} // namespace

int32_t FuelToRadius(int32_t type, int32_t fuel) {
    const PlaneType* t = TypeOf(type);
    if (t == nullptr || t->climb <= 0) return 0;
    const int64_t v = HundredthsPerMinute(t->cruiseSpeed, 30);
    if (v <= 0) return 0;
    // The climb is taken to 10000 feet whatever the mission. Cruise 270, climb 1000 and fuel 200
    // give 10 minutes of climb and 780 miles.
    return RangeMiles(fuel, 10000 / t->climb, v, v);
}

int32_t RadiusToFuel(int32_t type, int32_t miles, int32_t altitude) {
    const PlaneType* t = TypeOf(type);
    if (t == nullptr) return 0;
    const int32_t cls = t->planeClass;
    // Only these three bomber classes lose 30 from their cruise here, whereas FuelToRadius takes
    // it off for every type. The two are therefore inverse only for these classes.
    const int32_t s =
        (cls == CLASS_FIGHTER_BOMBER || cls == CLASS_DIVE_BOMBER || cls == CLASS_LEVEL_BOMBER) ? 30 : 0;
    const int64_t v = HundredthsPerMinute(t->cruiseSpeed, s);
    // A type too slow or unable to climb is told to take its whole fuel.
    if (v <= 0 || t->climb <= 0) return t->fuel;
    const int64_t c = std::max(altitude, 0) / t->climb;
    const int64_t climbMiles = c * v / 200;
    const int64_t level = std::max<int64_t>(0, miles - climbMiles);
    // Undoes the range sum: 780 miles at 400 with 10 minutes of climb leaves 760 level miles,
    // which take 190 minutes, and 190 + 10 = 200.
    return static_cast<int32_t>(level * 100 / v + c);
}

int32_t GetCombatRange(int32_t type, int32_t altitude) {
    const PlaneType* t = TypeOf(type);
    if (t == nullptr || t->climb <= 0) return 0;
    const int64_t v = HundredthsPerMinute(t->cruiseSpeed, 30);
    if (v <= 0) return 0;
    const int64_t c = std::max(altitude, 0) / t->climb;
    // Drop tanks are included, and a twentieth of the distance is held back.
    return static_cast<int32_t>(RangeMiles(FullFuel(*t), c, v, v) * 0.95);
}

int32_t GetRealRange(int32_t type, int32_t altitude) {
    const PlaneType* t = TypeOf(type);
    if (t == nullptr || t->climb <= 0) return 0;
    const int64_t v = HundredthsPerMinute(t->cruiseSpeed, 30);
    if (v <= 0) return 0;
    const int64_t c = std::max(altitude, 0) / t->climb;
    // Unlike the combat range, level flight counts the full cruise and only the climb uses the
    // reduced speed: for cruise 270 that is 450 against 400.
    return static_cast<int32_t>(RangeMiles(FullFuel(*t), c, HundredthsPerMinute(t->cruiseSpeed, 0), v) *
                                0.95);
}

int32_t GetEscortRange(int32_t type, int32_t fuel, int32_t altitude) {
    const PlaneType* t = TypeOf(type);
    if (t == nullptr || t->climb <= 0) return 0;
    // Escorts are reckoned at a fixed 2.66 miles a minute whatever their cruise, so the type
    // matters only for its climb. The fuel is the caller's figure, with no tanks added and no
    // reserve taken off.
    return RangeMiles(fuel, std::max(altitude, 0) / t->climb, 266, 266);
}

namespace {

// Everything the fuel home is worked out from; the route is left zero for a flight flying straight home.
struct FuelHomeInputs {
    int32_t px, py, baseX, baseY, cruise;
    int32_t straight, shuttle;
    int32_t formUpX, formUpY, o3X, o3Y, o2X, o2Y, o1X, o1Y, i1X, i1Y, shuttleX, shuttleY;
    // Compares every field, which is what the cache in FuelNeededHome rests on. Whatever FuelHome
    // comes to read must be a field here, or a stale answer would be returned.
    bool operator==(const FuelHomeInputs&) const = default;
};

// Finds where on the raid's route the flight rejoins and adds up the legs from there. The route
// home runs through outbound points 1, 2 and 3 to the form-up point and then the base. Starting
// from the form-up point, the search moves outward as long as the next point is no farther away.
int32_t FuelHome(const FuelHomeInputs& in) {
    const int32_t px = in.px, py = in.py;
    int32_t d = 0;
    if (in.straight != 0) {
        d = Dist(px, py, in.baseX, in.baseY);
    } else {
        // Only the legs the chosen way home runs are measured.
        const int32_t pO3 = Dist(px, py, in.o3X, in.o3Y);
        if (in.shuttle != 0) {
            const int32_t pI1 = Dist(px, py, in.i1X, in.i1Y);
            const int32_t viaInbound = pI1 + Dist(in.i1X, in.i1Y, in.formUpX, in.formUpY);
            const int32_t viaShuttle = pO3 + Dist(in.o3X, in.o3Y, in.shuttleX, in.shuttleY);
            // On a shuttle raid the shorter of the two ways counts, and neither sum has a leg to
            // the base.
            d = std::min(viaInbound, viaShuttle);
        } else {
            const int32_t pF = Dist(px, py, in.formUpX, in.formUpY);
            const int32_t baseF = Dist(in.baseX, in.baseY, in.formUpX, in.formUpY);
            // A tie goes on to the next point out. With distances of 100 to the form-up point, 40
            // to outbound 3 and 70 to outbound 2, the flight rejoins at outbound 3. If the legs
            // onward are 60 and 30, the way home is 60 + 30 + 40 = 130.
            if (pF < pO3) {
                d = baseF + pF;
            } else {
                const int32_t pO2 = Dist(px, py, in.o2X, in.o2Y);
                const int32_t fO3 = Dist(in.formUpX, in.formUpY, in.o3X, in.o3Y);
                if (pO3 < pO2) {
                    d = fO3 + baseF + pO3;
                } else {
                    const int32_t pO1 = Dist(px, py, in.o1X, in.o1Y);
                    const int32_t fO2 = fO3 + Dist(in.o3X, in.o3Y, in.o2X, in.o2Y);
                    if (pO2 < pO1) {
                        d = fO2 + baseF + pO2;
                    } else {
                        const int32_t fO1 = fO2 + Dist(in.o2X, in.o2Y, in.o1X, in.o1Y);
                        d = fO1 + baseF + pO1;
                    }
                }
            }
        }
    }
    // Cruise divided by 6 is tenths of a mile per minute, hence the factor 10 below. For 130 miles
    // at cruise 270 that is 1300 / 45 = 28 minutes, and a tenth more plus 5 gives 35. A cruise
    // below 6 would divide by zero and uses 120 instead.
    int64_t k = in.cruise / 6;
    if (k <= 0) k = 120;
    const int64_t minutes = static_cast<int64_t>(d) * 10 / k;
    return 5 + static_cast<int32_t>(1.1 * static_cast<double>(minutes));
}

} // namespace

int32_t FuelNeededHome(int32_t flight) {
    if (!InUse(flight)) return 0;
    Flight& f = gFlight[flight];
    // Fills in a missing type from the group, and the flight keeps it.
    if (f.planeType < 1) f.planeType = gGroup[f.group].planeType;
    const PlaneType* t = TypeOf(f.planeType);
    const Location* base = BaseOf(f);
    // Without a type or base the need is 0, so no plane counts as short of fuel.
    if (t == nullptr || base == nullptr) return 0;
    const Raid* r = RaidOf(f);
    FuelHomeInputs in{};
    in.px = gFlightPos[flight].x;
    in.py = gFlightPos[flight].y;
    in.baseX = base->x;
    in.baseY = base->y;
    in.cruise = t->cruiseSpeed;
    in.straight = 1;
    // Flights of side 1 and flights without a usable raid go straight to base, and the route
    // fields stay zero.
    if (gGroup[f.group].side != 1 && r != nullptr) {
        in.straight = 0;
        in.shuttle = r->shuttleBase > 0 ? 1 : 0;
        in.formUpX = r->formUpX;
        in.formUpY = r->formUpY;
        in.o3X = r->outbound3X;
        in.o3Y = r->outbound3Y;
        in.o2X = r->outbound2X;
        in.o2Y = r->outbound2Y;
        in.o1X = r->outbound1X;
        in.o1Y = r->outbound1Y;
        in.i1X = r->inbound1X;
        in.i1Y = r->inbound1Y;
        in.shuttleX = r->shuttleX;
        in.shuttleY = r->shuttleY;
    }
    // The minute's attrition asks once for every plane of a flight: the last answer is kept with
    // what it was worked out from.
    static FuelHomeInputs lastIn{};
    // -1 marks that nothing is stored yet, since a real answer is at least 5. There is a single
    // stored answer for all flights, so asking for another flight with different inputs replaces
    // it.
    static int32_t lastNeed = -1;
    if (lastNeed < 0 || !(in == lastIn)) {
        lastIn = in;
        lastNeed = FuelHome(in);
    }
    return lastNeed;
}

void CheckFlightFuel(int32_t flight) {
    if (!InUse(flight) || gPlane == nullptr) return;
    const int32_t need = FuelNeededHome(flight);
    const int32_t first = gFlight[flight].firstPlane;
    // When the head of the chain is missing or belongs to another flight, the walk below would end
    // at once and find nobody short. Passing the flight twice rebuilds just its own chain.
    if (first < 1 || gPlane[first].flight != flight) RelinkFlightAircraft(flight, flight);
    bool shortOfFuel = false;
    ForEachChainPlane(flight, [&](int32_t, Plane& p) {
        // Fuel equal to the need is still enough.
        if (p.status == PLANE_FLYING && p.fuel < need) shortOfFuel = true;
    });
    if (!shortOfFuel) return;
    gFlight[flight].leader = -1;
    ReturnRaidFlight(flight);
    // Does nothing if this flight leads the raid itself, or if the return has just taken it out of
    // the raid.
    CheckRaidLead(flight);
}

void SendFlightHome(int32_t flight) {
    if (!InUse(flight)) return;
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    // Read before the course changes, as it settles both the route and the altitude.
    const bool air = IsAttackerAirspace(pos.x, pos.y);
    StartWayHome(f, flight);
    const Location* base = BaseOf(f);
    const Raid* r = RaidOf(f);
    // Side 0 flights outside the attacker's airspace go back by way of the form-up point. The
    // others head straight for base and are marked, so that a later call won't route them by the
    // form-up point again.
    if (pos.side == 0 && !air && f.routedHome == 0 && r != nullptr) {
        AddWaypoint(flight, r->formUpX, r->formUpY);
        if (base != nullptr) AddWaypoint(flight, base->x, base->y);
    } else {
        if (base != nullptr) AddWaypoint(flight, base->x, base->y);
        f.routedHome = 1;
    }
    if (pos.side == 1 || !air) RaiseToHomeAltitude(f);
}

void ReturnRaidFlight(int32_t flight) {
    if (!InUse(flight)) return;
    Flight& f = gFlight[flight];
    if (gFlightPos[flight].side != 0) {
        SendFlightHome(flight);
        return;
    }
    const int32_t g = f.group;
    const Raid* r = RaidOf(f);
    // A detachment's home is its parent group's base, while its destination is the raid's shuttle
    // base. Other groups on a shuttle raid have their own base as both.
    int32_t homeGroup = gGroup[g].parent;
    int32_t homeBase = IsGroupIndex(homeGroup) ? gGroup[homeGroup].base : -1;
    int32_t destination = r != nullptr ? r->shuttleBase : -1;
    if (gGroup[g].kind != UNIT_DETACHMENT && r != nullptr && r->shuttleBase > 0) {
        homeGroup = g;
        homeBase = destination = gGroup[g].base;
    }
    // Raids without a shuttle base end up here too, because the destination is then below 1. Past
    // this point r can't be null, as a flight without a raid had destination -1.
    if (destination < 1 || homeGroup < 1 || homeBase < 1 || !IsLocationIndex(homeBase) ||
        !IsLocationIndex(destination)) {
        ReturnAlongRoute(flight);
        return;
    }
    const FlightPos& pos = gFlightPos[flight];
    const bool air = IsAttackerAirspace(pos.x, pos.y);
    const PlaneType* t = TypeOf(f.planeType);
    const bool levelBomber = t != nullptr && t->planeClass == CLASS_LEVEL_BOMBER;
    // Level bombers of a completed raid carry on to the shuttle point even if home is nearer. Any
    // other flight turns back when its home base is closer.
    if (!(r->complete != 0 && levelBomber)) {
        const Location& home = gLocation[homeBase];
        if (Dist(pos.x, pos.y, home.x, home.y) < Dist(pos.x, pos.y, r->shuttleX, r->shuttleY)) {
            // Turning back also changes the owner: a detachment's planes go to the parent, and a
            // parent's planes to its detachment.
            const int32_t to = gGroup[g].kind == UNIT_DETACHMENT ? homeGroup : gGroup[g].detachment;
            if (IsGroupIndex(to) && to > 0) {
                // Changed before the route is built, so that the last waypoint is the base of the
                // new group.
                f.group = static_cast<int16_t>(to);
                for (int32_t i = 1; i < kPlaneSlots && gPlane != nullptr; ++i) {
                    Plane& p = gPlane[i];
                    // Takes in every plane of the old group, not just those of this flight, and
                    // each pilot follows his plane.
                    if (p.group != g) continue;
                    p.group = static_cast<int16_t>(to);
                    if (gPilot != nullptr && IsPilotIndex(p.pilot)) {
                        gPilot[p.pilot].group = static_cast<int16_t>(to);
                        NotePilotGroup(p.pilot);
                    }
                }
            }
            ReturnAlongRoute(flight);
            // Cleared only after the route is laid, since ReturnAlongRoute needs the raid's
            // points.
            f.raid = 0;
            return;
        }
    }
    StartWayHome(f, flight);
    // A flight already nearer the shuttle point than outbound 3 is leaves that point out, since it
    // would mean flying back.
    if (Dist(pos.x, pos.y, r->shuttleX, r->shuttleY) <
        Dist(r->outbound3X, r->outbound3Y, r->shuttleX, r->shuttleY)) {
        if (air) f.routedHome = 1;
    } else {
        AddJittered(flight, r->outbound3X, r->outbound3Y);
    }
    AddWaypoint(flight, r->shuttleX, r->shuttleY);
    // A detachment's way ends at the shuttle point and it stays in the raid. Another group flies
    // on to its own base and leaves the raid.
    if (gGroup[g].kind != UNIT_DETACHMENT) {
        AddWaypoint(flight, gLocation[destination].x, gLocation[destination].y);
        f.raid = 0;
    }
}

void ReturnAlongRoute(int32_t flight) {
    if (!InUse(flight)) return;
    Flight& f = gFlight[flight];
    const Raid* r = RaidOf(f);
    // A flight already marked as routed home doesn't go through the raid's points a second time.
    if (gFlightPos[flight].side != 0 || f.routedHome != 0 || r == nullptr) {
        SendFlightHome(flight);
        return;
    }
    const int32_t px = gFlightPos[flight].x, py = gFlightPos[flight].y;
    const bool air = IsAttackerAirspace(px, py);
    const Location* base = BaseOf(f);
    StartWayHome(f, flight);
    RaiseToHomeAltitude(f);
    const int32_t pF = Dist(px, py, r->formUpX, r->formUpY);
    if (pF <= 3) {
        // Set before the call: at 3 or less from the form-up point, SendFlightHome must not add
        // that point again and goes to the base.
        f.routedHome = 1;
        SendFlightHome(flight);
        return;
    }
    const int32_t fO3 = Dist(r->formUpX, r->formUpY, r->outbound3X, r->outbound3Y);
    // Nearer to the form-up point than outbound 3 is, the flight has the outer points behind it.
    // Within the attacker's airspace it omits the form-up point too and flies to base.
    if (pF < fO3) {
        if (!air)
            AddWaypoint(flight, r->formUpX, r->formUpY);
        else
            f.routedHome = 1;
    } else if (r->shuttleBase > 0) {
        AddJittered(flight, r->inbound1X, r->inbound1Y);
        AddWaypoint(flight, r->formUpX, r->formUpY);
    } else {
        // Route lengths counted back from the form-up point, to be compared with the flight's
        // straight distance to it.
        const int32_t fO2 = fO3 + Dist(r->outbound3X, r->outbound3Y, r->outbound2X, r->outbound2Y);
        const int32_t fO1 = fO2 + Dist(r->outbound2X, r->outbound2Y, r->outbound1X, r->outbound1Y);
        // The farthest point is tried first, so the waypoints come out in flying order. With route
        // lengths of 110 to outbound 2 and 150 to outbound 1, a flight 130 away skips outbound 1
        // and may still use outbound 2.
        if (fO1 < pF && OutsideBearing(GetHeading(px, py, r->outbound1X, r->outbound1Y)))
            AddJittered(flight, r->outbound1X, r->outbound1Y);
        if (fO2 < pF && OutsideBearing(GetHeading(px, py, r->outbound2X, r->outbound2Y)))
            AddJittered(flight, r->outbound2X, r->outbound2Y);
        // Within 5 of outbound 3 the flight counts as having reached it.
        if (Dist(px, py, r->outbound3X, r->outbound3Y) > 5) AddJittered(flight, r->outbound3X, r->outbound3Y);
        AddWaypoint(flight, r->formUpX, r->formUpY);
    }
    if (base != nullptr) AddWaypoint(flight, base->x, base->y);
}

void RaidFlightsGoHome(int32_t raid) {
    // Night raids are left alone, as their flights don't go home by a shared order.
    if (raid < 1 || raid >= kRaidSlots || gRaid[raid].night != 0) return;
    for (int32_t i = 0; i < kFlightSlots; ++i) {
        const Flight& f = gFlight[i];
        // The lead isn't sent back here, and a flight already returning keeps the route it has.
        if (f.raid != raid || f.planeCount < 1 || i == gRaid[raid].leadFlight ||
            f.missionType == MISSION_RETURNING)
            continue;
        ReturnRaidFlight(i);
    }
}

// The result tells EndStepLinksAndUpkeep whether anything may have changed, so a path that alters
// a flight or the raid must return true.
bool CheckRaidLead(int32_t flight) {
    if (!IsFlightIndex(flight) || gFlightPos[flight].side != 0 || !InUse(flight)) return false;
    const int32_t raid = gFlight[flight].raid;
    if (raid < 1 || raid >= kRaidSlots) return false;
    Raid& r = gRaid[raid];
    if (r.night != 0 || r.leadFlight == flight) return false;
    const Flight* lead = IsFlightIndex(r.leadFlight) ? &gFlight[r.leadFlight] : nullptr;
    const bool leadEmpty = lead == nullptr || lead->planeCount < 1;
    // Once the raid is complete and its lead gone there is nothing left to lead, so this flight
    // goes home instead of a new lead being chosen.
    if (r.complete != 0 && leadEmpty) {
        ReturnRaidFlight(flight);
        return true;
    }
    // leadEmpty covers a null lead, so the tests after it may follow the pointer.
    if (leadEmpty || lead->missionType == MISSION_RETURNING || lead->planeType < 1) {
        ReplaceRaidLead(raid);
        r.secondaryTarget = -1;
        return true;
    }
    return false;
}

// Gives the remaining flights of a day raid a task of their own. Bombing flights still to attack
// get the full route, fighters join a bomber, and the others turn back.
void ReplaceRaidLead(int32_t raid) {
    if (raid < 1 || raid >= kRaidSlots || gRaid[raid].night != 0) return;
    Raid& r = gRaid[raid];
    // The raid's flights in slot order; a flight that joins on the way is met.
    SlotWalk walk(RaidFlightSlots(raid));
    for (int32_t i = walk.Next(-1); i < kFlightSlots; i = walk.Next(i)) {
        Flight& f = gFlight[i];
        if (f.raid != raid || i == r.leadFlight || f.planeCount < 1) continue;
        if (f.missionType == MISSION_BOMBING && f.taskDone == 0) {
            // Each bombing flight now steers by its own waypoints through target, exit and the
            // outbound points, so it no longer depends on a lead.
            f.moveMode = 1;
            ClearFlightWaypoints(i);
            AddWaypoint(i, r.targetX, r.targetY);
            AddWaypoint(i, r.exitX, r.exitY);
            AddWaypoint(i, r.outbound1X, r.outbound1Y);
            AddWaypoint(i, r.outbound2X, r.outbound2Y);
            AddWaypoint(i, r.outbound3X, r.outbound3Y);
            if (r.shuttleBase > 0)
                AddWaypoint(i, r.shuttleX, r.shuttleY);
            else
                AddWaypoint(i, r.formUpX, r.formUpY);
            // The first such flight in slot order takes over, after which the test fails for the
            // next ones. A lead that still has planes keeps its place.
            if (!IsFlightIndex(r.leadFlight) || gFlight[r.leadFlight].planeCount < 1)
                r.leadFlight = static_cast<int16_t>(i);
        } else if (f.missionType != MISSION_RETURNING) {
            const int32_t b = NearestBomberFlight(i);
            const PlaneType* t = TypeOf(f.planeType);
            // Only the plain fighter class attaches itself to a bomber. Fighter-bombers and night
            // fighters go home, as does a fighter with no bombing flight to join.
            if (t != nullptr && t->planeClass == CLASS_FIGHTER && b >= 0) {
                f.moveMode = 2;
                f.leader = static_cast<int16_t>(b);
            } else {
                ReturnRaidFlight(i);
            }
        }
    }
}

int32_t NearestBomberFlight(int32_t flight) {
    if (!InUse(flight)) return -1;
    const int32_t raid = gFlight[flight].raid;
    // A bombing flight 999 or more away isn't accepted, and of two equally near the lower slot
    // wins.
    int32_t best = -1, bestDistance = 999;
    SlotWalk walk(RaidFlightSlots(raid));
    for (int32_t i = walk.Next(-1); i < kFlightSlots; i = walk.Next(i)) {
        const Flight& f = gFlight[i];
        if (f.raid != raid || f.planeCount < 1 || f.planeType < 1 || f.missionType != MISSION_BOMBING)
            continue;
        const int32_t d = FlightDistance(static_cast<int16_t>(flight), static_cast<int16_t>(i));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void RaidCompletionCheck() {
    for (int32_t z = 0; z < 6; ++z) {
        uint32_t& a = gRadioActivity[z];
        if (a == 0) continue;
        // A thirtieth is lost per unit of time step: 300 with a time step of 2 loses 20.
        const int32_t fade = static_cast<int16_t>(a * static_cast<uint32_t>(gTimeStep)) / 30;
        // At least 1 goes each time, so values under 30 also reach zero instead of staying there.
        const uint32_t step = static_cast<uint32_t>(std::max(1, fade));
        a = a > step ? a - step : 0;
    }
    // Raid 0 is no raid.
    for (int32_t raid = 1; raid < kRaidSlots; ++raid) {
        Raid& r = gRaid[raid];
        // Reads only: the start, which rules out the unused slots, is tested first.
        if (r.startMinute <= 300 || r.complete != 0 || r.night != 0 || r.leadFlight < 0 ||
            r.startMinute >= gClock)
            continue;
        bool busy = false;
        ForEachListedSlot(LiveFlightSlots(), kFlightSlots, [&](int32_t i) {
            const Flight& f = gFlight[i];
            if (f.raid != raid || f.planeType < 1 || f.planeCount < 1 || f.taskDone != 0) return true;
            // A flight with its task undone keeps the raid open unless it is an escort or
            // returning. The walk ends at the first one found.
            busy = f.missionType != MISSION_CLOSE_ESCORT && f.missionType != MISSION_HIGH_ESCORT &&
                   f.missionType != MISSION_RETURNING;
            return !busy;
        });
        if (busy) continue;
        // Set before the lead is looked at, so each raid gets its photos and altitude change at
        // most once, even if the lead is missing.
        r.complete = 1;
        if (!IsFlightIndex(r.leadFlight)) continue;
        const Flight& lead = gFlight[r.leadFlight];
        if (lead.missionType == MISSION_BOMBING_OPPORTUNITY || lead.missionType == MISSION_RECON) continue;
        TakeReconPhotos(r.leadFlight);
        const PlaneType* t = TypeOf(lead.planeType);
        // After a dive-bombing attack the followers are ordered above the lead's altitude.
        if (t != nullptr && t->planeClass == CLASS_DIVE_BOMBER) RaiseFollowerAltitude(raid);
    }
}

void RaiseFollowerAltitude(int32_t raid) {
    if (raid < 1 || raid >= kRaidSlots) return;
    // Takes the altitude of the flight in the slot of the raid's own number: at 12000 feet the
    // followers are ordered to 13000.
    const int32_t altitude = gFlight[raid].altitude + 1000;
    // Starts beyond the slots reserved for raid leads, and changes only flights that are following
    // another.
    for (int32_t i = kRaidSlots; i < kFlightSlots; ++i) {
        Flight& f = gFlight[i];
        if (f.raid == raid && f.moveMode == 2)
            f.orderedAltitude = static_cast<uint16_t>(std::min(altitude, 65535));
    }
}
