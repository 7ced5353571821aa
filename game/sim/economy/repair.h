// The overnight repair of the map and the ageing of the attacker's intelligence.
#pragma once

void RepairDamage();
