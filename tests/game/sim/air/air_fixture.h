// Hand-built flights over cleared tables for the action-phase rules.
#pragma once

#include <gtest/gtest.h>

#include "game/data/campaign_block.h"
#include "game/screen_state/preferences.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"

// Gives the air tests a quiet starting state, full daylight at 10:00 with no raid under way, and
// helpers that write units and flights straight into the global tables. A test first defines the
// aircraft type, then bases a unit with BasedUnit, then calls Fly, which reads the type from the
// unit and the speed and fuel from the type. The helpers return references into those tables, so a
// test can adjust a record afterwards.
class AirTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        std::memset(&gPrefs, 0, sizeof gPrefs);
        std::memset(gFlightPosPrev, 0, sizeof gFlightPosPrev);
        gDaylight = 100;
        gClock = 600;
        gHour = 10;
        gMinute = 0;
        gControlMode = 0;
        gPaused = 0;
        gPlanningRaid = 0;
        for (Raid& r : gRaid)
            r.startMinute = -100;
    }

    // An airborne flight of n planes of the group at (x, y) on its own course.
    static Flight& Fly(int32_t i, int32_t group, int32_t x, int32_t y, int16_t side = 0, int32_t n = 1,
                       uint16_t mission = MISSION_BOMBING) {
        Flight& f = gFlight[i];
        // Wipes what an earlier flight left in the slot, so fields not set below start at 0.
        std::memset(&f, 0, sizeof f);
        const Group& g = gGroup[group];
        f.group = static_cast<int16_t>(group);
        f.planeType = g.planeType;
        f.missionType = mission;
        f.moveMode = 1;
        f.raid = -1;
        f.leader = -1;
        f.moveDelay = -1;
        f.speed = static_cast<uint16_t>(gPlaneType[g.planeType].cruiseSpeed);
        f.altitude = f.orderedAltitude = 10000;
        // The side is kept with the position, not in the flight record.
        gFlightPos[i] = {x, y, side, 0, 0};
        // The leg starts and ends in the flight's own cell, so it has no length until a course is
        // laid.
        f.legStartX = f.legEndX = x;
        f.legStartY = f.legEndY = y;
        f.stepCost = kFeetPerCell;
        // 0 means no plane linked yet: the first plane becomes the head of the chain, later ones
        // hang on the one before.
        int32_t last = 0;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t p = PlaneOf(group, PLANE_FLYING, NewPilot(group));
            gPlane[p].flight = static_cast<uint16_t>(i);
            gPlane[p].fuel = gPlaneType[g.planeType].fuel;
            if (last == 0)
                f.firstPlane = static_cast<uint16_t>(p);
            else
                gPlane[last].nextPlane = static_cast<uint16_t>(p);
            last = p;
        }
        f.planeCount = static_cast<int16_t>(n);
        // The count is one past the highest slot used, so flight 201 raises it to at least 202; it
        // is not lowered here.
        if (static_cast<uint32_t>(i) >= gFlightCount) gFlightCount = static_cast<uint32_t>(i) + 1;
        return f;
    }

    // A unit of the type based at a place of its own at (x, y).
    static Group& BasedUnit(int32_t g, int16_t type, uint16_t side, int32_t base, int16_t x, int16_t y) {
        Place(base, 5, static_cast<int16_t>(side), x, y);
        return Unit(g, type, side, side == 0 ? NAT_GERMAN : NAT_BRITISH, static_cast<int16_t>(base));
    }
};
