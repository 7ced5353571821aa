// A headless engine with cleared record tables and the default preferences,
// for the map screens: places and flights are set where a test wants them.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "game/ai/planning_handover.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/data_set.h"
#include "game/setup/game_reset.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "tests/engine/ui_fixture.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"
#include "ui/map/symbol_cache.h"

class ScreenTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        // No data folder: the screens draw no art from disk that an earlier test pointed them at.
        SetDataFolders(nullptr, nullptr);
        ClearRecordTables();
        std::memset(&gCampaignBlock, 0, sizeof gCampaignBlock);
        // No raid in planning, as a fresh program starts: the computer's planner leaves its last
        // raid named there.
        gPlannedRaid = -1;
        gAiForcedTarget = 0;
        gAiKeepRaidTime = gAiKeepRoute = gAiKeepAltitude = 0;
        gPlanReconMissions = gPlanSweepMissions = 0;
        gRaidKind = 0;
        gReviewingMission = gTargetOnlyPlanning = 0;
        SetDefaultPrefs();
        BuildScreenFonts();
        // The button sheets the screens place their controls on.
        MakeButtonArt(101000, 15, 16, {0x404040, 0x606060, 0x808080, 0xa0a0a0});
        MakeButtonArt(101100, 15, 16, {0x404040, 0x606060, 0x808080, 0xa0a0a0});
        gScreenMode = 0;
        gCurrentSide = 1;
        gControlMode = 0;
        gYear = 40;
        // The map view a fresh program opens with, whatever view an earlier test left.
        gDataSet43 = 0;
        gZoomLevel = 0;
        gViewScale = 4000;
        gMapScale = 4000;
        gPanelSize = 0;
        gMapWindow = EngRect{1, 66, 1023, kStdMapBottom};
        gViewX = gViewY = 0;
        gZoomArtChanged = 0;
        ClearSymbolCache();
        // The map view counts as set up: these tests load no map art.
        gMapViewZoom = int32_t(gZoomLevel);
    }
    // The game's own fonts: a copy of another font would share its glyphs
    // but not the record of the colour they were painted in.
    static void BuildScreenFonts() {
        static bool built = false;
        if (built) return;
        SetFontFolder(KSV_SOURCE_DIR "/data/fonts");
        ASSERT_TRUE(BuildFont(&gFontBold, "Georgia", 14, 600, 1));
        ASSERT_TRUE(BuildFont(&gFontThin, "Georgia", 14, 100, 0));
        ASSERT_TRUE(BuildFont(&gFontNormal, "Georgia", 14, 400, 1));
        built = true;
    }
    // The screen point that the map view shows at the map point.
    static bool ScreenPointOf(int32_t mapX, int32_t mapY, int32_t* sx, int32_t* sy) {
        for (int32_t y = 0; y < 768; y++)
            for (int32_t x = 0; x < 1024; x++) {
                int32_t mx = -1, my = -1;
                ScreenToMap(x, y, &mx, &my);
                if (mx == mapX && my == mapY) {
                    *sx = x;
                    *sy = y;
                    return true;
                }
            }
        return false;
    }
    // Runs a screen (open, for one h) with a click on each control, one every
    // gap ms, then Escape. The controls are found where a first opening,
    // left at once by Escape, put them.
    static void ClickThroughScreen(void (*open)(int16_t), int16_t h, const std::vector<int32_t>& ids,
                                   uint32_t gap = 300) {
        std::vector<std::pair<int32_t, int32_t>> at;
        if (!ids.empty()) {
            Queue(PLAT_EV_CHAR, 0, 0, 27, 50);
            open(h);
            for (const int32_t id : ids) {
                const int32_t i = FindControl(id, 0);
                ASSERT_GE(i, 0) << "control " << id;
                const Control& c = gControlTable->records[i];
                at.push_back({c.x + 4, c.y + 4});
            }
        }
        uint32_t t = 50;
        for (const auto& [x, y] : at) {
            Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, t);
            Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, t + 1);
            Queue(PLAT_EV_LBUTTON_UP, x, y, 0, t + 2);
            t += gap;
        }
        Queue(PLAT_EV_CHAR, 0, 0, 27, t);
        open(h);
    }
    static void PlaceFlight(int32_t f, int32_t x, int32_t y, int16_t side, uint8_t hidden = 0) {
        gFlightPos[f] = FlightPos{x, y, side, 0, hidden};
        if (uint32_t(f) >= gFlightCount) gFlightCount = uint32_t(f + 1);
    }
    static void PlacePlace(int32_t i, int32_t x, int32_t y, int16_t side, int16_t type) {
        gLocation[i].x = int16_t(x);
        gLocation[i].y = int16_t(y);
        gLocation[i].side = side;
        gLocation[i].type = type;
        gLocationPos[i] = LocationPos{x, y, side, 0, 0};
        if (uint32_t(i) >= gLocationCount) gLocationCount = uint32_t(i + 1);
    }
};
