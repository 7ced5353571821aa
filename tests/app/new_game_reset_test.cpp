// Starting one game after another: what the second game starts from must not
// depend on the first one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/sim/air/action_minute.h"
#include "game/data/campaign_block.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/save/save_block_table.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"
#include "ui/map/map_icons.h"
#include "game/save/player_handles.h"
#include "game/save/replay_buffers.h"

namespace {

struct Game {
    const char* name;
    int32_t game; // gGameSelect
    bool (*load)();
    void (*setup)();
};

const Game kGame40{"Campaign40", 0, LoadScenarioData40, SetupCampaign40};
const Game kGame41{"Campaign41", 0, LoadScenarioData41, SetupCampaign41};
const Game kIntro43{"Introductory43", 1, LoadScenarioData43, SetupIntroductory};
const Game kBigWeek{"BigWeek44", 1, LoadScenarioData44, SetupBigWeek};

void PrintTo(const Game& g, std::ostream* os) {
    *os << g.name;
}

// Every block a saved game holds, the planes and pilots, and the import areas.
struct Tables {
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> bytes;
};

void Add(Tables& t, const std::string& name, const void* p, size_t n) {
    t.names.push_back(name);
    const uint8_t* b = static_cast<const uint8_t*>(p);
    t.bytes.emplace_back(b, b + n);
}

const std::pair<char, uint32_t> kImportAreas[] = {{'l', kLocationFileSize},  {'g', kGroupFileSize},
                                                  {'a', kPlaneTypeFileSize}, {'d', kDeviceFileSize},
                                                  {'h', kAceFileSize},       {'p', kPilotFileSize}};

Tables Capture() {
    Tables t;
    for (const SaveBlock& row : SaveBlockTable) {
        if (row.id == 0 || !row.data) continue;
        Add(t, "save block " + std::to_string(row.id), row.data,
            size_t(row.size >= 1 ? row.size : row.maxSize));
    }
    Add(t, "planes", gPlane, sizeof(Plane) * kPlaneSlots);
    Add(t, "pilots", gPilot, sizeof(Pilot) * kPilotSlots);
    for (const auto& [letter, size] : kImportAreas)
        Add(t, std::string("import area ") + letter, ScenarioArea(letter), size);
    return t;
}

// The differing blocks by name, so a failure says what leaked.
std::vector<std::string> Differences(const Tables& a, const Tables& b) {
    std::vector<std::string> out;
    for (size_t i = 0; i < a.names.size() && i < b.names.size(); i++)
        if (a.bytes[i] != b.bytes[i]) out.push_back(a.names[i]);
    return out;
}

bool AllZero(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; i++)
        if (b[i]) return false;
    return true;
}

// What the new-game screens do on START GAME, after the start-up menu's reset.
void StartGame(const Game& g) {
    gGameSelect = uint8_t(g.game);
    ResetGameData();
    gMultiplayMode = 0;
    gControlMode = 0;
    gDataSet43 = uint16_t(g.game);
    gTimeStep = 1;
    gPaused = 1;
    gDay = 1; // one week
    g.load();
    g.setup();
}

class GameAfterGame : public ::testing::TestWithParam<std::pair<Game, Game>> {
  protected:
    void SetUp() override {
        planes_.assign(kPlaneSlots, Plane{});
        pilots_.assign(kPilotSlots, Pilot{});
        gPlane = planes_.data();
        gPilot = pilots_.data();
        SaveBlockTable[FindSaveBlock(22)].data = gPilot;
        SaveBlockTable[FindSaveBlock(23)].data = gPlane;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        StopSetupsAtTheTurnLoop();
        // The import areas as a fresh program has them, whatever set an earlier test imported.
        for (const auto& [letter, size] : kImportAreas)
            std::memset(ScenarioArea(letter), 0, size);
    }
    void TearDown() override { gPhaseHook = nullptr; }
    std::vector<Plane> planes_;
    std::vector<Pilot> pilots_;
};

TEST_P(GameAfterGame, TheSecondGameStartsAsFromAFreshProgram) {
    const Game& first = GetParam().first;
    const Game& second = GetParam().second;
    RandomGenerator rng;
    rng.CopyStateFrom(gRandom);
    const Tables fresh = Capture();

    StartGame(second);
    const Tables alone = Capture();

    gRandom.CopyStateFrom(rng);
    StartGame(first);
    gTickCount = 1234; // the first game's action days ran ticks; the cloud cadence counts them
    ResetGameData();
    EXPECT_EQ(gTickCount, 0u);
    // Every table the reset names is as a fresh program has it.
    EXPECT_TRUE(AllZero(&gCampaignBlock, sizeof gCampaignBlock));
    EXPECT_TRUE(AllZero(gPlane, sizeof(Plane) * kPlaneSlots));
    EXPECT_TRUE(AllZero(gPilot, sizeof(Pilot) * kPilotSlots));
    EXPECT_TRUE(AllZero(gLocation, sizeof gLocation));
    EXPECT_TRUE(AllZero(gGroup, sizeof gGroup));
    EXPECT_TRUE(AllZero(gFlight, sizeof gFlight));
    EXPECT_TRUE(AllZero(gRaid, sizeof gRaid));
    EXPECT_TRUE(AllZero(gScenarioFile, sizeof gScenarioFile));
    EXPECT_TRUE(AllZero(&gReplayMinutes, sizeof gReplayMinutes));
    EXPECT_TRUE(AllZero(gLocalUserHandles, sizeof gLocalUserHandles));
    EXPECT_TRUE(AllZero(gTypeIconSlot, sizeof gTypeIconSlot));
    EXPECT_EQ(gLocationCount + gPlaneCount + gPilotCount + gFlightCount + gMarkerCount, 0u);
    const Tables afterReset = Capture();
    for (const char* name : {"planes", "pilots", "import area l", "import area g", "import area a",
                             "import area d", "import area h", "import area p"}) {
        for (size_t i = 0; i < fresh.names.size(); i++)
            if (fresh.names[i] == name) {
                EXPECT_EQ(fresh.bytes[i], afterReset.bytes[i]) << name;
            }
    }

    gRandom.CopyStateFrom(rng);
    StartGame(second);
    const Tables afterFirst = Capture();
    const std::vector<std::string> leaked = Differences(alone, afterFirst);
    std::string list;
    for (const std::string& s : leaked)
        list += s + " ";
    EXPECT_TRUE(leaked.empty()) << "differs after " << first.name << ": " << list;
}

INSTANTIATE_TEST_SUITE_P(Pairs, GameAfterGame,
                         ::testing::Values(std::pair{kGame40, kGame41}, std::pair{kGame41, kGame40},
                                           std::pair{kGame40, kIntro43}, std::pair{kIntro43, kGame40},
                                           std::pair{kBigWeek, kIntro43}),
                         [](const auto& p) {
                             return std::string(p.param.first.name) + "Then" + p.param.second.name;
                         });

} // namespace
