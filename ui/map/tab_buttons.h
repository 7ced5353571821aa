// The close, half and full buttons on the side tab's title row.
#pragma once

#include <cstdint>

constexpr int32_t kTabButtonArt = 101300; // close, then half at +5, full at +10

// Adds the three buttons for a tab of size 0, 1 or 2, drawn from the tab
// button art, or as letters while that art is not loaded.
void AddTabButtons(uint32_t panelSize);
