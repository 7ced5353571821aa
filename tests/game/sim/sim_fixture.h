// Cleared campaign state for the calendar and weather rules.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/weather.h"

// The generator's position, to replay the same draws twice.
struct RandomMark {
    RandomGenerator copy;
    void Save() { copy.CopyStateFrom(gRandom); }
    void Restore() const { gRandom.CopyStateFrom(copy); }
};

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&gCampaignBlock, 0, sizeof gCampaignBlock);
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        ForgetCloudCells();
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        std::memset(&gPrefs, 0, sizeof gPrefs);
        gCloudFieldWidth = 1024;
        gCloudFieldHeight = 768;
        gTimeStep = 1;
        gGameSelect = 0;
        gDataSet43 = 0;
        gYear = 40;
        gMonth = 8;
        gDayOfMonth = 12;
        // The game generator as a fresh program has it, once a test: a test that calls SetUp
        // again between samples of a chance keeps drawing on.
        if (!generatorStarted_) {
            generatorStarted_ = true;
            gRandom.ScriptDraws(nullptr, 0);
            gRandom.CopyStateFrom(RandomGenerator{});
        }
    }
    void Game43() {
        gGameSelect = 1;
        gDataSet43 = 1;
        gYear = 43;
    }
    static CloudCell& Cell(int32_t zone, int32_t i, int32_t x, int32_t y, int16_t cover) {
        CloudCell& c = gCloudCell[zone][i];
        c.x = x;
        c.y = y;
        c.cover = cover;
        c.imageId = kCloudImageId;
        c.zone = static_cast<int16_t>(zone);
        if (gZoneCloudCount[zone] <= static_cast<uint32_t>(i))
            gZoneCloudCount[zone] = static_cast<uint32_t>(i) + 1;
        ForgetCloudCells();
        return c;
    }

  private:
    bool generatorStarted_ = false; // each test has a fixture of its own
};
