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
