// Moving a planned raid's way-points, or an escort's rendezvous, by dragging
// with the right mouse button on the map.
#pragma once

#include <cstdint>

// 0 initial point, 1-3 inbound 1-3, 4 final outbound, 5 outbound 2,
// 6 outbound 1, 7 exit point, 8 the escort's rendezvous.
extern uint32_t gDragTarget;
extern uint32_t gDragLastTime;
constexpr uint32_t kDragInterval = 125;

// Map units within which a right press takes a way-point, by the map scale.
int32_t DragPickTolerance();
// The way-point of raid r under the map point, -1 none.
int32_t WaypointAt(int16_t r, int32_t mx, int32_t my);
// Moves the dragged point of raid r (or group g's rendezvous) to the map
// point, kept at least 5 from the map's top-left edges. False when no
// attacker airfield could take the form-up point (it then stays).
bool MoveDragTarget(int16_t r, int16_t g, int32_t mx, int32_t my);
// One pass of the planning screens: true when the drag moved something.
bool DragMissionWaypoint(int16_t r, int16_t g);
