// The end of the day: the rest of the game day in one step, then the
// overnight processes in their fixed order.
#pragma once

void EndDay();
// The whole overnight list, beginning with EndDay.
void EndOfDayList();
