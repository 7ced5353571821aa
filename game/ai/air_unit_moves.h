// The computer's overnight rebasing of air groups: the defender's fighters
// between the quiet north and the front, the attacker's Gruppen between rear
// and forward fields, and night fighters to the fields that must hold one.
#pragma once

#include <cstdint>

void AIMoveAirUnits();
void AIMoveLuftwaffeUnits();
void AIGarrisonBases();

// Night-fighter groups of any side based at the location.
int16_t CountNightFighterGroups(int16_t location);
bool IsGarrisonBase(int16_t location);
// Moves one night-fighter group to the location.
void GarrisonBase(int16_t location);
// The attacker's air fleet 0..3 of a command headquarters; -1 for any other place.
int32_t FleetOfCommand(int32_t command);
// The strength mark below which a defender group is worn, by the date.
int32_t DefenderStrengthMark();
