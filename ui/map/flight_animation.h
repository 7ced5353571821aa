// The animated move of the flights between two map draws: the flight that
// moved farthest walks its line pixel by pixel and, with the movement
// display on, every other moving flight walks its own line in step.
#pragma once

#include <cstdint>

// The flight's window position in the frame being drawn: its point on its
// line during an animation, else its present position.
void FlightWindowPos(int32_t flight, int32_t* x, int32_t* y);
// Draws the frames of the step flight's move and returns true; false when
// there is nothing to animate and the flights are drawn still.
bool AnimateFlights(int32_t side, int32_t stepFlight);
