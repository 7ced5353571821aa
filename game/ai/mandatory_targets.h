// Targets the attacker's commands must attack on given dates.
#pragma once

void SetMandatoryTargets();
