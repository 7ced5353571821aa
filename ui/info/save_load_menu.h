// The saved-games screen of 50 slots.
#pragma once

#include <cstdint>

// A load runs the game it holds and returns when that game ends.
void SaveLoadMenu(int32_t allowLoad, int32_t allowSave, int32_t emailSave);
