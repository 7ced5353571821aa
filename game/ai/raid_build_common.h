// What the raid builders of both games share: the kinds' raid and mission
// codes, the slot a request builds in, and the booking of a group.
#pragma once

#include <cstdint>
#include <vector>

#include "game/data/groups.h"
#include "game/data/locations.h"

constexpr int32_t kAiMissionKinds = 9; // 0..8; 105 is built as kind 5

// RaidKind and lead MissionType of a mission kind 0..8 (0 outside the table).
uint8_t RaidKindOfMission(int32_t kind);
uint8_t LeadMissionOf(int32_t kind);

// The PlaneClass a group flies as: a fighter group carrying bombs in place of
// drop tanks counts as a fighter-bomber; -1 for a group without a valid type.
int32_t EffectiveGroupClass(const Group& g);

// The slot a request builds in: the raid being planned when its time is kept
// and this is not a follow-on, else a new slot; -1 when none is free.
int32_t TakeBuilderRaidSlot(int16_t follow);

// The current planning command, 0 when none.
int32_t CurrentPlanningHQ();

// Puts the group into raid slot 0 of r with its role, delay and altitude and books its planes.
void BookGroupIntoRaid(int32_t group, int32_t raid, uint8_t role, int16_t delay, uint16_t altitude);

// Releases a raid that could not be built; always -1.
int32_t CancelBuiltRaid(int32_t raid);

// The command a group's base belongs to (-1 for a base outside the table).
int32_t BaseCommand(const Group& g);

// A unit that may fly for the attacker: one with a type that is not the defender's, and the
// command of its base.
struct AttackerUnit {
    int16_t group;
    int32_t command;
};
// While a scope is open (the day's planning) the units are gathered once: planning makes, retypes
// and moves no unit, changes no unit's side and no place's parent. The builders still test all
// they need of each unit listed but its command.
class AttackerUnitScope {
  public:
    AttackerUnitScope();
    ~AttackerUnitScope();
    AttackerUnitScope(const AttackerUnitScope&) = delete;
    AttackerUnitScope& operator=(const AttackerUnitScope&) = delete;
};
// The units, ascending; gathered afresh on each call outside a scope.
const std::vector<AttackerUnit>& AttackerUnits();

inline int32_t Mid(int32_t a, int32_t b) {
    return (a + b) / 2;
}
