// A small hand-built world for the record services: every test starts from
// cleared tables and places just what it needs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/setup/scenario_import.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "ui/map/map_view.h"

// Empty record tables and counts, as a new game starts from. The plane and
// pilot tables are static, so gPlane and gPilot stay valid after the test.
// Named apart from the game's own reset, which leaves the arrays alone.
inline void ClearTestRecordTables() {
    static std::vector<Plane> planes(kPlaneSlots);
    static std::vector<Pilot> pilots(kPilotSlots);
    std::memset(static_cast<void*>(planes.data()), 0, planes.size() * sizeof(Plane));
    std::memset(pilots.data(), 0, pilots.size() * sizeof(Pilot));
    gPlane = planes.data();
    gPilot = pilots.data();
    ForgetTableCaches();
    std::memset(gLocation, 0, sizeof gLocation);
    std::memset(gLocationPos, 0, sizeof gLocationPos);
    std::memset(gHQDoctrine, 0, sizeof gHQDoctrine);
    std::memset(gLocationByX, 0, sizeof gLocationByX);
    std::memset(gMarker, 0, sizeof gMarker);
    std::memset(gGroup, 0, sizeof gGroup);
    std::memset(gAce, 0, sizeof gAce);
    std::memset(gPlaneType, 0, sizeof gPlaneType);
    std::memset(gDevice, 0, sizeof gDevice);
    std::memset(gProductionLine, 0, sizeof gProductionLine);
    std::memset(gRaid, 0, sizeof gRaid);
    std::memset(gFlight, 0, sizeof gFlight);
    std::memset(gFlightPos, 0, sizeof gFlightPos);
    std::memset(&gCampaignBlock, 0, sizeof gCampaignBlock);
    std::memset(gSurnameUse, 0, sizeof gSurnameUse);
    // No cloud over the map: a built game's clouds would hide the places a rule looks at.
    std::memset(gCloudCell, 0, sizeof gCloudCell);
    std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
    gMapBounds = {};
    gLocationCount = gLocationByXCount = gPickLocationCount = gMarkerCount = 0;
    gPlaneCount = gPlaneHint = gPilotCount = gFlightCount = 0;
    gKillReportPilot = gFateReportPilot = 0;
    gDataSet43 = 0;
    // Written by the 1943/44 load only: a 1940/41 game saved after one would name both games.
    gScenarioSetupWords[0] = gScenarioSetupWords[1] = 0;
    gGameSelect = 0;
}

// Set-ups end by running the game; with this the turn loop leaves at once on
// entry, so a test finds the first day as the set-up made it.
inline void StopSetupsAtTheTurnLoop() {
    gPhaseHook = [](uint16_t phase) {
        if (phase == kLoopEntry) gQuitGame = 1;
    };
}

class RecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearTestRecordTables();
        // The game generator as a fresh program has it: no script or log an earlier test left,
        // and the draws from the start of the sequence. A test that calls SetUp again for a
        // clean world between samples of a chance keeps drawing on, or every sample would be
        // the same draw.
        if (!generatorStarted_) {
            generatorStarted_ = true;
            gRandom.ScriptDraws(nullptr, 0);
            gRandom.CopyStateFrom(RandomGenerator{});
        }
        gTimeStep = 1;
        gMenuMode = 0;
        gPickListMode = 0;
        gMapPickEnabled = 1;
        gMapScale = 4000;
        gYear = 40;
    }

    // A place of the given type and side at (x, y), placed on the map too.
    static Location& Place(int32_t i, int16_t type, int16_t side, int16_t x, int16_t y, int16_t size = 0) {
        Location& l = gLocation[i];
        l.type = type;
        l.side = side;
        l.x = x;
        l.y = y;
        l.size = size;
        l.parent = -1;
        ForgetLocationLayout(); // a place made or remade in the table directly
        gLocationPos[i].x = x;
        gLocationPos[i].y = y;
        gLocationPos[i].side = side;
        if (static_cast<uint32_t>(i) >= gLocationCount) gLocationCount = static_cast<uint32_t>(i) + 1;
        return l;
    }

    static PlaneType& Type(int32_t t, uint16_t cls, int16_t cruise = 200, int16_t speed = 300) {
        PlaneType& pt = gPlaneType[t];
        pt.planeClass = cls;
        pt.cruiseSpeed = cruise;
        pt.speed = speed;
        pt.climb = 2000;
        pt.fuel = 120;
        pt.maxAltitude = 30000;
        return pt;
    }

    static Device& Dev(int32_t d, int16_t kind, int16_t range = 0, int16_t effectiveness = 0) {
        Device& dev = gDevice[d];
        dev.kind = kind;
        dev.range = range;
        dev.effectiveness = effectiveness;
        return dev;
    }

    static Group& Unit(int32_t g, int16_t type, uint16_t side, uint8_t nationality, int16_t base = -1) {
        Group& grp = gGroup[g];
        grp.planeType = type;
        grp.side = side;
        grp.nationality = nationality;
        grp.base = base;
        grp.leader = 0xFFFFFFFFu;
        grp.morale = 50;
        grp.raid[0] = grp.raid[1] = -1;
        return grp;
    }

    // A plane of a unit with status and (optionally) a linked pilot.
    static int32_t PlaneOf(int32_t g, uint8_t status, int32_t pilot = -1) {
        const int32_t p = AllocPlane();
        Plane& pl = gPlane[p];
        pl.planeType = gGroup[g].planeType;
        pl.group = static_cast<int16_t>(g);
        pl.status = status;
        pl.pilot = pilot;
        if (pilot >= 0) {
            gPilot[pilot].plane = p;
            gPilot[pilot].status = PILOT_ACTIVE;
            gPilot[pilot].group = static_cast<int16_t>(g);
        }
        if (static_cast<uint32_t>(p) >= gPlaneCount) gPlaneCount = static_cast<uint32_t>(p) + 1;
        return p;
    }

    static int32_t NewPilot(int32_t g, uint8_t skill = 50) {
        const int32_t p = AllocPilot();
        Pilot& pi = gPilot[p];
        pi.status = PILOT_ACTIVE;
        pi.group = static_cast<int16_t>(g);
        pi.skill = skill;
        pi.plane = -1;
        pi.name[0] = 'A';
        return p;
    }

    // A copy of the game generator's state, to know its next draws without drawing them.
    static void CloneGameRandom(RandomGenerator& out) { out.CopyStateFrom(gRandom); }

  private:
    bool generatorStarted_ = false; // each test has a fixture of its own
};
