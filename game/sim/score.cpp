/*
 * Recomputes both sides' points from nothing and decides from them whether the game ends. The
 * victory checks go through VictoryTotal, which runs AddScore first; AddScore picks either the
 * ground-war rules of a few scenarios or the general rules, which depend on the year and the
 * length of the game. Results travel in globals: the helpers add to gAttackerPoints and
 * gDefenderPoints, so both must be zeroed before the first helper runs. In the result codes 0
 * means the attacker is ahead, 1 the defender, and 2 neither.
 */
#include "game/sim/score.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/calendar.h"
#include "game/sim/day_cycle.h"
#include "game/sim/economy/industry_values.h"
#include "game/screen_calls.h"

int32_t gAirfieldDamagePoints;

namespace {

// The loss tallies are read as their low 16 bits, signed.
int32_t TypeLosses(int32_t type) {
    // Low bits of 0xFFFF count as -1, not as 65535.
    return static_cast<int16_t>(gTypeLosses[type] & 0xFFFF);
}

int32_t TypeClass(int32_t type) {
    return gPlaneType[type].planeClass;
}

bool OnHand(const Plane& p) {
    return PlaneOnHand(p.status, p.planeType, p.pilot);
}

int32_t PlaneSide(const Plane& p) {
    return IsGroupIndex(p.group) ? gGroup[p.group].side : -1;
}

struct PlanesOnHandBySide {
    int32_t attacker = 0, defender = 0;
    // A side other than 0 or 1 changes neither count, so the -1 that PlaneSide gives a plane
    // without a unit drops out here. n may be negative to take planes back out.
    void Add(int32_t side, int32_t n) {
        if (side == 0) attacker += n;
        if (side == 1) defender += n;
    }
};

// Slots 1 up to the plane count: the kept counts of every unit's planes on hand, less those in the
// slots outside.
PlanesOnHandBySide CountPlanesOnHand() {
    PlanesOnHandBySide n;
    const int32_t* byGroup = PlanesOnHandByGroup();
    // Without the kept counts both sides stay at zero, and nothing is subtracted either.
    if (byGroup == nullptr) return n;
    // Most units have none on hand: their records are not read, and eight counts are tested at once.
    constexpr int32_t kRun = 8;
    // The inner loops read whole runs without a bound of their own, so a slot count that is no
    // multiple of kRun would take them past the end.
    static_assert(kGroupSlots % kRun == 0);
    for (int32_t g = 0; g < kGroupSlots; g += kRun) {
        int32_t any = 0;
        for (int32_t k = 0; k < kRun; ++k)
            any |= byGroup[g + k];
        if (any == 0) continue;
        for (int32_t k = g; k < g + kRun; ++k)
            if (byGroup[k] != 0) n.Add(gGroup[k].side, byGroup[k]);
    }
    // The kept counts include planes in the slots outside the range, so each one found on hand
    // there is taken off its side again.
    const auto leaveOut = [&n](uint32_t i) {
        if (OnHand(gPlane[i])) n.Add(PlaneSide(gPlane[i]), -1);
    };
    leaveOut(0);
    // Above the count only planes given slots since the last recount can be on hand.
    const uint32_t end = PlanesOnHandEnd();
    // Starts at 1 even when the plane count is 0, since slot 0 has just been taken out and must
    // not be subtracted twice.
    for (uint32_t i = std::max<uint32_t>(1, gPlaneCount); i < end; ++i)
        leaveOut(i);
    return n;
}

// Keeps a running minimum: it can only fall, and only while gClock is below 300.
void NoteDefenderLow(int32_t count) {
    if (count < gDefenderPlanesLow && gClock < 300) gDefenderPlanesLow = static_cast<int16_t>(count);
}

// Each side scores the other side's losses; the defender's are weighted.
void CountLosses40() {
    const int32_t last = gLastDay;
    for (int32_t t = 1; t <= 200; ++t)
        gAttackerPoints += TypeLosses(t);
    for (int32_t t = 201; t < kPlaneTypeSlots; ++t) {
        const int32_t cls = TypeClass(t);
        int32_t w;
        // In games before 1942 of at most 7 days, ten losses of class 2 give 10 points, of class 3
        // or 5 give 20, and of class 4 give 30. In the other case class 0 weighs 2 whatever the
        // length, and the rest weigh 3 once the last day is 7 or later.
        if (gYear < 42 && last <= 7)
            w = cls <= 2 ? 1 : (cls == 3 || cls == 5 ? 2 : 3);
        else
            w = cls == 0 ? 2 : (last < 7 ? 2 : 3);
        gDefenderPoints += TypeLosses(t) * w;
    }
}

bool IsSectorAirfield(const Location& l) {
    return l.type == LOC_PRIMARY_AIRFIELD && (l.parent == 502 || l.parent == 503 || l.parent == 504);
}

// The defender's places whose damage may score, by side, type and parent alone: kept while the
// layout stays. The sector airfields, and every other place but the airfields, satellites and radars.
template <bool Airfields> const std::vector<uint16_t>& DamageScoringPlaces() {
    // Each instantiation of the template has its own static list, so the airfields and the other
    // places are kept apart.
    static LayoutSlotList list;
    return list.Get([](std::vector<uint16_t>& slots) {
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            const Location& l = gLocation[i];
            if (l.side != 1) continue;
            const bool scores = Airfields ? IsSectorAirfield(l)
                                          : l.type != LOC_PRIMARY_AIRFIELD && l.type != LOC_RADAR &&
                                                l.type != LOC_SECONDARY_AIRFIELD;
            if (scores) slots.push_back(static_cast<uint16_t>(i));
        }
    });
}

// Airfield damage and the other places' damage; the sums do not depend on the order of the places.
void AddDamage40() {
    const int32_t last = gLastDay;
    // A 1940 game ending on day 5 scores airfields alone, and one ending on day 20 scores both
    // kinds. A 1941 game ending on day 20 scores the other places alone. Past day 28 only the
    // airfields score, at three times the points.
    const bool airfields = !(gYear == 41 && last <= 28);
    const bool places = last <= 28 && !(airfields && gYear == 40 && last < 9);
    const int32_t mult = last > 28 ? 3 : 1;
    // Damage 40 at capacity 10 is worth 400 points in 1940 and 20 in later years. The division
    // truncates for each place, not for the sum.
    const int32_t d = gYear == 40 ? 1 : 20;
    if (airfields)
        for (const uint16_t i : DamageScoringPlaces<true>()) {
            const Location& l = gLocation[i];
            const int32_t points = (l.commDamage + l.serviceDamage) * mult;
            gAttackerPoints += points;
            gAirfieldDamagePoints += points;
        }
    if (places)
        for (const uint16_t i : DamageScoringPlaces<false>()) {
            const Location& l = gLocation[i];
            const int32_t damage = l.type == LOC_AREA ? l.railDamage : l.damage;
            gAttackerPoints += damage * l.capacity / d;
        }
}

// What differs between the two ground-war scorings. unitRegion selects the bases whose ready
// planes count for the defender, airfieldRegion the attacker's airfields that earn points, and
// troopRegion the troops that count. The pointers are called without a null test, so each must be
// set.
struct GroundScoreRules {
    bool (*unitRegion)(int32_t x, int32_t y);
    bool (*airfieldRegion)(int32_t x, int32_t y);
    int32_t regionType;
    bool (*troopRegion)(int32_t x, int32_t y);
};

// The limits differ by purpose: at y 980 a base's planes count, but troops do not yet.
constexpr GroundScoreRules kAvalancheRules{
    [](int32_t, int32_t y) { return y > 950; },
    [](int32_t x, int32_t y) { return x > 625 && y < 1300; },
    LOC_REGION_AVALANCHE,
    [](int32_t, int32_t y) { return y > 1000; },
};
// The airfield test needs only one of its limits passed: (400, 100) counts, while (390, 315) does
// not.
constexpr GroundScoreRules kOverlordRules{
    [](int32_t x, int32_t) { return x < 500; },
    [](int32_t x, int32_t y) { return x > 390 || y > 315; },
    LOC_REGION_OVERLORD,
    [](int32_t x, int32_t) { return x < 700; },
};

void GroundWarScore(const GroundScoreRules& rules) {
    // The four partial scores are kept apart from the totals and join them only at the end, so all
    // six start from zero here.
    gAttackerPoints = gDefenderPoints = 0;
    gScoreAirfields = gScoreIndustry = gScoreTroops = gScoreUnits = 0;
    RecalcTargetValues();
    for (int32_t t = 1; t <= 199; ++t)
        gAttackerPoints += TypeLosses(t);
    for (int32_t t = 200; t < kPlaneTypeSlots; ++t)
        gDefenderPoints += TypeLosses(t) * (TypeClass(t) == 0 ? 2 : 3);

    for (int32_t g = 0; g < kGroupSlots; ++g) {
        const Group& group = gGroup[g];
        if (group.side != 1 || !IsLocationIndex(group.base)) continue;
        const Location& base = gLocation[group.base];
        // A base with service damage of 50 or more adds none of its planes, however many are
        // ready.
        if (!InMapBounds(base.x, base.y) || !rules.unitRegion(base.x, base.y) || base.serviceDamage >= 50)
            continue;
        gScoreUnits += PlanesByStatus(group, PLANE_READY);
    }

    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        const bool inBounds = InMapBounds(l.x, l.y);
        // An attacker's place on the map is finished here whatever its type, so the cases below
        // see the other sides' places, plus any that lie off the map.
        if (l.side == 0 && inBounds) {
            if (l.type == LOC_PRIMARY_AIRFIELD && rules.airfieldRegion(l.x, l.y)) gScoreAirfields += 50;
            continue;
        }
        // A target of the region's type always ends with the continue, even when it scores
        // nothing, and so never reaches the groundLink test below.
        if (inBounds && IsTargetOfType(i, rules.regionType)) {
            if (l.type == LOC_TROOPS) {
                if (rules.troopRegion(l.x, l.y)) gScoreTroops += l.capacity;
            } else if (l.side == 1 && l.type == LOC_PRIMARY_AIRFIELD) {
                gScoreIndustry += l.serviceDamage / 2;
            } else if (l.type == LOC_AREA) {
                // Halved after multiplying: rail damage 5 at capacity 3 gives 15 / 2 = 7.
                gScoreIndustry += l.railDamage * l.capacity / 2;
            } else if (IsIndustrialType(l.type)) {
                gScoreIndustry += l.damage * l.capacity / 2;
            }
            continue;
        }
        // These points go into the airfield score although the place is industrial: capacity 4
        // adds 200.
        if (IsIndustrialType(l.type) && l.groundLink > 2499) gScoreAirfields += 50 * l.capacity;
    }
    gDefenderPoints += gScoreTroops + gScoreUnits;
    gAttackerPoints += gScoreIndustry + gScoreAirfields;
}

// The recount of a victory check: the point ratio against at least one
// defender point, and the total with the industry and area damage.
int32_t VictoryTotal(int32_t* ratio) {
    AddScore();
    // The floor is stored in the global itself, so a PointsResult call after this compares against
    // 1 where the defender had 0.
    if (gDefenderPoints < 1) gDefenderPoints = 1;
    *ratio = gAttackerPoints / gDefenderPoints;
    // Each term truncates by itself. Points of 1050 to 100, industry 1400 under its base and an
    // area score of 25000 give 10 + 2 + 2 = 14.
    return *ratio + (GetIndustryBase() - gIndustryValue) / 500 + gAreaDamageScore / 10000;
}

int32_t PointsResult() {
    if (gAttackerPoints == gDefenderPoints) return 2;
    return gAttackerPoints < gDefenderPoints ? 1 : 0;
}

// Null when the scenario file is not valid; callers then keep their built-in limits or add
// nothing.
const uint8_t* LoadedBlock() {
    return ScenarioFileValid() ? GetScenarioOptions(gScenarioId) : nullptr;
}

} // namespace

void AddScore() {
    PushDStack("in AddScore%366@");
    // With gMenuMode 0 and gPanelMode 3 the recount runs only in the first gTimeStep minutes: at a
    // step of 5, in minutes 0 to 4. Otherwise the previous points stand.
    const bool skip = gMenuMode == 0 && gPanelMode == 3 && gMinute >= gTimeStep;
    if (!skip) {
        if (gScenarioId == 101) {
            ScenarioScore101();
        } else if (gScenarioId == 108 || gScenarioId == 109) {
            ScenarioScore108();
        } else {
            gAttackerPoints = gDefenderPoints = 0;
            ApplyMarkerDamage();
            AreaDamageScore();
            RecalcTargetValues();
            // AddDamage40 adds to this tally as well as to the attacker's points, so it must be
            // cleared before that call.
            gAirfieldDamagePoints = 0;
            const PlanesOnHandBySide onHand = CountPlanesOnHand();
            NoteDefenderLow(onHand.defender);
            const bool early = gYear < 43;
            // From 1943, or when the last day is past 28, each side scores its own planes on hand.
            // Shorter early games score the enemy's losses instead.
            if (!early || gLastDay > 28) {
                gAttackerPoints += onHand.attacker;
                gDefenderPoints += onHand.defender;
                NoteDefenderLow(gDefenderPoints);
            } else {
                CountLosses40();
            }
            if (early) AddDamage40();
        }
    }
    // Runs even when the recount was skipped. The best ratio only rises, and the first test
    // prevents a division by zero.
    if (gDefenderPoints > 0 && gAttackerPoints / gDefenderPoints > gBestScoreRatio)
        gBestScoreRatio = gAttackerPoints / gDefenderPoints;
    PopDStack();
}

void AreaDamageScore() {
    RecountMarkers();
    // From 1943 only areas east of x 540 count.
    const int32_t minX = gYear >= 43 ? 540 : 0;
    int64_t sum = 0;
    for (uint32_t m = 0; m < gMarkerCount && m < uint32_t(kMarkerSlots); ++m) {
        const Marker& mk = gMarker[m];
        if (mk.destruction <= 0 || !IsLocationIndex(mk.location)) continue;
        const Location& l = gLocation[mk.location];
        if (l.type == LOC_AREA && l.size > 0 && l.y > 0 && l.x > minX) sum += mk.destruction;
    }
    // Tripled before the scenario's base is added, so the base counts once: markers of 1000 and a
    // base of 500 give 3500.
    if (gScenarioId == 102 || gScenarioId == 103 || gScenarioId == 107) sum *= 3;
    if (const uint8_t* block = LoadedBlock()) sum += ScenarioBlockI32(block, SB_SCORE_BASE);
    gAreaDamageScore = static_cast<int32_t>(sum);
}

void ScenarioScore101() {
    GroundWarScore(kAvalancheRules);
}

void ScenarioScore108() {
    GroundWarScore(kOverlordRules);
}

uint8_t CheckVictory() {
    if (gYear > 42) return CheckVictory43();
    PushDStack("in CheckVictory");
    // A 1940 game past day 40 is judged by the 1941 rules.
    const int32_t game = gYear > 40 || gDay > 40 ? 41 : 40;
    const int32_t m = gMonth - 4 - (gYear == 40 ? 5 : 0);
    const int32_t last = gLastDay;
    int32_t ratio = 0;
    const int32_t total = VictoryTotal(&ratio);

    int32_t result = 2;
    bool over = false;
    // Short games are settled by points alone, and only on the last day. Before it the block below
    // finds nothing to end them, as both of its early endings need a last day past 8.
    if (last < 8) {
        result = PointsResult();
        over = gDay >= last;
    }
    if (!over) {
        int32_t lossLimit = 7;
        int32_t winScore = 15;
        int32_t winShort = 13;
        if (const uint8_t* block = LoadedBlock()) {
            lossLimit = ScenarioBlockI32(block, SB_LOSS_RATIO_LIMIT);
            winScore = ScenarioBlockI32(block, SB_WIN_SCORE);
            winShort = ScenarioBlockI32(block, SB_WIN_SCORE_SHORT);
        }
        // With the built-in limits a total of 14 wins when the last day is 30, but when it is 60
        // the total must reach 16.
        if (last > 8 &&
            ((game == 40 && ratio > lossLimit) || total > winScore || (last < 35 && total > winShort))) {
            result = 0;
            // The defender's chance comes every 31st day. Under the 1941 rules June gives m = 2,
            // so a total of 10 or less ends the game for the defender.
            over = true;
        } else if (last > 8 && gDay % 31 == 0 &&
                   ((game == 40 && ratio < 5) || (game == 41 && total < m + 9))) {
            result = 1;
            over = true;
        } else {
            over = gDay >= last;
        }
    }
    uint8_t ended = 0;
    if (over) {
        EndGame(result);
        const uint8_t* block = LoadedBlock();
        // A scenario whose SB_END_CHECK is 0 reports 0 even though EndGame has run, so the caller
        // plays on.
        ended = block && ScenarioBlockI32(block, SB_END_CHECK) == 0 ? 0 : 1;
    }
    PopDStack();
    return ended;
}

uint8_t CheckVictory43() {
    PushDStack("in CheckVictory43");
    const int32_t toWin = GetScoreToWin();
    const int32_t months = gDay / 31;
    int32_t ratio = 0;
    const int32_t total = VictoryTotal(&ratio);

    int32_t result = 2;
    bool over = false;
    // With no score to reach, the game ends as soon as the attacker leads, or on the last day by
    // points.
    if (toWin == 0) {
        result = PointsResult();
        over = gDay >= gLastDay || gAttackerPoints > gDefenderPoints;
    }
    if (!over) {
        // The monthly test below applies to scenario numbers under 100: on day 93 months is 3, so
        // a total under 6 gives the defender the game.
        if (toWin > 0 && total >= toWin) {
            result = 0;
            over = true;
        } else if (gScenarioId < 100 && gDay % 31 == 0 && total < 2 * months) {
            result = 1;
            over = true;
        } else if (gDay >= gLastDay) {
            over = true;
            // Running out of days short of a set goal counts for the defender in scenarios above
            // 99; in the others the result stays 2.
            if (gScenarioId > 99 && toWin > 0) result = 1;
        }
    }
    if (over) EndGame(result);
    PopDStack();
    return over ? 1 : 0;
}
