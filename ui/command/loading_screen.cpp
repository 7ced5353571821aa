#include "ui/command/loading_screen.h"

namespace {
int32_t gLoadingPercent = 0;
}

void DrawStartupScreen(int32_t) {}

void AdvanceLoadingBar(int32_t percent, int32_t, int32_t) {
    if (percent == 0) {
        gLoadingPercent = 0;
        return;
    }
    gLoadingPercent += percent;
    if (gLoadingPercent > 100) gLoadingPercent = 100;
}

void ShowLoadingScreen(int32_t) {}

int32_t LoadingBarPercent() { return gLoadingPercent; }
