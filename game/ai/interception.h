// The computer defender's interception control and its helpers.
#pragma once

#include <cstdint>

// Once a tick: which groups go up against which detected raid flights.
void AIInterceptRaids();
// Once a tick: patrols over threatened places, night fighters at night.
void AIScramble();
// The 1943/44 interception control.
void AIIntercept();
// Up to three planes (two at night) of a flight in the air go after one enemy flight.
void DetachInterceptors(int32_t source, int32_t enemy);
// The point an interceptor should aim for: halfway along the followed
// flight's leg, or towards its next way-point when the leg end is near.
void GetFlightMidpoint(int32_t flight, int32_t* x, int32_t* y);
