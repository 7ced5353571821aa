/*
 * Keeps flights and their planes linked between movement steps, and makes the choices that start
 * air combat and interceptions. A flight reaches its planes from firstPlane along nextPlane, and
 * planeCount must agree with that chain, so the relink functions rebuild both together. At the end
 * of a step the chain is repaired first, then the raid's lead is checked, then the counters are
 * eased. The combat check sights enemies while it weighs them and passes the one drawn to
 * AirAttack. FormInterceptFlight takes ready planes from a group, chains them into a new flight
 * and sets it against one enemy.
 */
#include "game/sim/air/flight_services.h"

#include "game/sim/air/attrition.h"

#include <cstdlib>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/control_mode.h"

namespace {

// Appends planes to a flight's chain in the order given.
struct ChainBuilder {
    int32_t flight;
    // Zero means nothing has been added yet, so slot 0 can't serve as a link.
    int32_t last = 0;
    int16_t count = 0;
    void Add(int32_t plane) {
        // firstPlane is written only for the first plane added. A caller that may add none has to
        // clear it beforehand, or the old chain head stays.
        if (last == 0)
            gFlight[flight].firstPlane = static_cast<uint16_t>(plane);
        else
            gPlane[last].nextPlane = static_cast<uint16_t>(plane);
        // Ending the chain at each new plane drops its old link and lets a caller stop after any
        // Add.
        gPlane[plane].nextPlane = 0;
        last = plane;
        ++count;
    }
};

uint32_t PlaneBound() {
    // The smaller of the two bounds, so a count above the table size can't lead past its end.
    return gPlaneCount < static_cast<uint32_t>(kPlaneSlots) ? gPlaneCount : kPlaneSlots;
}

// Chains the flight's planes above ready in table order (the minute's lists spare a scan of the table).
void ChainPlanesAboveReady(ChainBuilder& chain, int32_t flight) {
    ForEachFlightPlaneSlot(flight, PlaneBound(), [&](uint32_t i) {
        if (gPlane[i].flight == flight && gPlane[i].status > PLANE_READY) chain.Add(static_cast<int32_t>(i));
        return true;
    });
}

bool Fighting(uint16_t planeClass) {
    return planeClass == CLASS_FIGHTER || planeClass == CLASS_FIGHTER_BOMBER ||
           planeClass == CLASS_NIGHT_FIGHTER || planeClass == CLASS_JET_FIGHTER;
}

bool BombingMission(uint16_t mission) {
    return mission == MISSION_BOMBING || mission == MISSION_BOMBING_OPPORTUNITY;
}

// One enemy flight in the draw: weight is its share of the chances, diff its height difference in
// feet, and above tells which of the two nearest differences it is held against.
struct Candidate {
    int32_t flight;
    int32_t weight;
    int32_t diff;
    bool above;
};
// Scratch space shared by all calls and refilled from entry 0, so one choice has to finish before
// another begins.
Candidate gCandidates[kFlightSlots];

} // namespace

// A doctrine outside 0..5 gets 1000 feet. Doctrine 2 against a target at 15000 feet gives 17500.
int32_t DoctrineAltitudeMargin(int32_t doctrine) {
    constexpr int32_t kMargin[6] = {1000, 1500, 2500, 1000, 2000, 1000};
    return doctrine >= 0 && doctrine < 6 ? kMargin[doctrine] : kMargin[0];
}

// An alert type out of range means no delay, as type 0 does.
int32_t AlertTakeOffDelay(int32_t alertType) {
    constexpr int32_t kDelay[6] = {0, 240, 60, 15, 5, 1};
    return alertType >= 0 && alertType < 6 ? kDelay[alertType] : 0;
}

namespace {

// The head is cleared first because a flight with no plane above ready adds nothing, and must end
// with an empty chain and a count of 0.
void Rechain(int32_t flight) {
    ChainBuilder chain{flight};
    gFlight[flight].firstPlane = 0;
    ChainPlanesAboveReady(chain, flight);
    gFlight[flight].planeCount = chain.count;
}

// An invalid plane type gives 0, which makes the upkeep release any plane with fuel left.
int32_t HalfFuel(const Flight& f) {
    return IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].fuel / 2 : 0;
}

void ResetStepCounters(Flight& f) {
    f.attacksThisMinute = 0;
    // A fifth wears off each step, and the cast drops the fraction so that small values reach
    // zero: 10, 8, 6, 4, 3, 2, 1, 0.
    f.disruption = static_cast<int16_t>(f.disruption * 0.8);
}

} // namespace

// The walk stops at the first plane that has changed flight or fallen back to ready, so a break
// shows up as a short count. If the fifth of 12 planes has left, the walk finds 4, and the rebuild
// then chains the 11 that remain.
void RelinkFlightPlanes(int32_t flight) {
    if (!IsFlightIndex(flight) || gPlane == nullptr) return;
    int32_t n = 0;
    ForEachChainPlane(flight, [&](int32_t, Plane&) { ++n; });
    if (n != gFlight[flight].planeCount) Rechain(flight);
}

// Splits planes by status: flight a receives its own planes above ready, flight b its own planes
// exactly at ready. ForEachChainPlane stops at a ready plane, so b's chain can't be walked with it
// until their status rises.
void RelinkFlightAircraft(int32_t a, int32_t b) {
    if (!IsFlightIndex(a) || !IsFlightIndex(b) || gPlane == nullptr) return;
    ChainBuilder chainA{a}, chainB{b};
    gFlight[a].firstPlane = gFlight[b].firstPlane = 0;
    gFlight[a].planeCount = gFlight[b].planeCount = 0;
    ChainPlanesAboveReady(chainA, a);
    // Called with one flight twice, only its planes above ready are chained.
    if (b != a) {
        ForEachFlightPlaneSlot(b, PlaneBound(), [&](uint32_t i) {
            if (gPlane[i].flight == b && gPlane[i].status == PLANE_READY) chainB.Add(static_cast<int32_t>(i));
            return true;
        });
    }
    gFlight[a].planeCount = chainA.count;
    // With one flight passed twice chainB is empty, and writing its count would wipe out the one
    // just stored.
    if (b != a) gFlight[b].planeCount = chainB.count;
}

// Frees the slot unless the flight has planes and its group has some assigned, taking off or
// flying. The group's counts decide, not the status of this flight's own planes, and a flight
// without a valid group is released even if planeCount is above 0.
void ReleaseEmptyFlight(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    bool groupAloft = false;
    if (IsGroupIndex(f.group)) {
        TallyGroupPlanes(f.group);
        const Group& g = gGroup[f.group];
        groupAloft = PlanesByStatus(g, PLANE_ASSIGNED) > 0 || PlanesByStatus(g, PLANE_TAKING_OFF) > 0 ||
                     PlanesByStatus(g, PLANE_FLYING) > 0;
    }
    if (f.planeCount > 0 && groupAloft) return;
    // Position -1 takes the flight out of combat reach, and type 0 makes the speed and lead passes
    // skip it.
    gFlightPos[flight].x = gFlightPos[flight].y = -1;
    f.planeType = 0;
    f.planeCount = 0;
}

void EndStepUpkeep(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const int32_t half = HalfFuel(f);
    ForEachChainPlane(flight, [&](int32_t, Plane& p) {
        // Planes above half of the type's fuel become free to engage again. With a full load of
        // 300, a plane at 151 is released and one at 150 keeps its flag.
        if (p.fuel > half) p.engaged = 0;
    });
    ResetStepCounters(f);
}

void EndStepLinksAndUpkeep(int32_t flight) {
    if (!IsFlightIndex(flight) || gPlane == nullptr) {
        // Each of the three checks its own arguments. Without a plane table the lead check and the
        // counters still run for a valid flight.
        RelinkFlightPlanes(flight);
        CheckRaidLead(flight);
        EndStepUpkeep(flight);
        return;
    }
    // One walk of the chain counts it and finds whether the upkeep would release any plane: while
    // the chain holds its count and the lead check changes nothing, the upkeep's walk would see the
    // same chain, fuel and type.
    Flight& f = gFlight[flight];
    const int32_t half = HalfFuel(f);
    int32_t n = 0;
    bool release = false;
    ForEachChainPlane(flight, [&](int32_t, Plane& p) {
        ++n;
        release |= p.engaged != 0 && p.fuel > half;
    });
    // Compared before Rechain, which overwrites planeCount.
    const bool rechained = n != f.planeCount;
    if (rechained) Rechain(flight);
    // CheckRaidLead has to stand first: the other two operands may cut the evaluation short, and
    // the lead must be checked in every step.
    if (CheckRaidLead(flight) || rechained || release)
        EndStepUpkeep(flight);
    else
        ResetStepCounters(f);
}

void RefreshFlightSpeeds() {
    ForEachListedSlot(LiveFlightSlots(), kFlightSlots, [](int32_t i) {
        Flight& f = gFlight[i];
        if (f.planeCount < 1 || f.planeType < 1) return true;
        CalcFlightSpeed(i);
        // Counted down after CalcFlightSpeed, which thus still finds the present minute included.
        // The test keeps the unsigned value from wrapping to 255.
        if (f.fullSpeedMinutes > 0) f.fullSpeedMinutes = static_cast<uint8_t>(f.fullSpeedMinutes - 1);
        return true;
    });
}

// Acts for raids led by the flight whose slot number equals the raid's. A raid led from another
// slot is passed over.
void RefreshRaidSpeeds() {
    for (int32_t r = 0; r < kRaidSlots; ++r)
        if (gRaid[r].leadFlight == r && gFlight[r].planeCount > 0) SetRaidSpeed(r);
}

void UpdateWithLeadFlags() {
    ForEachListedSlot(LiveFlightSlots(), kFlightSlots, [](int32_t i) {
        Flight& f = gFlight[i];
        if (f.planeType < 1 || gFlightPos[i].side != 0) return true;
        // A flight in move mode 2 keeps the flag once it has met the lead, even if it later drifts
        // off. In other modes the flag is earned afresh on each pass.
        if (f.moveMode != 2) f.withLead = 0;
        if (!IsRaidIndex(f.raid) || gRaid[f.raid].night != 0) return true;
        const int32_t lead = gRaid[f.raid].leadFlight;
        if (!IsFlightIndex(lead)) return true;
        // Cell and altitude must match exactly. The lead compares equal to itself and so gets the
        // flag too.
        if (gFlightPos[i].x == gFlightPos[lead].x && gFlightPos[i].y == gFlightPos[lead].y &&
            f.altitude == gFlight[lead].altitude)
            f.withLead = 1;
        return true;
    });
}

void AirCombatCheck(int32_t flight) {
    const int32_t target = ChooseAirCombatTarget(flight);
    if (target >= 0) AirAttack(flight, target);
}

namespace {

// The day check of a fighting flight on the map, its reach drawn, out of line from the tests that
// most flights fail.
[[gnu::noinline]] int32_t ChooseDayCombatTarget(int32_t flight, int32_t draw) {
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    const PlaneType& type = gPlaneType[f.planeType];
    // The draw of 0..119 shortens the reach by up to about two cells: speed 400 and a draw of 40
    // give 6 plus the step factor.
    const int32_t reach = (type.speed - draw) / 60 + TickStepFactor();
    // Disruption is a chance out of 200: 50 gives up one check in four, 200 gives up each time.
    // Leaving here also means no enemy is sighted.
    if (Random(200) < f.disruption) return -1;

    int32_t count = 0;
    bool level = false;
    int32_t nearestBelow = -1, nearestAbove = -1;
    // The flight in reach, seen and weighed; the walk below reads only positions for the far ones.
    auto weigh = [&](int32_t i) {
        FlightPos& cp = gFlightPos[i];
        if (cp.side == pos.side) return;
        // A flight off the map or not yet placed is never in reach.
        if (cp.x < 1 || cp.y < 1) return;
        Flight& c = gFlight[i];
        if (c.planeType < 1 || c.planeCount < 1) return;
        // Sighting comes before the height and doctrine tests, so an enemy too high or too low to
        // attack is still detected and its estimated altitude corrected.
        if (c.detection < 2) {
            c.detection = 2;
            cp.hidden = 0;
        }
        c.estAltitude = c.altitude;
        const bool above = c.altitude > f.altitude;
        const int32_t diff = std::abs(static_cast<int32_t>(c.altitude) - f.altitude);
        if (c.altitude > type.maxAltitude) return;
        // The reach upward is less than the type's climb figure, downward up to 6000 feet. With a
        // climb of 2500, an enemy 2500 feet higher is refused.
        if (above ? diff >= type.climb : diff > 6000) return;
        // Doctrine 2 attacks upward only against a single plane.
        if (above && f.attackDoctrine == 2 && c.planeCount > 1) return;

        const uint16_t cls =
            IsPlaneTypeIndex(c.planeType) ? gPlaneType[c.planeType].planeClass : uint16_t{CLASS_FIGHTER};
        // Attacks already counted this minute lower the weight, which spreads attackers over
        // several targets. A close escort of 12 planes with 4 attacks weighs (12 - 4) * 6 = 48.
        const int32_t s = c.planeCount - c.attacksThisMinute;
        int32_t w = s > 0 ? s : 0;
        const bool fighter = cls == CLASS_FIGHTER || cls == CLASS_NIGHT_FIGHTER ||
                             (cls == CLASS_FIGHTER_BOMBER && !BombingMission(c.missionType));
        if (fighter) {
            if (c.missionType == MISSION_CLOSE_ESCORT)
                w *= 6;
            else if (f.attackDoctrine == 1 || f.attackDoctrine == 2)
                w *= 3;
        } else if (f.attackDoctrine == 3 || f.attackDoctrine == 4) {
            w *= 3;
        }
        // A candidate of weight 0 is stored as well, and its height still counts for the nearest
        // differences below.
        gCandidates[count++] = {i, w, diff, above};
        if (diff == 0) level = true;
        int32_t& nearest = above ? nearestAbove : nearestBelow;
        if (nearest < 0 || diff < nearest) nearest = diff;
    };
    // In reach is |dx| < reach and |dy| < reach: one unsigned compare each. Every test of weigh is a
    // read, so the order they run in does not matter; none is in reach when reach is below 1.
    // The walk creates no flight.
    const std::vector<uint16_t>* enemies = LiveEnemySlots(pos.side);
    if (reach >= 1) {
        const uint64_t span = 2 * static_cast<uint64_t>(reach) - 1;
        // Shifts the accepted offsets to start at 0. With reach 8 the span is 15: offsets -7..7
        // become 0..14, while -8 becomes -1 and wraps to a huge unsigned value.
        const int64_t bx = int64_t{reach} - 1 - pos.x, by = int64_t{reach} - 1 - pos.y;
        ForEachListedSlot(enemies, kFlightSlots, [&](int32_t i) {
            const FlightPos& cp = gFlightPos[i];
            if (static_cast<uint64_t>(cp.x + bx) < span && static_cast<uint64_t>(cp.y + by) < span) weigh(i);
            return true;
        });
    }

    int32_t total = 0;
    for (int32_t k = 0; k < count; ++k) {
        Candidate& c = gCandidates[k];
        const int32_t nearest = c.above ? nearestAbove : nearestBelow;
        // This needs a second pass, since the nearest differences are known only after the walk.
        // With the nearest higher enemy at 500 feet, one at 1500 stays and one at 1600 drops out.
        // If an enemy flies level, higher ones beyond 1000 feet drop out too.
        if (c.diff > nearest + 1000 || (level && c.above && c.diff > 1000)) c.weight = 0;
        total += c.weight;
    }
    // Weights 12, 0 and 36 give a draw of 0..47: below 12 picks the first, the rest the third.
    // With a total of 0 the draw is 0, no sum exceeds it, and the result is -1.
    const int32_t x = Random(static_cast<uint32_t>(total > 1 ? total : 1));
    int32_t sum = 0;
    for (int32_t k = 0; k < count; ++k) {
        sum += gCandidates[k].weight;
        if (sum > x) return gCandidates[k].flight;
    }
    return -1;
}

} // namespace

int32_t ChooseAirCombatTarget(int32_t flight) {
    // These early exits come before the random draw, so flights at night or off the map leave the
    // random sequence alone.
    if (gDaylight < 50 || !IsFlightIndex(flight)) return -1;
    const Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    if (!IsPlaneTypeIndex(f.planeType) || pos.x < 1 || pos.y < 1) return -1;
    // Every flight by day on the map draws its reach, whether or not it may fight.
    const int32_t draw = Random(120);
    if (!Fighting(gPlaneType[f.planeType].planeClass) || BombingMission(f.missionType) ||
        f.missionType == MISSION_RECON)
        return -1;
    return ChooseDayCombatTarget(flight, draw);
}

int32_t CalcFlightBestSkill(int32_t flight) {
    if (!IsFlightIndex(flight)) return 0;
    int32_t best = 0;
    ForEachChainPlane(flight, [&](int32_t, Plane& p) {
        if (p.status != PLANE_FLYING || gPilot == nullptr || !IsPilotIndex(p.pilot)) return;
        const Pilot& pilot = gPilot[p.pilot];
        // Fatigue takes off a quarter of its value in percent: skill 80 with fatigue 100 gives 75
        // * 80 / 100 = 60.
        const int32_t skill = (100 - pilot.fatigue / 4) * pilot.skill / 100;
        if (skill > best) best = skill;
    });
    gFlight[flight].bestSkill = static_cast<uint16_t>(best);
    return best;
}

int32_t PickNavAid(int32_t flight, int32_t distance) {
    if (!IsFlightIndex(flight)) return 0;
    // Low flight demands more range and high flight less: 50 is added at 10000 feet, 20 taken off
    // at 24000.
    const int32_t reach = distance + (20000 - gFlight[flight].altitude) / 200;
    int32_t planes = 0, successes = 0, chosen = -1, chosenEffect = -1;
    ForEachChainPlane(flight, [&](int32_t, Plane& p) {
        if (p.status != PLANE_FLYING) return;
        ++planes;
        for (int32_t s = 0; s < 10; ++s) {
            const int32_t d = p.devices[s];
            if (p.deviceCounts[s] == 0 || !IsDeviceIndex(d)) continue;
            const Device& dev = gDevice[d];
            if (dev.kind != DEV_NAVIGATION || dev.range < reach) continue;
            // The use is counted before the roll, so an aid that fails counts as used.
            gDeviceUseCount[d] += 1;
            if (Random(100) >= dev.effectiveness) continue;
            ++successes;
            if (dev.effectiveness > chosenEffect) {
                chosenEffect = dev.effectiveness;
                chosen = d;
            }
        }
    });
    if (planes == 0) return 0;
    // Successes are counted per device, so one plane with two working aids scores twice. Five
    // planes need 3 successes, but devices 55 and 56 are accepted on a single one.
    if (chosen >= 0 && (2 * successes >= planes || chosen == 55 || chosen == 56)) return chosen;
    return -1;
}

int32_t GetGroupDoctrine(int32_t group) {
    if (!IsGroupIndex(group)) return 0;
    const Group& g = gGroup[group];
    // A group's own doctrine wins. Zero means it follows its headquarters' setting for the plane
    // type.
    if (g.attackDoctrine != 0) return g.attackDoctrine;
    const int16_t hq = GetGroupHQ(group);
    if (!IsLocationIndex(hq) || !IsPlaneTypeIndex(g.planeType)) return 0;
    return gHQDoctrine[hq].doctrine[g.planeType];
}

void FormInterceptFlight(int32_t group, int32_t enemy) {
    if (!IsGroupIndex(group) || !IsFlightIndex(enemy) || gPlane == nullptr) return;
    // The slot is obtained before anything changes, so a failure leaves the group and its planes
    // untouched.
    const int32_t j = AllocFlight();
    if (j < 0) return;
    Group& g = gGroup[group];
    Flight& f = gFlight[j];
    const Flight& e = gFlight[enemy];
    f.group = static_cast<int16_t>(group);
    f.photoReport[0] = 0xFFFF;
    f.interceptLink = static_cast<uint16_t>(enemy);
    // In move mode 2 the leader is the flight to keep to, here the enemy itself.
    f.leader = static_cast<int16_t>(enemy);
    g.raidRole[0] = MISSION_INTERCEPT;
    f.detection = 0;
    f.planeCount = 0;
    f.minutesAloft = 0;
    f.missionType = MISSION_INTERCEPT;
    f.straggler = f.homeAirspace = f.engaged = f.lowFuelCount = f.damagedCount = 0;
    if (IsLocationIndex(g.base)) {
        f.legStartX = f.originX = gLocation[g.base].x;
        f.legStartY = f.originY = gLocation[g.base].y;
    }
    f.moveMode = 2;
    f.moveDelay = 0;
    f.radarDevice = 0;
    f.jamLevel = 0;
    f.planeType = g.planeType;
    f.specialLoad = g.specialLoad;
    f.attackDoctrine = static_cast<uint16_t>(GetGroupDoctrine(group));
    const PlaneType* type = IsPlaneTypeIndex(g.planeType) ? &gPlaneType[g.planeType] : nullptr;
    f.speed = static_cast<uint16_t>(type != nullptr ? type->cruiseSpeed : 0);
    f.fullSpeedMinutes = 0;
    RecountFlights();

    // The estimate is trusted only from 10000 feet up, otherwise the true altitude serves.
    // Doctrine 2 with an estimate of 18000 orders 20500, and the next line can raise that to
    // 25625.
    int32_t ordered =
        DoctrineAltitudeMargin(f.attackDoctrine) + (e.estAltitude > 9999 ? e.estAltitude : e.altitude);
    if (gYear >= 43 && e.detection < 2 && gDaylight < 50) ordered = static_cast<int32_t>(ordered * 1.25);
    if (ordered < 500) ordered = 500;
    f.orderedAltitude = static_cast<uint16_t>(ordered > 65535 ? 65535 : ordered);

    FlightPos& pos = gFlightPos[j];
    pos.x = pos.y = -1;
    pos.typeCode = type != nullptr ? type->picture : 0;
    pos.hidden = 0;
    pos.side = 1;
    f.idLevel = 2;

    const int32_t delay = GetReactionDelay(g.base) + g.launchDelay;
    const int32_t timer = AlertTakeOffDelay(g.alertType) + delay;
    Raid* raid = IsRaidIndex(e.raid) ? &gRaid[e.raid] : nullptr;
    // On entry the group's assigned count is the number of planes asked for. It is read once here,
    // as the planes below take on that same status.
    const int32_t wanted = PlanesByStatus(g, PLANE_ASSIGNED);
    const bool computer = gControlMode == 1 || gControlMode == 3;
    ChainBuilder chain{j};
    const uint32_t end = PlaneBound();
    // Plane 0 is the scratch record and never joins a chain.
    for (uint32_t i = 1; i < end; ++i) {
        if (chain.count >= wanted) {
            if (uint8_t* tally = PlanesByStatusRef(g, PLANE_ASSIGNED)) *tally = 0;
            break;
        }
        Plane& p = gPlane[i];
        if (p.group != group || p.status != PLANE_READY || p.planeType < 1) continue;
        if (gPilot != nullptr && IsPilotIndex(p.pilot) && p.planeType < kPlaneTypeSlots)
            gPilot[p.pilot].sorties = static_cast<uint16_t>(gPilot[p.pilot].sorties + 1);
        for (int32_t s = 0; s < 10; ++s) {
            if (IsDeviceIndex(p.devices[s]) && p.devices[s] > 0 &&
                gDevice[p.devices[s]].kind == DEV_AIRCRAFT_RADAR) {
                // The search ends at a plane's first radar, but later planes overwrite it, so the
                // flight keeps the radar of the last plane taken that has one.
                f.radarDevice = p.devices[s];
                break;
            }
        }
        if (g.specialLoad != 0 && g.tankSlot < 10) p.deviceCounts[g.tankSlot] = g.tankCount;
        // Tank count, base fuel and flight are all set before SetDropTankFuel is called for the
        // plane.
        p.fuel = type != nullptr ? type->fuel : 0;
        p.timer = static_cast<uint16_t>(timer < 0 ? 0 : timer);
        p.status = PLANE_ASSIGNED;
        p.flight = static_cast<uint16_t>(j);
        NotePlaneFlight(static_cast<int32_t>(i));
        p.lastAttacker = -1;
        chain.Add(static_cast<int32_t>(i));
        f.planeCount = chain.count;
        gSorties[1] += 1;
        gSortiesToday[1] += 1;
        if (raid != nullptr) raid->interceptorCount = static_cast<uint16_t>(raid->interceptorCount + 1);
        SetDropTankFuel(static_cast<int32_t>(i));
        // Against a lone plane of a raid that launched fewer than two, three interceptors are
        // enough. The ordered altitude keeps the margin of the earlier doctrine.
        if (computer && raid != nullptr && raid->planesLaunched < 2 && e.planeCount < 2 && chain.count == 3) {
            f.attackDoctrine = 3;
            break;
        }
    }
    // Recounts from the planes themselves, replacing the request that stood in the assigned count.
    TallyGroupPlanes(group);
    RecountFlight(j);
    // Assigned planes aren't flying yet, so the new flight starts with a best skill of 0.
    CalcFlightBestSkill(j);
}
