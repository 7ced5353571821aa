/*
 * Owns the raid and flight tables: it hands out and frees slots, recounts the planes of a flight,
 * and works out each flight's altitude and speed. Planes point to their flight, and RecountFlight
 * rebuilds a flight's count from those links, so the links decide and the count follows. While a
 * scope object is held, lists of linked planes and live slots replace scans of the tables; outside
 * it the list getters return null and the callers here scan instead. Whatever links a plane or
 * fills a slot during a scope must note it, or the lists miss it. SetRaidSpeed works on the speeds
 * CalcFlightSpeed has stored.
 */
#include "game/data/raids_flights.h"

#include <algorithm>
#include <cstring>

#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/owner_lists.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/screen_calls.h"

Raid gRaid[kRaidSlots];
Flight gFlight[kFlightSlots];
FlightPos gFlightPos[kFlightSlots];
FlightPos gFlightPosPrev[kFlightSlots];
uint32_t gFlightCount;

const char* const kRaidKindNames[6] = {
    "",
    "Bombing Mission",
    "Night Bombing Mission",
    "Recon Mission",
    "Fighter Sweep",
    "Night Intruder Mission",
};

namespace {

// A chain without repeats has fewer links than this, so the limit cuts off only loops. A looping
// chain then visits planes repeatedly, which is harmless to callers that take a least or a most
// but would spoil a sum.
constexpr int32_t kMaxChain = 50000;

// Calls fn for each flying plane of the flight's chain; a chain that loops is cut off.
template <typename Fn> void ForEachFlyingPlane(int32_t flight, Fn fn) {
    if (gPlane == nullptr) return;
    int32_t i = gFlight[flight].firstPlane;
    for (int32_t steps = 0; i >= 1 && i < kPlaneSlots && steps < kMaxChain; ++steps) {
        const Plane& p = gPlane[i];
        // A plane released from the flight may still sit in its chain, so the link is checked
        // here; the walk still passes through it to reach the planes behind.
        if (p.status == PLANE_FLYING && p.flight == flight) fn(p);
        i = p.nextPlane;
    }
}

bool HasPlanes(const Flight& f) {
    return f.planeType >= 1 && f.planeCount >= 1;
}

// Plane slots by flight. Noting a plane under a new flight does not take it off the old one's
// list, so readers must check the plane's own link.
ScopedOwnerLists<uint32_t, kFlightSlots> gFlightPlaneLists;
// One list: the slots that may hold a flight with a type or planes.
ScopedOwnerLists<uint16_t, 1> gLiveFlights;
// Of those, by the side (0, 1) they may be enemies of: a slot of the other side or of neither, or
// one handed out in the scope, whose side may be set after it is noted.
ScopedOwnerLists<uint16_t, 2> gLiveEnemies;

void NoteLiveFlight(int32_t flight) {
    gLiveFlights.Note(0, static_cast<uint16_t>(flight));
    gLiveEnemies.Note(0, static_cast<uint16_t>(flight));
    gLiveEnemies.Note(1, static_cast<uint16_t>(flight));
}

} // namespace

FlightPlaneScope::FlightPlaneScope() {
    gFlightPlaneLists.Open();
}

FlightPlaneScope::~FlightPlaneScope() {
    gFlightPlaneLists.Close();
}

// Call this after the plane's flight is set, since the link is read from the table. Plane 0 is
// refused because index 0 ends a chain.
void NotePlaneFlight(int32_t plane) {
    if (plane < 1 || plane >= kPlaneSlots || gPlane == nullptr) return;
    const uint16_t f = gPlane[plane].flight;
    if (f >= 1) gFlightPlaneLists.Note(f, static_cast<uint32_t>(plane));
}

const std::vector<uint32_t>* FlightPlaneList(int32_t flight) {
    // Slot 0 stands for no flight: its planes are whatever was released, so it is scanned.
    if (!gFlightPlaneLists.InScope() || gPlane == nullptr || flight < 1 || flight >= kFlightSlots)
        return nullptr;
    return &gFlightPlaneLists.List(flight, [](auto add) {
        // Slots above the table's top are blank: their flight is 0.
        const uint32_t top = PlaneTableTop();
        const uint16_t* flights = LivePlaneKeys().flight;
        for (uint32_t i = 1; i < top;) {
            // Most planes are in no flight: eight keys at a time are passed over while all are 0.
            if (i + 8 <= top) {
                // Eight 16-bit links fill these two words. If any is set, the scan moves on by one
                // slot and tries again: with only slot 13 linked, slots 1 to 8 are skipped at
                // once, 9 to 13 are taken singly, and skipping resumes at 14.
                uint64_t keys[2];
                std::memcpy(keys, flights + i, sizeof keys);
                if ((keys[0] | keys[1]) == 0) {
                    i += 8;
                    continue;
                }
            }
            if (flights[i] >= 1) add(flights[i], i);
            ++i;
        }
    });
}

LiveFlightScope::LiveFlightScope() {
    // The live list opens first and closes last, because LiveEnemySlots dereferences the result of
    // LiveFlightSlots whenever its own list is in scope.
    gLiveFlights.Open();
    gLiveEnemies.Open();
}

LiveFlightScope::~LiveFlightScope() {
    gLiveEnemies.Close();
    gLiveFlights.Close();
}

const std::vector<uint16_t>* LiveFlightSlots() {
    if (!gLiveFlights.InScope()) return nullptr;
    // The four-byte read below covers exactly the type and the count, so the two fields must stay
    // adjacent. The next check keeps the four-slot step from running past the table.
    static_assert(offsetof(Flight, planeCount) == offsetof(Flight, planeType) + 2);
    static_assert(kFlightSlots % 4 == 0);
    return &gLiveFlights.List(0, [](auto add) {
        auto consider = [&](int32_t i) {
            // Type and count read as one word: most slots have neither.
            uint32_t both;
            std::memcpy(&both, &gFlight[i].planeType, sizeof both);
            // A nonzero word only rules out blank slots; a negative field would make it nonzero
            // too, so both fields are still tested.
            if (both != 0 && (gFlight[i].planeType >= 1 || gFlight[i].planeCount >= 1))
                add(0, static_cast<uint16_t>(i));
        };
        // Four slots a step, in order: the scan runs once a minute over every slot.
        for (int32_t i = 0; i < kFlightSlots; i += 4) {
            consider(i);
            consider(i + 1);
            consider(i + 2);
            consider(i + 3);
        }
    });
}

const std::vector<uint16_t>* LiveEnemySlots(int32_t side) {
    if (!gLiveEnemies.InScope()) return nullptr;
    if (side < 0 || side > 1) return LiveFlightSlots();
    // Made from the live slots, which hold every slot with a type.
    const std::vector<uint16_t>& live = *LiveFlightSlots();
    return &gLiveEnemies.List(side, [&live](auto add) {
        for (const uint16_t i : live) {
            if (gFlight[i].planeType < 1) continue;
            // Side 0 goes on list 1 only, side 1 on list 0 only, and any other value on both.
            const int16_t own = gFlightPos[i].side;
            if (own != 0) add(0, i);
            if (own != 1) add(1, i);
        }
    });
}

// Index of the first listed slot above the given one, or the list's size if there is none. The
// list must be ascending: in 3, 7, 9, seeking after 7 gives 2 and after 9 gives 3.
size_t SlotWalk::Seek(int32_t after) const {
    const auto at = std::upper_bound(slots_->begin(), slots_->end(), after,
                                     [](int32_t a, uint16_t slot) { return a < slot; });
    return static_cast<size_t>(at - slots_->begin());
}

// A raid is free while its lead group is below 1, which covers both a zeroed slot and the -1 left
// by FreeRaid. Slot 0 is never handed out; -1 means the table is full.
int16_t FirstFreeRaid() {
    for (int32_t r = 1; r < kRaidSlots; ++r)
        if (gRaid[r].leadGroup < 1) return static_cast<int16_t>(r);
    return -1;
}

// The new slot has lead group 0 and so still counts as free. The caller must set the lead group
// before allocating again, or it gets the same slot.
int16_t AllocRaid() {
    const int16_t r = FirstFreeRaid();
    if (r < 0) return -1;
    std::memset(&gRaid[r], 0, sizeof(Raid));
    gRaid[r].singlePlane = 1;
    return r;
}

int32_t FreeRaid(int32_t raid) {
    if (!IsRaidIndex(raid)) return 0;
    Raid& r = gRaid[raid];
    // The target's mark must be cleared before the next line overwrites the target's index.
    if (IsLocationIndex(r.primaryTarget)) gLocation[r.primaryTarget].targeted = 0;
    r.leadGroup = r.leadFlight = r.secondaryTarget = r.primaryTarget = -1;
    r.targetX = r.targetY = r.secondaryX = r.secondaryY = r.patrolX = r.patrolY = -1;
    r.inbound1X = r.inbound1Y = r.inbound2X = r.inbound2Y = r.inbound3X = r.inbound3Y = -1;
    r.outbound1X = r.outbound1Y = r.outbound2X = r.outbound2Y = r.outbound3X = r.outbound3Y = -1;
    r.startHour = 0;
    r.startMinuteOfHour = 0;
    r.altitude = 0;
    r.interceptorCount = 0;
    r.planningHQ = 0;
    r.singlePlane = 1;
    std::memset(r.committedByType, 0, sizeof r.committedByType);
    return 0;
}

// Takes the first slot without a type and blanks it. The recount leaves an accepted slot with type
// 0 and position -1, so until the caller sets a type the next call would return it again. A slot
// that still counts planes after the recount is passed over; -1 means none was found.
int16_t AllocFlight() {
    for (int32_t f = kFirstFreeFlight; f < kFlightSlots; ++f) {
        if (gFlight[f].planeType >= 1) continue;
        std::memset(&gFlight[f], 0, sizeof(Flight));
        std::memset(&gFlightPos[f], 0, sizeof(FlightPos));
        // Releases any plane still pointing at the slot.
        RecountFlight(f);
        if (gFlight[f].planeCount == 0) {
            // The caller gives the slot its type.
            NoteLiveFlight(f);
            return static_cast<int16_t>(f);
        }
    }
    return -1;
}

// Sets gFlightCount to one past the highest flight that has planes and a position, as a bound for
// loops rather than a tally: with only slots 205 and 240 in use it becomes 241. Both searches run
// from the top down and stop at the first match.
void RecountFlights() {
    gFlightCount = 0;
    if (const std::vector<uint16_t>* live = LiveFlightSlots()) {
        // A flight with planes has a type: the live slots hold it.
        for (auto it = live->rbegin(); it != live->rend() && *it >= 1; ++it) {
            const FlightPos& p = gFlightPos[*it];
            if (HasPlanes(gFlight[*it]) && p.x >= 1 && p.y >= 1) {
                gFlightCount = static_cast<uint32_t>(*it) + 1;
                return;
            }
        }
        return;
    }
    for (int32_t f = kFlightSlots - 1; f >= 1; --f) {
        const FlightPos& p = gFlightPos[f];
        if (HasPlanes(gFlight[f]) && p.x >= 1 && p.y >= 1) {
            gFlightCount = static_cast<uint32_t>(f) + 1;
            return;
        }
    }
}

// Rebuilds the flight's type from its group and its count from the planes linked to it. Linked
// planes of another unit or another type are released, so a group that changed its type loses its
// old planes from the flight.
void RecountFlight(int32_t flight) {
    if (flight < 1 || flight >= kFlightSlots) return;
    Flight& f = gFlight[flight];
    f.planeCount = 0;
    const Group* g = IsGroupIndex(f.group) ? &gGroup[f.group] : nullptr;
    if (f.missionType >= 13) {
        // Without a valid group or base the names become empty strings, so the message still gets
        // two printable arguments.
        const char* unit = g != nullptr ? g->name : "";
        const char* base = g != nullptr && IsLocationIndex(g->base) ? gLocation[g->base].name : "";
        ShowMapMessage(flight, 0, "%.20s heading for %.20s airfield%441@", unit, base);
        f.missionType = MISSION_RETURNING;
        SendFlightHome(flight);
    }
    f.planeType = g != nullptr ? g->planeType : static_cast<int16_t>(0);
    if (gPlane != nullptr) {
        const uint32_t n = gPlaneCount <= static_cast<uint32_t>(kPlaneSlots) ? gPlaneCount : kPlaneSlots;
        ForEachFlightPlaneSlot(flight, n, [&](uint32_t i) {
            Plane& p = gPlane[i];
            // Planes below assigned status or without a type are neither counted nor released;
            // their link stays as it is.
            if (p.flight != flight || p.status < PLANE_ASSIGNED || p.planeType < 1) return true;
            // A detachment of 0 means the unit never had one.
            const bool ownUnit =
                p.group == f.group || (g != nullptr && g->detachment >= 1 && p.group == g->detachment);
            if (ownUnit && p.planeType == f.planeType) {
                ++f.planeCount;
            } else {
                // Both assignments also update the compact plane copy. The chain link is left
                // alone, which is why chain walks compare each plane's flight.
                p.status = PLANE_READY;
                p.flight = 0;
            }
            return true;
        });
    }
    // Type 0 lets AllocFlight reuse the slot, and the -1 position keeps it out of RecountFlights.
    if (f.planeCount == 0) {
        f.planeType = 0;
        gFlightPos[flight].x = -1;
        gFlightPos[flight].y = -1;
        gMapCacheKey = 0xFFFFFFFFu;
    } else {
        NoteLiveFlight(flight);
    }
}

// The link field has two uses: in an intercepting flight it names the target, while in the target
// it receives the number of interceptors. Two side 1 flights of 8 and 12 planes linked to this
// flight store 20 here.
void CountInterceptors(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    int32_t sum = 0;
    for (int32_t f = 200; f < kFlightSlots; ++f) {
        const Flight& other = gFlight[f];
        if (HasPlanes(other) && other.interceptLink == flight && gFlightPos[f].side == 1)
            sum += other.planeCount;
    }
    gFlight[flight].interceptLink = static_cast<uint16_t>(sum);
}

// Moves the flight toward its ordered altitude for one time step, within what its type and its
// most damaged flying plane can reach.
void ClimbFlight(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    if (!IsPlaneTypeIndex(f.planeType)) return;
    const PlaneType& type = gPlaneType[f.planeType];
    if (f.missionType == MISSION_INTERCEPT && IsFlightIndex(f.leader)) {
        constexpr int32_t kDoctrineOffset[8] = {500, 500, 2000, 900, 2000, 900, 500, 500};
        Flight& target = gFlight[f.leader];
        // The guess is stored in the target, so later interceptors work from the same estimate.
        if (target.estAltitude == 0) target.estAltitude = static_cast<uint16_t>(RandomFrom1(20) * 1000);
        const int32_t offset = f.attackDoctrine < 8 ? kDoctrineOffset[f.attackDoctrine] : 500;
        // A poorly identified target is taken at its estimate plus 1000, a better known one at its
        // true altitude. Doctrine 2 against an estimate of 12000 at identification level 1 orders
        // 2000 + 13000 = 15000.
        const int32_t seen = target.idLevel < 2 ? target.estAltitude + 1000 : target.altitude;
        f.orderedAltitude = static_cast<uint16_t>(offset + seen);
    }
    int32_t ceiling = static_cast<int32_t>(type.maxAltitude * 1.1);
    const bool bomberTask = f.missionType == MISSION_BOMBING ||
                            f.missionType == MISSION_BOMBING_OPPORTUNITY ||
                            f.missionType == MISSION_PATHFINDER;
    // Bombers that have yet to do their task get a lower ceiling: a maximum altitude of 20000
    // gives 22000, cut to 19800.
    if (bomberTask && f.taskDone == 0) ceiling = static_cast<int32_t>(ceiling * 0.9);
    int32_t altitude = f.altitude;
    const double high = 0.9 * ceiling;
    if (altitude > high) {
        // Above nine tenths of the ceiling the altitude is drawn anew. With a ceiling of 22000 and
        // an altitude of 21000, high is 19800 and the result is 19800 plus Random(1201). That
        // result becomes the ceiling from which damage is subtracted below.
        const uint32_t n = static_cast<uint32_t>(altitude - high) + 1;
        altitude = static_cast<int32_t>(high + Random(n));
        ceiling = altitude;
    }
    // Climbing takes time, but a flight above its ordered altitude drops to it at once.
    if (altitude < f.orderedAltitude) altitude += type.climb * gTimeStep;
    if (altitude > f.orderedAltitude) altitude = f.orderedAltitude;

    int32_t second = 65000;
    ForEachFlyingPlane(flight, [&](const Plane& p) {
        // Each point of damage costs 100 of altitude and the lowest limit holds for the whole
        // flight: under a ceiling of 22000, a plane with 30 damage holds it to 19000.
        const int32_t limit = ceiling - 100 * p.damage;
        if (limit >= 0 && limit < second) second = limit;
    });
    if (second > ceiling)
        second = ceiling;
    else if (second < 5100)
        second = 5100;
    if (second >= 65000) {
        f.altitude = static_cast<uint16_t>(altitude < 0 ? 0 : altitude > 65535 ? 65535 : altitude);
        ReleaseEmptyFlight(flight);
        return;
    }
    if (altitude > second) altitude = second;
    // No upper clamp is needed: altitude is at most second, which is below 65000 here and fits 16
    // bits.
    f.altitude = static_cast<uint16_t>(altitude < 0 ? 0 : altitude);
}

// Starts from the type's full or cruise speed and lowers it to what the slowest flying plane
// manages, so one damaged plane slows the whole flight.
void CalcFlightSpeed(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const PlaneType* type = IsPlaneTypeIndex(f.planeType) ? &gPlaneType[f.planeType] : nullptr;
    const bool full = (gFlightPos[flight].side == 1 && f.moveMode == 2 &&
                       FlightDistance(static_cast<int16_t>(flight), f.leader) < 50) ||
                      f.fullSpeedMinutes > 0;
    const int32_t top = type != nullptr ? (full ? type->speed : type->cruiseSpeed) : 0;
    int32_t result = top;
    if ((f.missionType == MISSION_BOMBING || f.missionType == MISSION_PATHFINDER) && f.taskDone == 0)
        result -= 30;

    // This value stands if the flight turns out to have no planes to link.
    f.speed = 150;
    auto chainEmpty = [&] {
        // A first plane that now belongs to another flight also makes the chain stale, so it is
        // relinked before the walk.
        return f.firstPlane < 1 || f.firstPlane >= kPlaneSlots || gPlane == nullptr ||
               gPlane[f.firstPlane].flight != flight;
    };
    if (chainEmpty()) {
        RelinkFlightAircraft(flight, flight);
        if (f.firstPlane < 1) return;
    }
    const bool notSingle = IsRaidIndex(f.raid) && gRaid[f.raid].singlePlane == 0;
    // A plane's speed falls with its damage; above a threshold some missions hold it to a cap, and
    // rockets cost a tenth. Both sides of the threshold rise with the speed, so the slowest speed is
    // that of the most damaged plane at or below it, or the cap when any plane is above it: the walk
    // needs only the least and most damage.
    int32_t threshold = INT32_MAX, cap = 0;
    // Without one of these missions the threshold stays at its maximum, so no plane exceeds it and
    // the cap goes unused.
    if (f.missionType == MISSION_ELECTRONIC_WARFARE && notSingle) {
        threshold = 190;
        cap = 175;
    } else if (f.missionType == MISSION_NIGHT_INTRUDER && notSingle && !full) {
        threshold = 200;
        cap = 200;
    }
    // Neither start value is a possible damage; most still at -1 means no plane was flying.
    int32_t most = -1, least = 256;
    ForEachFlyingPlane(flight, [&](const Plane& p) {
        most = std::max<int32_t>(most, p.damage);
        least = std::min<int32_t>(least, p.damage);
    });
    if (most >= 0) {
        const bool escort = f.missionType == MISSION_CLOSE_ESCORT || f.missionType == MISSION_HIGH_ESCORT;
        const int32_t undamaged = top + (escort ? gTimeStep : 0);
        // Each point of damage costs 2 of speed. For electronic warfare with a top of 200 and
        // damages 0 and 10, slowest is 180 and fastest 200: the first passes under 190 and gives
        // 180, the second exceeds it and brings the result to 175.
        const int32_t slowest = undamaged - 2 * most, fastest = undamaged - 2 * least;
        const bool rocket = f.specialLoad == kRocketDevice;
        if (slowest <= threshold)
            result = std::min(result, rocket ? static_cast<int32_t>(slowest * 0.9) : slowest);
        if (fastest > threshold) result = std::min(result, cap);
    }
    if (result >= 599) result = 200;
    // Also catches an unknown type, whose top is 0, and negative results, which would wrap in the
    // unsigned field.
    if (result < 100) result = 100;
    f.speed = static_cast<uint16_t>(result);
}

// Lowers the lead flight's speed to that of the slowest flight keeping with it, and never raises
// it. Run CalcFlightSpeed on the raid's flights first, as it overwrites the speed, and keep
// gFlightCount current, as higher slots are not looked at. Returning flights do not hold the raid
// back.
void SetRaidSpeed(int32_t leadFlight) {
    if (!IsFlightIndex(leadFlight)) return;
    Flight& lead = gFlight[leadFlight];
    if (lead.planeCount <= 0) return;
    uint16_t speed = lead.speed;
    const uint32_t n = gFlightCount <= static_cast<uint32_t>(kFlightSlots) ? gFlightCount : kFlightSlots;
    for (uint32_t i = 200; i < n; ++i) {
        const Flight& f = gFlight[i];
        if (f.raid == lead.raid && f.planeCount > 0 && f.missionType != MISSION_RETURNING &&
            f.withLead == 1 && f.speed < speed)
            speed = f.speed;
    }
    lead.speed = speed;
}
