#include "game/ai/production_planning.h"

// At the start of a game the planner changes nothing; its rules arrive with the computer player.
void PlanAircraftProduction() {}
