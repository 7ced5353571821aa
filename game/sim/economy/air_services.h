// Services of the airfield traffic and range rules that the overnight
// processes call. Their owners define them; the weak bodies here stand in
// until then.
#pragma once

#include <cstdint>

// Sets the service status and timer of a plane that has landed.
void ServiceLandedPlane(int32_t plane);
// Combat range of an aircraft type at an altitude, in miles.
int32_t GetCombatRange(int32_t type, int32_t altitude);
