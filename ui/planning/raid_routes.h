// Where a planned raid flies: the default route laid from the form-up
// airfield to the target, and the way-points that move with a pick.
#pragma once

#include <cstdint>

struct Raid;

// The way home lies 2 map units beside the way out, by (dx, dy).
void LayDefaultRoute(Raid& r, int32_t fx, int32_t fy, int32_t dx, int32_t dy);
// The first inbound way-point at c: the next points follow toward the target
// and, when the nearest airfield is another than the form-up point, the
// form-up point and the way home move with it. Returns that airfield, -1 none
// (the form-up point then stays).
int16_t SetFirstInbound(Raid& r, int32_t cx, int32_t cy);
void SetFinalOutbound(Raid& r, int32_t cx, int32_t cy);
// The way home bends to end at the shuttle base p.
void SetShuttleBase(Raid& r, int16_t p);
// Copies raid r - 1's route into r; false (nothing copied) for raid 1 or a
// predecessor without a lead.
bool FollowPreviousRaid(int16_t r);
