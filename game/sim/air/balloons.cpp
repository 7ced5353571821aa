/*
 * Runs a low flight through the barrage balloons around it. BalloonAttackUnit screens the flight,
 * GatherBarrage sums the strength of nearby side 1 sites and may pull a fighter down, and
 * BalloonAttack then tests each flying plane in turn against what strength is left. Strikes and
 * shoot-downs both weaken that running strength, so planes later in the chain face less than the
 * first ones.
 */
#include "game/sim/air/balloons.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/draws.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/bombing.h"
#include "game/sim/air/ground_damage.h"
#include "game/sim/air/location_walk.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kBalloonCeiling = 5000;
constexpr int32_t kBalloonDevice = 70;
constexpr uint16_t kDiveAltitude = 4900;

// The barrage over the flight's window, and the site a strike or shoot-down costs a balloon.
struct Barrage {
    // Once this is 1 or more, site is a real location, since only a positive share raises the sum.
    int32_t strength = 0;
    int32_t site = -1;
};

// h0 is the altitude used for the strength test alone: a side 0 fighter at 8000 is tested as if at
// 4900, while its real altitude changes only if it dives below.
Barrage GatherBarrage(int32_t flight, int32_t& h0) {
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    const bool fighter = gPlaneType[f.planeType].planeClass == CLASS_FIGHTER;
    Barrage b;
    ForEachLocationInColumns(pos.x - 2, pos.x + 2, [&](int32_t i, const Location& l) {
        // Must come before the strength call, or a fighter above the ceiling would get 0 from this
        // very site.
        if (pos.side == 0 && fighter && l.balloons > 0) h0 = kDiveAltitude;
        if (l.side != 1 || l.balloons == 0 || std::abs(pos.y - l.y) >= 3) return;
        const int32_t s = BalloonStrength(i, h0, pos.x, pos.y);
        b.strength += s;
        if (s <= 0) return;
        // With several sites in reach the last one visited bears all balloon losses.
        b.site = i;
        const bool sweep =
            pos.side == 0 && f.missionType == MISSION_SWEEP && f.altitude >= 5000 && f.altitude < 10000;
        const bool homing = fighter && f.missionType == MISSION_RETURNING;
        if ((sweep || homing) && Random(15000) > f.altitude) {
            f.altitude = kDiveAltitude;
            ShowMapMessage(flight, 1, "%.20s dives to attack a balloon%386@", gPlaneType[f.planeType].name);
        }
    });
    return b;
}

// The first match wins, so a fighter sweeping at 4000 or higher gets eightfold skill, not
// fourfold: skill 50 counts as 400.
int32_t ScaledSkill(const Flight& f, int32_t pilot) {
    const int32_t s = GetPilotSkill(pilot);
    if (f.missionType == MISSION_NIGHT_INTRUDER || (f.missionType == MISSION_SWEEP && f.altitude >= 4000))
        return s * 8;
    if (gPlaneType[f.planeType].planeClass == CLASS_FIGHTER) return s * 4;
    if (f.missionType == MISSION_RETURNING) return s * 2;
    return s;
}

void PlayGunSound(int32_t device) {
    const int32_t penetration = IsDeviceIndex(device) ? gDevice[device].penetration : 0;
    if (penetration > 2)
        PlaySoundEffect(13 + Random(2));
    else if (penetration >= 1)
        PlaySoundEffect(2 + Random(11));
}

} // namespace

int32_t BalloonStrength(int32_t location, int32_t altitude, int32_t x, int32_t y) {
    if (!IsLocationIndex(location) || altitude > kBalloonCeiling) return 0;
    const Location& l = gLocation[location];
    // Only sites within one cell on both axes count, though the caller scans two columns each way.
    if (std::abs(x - l.x) > 1 || std::abs(y - l.y) > 1) return 0;
    int32_t sum = 0;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = l.deviceSlot[s];
        if (IsDeviceIndex(d) && gDevice[d].kind == DEV_BALLOON)
            sum += l.deviceCount[s] * gDevice[d].effectiveness;
    }
    // Any positive sum yields at least 1: a sum of 5 gives 1, and 30 gives 4.
    return sum > 0 ? sum / 8 + 1 : sum;
}

namespace {

// The barrage a low flight meets, kept apart from BalloonAttackUnit's tests that most flights fail.
[[gnu::noinline]] void BalloonAttack(int32_t flight, bool fighter) {
    Flight& f = gFlight[flight];
    const PlaneType& type = gPlaneType[f.planeType];
    int32_t h0 = f.altitude;
    Barrage b = GatherBarrage(flight, h0);
    if (b.strength < 1) return;
    // Near the top of the cables only a quarter counts, 12 becoming 3; strengths of 3 or less
    // stay, so this never brings them to 0.
    if (f.altitude > 4400 && b.strength > 3) b.strength /= 4;
    ++f.disruption;
    const bool attacker = gFlightPos[flight].side == 0;
    const int32_t gun = type.devices[0];
    const bool hasGun = IsDeviceIndex(gun) && gDevice[gun].kind == DEV_GUN;

    // The planes are listed first, so the loop doesn't walk the chain while DestroyPlane is at
    // work.
    std::vector<int32_t> planes;
    ForEachChainPlane(flight, [&](int32_t i, Plane& p) {
        if (p.status == PLANE_FLYING) planes.push_back(i);
    });
    int32_t strikes = 0;
    for (const int32_t i : planes) {
        Plane& p = gPlane[i];
        if (p.status != PLANE_FLYING) continue;
        const int32_t s = ScaledSkill(f, p.pilot);
        const int32_t rb = RandomOf(b.strength);
        // The plane clears the cables when its skill roll beats the barrage roll; only then may it
        // shoot a balloon down.
        if (rb < RandomOf(s + 100)) {
            if (Random(2000) < s && f.altitude >= 4000 && hasGun && gDaylight > 50 && attacker &&
                b.strength > 0) {
                DestroyInstallations(b.site, kBalloonDevice, 1);
                PlayGunSound(gun);
                ShowMapMessage(flight, 1, "%.20s destroys a balloon%387@", type.name);
                b.strength /= 8;
            }
            continue;
        }
        DestroyInstallations(b.site, kBalloonDevice, 1);
        if (attacker) {
            // Counted only on a plane's first damage, so this must precede the increase below.
            if (p.damage == 0) {
                ++gFlakDamaged;
                ++gFlakDamagedToday;
            }
            if (p.lastAttacker <= 0) p.lastAttacker = -2;
        }
        ++strikes;
        LowerGroupMorale(f.group, 1);
        p.damage = static_cast<uint8_t>(std::min(255, p.damage + RandomFrom1(125)));
        f.disruption = static_cast<int16_t>(f.disruption + 2);
        if (p.damage >= type.durability) {
            TallyRaidLoss(i, -1);
            DestroyPlane(i, -1);
            LowerGroupMorale(f.group, 3);
            HighlightFlight(flight, 1);
            PlaySoundEffect(49 + Random(5));
            ShowExplosionsSpread(gFlightPos[flight].x, gFlightPos[flight].y, 1, 6);
        }
        // From 20, a fighter's strikes leave 5, 1, 0; other planes' leave 10, 5, 2, 1, 0.
        b.strength = fighter ? b.strength / 4 : b.strength / 2;
    }
    if (strikes == 0) return;
    ShowMapMessage(flight, 1, "%d x %.20s hit Balloon Cable(s)%388@", strikes, type.name);
    RecountPlanes();
    RecountPilots();
    RelinkFlightPlanes(flight);
}

} // namespace

void BalloonAttackUnit(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    if (f.planeCount < 1 || f.planeType < 1 || !IsPlaneTypeIndex(f.planeType)) return;
    const bool fighter = gPlaneType[f.planeType].planeClass == CLASS_FIGHTER;
    // Fighters between 5001 and 9999 pass because GatherBarrage may test them at the dive
    // altitude.
    if ((f.altitude > kBalloonCeiling && !fighter) || f.altitude > 9999) return;
    BalloonAttack(flight, fighter);
}
