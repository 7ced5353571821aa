// The ground war on the built 1943/44 data set: a set-up, then the ground
// war's daily processes in the end of day's order for about a month.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "game/setup/campaign_setup.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/scenario_import.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/economy/daily_countdowns.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"
#include "game/sim/weather.h"
#include "game/screen_state/map_view_state.h"

#include "../sim_fixture.h"
#include "ground_fixture.h"

namespace {

struct RunCase {
    const char* name;
    void (*setup)();
    bool (*load)();
    int16_t loadYear;
    int32_t days;
    int16_t front; // the front that must have opened
    int16_t steps; // phases it moves on in the run
    int16_t news;  // the last news of the run
    int32_t line;  // front-line places that must stand (at least)
};

std::ostream& operator<<(std::ostream& os, const RunCase& c) {
    return os << c.name;
}

// clang-format off
const RunCase kRuns[] = {
    // Italy invaded two weeks in, then Sardinia on 18/9 and Corsica on 3/10.
    {"Campaign43", SetupCampaign43, LoadScenarioData43, 43, 64, kItalianFront, 1, 2, 8},
    {"Avalanche", SetupAvalanche, LoadScenarioData43, 43, 60, kItalianFront, 1, 2, 8},
    // Normandy when the western delay runs out; southern France on 15/8.
    {"Overlord1", SetupOverlord1, LoadScenarioData44, 44, 40, kWesternFront, 1, 6, 15},
    {"Overlord2", SetupOverlord2, LoadScenarioData44, 44, 89, kWesternFront, 2, 10, 15},
};
// clang-format on

uint64_t Digest() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < n; ++k)
            h = (h ^ b[k]) * 1099511628211ull;
    };
    mix(gLocation, sizeof gLocation);
    mix(gLocationPos, sizeof gLocationPos);
    mix(gGroup, sizeof gGroup);
    mix(&gCampaignBlock, sizeof gCampaignBlock);
    return h;
}

// The ground war's share of the end of day, in its order.
void GroundDay() {
    ReassignCommandZones();
    AlliedAdvance();
    ReduceTimeDelay();
    AlliedAssaults();
    ClearOccupiedMarks();
    DivisionSupply();
    RetreatDivisions();
    ClearOccupiedMarks();
    AdvanceDivisions();
    AddNewTroops();
    NextDay();
    ++gDay;
}

// The defender's airfields now in Allied hands.
int32_t CapturedAirfields() {
    int32_t n = 0;
    for (int32_t i = 1; i < kFirstAttackerLocation; ++i) {
        const Location& l = gLocation[i];
        n += (l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD) && l.side == 0 && l.x > 0;
    }
    return n;
}

// The defender's places taken off the map.
int32_t LostPlaces() {
    int32_t n = 0;
    for (int32_t i = 1; i < kFirstAttackerLocation; ++i)
        n += gLocation[i].x == -1 && gLocation[i].groundLink == 6000;
    return n;
}

int32_t FrontLinePlaces() {
    int32_t n = 0;
    for (const Location& l : gLocation)
        n += l.type == LOC_AREA && l.size == kFrontLineSize && l.x > 0;
    return n;
}

class GroundRunTest : public ::testing::TestWithParam<RunCase> {
  protected:
    bool Start() {
        const RunCase& c = GetParam();
        ClearTestRecordTables();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        gQuitGame = gLoadRequest = 0;
        gShownWeatherZone = 9;
        gStartAttackerPoints = -5;
        gControlMode = 1;
        gDataSet43 = 0;
        gGameSelect = 1;
        gYear = c.loadYear;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        if (!c.load()) return false;
        gDay = 3;
        StopSetupsAtTheTurnLoop();
        c.setup();
        gPhaseHook = nullptr;
        gQuitGame = 0;
        return true;
    }
};

TEST_P(GroundRunTest, FrontsMoveOnTheirDates) {
    const RunCase& c = GetParam();
    RandomMark mark;
    mark.Save();
    if (!Start()) GTEST_SKIP() << c.name << ": its set is not built";
    const int32_t capturedBefore = CapturedAirfields(), lostBefore = LostPlaces();
    EXPECT_EQ(gFrontPhase[c.front] == 0 || c.front == kItalianFront, true);
    const int16_t phaseBefore = gFrontPhase[c.front];
    std::vector<Location> start(gLocation, gLocation + kLocationSlots);
    for (int32_t day = 0; day < c.days; ++day)
        GroundDay();
    EXPECT_EQ(gFrontPhase[c.front], phaseBefore + c.steps);
    EXPECT_EQ(gGroundWarNews, c.news);
    EXPECT_GE(FrontLinePlaces(), c.line);
    // Places change hands: in the campaigns the Italian fields are lost rather than handed over.
    EXPECT_GT(CapturedAirfields() + LostPlaces(), capturedBefore + lostBefore);
    EXPECT_GT(LostPlaces(), lostBefore);
    int32_t moved = 0;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        if (!IsDivision(i)) continue;
        const Location& d = gLocation[i];
        moved += d.x != start[i].x || d.y != start[i].y;
        EXPECT_GT(d.x, 1) << "division " << i << " left the map";
        EXPECT_GE(d.damage, 0);
        EXPECT_LE(d.damage, 100);
    }
    EXPECT_GT(moved, 0) << "divisions march, fall back or re-form";
    const uint64_t first = Digest();
    std::printf("[ digest   ] %s %016llx\n", c.name, static_cast<unsigned long long>(first));

    // The same set-up from the same draws plays the same month.
    mark.Restore();
    ASSERT_TRUE(Start());
    for (int32_t day = 0; day < c.days; ++day)
        GroundDay();
    EXPECT_EQ(Digest(), first);
}

INSTANTIATE_TEST_SUITE_P(Month, GroundRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
