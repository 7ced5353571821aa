// A small world for the computer player's daily processes: cleared tables,
// the computer commanding the defender, and helpers to place what a rule reads.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"

class AiTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gControlMode = 1;
        gCurrentSide = 0;
        gMonth = 8;
        gDayOfMonth = 12;
        gDay = 3;
        gLastDay = 90;
    }

    // A named place; headquarters are their own parents.
    static Location& Site(int32_t i, int16_t type, int16_t side, int16_t x, int16_t y, int16_t parent) {
        Location& l = Place(i, type, side, x, y);
        l.parent = parent;
        std::snprintf(l.name, sizeof l.name, "P%d", i);
        return l;
    }
    static Location& HQ(int32_t i, int16_t side, int16_t x, int16_t y) {
        return Site(i, LOC_HQ, side, x, y, static_cast<int16_t>(i));
    }

    // A named group with ready and maintenance tallies, counted at its base.
    static Group& Squadron(int32_t g, int16_t type, uint16_t side, int16_t base, int32_t ready = 10,
                           int32_t maintenance = 0, uint8_t morale = 60) {
        Group& grp = Unit(g, type, side, side == 1 ? NAT_BRITISH : NAT_GERMAN, base);
        std::snprintf(grp.name, sizeof grp.name, "G%d", g);
        *PlanesByStatusRef(grp, 6) = static_cast<uint8_t>(ready);
        *PlanesByStatusRef(grp, 4) = static_cast<uint8_t>(maintenance);
        grp.morale = morale;
        if (base >= 0) ++gLocation[base].groupCount;
        return grp;
    }

    // A planning day of the command scripts: no draw scripted, the computer on
    // neither side and no command current, day 10 of 90 on the 10th, strategy
    // 0, every target type valued 1000.
    static void CommandPlanningDay() {
        gRandom.ScriptDraws(nullptr, 0);
        gControlMode = 0;
        gCurrentHQ = 0;
        gLastDay = 90;
        gAiStrategy = 0;
        gDayOfMonth = 10;
        gDay = 10;
        for (int32_t t = 0; t < 31; ++t)
            gTargetTypeValue[t] = gTargetTypeReference[t] = 1000;
    }

    // A place's device slot holding count machines of the device.
    static void Slot(int32_t loc, int32_t s, int16_t device, int32_t count) {
        gLocation[loc].deviceSlot[s] = device;
        gLocation[loc].deviceCount[s] = static_cast<uint8_t>(count);
    }

    // The production planner's day: day 50 of 200 of Campaign 43 in October
    // 1943, the computer running production, the given fighter types in
    // service since January 1943.
    static void ProductionDay43(std::initializer_list<int16_t> types) {
        gYear = 43;
        gMonth = 10;
        gScenarioId = 101;
        gDay = 50;
        gLastDay = 200;
        gPlayerProduction = 0;
        for (int16_t t : types) {
            PlaneType& p = Type(t, CLASS_FIGHTER);
            p.availYear = 43;
            p.availMonth = 1;
        }
    }

    static int32_t Machines(int32_t location, int32_t device) {
        int32_t n = 0;
        for (int32_t s = 0; s < 10; ++s)
            if (gLocation[location].deviceSlot[s] == device) n += gLocation[location].deviceCount[s];
        return n;
    }
};

// ---- mission planning: a built data set as its set-up leaves it ----
#include "engine/engine.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"

// Loads a game's built data set and runs its set-up with both sides computer-played;
// false when the data set could not be loaded.
inline bool LoadBuiltGame(bool (*load)(), void (*setup)(), int16_t year) {
    StopSetupsAtTheTurnLoop();
    ClearTestRecordTables();
    gQuitGame = gLoadRequest = 0;
    gControlMode = 3;
    gGameSelect = year >= 43 ? 1 : 0;
    gDataSet43 = year >= 43 ? 1 : 0;
    gYear = year;
    SetDataFolders(KSV_RUNTIME_DIR, "");
    const bool loaded = load();
    gDay = 3; // the full length
    if (loaded) setup();
    gPhaseHook = nullptr;
    return loaded;
}
