/*
 * Resolves one weapon strike on a map place into lasting damage, lost installations and wrecked
 * parked aircraft. DamageTarget counts the parked planes, picks what the strike meets (flak,
 * troops, rail, field services or the place itself) and scales one strength value through that
 * branch. Airfield branches may pass a multiple of it to AttackAircraftOnGround, which updates
 * planes, pilots, units and the loss totals. Troop and flak losses go through HitInstallation and
 * DestroyInstallations, which lower the counts in the place's ten device slots. Results are
 * written straight into the global tables, so the order of draws and early returns decides what a
 * strike leaves behind.
 */
#include "game/sim/air/ground_damage.h"

#include <algorithm>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

// Nonzero only makes a diversion to the guns possible: DamageTarget still draws against the
// place's aaGuns, and it reads the flag without resetting it.
uint8_t gFlakSuppression;

namespace {

// Losses of this device lower its count with no message, and HitInstallation plays no sound for
// it.
constexpr int32_t kSilentDevice = 70;
constexpr int32_t kFirstFlakGun = 61;
constexpr int32_t kFirstTroopDevice = 90;
// A place of this type always takes half of the structural damage.
constexpr int32_t kUBoatPen = 23;
// Indexed by the device count before the loss, modulo 5: a count of 7 gives index 2, three stars.
constexpr const char* kStars[5] = {"*****", "****", "***", "**", "*"};

bool IsAirfield(const Location& l) {
    return l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
}

int32_t Clamp100(int32_t v) {
    return std::clamp(v, 0, 100);
}

int32_t Effectiveness(int32_t device) {
    return IsDeviceIndex(device) ? gDevice[device].effectiveness : 0;
}

const char* DeviceName(int32_t device) {
    return IsDeviceIndex(device) ? gDevice[device].name : "";
}

// The plane count may exceed the table, so walks stop at the smaller of the two.
uint32_t PlaneBound() {
    return gPlaneCount < static_cast<uint32_t>(kPlaneSlots) ? gPlaneCount : kPlaneSlots;
}

// Calls fn with each slot below the bound whose plane is based at the field, unit by unit: the
// units based there are read first and their planes from the units' own slot lists, since a field
// holds few of the table's planes. Unit 0 keeps no list, so its planes are read from the copy.
template <typename Fn> int32_t ForEachBasedSlot(int32_t location, Fn fn) {
    // fn must not move planes between units, since the slot lists are being read while it runs.
    // The return value is the number of units based here, not of planes; a caller needing slot
    // order over several units has to sort, as the slots come grouped by unit.
    const PlaneKeys& keys = LivePlaneKeys();
    const uint32_t bound = PlaneBound();
    int32_t units = 0;
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        if (gGroup[g].base != location) continue;
        ++units;
        if (g == 0) {
            for (uint32_t i = 0; i < bound; ++i)
                if (keys.group[i] == 0 && keys.planeType[i] > 0) fn(i);
            continue;
        }
        for (const uint32_t i : PlaneSlotsOfGroup(g)) {
            // A unit's list runs in rising slot order, so the first slot past the bound ends it.
            if (i >= bound) break;
            if (keys.planeType[i] > 0) fn(i);
        }
    }
    return units;
}

// Morale is unsigned: comparing before subtracting stops it at 0 instead of wrapping to a high
// value.
void LowerMorale(Group& g, int32_t n) {
    g.morale = static_cast<uint8_t>(g.morale > n ? g.morale - n : 0);
}

// The pilot of a struck aircraft may be killed or wounded.
void StrikePilot(int32_t pilot, Group& g, int32_t damage) {
    Pilot& p = gPilot[pilot];
    // The caller passes the plane's total damage after the hit. Draws over 150 kill, 51 to 150
    // wound, lower ones spare the pilot: 180 is a death, 90 a wound of 40 days. More damage only
    // widens the range above 150, so it adds deaths rather than wounds.
    const int32_t r = Random(static_cast<uint32_t>(damage + 200));
    if (r > 150) {
        p.status = PILOT_KILLED;
        SetFateDate(p);
        gPilotsKilled[1] = static_cast<int16_t>(gPilotsKilled[1] + 1);
        gPilotsKilledToday[1] = static_cast<int16_t>(gPilotsKilledToday[1] + 1);
        g.pilotsKia = static_cast<int16_t>(g.pilotsKia + 1);
        LowerMorale(g, 3);
    } else if (r > 50) {
        p.status = PILOT_WOUNDED;
        SetFateDate(p);
        p.woundDays = static_cast<uint8_t>(std::min(r - 50, 255));
        gPilotsWounded[1] = static_cast<int16_t>(gPilotsWounded[1] + 1);
        gPilotsWoundedToday[1] = static_cast<int16_t>(gPilotsWoundedToday[1] + 1);
        g.pilotsWia = static_cast<int16_t>(g.pilotsWia + 1);
        LowerMorale(g, 1);
    }
}

// The three troop types of a troop unit; the first whose draw holds is hit.
void HitTroops(int32_t location, int32_t v) {
    const Location& t = gLocation[location];
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t device = kFirstTroopDevice + k;
        const int64_t weight = static_cast<int64_t>(t.deviceSlot[k]) * Effectiveness(device);
        // Capacity is raised to at least 0 before the cast, as a negative one would become a huge
        // unsigned bound. The return after a success means one strike tries at most one troop
        // device, and HitInstallation may still destroy nothing.
        if (Random(static_cast<uint32_t>(std::max<int16_t>(t.capacity, 0))) < weight) {
            HitInstallation(location, device, v);
            return;
        }
    }
}

} // namespace

// The class number is also a weight: AttackAircraftOnGround multiplies damage by it, so class 2
// planes are hit more readily than class 1. Flying and free planes fall into class 0, which
// DamageTarget never attacks.
int32_t PlaneStatusClass(int32_t status) {
    switch (status) {
    case PLANE_REPAIRING:
    case PLANE_MAINTENANCE:
    case PLANE_FUELLING:
        return 1;
    case PLANE_RESERVE:
    case PLANE_READY:
    case PLANE_ASSIGNED:
    case PLANE_TAKING_OFF:
        return 2;
    default:
        return 0;
    }
}

// Reads status from the plane keys rather than the full records. A bad index, a place that is no
// airfield or a missing plane table counts as 0, so DamageTarget can call it for any place.
int32_t CountAircraftAtField(int32_t location, int32_t statusClass) {
    if (!IsLocationIndex(location) || !IsAirfield(gLocation[location]) || gPlane == nullptr) return 0;
    const PlaneKeys& keys = LivePlaneKeys();
    int32_t n = 0;
    ForEachBasedSlot(location, [&](uint32_t i) {
        if (PlaneStatusClass(keys.status[i]) == statusClass) ++n;
    });
    return n;
}

void DamageTarget(int32_t device, int32_t location) {
    if (!IsLocationIndex(location)) return;
    Location& t = gLocation[location];
    const int32_t e = std::max(Effectiveness(device), 0);
    // May be negative when there is no marker to use, so it is tested before the fire is added.
    const int16_t marker = FindOrAddMarker(t.x, t.y);
    const int32_t nRep = CountAircraftAtField(location, 1);
    const int32_t nRdy = CountAircraftAtField(location, 2);
    // k is the size held to 0-100 and sets the odds further down, while zs keeps the raw size
    // because places of 100 or more follow different damage rules.
    int32_t k = std::clamp<int32_t>(t.size, 0, 100);
    int32_t zs = t.size;
    int32_t v = e / 2 + Random(static_cast<uint32_t>(e / 2));
    int32_t g2 = t.damage;

    const bool flakAttack = gFlakSuppression != 0 && Random(10) < t.aaGuns;
    // A strike drawn to the guns skips all other damage: g2 keeps the old value and v stays at
    // full strength. Setting k to 10 makes the gun draw at the end far likelier, with a bound of
    // 90 where a place of size 50 has 450.
    if (flakAttack) {
        t.hitCount = static_cast<int16_t>(t.hitCount + 1);
        k = 10;
    } else {
        if (t.type == LOC_TROOPS) {
            HitTroops(location, v);
            // Read after HitTroops, which may just have lowered a count. From here v is only a
            // token amount for the unit's own damage, and zs of 90 keeps troops under the rules
            // for small places.
            k = (t.deviceCount[3] + 3) * 30;
            zs = 90;
            v = Random(2000) < e ? 2 : Random(2);
        } else {
            // A size below 1 would divide by zero. Larger places dilute the strike: with size 50,
            // v of 150 and a draw of 30, 180 / 50 gives 3, plus Random(8).
            const int32_t kd = k < 1 ? 1 : k;
            const int32_t a = RandomFrom1(static_cast<uint32_t>(kd + 1));
            v = (a + v) / kd + Random(8);
        }
        if (t.type == LOC_AREA) {
            const int32_t r = t.railDamage;
            // Existing damage shields the place: at rail damage 60 and v of 5, Random(61) is set
            // against Random(45), and a higher first draw ends the strike. The second pair, with
            // Random(25), cuts v to a quarter. An early return also skips the gun draw at the end.
            if (Random(static_cast<uint32_t>(r + 1)) > Random(static_cast<uint32_t>(v + 40))) return;
            if (Random(static_cast<uint32_t>(r + 1)) > Random(static_cast<uint32_t>(v + 20))) v /= 4;
            t.railDamage = static_cast<int16_t>(Clamp100(r + v));
        } else {
            if (Random(1000) < Random(static_cast<uint32_t>(v + 15)))
                t.commDamage = static_cast<int16_t>(Clamp100(t.commDamage + v));
            bool serviceHit = false;
            if (IsAirfield(t) && Random(100) < Random(static_cast<uint32_t>(v + 45))) {
                serviceHit = true;
                const int32_t s = std::max<int16_t>(t.serviceDamage, 0);
                // Same shielding as for rail, but any commDamage added above stays even when the
                // strike ends here.
                if (Random(static_cast<uint32_t>(s + 1)) > Random(static_cast<uint32_t>(v + 40))) return;
                if (Random(static_cast<uint32_t>(s + 1)) > Random(static_cast<uint32_t>(v + 20))) v /= 4;
                // Uses v after any quartering, and the count taken before the strike. A larger
                // field makes it less likely that repairing planes are caught.
                if (Random(static_cast<uint32_t>(2 * k)) < nRep)
                    AttackAircraftOnGround(location, 8 * v, nRep, 1, 0, 0);
                t.serviceDamage = static_cast<int16_t>(Clamp100(s + v));
                t.fuel = static_cast<int32_t>(0.75 * t.fuel);
            }
            if (!serviceHit) {
                const int32_t g = std::max<int16_t>(t.damage, 0);
                const int32_t a = Random(static_cast<uint32_t>(g + 1));
                const int32_t b = Random(static_cast<uint32_t>(v + 40));
                // Places with zs of 100 or more get no shielding from earlier damage, here or in
                // the quartering below.
                if (a > b && zs < 100) return;
                const int32_t c = Random(static_cast<uint32_t>(g + 1));
                const int32_t d = Random(static_cast<uint32_t>(v + 20));
                if (c > d && zs < 100) v /= 4;
                // Pens always halve v; other places except troops do so more often the higher
                // their capacity.
                if (t.type == kUBoatPen || (t.type != LOC_TROOPS && Random(20) < t.capacity)) v /= 2;
                g2 = t.damage + v;
                if (!IsAirfield(t) && Random(100) < v) {
                    if (Random(100) < 33) {
                        t.fuel = static_cast<int32_t>(0.75 * t.fuel);
                        if (marker >= 0) {
                            Marker& m = gMarker[marker];
                            // The fire grows by a third of the fuel left after the loss: 1000
                            // falls to 750, adding 247. The sum is capped at 32767 to fit the
                            // marker's 16 bits.
                            const int32_t fire = m.fire + static_cast<int32_t>(0.33 * t.fuel);
                            m.fire = static_cast<int16_t>(std::min(fire, 32767));
                        }
                    } else if (Random(100) < 50) {
                        t.oil = static_cast<int32_t>(0.75 * t.oil);
                    }
                }
                // Damage may rise to the size itself on places of 100 or more, so size 150 allows
                // 150; smaller ones stop at 100.
                g2 = std::clamp(g2, 0, zs >= 100 ? static_cast<int32_t>(zs) : 100);
                if (Random(static_cast<uint32_t>(k)) < nRdy)
                    AttackAircraftOnGround(location, 16 * v, nRdy, 2, 0, 0);
            }
        }
    }

    // Reached by every branch that did not return early. The guns are drawn from device 61 upward,
    // and if the place has none of the drawn device no gun is lost.
    if (Random(static_cast<uint32_t>(9 * k)) < t.aaGuns && Random(100) < v) {
        t.hitCount = static_cast<int16_t>(t.hitCount + 1);
        DestroyInstallations(location, kFirstFlakGun + Random(7), 1);
    }
    // The flak, rail and service branches write back the old value, so a negative figure caught
    // below was already there before the strike.
    t.damage = static_cast<int16_t>(g2);
    if (t.damage < 0) {
        ShowTextPage("%.20s has %d damage%422@", t.name, t.damage);
        gContinuousPlay = 0;
    }
}

// Walks the field's planes and hits at most three. chances serves both as the percentage for
// picking a plane and, times the unit's alertType, as part of the hit odds. group and pilot name
// who gets credit for kills; DamageTarget passes 0 for both, so bombing credits no unit or pilot.
void AttackAircraftOnGround(int32_t location, int32_t damage, int32_t chances, int32_t statusClass,
                            int32_t group, int32_t pilot) {
    if (!IsLocationIndex(location) || !IsAirfield(gLocation[location]) || gPlane == nullptr) return;
    const Location& t = gLocation[location];
    int32_t destroyed = 0, damaged = 0, lastType = -1;
    // The based planes in slot order, gathered first: a loss takes its plane out of its unit's list,
    // and nothing in the walk bases or unbases any other plane.
    static std::vector<uint32_t> based;
    // The buffer is shared between calls to keep its storage, so it must be emptied first and the
    // function must not be re-entered during the walk.
    based.clear();
    if (ForEachBasedSlot(location, [](uint32_t i) { based.push_back(i); }) > 1)
        std::sort(based.begin(), based.end());
    for (const uint32_t i : based) {
        Plane& p = gPlane[i];
        // A plane is picked when its slot matches the minute modulo 6, so a different sixth of the
        // slots comes up each minute, or else by the chances draw.
        const bool picked = static_cast<int32_t>(i % 6) == gMinute % 6 || Random(100) < chances;
        if (picked && PlaneStatusClass(p.status) == statusClass) {
            lastType = p.planeType;
            Group& g = gGroup[p.group];
            const int32_t crew = p.pilot;
            const bool hasPilot = IsPilotIndex(crew) && gPilot != nullptr;
            if (hasPilot) AddPilotFatigue(crew, g.alertType);
            // With class 2, damage 48, chances 10 and alertType 2 the threshold is 96 + 20 = 116
            // out of 2500.
            if (Random(2500) < statusClass * damage + g.alertType * chances) {
                LowerMorale(g, 1);
                // The link is cleared from both sides, but only if the pilot still points to this
                // plane. crew keeps the index for StrikePilot below.
                if (hasPilot && gPilot[crew].plane == static_cast<int32_t>(i)) gPilot[crew].plane = -1;
                p.pilot = -1;
                p.damage = static_cast<uint8_t>(
                    std::min(p.damage + RandomFrom1(static_cast<uint32_t>(damage)), 255));
                // Must be read before the status is overwritten: a crew caught taking off is
                // always exposed, others only by the alertType draw.
                const bool takingOff = p.status == PLANE_TAKING_OFF;
                p.status = PLANE_REPAIRING;
                const bool crewHit = Random(6) < g.alertType || takingOff;
                if (crewHit && hasPilot) StrikePilot(crew, g, p.damage);
                const int32_t durability =
                    IsPlaneTypeIndex(p.planeType) ? gPlaneType[p.planeType].durability : 0;
                // Damage adds up over attacks, so a plane hit earlier can be finished by a light
                // one. An invalid type has durability 0 and is always lost.
                if (p.damage >= durability) {
                    --chances;
                    if (IsPlaneTypeIndex(p.planeType)) {
                        gTypeLosses[p.planeType] += 1;
                        gTypeLossesToday[p.planeType] += 1;
                    }
                    g.lostOnGround = static_cast<int16_t>(g.lostOnGround + 1);
                    gGroundDestroyed += 1;
                    // Frees the slot. g was bound before the group is cleared, so the unit's loss
                    // count is still reached.
                    p.status = PLANE_FREE;
                    p.group = -1;
                    p.damage = 0;
                    if (group > 0 && IsGroupIndex(group)) {
                        gGroup[group].groundKills = static_cast<int16_t>(gGroup[group].groundKills + 1);
                        if (IsPilotIndex(pilot) && gPilot != nullptr)
                            gPilot[pilot].groundKills = static_cast<uint16_t>(gPilot[pilot].groundKills + 1);
                    }
                    gGroundDestroyedToday += 1;
                    // Each loss quarters the strength for the planes that follow: 48 becomes 12,
                    // then 3.
                    damage /= 4;
                    ++destroyed;
                } else {
                    gGroundDamaged += 1;
                    gGroundDamagedToday += 1;
                    ++damaged;
                }
            } else if (p.status == PLANE_ASSIGNED || p.status == PLANE_TAKING_OFF) {
                // A miss still costs the plane its mission: an assigned or departing plane drops
                // back to ready.
                p.status = PLANE_READY;
            }
        }
        // Tested after each based plane, picked or not. Once losses have worn damage below 5, the
        // draw can end the attack early.
        if (destroyed + damaged > 2 || RandomFrom1(5) > damage) break;
    }
    const char* name = IsPlaneTypeIndex(lastType) ? gPlaneType[lastType].name : "";
    if (destroyed > 0) {
        PlaySoundEffect(44);
        ShowExplosionsSpread(t.x, t.y, 1, 1);
        ShowMessage(1, "%d x %.20s destroyed%420@", destroyed, name);
    }
    if (damaged > 0) {
        PlaySoundEffect(44);
        ShowExplosionsSpread(t.x, t.y, 1, 1);
        ShowMessage(1, "%d x %.20s damaged%421@", damaged, name);
    }
}

void HitInstallation(int32_t location, int32_t device, int32_t strength) {
    if (!IsLocationIndex(location)) return;
    Location& t = gLocation[location];
    const int32_t divisor = t.deviceCount[3] + Effectiveness(device);
    // A device of no effectiveness in an empty fourth slot cannot be hit.
    if (divisor < 1) return;
    // Whole-number division: a strength below the divisor gives 0 and no hit. Strength 400 against
    // 50 gives 8, and with 20 units in the slot the draw is Random(160) against Random(5000). A
    // numerous device is therefore hit more often.
    const int32_t q = strength / divisor;
    if (q < 1) return;
    for (int32_t s = 0; s < 10; ++s) {
        if (t.deviceSlot[s] != device) continue;
        const int64_t bound = static_cast<int64_t>(t.deviceCount[s]) * q;
        const int32_t a = Random(static_cast<uint32_t>(std::min<int64_t>(bound, 0xFFFFFFFFll)));
        // A failed draw moves on to any later slot with the same device; a success removes one
        // unit and ends the search.
        if (a <= Random(5000)) continue;
        if (device != kSilentDevice) {
            PlaySoundEffect(35 + Random(5));
            ShowLevelMessage(1, "%.20s destroyed %s%381@", DeviceName(device), kStars[t.deviceCount[s] % 5]);
        }
        t.deviceCount[s] = static_cast<uint8_t>(t.deviceCount[s] - 1);
        return;
    }
}

void DestroyInstallations(int32_t location, int32_t device, int32_t n) {
    if (!IsLocationIndex(location) || n <= 0) return;
    Location& t = gLocation[location];
    // Counted even when no slot holds the device.
    t.hitCount = static_cast<int16_t>(t.hitCount + 1);
    for (int32_t s = 0; s < 10; ++s) {
        if (t.deviceSlot[s] != device || t.deviceCount[s] == 0) continue;
        const int32_t before = t.deviceCount[s];
        // Takes no more than the slot holds, and the rest is not carried to another slot: n of 3
        // against a count of 2 leaves 0.
        t.deviceCount[s] = static_cast<uint8_t>(before - std::min(n, before));
        if (device != kSilentDevice)
            ShowLevelMessage(1, "%.20s destroyed %s%382@", DeviceName(device), kStars[before % 5]);
        return;
    }
}
