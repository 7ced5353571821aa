#include "ui/command/loading_screen.h"

namespace {
int32_t gLoadingPercent = 0;
}

void DrawStartupScreen(int32_t) {}

void AdvanceLoadingBar(int32_t n) {
    if (n <= 0) {
        gLoadingPercent = 0;
        return;
    }
    gLoadingPercent += n;
    if (gLoadingPercent > 100) gLoadingPercent = 100;
}

void ShowLoadingScreen(int32_t) {}

int32_t LoadingBarPercent() { return gLoadingPercent; }
