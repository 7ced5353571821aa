// The computer's choice of one target for a mission request: every place
// that passes the request's filters gets a weight, and one is drawn in
// proportion to it.
#pragma once

#include <cstdint>
#include <vector>

// Location index, or -1 when no place qualifies. From 1943 ScoreTargets40
// hands the request to ScoreTargets43.
int32_t ScoreTargets40(int16_t targetClass, int16_t region, int16_t kind);
int32_t ScoreTargets43(int16_t targetClass, int16_t region, int16_t kind);
// Targets near the fixed centres of the two strategic bomber commands.
int32_t ScoreTargetsNearHq();

// One weighed place of a scoring call.
struct TargetCandidate {
    int32_t location;
    int64_t weight;
};
// One draw of Random over the summed weights; the first candidate whose running
// sum reaches the drawn value wins. Weights below 1 never win; -1 when none weighs.
int32_t DrawWeightedTarget(const std::vector<TargetCandidate>& candidates);
// The highest weight, the first found among equals; -1 when none weighs.
int32_t BestWeightedTarget(const std::vector<TargetCandidate>& candidates);

// The region rectangles of a mission request; false for a region outside the game's table.
bool InAiRegion(int32_t region, bool rules43, int32_t x, int32_t y);
