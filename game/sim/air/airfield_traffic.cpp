#include "game/sim/air/airfield_traffic.h"

#include "game/sim/air/ground_damage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "engine/format.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"
#include "game/sim/weather.h"

const int32_t gRoleReadyLimit[9] = {36, 12, 4, 48, 32, 24, 12, 4, 48};
void (*gTakeOffHook)(int32_t plane);

namespace {

constexpr uint16_t kNoFlightLink = 0xFFFF;
constexpr int32_t kMaxRepairWork = 10000;

const Location* BaseOfGroup(int32_t group) {
    if (!IsGroupIndex(group) || group < 1) return nullptr;
    const int32_t b = gGroup[group].base;
    return b >= 1 && IsLocationIndex(b) ? &gLocation[b] : nullptr;
}

Location* MutableBase(int32_t group) {
    return const_cast<Location*>(BaseOfGroup(group));
}

const PlaneType* TypeOf(int32_t type) {
    return type >= 1 && IsPlaneTypeIndex(type) ? &gPlaneType[type] : nullptr;
}

// In the sweep's walk a unit's tallies are counted when read.
uint8_t Tally(int32_t group, int32_t status) {
    if (!IsGroupIndex(group)) return 0;
    CatchUpUnitTally(group);
    return PlanesByStatus(gGroup[group], status);
}

void BumpTally(int32_t group, int32_t status, int32_t by) {
    if (!IsGroupIndex(group)) return;
    CatchUpUnitTally(group);
    if (uint8_t* t = PlanesByStatusRef(gGroup[group], status))
        *t = static_cast<uint8_t>(std::clamp(*t + by, 0, 255));
}

uint16_t Minutes(int64_t m) {
    return static_cast<uint16_t>(std::clamp<int64_t>(m, 0, 65535));
}

int32_t OverCapacityMinutes(const Location& base) {
    return base.groupCount > base.capacity ? (base.groupCount - base.capacity) * 15 : 0;
}

// Readies a serviced plane, or parks it in reserve when its base has no fuel or it has no pilot.
void RefuelRule(Plane& p, Location* base, int32_t extraMinutes) {
    const PlaneType* t = TypeOf(p.planeType);
    const int32_t use = t != nullptr ? t->fuelUse : 0;
    const bool sideOne = base != nullptr && base->side == 1;
    if ((sideOne && base->fuel < use) || p.pilot < 1) {
        p.status = PLANE_RESERVE;
        p.timer = 1;
        return;
    }
    if (sideOne) base->fuel -= use;
    p.status = PLANE_FUELLING;
    p.damage = 0;
    p.timer = Minutes(Tally(p.group, PLANE_FUELLING) + (base != nullptr ? base->serviceDamage : 0) + 30 +
                      extraMinutes);
}

void UnlinkPilot(Plane& p) {
    if (gPilot != nullptr && IsPilotIndex(p.pilot)) gPilot[p.pilot].plane = -1;
    p.pilot = -1;
}

void TakeOff(int32_t plane) {
    Plane& p = gPlane[plane];
    p.status = PLANE_FLYING;
    p.timer = 0;
    AddPilotFatigue(p.pilot, 1);
    PlaceFlightOnMap(p.flight);
    if (gTakeOffHook) gTakeOffHook(plane);
}

void LandingSteps(int32_t plane) {
    Plane& p = gPlane[plane];
    const int32_t flight = p.flight;
    RecountFlight(flight);
    AddPilotFatigue(p.pilot, 10);
    LandingCheck(plane);
    ServiceLandedPlane(plane);
    p.flight = kNoFlightLink;
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    if (p.status != PLANE_FREE && f.planeCount > 0) {
        f.planeCount = static_cast<int16_t>(f.planeCount - 1);
        if (f.photoReport[0] != kNoFlightLink) DeliverReconReports(flight);
    }
    if (f.planeCount < 1) {
        RecountFlight(flight);
        if (f.planeCount < 1) {
            f.photoReport[0] = kNoFlightLink;
            ReleaseEmptyFlight(flight);
        }
    }
}

void EndStatus(int32_t plane, bool land) {
    Plane& p = gPlane[plane];
    Location* base = MutableBase(p.group);
    switch (p.status) {
    case PLANE_REPAIRING:
        if (p.damage > 0)
            ServiceLandedPlane(plane);
        else
            RefuelRule(p, base, 0);
        break;
    case PLANE_TRANSIT:
    case PLANE_MAINTENANCE:
        RefuelRule(p, base, 0);
        break;
    case PLANE_FUELLING:
        if (p.pilot < 0) {
            p.status = PLANE_RESERVE;
            p.timer = 1;
        } else {
            p.status = PLANE_READY;
        }
        p.damage = 0;
        break;
    case PLANE_ASSIGNED:
        if ((base != nullptr && base->damage > 50) || p.pilot < 0) {
            p.timer = 1;
            p.status = p.pilot <= 0 ? PLANE_RESERVE : PLANE_FUELLING;
        } else {
            p.damage = 0;
            if (gTimeStep < 2) {
                p.status = PLANE_TAKING_OFF;
                p.timer = 1;
            } else {
                TakeOff(plane);
            }
        }
        break;
    case PLANE_TAKING_OFF:
        TakeOff(plane);
        break;
    case PLANE_FLYING:
        if (land) {
            p.status = PLANE_LANDING;
            LandingSteps(plane);
        }
        break;
    case PLANE_LANDING:
        LandingSteps(plane);
        break;
    default:
        break;
    }
}

void RunTimer(int32_t plane, int32_t minutes, bool land) {
    Plane& p = gPlane[plane];
    int32_t left = minutes;
    if (p.timer == 0 && minutes > 0 && TimedGroundStatus(p.status)) p.timer = 1;
    // Every status change sets a fresh timer, so the walk ends; the cap guards bad records.
    for (int32_t guard = 0; left > 0 && guard < 32; ++guard) {
        if (p.timer == 0 || (gPaused != 0 && minutes <= 9)) return;
        if (left >= p.timer) {
            left -= p.timer;
            p.timer = 0;
        } else {
            p.timer = static_cast<uint16_t>(p.timer - left);
            left = 0;
        }
        if (p.timer >= gTimeStep || BaseOfGroup(p.group) == nullptr) continue;
        EndStatus(plane, land);
        if (p.status == PLANE_FREE) return;
    }
}

// Whether the plane's flight link names a flight the tick checks for landing.
inline bool InLiveFlight(const PlaneKeys& k, uint32_t u) {
    const uint16_t flight = k.flight[u];
    return flight < kFlightSlots && gFlight[flight].planeType > 0;
}

// The least timer a tick of the minutes only runs down, outside any flight: one that outlasts the tick
// by a step (no status ends, nothing is read or counted). None while a paused clock stands still.
uint32_t CountsDownFrom(int32_t minutes) {
    if (minutes <= 0 || (gPaused != 0 && minutes <= 9)) return UINT32_MAX;
    return static_cast<uint32_t>(minutes) + static_cast<uint32_t>(std::max<int32_t>(1, gTimeStep));
}

// What the sweep does with a plane that may act.
enum class PlaneWork { kNone, kCountDown, kTick };
// A plane outside any flight whose timer outlasts the tick only has it run down. A plane of a unit of no
// type keeps its timer, and one of no unit runs it down another way.
// The unit is one of 1..1999.
inline bool UnitsPlaneRunsDown(uint32_t timer, int32_t group, uint32_t countsDownFrom) {
    return timer >= countsDownFrom && gGroup[group].planeType > 0;
}
inline bool OnlyRunsDown(uint32_t timer, int32_t group, uint32_t countsDownFrom) {
    return static_cast<uint32_t>(group - 1) < static_cast<uint32_t>(kGroupSlots - 1) &&
           UnitsPlaneRunsDown(timer, group, countsDownFrom);
}
// The planes of a unit in a word of the sets whose timer runs outside any flight the tick checks for
// landing. A link of 0 names a flight only while slot 0 holds one.
inline uint64_t TimedOutsideFlights(const PlaneKeys& k, uint32_t word) {
    return gFlight[0].planeType > 0 ? 0 : k.timedUnlinked[word];
}

// Of the timed planes outside any flight among a word's slots from the block, those whose tick only runs
// their timer down, one by one.
uint64_t RunsDownEach(const PlaneKeys& k, uint32_t block, uint64_t timed, uint32_t countsDownFrom) {
    uint64_t runs = 0;
    for (uint64_t left = timed; left != 0; left &= left - 1) {
        const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(left));
        if (UnitsPlaneRunsDown(k.timer[block + bit], k.group[block + bit], countsDownFrom))
            runs |= uint64_t{1} << bit;
    }
    return runs;
}

// One bit a lane of two compares of 16 lanes each, in lane order.
[[gnu::target("avx2,bmi")]] inline uint64_t LaneBits(__m256i low, __m256i high) {
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8)));
}

// The same for a whole word from a block of 64 on, its 64 timers compared at once. Neighbouring slots of
// one unit share its type, so the type is read once a stretch of them.
[[gnu::target("avx2,bmi")]] uint64_t RunsDownAvx2(const PlaneKeys& k, uint32_t block, uint64_t timed,
                                                  uint32_t countsDownFrom) {
    if (timed == 0 || countsDownFrom > 0xFFFF) return 0;
    const __m256i least = _mm256_set1_epi16(static_cast<int16_t>(countsDownFrom));
    uint64_t outlasts = 0, sameUnit = 0;
#pragma GCC unroll 2
    for (uint32_t q = 0; q < 64; q += 32) {
        const auto* timer = reinterpret_cast<const __m256i*>(k.timer + block + q);
        const __m256i t0 = _mm256_loadu_si256(timer), t1 = _mm256_loadu_si256(timer + 1);
        outlasts |= LaneBits(_mm256_cmpeq_epi16(_mm256_max_epu16(t0, least), t0),
                             _mm256_cmpeq_epi16(_mm256_max_epu16(t1, least), t1))
                    << q;
        // Each slot's unit against the slot before's.
        const auto* unit = reinterpret_cast<const __m256i*>(k.group + block + q);
        const auto* before = reinterpret_cast<const __m256i*>(k.group + block + q - 1);
        sameUnit |= LaneBits(_mm256_cmpeq_epi16(_mm256_loadu_si256(unit), _mm256_loadu_si256(before)),
                             _mm256_cmpeq_epi16(_mm256_loadu_si256(unit + 1), _mm256_loadu_si256(before + 1)))
                    << q;
    }
    const uint64_t starts = ~sameUnit;
    uint64_t want = timed & outlasts, typed = 0;
    while (want != 0) {
        // The stretch of the unit from its first wanted slot on, up to the next unit's start.
        const uint64_t upTo = want ^ (want - 1);
        const uint64_t later = starts & ~upTo;
        const uint64_t stretch = ((later & (0 - later)) - 1) & ~(upTo >> 1);
        if (gGroup[k.group[block + static_cast<uint32_t>(__builtin_ctzll(want))]].planeType > 0)
            typed |= stretch;
        want &= ~stretch;
    }
    return timed & outlasts & typed;
}

// The word's planes (of the slots from the block below the bound) whose tick only runs the timer down.
inline uint64_t RunsDownOfWord(bool vectorised, const PlaneKeys& k, uint32_t block, uint64_t timedInBlock,
                               uint32_t countsDownFrom) {
    if (vectorised && block >= 64 && block + 64 <= static_cast<uint32_t>(kPlaneSlots))
        return RunsDownAvx2(k, block, timedInBlock, countsDownFrom);
    return RunsDownEach(k, block, timedInBlock, countsDownFrom);
}

// timedUnlinked: the plane of a unit (1..1999) has its timer running and its link names no flight the
// tick checks for landing.
inline PlaneWork WorkOf(const PlaneKeys& k, uint32_t u, uint32_t countsDownFrom, bool timedUnlinked) {
    const uint32_t timer = k.timer[u];
    if (timedUnlinked)
        return UnitsPlaneRunsDown(timer, k.group[u], countsDownFrom) ? PlaneWork::kCountDown
                                                                     : PlaneWork::kTick;
    // Most planes wait outside any flight with no timer running: a tick only counts them.
    if (timer == 0)
        return TimedGroundStatus(k.status[u]) || InLiveFlight(k, u) ? PlaneWork::kTick : PlaneWork::kNone;
    if (OnlyRunsDown(timer, k.group[u], countsDownFrom) && !InLiveFlight(k, u)) return PlaneWork::kCountDown;
    return PlaneWork::kTick;
}

// The whole work of a tick on one plane that may act. The landing check is made only for a flight whose
// check acts (LandingActsFor, as the sweep found it just before).
void PlaneTick(int32_t i, int32_t minutes, bool landingActs) {
    Plane& p = gPlane[i];
    bool land = false;
    if (landingActs) {
        land = CheckLanding(p.flight);
        if (land && p.status == PLANE_FLYING) p.timer = 1;
    }
    if (p.group < 1 || !IsGroupIndex(p.group)) {
        p.timer = static_cast<uint16_t>(std::max(0, p.timer - minutes));
        return;
    }
    if (gGroup[p.group].planeType > 0) RunTimer(i, minutes, land);
}

// Whether CheckLanding does anything for the flight: a message, a move or a landing.
bool LandingActs(int32_t flight) {
    if (flight < 1 || !IsFlightIndex(flight)) return false;
    const Flight& f = gFlight[flight];
    const Location* base = BaseOfGroup(f.group);
    if (base == nullptr) return false;
    if (f.missionType >= 13) return true;
    if (f.missionType != MISSION_RETURNING) return false;
    const FlightPos& pos = gFlightPos[flight];
    return (f.planeCount > 0 && (pos.x < 2 || pos.y < 2)) || (pos.x == base->x && pos.y == base->y);
}

// Whether the landing check of the plane's tick acts for its flight.
bool LandingActsFor(const Plane& p) {
    return p.flight < kFlightSlots && gFlight[p.flight].planeType > 0 && LandingActs(p.flight);
}

// Whether the plane's tick may read the tallies of other units than its own (a landing, a take-off, a
// map message): those are counted up to the plane first. A tick that does neither reads only its own
// unit's, through Tally.
bool TickReachesOtherUnits(uint32_t u, int32_t minutes, bool landingActs) {
    const Plane& p = gPlane[u];
    if (landingActs) return true;
    if (p.status != PLANE_ASSIGNED && p.status != PLANE_TAKING_OFF && p.status != PLANE_LANDING) return false;
    // These statuses end, and a ground status never leads to them, only when the timer runs out now.
    return minutes > 0 && p.timer != 0 && p.timer < minutes + gTimeStep;
}

// Whether the tick of a plane changes nothing when its landing check does not act: a flying plane with no
// timer running neither starts one nor ends its status.
bool TickIsIdle(const PlaneKeys& k, uint32_t u) {
    return k.status[u] == PLANE_FLYING && k.timer[u] == 0;
}

void KillPilot(Pilot& pilot, int32_t side, Group* g) {
    pilot.status = PILOT_KILLED;
    SetFateDate(pilot);
    ++gPilotsKilled[side];
    ++gPilotsKilledToday[side];
    if (g != nullptr) {
        ++g->pilotsKia;
        LowerGroupMorale(static_cast<int32_t>(g - gGroup), 3);
    }
}

void WoundPilot(Pilot& pilot, int32_t side, Group* g, int32_t days) {
    pilot.status = PILOT_WOUNDED;
    SetFateDate(pilot);
    ++gPilotsWounded[side];
    ++gPilotsWoundedToday[side];
    pilot.woundDays = static_cast<uint8_t>(std::clamp(days, 0, 255));
    if (g != nullptr) {
        ++g->pilotsWia;
        LowerGroupMorale(static_cast<int32_t>(g - gGroup), 1);
    }
}

// Replaces the copy with the estimate when it lies strictly nearer the truth.
void Improve(int16_t& copy, int32_t estimate, int32_t truth) {
    if (std::abs(estimate - truth) < std::abs(copy - truth)) copy = static_cast<int16_t>(estimate);
}

void DeliverReport(uint16_t* report) {
    const int32_t loc = report[0];
    if (loc < 1 || !IsLocationIndex(loc)) return;
    Location& l = gLocation[loc];
    uint16_t light = 0, medium = 0, heavy = 0, balloons = 0;
    CountLocationFlak(loc, &light, &medium, &heavy, &balloons);
    const int32_t damage = (l.type == 5 || l.type == 6) ? l.serviceDamage : l.damage;
    Improve(l.reportedFighters, report[1], CountAircraftAtField(loc, 1) + CountAircraftAtField(loc, 2));
    Improve(l.reportedDamage, report[2], damage);
    Improve(l.reportedRailDamage, report[3], l.railDamage);
    Improve(l.reportedCapacity, report[4], l.capacity);
    Improve(l.reportedBalloons, report[5], balloons);
    Improve(l.reportedHeavyFlak, report[6], heavy);
    Improve(l.reportedLightFlak, report[7], light + medium);
    l.reconAge = 0;
    report[0] = kNoFlightLink;
}

// The first of the unit's listed planes in reserve without a pilot, or -1.
int32_t FreeReservePlane(int32_t group) {
    const Group& g = gGroup[group];
    const int32_t listed = std::min<int32_t>(g.planeCount, kGroupPlaneIndexSize - 1);
    const PlaneKeys& keys = LivePlaneKeys();
    for (int32_t n = 0; n < listed; ++n) {
        const uint32_t k = gGroupPlaneIndex[group][n];
        if (k < 1 || k >= static_cast<uint32_t>(kPlaneSlots)) continue;
        // Most listed planes are not in reserve: the status is tested first.
        if (keys.status[k] == PLANE_RESERVE && keys.group[k] == group && keys.pilot[k] < 0)
            return static_cast<int32_t>(k);
    }
    return -1;
}

// Whether the unit's base fuels one more plane for it and its ready count is below the limit.
bool RoomForAnotherPlane(int32_t group, const Location& base) {
    const Group& g = gGroup[group];
    const PlaneType* t = TypeOf(g.planeType);
    const int32_t use = t != nullptr ? t->fuelUse : 0;
    return PlanesByStatus(g, PLANE_READY) < RoleReadyLimit(group) && base.fuel >= use;
}

// Whether an idle pilot of the unit is offered a reserve plane, and would get one if the unit has a free
// one (FreeReservePlane).
bool MayManReservePlanes(int32_t group) {
    const Group& g = gGroup[group];
    if (g.kind > UNIT_DETACHMENT || PlanesByStatus(g, PLANE_RESERVE) < 1 || g.arrivalDelay != 0) return false;
    const Location* base = BaseOfGroup(group);
    return base != nullptr && RoomForAnotherPlane(group, *base);
}

// A pilot with no plane, active and available. Manning a plane changes that only for its own pilot.
bool IsIdlePilot(const Pilot& p) {
    return p.plane < 0 && p.status == PILOT_ACTIVE && p.unavailable == 0;
}

// Idle pilots get reserve planes in pilot order. Only the pilots of units that would man a plane now
// are visited: manning takes fuel, reserve planes and room below the ready limit and gives none, so
// no other unit comes to man one in this sweep, and offering it a plane changes nothing.
void ManReservePlanes() {
    if (gPilot == nullptr || gPlane == nullptr) return;
    static std::vector<uint32_t> idle;
    idle.clear();
    const uint32_t pilots = std::min<uint32_t>(gPilotCount, kPilotSlots);
    const auto offer = [&](int32_t group) {
        if (!MayManReservePlanes(group)) return;
        const size_t before = idle.size();
        for (const uint32_t u : PilotsOfGroup(group))
            if (u < pilots && IsIdlePilot(gPilot[u])) idle.push_back(u);
        // Most units have no idle pilot: the search for a free plane is made only for those that have.
        if (idle.size() != before && FreeReservePlane(group) < 0) idle.resize(before);
    };
    // Straight after the walk a unit with no plane in reserve mans none; unit 0 is not walked.
    offer(0);
    const uint64_t* reserve = UnitsWithReservePlanes();
    for (uint32_t w = 0; w < kUnitSetWords; ++w)
        for (uint64_t left = reserve[w]; left != 0; left &= left - 1)
            offer(static_cast<int32_t>(w * 64 + static_cast<uint32_t>(__builtin_ctzll(left))));
    std::sort(idle.begin(), idle.end());
    idle.erase(std::unique(idle.begin(), idle.end()), idle.end());
    // A unit that found no plane for one idle pilot finds none for the next in this sweep.
    static uint32_t unmannable[kGroupSlots];
    static uint32_t sweep = 0;
    if (++sweep == 0) {
        std::memset(unmannable, 0, sizeof unmannable);
        sweep = 1;
    }
    for (const uint32_t u : idle) {
        const Pilot& pilot = gPilot[u];
        if (!IsIdlePilot(pilot)) continue;
        if (pilot.group < 0 || !IsGroupIndex(pilot.group) || unmannable[pilot.group] == sweep) continue;
        const Group& g = gGroup[pilot.group];
        if (g.kind > UNIT_DETACHMENT) continue;
        if (PlanesByStatus(g, PLANE_RESERVE) >= 1 && g.arrivalDelay == 0 &&
            PlanesByStatus(g, PLANE_READY) < RoleReadyLimit(pilot.group)) {
            AssignReservePlane(static_cast<int32_t>(u));
            if (pilot.plane < 0) unmannable[pilot.group] = sweep;
        }
    }
}

} // namespace

int32_t RoleReadyLimit(int32_t group) {
    if (!IsGroupIndex(group)) return 0;
    const int32_t role = GetGroupRole(group);
    if (role == 5 && gGroup[group].nationality == NAT_AMERICAN) return 16;
    return role >= 0 && role <= 8 ? gRoleReadyLimit[role] : 0;
}

void TakeOffAndLand(int32_t minutes) {
    if (gPlane == nullptr) return;
#if defined(__SANITIZE_ADDRESS__)
    // The checked build proves the compact plane copy exact at every tick.
    const char* field = nullptr;
    if (const int32_t at = FindPlaneKeyMismatch(&field); at >= 0) {
        std::fprintf(stderr, "plane copy %d: %s\n", at, field);
        std::abort();
    }
#endif
    RecountPlanes();
    const uint32_t planes = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    // Idle planes are only counted, and the count is kept up lazily: only the planes that may act are
    // visited, in slot order.
    StartUnitTallyWalk(planes);
    const bool vectorised = PlaneKeysVectorised();
    // The input is polled at the first slot of every stride, as PlanePollDue asks: one stride is one
    // word of the set.
    static_assert(kPlanePollStride == 64);
    for (uint32_t block = 0; block < planes; block += kPlanePollStride) {
        PollInputTick();
        // The compact copy and its sets follow every write of a plane's tick, so the set is read again
        // after each plane's tick, past the planes already visited.
        // A plane that is only counted, or whose timer only runs down (it keeps running), leaves the set
        // as it was.
        const PlaneKeys& k = LivePlaneKeys();
        const uint64_t inBlock = LowBits(std::min(planes - block, kPlanePollStride));
        uint32_t countsDownFrom = CountsDownFrom(minutes);
        // Most planes that may act wait out a ground timer outside any flight: the tick only runs it down.
        uint64_t timedUnlinked = TimedOutsideFlights(k, block / 64);
        uint64_t left = k.mayAct[block / 64] & inBlock;
        uint64_t runsDown = RunsDownOfWord(vectorised, k, block, timedUnlinked & left, countsDownFrom);
        // Whether the landing check acts for the flight last asked, until a tick or the input may change it:
        // a flight's planes mostly lie side by side.
        uint32_t askedFlight = kNoFlightLink;
        bool askedActs = false;
        while (left != 0) {
            // The run of such planes up to the next other one has its timers run down at once: none of
            // them reads another's.
            const uint64_t others = left & ~runsDown;
            const uint64_t run = left & ((others & (0 - others)) - 1);
            // The timers still run after the tick, so the copy's sets stay.
            if (run != 0) RunDownTimers(block, run, static_cast<uint32_t>(minutes));
            left &= ~run;
            if (left == 0) break;
            const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(left));
            left &= left - 1;
            const uint32_t u = block + bit;
            const PlaneWork work = WorkOf(k, u, countsDownFrom, (timedUnlinked >> bit & 1u) != 0);
            if (work == PlaneWork::kNone) continue;
            if (work == PlaneWork::kCountDown) {
                RunDownTimer(u, static_cast<uint16_t>(k.timer[u] - static_cast<uint32_t>(minutes)));
                continue;
            }
            // The catch-up writes only tallies, which the landing check does not read.
            if (k.flight[u] != askedFlight) {
                askedFlight = k.flight[u];
                askedActs = LandingActsFor(gPlane[u]);
            }
            const bool landingActs = askedActs;
            // Most such planes fly in a flight whose landing check does nothing: with no timer running their
            // tick changes nothing, and the walk is moved on by the next tick that reads it.
            if (!landingActs && TickIsIdle(k, u)) continue;
            MoveUnitTallyWalk(u);
            if (TickReachesOtherUnits(u, minutes, landingActs)) CatchUpAllUnitTallies();
            PlaneTick(static_cast<int32_t>(u), minutes, landingActs);
            askedFlight = kNoFlightLink;
            left = k.mayAct[block / 64] & inBlock & ~LowBits(bit + 1);
            timedUnlinked = TimedOutsideFlights(k, block / 64);
            countsDownFrom = CountsDownFrom(minutes);
            runsDown = RunsDownOfWord(vectorised, k, block, timedUnlinked & left, countsDownFrom);
        }
    }
    FinishUnitTallyWalk();
#if defined(__SANITIZE_ADDRESS__)
    // The checked build proves the lazy count equal to an eager one.
    if (const int32_t group = FindUnitTallyMismatch(); group >= 0) {
        std::fprintf(stderr, "unit tally %d differs from a recount\n", group);
        std::abort();
    }
#endif
    RecountPilots();
    ManReservePlanes();
}

bool CheckLanding(int32_t flight) {
    if (!LandingActs(flight)) return false;
    Flight& f = gFlight[flight];
    const Location* base = BaseOfGroup(f.group);
    if (f.missionType >= 13) {
        ShowMapMessage(flight, 3, "%.20s returning home to %.20s%4516@", gGroup[f.group].name, base->name);
        f.missionType = MISSION_RETURNING;
    }
    if (f.missionType != MISSION_RETURNING) return false;
    FlightPos& pos = gFlightPos[flight];
    if (f.planeCount > 0 && (pos.x < 2 || pos.y < 2)) {
        pos.x = base->x + 1;
        pos.y = base->y + 1;
        SendFlightHome(flight);
        return false;
    }
    if (pos.x == base->x && pos.y == base->y) {
        RecountFlight(flight);
        return true;
    }
    return false;
}

void PlaceFlightOnMap(int32_t flight) {
    if (flight < 1 || !IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    FlightPos& pos = gFlightPos[flight];
    if (pos.x < 0 && f.planeCount >= 1) {
        pos.x = f.legStartX = f.originX;
        pos.y = f.legStartY = f.originY;
        if (pos.side == 1) {
            pos.hidden = 0;
            if (f.moveMode == 2 && IsFlightIndex(f.leader)) {
                f.legEndX = gFlightPos[f.leader].x;
                f.legEndY = gFlightPos[f.leader].y;
            }
            const PlaneType* t = TypeOf(f.planeType);
            pos.typeCode = t != nullptr ? t->picture : 0;
            gFlightHeading[flight].heading = 0;
            RecountFlights();
            DrawMap(gCurrentSide, 0, kNoFlight);
            const Location* base = BaseOfGroup(f.group);
            ShowMapMessage(flight, 3, "%.20ss taking off from %.20s%4515@", t != nullptr ? t->name : "",
                           base != nullptr ? base->name : "");
            PlaySoundEffect(54 + Random(4));
        }
    }
    RecountFlights();
}

void LandingCheck(int32_t plane) {
    if (gPlane == nullptr || plane < 1 || !IsPlaneIndex(plane)) return;
    Plane& p = gPlane[plane];
    const int32_t flight = p.flight;
    if (IsFlightIndex(flight) && gFlightPos[flight].side == 1) {
        IntruderAttackOnLanding(plane);
        if (p.status == PLANE_FREE) return;
    }
    const PlaneType* t = TypeOf(p.planeType);
    Location* base = MutableBase(p.group);
    if (t == nullptr || base == nullptr) return;
    const int32_t runway = base->damage / 10;
    int32_t skill = GetPilotSkill(p.pilot) * 5 + gDaylight;
    int32_t weather = GetCloudCover(base->x, base->y);
    const int32_t zone = GetWeatherZone(base->x, base->y);
    if (zone >= 0 && zone < 6 && gZoneCloudBase[zone] < 500) weather *= 5;
    weather /= 10;
    int32_t dark = (100 - gDaylight) / 10;
    if (weather > 49) dark *= 2;
    if (t->planeClass == CLASS_FIGHTER) dark *= 2;
    weather += dark;
    if (p.damage > t->durability) skill = 1;
    skill = std::max(skill, 0);

    const bool runwayCrash = Random(static_cast<uint32_t>(skill)) < p.damage + runway;
    const bool weatherCrash = !runwayCrash && Random(static_cast<uint32_t>(skill) * 10) < weather;
    if (!runwayCrash && !weatherCrash) {
        if (Random(99) < 25) p.damage = static_cast<uint8_t>(std::min(255, p.damage + RandomFrom1(4)));
        return;
    }
    HighlightFlight(flight, 1);
    const int32_t before = p.damage;
    p.damage = static_cast<uint8_t>(std::min(255, p.damage + Random(75)));
    const int32_t pilotIndex = p.pilot;
    UnlinkPilot(p);
    const int32_t fate = Random(static_cast<uint32_t>(p.damage) + 200);
    Group& g = gGroup[p.group];
    const int32_t side = g.side == 0 ? 0 : 1;
    Pilot* pilot = gPilot != nullptr && IsPilotIndex(pilotIndex) ? &gPilot[pilotIndex] : nullptr;
    bool killed = false, wounded = false;
    if (pilot != nullptr && fate > 150) {
        KillPilot(*pilot, side, &g);
        killed = true;
    } else if (pilot != nullptr && fate > 50) {
        WoundPilot(*pilot, side, &g, fate - 50);
        wounded = true;
    }

    char text[kFormatLimit] = "";
    if (runwayCrash) {
        if (before > runway)
            Sprintf(text, "damaged %.20s ~ crashes on runway%4519@", t->name);
        else
            Sprintf(text, "%.20s ~ crashes on cratered runway%4520@", t->name);
    } else {
        Sprintf(text, "%.20s ~ crashes while landing%4524@", t->name);
    }
    if (p.damage > t->durability)
        AppendFormat(text, "", runwayCrash ? " ~ %.20s is DESTROYED%4521@" : " ~ %.20s is DESTROYED%4525@",
                     t->name);
    if (killed)
        AppendFormat(text, "", runwayCrash ? " ~ %s %.20s is KILLED%4522@" : " ~ %s %.20s is KILLED%4526@",
                     PilotRankTitle(pilot->rank), pilot->name);
    else if (wounded)
        AppendFormat(text, "",
                     runwayCrash ? " ~ %s %.20s is WOUNDED (%d)%4523@" : " ~ %s %.20s is WOUNDED (%d)%4527@",
                     PilotRankTitle(pilot->rank), pilot->name, static_cast<int32_t>(pilot->woundDays));
    PlaySoundEffect(49 + Random(5));
    ShowExplosionsSpread(base->x, base->y, 1, 1);
    ShowMapMessage(flight, 1, "%s", text);
}

void IntruderAttackOnLanding(int32_t plane) {
    if (gPlane == nullptr || plane < 1 || !IsPlaneIndex(plane)) return;
    Plane& landing = gPlane[plane];
    const Location* base = BaseOfGroup(landing.group);
    const PlaneType* landingType = TypeOf(landing.planeType);
    if (base == nullptr || landingType == nullptr) return;
    const int32_t flight = landing.flight;
    // Only an attack changes the landing plane or the flights: the search for the next attacker reads
    // neither again.
    const auto nextAttacker = [](int32_t from) {
        for (; from < kFlightSlots; ++from) {
            const Flight& f = gFlight[from];
            // Most slots hold no planes: that is read first.
            if (f.planeCount >= 1 && gFlightPos[from].side == 0 &&
                (f.missionType == MISSION_NIGHT_INTRUDER || f.missionType == MISSION_PATROL))
                break;
        }
        return from;
    };
    for (int32_t i = nextAttacker(1); i < kFlightSlots && landing.status != PLANE_FREE;
         i = nextAttacker(i + 1)) {
        Flight& intruder = gFlight[i];
        const int32_t reach = 5 + Random(static_cast<uint32_t>(std::max(0, gTimeStep + 7)));
        if (MapDistance(gFlightPos[i].x, gFlightPos[i].y, base->x, base->y) >= reach) continue;
        // Slots from the table's top up are blank: no plane there flies in the intruder.
        // Only a burst of fire can change the table; the top is read again after one.
        int32_t top = static_cast<int32_t>(PlaneTableTop());
        const PlaneKeys& keys = LivePlaneKeys();
        for (int32_t k = 1; k < top && landing.status != PLANE_FREE; ++k) {
            if (keys.flight[k] != i || keys.status[k] == PLANE_FREE) continue;
            Plane& attacker = gPlane[k];
            const PlaneType* at = TypeOf(attacker.planeType);
            const int32_t chance = Random(500);
            const int32_t skill =
                Random(static_cast<uint32_t>(std::max(0, GetPilotSkill(attacker.pilot) + 1)));
            if (chance >= skill || at == nullptr || at->planeClass == CLASS_ELECTRONIC_WARFARE) continue;
            intruder.altitude = 500;
            ShowMapMessage(flight, 1, "%.20s attacks %.20s ~ attempting to land%4517@", at->name,
                           landingType->name);
            attacker.fuel = static_cast<int32_t>(attacker.fuel * 0.9);
            PlaySoundEffect(2 + Random(11));
            const int32_t ranges[3] = {3, 2, 1};
            for (int32_t burst : ranges) {
                if (landing.status == PLANE_FREE) break;
                FireAtAircraft(k, plane, 0, burst + Random(2));
            }
            top = static_cast<int32_t>(PlaneTableTop());
            if (landing.status != PLANE_FREE) continue;
            ShowMapMessage(flight, 1, "%.20s is destroyed%4518@", landingType->name);
            PauseFor(33);
            PlaySoundEffect(49 + Random(5));
            if (IsFlightIndex(flight)) ShowExplosions(gFlightPos[flight].x, gFlightPos[flight].y, 1);
            ReportPilotKill(static_cast<int32_t>(gKillReportPilot));
            ReportPilotFate(static_cast<int32_t>(gFateReportPilot));
            RelinkFlightPlanes(flight);
        }
    }
}

void ServiceLandedPlane(int32_t plane) {
    if (gPlane == nullptr || plane < 1 || !IsPlaneIndex(plane)) return;
    Plane& p = gPlane[plane];
    if (p.planeType < 1 || p.planeType > 499 || p.group < 1 || p.group > 1999) return;
    Group& g = gGroup[p.group];
    if (g.base < 1 || g.base > 5999 || !IsLocationIndex(g.base)) return;
    Location& base = gLocation[g.base];
    const PlaneType& t = gPlaneType[p.planeType];

    int64_t capacity = t.fuel;
    for (int32_t s = 0; s < 10; ++s)
        if (p.devices[s] > 0 && IsDeviceIndex(p.devices[s]) && gDevice[p.devices[s]].kind == DEV_DROP_TANK)
            capacity += static_cast<int64_t>(p.deviceCounts[s]) * gDevice[p.devices[s]].effectiveness;
    int64_t used = p.fuel > 0 && capacity > 0 ? 100 - static_cast<int64_t>(p.fuel) * 100 / capacity : 100;
    used = std::clamp<int64_t>(used, 0, 100);

    int64_t work = static_cast<int64_t>(p.damage) * t.repairMinutes;
    if (p.damage < 6) {
        if (RandomFrom1(4) < Tally(p.group, PLANE_MAINTENANCE)) work += 1440;
    } else if (RandomFrom1(4) < Tally(p.group, PLANE_REPAIRING)) {
        work += 1440;
        if (RandomFrom1(8) < Tally(p.group, PLANE_REPAIRING)) work += 1440;
    }
    const int32_t s = base.serviceDamage + 1;
    if (Random(100) < s)
        work += 2880;
    else if (Random(50) < s)
        work += 1440;
    else if (Random(25) < s)
        work += 720;
    work = std::min<int64_t>(work, kMaxRepairWork);

    if (p.damage >= t.durability) {
        const int32_t group = p.group;
        DestroyPlane(plane, -1);
        TallyRaidLoss(plane, -2);
        LowerGroupMorale(group, 3);
    } else if (p.damage > 5) {
        p.status = PLANE_REPAIRING;
        p.timer = Minutes(work + 2880);
        p.damage = 0;
        UnlinkPilot(p);
        if (gYear < 43 && g.side == 1 && base.type == 6 && work > 119) {
            p.status = PLANE_TRANSIT;
            p.timer = Minutes(p.timer + 1440);
        }
    } else if (p.damage >= 1) {
        p.status = PLANE_MAINTENANCE;
        const int32_t rest = gYear < 43 ? (g.side == 1 ? 480 : 1200) : 1440;
        p.timer = Minutes(work + rest);
        p.damage = 0;
        UnlinkPilot(p);
    } else if (Random(100) < used / 3) {
        p.status = PLANE_MAINTENANCE;
        // A plane never leaves maintenance without waiting a minute.
        p.timer = Minutes(std::max<int64_t>(1, work + Random(1440)));
    } else {
        RefuelRule(p, &base, OverCapacityMinutes(base));
    }
}

void DeliverReconReports(int32_t flight) {
    if (flight < 1 || !IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    DeliverReport(f.photoReport);
    for (auto& report : f.sightReports)
        DeliverReport(report);
}

void AssignReservePlane(int32_t pilot) {
    if (gPilot == nullptr || gPlane == nullptr || !IsPilotIndex(pilot)) return;
    Pilot& man = gPilot[pilot];
    const int32_t group = man.group;
    Location* base = MutableBase(group);
    if (base == nullptr) return;
    Group& g = gGroup[group];
    if (!RoomForAnotherPlane(group, *base)) return;
    const int32_t k = FreeReservePlane(group);
    if (k < 0) return;
    const PlaneType* t = TypeOf(g.planeType);
    const int32_t use = t != nullptr ? t->fuelUse : 0;
    Plane& p = gPlane[k];
    man.plane = k;
    p.pilot = pilot;
    man.planeType = g.planeType;
    if (base->side == 1) base->fuel -= use;
    if (gPaused == 0) {
        p.status = PLANE_FUELLING;
        p.timer =
            Minutes(Tally(group, PLANE_FUELLING) + base->serviceDamage + 30 + OverCapacityMinutes(*base));
        BumpTally(group, PLANE_FUELLING, 1);
    } else {
        p.status = PLANE_READY;
        p.timer = 0;
        BumpTally(group, PLANE_READY, 1);
    }
    BumpTally(group, PLANE_RESERVE, -1);
}
