// Cleared air-action tables with the generator's next draws fixed by the test,
// for checking a rule's chances, thresholds and the bounds it draws against.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "air_fixture.h"
#include "engine/random.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/weather.h"

class ScriptedRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        before_.CopyStateFrom(gRandom);
        gAirCombat = {};
        ClearClouds();
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        // The generator as the test found it: the draws a rule's tail took leave no mark on other tests.
        gRandom.CopyStateFrom(before_);
        gAirCombat = {};
        ClearClouds();
        gTimeStep = 1;
        gDaylight = 100;
        gYear = 40;
        gGameSelect = 0;
    }
    static void ClearClouds() {
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        ForgetCloudCells();
    }

    // The next draws return these results (each capped below its bound); every draw is logged.
    static void Script(const std::vector<uint32_t>& results) {
        gRandom.ScriptDraws(results.data(), static_cast<int32_t>(results.size()));
    }
    // A script of one result repeated: for rules whose every draw should fail or pass alike.
    static void ScriptAll(uint32_t result, int32_t count = 400) {
        Script(std::vector<uint32_t>(static_cast<size_t>(count), result));
    }
    // The bounds of every draw since the script began, in order.
    static std::vector<uint32_t> Bounds() {
        std::vector<uint32_t> v;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            v.push_back(gRandom.log[i].bound);
        return v;
    }
    // One cloud cell of the zone at the point (the tables cleared by the test first).
    static void CloudCellAt(int32_t zone, int32_t x, int32_t y, int16_t cover) {
        CloudCell& c = gCloudCell[zone][0];
        c.x = x;
        c.y = y;
        c.cover = cover;
        c.imageId = kCloudImageId;
        c.zone = static_cast<int16_t>(zone);
        if (gZoneCloudCount[zone] < 1) gZoneCloudCount[zone] = 1;
        ForgetCloudCells();
    }
    RandomGenerator before_;

    static std::string Show(const std::vector<uint32_t>& v) {
        std::string s;
        for (uint32_t b : v)
            s += std::to_string(b) + " ";
        return s;
    }
};
