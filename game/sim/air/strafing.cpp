#include "game/sim/air/strafing.h"

#include <algorithm>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/draws.h"
#include "game/sim/air/bombing.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/ground_damage.h"
#include "game/screen_calls.h"

namespace {

struct Guns {
    int32_t value = 0;
    bool bombs = false;
};

Guns PlaneGuns(const Plane& p) {
    Guns g;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = p.devices[s];
        if (!IsDeviceIndex(d) || d == 0) continue;
        if (gDevice[d].kind == DEV_GUN)
            g.value += gDevice[d].range * gDevice[d].effectiveness * p.deviceCounts[s];
        if (gDevice[d].kind == DEV_GP_BOMB) g.bombs = true;
    }
    return g;
}

} // namespace

void StrafeAirfield(int32_t flight, int32_t location) {
    if (!IsFlightIndex(flight) || !IsLocationIndex(location) || gPlane == nullptr) return;
    PlaySoundEffect(15);
    PauseForSound(666);
    PlaySoundEffect(2 + Random(11));
    Flight& f = gFlight[flight];
    Location& l = gLocation[location];
    const int32_t nRep = CountAircraftAtField(location, 1), nRdy = CountAircraftAtField(location, 2);
    const int32_t parked = nRep + nRdy;
    const bool airfield = l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
    if (airfield && parked == 0) return;
    f.taskDone = 0;
    int32_t passes = 0;
    bool firstAttack = true;
    auto bound = [] { return std::min(gPlaneCount, static_cast<uint32_t>(kPlaneSlots)); };
    ForEachFlightPlaneInTableOrder(flight, bound, [&](uint32_t i, Plane& p) {
        if (p.status != PLANE_FLYING) return;
        const int32_t r = Random(50);
        if (r <= RandomOf(passes + 1) || Random(500) <= f.disruption) return;
        if (firstAttack) PlaySoundEffect(2 + Random(11));
        firstAttack = false;
        p.extraFuel = 0;
        int32_t s = GetPilotSkill(p.pilot);
        if (Random(100) < f.disruption) s /= 2;
        if (p.fuel > 4) p.fuel -= 5;
        Guns g = PlaneGuns(p);
        if (Random(100) > s) g.value /= 2;
        if (l.type == LOC_TROOPS)
            HitInstallation(location, 90 + Random(3), g.value);
        else if (l.type == LOC_AREA && l.capacity > 1)
            l.railTraffic = static_cast<int16_t>(std::min<int32_t>(l.railTraffic + g.value, INT16_MAX));
        if (Random(200) < s && RandomOf(100) < g.value && gMinute % 3 == static_cast<int32_t>(i % 3))
            DestroyInstallations(location, 61 + Random(5), 1);
        else if (RandomOf(parked + 1) < nRep)
            AttackAircraftOnGround(location, g.value, nRep, 1, p.group, p.pilot);
        else
            AttackAircraftOnGround(location, g.value, nRdy, 2, p.group, p.pilot);
        ++passes;
        if (!g.bombs) return;
        BombHit(static_cast<int32_t>(i), Random(200) > s ? 10000 : 85000, location);
        ++passes;
    });
}
