// The invasion fronts' thresholds that bind attacking commands to them, read
// from "mandatory.txt".
#pragma once

#include <cstddef>
#include <cstdint>

struct MandatoryThresholds {
    int32_t avalanche[8]; // AVALANCHE1..8
    int32_t overlord[8];  // OVERLORD1..8
};

extern MandatoryThresholds gMandatory;

// The built-in values, kept when the file is missing or says nothing.
void SetDefaultMandatoryTargets();
// Defaults first, then every key line of the text.
void ParseMandatoryTargets(const char* text, size_t length);
// Defaults, then the data folder's "mandatory.txt" when it can be read.
void LoadMandatoryTargets();
