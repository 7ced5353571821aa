#include "game/sim/air/attrition.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/data/campaign_block.h"
#include "game/data/game_select.h"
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
#include "game/sim/air/fuel_range.h"
#include "ui/map/map_effects.h"
#include "ui/command/map_messages.h"
#include "ui/map/map_overlays.h"
#include "ui/command/sound_effects.h"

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
    for (int32_t m = 0; m < gTimeStep; ++m)
        p.coned = static_cast<uint16_t>(p.coned / 4);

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
// its planes give none: only the defender's units of a type count.
constexpr int32_t kNoWaitingFatigue = INT32_MIN;
int32_t WaitingFatiguePoints(int32_t group) {
    if (group <= 0 || !IsGroupIndex(group) || gPilot == nullptr) return kNoWaitingFatigue;
    const Group& g = gGroup[group];
    if (g.planeType < 1 || g.side != 1) return kNoWaitingFatigue;
    return AlertFatigueRate(g.alertType) * gTimeStep;
}

// The slots of the poll block from `block` (a whole word's 64) whose copied unit is the unit, bit
// (slot - block): one unit's run of waiting planes is passed over at once.
uint64_t SlotsOfUnitInBlock(const PlaneKeys& k, uint32_t block, int16_t unit) {
    uint64_t bits = 0;
    const int16_t* const groups = &k.group[block];
#if defined(__SSE2__)
    if (block + 64 <= static_cast<uint32_t>(kPlaneSlots)) {
        const __m128i u = _mm_set1_epi16(unit);
#pragma GCC unroll 4
        for (uint32_t j = 0; j < 64; j += 16) {
            const __m128i a =
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(groups + j)), u);
            const __m128i b =
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(groups + j + 8)), u);
            bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b))))
                    << j;
        }
        return bits;
    }
#endif
    const uint32_t n = std::min<uint32_t>(64, static_cast<uint32_t>(kPlaneSlots) - block);
    for (uint32_t j = 0; j < n; ++j)
        bits |= static_cast<uint64_t>(groups[j] == unit) << j;
    return bits;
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
        charge([](Pilot& p) { ChargeWaitingPilot(p, 0); });
    }
}

} // namespace

int32_t TickStepFactor() {
    if (gTimeStep >= 8) return 4;
    if (gTimeStep >= 4) return 3;
    if (gTimeStep >= 2) return 2;
    return 1;
}

void AirborneMinute() {
    if (gPlane == nullptr) return;
    // One poll block is one word of the set of waiting planes.
    static_assert(kPlanePollStride == 64);
    gFuelNeeds.Forget();
    gFlightsChanged = false;
    // Only a flying plane's minute or the input can change the count (a crash may lower it): it is read
    // again after either.
    uint32_t limit = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    for (uint32_t block = 0; block < limit; block += kPlanePollStride) {
        PollInputTick();
        // The slot polled at was counted before the poll: it is worked in any case.
        limit = std::max(std::min<uint32_t>(gPlaneCount, kPlaneSlots), block + 1);
        uint32_t end = std::min(limit, block + kPlanePollStride);
        // The compact copy and its sets follow every write of a plane's minute. A waiting plane's minute
        // changes only its pilot; after a flying one's the set is read again, past the planes visited.
        const PlaneKeys& k = LivePlaneKeys();
        const uint32_t word = block / 64;
        // A unit's planes mostly lie side by side: its points are looked up once a run. Only a flying
        // plane's minute or the input can change a unit. No copied unit is below the 16 bits.
        constexpr int32_t kNoRun = INT32_MIN;
        int32_t runGroup = kNoRun, runPoints = kNoWaitingFatigue;
        // The run's unit's waiting planes on the ground in the block.
        uint64_t runGround = 0;
        // The waiting planes on the ground of the units that take no points, passed over at once (their
        // flying planes still fly). A flying plane's minute that may hand planes to another unit
        // forgets them.
        uint64_t passed = 0;
        for (uint64_t left = k.waiting[word] & LowBits(end - block); left != 0;) {
            const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(left));
            left &= left - 1;
            const uint32_t i = block + bit;
            if (k.status[i] != PLANE_FLYING) {
                if (k.group[i] != runGroup) {
                    runGroup = k.group[i];
                    runPoints = WaitingFatiguePoints(runGroup);
                    runGround = SlotsOfUnitInBlock(k, block, k.group[i]) & ~k.flying[word];
                    if (runPoints == kNoWaitingFatigue) {
                        passed |= runGround;
                        left &= ~runGround;
                        continue;
                    }
                }
                // A run's unit is one that gives points (the others' planes are passed over above): its
                // planes up to the next waiting plane of another unit, or a flying one, take them in turn.
                const uint64_t others = left & ~runGround;
                const uint64_t run =
                    others == 0 ? left : left & LowBits(static_cast<uint32_t>(__builtin_ctzll(others)));
                left &= ~run;
                WaitingRunMinute(k, block, run | uint64_t{1} << bit, runPoints);
            } else if (k.planeType[i] >= 1 && k.planeType[i] <= 499) {
                FlyingPlaneMinute(static_cast<int32_t>(i));
                if (gFlightsChanged) {
                    passed = 0;
                    gFuelNeeds.Forget();
                    gFlightsChanged = false;
                }
                runGroup = kNoRun;
                runPoints = kNoWaitingFatigue;
                limit = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
                end = std::min(limit, block + kPlanePollStride);
                if (end <= block) break;
                left = k.waiting[word] & LowBits(end - block) & ~LowBits(bit + 1) & ~passed;
            }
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
