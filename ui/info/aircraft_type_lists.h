// Sorties and losses by aircraft type, the aircraft received, and the types
// a unit may change to.
#pragma once

#include <cstdint>
#include <vector>

// Lists over the map at full tab size.
void ShowSortiesLosses();
void ShowAircraftTotals(int16_t side);
// The types the unit may fly instead; a choice confirmed changes it.
void ChangeGroupType(int16_t group);

// Where the sorties list prints each type that had losses: the column's
// value x and the row's y in the pane, and the losses summed per side.
struct SortiesLossesRow {
    int16_t type;
    int32_t x, y;
};
struct SortiesLossesLayout {
    std::vector<SortiesLossesRow> rows;
    int32_t defenderToday = 0, defenderCampaign = 0;
    int32_t attackerToday = 0, attackerCampaign = 0;
};
SortiesLossesLayout LayOutSortiesLosses();
// The types ChangeGroupType offers the unit, in index order.
std::vector<int16_t> GroupTypeChoices(int16_t group);
// The change itself: planes back to the pool, the new type's default load.
void ChangeGroupTypeTo(int16_t group, int16_t type);
