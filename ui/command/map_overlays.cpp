#include "ui/command/map_overlays.h"

// The line and box lists arrive with the map layers.
void ClearMapLines() {}
void ClearMapBoxes() {}
