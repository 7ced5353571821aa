// The 1943/44 interception control and the detachment of a few interceptors
// from a flight already in the air.
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"
#include "game/ai/interception.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/splitting.h"

namespace {

constexpr int32_t kFirstAttackerType = 200;
constexpr int32_t kDirectBomber = 3, kBounceBomber = 4;

// Interceptors wanted per enemy plane, by night and weather zone (6 outside every zone).
constexpr int32_t kInterceptWeight[2][7] = {{3, 4, 4, 2, 3, 3, 1}, {1, 2, 2, 1, 1, 1, 1}};
// Nominal planes of a unit by UnitKind.
constexpr int32_t kGroupSizeNorm[9] = {36, 12, 4, 48, 32, 24, 12, 4, 48};

int32_t InterceptWeight(bool night, int32_t zone) {
    return kInterceptWeight[night ? 1 : 0][zone >= 0 && zone < 7 ? zone : 6];
}

int32_t ZoneRadio(int32_t zone) {
    return static_cast<int32_t>(
        std::min<uint32_t>(gRadioActivity[zone >= 0 && zone < kWeatherZones ? zone : 0], 1u << 30));
}

int32_t FlightClass(const Flight& f) {
    return f.planeType >= 1 && IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].planeClass : -1;
}

// Fatigue of each group, read once per call and only when a roll needs it.
// A group read keeps its value for the call. Pilots change only in a
// scramble, so a group first read later gives what a pass over all the
// pilots right after the last scramble would. Kept from call to call, a
// value is stamped with the call it was read in, so no call clears the table.
class FatigueList {
  public:
    void NewCall() {
        if (++call_ == 0) {
            entry_.fill({});
            call_ = 1;
        }
    }
    int32_t Of(int32_t group) {
        Entry& e = entry_[group];
        if (e.call != call_) {
            const Group& g = gGroup[group];
            e.value = g.planeType > 0 && g.arrivalDelay == 0
                          ? std::max<int32_t>(GetListedGroupFatigue(group), 0)
                          : 0;
            e.call = call_;
        }
        return e.value;
    }

  private:
    struct Entry {
        uint32_t call = 0;
        int32_t value = 0;
    };
    std::array<Entry, kGroupSlots> entry_{};
    uint32_t call_ = 0;
};

// The distance from each base to the nearest raid, worked out once per base
// until a scramble changes the flights; the raids measured are gathered once
// in that time too.
class NearestRaidList {
  public:
    int32_t From(int32_t base) {
        Entry& e = entry_[base];
        if (e.generation != generation_) {
            if (raidsGeneration_ != generation_) {
                GatherNearRaidSlots(raids_);
                raidsGeneration_ = generation_;
            }
            e = {generation_, DistanceToNearestRaidOf(raids_, gLocation[base].x, gLocation[base].y)};
        }
        return e.distance;
    }
    void FlightsChanged() {
        if (++generation_ == 0) {
            entry_.fill({});
            raidsGeneration_ = 0;
            generation_ = 1;
        }
    }

  private:
    struct Entry {
        uint32_t generation = 0;
        int32_t distance = 0;
    };
    std::array<Entry, kLocationSlots> entry_{};
    uint32_t generation_ = 1;
    std::vector<int16_t> raids_;
    uint32_t raidsGeneration_ = 0;
};

struct RaidFlight {
    int32_t index;
    int32_t raid;
    int32_t k; // the raid factor
    int32_t zone;
    int32_t px, py; // its position
    int32_t ax, ay; // where an interceptor aims
    int32_t dForm;  // from the raid's form-up point
    int32_t enemyClass;
    bool own; // over the attacker's airspace
};

// The first checks of a group that may go after a flight at all: they read
// neither the flight nor the generator. Gives the group's headquarters, or -1
// when the group may not.
int16_t MayIntercept(int32_t gi) {
    const Group& g = gGroup[gi];
    const int32_t cls = GroupPlaneClass(g);
    if (g.planeType < 1 || cls < 0 || g.arrivalDelay != 0) return -1;
    const int16_t hq = GetGroupHQ(gi);
    if (!IsLocationIndex(hq)) return -1;
    if (cls == CLASS_NIGHT_FIGHTER && gHour >= 5 && gHour <= 17) return -1;
    if (!IsLocationIndex(g.base) || !InMapBounds(gLocationPos[g.base].x, gLocationPos[g.base].y)) return -1;
    return gHQDoctrine[hq].computerControl != 0 ? hq : -1;
}

// A group that passed MayIntercept with what the first checks against each flight read of it,
// which holds while the list does.
struct Interceptor {
    int16_t group;
    int16_t hq;
    int32_t ceiling;
    int32_t experience;
    int32_t planesUp; // ready and flying
    bool mayFly;      // the defender's, and of a class that flies in this light
    int32_t takeOff;  // the alert's delay and the unit's own
    int32_t doctrine, maneuver, fuel;
    int32_t baseX, baseY;
};

// The groups that pass MayIntercept, ascending, with their headquarters.
// Between two scrambles the weighing changes only flights, so the list holds
// until the next scramble.
class InterceptorList {
  public:
    const std::vector<Interceptor>& Get() {
        if (!fresh_) {
            groups_.clear();
            for (int32_t gi = 0; gi < kGroupSlots; ++gi) {
                // Most slots are empty or the attacker's, which have no headquarters here: two
                // fields of the record pass them over.
                const Group& g = gGroup[gi];
                if (g.planeType < 1 || g.side == 0) continue;
                if (const int16_t hq = MayIntercept(gi); hq >= 0) groups_.push_back(Listed(gi, hq));
            }
            fresh_ = true;
        }
        return groups_;
    }
    void GroupsChanged() { fresh_ = false; }

  private:
    static Interceptor Listed(int32_t gi, int16_t hq) {
        const Group& g = gGroup[gi];
        const int32_t cls = GroupPlaneClass(g);
        const PlaneType& type = gPlaneType[g.planeType];
        const Location& base = gLocation[g.base];
        return {static_cast<int16_t>(gi),
                hq,
                type.maxAltitude,
                g.experience,
                PlanesByStatus(g, PLANE_READY) + PlanesByStatus(g, PLANE_FLYING),
                (cls == CLASS_NIGHT_FIGHTER || gDaylight >= 50) && g.side == 1,
                AlertTakeOffDelay(g.alertType) + g.launchDelay,
                gHQDoctrine[hq].doctrine[g.planeType],
                type.maneuver,
                type.fuel,
                base.x,
                base.y};
    }
    std::vector<Interceptor> groups_;
    bool fresh_ = false;
};

// Steps 3.1-3.9 for a group that passed MayIntercept.
bool Qualifies43(const Interceptor& in, const Flight& f) {
    if (f.estAltitude > in.ceiling) return false;
    if (in.experience < RandomFrom1(15) + 15) return false;
    if (!in.mayFly) return false;
    return in.planesUp > Random(4);
}

enum class Decision { Pass, Scramble };

// Steps 4-6.4 for a qualifying group: the send-or-not of the group against the flight.
Decision Weigh(const Interceptor& in, const RaidFlight& rf, bool night, bool nightScrambled,
               FatigueList& fatigue, NearestRaidList& nearestRaid, PatrolFlights& patrols) {
    const int32_t gi = in.group;
    const Group& g = gGroup[gi];
    const Flight& f = gFlight[rf.index];
    const Raid& r = gRaid[rf.raid];
    const int32_t flying = PlanesByStatus(g, PLANE_FLYING);
    if (!rf.own && flying > 0) patrols.Assign(gi, rf.index);
    const int32_t delay = in.takeOff + GetReactionDelay(g.base);

    const int32_t ready = PlanesByStatus(g, PLANE_READY);
    if (ready <= 6 * PlanesByStatus(g, PLANE_FUELLING) + 3 && !(g.kind == UNIT_SCHWARM && ready > Random(3)))
        return Decision::Pass;
    const int32_t dBase = MapDistance(rf.ax, rf.ay, in.baseX, in.baseY);
    const int32_t dFB = MapDistance(r.formUpX, r.formUpY, in.baseX, in.baseY);
    if (4 * static_cast<int64_t>(nearestRaid.From(g.base)) < dBase) return Decision::Pass;
    if (rf.dForm > 500 && 3 * delay + dFB > 600 && f.interceptLink > 0) return Decision::Pass;

    const int32_t doctrine = in.doctrine;
    const bool dayRaid = r.night == 0;
    if (dayRaid && r.planesLaunched > 1) {
        const int32_t reach = rf.dForm + 2 * dBase;
        if (doctrine == kDirectBomber && reach < 4 * delay + 450) return Decision::Pass;
        if (in.maneuver < 31 && reach < 4 * delay + 500) return Decision::Pass;
        if (doctrine == kBounceBomber && reach < 4 * delay + 400) return Decision::Pass;
        if (r.complete == 0 && dBase + rf.dForm < 3 * delay + 200 && rf.raid % 9 != gDay % 9)
            return Decision::Pass;
    }
    const int32_t enemyClass = rf.enemyClass;
    if ((doctrine == kDirectBomber || doctrine == kBounceBomber) &&
        (enemyClass == CLASS_FIGHTER || enemyClass == CLASS_RECON))
        return Decision::Pass;
    if (enemyClass == CLASS_FIGHTER && (f.missionType == MISSION_RETURNING || 5 * delay + dBase > in.fuel))
        return Decision::Pass;
    if (r.complete != 0 && (enemyClass == CLASS_FIGHTER || 2 * rf.dForm < 3 * delay + dBase))
        return Decision::Pass;

    // A unit of a kind outside the table has no nominal size to weigh.
    if (g.kind >= std::size(kGroupSizeNorm)) return Decision::Pass;
    const int32_t q = ready / kGroupSizeNorm[g.kind];
    const int32_t spirit = Random(g.morale);
    if (spirit < Random(static_cast<uint32_t>(100 * q))) return Decision::Pass;
    const int32_t spirit2 = Random(g.morale);
    if (spirit2 < Random(static_cast<uint32_t>(fatigue.Of(gi)))) return Decision::Pass;
    int32_t reach = Random(g.experience) + in.fuel;
    if (rf.dForm > 300) reach += 100;
    if (rf.dForm > 350 && f.taskDone != 0) reach += 50;

    bool lastRule = false;
    if (g.alertType > 3) {
        if (dBase < reach) return Decision::Scramble;
        lastRule = dFB < reach;
    } else if (g.alertFlag != 0 && ZoneRadio(rf.zone) < 15) {
        lastRule = true;
    } else if (night) {
        lastRule = (dBase < 200 || dFB < 200) && !rf.own && f.interceptLink == 0 && !nightScrambled;
    } else {
        lastRule = false; // by day a group on longer alert stays down
    }
    if (!lastRule) return Decision::Pass;
    return dBase < reach || (dFB < reach && dBase < 2 * reach) ? Decision::Scramble : Decision::Pass;
}

// Step 2: the raid flight's factor and whether it is one to react to; false passes it over.
bool ReadRaidFlight(int32_t i, bool night, RaidFlight& rf) {
    const Flight& f = gFlight[i];
    const FlightPos& pos = gFlightPos[i];
    if (f.planeType < kFirstAttackerType || (pos.x <= 0 && pos.y <= 0) || !IsRaidFlightTarget(i))
        return false;
    rf = RaidFlight{};
    rf.index = i;
    rf.raid = f.raid;
    const Raid& r = gRaid[f.raid];
    const Flight& lead = gFlight[RaidLeadFlight(f.raid)];
    rf.px = pos.x;
    rf.py = pos.y;
    rf.k = r.planesLaunched / 50 + 1;
    if (i < kRaidSlots && r.night == 0) rf.k *= 4;
    rf.zone = GetWeatherZone(pos.x, pos.y);
    const int32_t weight = InterceptWeight(night, rf.zone);
    if (r.complete != 0) rf.k *= weight;
    if (r.planesLaunched < 2 && (f.interceptLink > 0 || rf.raid % 4 != gDay % 4)) return false;
    if (f.planeCount < 1 || f.interceptLink >= weight * f.planeCount * rf.k) return false;
    if (pos.side != 0 || f.straggler != 0 || f.detection == 0) return false;
    if (lead.missionType < MISSION_BOMBING || lead.missionType > MISSION_RECON) {
        if (lead.detection >= 2 || Random(100) >= 3) return false;
    }
    rf.dForm = MapDistance(pos.x, pos.y, r.formUpX, r.formUpY);
    if (f.taskDone != 0 || lead.taskDone != 0 || f.missionType == MISSION_RETURNING) {
        GetFlightMidpoint(i, &rf.ax, &rf.ay);
    } else {
        rf.ax = pos.x;
        rf.ay = pos.y;
    }
    rf.own = IsAttackerAirspace(pos.x, pos.y);
    rf.enemyClass = FlightClass(f);
    return true;
}

} // namespace

void AIIntercept() {
    PushDStack("@In AIIntercept%4514@");
    // Each raid flight's airspace test reads the airfield grid; scrambles move no place.
    const AirspaceScope airspace;
    const bool night = gDaylight <= 49;
    static FatigueList fatigue;
    fatigue.NewCall();
    static NearestRaidList nearestRaid;
    nearestRaid.FlightsChanged();
    static PatrolFlights patrols;
    patrols.FlightsChanged();
    static InterceptorList interceptors;
    interceptors.GroupsChanged();
    bool nightScrambled = false;
    // A raid flight has a type, so only the live slots are read; a scramble's new flight joins the list.
    SlotWalk slots(LiveFlightSlots());
    for (int32_t i = slots.Next(0); i < kFlightSlots; i = slots.Next(i)) {
        // Filled only for a slot that holds a raid flight.
        RaidFlight rf;
        if (!ReadRaidFlight(i, night, rf)) continue;
        const Flight& f = gFlight[i];
        const Raid& r = gRaid[rf.raid];
        const std::vector<Interceptor>& groups = interceptors.Get();
        for (size_t k = 0; k < groups.size();) {
            // Read before any scramble rebuilds the list.
            const Interceptor& in = groups[k++];
            const int32_t gi = in.group;
            if (!Qualifies43(in, f)) continue;
            if (Weigh(in, rf, night, nightScrambled, fatigue, nearestRaid, patrols) != Decision::Scramble)
                continue;
            if (f.planeCount < 1) continue;
            ScrambleGroupAgainst(gi, i);
            nearestRaid.FlightsChanged();
            patrols.FlightsChanged();
            // A scramble may change any group: the rest are read afresh, from the next index on.
            interceptors.GroupsChanged();
            const std::vector<Interceptor>& fresh = interceptors.Get();
            k = static_cast<size_t>(
                std::upper_bound(fresh.begin(), fresh.end(), gi,
                                 [](int32_t g, const Interceptor& e) { return g < e.group; }) -
                fresh.begin());
            if (gDaylight < 50) nightScrambled = true;
            if (r.interceptorCount > f.estStrength / rf.k) break;
        }
    }
    PopDStack();
}

void DetachInterceptors(int32_t source, int32_t enemy) {
    if (source < 1 || !IsFlightIndex(source) || !IsRaidFlightTarget(enemy) || gPlane == nullptr) return;
    const int32_t n = AllocFlight();
    if (n < 0) return;
    Flight& s = gFlight[source];
    Flight& e = gFlight[enemy];
    const int32_t most = gDaylight < 50 ? 2 : 3;
    int32_t moved = 0;
    const uint32_t end = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    ForEachFlightPlaneSlot(source, end, [&](uint32_t u) {
        Plane& p = gPlane[u];
        if (p.flight != source || p.status < PLANE_READY || !IsPlaneTypeIndex(p.planeType)) return true;
        if (p.fuel <= gPlaneType[p.planeType].fuel / 2) return true;
        p.flight = static_cast<uint16_t>(n);
        NotePlaneFlight(static_cast<int32_t>(u));
        return ++moved < most;
    });
    if (moved == 0) return;

    e.interceptLink = static_cast<uint16_t>(std::min(e.interceptLink + moved, 65535));
    if (s.moveMode == 2 && IsFlightIndex(s.leader) && gFlight[s.leader].interceptLink >= moved)
        gFlight[s.leader].interceptLink = static_cast<uint16_t>(gFlight[s.leader].interceptLink - moved);
    s.plotStrength = static_cast<int16_t>(std::max(0, s.plotStrength - moved));
    RelinkSplit(source, n);

    Flight& d = gFlight[n];
    d.planeType = s.planeType;
    RecountFlights();
    d.plotStrength = static_cast<int16_t>(moved);
    d.group = s.group;
    d.raid = s.raid;
    NoteFlightRaid(n);
    d.attackDoctrine = s.attackDoctrine;
    d.detection = s.detection;
    d.idLevel = s.idLevel;
    d.disruption = s.disruption;
    d.straggler = s.straggler;
    d.fullSpeedMinutes = s.fullSpeedMinutes;
    d.specialLoad = s.specialLoad;
    d.photoReport[0] = 0xFFFF;
    const FlightPos& from = gFlightPos[source];
    CopyPosition(source, n, from.side == 0 ? 1 : 0);
    d.legStartX = d.legEndX = from.x;
    d.legStartY = d.legEndY = from.y;
    d.altitude = s.altitude;
    const int32_t above = (e.estAltitude > 9999 ? e.estAltitude : e.altitude) + 1500;
    d.orderedAltitude = static_cast<uint16_t>(std::min(above, 65535));
    d.taskDone = 0;
    d.movePoints = 0;
    d.stepCost = kFeetPerCell;
    d.moveMode = 2;
    d.leader = static_cast<int16_t>(enemy);
    SetSplitSpeeds(n, source);
    InterceptFlight(n, enemy);
}
