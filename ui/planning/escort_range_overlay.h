// How far an escort stays with its bombers: its rendezvous and the point
// where it must turn for home, drawn over the raid's path.
#pragma once

#include <cstdint>

// Adds the marks for group g of raid r; nothing for an index below 1, an
// escort that never catches the bombers or a type too slow to time.
void MarkEscortRange(int32_t r, int32_t g);
// The minutes group g needs from (x, y) back to its base, with a reserve.
int32_t EscortMinutesLeft(int32_t g, int32_t x, int32_t y, int32_t r);
