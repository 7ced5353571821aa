// The computer attacker's daily choice of missions and targets.
#pragma once

void AISelectTargets();
