#include "game/ai/raid_build_common.h"

#include "game/ai/ai_common.h"
#include "game/ai/planning_handover.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"

namespace {

constexpr uint8_t kRaidKindByMission[kAiMissionKinds] = {
    RAID_SWEEP,         RAID_RECON,          RAID_BOMBING,        RAID_BOMBING,       RAID_BOMBING,
    RAID_NIGHT_BOMBING, RAID_NIGHT_INTRUDER, RAID_NIGHT_INTRUDER, RAID_NIGHT_INTRUDER};
constexpr uint8_t kLeadMissionByKind[kAiMissionKinds] = {
    MISSION_SWEEP,          MISSION_RECON,          MISSION_BOMBING,
    MISSION_BOMBING,        MISSION_BOMBING,        MISSION_PATHFINDER,
    MISSION_NIGHT_INTRUDER, MISSION_NIGHT_INTRUDER, MISSION_NIGHT_INTRUDER};

constexpr uint8_t kBombsInPlaceOfTanks = 13;

} // namespace

uint8_t RaidKindOfMission(int32_t kind) {
    return kind >= 0 && kind < kAiMissionKinds ? kRaidKindByMission[kind] : 0;
}

uint8_t LeadMissionOf(int32_t kind) {
    return kind >= 0 && kind < kAiMissionKinds ? kLeadMissionByKind[kind] : 0;
}

int32_t EffectiveGroupClass(const Group& g) {
    const int32_t cls = GroupPlaneClass(g);
    return cls == CLASS_FIGHTER && g.specialLoad == kBombsInPlaceOfTanks ? CLASS_FIGHTER_BOMBER : cls;
}

int32_t TakeBuilderRaidSlot(int16_t follow) {
    const int32_t r = gAiKeepRaidTime && follow == 0 ? gPlannedRaid : AllocRaid();
    return r >= 1 && IsRaidIndex(r) ? r : -1;
}

int32_t CurrentPlanningHQ() {
    return gCurrentHQ >= 1 && IsLocationIndex(gCurrentHQ) ? gCurrentHQ : 0;
}

void BookGroupIntoRaid(int32_t group, int32_t raid, uint8_t role, int16_t delay, uint16_t altitude) {
    Group& g = gGroup[group];
    g.raid[0] = static_cast<int16_t>(raid);
    g.raidRole[0] = role;
    g.raidDelay[0] = delay;
    g.raidAltitude[0] = altitude;
    AssignGroupToRaid(group, raid);
}

int32_t CancelBuiltRaid(int32_t raid) {
    CancelRaid(raid);
    return -1;
}

int32_t BaseCommand(const Group& g) {
    if (!IsLocationIndex(g.base)) return -1;
    return GetLocationCommand(gLocation[g.base].parent);
}

namespace {

std::vector<AttackerUnit> gAttackerUnits;
int32_t gAttackerUnitScopes = 0;

void GatherAttackerUnits() {
    gAttackerUnits.clear();
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        const Group& grp = gGroup[g];
        if (grp.planeType < 1 || !IsPlaneTypeIndex(grp.planeType) || grp.side == 1) continue;
        gAttackerUnits.push_back({static_cast<int16_t>(g), BaseCommand(grp)});
    }
}

} // namespace

AttackerUnitScope::AttackerUnitScope() {
    if (gAttackerUnitScopes++ == 0) GatherAttackerUnits();
}

AttackerUnitScope::~AttackerUnitScope() {
    --gAttackerUnitScopes;
}

const std::vector<AttackerUnit>& AttackerUnits() {
    if (gAttackerUnitScopes == 0) GatherAttackerUnits();
    return gAttackerUnits;
}
