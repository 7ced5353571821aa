#include "game/sim/air/attrition.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "game/data/campaign_block.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/draws.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/splitting.h"
#include "game/sim/air/wide_reads.h"
#include "game/screen_calls.h"

namespace {

int32_t ChanceBase(int32_t planeClass) {
    return (planeClass == CLASS_LEVEL_BOMBER ? 6000 : 3000) / TickStepFactor();
}

bool BadlyDamaged(const Plane& p, const PlaneType& type) {
    return p.damage * 4 >= type.durability || (gDaylight < 50 && p.damage > 2);
}

// Drop-tank fuel pays first; with too little of either the plane runs dry.
void BurnTick(Plane& p) {
    if (p.extraFuel >= gTimeStep)
        p.extraFuel -= gTimeStep;
    else if (p.fuel >= gTimeStep && p.fuel > 0)
        p.fuel -= gTimeStep;
    else
        p.fuel = 0;
}

// The extra burn of a fast flight or one on station: only what the tanks hold.
void BurnExtra(Plane& p) {
    if (p.extraFuel >= gTimeStep)
        p.extraFuel -= gTimeStep;
    else if (p.fuel >= gTimeStep)
        p.fuel -= gTimeStep;
}

void Bump(uint8_t& count) {
    if (count < 255) ++count;
}

// The airborne minute polls the input once per this many slots.
constexpr uint32_t kPlanesPerPoll = 4 * kPlanePollStride;

// Set by a flying plane's minute that split, turned back or lost a flight: a flight sent home may hand
// its unit's planes to another unit, and a flight may change its raid or its slot may be handed out.
bool gFlightsChanged = false;

// Each flight's fuel need home, worked out once in a minute: the need reads the flight's place, unit,
// base and raid, which a flying plane's minute changes only where it sets gFlightsChanged.
class FuelNeedsOfMinute {
  public:
    void Forget() {
        if (++epoch_ != 0) return;
        std::fill(std::begin(stamp_), std::end(stamp_), 0u);
        epoch_ = 1;
    }
    int32_t Get(int32_t flight) {
        if (stamp_[flight] != epoch_) {
            need_[flight] = FuelNeededHome(flight);
            stamp_[flight] = epoch_;
        }
        return need_[flight];
    }

  private:
    int32_t need_[kFlightSlots] = {};
    uint32_t stamp_[kFlightSlots] = {};
    uint32_t epoch_ = 1;
};
FuelNeedsOfMinute gFuelNeeds;

void TurnWholeFlightBack(int32_t flight) {
    Flight& f = gFlight[flight];
    ClearFlightWaypoints(flight);
    f.leader = -1;
    f.taskDone = 1;
    f.withLead = 0;
    ReturnRaidFlight(flight);
    CheckRaidLead(flight);
}

// Counts the plane as damaged or short of fuel and splits or turns its flight
// once the last plane of a chain has been counted.
void CountShortfalls(int32_t index, int32_t flight, const PlaneType& type) {
    Flight& f = gFlight[flight];
    if (f.missionType == MISSION_RETURNING) return;
    const Plane& p = gPlane[index];
    const int32_t need = gFuelNeeds.Get(flight);
    if (BadlyDamaged(p, type))
        Bump(f.damagedCount);
    else if (p.fuel < need)
        Bump(f.lowFuelCount);
    if (gPlane[index].nextPlane < 1 && f.damagedCount > 0 && f.damagedCount < f.planeCount) {
        DivideFlight(flight);
        gFlightsChanged = true;
    }
    if (gPlane[index].nextPlane < 1 && f.lowFuelCount > 0 && f.lowFuelCount < f.planeCount) {
        DivideFlight(flight);
        gFlightsChanged = true;
    }
    if (gPlane[index].nextPlane < 1 && (f.damagedCount >= f.planeCount || f.lowFuelCount >= f.planeCount)) {
        TurnWholeFlightBack(flight);
        gFlightsChanged = true;
    }
}

void FlyingUpkeep(int32_t index, int32_t flight) {
    Plane& p = gPlane[index];
    Flight& f = gFlight[flight];
    const PlaneType& type = gPlaneType[p.planeType];
    BurnTick(p);
    const int32_t first = f.firstPlane;
    if (first == index || !IsPlaneIndex(first) || gPlane[first].flight != flight) RelinkFlightPlanes(flight);
    CountShortfalls(index, flight, type);
    if (p.status != PLANE_FLYING) return;
    if (f.speed > type.cruiseSpeed) BurnExtra(p);
    if (gFlightPos[flight].side == 0 && f.onStation == 1) BurnExtra(p);
    f.idLevel = std::max(f.idLevel, f.detection);
}

void CrashPlane(int32_t index, int32_t flight, const char* text) {
    Plane& p = gPlane[index];
    const int32_t group = p.group, pilot = p.pilot;
    const char* name = gPlaneType[p.planeType].name;
    HighlightFlight(flight, 1);
    PlaySoundEffect(49 + Random(5));
    ShowExplosionsSpread(gFlightPos[flight].x, gFlightPos[flight].y, 1, 2);
    ShowMapMessage(flight, 1, text, name);
    DestroyPlane(index, p.lastAttacker);
    TallyRaidLoss(index, -2);
    ReportPilotFate(pilot);
    LowerGroupMorale(group, 3);
    RelinkFlightPlanes(flight);
    ReleaseEmptyFlight(flight);
    gFlightsChanged = true;
}

void WeatherStrike(Plane& p, int32_t flight, int32_t cover, int32_t n, int32_t morale) {
    Flight& f = gFlight[flight];
    const bool storm = cover > 70 && RandomOf(n) < cover - 70;
    if (!storm && !(f.altitude > 27000 + Random(18000) && RandomOf(n) < cover + 15)) return;
    if (f.altitude <= 10000 + Random(10000)) return;
    p.damage = static_cast<uint8_t>(std::min(255, p.damage + 1));
    if (gFlightPos[flight].side != 0) return;
    f.orderedAltitude = static_cast<uint16_t>(std::max(0, f.orderedAltitude - 100));
    f.altitude = static_cast<uint16_t>(std::max(0, f.altitude - 100));
    if (Random(50) < p.damage || Random(50) > morale) p.fuel = gPlaneType[p.planeType].fuel / 3;
}

void PlaneHazards(int32_t index, int32_t zone, int32_t n, int32_t k, int32_t morale);

void FlyingPlaneMinute(int32_t index) {
    Plane& p = gPlane[index];
    const int32_t flight = p.flight;
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    const PlaneType& type = gPlaneType[p.planeType];
    const int32_t zone = std::clamp(GetWeatherZone(pos.x, pos.y), 0, 5);
    const int32_t n = ChanceBase(type.planeClass);
    const int32_t k = TickStepFactor();
    const int32_t morale = IsGroupIndex(p.group) ? gGroup[p.group].morale : 0;

    AddPilotFatigue(p.pilot, gTimeStep);
    if (Random(1000) > f.altitude) AddPilotFatigue(p.pilot, 2 * gTimeStep);
    if (Random(100) > gDaylight) AddPilotFatigue(p.pilot, gTimeStep);
    p.engaged = 0;
    // A quarter of the searchlights' hold lasts each minute: none is left after eight.
    if (gTimeStep > 0) p.coned = static_cast<uint16_t>(gTimeStep >= 8 ? 0 : p.coned >> (2 * gTimeStep));

    if (f.moveDelay < 1) FlyingUpkeep(index, flight);
    if (p.status == PLANE_FLYING && IsFlightIndex(p.flight)) PlaneHazards(index, zone, n, k, morale);
}

// Weather, mechanical trouble and crashes, in the flight the plane flies in now.
void PlaneHazards(int32_t index, int32_t zone, int32_t n, int32_t k, int32_t morale) {
    Plane& p = gPlane[index];
    const int32_t flight = p.flight;
    Flight& f = gFlight[flight];
    const PlaneType& type = gPlaneType[p.planeType];
    if (Random(50) > gDaylight && f.altitude < 1000) f.detection = 0;

    const int32_t cover = gZoneCloudCover[zone];
    WeatherStrike(p, flight, cover, n, morale);

    const int32_t fatigue = IsPilotIndex(p.pilot) && gPilot != nullptr ? gPilot[p.pilot].fatigue : 0;
    const int32_t skill = IsPilotIndex(p.pilot) && gPilot != nullptr ? gPilot[p.pilot].skill : 0;
    if (Random(50) > morale && Random(60) > f.minutesAloft && f.minutesAloft > 0 && f.straggler == 0) {
        const int32_t rn = RandomOf(n);
        if (rn < RandomOf(p.fuel) && RandomOf(n) < fatigue && Random(125) > skill) {
            p.damage = static_cast<uint8_t>(std::min(255, p.damage + 1));
            p.fuel = type.fuel / 3;
        }
    }
    if (p.damage > type.durability / 2 && RandomOf(n) < p.damage) {
        CrashPlane(index, flight, "damaged %.20s crashes%4501@");
        return;
    }
    if (RandomFrom1(1000) > f.altitude && Random(60) > gDaylight && RandomOf(1000) < cover + 50) {
        const int32_t low = RandomOf(4 * f.altitude);
        if (low < RandomOf(fatigue * k) && Random(125) > skill)
            CrashPlane(index, flight, "%.20s crashes%4502@");
    }
}

// The alert fatigue points a minute gives the waiting pilots of the unit, or kNoWaitingFatigue where
// its planes give none: only the defender's units of a type count. The pilot table is not null.
constexpr int32_t kNoWaitingFatigue = INT32_MIN;
int32_t WaitingFatiguePoints(int32_t group) {
    if (static_cast<uint32_t>(group - 1) >= static_cast<uint32_t>(kGroupSlots - 1)) return kNoWaitingFatigue;
    const Group& g = gGroup[group];
    if (g.planeType < 1 || g.side != 1) return kNoWaitingFatigue;
    return AlertFatigueRate(g.alertType) * gTimeStep;
}

// The slots of the poll block from `block` where a run of one copied unit starts, bit (slot - block):
// bit 0, and each slot whose unit is not the one of the slot before. Bits past the table's end are
// of no meaning. A block reads one slot past its end, so the table's last block is taken one by one.
uint64_t UnitRunStartsOneByOne(const PlaneKeys& k, uint32_t block) {
    const int16_t* const groups = &k.group[block];
    // Bit j: slot j + 1 has slot j's unit.
    uint64_t same = 0;
    const uint32_t n = std::min<uint32_t>(64, static_cast<uint32_t>(kPlaneSlots) - block);
    for (uint32_t j = 0; j + 1 < n; ++j)
        same |= static_cast<uint64_t>(groups[j] == groups[j + 1]) << j;
    return ~(same << 1);
}

uint64_t UnitRunStarts(const PlaneKeys& k, uint32_t block) {
#if defined(__SSE2__)
    if (block + 65 <= static_cast<uint32_t>(kPlaneSlots)) {
        const int16_t* const groups = &k.group[block];
        uint64_t same = 0;
#pragma GCC unroll 4
        for (uint32_t j = 0; j < 64; j += 16) {
            const auto at = [groups](uint32_t n) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups + n));
            };
            const __m128i a = _mm_cmpeq_epi16(at(j), at(j + 1));
            const __m128i b = _mm_cmpeq_epi16(at(j + 8), at(j + 9));
            same |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b))))
                    << j;
        }
        return ~(same << 1);
    }
#endif
    return UnitRunStartsOneByOne(k, block);
}

#if defined(KSV_WIDE_READS)

// Eight slots at a time, the pilots' fields read at once: a slot is kept where its pilot may settle.
KSV_WIDE_VERSION uint64_t MaySettleAtNoPointsWide(const PlaneKeys& k, uint32_t block, uint64_t run) {
    static_assert(offsetof(Pilot, fatiguePoints) == 28 && offsetof(Pilot, fatigue) == 39 &&
                  offsetof(Pilot, status) == 40 && sizeof(Pilot) == 88);
    static_assert(kPlaneSlots % 8 == 0);
    const char* const pilots = reinterpret_cast<const char*>(gPilot);
    const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i lastPilot = _mm256_set1_epi32(kPilotSlots - 1);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    uint64_t kept = 0;
    for (uint64_t left = run; left != 0;) {
        // The eight slots from a multiple of eight: no run reaches past the table's end.
        const uint32_t j = static_cast<uint32_t>(__builtin_ctzll(left)) & ~7u;
        left &= ~(uint64_t{0xFF} << j);
        const int32_t bits = static_cast<int32_t>(run >> j & 0xFF);
        const __m256i lanes =
            _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), laneBits), laneBits);
        const __m256i pilot = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&k.pilot[block + j]));
        const __m256i valid =
            _mm256_and_si256(lanes, _mm256_cmpeq_epi32(_mm256_min_epu32(pilot, lastPilot), pilot));
        const __m256i at = _mm256_mullo_epi32(pilot, _mm256_set1_epi32(static_cast<int32_t>(sizeof(Pilot))));
        // Bytes 38 to 41: the skill, the fatigue, the status and the wound days.
        const __m256i state = _mm256_mask_i32gather_epi32(
            _mm256_setzero_si256(), reinterpret_cast<const int*>(pilots + 38), at, valid, 1);
        const __m256i points = _mm256_mask_i32gather_epi32(
            _mm256_setzero_si256(), reinterpret_cast<const int*>(pilots + 28), at, valid, 1);
        const __m256i active = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_srli_epi32(state, 16), byte),
                                                  _mm256_set1_epi32(PILOT_ACTIVE));
        const __m256i fatigue = _mm256_and_si256(_mm256_srli_epi32(state, 8), byte);
        const __m256i sum = _mm256_srai_epi32(_mm256_slli_epi32(points, 16), 16);
        const __m256i over = _mm256_cmpgt_epi32(sum, _mm256_add_epi32(fatigue, _mm256_set1_epi32(10)));
        const __m256i room = _mm256_cmpgt_epi32(_mm256_set1_epi32(90), fatigue);
        const __m256i may = _mm256_and_si256(_mm256_and_si256(valid, active), _mm256_and_si256(over, room));
        kept |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(may))))
                << j;
    }
    return kept;
}
#endif

// The planes of a run of the poll block from `block`, bit (slot - block), that a charge of no points
// visits: at least all whose pilot is active and has fatigue to settle, which few have.
uint64_t MaySettleAtNoPoints([[maybe_unused]] const PlaneKeys& k, [[maybe_unused]] uint32_t block,
                             uint64_t run) {
#if defined(KSV_WIDE_READS)
    if (HasWideReads()) return MaySettleAtNoPointsWide(k, block, run);
#endif
    return run;
}

// The ready and assigned planes of a run of the poll block from `block`, bit (slot - block), of a unit
// whose planes give these points: their pilots take them in slot order.
void WaitingRunMinute(const PlaneKeys& k, uint32_t block, uint64_t run, int32_t points) {
    Pilot* const pilots = gPilot;
    const auto charge = [&](auto each) {
        for (; run != 0; run &= run - 1) {
            const int32_t pilot = k.pilot[block + static_cast<uint32_t>(__builtin_ctzll(run))];
            if (!IsPilotIndex(pilot)) continue;
            Pilot& p = pilots[pilot];
            if (p.status == PILOT_ACTIVE) each(p);
        }
    };
    // The sign of the points holds for the whole run: told it, the charge holds the sum within range
    // at one end only, or not at all.
    if (points > 0) {
        charge([points](Pilot& p) {
            if (points <= 0) __builtin_unreachable();
            ChargeWaitingPilot(p, points);
        });
    } else if (points < 0) {
        charge([points](Pilot& p) {
            if (points >= 0) __builtin_unreachable();
            ChargeWaitingPilot(p, points);
        });
    } else {
        run = MaySettleAtNoPoints(k, block, run);
        charge([](Pilot& p) { ChargeWaitingPilot(p, 0); });
    }
}

// The ground planes among the waiting ones of the poll block from `block`, bit (slot - block), in slot
// order: each run of one unit takes the unit's points, if it gives any. The block's run starts are
// found when first wanted (0 before: bit 0 is always one).
void WaitingGroundMinute(const PlaneKeys& k, uint32_t block, uint64_t& starts, uint64_t ground) {
    if (ground != 0 && starts == 0) starts = UnitRunStarts(k, block);
    while (ground != 0) {
        const uint64_t first = ground & -ground;
        // The next run's start past the first plane (none past the last slot) bounds the run.
        const uint64_t later = starts & -(first << 1);
        const uint64_t run = ground & ((later & -later) - 1);
        ground &= ~run;
        const int32_t points =
            WaitingFatiguePoints(k.group[block + static_cast<uint32_t>(__builtin_ctzll(first))]);
        if (points != kNoWaitingFatigue) WaitingRunMinute(k, block, run, points);
    }
}

} // namespace

void AirborneMinute() {
    if (gPlane == nullptr) return;
    // One block is one word of the set of waiting planes.
    static_assert(kPlanePollStride == 64);
    gFuelNeeds.Forget();
    gFlightsChanged = false;
    // Without pilots no waiting plane tires.
    const uint64_t ofGround = gPilot != nullptr ? ~uint64_t{0} : 0;
    // Only a flying plane's minute or the input can change the count (a crash may lower it): it is read
    // again after either.
    uint32_t limit = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    for (uint32_t block = 0; block < limit; block += kPlanePollStride) {
        // A block costs far less than a read of the clock: the input is polled every few.
        if (block % kPlanesPerPoll == 0) PollInputTick();
        // The block's first slot was counted before the poll: it is worked in any case.
        limit = std::max(std::min<uint32_t>(gPlaneCount, kPlaneSlots), block + 1);
        uint32_t end = std::min(limit, block + kPlanePollStride);
        // The compact copy and its sets follow every write of a plane's minute. A waiting plane's minute
        // changes only its pilot; after a flying one's the set is read again, past the planes visited.
        const PlaneKeys& k = LivePlaneKeys();
        const uint32_t word = block / 64;
        // A unit's planes mostly lie side by side: its runs are found from the starts of the block's
        // runs of one copied unit, which only a flying plane's minute that changed flights can move.
        uint64_t starts = 0;
        uint64_t left = k.waiting[word] & LowBits(end - block);
        while (left != 0) {
            // The ground planes before the next flying one take their points first.
            const uint64_t flying = left & k.flying[word];
            const uint64_t ground = left & ((flying & -flying) - 1);
            WaitingGroundMinute(k, block, starts, ground & ofGround);
            if (flying == 0) break;
            const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(flying));
            left &= ~ground & ~(uint64_t{1} << bit);
            const uint32_t i = block + bit;
            if (k.planeType[i] < 1 || k.planeType[i] > 499) continue;
            FlyingPlaneMinute(static_cast<int32_t>(i));
            if (gFlightsChanged) {
                gFuelNeeds.Forget();
                starts = 0;
                gFlightsChanged = false;
            }
            limit = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
            end = std::min(limit, block + kPlanePollStride);
            if (end <= block) break;
            left = k.waiting[word] & LowBits(end - block) & ~LowBits(bit + 1);
        }
    }
}

void BreakOffCheck(int32_t flight, int32_t losses) {
    if (gDaylight < 50 || losses < 2 || !IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const int32_t side = gFlightPos[flight].side;
    const bool bomber = side == 0 && f.missionType == MISSION_BOMBING;
    if (bomber) losses = gGameSelect == 0 ? losses * 4 : losses / 4;
    if (RandomOf(f.planeCount + 1) >= losses || f.missionType == MISSION_RETURNING || f.taskDone != 0) return;
    const int32_t morale = IsGroupIndex(f.group) ? gGroup[f.group].morale : 0;
    if (Random(60) <= morale) return;
    const char* name = IsGroupIndex(f.group) ? gGroup[f.group].name : "";
    HighlightFlight(flight, 1);
    if (bomber) {
        ShowMapMessage(flight, 1, "%.20s turning back !!!%4499@", name);
        LowerGroupMorale(f.group, 5);
    } else if (side == 1) {
        ShowMapMessage(flight, 1, "%.20s breaks off attack !!!%4500@", name);
    }
    LowerGroupMorale(f.group, 5);
    ReturnRaidFlight(flight);
    CheckRaidLead(flight);
}
