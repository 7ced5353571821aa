// Cleared record tables and a plain date for the overnight processes.
#pragma once

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"

// Cleared record tables, as the record tests start from.
inline void ClearEconomyTables() {
    ClearTestRecordTables();
}

class EconomyTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gDay = 5;
        gLastDay = 60;
        gDayOfMonth = 12;
        gMonth = 8;
        gYear = 40;
        gCurrentSide = 0;
        gControlMode = 2;
    }
    void Game43(int16_t month = 10) {
        gGameSelect = 1;
        gDataSet43 = 1;
        gYear = 43;
        gMonth = month;
    }
    // A named pilot of a unit.
    static Pilot& Named(int32_t p, int32_t g, uint8_t rank = 0) {
        Pilot& pi = gPilot[p];
        pi.name[0] = 'B';
        pi.name[1] = 'o';
        pi.group = static_cast<int16_t>(g);
        pi.rank = rank;
        pi.status = PILOT_ACTIVE;
        pi.plane = -1;
        if (static_cast<uint32_t>(p) >= gPilotCount) gPilotCount = static_cast<uint32_t>(p) + 1;
        return pi;
    }
};
