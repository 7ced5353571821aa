// The map's lines and boxes of the defender's orders: airborne patrols to the
// points they are sent to, and the units a recall may pick and has sent home.
#pragma once

// Replaces the map's lines and boxes with them.
void DrawPatrolLines();
// Replaces them with the defender's units in the air, so that they stand
// apart from the raids: a green box round each that a recall may pick, a
// white one and the course home drawn for each already going home.
void MarkRecallableFlights();
