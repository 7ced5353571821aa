// Screen state kept per game day.
#pragma once

// Zeroes the per-day screen state; the first step of the day advance.
void ClearDayBlock();
