#include "ui/command/hq_target_settings.h"

// The screen and the plotting come with the headquarters' target settings.
void SetTargetsMenu(int16_t) {}
void PlotSingleRaid() {}
void PlotRaidGroup() {}
void PlotAllHQRaids() {}
