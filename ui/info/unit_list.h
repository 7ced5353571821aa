// The air units of one aircraft type.
#pragma once

#include <cstdint>
#include <vector>

// The list over the map of the units flying the type or its successor;
// returns at once when none is based on an airfield on the map.
void UnitList(int16_t type);

// The units the list shows, nearest to the map's middle first.
std::vector<int16_t> CollectTypeUnits(int16_t type);
// The units in the order of a column (0 name .. 9 commander's rank); equal
// figures keep their order in groups.
std::vector<int16_t> SortUnitRows(const std::vector<int16_t>& groups, int32_t key, bool descending);
