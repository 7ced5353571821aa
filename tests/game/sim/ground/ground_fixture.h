// A small hand-built theatre for the ground war: cleared tables, a 1943/44
// campaign running the ground war, and helpers to place places and divisions.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/ground/ground_fronts.h"

#include "../../data/record_fixture.h"

class GroundTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    static void Reset() {
        ClearTestRecordTables();
        std::memset(&gPrefs, 0, sizeof gPrefs);
        gMapBounds = {0, 0, 0, 1980};
        gGameSelect = 1;
        gDataSet43 = 1;
        gScenarioId = 1;
        gYear = 43;
        gMonth = 9;
        gDayOfMonth = 1;
        gDay = 5;
        gDevice[90].effectiveness = 10;
        gDevice[91].effectiveness = 4;
        gDevice[92].effectiveness = 1;
        gDevice[93].effectiveness = 0;
    }

    static Location& Place(int32_t i, int16_t type, int16_t x, int16_t y, int16_t parent = 0) {
        Location& l = gLocation[i];
        l.type = type;
        l.x = x;
        l.y = y;
        l.side = 1;
        l.parent = parent;
        ForgetLocationLayout(); // a place made or remade in the table directly
        l.name[0] = 'P';
        gLocationPos[i].x = x;
        gLocationPos[i].y = y;
        gLocationPos[i].side = 1;
        return l;
    }
    static Location& RailArea(int32_t i, int16_t x, int16_t y, int16_t capacity) {
        Location& l = Place(i, LOC_AREA, x, y);
        l.capacity = capacity;
        return l;
    }
    static int32_t Division(int32_t kind, int32_t strength, int32_t x, int32_t y, int16_t command) {
        const int16_t d = CreateTroopUnit(kind, strength, x, y);
        EXPECT_GE(d, 1);
        gLocation[d].parent = command;
        return d;
    }
};

// The commands of the two theatres a division marches in.
constexpr int16_t kMarchItaly = 495;
constexpr int16_t kMarchWest = 496;

// Every front open (phase 1, its delay 50) on day 5, for divisions that march.
class MarchTest : public GroundTest {
  protected:
    void SetUp() override {
        GroundTest::SetUp();
        for (int32_t f = 0; f < 3; ++f) {
            gFrontPhase[f] = 1;
            gFrontDelay[f] = 50;
        }
        gDay = 5;
    }
    // A division of the kind with disruption 0, not dug in, no timer and no link.
    static int32_t Fresh(int32_t kind, int16_t x, int16_t y, int16_t command) {
        const int32_t d = Division(kind, 2, x, y, command);
        Location& l = gLocation[d];
        l.damage = 0;
        l.deviceCount[3] = 0;
        l.captureTimer = 0;
        l.groundLink = 0;
        EXPECT_GT(l.size, 99);
        return d;
    }
    // A division that takes a place stands 2 off it on each axis.
    static bool MovedTo(int32_t d, int16_t x, int16_t y) { return gLocation[d].x == x + 2 && gLocation[d].y == y + 2; }
};
