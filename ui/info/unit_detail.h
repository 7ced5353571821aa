// One air unit's detail window, where its load-out is changed, and the unit
// figures and sort that the unit lists share.
#pragma once

#include <cstdint>

void ShowUnitDetail(int16_t group);

// The unit's command: its own headquarters, else its base's.
int16_t GetGroupCommand(int32_t group);
// Planes landing, flying, taking off, assigned, ready or fueling.
int16_t CountReadyPlanes(int32_t group);
// Planes in maintenance, reserve, transit or being repaired.
int16_t CountUnavailablePlanes(int32_t group);
// Writes count (at most 500) entries of groups to out, ordered by key 0..9;
// equal keys keep their input order.
void SortGroups(int32_t count, const int16_t* groups, int16_t* out, int32_t key, int32_t descending);

// The load-out commands the window offers the unit now, by id (81..86).
bool LoadOutOffered(int32_t group, int32_t id);
