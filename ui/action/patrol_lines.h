// The map's lines from airborne patrols to the points they are sent to.
#pragma once

// Replaces the map's lines and boxes with them.
void DrawPatrolLines();
