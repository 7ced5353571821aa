/*
 * Puts at most one group per rule on alert, each rule pairing a headquarters with a test of group
 * and base. Both entry points only supply a rule table to SetSectorAlerts, which rewrites the
 * alert fields of the whole group table, so no alert carries over from an earlier call.
 */
#include "game/ai/alert_setting.h"

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"

namespace {

constexpr uint8_t kAlertOneHour = 2;
constexpr uint8_t kAlertFiveMinute = 4;

struct SectorRule {
    int16_t hq;
    // A plain function pointer, so the lambdas in the rule tables must stay without captures to
    // convert to it.
    bool (*fits)(const Group& g, const Location& base);
};

// Walks the groups once: the first fitting group of each sector goes on alert,
// every other group of the table stands at one hour.
template <size_t N> void SetSectorAlerts(const SectorRule (&rules)[N]) {
    bool taken[N] = {};
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        bool alert = false;
        if (g.side == 1 && IsLocationIndex(g.base)) {
            const int16_t hq = GetGroupHQ(i);
            for (size_t s = 0; s < N; ++s) {
                // Table order decides: the first fitting group takes the rule, and later ones are
                // turned away even with a higher morale.
                if (taken[s] || rules[s].hq != hq) continue;
                if (!rules[s].fits(g, gLocation[g.base])) continue;
                taken[s] = alert = true;
                break;
            }
        }
        g.alertFlag = alert ? 1 : 0;
        g.alertType = alert ? kAlertFiveMinute : kAlertOneHour;
    }
}

bool Fits40(const Group& g, const Location& base) {
    return GroupPlaneClass(g) == CLASS_FIGHTER && base.type == LOC_PRIMARY_AIRFIELD && base.x > 150 &&
           g.morale > 50;
}
bool Fits40South(const Group& g, const Location& base) {
    return Fits40(g, base) && base.y > 590;
}

// Unlike Fits40 this tests no plane class. Morale 60 passes and 59 does not.
bool Fits43(const Group& g, const Location& base) {
    return base.type == LOC_PRIMARY_AIRFIELD && g.morale > 59;
}

} // namespace

void AISetSectorAlerts() {
    if (!AIControlsDefender()) return;
    static constexpr SectorRule kRules[] = {
        {502, Fits40South},
        {503, Fits40South},
        {504, Fits40},
        {505, Fits40},
    };
    SetSectorAlerts(kRules);
}

void AISetAlert43() {
    if (!AIControlsDefender()) return;
    // Pushed after the early return, so that the push is matched by the PopDStack at the end.
    PushDStack("in AISetAlert43%56@");
    static constexpr SectorRule kRules[] = {
        {503, [](const Group& g, const Location& b) { return Fits43(g, b) && b.y < 450 && b.x > 325; }},
        {508, [](const Group& g, const Location& b) { return Fits43(g, b) && b.y < 300 && b.x < 600; }},
        {507, [](const Group& g, const Location& b) { return Fits43(g, b) && b.y < 900; }},
        {502, [](const Group& g, const Location& b) { return Fits43(g, b) && b.y < 800; }},
    };
    SetSectorAlerts(kRules);
    PopDStack();
}
