// The order of battle: the viewing side's command tree in the side tab, with
// the air units under each HQ.
#pragma once

#include <cstdint>

void ShowOrderOfBattle();

struct BattleEntry {
    uint8_t kind; // 0 HQ, 1 unit
    int16_t index;
    int16_t owner; // the HQ whose subtree holds the entry
    int16_t indent;
};
constexpr int32_t kBattleEntries = 2000;
// Building stops once the list holds more than this many entries.
constexpr int32_t kBattleEntryStop = 1850;

// Builds the list for gCurrentSide; returns the number of entries (never
// more than kBattleEntries).
int32_t BuildBattleEntries(BattleEntry* entries);
// The days-to-arrive text of a unit still on its way.
void ArrivalText(char* out, int32_t size, int32_t days);
