// Times the composition of a full strategic map frame of the 1940/41 game
// at the closest and the widest zoom, with every place of the campaign, a
// cloud cell in every slot and 1,000 flights drawn.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_icons.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"

namespace {
// The processor time of this thread in ms: the machine is shared, and time
// spent waiting for a processor is not the frame's.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void FillSky() {
    for (int32_t z = 0; z < kCloudZones; z++) {
        gZoneCloudCount[z] = kCloudCellsPerZone;
        for (int32_t c = 0; c < kCloudCellsPerZone; c++) {
            CloudCell& cell = gCloudCell[z][c];
            cell.x = 20 + (z * 120 + c * 7) % 720;
            cell.y = 20 + (c * 13) % 780;
            cell.imageId = kCloudSheet;
            for (int32_t p = 0; p < 7; p++)
                cell.puffs[p] = uint8_t((c + p) % 39);
        }
    }
    for (int32_t f = 0; f < kFlightSlots; f++) {
        gFlight[f].planeCount = 6;
        gFlight[f].group = 1;
        gFlight[f].planeType = int16_t(f % 2 ? 5 : 205);
        gFlight[f].altitude = 15000;
        gFlightPos[f] = FlightPos{10 + (f * 37) % 730, 10 + (f * 53) % 790, int16_t(f % 2), 0, 0};
        gFlightHeading[f].heading = (f * 29) % 360;
    }
    UpdateFlightSprites(-1);
}

void SetZoom(uint32_t zoom) {
    gZoomLevel = zoom;
    EnsureMapView();
    SetPanelSize(0);
    CenterMap(1, 0, 375, 404);
}

// The machine is shared: the frames are timed in five batches and the
// fastest batch is the figure, the one least disturbed by other work.
constexpr int32_t kBatches = 5;
template <typename Draw> double Fastest(int32_t frames, Draw draw) {
    const int32_t per = frames / kBatches > 0 ? frames / kBatches : 1;
    double best = 0;
    for (int32_t b = 0; b < kBatches; b++) {
        const double start = CpuMs();
        for (int32_t i = 0; i < per; i++)
            draw(i);
        const double ms = (CpuMs() - start) / per;
        if (b == 0 || ms < best) best = ms;
    }
    return best;
}

enum class Frame { Full, Cached, Scrolled };
double TimeFrames(uint32_t zoom, Frame kind, int32_t frames) {
    SetZoom(zoom);
    return Fastest(frames, [kind](int32_t i) {
        // A scrolled frame keeps nothing of the last one: every layer is drawn again.
        if (kind == Frame::Scrolled) CenterMap(1, 0, 375 + i % 2 * 2, 404);
        if (kind != Frame::Cached) RequestMapRedraw();
        DrawMap(1, 0, 0);
    });
}

// The ms a frame of one layer alone, drawn as DrawMap draws it.
template <typename Layer> double TimeLayer(uint32_t zoom, int32_t frames, Layer layer) {
    SetZoom(zoom);
    DrawMap(1, 0, 0);
    return Fastest(frames, [&layer](int32_t) { layer(); });
}
} // namespace

int main(int argc, char** argv) {
    const int32_t frames = argc > 1 ? std::atoi(argv[1]) : 200;
    // A second argument times that zoom alone (for a profile of one zoom).
    const int32_t only = argc > 2 ? std::atoi(argv[2]) : -1;
    setenv("KSV_PLATFORM", "headless", 1);
    if (!InitHeap(200000000) || !InitEngine(0, 0, 1024, 768, 0, 16) || !CreateImageTable()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    InterlockedSet(&gGraphicsActive, 1);
    SetDataFolders(KSV_RUNTIME_DIR, "");
    std::vector<Plane> planes(kPlaneSlots);
    std::vector<Pilot> pilots(kPilotSlots);
    gPlane = planes.data();
    gPilot = pilots.data();
    gGameSelect = 0;
    gDataSet43 = 0;
    gTimeStep = 1;
    gPhaseHook = [](uint16_t phase) {
        if (phase == kLoopEntry) gQuitGame = 1;
    };
    if (!LoadScenarioData40()) {
        std::fprintf(stderr, "no scenario data in %s\n", KSV_RUNTIME_DIR);
        return 1;
    }
    SetupCampaign40();
    gPhaseHook = nullptr;
    InitStratMap();
    for (int32_t w : {10, 11, 12, 14, 23, 24})
        gPrefs.word[w] = 1;
    gPrefs.word[40] = 0;
    gHour = 12;
    gDaylight = 100;
    gCurrentSide = 1;
    FillSky();
    std::printf("map frame, every place, %d cloud cells, %d flights, %d frames each, fastest of %d batches\n",
                kCloudZones * kCloudCellsPerZone, kFlightSlots, frames, kBatches);
    for (uint32_t zoom : {4u, 0u}) {
        if (only >= 0 && uint32_t(only) != zoom) continue;
        const double full = TimeFrames(zoom, Frame::Full, frames),
                     cached = TimeFrames(zoom, Frame::Cached, frames);
        const double scrolled = TimeFrames(zoom, Frame::Scrolled, frames);
        std::printf("zoom %u  full frame %.3f ms  cached base layers %.3f ms  scrolled %.3f ms\n", zoom, full,
                    cached, scrolled);
        const double background = TimeLayer(zoom, frames, [] { DrawMapBackground(0); });
        const double places = TimeLayer(zoom, frames, [] { DrawPlaces(1); });
        const double clouds = TimeLayer(zoom, frames, [] { DrawClouds(); });
        const double flights = TimeLayer(zoom, frames, [] { DrawFlights(1, 0); });
        std::printf("  layers: background %.3f  places %.3f  clouds %.3f  flights %.3f ms\n", background,
                    places, clouds, flights);
    }
    return 0;
}
