// The computer defender's interception control and its helpers.
#pragma once

#include <cstdint>

void AIInterceptRaids();
void AIScramble();
// The point an interceptor should aim for: halfway along the followed
// flight's leg, or towards its next way-point when the leg end is near.
void GetFlightMidpoint(int32_t flight, int32_t* x, int32_t* y);
