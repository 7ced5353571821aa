/*
 * Resolves the night's Allied ground attacks on the defending divisions. AlliedAssaults draws the
 * state of both theatres once, then gives each division at most one treatment: a fight for a
 * threatened place, a light hit on a quiet line, or a full attack on a worn-down line in a theatre
 * that is not otherwise engaged. Hits change damage and device counts at once and have the
 * strength recounted, so later draws in the same fight use the reduced figures. Outcomes also move
 * gFrontDelay, lengthening it when a defence succeeds and shortening it when a division breaks.
 */
#include <algorithm>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/setup/scenario_import.h"
#include "game/sim/calendar.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/ground/ground_fronts.h"
#include "game/sim/ground/troop_strength.h"
#include "game/screen_calls.h"

namespace {

// Chance in a hundred, January to December, that a theatre sees fighting anyway.
constexpr int32_t kMonthlyFighting[12] = {50, 50, 50, 25, 2, 2, 2, 2, 2, 25, 50, 50};

// Both arrays are indexed by front constant. A harassed theatre is also engaged, because the two
// flags are set together.
struct Theatres {
    bool engaged[2] = {false, false};
    bool harassed[2] = {false, false};
};

Theatres EngageTheatres() {
    Theatres t;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.captureTimer <= 0) continue;
        // In the corner with x up to 200 and y up to 380, a pending capture engages the theatre
        // only by a draw that favours larger places; elsewhere it always does.
        const bool engages = l.x > 200 || l.y > 380 || Random(2000) < l.capacity;
        if (engages) t.engaged[l.x >= 500 && l.y >= 700 ? kItalianFront : kWesternFront] = true;
    }
    // The clamp keeps an out-of-range month inside the table. May reads entry 4, a chance of 2.
    const int32_t c = kMonthlyFighting[std::clamp<int32_t>(gMonth, 1, 12) - 1];
    for (int32_t f : {kWesternFront, kItalianFront})
        if (Random(100) < c) t.engaged[f] = t.harassed[f] = true;
    return t;
}

// A division standing on a front line that is not under attack yet.
bool HoldsQuietLine(const Location& d) {
    // A link above 6000 is a place's slot plus 6000, so 6120 means slot 120. Exactly 6000 names no
    // place.
    const int32_t p = d.groundLink - 6000;
    if (d.groundLink <= 6000 || !IsLocationIndex(p)) return false;
    const Location& l = gLocation[p];
    return l.type == LOC_AREA && l.size == kFrontLineSize && l.captureTimer == 0;
}

void ShowDivisionNews(int32_t division, const char* text) {
    ShowMessageIfLevel(0, text, gLocation[division].name);
}

void FightForPlace(int32_t i, int32_t n) {
    Location& d = gLocation[i];
    RecountTroopStrength(i);
    const int32_t hold = Random(5000);
    // Digging in multiplies the strength: capacity 200 at n = 2 gives a bound of 401. The added 1
    // keeps the bound above zero for a division with no strength left.
    const int32_t strength = Random(static_cast<uint32_t>(d.capacity * n + 1));
    if (hold < strength && (d.x > 500 || d.y < 525)) {
        HighlightTarget(i, 1);
        DivisionHit(i, 5 + Random(10));
        DelayNearbyCaptures(i);
        ShowDivisionNews(i, "=============================== ~ %.20s Division ~ delays Allied Advance ~ "
                            "===============================%211@");
        return;
    }
    const int32_t push = Random(50);
    const int32_t stand = Random(static_cast<uint32_t>(d.capacity * n + 1));
    if (push > stand) {
        HighlightTarget(i, 1);
        DivisionHit(i, 30 + Random(30));
        ShowDivisionNews(i, "=============================== ~ Allies Overrun ~ %.20s Division ~ "
                            "===============================%212@");
    }
}

void BreakDivision(int32_t i, int32_t front) {
    Location& d = gLocation[i];
    HighlightTarget(i, 1);
    DivisionHit(i, 20 + Random(30));
    // Tested after the hit. The timer of 999 and link of -2 are the values RetreatDivisions reads
    // as a division that must fall back.
    if (d.capacity < 200 + Random(200)) {
        d.captureTimer = 999;
        d.groundLink = -2;
    }
    int16_t& delay = gFrontDelay[front];
    if (delay > 0) --delay;
    const bool late1944 = gYear == 44 && (front == kItalianFront ? gMonth > 4 : gMonth > 7);
    // The halving follows the decrement: a delay of 9 becomes 8 and then 4. Delays of 3 or less
    // are left alone.
    if (late1944 && delay > 3 && gFrontPhase[front] == 1) delay = static_cast<int16_t>(delay / 2);
    PlayBattleSound();
    ShowDivisionNews(i, "=============================== ~ Allies assault defeats ~ %.20s Division ~ "
                        "===============================%214@");
}

void AttackLine(int32_t i, int32_t front, int32_t a, int32_t n) {
    Location& d = gLocation[i];
    HighlightTarget(i, 1);
    DivisionHit(i, RandomFrom1(10));
    RecountTroopStrength(i);
    ShowMessageIfLevel(
        0,
        "=============================== ~ Allies Attack %.20s ~ strength %d ~ disruption %d ~ "
        "===============================",
        d.name, static_cast<int32_t>(d.capacity), static_cast<int32_t>(d.damage));
    const int32_t assault = Random(3000);
    const int32_t defence = Random(static_cast<uint32_t>(d.capacity + 1));
    // The more disrupted the division, the less often it passes the second draw, even when its
    // strength wins the first.
    if (assault < defence && RandomFrom1(60) > d.damage) {
        HighlightTarget(i, 1);
        DivisionHit(i, 5 + Random(10));
        ++gFrontDelay[front];
        ShowDivisionNews(i, "=============================== ~ %.20s Division ~ defeats Allied Assault ~ "
                            "===============================%213@");
        return;
    }
    // Disruption helps the attacker, while strength, a and n help the defender. Damage 40 gives a
    // bound of 120 against 601 for capacity 150 with a and n both 2.
    const int32_t weight = Random(static_cast<uint32_t>(d.damage + 80));
    const int32_t resist = Random(static_cast<uint32_t>(d.capacity * a * n + 1));
    if (weight > resist)
        BreakDivision(i, front);
    else
        DivisionHit(i, 1 + Random(5));
}

} // namespace

void AlliedAssaults() {
    if (!GroundWarActive()) return;
    const Theatres t = EngageTheatres();
    for (int32_t i = kFirstTempLocation; i <= kLastTempLocation; ++i) {
        if (!IsDivision(i)) continue;
        Location& d = gLocation[i];
        if (d.x <= 0 || d.y <= 0) continue;
        const int32_t front = DivisionFront(i);
        if (gFrontPhase[front] <= 0) continue;
        const int32_t n = DugInLevel(i) + 1;
        int32_t a;
        if (front == kItalianFront)
            a = GetCampaignMonth() <= 6 || gFrontPhase[kItalianFront] != 1 ? 2 : 1;
        else
            a = gMonth == 6 && gFrontPhase[kWesternFront] == 1 ? 2 : 1;
        // Damage must exceed this before a line is attacked: 20 with a and n at 1, 40 with a = 2
        // and n = 4.
        const int32_t limit = (a + n + 2) * 5;
        const bool quietLine = HoldsQuietLine(d);
        if (t.engaged[front] && d.captureTimer >= 1 && d.captureTimer <= 3)
            FightForPlace(i, n);
        else if (quietLine && t.engaged[front] && t.harassed[front])
            DivisionHit(i, 2 + Random(6));
        else if (d.damage > limit && quietLine && !t.engaged[front])
            AttackLine(i, front, a, n);
    }
}
