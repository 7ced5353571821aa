#include "game/sim/air/over_target.h"

// These arrive with the rules over the target.
void OverTargetCheck(int32_t) {}
void CheckStraffTarget(int32_t) {}
void CheckTargetOfOpportunity(int32_t) {}
void CheckInterceptTarget(int32_t) {}
void ReturnAndInterceptChecks() {}
