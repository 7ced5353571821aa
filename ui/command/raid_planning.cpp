#include "ui/command/raid_planning.h"

#include "game/ai/planning_handover.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"

uint8_t gTargetPickMode;

namespace {

struct Preset {
    uint16_t kind;
    uint8_t night, singlePlane;
};

// The start hour a kind of mission may keep: day missions fly from 6 to 17,
// night missions leave from 18 to 4.
void Prepare(int16_t r, const Preset& p) {
    if (r < 1 || r >= kRaidSlots) return;
    gRaidKind = p.kind;
    Raid& raid = gRaid[r];
    raid.night = p.night;
    raid.singlePlane = p.singlePlane;
    if (p.night) {
        if (raid.startHour >= 5 && raid.startHour <= 17) raid.startHour = 19;
    } else if (raid.startHour < 6 || raid.startHour > 17) {
        raid.startHour = 6;
        raid.startMinuteOfHour = 0;
    }
    SetMissionPaths(r);
}

} // namespace

// The screen arrives with hand planning; until then a raid opened here stays
// as it was and, having no lead unit, never flies.
void SetMissionPaths(int16_t) {}

void PlanDayRaid(int16_t r) {
    Prepare(r, {1, 0, 0});
}
void PlanNightRaid(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {2, 1, 0});
}
void PlanReconMission(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {3, 0, 1});
}
void PlanFighterSweep(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {4, 0, 0});
}
void PlanNightIntruder(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {5, 1, 1});
}
