// Frames of the real map of both games at every zoom with the places of a
// set-up, written as PNG into the build tree for a person to look at.
#include <filesystem>
#include <string>

#include "game/data/campaign_setups.h"
#include "game/data/game_reset.h"
#include "game/data/scenario_import.h"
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
};
const Game kGames[] = {
    {"velmora40", 0, LoadScenarioData40, SetupCampaign40, 300, 420},
    {"kessavar43", 1, LoadScenarioData43, SetupIntroductory, 900, 700},
};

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
}

INSTANTIATE_TEST_SUITE_P(BothGames, MapFramesTest, ::testing::ValuesIn(kGames),
                         [](const auto& p) { return std::string(p.param.name); });
