/*
 * Resolves one engagement between an attacking and a target flight. AirAttack runs the attacker's
 * position and morale tests, pairs unengaged planes from both flights and hands each pair to
 * FighterDuel or AttackBomber. Both choose an approach aspect and shoot through FireAtAircraft,
 * which checks arc and range and lets ResolveVolley add the damage. The bounce, reversal and
 * rocket state in gAirCombat is shared by these steps, so one engagement must finish before
 * another starts. Losses and hits then feed the report, morale and break-off checks.
 */
#include "game/sim/air/air_combat.h"

#include "game/sim/air/attrition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/popup_panel.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/control_mode.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

AirCombatState gAirCombat;

namespace {

// Rows are mount positions and columns are aspects: a gun on mount 3 bears on aspects 0, 1 and 2,
// one on mount 7 only on aspect 7.
constexpr uint8_t kFireArc[8][8] = {
    {1, 0, 0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 1, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 0}, {0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 1},
};
// A higher weight widens the draw that a bomber pass or its return fire must get under, and makes
// the extra step closer after a pass more likely.
constexpr int32_t kPassWeight[8] = {45, 35, 25, 40, 30, 20, 20, 20};
constexpr int32_t kObliqueMount = 7;
constexpr int32_t kMaxCandidates = 100;

// A negative bound would wrap to a huge one; it draws as 0.
int32_t Draw(int64_t n) {
    // Callers pass 64-bit products, so the upper clamp keeps a large one from being cut down to
    // its low 32 bits.
    return Random(static_cast<uint32_t>(std::clamp<int64_t>(n, 0, 0x7FFFFFFF)));
}

bool ValidPlane(int32_t plane) {
    // Index 0 is refused separately because it stands for no plane in this code.
    return gPlane != nullptr && plane >= 1 && IsPlaneIndex(plane);
}

const PlaneType& TypeOfPlane(const Plane& p) {
    // An unknown type falls back to entry 0, so callers get a usable reference without a test of
    // their own.
    return gPlaneType[IsPlaneTypeIndex(p.planeType) ? static_cast<int32_t>(p.planeType) : 0];
}

// Null for flight 0 or a number past the table, so callers must test the result before using it.
Flight* FlightOf(const Plane& p) {
    return p.flight >= 1 && p.flight < kFlightSlots ? &gFlight[p.flight] : nullptr;
}

int32_t FlightAltitude(const Plane& p) {
    const Flight* f = FlightOf(p);
    return f != nullptr ? f->altitude : 0;
}

int32_t FlightCount(const Plane& p) {
    const Flight* f = FlightOf(p);
    return f != nullptr ? f->planeCount : 0;
}

int32_t PassWeight(int32_t aspect) {
    return aspect >= 0 && aspect < 8 ? kPassWeight[aspect] : kPassWeight[0];
}

bool Fighting(const PlaneType& t) {
    return t.planeClass == CLASS_FIGHTER || t.planeClass == CLASS_FIGHTER_BOMBER;
}

void Climb(Flight& f, int32_t altitude) {
    // Only the ordered altitude changes here, not the current one. Without the clamp an order of
    // 67000 would wrap to 1464 in the 16-bit field.
    f.orderedAltitude = static_cast<uint16_t>(std::clamp(altitude, 0, 65535));
}

// Fuel falls by the amount when it is above the threshold.
void LowerFuel(Plane& p, int32_t by, int32_t above) {
    // Callers keep the threshold at no less than one below the amount, so fuel cannot go negative:
    // 9 with a threshold of 8 takes 9 down to 0 and leaves 8 alone.
    if (p.fuel > above) p.fuel -= by;
}

uint8_t PilotFatigue(const Plane& p) {
    return gPilot != nullptr && IsPilotIndex(p.pilot) ? gPilot[p.pilot].fatigue : 0;
}

// Firing sound by the penetration of the type's first device.
void FiringSound(const PlaneType& t) {
    const int32_t dev = t.devices[0];
    if (dev > 0 && IsDeviceIndex(dev) && gDevice[dev].penetration > 2)
        PlaySoundEffect(13 + Random(2));
    else
        PlaySoundEffect(2 + Random(11));
}

// The result is a penalty, not a distance: callers add it to the numbers the attacker must beat.
// With cloud cover 10 and a layer from 5000 to 7000, two flights below it give 5, two above it 20,
// two inside it 100, and one below with the other above 200.
int32_t Visibility(int32_t attacker, int32_t target) {
    const FlightPos& pos = gFlightPos[attacker];
    const int32_t zone = GetWeatherZone(pos.x, pos.y);
    const int32_t k = GetCloudCover(pos.x, pos.y);
    const int32_t base = zone >= 0 && zone < 6 ? gZoneCloudBase[zone] : 0;
    const int32_t top = base + (zone >= 0 && zone < 6 ? gZoneCloudCover[zone] : 0) * 100;
    const int32_t a = gFlight[attacker].altitude, b = gFlight[target].altitude;
    if (a < base && b < base) return k / 2;
    if (a > top && b > top) return 2 * k;
    if (a < base && b >= top) return 20 * k;
    if (a >= top) return 20 * k;
    if (b < base) return 20 * k;
    return 10 * k;
}

// Owner of the engagement's report text: 1 own, 2 enemy, 0 neutral.
int32_t ReportView(int32_t attacker) {
    // Side and control mode are numbered crosswise: side 0 is own in mode 1, the other side in
    // mode 0. Any other mode gives the neutral text.
    const bool attackerSide = gFlightPos[attacker].side == 0;
    if ((attackerSide && gControlMode == 1) || (!attackerSide && gControlMode == 0)) return 1;
    if ((!attackerSide && gControlMode == 1) || (attackerSide && gControlMode == 0)) return 2;
    return 0;
}

void ShowEngagement(int32_t a, int32_t b, int32_t pairs) {
    const Flight& fa = gFlight[a];
    const Flight& fb = gFlight[b];
    const PlaneType& ta = gPlaneType[fa.planeType];
    const PlaneType& tb = gPlaneType[fb.planeType];
    const Group& ga = gGroup[IsGroupIndex(fa.group) ? fa.group : 0];
    const Group& gb = gGroup[IsGroupIndex(fb.group) ? fb.group : 0];
    const char* classLabel = kPlaneClassNames[tb.planeClass < 8 ? tb.planeClass : 0];
    const char* kindLabel = kUnitKindNames[gb.kind < 9 ? gb.kind : 0];
    const int32_t view = ReportView(a);
    const bool bounce = gAirCombat.bounce != 0;
    // The own view names only the target's plane class, while the other views give its exact type.
    if (view == 1) {
        ShowMapMessage(a, 1,
                       bounce ? "%.20s bouncing ~ enemy %ss with ~%d x %.20s"
                              : "%.20s attacking ~ enemy %ss with ~%d x %.20s",
                       ga.name, classLabel, pairs, ta.name);
    } else if (view == 2) {
        const char* text = bounce      ? "%d x %.20s ~ bouncing ~ %.20s ~ %.20s"
                           : pairs < 2 ? "%d x %.20s ~ attacking ~ %.20s ~ %.20s"
                                       : "%d x %.20s ~ attacking ~ %.20s ~ %.20ss";
        ShowMapMessage(a, 1, text, pairs, ta.name, gb.name, tb.name);
    } else if (pairs < 2) {
        ShowMapMessage(a, 1,
                       bounce ? "%.20s bouncing ~ %.20s ~ with %d x %.20s"
                              : "%.20s attacking ~ %.20s ~ with %d x %.20s",
                       ga.name, tb.name, pairs, ta.name);
    } else {
        ShowMapMessage(a, 1,
                       bounce ? "%.20s bouncing ~ %.20s %s ~ with %d x %.20s"
                              : "%.20s attacking ~ %.20s %s ~ with %d x %.20s",
                       ga.name, tb.name, kindLabel, pairs, ta.name);
    }
}

// Counts for the attacking flight (A) and the target flight (B). A plane lost in a pair is not
// also counted as hit in that pair.
struct Tallies {
    int32_t lostA = 0, hitA = 0, lostB = 0, hitB = 0;
};

void Report(int32_t a, int32_t b, int32_t pairs, const Tallies& n) {
    const int32_t volleys = gAirCombat.rocketVolleys;
    // With no loss, counted hit or rocket volley, the morale changes, recounts and break-off
    // checks below are skipped along with the messages.
    if (n.lostA + n.hitA + n.lostB + n.hitB + volleys <= 0) return;
    Flight& fa = gFlight[a];
    Flight& fb = gFlight[b];
    const PlaneType& ta = gPlaneType[fa.planeType];
    const PlaneType& tb = gPlaneType[fb.planeType];
    const int32_t level = gPrefs.word[PREF_MESSAGE_LEVEL];
    if (gDaylight > 30 && volleys == 0) {
        PlaySoundEffect(16 + Random(11));
        PauseForSound(500);
    }
    if (level > 0 && volleys == 0) {
        HighlightFlight(a, 1);
        PlaySoundEffect(2 + Random(11));
    }
    if (volleys > 0) {
        PauseForSound(800);
        HighlightFlight(a, 1);
        PlaySoundEffect(42 + Random(2));
        const int32_t load = IsGroupIndex(fa.group) ? gGroup[fa.group].specialLoad : 0;
        ShowMapMessage(a, 1,
                       "===================== ~ %d x %.20s ~ firing %.20ss ~ =====================", volleys,
                       ta.name, gDevice[IsDeviceIndex(load) ? load : 0].name);
        PauseForSound(800);
    } else {
        ShowEngagement(a, b, pairs);
    }
    ClosePanel(2);
    if (volleys > 0)
        PlaySoundEffect(42 + Random(2));
    else
        FiringSound(ta);
    if (n.hitB + n.lostB > 0) {
        ShowMapMessage(a, 1, "%3d x %-.20s damaged ~%3d x %-.20s destroyed", n.hitB, tb.name, n.lostB,
                       tb.name);
        RelinkFlightPlanes(b);
    }
    if (n.hitA + n.lostA > 0) {
        // A loss weighs three times a hit: two lost and one damaged lower morale by 7, and the
        // other side's group gains 4 for the two kills.
        LowerGroupMorale(fa.group, 3 * n.lostA + n.hitA);
        if (level > 0) FiringSound(tb);
        ShowMapMessage(a, 1, "%3d x %-.20s damaged ~%3d x %-.20s destroyed", n.hitA, ta.name, n.lostA,
                       ta.name);
        RelinkFlightPlanes(a);
    }
    if (n.lostA + n.lostB > 0) {
        PlaySoundEffect(49 + Random(5));
        ShowExplosionsSpread(gFlightPos[a].x, gFlightPos[a].y, 1, 9);
    }
    RecountPlanes();
    RecountPilots();
    LowerGroupMorale(fb.group, 3 * n.lostB + n.hitB);
    RaiseGroupMorale(fb.group, 2 * n.lostA);
    RaiseGroupMorale(fa.group, 2 * n.lostB);
    // The break-off checks get the same weighted sums as the morale loss, and run after morale and
    // the plane counts have been brought up to date.
    BreakOffCheck(a, 3 * n.lostA + n.hitA);
    BreakOffCheck(b, 3 * n.lostB + n.hitB);
    ReportPilotKill(static_cast<int32_t>(gKillReportPilot));
    ReportPilotFate(static_cast<int32_t>(gFateReportPilot));
}

// The attacker's tests before any duel; false when it breaks off or climbs.
bool ReachesFiringPosition(int32_t a, int32_t b, int32_t& sa) {
    Flight& A = gFlight[a];
    const Flight& B = gFlight[b];
    const PlaneType& ta = gPlaneType[A.planeType];
    const PlaneType& tb = gPlaneType[B.planeType];
    const int32_t v = Visibility(a, b);
    const int32_t alt = A.altitude, bAlt = B.altitude;
    const bool defender = gFlightPos[a].side == 1;
    const bool night = gDaylight < 50;

    const int32_t faster = Random(50);
    // At speed 250 against 320, the target counts as too fast only when the draw is below 20. Even
    // then the attacker gives up only if the second draw exceeds its skill.
    if (ta.speed + 50 + faster < tb.speed && Random(500) > sa) return false;

    // The reach upward grows with height: from 10000 a target up to 10500 is always in reach, and
    // a draw of up to about 500 more decides the rest.
    const int32_t q = alt / 20;
    if (bAlt > alt + q + Random(static_cast<uint32_t>(q + 1))) {
        // Doctrines 3 and 4 turn a failed approach into a climb order for a later attempt, but
        // this attack ends either way.
        if (defender && A.attackDoctrine == 3)
            Climb(A, bAlt + 200);
        else if (defender && A.attackDoctrine == 4)
            Climb(A, bAlt + 2000);
        return false;
    }

    bool closed = false;
    if (night) {
        const int32_t dB = B.detection;
        // A cloud penalty of 200 or more rules out closing here. Below that, an attacker from any
        // side but 1 closes at once, while side 1 needs enough detection or a lucky skill roll.
        // Closing skips all the remaining tests.
        closed = v < 200 && (dB > 3 || !defender || (dB > 1 && A.detection == 0) ||
                             (A.planeCount > Random(3) && Random(100) < sa));
    }
    if (closed) return true;

    if (ta.planeClass == CLASS_NIGHT_FIGHTER) {
        const int32_t r400 = Random(400);
        // By day a night fighter must get its draw within a skill draw to go on. Both draws are
        // taken before daylight is tested, so they use up random numbers at night too.
        if (r400 > Draw(sa) && gDaylight > 49) return false;
    }
    const int32_t h = bAlt / 100;
    const int32_t ds = B.speed - A.speed;
    int32_t dz = std::abs(alt - bAlt) / 25;
    // Attacking upward costs ten times as much: a gap of 1000 counts as 40 from above but 400 from
    // below.
    if (bAlt > alt) dz *= 10;
    gAirCombat.reversal = 0;
    // Against a small straggling flight the skill is multiplied by ten for the rest of this
    // method's tests. Otherwise a very small attacking flight may give up here.
    if (B.straggler != 0 && B.planeCount < RandomFrom1(3) + 1)
        sa *= 10;
    else if (A.planeCount < RandomFrom1(3))
        return false;

    // Disruption 5 gives 500, a target at 12000 adds 120, being 1000 below it adds 400, and a
    // cloud penalty of 50 makes 1070 at equal speed. A draw from that total must not exceed the
    // skill draw.
    const int64_t x = static_cast<int64_t>(A.disruption + 20) * 20 + ds + h + dz + v;
    const int32_t rx = Draw(x);
    if (rx > Draw(sa + 1)) {
        // A failed draw is forgiven for attackers with a speed of 500 or more and against recon or
        // returning targets.
        if (!(ta.speed >= 500 || B.missionType == MISSION_RECON || B.missionType == MISSION_RETURNING)) {
            // A sweep that fails is ordered 500 above the target and records the target's number
            // in its leader field before it gives up this attack.
            if (A.missionType == MISSION_SWEEP && A.orderedAltitude > 1000) {
                Climb(A, bAlt + 500);
                A.leader = static_cast<int16_t>(b);
                A.taskDone = 1;
            }
            return false;
        }
    }
    if (night) return true;
    const int32_t ra = Draw(A.speed);
    // A speed draw above the target's speed, a small height penalty and no more disruption than
    // the target win the position without the stricter test below.
    if (ra > B.speed && dz < sa && A.disruption <= B.disruption) return true;
    const bool escort = A.missionType == MISSION_CLOSE_ESCORT || A.missionType == MISSION_HIGH_ESCORT;
    if (A.attackDoctrine == 2 || A.attackDoctrine == 4 || (escort && dz > 40)) {
        if (B.missionType == MISSION_RECON || B.missionType == MISSION_RETURNING) return true;
        // This second test counts disruption and speed difference double. The figures used above,
        // with disruption 5 and equal speed, now give 120 + 600 + 400 + 50 = 1170.
        const int64_t y = h + 2 * (static_cast<int64_t>(A.disruption + 10) * 20 + ds) + dz + v;
        const int32_t ry = Draw(y);
        if (ry > Draw(sa + 1)) {
            if (defender)
                Climb(A, bAlt + 2000);
            else if (A.missionType == MISSION_HIGH_ESCORT)
                Climb(A, bAlt + 500);
            else if (A.missionType == MISSION_SWEEP && A.orderedAltitude > 1000) {
                A.moveMode = 2;
                Climb(A, bAlt + 500);
                A.leader = static_cast<int16_t>(b);
                A.taskDone = 1;
            }
            return false;
        }
    }
    return true;
}

// Morale and manoeuvre: false when the attacker climbs away instead.
bool KeepsAttacking(int32_t a, int32_t b) {
    Flight& A = gFlight[a];
    const Flight& B = gFlight[b];
    const PlaneType& ta = gPlaneType[A.planeType];
    const PlaneType& tb = gPlaneType[B.planeType];
    const int32_t morale = IsGroupIndex(A.group) ? gGroup[A.group].morale : 0;
    // All these conditions must hold together, so an outnumbered flight with good morale or little
    // disruption still attacks. An invalid group counts as morale 0, which makes the morale
    // condition easy to meet.
    if (A.planeCount < Draw(B.planeCount + 1) && B.straggler == 0 && Random(100) > morale &&
        A.disruption > B.disruption + 1 && gDaylight > 49) {
        Climb(A, B.altitude + 500);
        return false;
    }
    // The target must turn better by more than 2 plus a roll before the attacker declines. Against
    // a straggler the next test asks for more than 3 plus a wider roll, so the attacker accepts a
    // larger disadvantage.
    if (RandomFrom1(4) + ta.maneuver + 2 < tb.maneuver && B.straggler == 0) {
        Climb(A, B.altitude + 500);
        return false;
    }
    if (RandomFrom1(6) + ta.maneuver + 3 < tb.maneuver && B.straggler != 0) {
        Climb(A, B.altitude + 500);
        return false;
    }
    return true;
}

// The target's mission as this engagement reads it, after the mission changes.
int32_t EngagedMission(int32_t a, int32_t b) {
    Flight& A = gFlight[a];
    Flight& B = gFlight[b];
    const PlaneType& ta = gPlaneType[A.planeType];
    const PlaneType& tb = gPlaneType[B.planeType];
    int32_t mb = B.missionType;
    // Fighters caught bombing or on close escort fight as a sweep for this engagement, whatever
    // happens to their stored mission: escorts become high escort, fighters sweep, and
    // fighter-bombers are handed to ReturnRaidFlight.
    if (Fighting(tb) && (mb == MISSION_BOMBING || mb == MISSION_CLOSE_ESCORT)) {
        if (mb == MISSION_CLOSE_ESCORT)
            B.missionType = MISSION_HIGH_ESCORT;
        else if (tb.planeClass == CLASS_FIGHTER)
            B.missionType = MISSION_SWEEP;
        else
            ReturnRaidFlight(b);
        mb = MISSION_SWEEP;
    }
    if (ta.planeClass == CLASS_FIGHTER && A.missionType == MISSION_CLOSE_ESCORT)
        A.missionType = MISSION_HIGH_ESCORT;
    // Only the local reading changes here: returning fighters defend themselves in a duel, yet the
    // flight keeps its returning mission.
    if (Fighting(tb) && mb == MISSION_RETURNING) mb = MISSION_SWEEP;
    return mb;
}

bool FighterMission(int32_t mb) {
    // The range test depends on the order of the mission constants, so a mission inserted between
    // these two would also be fought as a fighter duel.
    return mb == MISSION_RECON || (mb >= MISSION_CLOSE_ESCORT && mb <= MISSION_PATROL);
}

// Lists the flight's flying, unengaged planes with pilots that pass the pick.
template <typename Pick> int32_t Candidates(int32_t flight, int32_t* list, Pick pick) {
    int32_t n = 0;
    // The scan ends at the smaller of the live count and the table size, so a bad count cannot
    // lead past the plane table.
    const uint32_t end = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    ForEachFlightPlaneSlot(flight, end, [&](uint32_t i) {
        const Plane& p = gPlane[i];
        if (p.status == PLANE_FREE || p.pilot < 0 || p.flight != flight || p.status != PLANE_FLYING ||
            p.engaged != 0)
            return true;
        if (pick(p)) list[n++] = static_cast<int32_t>(i);
        // The walk is told to stop once kMaxCandidates are listed, which is the size of the
        // callers' arrays.
        return n < kMaxCandidates;
    });
    return n;
}

// Declared ahead because FighterDuel calls it before its body appears.
void FighterDuelPasses(int32_t a, int32_t b);

} // namespace

bool FireArc(int32_t mountPosition, int32_t aspect) {
    // Positions outside the table bear on nothing, so a bad mount value cannot read past the
    // array.
    if (mountPosition < 0 || mountPosition > 7 || aspect < 0 || aspect > 7) return false;
    return kFireArc[mountPosition][aspect] != 0;
}

// Returns without a report when a test fails or no pair can be formed. By then ordered altitudes
// and missions may already have changed, so an early return does not mean that nothing happened.
void AirAttack(int32_t a, int32_t b) {
    if (gPlane == nullptr || a < 1 || b < 1 || !IsFlightIndex(a) || !IsFlightIndex(b) || a == b) return;
    Flight& A = gFlight[a];
    Flight& B = gFlight[b];
    if (!IsPlaneTypeIndex(A.planeType) || !IsPlaneTypeIndex(B.planeType) || A.planeType < 1 ||
        B.planeType < 1)
        return;
    gAirCombat.rocketVolleys = 0;
    // A stored best skill of zero or less is taken as not yet known and is worked out on the spot.
    int32_t sa = A.bestSkill > 0 ? A.bestSkill : CalcFlightBestSkill(a);
    if (!ReachesFiringPosition(a, b, sa) || !KeepsAttacking(a, b)) return;
    const int32_t mb = EngagedMission(a, b);
    // Tested after the mission changes, because the ratio below divides by this count.
    if (B.planeCount < 1) return;
    const PlaneType& ta = gPlaneType[A.planeType];
    const PlaneType& tb = gPlaneType[B.planeType];
    // The ratio is a percentage used to pick targets: 12 attackers against 8 give 150, which
    // admits every listed target, while 4 against 8 give 50 and admit about half.
    const int32_t ratio = A.planeCount * 100 / B.planeCount;

    int32_t la[kMaxCandidates], lb[kMaxCandidates];
    const int32_t na = Candidates(a, la, [](const Plane& p) {
        // A plane joins only if its pilot's skill beats a draw from 50, so skill 0 never qualifies
        // and skilled pilots are rarely left out.
        const int32_t raw = gPilot != nullptr && IsPilotIndex(p.pilot) ? gPilot[p.pilot].skill : 0;
        return raw > Random(50);
    });
    const int32_t nb = Candidates(b, lb, [&](const Plane&) {
        return Random(100) < ratio || (B.planeCount < A.planeCount && gDaylight > 49);
    });
    int32_t pairs = std::min(na, nb);
    if (pairs < 1) return;
    if (gDaylight < 50) pairs = 1;
    // Three pairs add 36 disruption to each flight against fighters, but only 6 against other
    // types.
    const int32_t disruption = Fighting(tb) ? 12 * pairs : 2 * pairs;
    // Pairs are taken from the front of the list, so without this mixing the first planes listed
    // would be attacked whenever targets outnumber the pairs.
    for (int32_t i = 0; i < nb; ++i)
        std::swap(lb[i], lb[Random(static_cast<uint32_t>(nb))]);

    Tallies n;
    const int32_t armorA = ta.armor;
    const int32_t morale = IsGroupIndex(A.group) ? gGroup[A.group].morale : 0;
    for (int32_t i = 0; i < pairs;) {
        Plane& pa = gPlane[la[i]];
        Plane& pb = gPlane[lb[i]];
        pa.extraFuel = pb.extraFuel = 0;
        LowerFuel(pa, 9, 8);
        // Damage before the duel is kept because planes may enter it already damaged; only a rise
        // of more than 5 counts as a hit.
        const int32_t damageA = pa.damage, damageB = pb.damage;
        // The engaged flags and attack counts are set before any shot, because FireAtAircraft
        // takes them back after a rocket attack. Setting them afterwards would cancel that.
        pa.engaged = pb.engaged = 1;
        ++A.attacksThisMinute;
        ++B.attacksThisMinute;
        if (FighterMission(mb)) {
            FighterDuel(la[i], lb[i]);
            LowerFuel(pb, 6, 5);
        } else {
            AttackBomber(la[i], lb[i]);
        }
        if (pa.status == PLANE_FREE) {
            ++n.lostA;
            // Heavy losses can make the next pairs drop out. If the first pair costs a plane with
            // armour 0 and no kill, and the morale roll fails, the index goes from 0 to 4 and
            // pairs 1 to 3 are not fought.
            if (Random(150) > morale && n.lostA > armorA + n.lostB) i += 3;
        } else if (pa.damage > damageA + 5) {
            ++n.hitA;
            if (Random(120) > morale && 3 * n.lostA + n.hitA > armorA + 3 * n.lostB + n.hitB) i += 2;
        } else if (pa.damage > damageA) {
            if (Random(90) > morale + 10 * armorA) i += 1;
        }
        if (pb.status == PLANE_FREE)
            ++n.lostB;
        else if (pb.damage > damageB + 5)
            ++n.hitB;
        ++i;
    }
    if (Fighting(tb)) {
        // This runs after the duels, when the engaged flags show who fought, and before the
        // attacker's disruption and altitude change, so the planes split off keep the old values.
        SplitUnengagedPlanes(a);
        const int32_t bAlt = B.altitude;
        const int32_t spread = Random(static_cast<uint32_t>(bAlt * 0.4 + 1));
        // A fight with fighters loses height: from 10000 the target ends between about 5000 and
        // 9000, and never below 100. The attacker takes over this new altitude further down.
        B.altitude = static_cast<uint16_t>(std::max(100, static_cast<int32_t>(bAlt * 0.5 + spread)));
    }
    A.disruption = static_cast<int16_t>(A.disruption + disruption);
    B.disruption = static_cast<int16_t>(B.disruption + disruption);
    A.altitude = B.altitude;
    Report(a, b, pairs, n);
}

// Picks the aspect from height, doctrine and guns, and sets gAirCombat.bounce as a side effect.
// Callers read bounce right afterwards for their bonus, so the call must come before those sums.
int32_t ChooseAttackAspect(int32_t p, int32_t t) {
    if (!ValidPlane(p) || !ValidPlane(t)) return ASPECT_FRONT_HIGH;
    const Plane& attacker = gPlane[p];
    const Plane& target = gPlane[t];
    const Flight* fp = FlightOf(attacker);
    const Flight* ft = FlightOf(target);
    gAirCombat.bounce = ft != nullptr && ft->straggler != 0;
    const bool hb = HasObliqueGuns(p);
    const bool bomberT = TypeOfPlane(target).planeClass == CLASS_LEVEL_BOMBER;
    const int32_t ap = FlightAltitude(attacker), at = FlightAltitude(target);
    const int32_t doctrine = fp != nullptr ? fp->attackDoctrine : 0;
    const bool intruder = fp != nullptr && fp->missionType == MISSION_NIGHT_INTRUDER;
    // A reversal rules out this surprise branch, so a plane turning on its attacker gets its
    // aspect from the height rules below.
    if ((doctrine == 2 || doctrine == 4 || intruder || hb || gAirCombat.bounce != 0) &&
        gAirCombat.reversal == 0 && Random(100) > 10) {
        gAirCombat.bounce = 1;
        if (gDaylight < 50 && hb && bomberT) return ASPECT_BELOW_AT_NIGHT;
        // By night even a higher attacker falls through to the low aspects.
        if (ap >= at && gDaylight > 49) return bomberT ? ASPECT_FRONT_HIGH : ASPECT_REAR_HIGH;
        return bomberT ? ASPECT_FRONT_LOW : ASPECT_REAR_LOW;
    }
    if (ap >= at) {
        if (ap >= at + 500 + Random(1500)) gAirCombat.bounce = 1;
        // The rear aspect comes up about 40 times in 100, and the side and front aspects share the
        // rest at about 30 each.
        if (Random(100) < 40) return ASPECT_REAR_HIGH;
        return Random(100) < 50 ? ASPECT_SIDE_HIGH : ASPECT_FRONT_HIGH;
    }
    if (Random(100) < 40) return ASPECT_REAR_LOW;
    return Random(100) < 50 ? ASPECT_SIDE_LOW : ASPECT_FRONT_LOW;
}

void FighterDuel(int32_t a, int32_t b) {
    if (!ValidPlane(a) || !ValidPlane(b)) return;
    FighterDuelPasses(a, b);
    // The passes leave by several returns, so reversal is cleared here once for all of them. Left
    // set, it would deny the next pair its surprise attack.
    gAirCombat.reversal = 0;
}

namespace {

// Plane a tries for position first and, if it wins, makes its passes and the duel ends. Otherwise
// b may turn on it and run the same kind of loop with the roles swapped. Either side can slip away
// before the shooting through speed and a skill roll.
void FighterDuelPasses(int32_t a, int32_t b) {
    Plane& pa = gPlane[a];
    Plane& pb = gPlane[b];
    const PlaneType& ta = TypeOfPlane(pa);
    const PlaneType& tb = TypeOfPlane(pb);
    const int32_t r = RandomFrom1(8);
    // One roll sets both the fuel cost and the multiplier on the opponent's skill: a roll of 3
    // costs 11 fuel and gives a multiplier of 7.
    const int32_t m = r + 4;
    LowerFuel(pa, 14 - r, 14 - r);
    LowerFuel(pb, 14 - r, 14 - r);
    int32_t k = ChooseAttackAspect(a, b);
    int32_t sa = GetPilotSkill(pa.pilot), sb = GetPilotSkill(pb.pilot);
    AddPilotExperience(pa.pilot, 3);
    AddPilotExperience(pa.pilot, 3);
    AddPilotFatigue(pa.pilot, 3);
    AddPilotFatigue(pa.pilot, 3);

    const int32_t va = ta.speed - pa.damage, vb = tb.speed - pb.damage;
    // Damage takes its percentage off manoeuvre: 30 with 20 damage leaves 24.
    int32_t ma = ta.maneuver * (100 - pa.damage) / 100, mb = tb.maneuver * (100 - pb.damage) / 100;
    const int32_t ca = FlightCount(pa), cb = FlightCount(pb);
    if (gAirCombat.bounce != 0)
        ma += 8;
    else if (ca > cb + Draw(cb + 1))
        ma += 4;
    if (cb > ca + Draw(ca + 1)) mb += 4;
    if (pa.fuel < ta.fuel / 4) ma = static_cast<int32_t>(ma * 0.9);
    if (pb.fuel < tb.fuel / 4) mb = static_cast<int32_t>(mb * 0.9);
    // A lead of 50 to about 100 in speed halves the slower plane's manoeuvre.
    if (va > vb + 50 + Random(50)) mb /= 2;
    if (vb > va + 50 + Random(50)) ma /= 2;
    const Flight* fa = FlightOf(pa);
    const Flight* fb = FlightOf(pb);
    if (fb != nullptr && fb->specialLoad == kRocketDevice)
        mb = static_cast<int32_t>(mb * 0.8);
    else if (fa != nullptr && fa->specialLoad == kRocketDevice)
        ma = static_cast<int32_t>(ma * 0.8);
    // The better turner gains the margin as skill: 34 against 30 adds 4 by night and 12 by day.
    int32_t d = std::abs(ma - mb);
    if (gDaylight > 49) d *= 3;
    if (ma > mb)
        sa += d;
    else
        sb += d;

    const int32_t escapeB = vb + Random(10);
    if (escapeB > va + Random(10) && Random(100) < sb) return;
    // The draws in a fixed order: the operands of < are unsequenced.
    if (vb > va + 50 + Random(50)) {
        const int32_t escape = Random(25);
        if (escape < Draw(sb + 1)) return;
    }

    const int32_t initiative = Draw(sa);
    // With skills of 60 and 40 and a multiplier of 7, a draws from 60 and must beat a draw from
    // 280, so most first attempts fail.
    if (initiative > Draw(static_cast<int64_t>(sb) * m)) {
        // The counter is also the range given to FireAtAircraft. As it falls, the opponent's draw
        // shrinks, more guns are in range and hits become easier.
        for (int32_t n = Random(3) + 3; n > 0; --n) {
            const int32_t shot = Draw(2 * sa);
            if (shot > Draw(static_cast<int64_t>(sb) * n)) FireAtAircraft(a, b, ASPECT_FRONT_HIGH, n);
            if (Draw(200 * n) < sb) FireAtAircraft(b, a, k, n);
            const int32_t stop = Draw(static_cast<int64_t>(sa) * n + 20);
            if (stop < Draw(2 * sb) || pa.status == PLANE_FREE || pb.status == PLANE_FREE) break;
            if (Random(50) < PassWeight(k)) --n;
        }
        return;
    }
    const int32_t breakA = va + Random(30);
    if (breakA > vb + Random(30) && Random(100) < sa) return;
    if (va > vb + 50 + Random(50)) {
        const int32_t escape = Random(25);
        if (escape < Draw(sa + 1)) return;
    }
    const int32_t turn = Draw(sb);
    if (turn <= Draw(static_cast<int64_t>(m) * sa)) return;
    // Reversal must be set before the aspect is chosen, because ChooseAttackAspect reads it.
    gAirCombat.reversal = 1;
    k = ChooseAttackAspect(b, a);
    for (int32_t n = Random(3) + 3; n > 0; --n) {
        const int32_t shot = Draw(2 * sb);
        if (shot > Draw(static_cast<int64_t>(n) * sa)) FireAtAircraft(b, a, ASPECT_FRONT_HIGH, n);
        if (Random(400) < sa) FireAtAircraft(a, b, k, n);
        const int32_t stop = Draw(static_cast<int64_t>(sb) * n + 20);
        if (stop < Draw(2 * sa) || pa.status == PLANE_FREE || pb.status == PLANE_FREE) break;
        if (Random(50) < PassWeight(k)) --n;
    }
}

} // namespace

// The attacker closes from range n while the bomber's gunners answer, until one plane is gone, the
// attacker breaks off, a rocket has been fired or n reaches zero. Skill s1 drives the attacker and
// s2 the gunners.
void AttackBomber(int32_t a, int32_t b) {
    if (!ValidPlane(a) || !ValidPlane(b)) return;
    Plane& pa = gPlane[a];
    Plane& pb = gPlane[b];
    const PlaneType& ta = TypeOfPlane(pa);
    int32_t n = 10;
    int32_t k = ChooseAttackAspect(a, b);
    const bool hb = HasObliqueGuns(a);
    int32_t fa = 17, fb = 17;
    // Lower factors make firing easier. A sturdy attacker goes from 17 to 12 while the gunners
    // only go from 17 to 15: at weight 45 and range 10 its draw narrows from 7650 to 5400.
    if (ta.armor > 1 || ta.durability > 35) {
        fa = 12;
        fb = 15;
    }
    int32_t s1 = GetPilotSkill(pa.pilot) + (gAirCombat.bounce != 0 ? 30 : 0);
    int32_t s2 = GetPilotSkill(pb.pilot);
    AddPilotExperience(pa.pilot, 3);
    AddPilotExperience(pa.pilot, 1);
    AddPilotFatigue(pa.pilot, 1);
    AddPilotFatigue(pa.pilot, 2);
    const bool night = gDaylight < 50;
    const Flight* flightB = FlightOf(pb);
    if (night) {
        if (pb.coned > Random(5)) {
            s1 += 15;
            fa = 15 - pb.coned;
        }
        // Darkness shortens the approach: daylight 20 starts it at range 3 and daylight 0 at range
        // 1.
        n = gDaylight / 10 + 1;
        s2 *= 3;
    } else {
        const int32_t disruption = flightB != nullptr ? flightB->disruption : 0;
        s2 += flightB != nullptr ? flightB->planeCount : 0;
        // Disruption spoils the gunners' aim: a first roll may cut their skill to an eighth, and
        // only if that fails can a second one halve it.
        const int32_t rd = Draw(disruption + 1);
        if (Random(500) < rd)
            s2 /= 8;
        else if (const int32_t half = Random(50); half < Draw(disruption + 1))
            s2 /= 2;
        if (ta.speed > 400 + Random(150)) s2 /= 8;
    }
    // Cleared for each attack, because the loop below ends as soon as it finds this set.
    gAirCombat.rocketFired = 0;
    bool pressing = false, gunners = false;
    while (n > 0) {
        const int32_t w = PassWeight(k);
        bool firing = false;
        if (!night) {
            const int32_t pass = Draw(static_cast<int64_t>(w) * n * fa);
            firing = pass < Draw(s1 + 1);
        }
        if (!firing) {
            // By day the first pass at range 10 always fires. A pressing attacker also keeps
            // firing without a new roll.
            if (n > 8 || pressing) {
                firing = true;
            } else if (night) {
                const int32_t pass = Draw(static_cast<int64_t>(w) * n * 3);
                firing = pass < Draw(s1 + 1);
            }
        }
        if (firing) {
            // An attack with oblique guns jumps straight to range 1, fires twice and silences the
            // gunners' running fire; they then need a new roll to answer.
            if (night && hb && Random(100) < s1) {
                n = 1;
                FireAtAircraft(a, b, ASPECT_OBLIQUE_FIRE, 1);
                FireAtAircraft(a, b, ASPECT_OBLIQUE_FIRE, 1);
                k = ASPECT_BELOW_AT_NIGHT;
                gunners = false;
            } else {
                // The attacker's guns are tested against the front aspect whatever k is; k only
                // tells which of the bomber's guns can reply.
                FireAtAircraft(a, b, ASPECT_FRONT_HIGH, n);
                if (pb.damage > 0 && Random(100) < s1) {
                    FireAtAircraft(a, b, ASPECT_FRONT_HIGH, n);
                    s2 /= 2;
                    gunners = false;
                }
                if (pb.damage > 0 && night && n > 1 && Random(100) < s1)
                    FireAtAircraft(a, b, ASPECT_FRONT_HIGH, n - 1);
            }
            pressing = true;
            if (gAirCombat.rocketFired != 0) break;
        }
        const int32_t back = Draw(static_cast<int64_t>(n) * fb * PassWeight(k));
        // Gunners who have found the range keep firing on later passes without a new roll until
        // something below stops them.
        if (back < s2 || gunners) {
            FireAtAircraft(b, a, k, n);
            gunners = true;
            // Damage or a fatigue roll halves the attacker's skill and ends its pressing; damage
            // above 4 ends the attack.
            if (pa.damage > 0 || Random(100) < PilotFatigue(pa)) {
                s1 /= 2;
                pressing = false;
                if (pa.damage > 4) break;
            }
        }
        if (pa.status == PLANE_FREE || pb.status == PLANE_FREE) break;
        // Each pass closes by one step, and often by two at a high weight: with 45 only a draw of
        // 45 or more from 50 avoids the extra step.
        if (Random(50) < PassWeight(k)) --n;
        if (Random(600) > s2)
            gunners = false;
        else if (ta.speed > 300 + Random(250))
            gunners = false;
        if (Random(200) > s1) pressing = false;
        if (Random(100) > s2 && Random(50) > gDaylight) pressing = true;
        --n;
    }
}

// Tries each of the firer's ten mounts against the target, then settles the total damage once. A
// plane already destroyed neither fires nor is hit, so callers may call this again within the same
// pass.
void FireAtAircraft(int32_t f, int32_t t, int32_t k, int32_t n) {
    if (!ValidPlane(f) || !ValidPlane(t)) return;
    Plane& firer = gPlane[f];
    Plane& target = gPlane[t];
    if (firer.status == PLANE_FREE || target.status == PLANE_FREE) return;
    const PlaneType& tt = TypeOfPlane(target);
    const int32_t before = target.damage;
    for (int32_t s = 0; s < 10 && target.status != PLANE_FREE; ++s) {
        const int32_t count = firer.deviceCounts[s];
        const int32_t dev = firer.devices[s];
        if (count <= 0 || dev < 1 || !IsDeviceIndex(dev)) continue;
        const Device& d = gDevice[dev];
        const int32_t mount = firer.mountPosition[s];
        // A gun needs both the aspect in its arc and a range of at least n. The oblique mount gets
        // a second volley.
        if (FireArc(mount, k) && d.range >= n && d.kind == DEV_GUN) {
            ResolveVolley(dev, count, t, n);
            if (mount == kObliqueMount) ResolveVolley(dev, count, t, n);
        } else if (k == ASPECT_FRONT_HIGH && tt.planeClass == CLASS_LEVEL_BOMBER && d.range >= n && n > 4 &&
                   d.kind == DEV_AA_ROCKET) {
            ResolveVolley(dev, count, t, n);
            if (Flight* ft = FlightOf(target))
                ft->disruption = static_cast<int16_t>(ft->disruption + count * d.effectiveness);
            // The count is emptied after one volley, so this mount cannot fire again.
            firer.deviceCounts[s] = 0;
            ++gAirCombat.rocketVolleys;
            gAirCombat.rocketFired = 1;
            // A rocket shot takes back part of the engagement: some fuel returns, both planes
            // become unengaged and the flights' attack counts drop, so both can be paired again
            // this minute.
            firer.fuel += 6;
            firer.engaged = target.engaged = 0;
            for (Flight* fl : {FlightOf(firer), FlightOf(target)})
                if (fl != nullptr && fl->attacksThisMinute > 0) --fl->attacksThisMinute;
        }
    }
    if (target.damage > before) target.lastAttacker = f;
    // Damage equal to durability is enough: 35 destroys a plane whose type has durability 35.
    if (target.damage >= tt.durability) {
        TallyRaidLoss(t, f);
        DestroyPlane(t, f);
    } else if (Random(2u * tt.durability) < target.damage) {
        TallyRaidLoss(t, f);
    }
}

void ResolveVolley(int32_t device, int32_t count, int32_t t, int32_t n) {
    if (!ValidPlane(t) || device < 1 || !IsDeviceIndex(device)) return;
    const Device& d = gDevice[device];
    Plane& target = gPlane[t];
    const PlaneType& tt = TypeOfPlane(target);
    int64_t e = static_cast<int64_t>(d.effectiveness) * count;
    // With accuracy 20, four guns and range 3, a draw from 24 must beat a draw from 15, and a tie
    // is a miss. More guns help and distance hurts.
    int64_t h = static_cast<int64_t>(d.accuracy) + count;
    // For rockets the count helps the hit draw twice, the range is fixed at 5, and the force is
    // effectiveness times penetration, whatever the count.
    if (d.kind == DEV_AA_ROCKET) {
        h += count;
        n = 5;
        e = static_cast<int64_t>(d.effectiveness) * d.penetration;
    }
    e = std::max<int64_t>(e, 0);
    const int32_t hit = Draw(h);
    if (hit <= Draw(5 * n)) return;
    const int32_t armor = tt.armor, durability = tt.durability;
    int64_t d0 = e;
    // Armour thicker than the penetration can cut a force of 20 to 5, and equal armour can cut it
    // to 10 with a lower chance. Both rolls favour durable types.
    if (d.penetration < armor) {
        const int32_t r = Random(30);
        if (r < Draw(durability)) d0 = e / 4;
    } else if (d.penetration == armor) {
        const int32_t r = Random(60);
        if (r < Draw(durability)) d0 = e / 2;
    }
    // These draws use the full force, not the part left after armour, so a shot weakened by armour
    // can still do heavy or crippling damage.
    const int32_t heavy = Draw(e);
    if (heavy > Draw(durability)) d0 *= 5;
    const int32_t crippling = Draw(e / 4);
    if (crippling > Draw(durability)) d0 += 100;
    // The sum is capped before it goes into the 8-bit field: 200 plus 300 becomes 255, where a
    // plain cast would wrap to 244.
    target.damage = static_cast<uint8_t>(std::min<int64_t>(255, target.damage + d0));
}

bool HasObliqueGuns(int32_t plane) {
    if (!ValidPlane(plane)) return false;
    const Plane& p = gPlane[plane];
    for (int32_t s = 0; s < 10; ++s)
        if (p.devices[s] > 0 && p.deviceCounts[s] > 0 && p.mountPosition[s] == kObliqueMount) return true;
    return false;
}

// Moves the planes that did not fight into a flight of their own, so that the fight's later
// changes to the old flight leave them alone.
void SplitUnengagedPlanes(int32_t flight) {
    if (gPlane == nullptr || flight < 1 || !IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    // More than three planes must be left over: with 12 planes, 8 attacks allow a split and 9 do
    // not.
    if (f.attacksThisMinute + 3 >= f.planeCount) return;
    const int32_t n = AllocFlight();
    if (n < 0) return;
    int32_t moved = 0;
    const uint32_t end = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    // The flight's own planes in table order; a plane moved is noted under the new slot only.
    ForEachFlightPlaneSlot(flight, end, [&](uint32_t i) {
        Plane& p = gPlane[i];
        if (p.flight != flight || p.status != PLANE_FLYING || p.engaged != 0) return true;
        p.flight = static_cast<uint16_t>(n);
        // The note is made after the flight number has changed, so that it is taken with the new
        // number.
        NotePlaneFlight(static_cast<int32_t>(i));
        ++moved;
        return true;
    });
    if (moved == 0) return;
    Flight& split = gFlight[n];
    // The copy hands on orders, altitude and raid; the lines below then reset what belongs only to
    // the old flight. The raid is noted after the copy, when the new record holds it.
    std::memcpy(&split, &f, sizeof split);
    NoteFlightRaid(n);
    // Position and heading live in separate arrays that the record copy does not cover.
    gFlightPos[n] = gFlightPos[flight];
    gFlightHeading[n] = gFlightHeading[flight];
    split.patrolX = split.patrolY = 0;
    split.attacksThisMinute = 0;
    split.photoReport[0] = 0xFFFF;
    std::memset(split.sightReports, 0, sizeof split.sightReports);
    split.firstPlane = 0;
    split.planeCount = split.plotStrength = static_cast<int16_t>(moved);
    f.planeCount = static_cast<int16_t>(f.planeCount - moved);
    f.plotStrength = static_cast<int16_t>(std::max(0, f.plotStrength - moved));
    // Both plane chains start from zero and are relinked only after every moved plane carries its
    // new flight number.
    f.firstPlane = 0;
    RelinkFlightPlanes(flight);
    RelinkFlightPlanes(n);
    // The copied best skill came from the whole flight, so it is worked out again for the planes
    // that moved.
    CalcFlightBestSkill(n);
    CalcFlightSpeed(flight);
    CalcFlightSpeed(n);
    // The course is set last, once the new flight has its position, planes and speed.
    SetCourse(n);
    RecountFlights();
}
