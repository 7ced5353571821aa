/*
 * Moves, wears down and reinforces the defender's divisions, which are location records of type
 * LOC_TROOPS. Two fields carry the state: captureTimer, and groundLink, which on a division is
 * 6000 plus the slot of the place it holds. On a place, groundLink is -2 for a scheduled capture
 * open to a division, -1 once one has taken it up, -3 for an occupied place with no capture
 * pending, and 0 after that mark is cleared. The nightly list clears stale marks before the
 * retreats and again before the advances. Moves leave the place index out of date until the
 * closing RebuildLocationIndex.
 */
#include "game/sim/ground/divisions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/ground/ground_fronts.h"
#include "game/sim/ground/place_names.h"
#include "game/sim/ground/troop_strength.h"
#include "game/screen_calls.h"

namespace {

// Both commands are themselves location slots: they go into a division's parent field, and the
// arrival message prints the name of that location.
constexpr int16_t kItalyCommand = 495;
constexpr int16_t kWestCommand = 496;

// By troop kind 0-5.
constexpr int32_t kMarchResistance[6] = {25, 25, 25, 20, 15, 10};
constexpr int32_t kAdvanceRange[6] = {60, 60, 60, 50, 40, 30};
// Limits the weighed distance, not the real one, so a favoured place can be farther away than
// this.
constexpr int32_t kFallBackRange[6] = {100, 100, 100, 80, 60, 40};

// The dug-in level is the device count in this slot, so DivisionHit wears it down along with the
// equipment.
constexpr int32_t kDugInSlot = 3;
constexpr int32_t kSoundEffectsPref = 25;

// An arrival happens only on an exact match of all three date fields, with the year in two digits.
struct Arrival {
    const char* name;
    int8_t kind, strength;
    int16_t x, y;
    int8_t day, month, year;
};

// clang-format off
constexpr Arrival kArrivals[] = {
    {"1SS Panzer%172@", 1, 3, 500, 320, 29, 4, 44},
    {"9SS Panzer%173@", 1, 3, 565, 400, 14, 6, 44},
    {"10SS Panzer%174@", 1, 3, 560, 380, 21, 6, 44},
    {"2nd Panzer%175@", 1, 2, 380, 375, 7, 3, 44},
    {"116th Panzer%176@", 1, 2, 350, 420, 1, 4, 44},
    {"Lehr Panzer%177@", 1, 3, 280, 513, 30, 4, 44},
    {"90th Panzergrenadier%178@", 2, 2, 685, 915, 3, 10, 43},
    {"16SS Panzergrenadier%179@", 2, 3, 690, 790, 7, 1, 44},
    {"17SS Panzergrenadier%180@", 2, 3, 300, 550, 1, 10, 43},
    {"9th Panzer%181@", 1, 2, 630, 500, 1, 8, 44},
    {"11th Panzer%182@", 1, 1, 405, 835, 1, 4, 44},
    {"2SS Panzer%183@", 1, 3, 305, 655, 22, 2, 44},
    {"48th Infantry%184@", 5, 2, 442, 307, 21, 2, 44},
    {"47th Infantry%185@", 5, 2, 360, 330, 23, 2, 44},
    {"49th Infantry%186@", 5, 2, 350, 350, 24, 2, 44},
    {"245th Infantry%187@", 5, 2, 320, 385, 25, 2, 44},
    {"17th Luftwaffe%188@", 4, 2, 262, 394, 15, 1, 44},
    {"352nd Infantry%189@", 4, 2, 210, 400, 16, 1, 44},
    {"243rd Infantry%190@", 5, 2, 175, 380, 15, 10, 43},
    {"91st Infantry%191@", 4, 2, 180, 400, 21, 4, 44},
    {"353rd Infantry%192@", 5, 2, 33, 425, 7, 12, 43},
    {"3rd Parachute%193@", 3, 2, 60, 420, 15, 1, 44},
    {"4th Parachute%194@", 3, 2, 765, 960, 9, 12, 43},
    {"5th Mountain%195@", 4, 2, 740, 740, 14, 11, 43},
    {"362nd Infantry%196@", 4, 2, 770, 880, 1, 12, 43},
    {"77th Infantry%197@", 4, 2, 140, 430, 26, 2, 44},
    {"275th Infantry%198@", 4, 1, 115, 510, 28, 1, 44},
    {"84th Infantry%199@", 4, 2, 290, 400, 27, 4, 44},
    {"85th Infantry%200@", 4, 2, 374, 357, 15, 3, 44},
    {"326th Infantry%201@", 5, 2, 380, 346, 27, 2, 44},
    {"331st Infantry%202@", 4, 1, 405, 330, 7, 4, 44},
    {"244th Infantry%203@", 4, 1, 410, 885, 15, 11, 43},
    {"198th Infantry%204@", 4, 1, 360, 865, 1, 7, 44},
    {"189th Infantry%205@", 4, 1, 370, 880, 15, 4, 44},
    {"114th Jaeger%206@", 4, 1, 720, 780, 15, 1, 44},
    {"715th Infantry%207@", 4, 1, 750, 790, 25, 1, 44},
};
// clang-format on

int32_t Distance(const Location& a, const Location& b) {
    return MapDistance(a.x, a.y, b.x, b.y);
}

// Position is kept in two tables, and both must change together. The offset of 2 stays within the
// tolerance by which PassesFrontRule recognises the front line a division already stands on.
void MoveTo(int32_t division, const Location& place) {
    Location& d = gLocation[division];
    d.x = static_cast<int16_t>(place.x + 2);
    d.y = static_cast<int16_t>(place.y + 2);
    gLocationPos[division].x = d.x;
    gLocationPos[division].y = d.y;
}

bool IsFrontLineArea(const Location& l) {
    return l.type == LOC_AREA && l.size == kFrontLineSize;
}

bool IsRailArea(const Location& l) {
    return l.type == LOC_AREA && l.capacity > 1;
}

bool InAdvanceTheatre(int32_t command, const Location& t) {
    if (command == kItalyCommand) return t.x > 625;
    return t.x > 1 && t.y < 700;
}

// Where a division may advance to, besides its own front line.
bool PassesFrontRule(const Location& d, const Location& t) {
    // Lower case is the place, upper case the division.
    const int32_t x = t.x, y = t.y, X = d.x, Y = d.y;
    if (d.parent == kItalyCommand)
        return (x > 600 && y > Y + 9 && x > X - 9) || (x > 525 && y > Y - 9 && x > X + 9) ||
               (x > 650 && y > Y + 9 && Y < 900) ||
               (IsFrontLineArea(t) && std::abs(x - X) <= 2 && std::abs(y - Y) <= 2);
    // Each clause pairs the area a division stands in with the directions open to it. From X =
    // 550, Y = 400 the first clause admits a place at 540, 398, since 540 < 554 and 398 > 396.
    return (X > 499 && x < X + 4 && y > Y - 4) || (Y > 550 && X < 225 && x > X + 9) ||
           (Y > 550 && X > 224 && y < Y - 9) || (X < 170 && x > X + 4) || (X >= 170 && X <= 269 && y < Y) ||
           (X > 269 && Y < 415 && x < X - 3 && y > Y + 9) || (X > 269 && x < X - 9 && y < Y + 4);
}

// A division under threat, already linked to a place, or with damage of 50 or more stays put. The
// damage limit also keeps the reach in FindAdvanceTarget positive: the shortest range, 30, loses
// at most 24.
bool MaySeekAdvance(int32_t i) {
    const Location& d = gLocation[i];
    const bool front = (d.parent == kItalyCommand && gFrontPhase[kItalianFront] != 0) ||
                       (d.parent == kWestCommand && gFrontPhase[kWesternFront] != 0 && d.y <= 700);
    if (!front || d.captureTimer != 0 || d.size <= 99 || d.groundLink >= 6000 || d.damage >= 50) return false;
    // Kind 5 waits for the western front's phase to pass 1, whichever command it belongs to.
    return DivisionKind(i) != 5 || gFrontPhase[kWesternFront] > 1;
}

// The places an advance may reach, gathered at the first division that seeks
// one. Within a pass no place changes type, side, position or delay, and a
// place's ground link only leaves -2: each list keeps every place that may
// still pass, and the searches test the rest live.
struct AdvanceCandidates {
    // Carries a copy of the position so that distant places can be rejected without reading their
    // full record.
    struct Held {
        int16_t x, y;
        uint16_t slot;
    };
    bool gathered = false;
    std::vector<uint16_t> scheduled; // linked -2: the captures under way
    std::vector<Held> held;          // the defender's, in the theatre's bounds, with no delay

    void Gather() {
        gathered = true;
        for (int32_t t = 1; t < kLocationSlots; ++t) {
            const Location& l = gLocation[t];
            if (l.type == LOC_TROOPS) continue;
            if (l.groundLink == -2) scheduled.push_back(static_cast<uint16_t>(t));
            if (l.side == 1 && (l.x < 850 || l.y > 1000) && l.delay == 0)
                held.push_back({l.x, l.y, static_cast<uint16_t>(t)});
        }
    }
};

// Both points on the map keep the sum of squares from wrapping, so a place
// lim or more away along either axis is at least lim away; off the map every
// distance is too far for an advance anyway.
bool FartherAlongAxes(const Location& d, int32_t x, int32_t y, int32_t lim) {
    return std::abs(x - d.x) >= lim || std::abs(y - d.y) >= lim;
}

// The place a division advances to and the miles it marches, or -1.
int32_t FindAdvanceTarget(int32_t i, const AdvanceCandidates& places, int32_t* miles) {
    const Location& d = gLocation[i];
    // Half the damage comes off the range: kind 4 with damage 30 reaches 40 - 15 = 25.
    int32_t reach = kAdvanceRange[DivisionKind(i)] - d.damage / 2;
    int32_t best = -1;
    int32_t nearest = reach;
    // Scheduled captures take priority: if one lies in reach, the unthreatened places are not
    // looked at. On equal distance the lower slot wins.
    for (const uint16_t t : places.scheduled) {
        const Location& l = gLocation[t];
        // The link is tested again because a division that moved earlier in this pass may have
        // taken the place and set it to -1.
        if (l.captureTimer <= 2 || l.groundLink != -2) continue;
        if (FartherAlongAxes(d, l.x, l.y, nearest) || !InAdvanceTheatre(d.parent, l)) continue;
        const int32_t dist = Distance(d, l);
        if (dist < nearest) {
            nearest = dist;
            best = t;
        }
    }
    if (best >= 0) {
        *miles = nearest;
        return best;
    }
    // The axis limit below follows from the bonuses. With a reach of 30, a rail area 99 away
    // counts as 49 and beats 30 + 20, while one 100 away counts as 50 and does not, which gives 2
    // * 30 + 40.
    for (const AdvanceCandidates::Held& h : places.held) {
        // The largest bonus a place can earn: halved distance and 20.
        if (FartherAlongAxes(d, h.x, h.y, std::max(reach, 2 * reach) + 40)) continue;
        const int32_t t = h.slot;
        const Location& l = gLocation[t];
        if (l.captureTimer != 0 || l.groundLink == -3) continue;
        // After day 1, a front line of the division's own command is open to it whatever its
        // direction.
        const bool ownLine = IsFrontLineArea(l) && l.parent == d.parent && gDay > 1;
        if (!ownLine && !PassesFrontRule(d, l)) continue;
        int32_t dist = Distance(d, l);
        int32_t bonus = 0;
        if (l.type == LOC_AREA) {
            if (l.size == kFrontLineSize) {
                bonus = 40;
            } else if (IsRailArea(l) && l.railDamage < 50 && l.railTraffic < l.capacity * 1000) {
                dist /= 2;
                bonus = 20;
            } else if (l.size == kRoadJunctionSize) {
                bonus = 20;
            }
        }
        if (dist < reach + bonus) {
            reach = dist;
            best = t;
        }
    }
    *miles = reach;
    return best;
}

// Scheduled places a falling-back division may hold, by weight.
int32_t FallBackToScheduled(const Location& d, int32_t kind, const Location& l, int32_t dist) {
    const bool theatre = d.parent == kItalyCommand ? l.x > 625 && l.y > 700 : l.x > 1 && l.y < 700;
    // A result of -1 excludes the place. The place must be due to fall later than the division's
    // current position, or the move would gain no time.
    if (l.type == LOC_TROOPS || l.groundLink != -2 || l.captureTimer <= d.captureTimer || !theatre) return -1;
    // Weights steer the choice: here a place 30 away counts as 90, while a port 90 away counts as
    // 30 for kinds 4 and 5.
    if (l.x < 200 && l.y < 390) return dist * 3;
    if (l.type == LOC_PORT && kind >= 4) return dist / 3;
    if (l.type == LOC_AREA) {
        if (l.size != kFrontLineSize) return dist / 3;
        // A weight of 999 is beyond every fall-back range, so a division with a timer above 900
        // never picks a front line.
        return d.captureTimer > 900 ? 999 : dist;
    }
    return dist;
}

// Unthreatened places a falling-back division may hold, by weight.
int32_t FallBackToHeld(const Location& d, int32_t kind, const Location& l, int32_t dist) {
    const bool theatre =
        d.parent == kItalyCommand ? l.x > 525 && l.y > 700 && l.x < l.y : l.x > 1 && l.y < 700;
    if (l.type == LOC_TROOPS || l.side != 1 || l.captureTimer != 0 || l.groundLink == -3 || l.delay != 0 ||
        !theatre)
        return -1;
    if (IsFrontLineArea(l)) return d.captureTimer > 900 ? 999 : dist / 3;
    if (l.type == LOC_AREA) return dist / 2;
    if (l.type == LOC_PORT && kind >= 4) return dist / 2;
    return dist;
}

// Picks the place with the lowest weight under the kind's range, the lower slot winning ties. The
// caller passes the rule that does the weighing, and -1 from it skips the place.
int32_t FindFallBack(int32_t i, int32_t (*weigh)(const Location&, int32_t, const Location&, int32_t)) {
    const Location& d = gLocation[i];
    const int32_t kind = DivisionKind(i);
    int32_t range = kFallBackRange[kind];
    int32_t best = -1;
    for (int32_t t = 1; t < kLocationSlots; ++t) {
        const Location& l = gLocation[t];
        const int32_t dist = Distance(d, l);
        // Has to come before the weighing, which may divide a distance by 3 and make an off-map
        // place look near.
        if (dist >= kOffMapDistance) continue;
        const int32_t w = weigh(d, kind, l, dist);
        if (w >= 0 && w < range) {
            range = w;
            best = t;
        }
    }
    return best;
}

// Returns -1 both for a division with no link and for a link whose slot is out of range;
// RetreatDivisions tells the two apart by reading groundLink itself.
int32_t HeldPlace(const Location& d) {
    const int32_t p = d.groundLink - 6000;
    return d.groundLink > 6000 && IsLocationIndex(p) ? p : -1;
}

} // namespace

bool IsDivision(int32_t location) {
    return IsLocationIndex(location) && gLocation[location].type == LOC_TROOPS;
}

// The clamp makes the result fit to index the six-entry tables by troop kind.
int32_t DivisionKind(int32_t division) {
    return std::clamp<int32_t>(GetTroopType(division), 0, 5);
}

int32_t DugInLevel(int32_t division) {
    return gLocation[division].deviceCount[kDugInSlot];
}

int32_t DivisionFront(int32_t division) {
    return gLocation[division].parent == kItalyCommand ? kItalianFront : kWesternFront;
}

namespace {

// The troops arriving on the day; the caller rebuilds the place index.
void AddTroopsOfTheDay() {
    const bool campaign44 = gScenarioId == 2 || gScenarioId == 3;
    for (const Arrival& a : kArrivals) {
        if (a.day != gDayOfMonth || a.month != gMonth || a.year != gYear) continue;
        // These two scenarios leave out the arrivals east of x = 599, which are the ones that
        // would go to the Italian command.
        if (campaign44 && a.x > 599) continue;
        const int16_t slot = CreateTroopUnit(a.kind, a.strength, a.x, a.y);
        // When no unit can be created the arrival is dropped; its date will not match again on a
        // later day.
        if (slot < 1) continue;
        Location& l = gLocation[slot];
        SetPlaceName(l, a.name);
        l.parent = l.x < 600 ? kWestCommand : kItalyCommand;
        ForgetLocationLayout();
        if (gDay > 0) ShowMessage(1, "%.20s is assigned to %.20s%209@", l.name, gLocation[l.parent].name);
    }
}

} // namespace

void AddNewTroops() {
    if (!GroundWarActive()) return;
    AddTroopsOfTheDay();
    RebuildLocationIndex();
}

// Adds the arrivals due up to the current date by stepping the global date back to August 1943.
// The globals themselves must move, because AddTroopsOfTheDay reads them, and they are restored at
// the end.
void GetNewTroops44() {
    const int16_t day = gDayOfMonth, month = gMonth, year = gYear;
    // Every month counts 31 days; days a month lacks match no arrival.
    // Nothing between the days reads the place index: it is rebuilt once, after them.
    const bool active = GroundWarActive();
    while (gYear > 43 || (gYear == 43 && gMonth >= 8)) {
        if (active) AddTroopsOfTheDay();
        if (--gDayOfMonth < 1) {
            gDayOfMonth = 31;
            if (--gMonth < 1) {
                gMonth = 12;
                --gYear;
            }
        }
    }
    gDayOfMonth = day;
    gMonth = month;
    gYear = year;
    if (active) RebuildLocationIndex();
}

void PlayBattleSound() {
    // Drawn before the preference is tested, so the sequence of random numbers does not depend on
    // the sound setting.
    const int32_t row = 35 + Random(5);
    int32_t& effects = gPrefs.word[kSoundEffectsPref];
    if (effects != 0) {
        PlaySoundEffect(row);
        return;
    }
    effects = 1;
    PlaySoundEffect(row);
    effects = 0;
}

// Captures due sooner than this place's, and those 300 or more away, keep their timers. The place
// passed in should have a running timer, since 0 would also let places with no capture pending
// through the test.
void DelayNearbyCaptures(int32_t place) {
    if (!IsLocationIndex(place)) return;
    const Location& p = gLocation[place];
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.captureTimer >= p.captureTimer && Distance(l, p) < 300) ++l.captureTimer;
    }
}

void DivisionWear(int32_t division, int32_t miles) {
    if (!IsDivision(division)) return;
    Location& d = gLocation[division];
    // Damage lowers the distance a division can march cheaply: kind 4 with damage 40 gets 160 * 15
    // / 200 = 12. A march of 40 then costs 28, and one of 12 or less costs 1.
    const int32_t r = (200 - d.damage) * kMarchResistance[DivisionKind(division)] / 200;
    const int32_t loss = miles > r ? std::min(miles - r, 50) : 1;
    // A division with no timer running, or after a cheap march, gives up its dug-in level and
    // keeps its equipment.
    if (d.captureTimer < 1 || loss < 2) {
        d.deviceCount[kDugInSlot] = 0;
    } else {
        for (int32_t s = 0; s < 10; ++s) {
            // A larger base means a smaller share lost. At a loss of 28, a count of 50 falls to 36
            // on base 100 but to 43 on base 200.
            const int32_t b = d.deviceSlot[s] == 92 ? 200 : d.deviceSlot[s] == 90 ? 150 : 100;
            d.deviceCount[s] = static_cast<uint8_t>((b - loss) * d.deviceCount[s] / b);
            if (d.deviceSlot[s] == 93) d.deviceCount[s] = 0;
        }
    }
    int32_t damage = d.damage + loss;
    if (damage > 99) damage = 100;
    // A long march leaves a minimum of damage even on a fresh division: 80 miles means at least
    // 40.
    if (damage < miles / 2) damage = miles / 2;
    d.damage = static_cast<int16_t>(damage);
    RecountTroopStrength(division);
}

void DivisionHit(int32_t division, int32_t points) {
    if (!IsDivision(division)) return;
    Location& d = gLocation[division];
    // Digging in divides the blow: 30 points at level 2 become 10. This is worked out before the
    // loop, which lowers the dug-in count itself.
    const int32_t p = std::max(points / (DugInLevel(division) + 1), 1);
    for (int32_t s = 0; s < 10; ++s) {
        const uint16_t dev = d.deviceSlot[s];
        const int32_t b = dev == 93 ? (p > 14 ? 200 : 150) : dev == 90 ? 100 : 150;
        // Integer division rounds down, so any hit takes at least one from every count above zero.
        d.deviceCount[s] = static_cast<uint8_t>(std::max(0, (b - p) * d.deviceCount[s] / b));
    }
    d.damage = static_cast<int16_t>(std::min(d.damage + p, 95));
    RecountTroopStrength(division);
}

void AdvanceDivisions() {
    if (!GroundWarActive()) return;
    AdvanceCandidates places;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        if (!IsDivision(i) || !MaySeekAdvance(i)) continue;
        if (!places.gathered) places.Gather();
        int32_t miles = 0;
        const int32_t t = FindAdvanceTarget(i, places, &miles);
        if (t < 0) continue;
        Location& d = gLocation[i];
        Location& target = gLocation[t];
        MoveTo(i, target);
        // Moves of 4 miles or less, and all moves on day 0, cause no wear and no message.
        if (gDay > 0 && miles > 4) {
            HighlightTarget(i, 1);
            ShowMessage(1, "%.20s advances %d miles ~ to %.20s %s%215@", d.name, miles, target.name,
                        GetFacilityName(t));
            DivisionWear(i, miles);
        }
        if (target.captureTimer != 0) {
            // A division buys the place time according to its strength, counted after any wear
            // from the march. Capacity 900 turns a timer of 5 into 9, and the division's own
            // becomes 11.
            target.captureTimer = static_cast<int16_t>(d.capacity / 300 + 1 + target.captureTimer);
            d.captureTimer = static_cast<int16_t>(target.captureTimer + 2);
            d.groundLink = static_cast<int16_t>(t + 6000);
            // Takes the place off the scheduled captures, so the next division in this pass looks
            // elsewhere.
            target.groundLink = -1;
            DelayNearbyCaptures(t);
        } else {
            d.captureTimer = 0;
            // The mark keeps other divisions from choosing this place until ClearOccupiedMarks
            // finds nobody near it.
            target.groundLink = -3;
            if (IsFrontLineArea(target)) d.groundLink = static_cast<int16_t>(t + 6000);
        }
    }
    RebuildLocationIndex();
}

void RetreatDivisions() {
    if (!GroundWarActive()) return;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        if (!IsDivision(i)) continue;
        Location& d = gLocation[i];
        const int32_t held = HeldPlace(d);
        if (d.captureTimer > 0 && d.groundLink > 6000) {
            // A link to no place is a place already gone.
            if (held < 0) {
                d.groundLink = -2;
            } else {
                const Location& p = gLocation[held];
                // A place is given up when it is lost, is an area, or will fall too soon for the
                // division's strength, or when the division is badly damaged. Capacity 800 needs a
                // timer of at least 8.
                if (p.side != 1 || p.captureTimer < d.capacity / 200 + 4 || p.type == LOC_AREA ||
                    d.damage > 49)
                    d.groundLink = -2;
            }
        }
        // Timers above 900 come from BreakDivision, which sets 999 on a defeated division.
        const bool threatened = (d.captureTimer >= 1 && d.captureTimer <= 4) || d.captureTimer > 900;
        if (!threatened || d.groundLink != -2) continue;
        // Places already due for capture are tried first; unthreatened ones are the second choice.
        int32_t t = FindFallBack(i, FallBackToScheduled);
        if (t < 0) t = FindFallBack(i, FallBackToHeld);
        if (t < 0) continue;
        Location& place = gLocation[t];
        // Measured before the move, since afterwards the division stands next to the place.
        const int32_t miles = Distance(d, place);
        DivisionWear(i, miles);
        MoveTo(i, place);
        HighlightTarget(i, 1);
        ShowMessage(1, "%.20s moves %d miles ~ to %.20s %s%216@", d.name, miles, place.name,
                    GetFacilityName(t));
        if (place.captureTimer == 0) {
            d.captureTimer = 0;
            place.groundLink = -3;
            if (IsFrontLineArea(place)) d.groundLink = static_cast<int16_t>(t + 6000);
        } else {
            d.captureTimer = place.captureTimer;
            d.groundLink = static_cast<int16_t>(t + 6000);
            place.groundLink = -1;
            // The place left behind is open to another division again. The test against t protects
            // the -1 just written when old and new place are the same.
            if (held >= 0 && held != t) gLocation[held].groundLink = -2;
        }
    }
    RebuildLocationIndex();
}

void ClearOccupiedMarks() {
    if (!GroundWarActive()) return;
    // One entry per location slot is enough, because the loop adds each division at most once.
    int32_t divisions[kLocationSlots];
    int32_t n = 0;
    for (int32_t i = 1; i < kLocationSlots; ++i)
        if (IsDivision(i) && gLocation[i].x > 0 && gLocation[i].y > 0) divisions[n++] = i;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        if (l.type == LOC_TROOPS || l.groundLink != -3 || l.captureTimer != 0) continue;
        // A front line needs a division closer than other places do to count as manned.
        const int32_t near = IsFrontLineArea(l) ? 5 : 10;
        bool manned = false;
        for (int32_t k = 0; k < n && !manned; ++k)
            manned = Distance(gLocation[divisions[k]], l) < near;
        // Back at 0, the place can be chosen again by the advance and fall-back searches, which
        // refuse -3.
        if (!manned) l.groundLink = 0;
    }
}
