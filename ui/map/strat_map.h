// The strategic map's art and state as a game starts and ends.
#pragma once

// Loads the current game's map art (gDataSet43 picks the set).
void InitStratMap();
// Releases the overview map's two display surfaces.
void ReleaseStratMapSurfaces();
// Frees the map art a game loaded and clears the map screens' type icons,
// hover selection, small selection state and tile slots.
void ResetStratMap();
