// Radar jamming.
#pragma once

void ApplyJamming();
