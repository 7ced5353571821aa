// The high command's daily binding of attacker commands to the target types
// of the fronts, the V-weapons sites and the U-boat war.
#pragma once

void SetMandatoryTargets();
