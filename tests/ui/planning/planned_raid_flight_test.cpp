// A raid planned by hand on the built 1940 data set, through the planning
// screen's own rules: a Kent radar station picked as the target, the default
// route laid from the nearest airfield, the lead taken from the lead list,
// a close and a high escort from the escort list, an inbound way-point
// dragged, the schedule set. Flown through the real action minute, it takes
// off, its escorts fly with it, it passes the dragged point, bombs and comes
// home, and the tables stay sound after every minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/ai/planning_handover.h"
#include "game/setup/campaign_setups.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/data/table_check.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/weather.h"
#include "tests/game/data/record_fixture.h"
#include "ui/planning/escort_assignment.h"
#include "ui/planning/lead_selection.h"
#include "game/ai/mission_schedule.h"
#include "ui/planning/raid_routes.h"
#include "ui/planning/waypoint_drag.h"

namespace {

int32_t FindPlace(const char* name, int16_t type) {
    for (uint32_t i = 1; i < gLocationCount; i++)
        if (gLocation[i].type == type && std::strncmp(gLocation[i].name, name, std::strlen(name)) == 0)
            return int32_t(i);
    return -1;
}

bool LoadWeek40() {
    ClearTestRecordTables();
    std::memset(&gPrefs, 0, sizeof gPrefs);
    std::memset(gFlightHeading, 0, sizeof gFlightHeading);
    std::memset(gFlightPosPrev, 0, sizeof gFlightPosPrev);
    gAirCombat = {};
    gTickCount = 0;
    StopSetupsAtTheTurnLoop();
    std::memset(gCloudCell, 0, sizeof gCloudCell);
    std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
    gQuitGame = gLoadRequest = 0;
    gControlMode = 3;
    gGameSelect = 0;
    gYear = 40;
    SetDataFolders(KSV_RUNTIME_DIR, "");
    if (!LoadScenarioData40()) return false;
    SetupCampaign40();
    gTimeStep = 1;
    gPaused = 0;
    gPrefs.word[PREF_TICK_MS] = 0;
    gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
    std::memset(gFlight, 0, sizeof gFlight);
    std::memset(gFlightPos, 0, sizeof gFlightPos);
    for (int32_t r = 1; r < kRaidSlots; r++)
        FreeRaid(r);
    for (Group& g : gGroup)
        g.raid[0] = g.raid[1] = -1;
    for (int32_t z = 0; z < 6; ++z)
        gZoneCloudBase[z] = 30000;
    gClock = 420;
    gHour = 7;
    gMinute = 0;
    ComputeDaylight();
    TakeOffAndLand(0);
    gCurrentHQ = 0;
    return true;
}

TEST(PlannedRaidFlight, AHandPlannedKentRaidFliesThroughItsDraggedPointBombsAndComesHome) {
    if (!LoadWeek40()) GTEST_SKIP() << "the 1940 data set is not built";
    const int32_t target = FindPlace("North Foreland", LOC_RADAR);
    ASSERT_GE(target, 1);

    // The day raid preset and the primary-target pick.
    const int16_t r = AllocRaid();
    ASSERT_GE(r, 1);
    FreeRaid(r);
    gRaidKind = 1;
    Raid& raid = gRaid[r];
    raid.night = 0;
    raid.singlePlane = 0;
    raid.altitude = 15000;
    raid.startHour = 7;
    raid.startMinuteOfHour = 30;
    raid.primaryTarget = int16_t(target);
    raid.targetX = gLocation[target].x;
    raid.targetY = gLocation[target].y;
    const int16_t field = FindNearestAirfield(raid.targetX, raid.targetY);
    ASSERT_GE(field, 1);
    LayDefaultRoute(raid, gLocation[field].x, gLocation[field].y, 2, -2);

    // Pick Lead Unit: the nearest bomber unit of the list.
    const std::vector<LeadCandidate> leads = GatherLeadCandidates(r, 2);
    ASSERT_FALSE(leads.empty());
    ChooseLeadRow(r, 2, leads[0].group);
    ASSERT_EQ(raid.leadGroup, leads[0].group);
    raid.raidKind = 1;
    const int32_t bombers = int16_t(raid.committedByType[gGroup[raid.leadGroup].planeType]);
    ASSERT_GT(bombers, 0);

    // Add Fighter Escorts: a close escort, then a high one.
    const std::vector<EscortCandidate> escorts = GatherEscortCandidates(r, 0);
    ASSERT_GE(escorts.size(), 2u);
    EscortSettings close, high;
    high.high = true;
    ASSERT_TRUE(ChooseEscortRow(r, 0, escorts[0].group, close));
    ASSERT_TRUE(ChooseEscortRow(r, 0, escorts[1].group, high));
    EXPECT_EQ(gGroup[escorts[0].group].raidRole[0], 6);
    EXPECT_EQ(gGroup[escorts[1].group].raidRole[0], 7);
    EXPECT_EQ(gGroup[escorts[1].group].raidAltitude[0], 2000);

    // Inbound way-point 2 dragged 30 miles west.
    const int32_t dragX = raid.inbound2X - 30, dragY = raid.inbound2Y;
    gDragTarget = 2;
    ASSERT_TRUE(MoveDragTarget(r, 0, dragX, dragY));
    EXPECT_EQ(raid.inbound2X, dragX);

    SetMissionSchedule(r);
    EXPECT_EQ(raid.startMinute, 450);
    EXPECT_EQ(int32_t(raid.departMinute), 450 - CalcRaidAssembly(uint16_t(r)));
    EXPECT_EQ(raid.leadFlight, r);

    const int16_t damageBefore = gLocation[target].damage;
    int32_t nearest = kOffMapDistance, mostEscorts = 0, minutes = 0;
    bool launched = false, landed = false;
    for (; minutes < 900 && !landed; ++minutes) {
        ASSERT_TRUE(OneMinute());
        const TableFault fault = CheckTables(LiveTableView());
        ASSERT_FALSE(fault) << "minute " << minutes << ": " << fault.Text();
        int32_t raidFlights = 0, escortPlanes = 0;
        for (int32_t f = 1; f < kFlightSlots; ++f) {
            const Flight& fl = gFlight[f];
            if (fl.raid != r || fl.planeType <= 0 || fl.planeCount <= 0) continue;
            raidFlights++;
            if (fl.group == escorts[0].group || fl.group == escorts[1].group) escortPlanes += fl.planeCount;
        }
        mostEscorts = std::max(mostEscorts, escortPlanes);
        if (gFlight[r].planeCount > 0) {
            launched = true;
            nearest = std::min(nearest, MapDistance(gFlightPos[r].x, gFlightPos[r].y, dragX, dragY));
        }
        landed = launched && raidFlights == 0;
    }
    EXPECT_TRUE(launched) << "the raid took off";
    EXPECT_TRUE(landed) << "every flight of the raid came home or was lost";
    EXPECT_GE(raid.planesLaunched, bombers);
    EXPECT_GT(mostEscorts, 0) << "the escorts flew with it";
    EXPECT_LE(nearest, 6) << "the raid flew through the dragged way-point";
    EXPECT_GT(gLocation[target].damage, damageBefore) << "it bombed the radar station";
}

} // namespace
