// The German ground divisions of France and Italy, placed as troop units
// below their front commands.
#pragma once

#include <cstdint>

constexpr int16_t kItalyCommand = 495;
constexpr int16_t kFranceCommand = 496;

void AddFranceDivisions();
void AddOverlordDivisions();
void AddItalyDivisions43();
void AddItalyDivisions44();
