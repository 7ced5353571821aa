// Reinforcement groups entering play.
#pragma once

#include <cstdint>

// Gives a base to every group whose arrival has come.
void AddNewGroups();
// The command that receives an arriving group whose own headquarters field is not a headquarters.
int16_t NewGroupHQ(int32_t nationality);
