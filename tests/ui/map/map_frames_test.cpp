// Frames of the real map of both games at every zoom with the places of a
// set-up, written as PNG into the build tree for a person to look at.
#include <filesystem>
#include <string>

#include "game/setup/campaign_setups.h"
#include "game/setup/game_reset.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "platform/platform.h"
#include "tests/game/data/record_fixture.h"
#include "tests/ui/map/map_fixture.h"

namespace {
struct Game {
    const char* name;
    uint8_t game;
    bool (*load)();
    void (*setup)();
    int32_t centreX, centreY; // map units the frames are centred on
    int32_t luxX, luxY;       // Luxembourg, where the highlight frame looks
};

void PrintTo(const Game& c, std::ostream* os) {
    *os << c.name;
}
const Game kGames[] = {
    {"velmora40", 0, LoadScenarioData40, SetupCampaign40, 300, 420, 529, 686},
    {"kessavar43", 1, LoadScenarioData43, SetupIntroductory, 900, 700, 542, 445},
};

// The place of the set-up nearest the map point.
int32_t NearestPlace(int32_t x, int32_t y) {
    int32_t best = -1;
    int64_t bestD = INT64_MAX;
    for (int32_t i = 1; i < kLocationSlots; i++) {
        const LocationPos& p = gLocationPos[i];
        if (p.x <= 0 || p.y <= 0) continue;
        const int64_t d = int64_t(p.x - x) * (p.x - x) + int64_t(p.y - y) * (p.y - y);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// The share of the window, in percent, that is not left black.
int32_t PaintedPercent(const EngRect& r) {
    int64_t painted = 0, all = 0;
    for (int32_t y = r.top; y < r.bottom; y++)
        for (int32_t x = r.left; x < r.right; x++, all++)
            painted += gBackBuffer->pixels[y * gBackBuffer->pitch + x] != 0;
    return all ? int32_t(painted * 100 / all) : 0;
}
} // namespace

class MapFramesTest : public MapTest, public ::testing::WithParamInterface<Game> {};

TEST_P(MapFramesTest, EveryZoomShowsTheMapWithItsPlaces) {
    const Game& g = GetParam();
    SetDataFolders(KSV_RUNTIME_DIR, "");
    ClearTestRecordTables();
    StopSetupsAtTheTurnLoop();
    // A computer defender: no defender's menu opens before the first day.
    gControlMode = 1;
    gGameSelect = g.game;
    gDataSet43 = g.game;
    gMapViewZoom = -1;
    gTimeStep = 1;
    ASSERT_TRUE(g.load());
    g.setup();
    gPhaseHook = nullptr;
    InitStratMap();
    ASSERT_EQ(gMapArtReady, 1);
    for (int32_t w : {10, 11, 12, 14, 24})
        gPrefs.word[w] = 1;
    gCurrentSide = 1;
    gDaylight = 100;
    const std::string dir = std::string(KSV_BINARY_DIR) + "/map_frames";
    std::filesystem::create_directories(dir);
    for (uint32_t zoom = 0; zoom <= 4; zoom++) {
        SCOPED_TRACE(testing::Message() << g.name << " zoom " << zoom);
        gZoomLevel = zoom;
        EnsureMapView();
        SetPanelSize(0);
        Clear();
        RequestMapRedraw();
        CenterMap(1, 0, g.centreX, g.centreY);
        EXPECT_GE(PaintedPercent(gMapWindow), 99) << "the map art covers the window";
        const std::string path = dir + "/" + g.name + "_zoom" + std::to_string(zoom) + ".png";
        EXPECT_TRUE(PlatWritePng(path.c_str(), gBackBuffer->pixels, gBackBuffer->width, gBackBuffer->height,
                                 gBackBuffer->pitch));
    }
    // Zoom 1 with the radar cover and a raid met by fighters in the flight-lines view.
    gZoomLevel = 1;
    EnsureMapView();
    SetPanelSize(0);
    gShowRadarRanges = 1;
    gPrefs.word[33] = 1;
    gMenuMode = 0;
    CenterMap(1, 0, g.centreX, g.centreY);
    // The scenario's bounds may hold the view off the asked-for centre.
    int32_t cx = 0, cy = 0;
    ScreenToMap((gMapWindow.left + gMapWindow.right) / 2, (gMapWindow.top + gMapWindow.bottom) / 2, &cx, &cy);
    struct Plot {
        int32_t flight;
        int16_t side, planes;
        uint16_t mission;
        int32_t dx, dy;
    };
    for (const Plot& p : {Plot{20, 0, 60, 3, 0, 0}, Plot{21, 0, 30, 3, 6, 4}, Plot{300, 1, 12, 10, -30, 10},
                          Plot{301, 1, 12, 11, 20, -40}, Plot{302, 1, 6, 12, -50, -20}}) {
        gFlight[p.flight].planeCount = p.planes;
        gFlight[p.flight].missionType = p.mission;
        gFlight[p.flight].estStrength = p.planes;
        gFlightPos[p.flight] = FlightPos{cx + p.dx, cy + p.dy, p.side, 0, 0};
    }
    gFlight[20].raid = 20;
    gRaid[20].leadFlight = 20;
    gRaid[20].formUpX = cx - 120;
    gRaid[20].formUpY = cy - 60;
    gFlight[300].interceptLink = 20;
    gFlight[301].patrolX = cx + 40;
    gFlight[301].patrolY = cy - 70;
    gHighlightFlight = 300;
    Clear();
    RequestMapRedraw();
    DrawMap(1, 0, 0);
    const std::string path = dir + "/" + g.name + "_plots_radar.png";
    EXPECT_TRUE(PlatWritePng(path.c_str(), gBackBuffer->pixels, gBackBuffer->width, gBackBuffer->height,
                             gBackBuffer->pitch));
    gShowRadarRanges = 0;
    gHighlightFlight = 0;
    ClearMapLines();
    ClearMapBoxes();

    // Zoom 2 over Luxembourg: a raid flight highlighted beside it, then the
    // nearest place, with flight lines on so that both keep their boxes.
    gZoomLevel = 2;
    EnsureMapView();
    SetPanelSize(0);
    gMenuMode = 1;
    for (int32_t f : {20, 21, 300, 301, 302})
        gFlight[f].planeCount = 0;
    gFlightPos[20] = FlightPos{g.luxX + 12, g.luxY - 8, 0, 0, 0};
    gFlight[20].planeCount = 40;
    UpdateFlightSprites(-1);
    HighlightFlight(20, 0);
    const int32_t place = NearestPlace(g.luxX, g.luxY);
    ASSERT_GT(place, 0);
    HighlightTarget(place, 0);
    EXPECT_EQ(UsedMapBoxes().size(), 4u) << "both highlights keep their two boxes";
    const std::string lux = dir + "/" + g.name + "_highlights_luxembourg.png";
    EXPECT_TRUE(PlatWritePng(lux.c_str(), gBackBuffer->pixels, gBackBuffer->width, gBackBuffer->height,
                             gBackBuffer->pitch));
    ClearMapBoxes();
}

INSTANTIATE_TEST_SUITE_P(BothGames, MapFramesTest, ::testing::ValuesIn(kGames),
                         [](const auto& p) { return std::string(p.param.name); });
