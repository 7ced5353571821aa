#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "game/data/campaign_block.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/save/save_game.h"
#include "game/save/handle_seal.h"
#include "game/save/turn_seal.h"
#include "game/data/table_check.h"
#include "game/save/zip_archive.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/control_mode.h"
#include "game/setup/data_set.h"
#include "game/screen_state/map_view_state.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/weather.h"
#include "platform/platform.h"
#include "tests/game/data/record_fixture.h"
#include "game/screen_state/map_picking.h"
#include "game/save/save_time_stamp.h"
#include "game/save/player_handles.h"
#include "game/save/replay_buffers.h"

namespace fs = std::filesystem;

namespace {

std::vector<Plane> gPlanes(kPlaneSlots);
std::vector<Pilot> gPilots(kPilotSlots);

// A data folder and a settings file of the test's own.
class SaveGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = fs::path(KSV_BINARY_DIR) / "test-tmp" / "savegame" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(base);
        fs::create_directories(base / "dat" / "save");
        fs::create_directories(base / "alt" / "dat" / "save");
        setenv("KSV_CONFIG", (base / "settings.conf").c_str(), 1);
        PlatReloadSettings();
        SetDataFolders(base.c_str(), (base / "alt").c_str());
        gPlane = gPlanes.data();
        gPilot = gPilots.data();
        SaveBlockTable[FindSaveBlock(22)].data = gPilot;
        SaveBlockTable[FindSaveBlock(23)].data = gPlane;
        gGameSelect = 1;
    }
    void TearDown() override {
        unsetenv("KSV_CONFIG");
        PlatReloadSettings();
    }
    fs::path base;
};

// The links between records kept inside their tables, as a running game
// holds them, with the rest of each record left to the pattern.
void SettleLinks() {
    gDay = 3;
    gDayOfMonth = 14;
    gYear = 43;
    gCampaignBlock = [] {
        CampaignBlock c = gCampaignBlock;
        for (int32_t s = 0; s < 2; s++)
            c.sorties[s] = c.sortiesToday[s] = c.pilotsKilled[s] = c.pilotsMissing[s] = c.pilotsWounded[s] =
                c.pilotsKilledToday[s] = c.pilotsMissingToday[s] = c.pilotsWoundedToday[s] = int16_t(s + 1);
        for (int32_t k = 0; k < kPlaneTypeSlots; k++)
            c.typeLosses[k] = c.typeLossesToday[k] = k & 3;
        c.groundDestroyed = c.groundDamaged = c.flakDestroyed = c.flakDamaged = 9;
        return c;
    }();
    gCloudFieldWidth = 1024;
    gCloudFieldHeight = 768;
    for (int32_t i = 0; i < kLocationSlots; i++)
        gLocation[i].type = -1;
    for (int32_t i = 0; i < kGroupSlots; i++) {
        Group& g = gGroup[i];
        g.base = int16_t(i % kLocationSlots);
        g.hq = uint16_t(501 + i % 8);
        g.planeType = int16_t(i % kPlaneTypeSlots);
        g.detachment = g.parent = -1;
        g.leader = uint32_t(i);
        g.raid[0] = g.raid[1] = -1;
        g.kills = g.groundKills = g.pilotsKia = g.pilotsWia = g.pilotsMia = 1;
        g.planesLost = g.lostToFlak = g.lostOnGround = 2;
    }
    for (int32_t i = 0; i < kPlaneSlots; i++)
        gPlane[i].status = PLANE_FREE;
    for (int32_t i = 0; i < kPilotSlots; i++)
        gPilot[i].status = PILOT_FREE;
    for (Raid& r : gRaid)
        r.leadGroup = r.leadFlight = r.primaryTarget = r.secondaryTarget = r.shuttleBase = -1;
    for (Flight& f : gFlight) {
        f.planeType = 0;
        f.firstPlane = 0;
        f.group = f.raid = -1;
    }
}

// Every block filled with a pattern that differs per row and per game, with
// the counts and indexes a load checks kept in range. A sparse fill (every
// 64th byte) keeps the many saves of the refusal cases quick.
void FillTables(uint32_t seed, int32_t stride = 1) {
    for (int32_t r = 0; r < kSaveBlockRows; r++) {
        SaveBlock& row = SaveBlockTable[r];
        if (!row.data || row.maxSize <= 0) continue;
        auto* p = static_cast<uint8_t*>(row.data);
        std::memset(p, 0, size_t(row.maxSize));
        uint32_t x = seed * 2654435761u + uint32_t(r) * 40503u;
        for (int32_t i = 0; i < row.maxSize; i += stride) {
            x = x * 1103515245u + 12345u;
            p[i] = uint8_t(x >> 16);
        }
    }
    // Never saved while its count is 0.
    std::memset(gSaveReservedRecords, 0, sizeof gSaveReservedRecords);
    gFlightCount = 300;
    gLocationCount = 5000;
    gPlaneCount = 41000;
    gPilotCount = 42000;
    gPickFlightCount = 3;
    gPickLocationCount = 12;
    gSaveReservedCount = 0;
    gTimeStep = 4;
    gPhase = 2;
    gMonth = 8;
    gAttackerTargetType = 25;
    // A save names its game by its data set, set-up words and year.
    gDataSet43 = gGameSelect == 1 ? 1 : 0;
    gScenarioSetupWords[0] = gGameSelect == 1 ? 24 : 0;
    gScenarioSetupWords[1] = gGameSelect == 1 ? 22 : 0;
    gShownWeatherZone = 6;
    gControlMode = 3;
    gMultiplayMode = 0;
    std::memset(gCampaignBlock.emailGameId, 0, sizeof gCampaignBlock.emailGameId); // one computer's game
    gReplayMinutes.positionCount = 40000;
    gReplayMinutes.messageCount = 17;
    gReplayMinutes.frameCount = 600;
    for (int f = 0; f < kReplayFrames; f++) {
        gReplayMinutes.frameSampleStart[f] = uint16_t(f * 27);
        gReplayMinutes.frameMessageStart[f] = uint16_t(f % 18);
    }
    SettleLinks();
    gYear = gGameSelect == 1 ? 43 : 40;
    char* header = gSaveHeaders[7];
    std::memset(header, 0, kSaveHeaderSize);
    std::strcpy(header, "Before the big raid");
    FormatSaveTimeStamp(header);
}

std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> s(kSaveBlockRows);
    for (int32_t r = 0; r < kSaveBlockRows; r++) {
        const SaveBlock& row = SaveBlockTable[r];
        if (row.data && row.maxSize > 0) {
            auto* p = static_cast<const uint8_t*>(row.data);
            s[size_t(r)].assign(p, p + row.maxSize);
        }
    }
    return s;
}

void ClearTables() {
    for (int32_t r = 0; r < kSaveBlockRows; r++)
        if (SaveBlockTable[r].data) std::memset(SaveBlockTable[r].data, 0, size_t(SaveBlockTable[r].maxSize));
    std::memset(gSaveHeaders, 0, sizeof gSaveHeaders);
}

void ExpectTables(const std::vector<std::vector<uint8_t>>& want, int32_t skipId = 0) {
    for (int32_t r = 0; r < kSaveBlockRows; r++) {
        const SaveBlock& row = SaveBlockTable[r];
        if (!row.data || row.maxSize <= 0 || row.id == skipId) continue;
        EXPECT_EQ(std::memcmp(row.data, want[size_t(r)].data(), size_t(row.maxSize)), 0)
            << "row " << r << " (id " << row.id << ")";
    }
}

// Slot 5's save, loaded over other tables, is refused with the status and a
// message holding the text, and leaves every table as it was.
void ExpectSlot5Refused(SaveStatus status, const std::string& text) {
    FillTables(9, 64);
    uint32_t size = 0;
    LoadGame(5, true, &size);
    ASSERT_NE(size, kSaveSizeUnreadable);
    const auto before = Snapshot();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadGame(5, false, &size));
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastSaveStatus(), status);
    EXPECT_NE(shown.find(text), std::string::npos) << shown;
    ExpectTables(before);
}

TEST_F(SaveGameTest, RoundTripOfEachGameRestoresEveryBlock) {
    for (uint8_t game : {0, 1}) {
        SCOPED_TRACE(int(game));
        gGameSelect = game;
        FillTables(game + 1);
        ASSERT_TRUE(SaveGame(7)) << SaveStatusText(LastSaveStatus());
        fs::path file = base / "dat" / "save" / (game ? "KSV/save007.ksv" : "VEL/save007.vel");
        EXPECT_TRUE(fs::exists(file));
        auto saved = Snapshot();
        std::vector<uint8_t> header(gSaveHeaders[7], gSaveHeaders[7] + kSaveHeaderSize);
        ClearTables();

        uint32_t size = 0;
        EXPECT_FALSE(LoadGame(7, true, &size));
        // 51 records of 17,519,471 bytes in all, each behind its 8-byte head.
        EXPECT_EQ(size, 17519471u + 51 * 8);
        EXPECT_EQ(std::memcmp(gSaveHeaders[7], header.data(), kSaveHeaderSize), 0);
        EXPECT_EQ(gDay, 0) << "header mode loads no data";
        ASSERT_TRUE(LoadGame(7, false, &size)) << SaveStatusText(LastSaveStatus());
        // The cloud cells get new pictures on a load (checked on their own).
        ExpectTables(saved, 44);
        EXPECT_EQ(gPhase, 2);
    }
}

// A 1943/44 save under a 1940/41 name, or the reverse, would play one
// game's dates and places under the other's rules.
TEST_F(SaveGameTest, ASaveOfTheOtherGameIsRefusedWithItsMessageAndChangesNothing) {
    for (uint8_t game : {0, 1}) {
        SCOPED_TRACE(int(game));
        gGameSelect = game;
        FillTables(6, 64);
        ASSERT_TRUE(SaveGame(5)) << SaveStatusText(LastSaveStatus());
        const fs::path written = SaveSlotPath(5);
        gGameSelect = uint8_t(1 - game);
        const fs::path renamed = SaveSlotPath(5);
        fs::create_directories(renamed.parent_path());
        fs::copy_file(written, renamed, fs::copy_options::overwrite_existing);
        ExpectSlot5Refused(SaveStatus::OtherGame,
                           std::string("it is a game of ") + (game == 1 ? "1943/44" : "1940/41"));
        // The game's own save of the same tables loads.
        ASSERT_TRUE(SaveGame(5));
        uint32_t size = 0;
        LoadGame(5, true, &size);
        EXPECT_TRUE(LoadGame(5, false, &size)) << SaveStatusText(LastSaveStatus());
    }
}

// A save whose blocks name different games, as a hand edit of one of them
// leaves it, is refused in either game and loads nothing.
TEST_F(SaveGameTest, ASaveWhoseBlocksDisagreeAboutItsGameIsRefused) {
    struct Case {
        const char* name;
        uint8_t madeIn, loadedIn;
        std::function<void()> edit;
    } cases[] = {
        {"1940/41 data set edited to 1943/44", 0, 1, [] { gDataSet43 = 1; }},
        {"1943/44 data set edited to 1940/41", 1, 0, [] { gDataSet43 = 0; }},
        {"1940/41 set-up words of 1943/44", 0, 0,
         [] { gScenarioSetupWords[0] = 24, gScenarioSetupWords[1] = 22; }},
        {"1943/44 set-up words cleared", 1, 1, [] { gScenarioSetupWords[0] = gScenarioSetupWords[1] = 0; }},
        {"1943/44 one set-up word", 1, 1, [] { gScenarioSetupWords[1] = 0; }},
        {"1940/41 year 1943", 0, 0, [] { gYear = 43; }},
        {"1943/44 year 1941", 1, 1, [] { gYear = 41; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameSelect = c.madeIn;
        FillTables(6, 64);
        c.edit();
        gGameSelect = c.loadedIn;
        ASSERT_TRUE(SaveGame(5)) << SaveStatusText(LastSaveStatus());
        ExpectSlot5Refused(SaveStatus::MixedGame, "its blocks disagree about which game it belongs to");
    }
    // The years each game plays through load.
    for (auto [game, year] : {std::pair{0, 40}, {0, 41}, {1, 42}, {1, 43}, {1, 45}}) {
        SCOPED_TRACE(year);
        gGameSelect = uint8_t(game);
        FillTables(6, 64);
        gYear = int16_t(year);
        ASSERT_TRUE(SaveGame(5));
        uint32_t size = 0;
        LoadGame(5, true, &size);
        EXPECT_TRUE(LoadGame(5, false, &size)) << SaveStatusText(LastSaveStatus());
    }
}

int16_t gFailedSlot = -1;
SaveStatus gFailedStatus = SaveStatus::Ok;

// A save that cannot be written says why, to the player's screen through the
// hook, and the slot keeps its previous file.
TEST_F(SaveGameTest, AFailedSaveNamesItsReasonAndKeepsThePreviousFile) {
    const fs::path folder = base / "dat" / "save" / "KSV";
    struct Case {
        const char* name;
        std::function<void()> refuse, allow;
        SaveStatus status;
        bool hadSave;
    } cases[] = {
        {"the folder's name is taken by a file",
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         },
         [&] { fs::remove(folder); }, SaveStatus::NotWritable, false},
        {"the disk fills up",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small{};
             getrlimit(RLIMIT_FSIZE, &small);
             small.rlim_cur = 4096;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [] {
             rlimit all{};
             getrlimit(RLIMIT_FSIZE, &all);
             all.rlim_cur = all.rlim_max;
             setrlimit(RLIMIT_FSIZE, &all);
         },
         SaveStatus::DiskFull, true},
    };
    gSaveFailedHook = [](int16_t slot, SaveStatus status) {
        gFailedSlot = slot;
        gFailedStatus = status;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillTables(6, 64);
        fs::remove_all(folder);
        std::string before;
        if (c.hadSave) {
            ASSERT_TRUE(SaveGame(31));
            std::ifstream in(SaveSlotPath(31), std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        gFailedSlot = -1;
        gDay = 77; // a different game than the one saved
        c.refuse();
        const bool saved = SaveGame(31);
        c.allow();
        EXPECT_FALSE(saved);
        EXPECT_EQ(LastSaveStatus(), c.status) << SaveStatusText(LastSaveStatus());
        EXPECT_EQ(gFailedSlot, 31);
        EXPECT_EQ(gFailedStatus, c.status);
        if (c.hadSave) {
            std::ifstream in(SaveSlotPath(31), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
                << "the cut-short write leaves nothing behind";
        }
    }
    gSaveFailedHook = nullptr;
}

TEST_F(SaveGameTest, BadSlotsAndNoDataFolderWriteNothing) {
    FillTables(3);
    for (int16_t slot : {-1, 50}) {
        EXPECT_FALSE(SaveGame(slot));
        uint32_t size = 0;
        EXPECT_FALSE(LoadGame(slot, true, &size));
        EXPECT_EQ(size, kSaveSizeUnreadable);
        EXPECT_FALSE(LoadGame(slot, false, &size));
    }
    EXPECT_FALSE(fs::exists(base / "dat" / "save" / "KSV"));
    // No data folder: nothing is written anywhere.
    SetDataFolders(nullptr, nullptr);
    EXPECT_FALSE(SaveGame(0));
    uint32_t size = 0;
    EXPECT_FALSE(LoadGame(0, true, &size));
    EXPECT_EQ(size, kSaveSizeUnreadable);
}

TEST_F(SaveGameTest, SavesGoToThePrimaryBaseOnly) {
    // A slot file in the alternate base must not be read or replaced.
    fs::create_directories(base / "alt" / "dat" / "save" / "KSV");
    std::ofstream(base / "alt" / "dat" / "save" / "KSV" / "save007.ksv") << "old";
    FillTables(4);
    EXPECT_EQ(SaveSlotPath(7), (base / "dat" / "save" / "KSV" / "save007.ksv").string());
    ASSERT_TRUE(SaveGame(7));
    EXPECT_TRUE(fs::exists(base / "dat" / "save" / "KSV" / "save007.ksv"));
    EXPECT_EQ(fs::file_size(base / "alt" / "dat" / "save" / "KSV" / "save007.ksv"), 3u);
}

TEST_F(SaveGameTest, PasswordComesFromTheSettingAndStaysOutOfIt) {
    FillTables(5);
    ASSERT_TRUE(SaveGame(1));
    std::string path = SaveSlotPath(1);
    // The default opens with a standard tool; the setting file holds no secret.
    std::string cmd = "unzip -tqq -P 'Lpq7Xv;Ne2Tk@Wz9Jm4Rc8Yb6Hu0K' '" + path + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(base / "settings.conf"));

    ASSERT_TRUE(SetMachineSetting(kSavePasswordSetting, "another one"));
    uint32_t size = 0;
    LoadGame(1, true, &size);
    EXPECT_EQ(size, kSaveSizeUnreadable) << "a save made under another password is unreadable";
    ASSERT_TRUE(SaveGame(2));
    LoadGame(2, true, &size);
    EXPECT_NE(size, kSaveSizeUnreadable);
    cmd = "unzip -tqq -P 'another one' '" + SaveSlotPath(2) + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(SaveGameTest, MissingAndEmptySlotsAreUnreadable) {
    uint32_t size = 0;
    EXPECT_FALSE(LoadGame(3, true, &size));
    EXPECT_EQ(size, kSaveSizeUnreadable);
    EXPECT_EQ(LastSaveStatus(), SaveStatus::Missing);
    size = 1000;
    EXPECT_FALSE(LoadGame(3, false, &size));
    fs::create_directories(base / "dat" / "save" / "KSV");
    std::ofstream(base / "dat" / "save" / "KSV" / "save003.ksv");
    EXPECT_FALSE(LoadGame(3, true, &size));
    EXPECT_EQ(size, kSaveSizeUnreadable);
    EXPECT_EQ(LastSaveStatus(), SaveStatus::Unreadable) << "an empty file is not an empty slot";
    // Something that is not a file stands in the slot: not empty either.
    fs::create_directory(base / "dat" / "save" / "KSV" / "save004.ksv");
    EXPECT_FALSE(LoadGame(4, true, &size));
    EXPECT_EQ(size, kSaveSizeUnreadable);
    EXPECT_EQ(LastSaveStatus(), SaveStatus::Unreadable);
}

// Saves whose counts or indexes lie outside their tables are refused whole.
TEST_F(SaveGameTest, OutOfRangeValuesRefuseTheLoad) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"flight count", [] { gFlightCount = kFlightSlots + 1; }},
        {"location count", [] { gLocationCount = 6001; }},
        {"plane count", [] { gPlaneCount = 50001; }},
        {"pilot count", [] { gPilotCount = 0x80000000u; }},
        {"pick count", [] { gPickFlightCount = 1001; }},
        {"reserved count",
         [] {
             // Saved without its records, as a hand-made file could be.
             static const uint32_t none = 0;
             gSaveReservedCount = 50001;
             SaveBlockTable[24].count = &none;
         }},
        {"time step 0", [] { gTimeStep = 0; }},
        {"time step 10", [] { gTimeStep = 10; }},
        {"phase", [] { gPhase = 5; }},
        {"month 0", [] { gMonth = 0; }},
        {"month 13", [] { gMonth = 13; }},
        {"target type", [] { gAttackerTargetType = 31; }},
        {"data set", [] { gDataSet43 = 2; }},
        {"weather zone", [] { gShownWeatherZone = 7; }},
        {"control mode", [] { gControlMode = 4; }},
        {"multi-play mode", [] { gMultiplayMode = 2; }},
        {"replay samples", [] { gReplayMinutes.positionCount = 40001; }},
        {"replay messages", [] { gReplayMinutes.messageCount = 2401; }},
        {"replay frames", [] { gReplayMinutes.frameCount = 1440; }},
        {"negative frames", [] { gReplayMinutes.frameCount = -1; }},
        {"frame sample start", [] { gReplayMinutes.frameSampleStart[599] = 40001; }},
        {"frame message start", [] { gReplayMinutes.frameMessageStart[0] = 2401; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillTables(6, 64);
        c.spoil();
        ASSERT_TRUE(SaveGame(4));
        SaveBlockTable[24].count = &gSaveReservedCount;
        ClearTables();
        gDay = 1234;
        auto before = Snapshot();
        uint32_t size = 0;
        LoadGame(4, true, &size);
        ASSERT_NE(size, kSaveSizeUnreadable);
        EXPECT_FALSE(LoadGame(4, false, &size));
        EXPECT_EQ(LastSaveStatus(), SaveStatus::BadValue);
        ExpectTables(before);
    }
    // Values at their limits load.
    FillTables(6, 64);
    gFlightCount = kFlightSlots;
    gTimeStep = 8;
    gMonth = 12;
    gPhase = 4;
    gReplayMinutes.frameCount = 1439;
    ASSERT_TRUE(SaveGame(4));
    uint32_t size = 0;
    LoadGame(4, true, &size);
    EXPECT_TRUE(LoadGame(4, false, &size)) << SaveStatusText(LastSaveStatus());
}

TEST_F(SaveGameTest, DuplicateIdKeepsThePlayerHandlesOfTheFirstRecord) {
    FillTables(8, 64);
    std::strcpy(gPlayerHandles[0].displayName, "Attacker");
    gMapBounds = {1, 2, 3, 4};
    ASSERT_TRUE(SaveGame(9));
    UserHandle handles[2];
    std::memcpy(handles, gPlayerHandles, sizeof handles);
    ClearTables();
    uint32_t size = 0;
    LoadGame(9, true, &size);
    ASSERT_TRUE(LoadGame(9, false, &size));
    EXPECT_EQ(std::memcmp(gPlayerHandles, handles, sizeof handles), 0);
    EXPECT_EQ(gMapBounds.right, 3);
}

// A cloud sheet of two 160 x 160 cells: grey puffs on the magenta background.
void WriteCloudSheet(const fs::path& file) {
    const int32_t w = 320, h = 160;
    std::vector<uint8_t> v(54 + size_t(w) * 3 * h, 0);
    auto put = [&v](size_t at, uint32_t x, int bytes) {
        for (int i = 0; i < bytes; i++)
            v[at + size_t(i)] = uint8_t(x >> (8 * i));
    };
    v[0] = 'B';
    v[1] = 'M';
    put(2, uint32_t(v.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            int32_t dx = x % 160 - 80, dy = y - 80;
            put(54 + (size_t(y) * w + size_t(x)) * 3, dx * dx + dy * dy < 40 * 40 ? 0xC0C0C0 : 0xFF00FF, 3);
        }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
}

// An empty image table, as at the start of a run.
void StartImageTable() {
    if (!gHeapReady) {
        ASSERT_TRUE(InitHeap(16u << 20));
    }
    if (!gImage) {
        ASSERT_TRUE(CreateImageTable());
    }
    FreeAllImageSlots();
    for (int32_t i = 0; i < gImageCapacity; i++)
        gImage[i] = Image{};
    ForgetImageIds();
    gImageCount = 0;
}

// The save screen's background, as that screen leaves it in the table.
void ShowSaveScreenImage() {
    int32_t slot = AllocImageSlot();
    ASSERT_GT(slot, 0);
    ASSERT_TRUE(CreateBlankImage(&gImage[slot], 8, 8));
    SetImageId(slot, 115000);
}

TEST_F(SaveGameTest, LoadedGameHasThisRunsCloudPicturesAndNoSaveScreenImage) {
    ASSERT_NO_FATAL_FAILURE(StartImageTable());
    fs::create_directories(base / "dat" / "art");
    WriteCloudSheet(base / "dat" / "art" / "clouds8.bmp");
    gGameSelect = 0; // a 1940/41 save, by its year
    FillTables(10, 64);
    gYear = 40;
    for (auto& zone : gCloudCell)
        for (CloudCell& c : zone)
            c = CloudCell{-1, -1, 0, -1, 0, 0, {}, 0};
    std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
    std::memset(gZoneCloudCover, 0, sizeof gZoneCloudCover);
    // Cover 2 aims at the 6 cells placed, so the top-up after the load keeps
    // them; thin covers are never thinned further. The saving run's picture
    // slot and out-of-range puffs must not survive; cell 1 was freed by the
    // drift where it stood, cell 5 stands on the field's edge.
    gZoneCloudCover[0] = 2;
    gZoneCloudCount[0] = 6;
    const CloudCell placed[6] = {
        {120, 80, kCloudImageId, 4321, 10, 0, {200, 200, 200, 200, 200, 200, 200}, 0},
        {200, 150, 0, -1, 12, 0, {3, 3, 3, 3, 3, 3, 3}, 0},
        {300, 40, kCloudImageId, 4321, 12, 0, {200, 200, 200, 200, 200, 200, 200}, 0},
        {50, 260, kCloudImageId, 4321, 6, 0, {200, 200, 200, 200, 200, 200, 200}, 0},
        {410, 330, kCloudImageId, 4321, 15, 0, {200, 200, 200, 200, 200, 200, 200}, 0},
        {0, 90, kCloudImageId, 4321, 8, 0, {200, 200, 200, 200, 200, 200, 200}, 0},
    };
    std::copy(std::begin(placed), std::end(placed), gCloudCell[0]);
    ASSERT_TRUE(SaveGame(5));
    ClearTables();

    // Reading the descriptions also lets go of the save screen's picture.
    ASSERT_NO_FATAL_FAILURE(ShowSaveScreenImage());
    uint32_t size = 0;
    LoadGame(5, true, &size);
    ASSERT_NE(size, kSaveSizeUnreadable);
    EXPECT_LT(FindImage(115000), 0);

    // A refused load stays on the save screen and loads no art.
    ASSERT_NO_FATAL_FAILURE(ShowSaveScreenImage());
    uint32_t wrongSize = size + 1;
    EXPECT_FALSE(LoadGame(5, false, &wrongSize));
    EXPECT_GE(FindImage(115000), 0);
    EXPECT_LT(FindImage(kCloudImageId), 0);

    gOobVersion = "stale";
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass ? "sheet already loaded" : "first load of the run");
        ASSERT_TRUE(LoadGame(5, false, &size)) << SaveStatusText(LastSaveStatus());
        EXPECT_LT(FindImage(115000), 0);
        EXPECT_EQ(static_cast<const void*>(gOobVersion), static_cast<const void*>(gPlaneType[499].name));
        const int32_t sheet = FindImage(kCloudImageId);
        ASSERT_GE(sheet, 0);
        EXPECT_EQ(gCloudImageCount, 2);
        EXPECT_LT(FindImage(kCloudImageId + 2), 0);
        for (int32_t k = 0; k < 2; k++) {
            const Image& cell = gImage[FindImage(kCloudImageId + k)];
            EXPECT_EQ(cell.width, 160);
            EXPECT_EQ(cell.hotX, 80);
            EXPECT_EQ(cell.hotY, 80);
        }
        EXPECT_EQ(gZoneCloudCount[0], 6u);
        for (int32_t i = 0; i < kCloudCellsPerZone; i++) {
            SCOPED_TRACE(i);
            const CloudCell& c = gCloudCell[0][i];
            const CloudCell want = i < 6 ? placed[i] : CloudCell{-1, -1, 0, -1, 0, 0, {}, 0};
            EXPECT_EQ(c.x, want.x);
            EXPECT_EQ(c.y, want.y);
            EXPECT_EQ(c.imageId, want.imageId);
            EXPECT_EQ(c.cover, want.cover);
            if (want.imageId == 0) {
                EXPECT_EQ(c.image, -1);
                continue;
            }
            EXPECT_EQ(c.image, sheet);
            for (uint8_t puff : c.puffs)
                EXPECT_LT(puff, c.cover);
        }
        ASSERT_NO_FATAL_FAILURE(ShowSaveScreenImage());
    }
}

TEST(SaveTimeStamp, GameTimeAndRealTime) {
    char d[kSaveHeaderSize];
    std::memset(d, 'x', sizeof d);
    gHour = 9;
    gMinute = 5;
    gMonth = 8;
    gDayOfMonth = 3;
    gYear = 40;
    gEmailSave = 0;
    FormatSaveTimeStamp(d);
    EXPECT_STREQ(d + 2000, "09:05, 08/03/40");
    gEmailSave = 1;
    FormatSaveTimeStamp(d);
    EXPECT_STREQ(d + 2000, "Email 09:05, 08/03/40 ");
    gEmailSave = 0;
    // "Www, Month dd yyyy  at hh:mm:ss AM  "
    std::string real(d + 1000);
    EXPECT_NE(real.find(",  "), 1u);
    EXPECT_EQ(real[3], ',');
    size_t at = real.find("  at ");
    ASSERT_NE(at, std::string::npos) << real;
    std::string clock = real.substr(at + 5);
    ASSERT_GE(clock.size(), 11u) << real;
    EXPECT_EQ(clock[2], ':');
    EXPECT_EQ(clock[5], ':');
    EXPECT_TRUE(clock.substr(9, 2) == "AM" || clock.substr(9, 2) == "PM") << real;
    EXPECT_EQ(d[0], 'x') << "the comment is left alone";
}

} // namespace

namespace {

constexpr const char* kTestPassword = "mail;pw@7";

struct SavedRecord {
    uint32_t id;
    std::vector<uint8_t> bytes;
};

std::vector<SavedRecord> SplitRecords(const std::vector<uint8_t>& data) {
    std::vector<SavedRecord> records;
    for (size_t pos = 0; pos + 8 <= data.size();) {
        uint32_t id, n;
        std::memcpy(&id, data.data() + pos, 4);
        std::memcpy(&n, data.data() + pos + 4, 4);
        records.push_back(
            {id, std::vector<uint8_t>(data.begin() + long(pos + 8), data.begin() + long(pos + 8 + n))});
        pos += 8 + n;
    }
    return records;
}

std::vector<uint8_t> JoinRecords(const std::vector<SavedRecord>& records) {
    std::vector<uint8_t> data;
    for (const SavedRecord& r : records) {
        const uint32_t head[2] = {r.id, uint32_t(r.bytes.size())};
        data.insert(data.end(), reinterpret_cast<const uint8_t*>(head),
                    reinterpret_cast<const uint8_t*>(head) + 8);
        data.insert(data.end(), r.bytes.begin(), r.bytes.end());
    }
    return data;
}

// A field of record id at byte offset, as written to the file.
template <typename T> void Poke(std::vector<SavedRecord>& records, uint32_t id, size_t offset, T value) {
    for (SavedRecord& r : records)
        if (r.id == id) {
            ASSERT_LE(offset + sizeof value, r.bytes.size());
            std::memcpy(r.bytes.data() + offset, &value, sizeof value);
            return;
        }
    FAIL() << "no record " << id;
}

int32_t FirstUsed(int32_t slots, const std::function<bool(int32_t)>& used) {
    for (int32_t i = 1; i < slots; i++)
        if (used(i)) return i;
    return -1;
}

// A real first day of the 1940 campaign, saved, then damaged as a mailed
// save could be: every damage is refused with its message, and the running
// game stays as it was.
TEST_F(SaveGameTest, DamagedRealSavesAreRefusedAndChangeNothing) {
    ClearTestRecordTables();
    SaveBlockTable[FindSaveBlock(22)].data = gPilot;
    SaveBlockTable[FindSaveBlock(23)].data = gPlane;
    StopSetupsAtTheTurnLoop();
    SetDataFolders(KSV_RUNTIME_DIR, "");
    gGameSelect = 0;
    gYear = 40;
    if (!LoadScenarioData40()) GTEST_SKIP() << "the 1940 set is not built";
    SetupCampaign40();
    gPhaseHook = nullptr;
    gQuitGame = 0;
    ASSERT_FALSE(CheckTables(LiveTableView())) << CheckTables(LiveTableView()).Text();
    SetDataFolders(base.c_str(), (base / "alt").c_str());
    ASSERT_TRUE(PlatSetSettingText(kSavePasswordSetting, kTestPassword));
    ASSERT_TRUE(SaveGame(3));
    const std::string path = SaveSlotPath(3);

    std::vector<uint8_t> header(kSaveHeaderSize), data;
    {
        ZipReader* zip = OpenZip(path, kTestPassword);
        ASSERT_NE(zip, nullptr);
        ZipItem item;
        ASSERT_TRUE(GetZipItem(zip, 1, &item));
        data.resize(size_t(item.size));
        ASSERT_TRUE(UnzipItem(zip, 0, header.data(), kSaveHeaderSize));
        ASSERT_TRUE(UnzipItem(zip, 1, data.data(), data.size()));
        CloseZip(zip);
    }
    const std::vector<SavedRecord> good = SplitRecords(data);
    const int32_t group = FirstUsed(kGroupSlots, [](int32_t i) { return gGroup[i].planeType > 0; });
    const int32_t plane = FirstUsed(kPlaneSlots, [](int32_t i) { return gPlane[i].status != PLANE_FREE; });
    const int32_t pilot = FirstUsed(kPilotSlots, [](int32_t i) { return gPilot[i].status != PILOT_FREE; });
    ASSERT_TRUE(group > 0 && plane > 0 && pilot > 0);

    using Records = std::vector<SavedRecord>;
    struct Case {
        const char* name;
        std::function<void(Records&)> damage;
        SaveStatus status;
    } cases[] = {
        {"empty data entry", [](Records& r) { r.clear(); }, SaveStatus::Incomplete},
        {"cut between two records", [](Records& r) { r.resize(r.size() / 2); }, SaveStatus::Incomplete},
        {"a record shorter than its block",
         [](Records& r) {
             for (SavedRecord& rec : r)
                 if (rec.id == 20) rec.bytes.resize(1000);
         },
         SaveStatus::Incomplete},
        {"a group based at place 30000",
         [&](Records& r) {
             Poke<int16_t>(r, 20, size_t(group) * sizeof(Group) + offsetof(Group, base), 30000);
         },
         SaveStatus::BadValue},
        {"a plane of type -7",
         [&](Records& r) {
             Poke<int16_t>(r, 23, size_t(plane) * sizeof(Plane) + offsetof(Plane, planeType), -7);
         },
         SaveStatus::BadValue},
        {"a pilot in group 31000",
         [&](Records& r) {
             Poke<int16_t>(r, 22, size_t(pilot) * sizeof(Pilot) + offsetof(Pilot, group), 31000);
         },
         SaveStatus::BadValue},
        {"a pilot flying plane 2,000,000,000",
         [&](Records& r) {
             Poke<int32_t>(r, 22, size_t(pilot) * sizeof(Pilot) + offsetof(Pilot, plane), 2000000000);
         },
         SaveStatus::BadValue},
        {"day 200 of year -5",
         [](Records& r) {
             Poke<int16_t>(r, 1, offsetof(CampaignBlock, dayOfMonth), 200);
             Poke<int16_t>(r, 1, offsetof(CampaignBlock, year), -5);
         },
         SaveStatus::BadValue},
        {"a cloud field width of INT32_MIN", [](Records& r) { Poke<int32_t>(r, 36, 0, INT32_MIN); },
         SaveStatus::BadValue},
        {"a group table of 0xFF bytes",
         [](Records& r) {
             for (SavedRecord& rec : r)
                 if (rec.id == 20) std::fill(rec.bytes.begin(), rec.bytes.end(), 0xFF);
         },
         SaveStatus::BadValue},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records records = good;
        c.damage(records);
        const std::vector<uint8_t> damaged = JoinRecords(records);
        ZipWriter* zip = CreateZip(path, kTestPassword);
        ASSERT_NE(zip, nullptr);
        ASSERT_TRUE(ZipAdd(zip, "header", header.data(), kSaveHeaderSize));
        ASSERT_TRUE(ZipAdd(zip, "data", damaged.data(), damaged.size()));
        ASSERT_TRUE(CloseZipWriter(zip));
        uint32_t size = 0;
        LoadGame(3, true, &size);
        ASSERT_EQ(size, damaged.size());
        // Without a display the message box is written to the error stream.
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadGame(3, false, &size));
        const std::string shown = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(LastSaveStatus(), c.status) << SaveStatusText(LastSaveStatus());
        EXPECT_NE(shown.find(std::string("This saved game cannot be loaded: ") + SaveStatusText(c.status)),
                  std::string::npos)
            << shown;
        ExpectTables(before);
    }
    // The save as written loads: a real game holds every rule.
    ASSERT_TRUE(SaveGame(3));
    uint32_t size = 0;
    LoadGame(3, true, &size);
    EXPECT_TRUE(LoadGame(3, false, &size))
        << SaveStatusText(LastSaveStatus()) << " " << LastLoadTableFault().Text();
}


// An e-mail game between two computers, each with its own settings file:
// A, the attacker's player, hands turn 1 to B. B edits the file the ways a
// player could, with stock zip tools and the default archive password.
constexpr const char* kDefaultPassword = "Lpq7Xv;Ne2Tk@Wz9Jm4Rc8Yb6Hu0K";
constexpr const char* kPhrase = "eagle day, 13 august";
std::string gTyped;

struct TurnFile {
    std::vector<uint8_t> header, data, seal;
};

TurnFile ReadTurnFile(const std::string& path) {
    TurnFile f;
    ZipReader* zip = OpenZip(path, kDefaultPassword);
    if (!zip) return f;
    ZipItem item;
    for (int32_t i = 0; GetZipItem(zip, i, &item); i++) {
        std::vector<uint8_t>& into = i == 0 ? f.header : i == 1 ? f.data : f.seal;
        into.resize(size_t(item.size));
        if (!UnzipItem(zip, i, into.data(), into.size())) into.clear();
    }
    CloseZip(zip);
    return f;
}

bool WriteTurnFile(const std::string& path, const TurnFile& f) {
    ZipWriter* zip = CreateZip(path, kDefaultPassword);
    if (!zip) return false;
    bool ok = ZipAdd(zip, "header", f.header.data(), f.header.size()) &&
              ZipAdd(zip, "data", f.data.data(), f.data.size());
    if (!f.seal.empty()) ok = ok && ZipAdd(zip, "seal", f.seal.data(), f.seal.size());
    return CloseZipWriter(zip) && ok;
}

template <typename T>
T& Field(std::vector<SavedRecord>& records, uint32_t id, size_t offset) {
    for (SavedRecord& r : records)
        if (r.id == id) return *reinterpret_cast<T*>(r.bytes.data() + offset);
    static T none;
    ADD_FAILURE() << "no record " << id;
    return none;
}

CampaignBlock& Campaign(std::vector<SavedRecord>& r) {
    return Field<CampaignBlock>(r, 1, 0);
}

UserHandle* Handles(std::vector<SavedRecord>& r) {
    return &Field<UserHandle>(r, 49, 0);
}

// What the player was shown before a game new to the computer was taken up,
// and the answer given.
std::vector<std::string> gSwitchAsked;
bool gSwitchAnswer = true;

class EmailTurnTest : public SaveGameTest {
  protected:
    void SetUp() override {
        SaveGameTest::SetUp();
        gTyped = kPhrase;
        gAskPassPhrase = [](std::string* phrase) {
            *phrase = gTyped;
            return !gTyped.empty();
        };
        gSwitchAsked.clear();
        gSwitchAnswer = true;
        gAskSwitchEmailGame = [](const char* what) {
            gSwitchAsked.emplace_back(what);
            return gSwitchAnswer;
        };
    }
    void TearDown() override {
        EndEmailGame();
        gAskPassPhrase = nullptr;
        gAskSwitchEmailGame = nullptr;
        gRequireTurnSeal = false;
        SaveGameTest::TearDown();
    }
    // Another computer: its own settings, a new process without a key.
    void UseComputer(const std::string& name) {
        setenv("KSV_CONFIG", (base / (name + ".conf")).c_str(), 1);
        PlatReloadSettings();
        EndEmailGame();
    }
    // A's turn 1, sent: the attacker's handle bound on A, the action next.
    void SendFirstTurn() {
        UseComputer("a");
        FillTables(6, 64);
        std::strcpy(gScenarioTitle, "Eagle Day");
        gMultiplayMode = 1;
        NameHandle(gPlayerHandles[0], "Ashby");
        SealHandle(LocalUserKey(), 0, gPlayerHandles[0], gCampaignBlock.emailSeal[0]);
        ASSERT_TRUE(StartEmailGame(kPhrase));
        gPhase = 1;
        ASSERT_TRUE(SaveGame(5, true)) << SaveStatusText(LastSaveStatus());
        sent = Snapshot();
        honest = ReadTurnFile(SaveSlotPath(5));
        ASSERT_EQ(honest.seal.size(), kTurnSealSize);
    }
    bool Load() {
        uint32_t size = 0;
        LoadGame(5, true, &size);
        return LoadGame(5, false, &size);
    }
    std::vector<std::vector<uint8_t>> sent;
    TurnFile honest;
};

TEST_F(EmailTurnTest, AnHonestTurnLoadsOnTheOtherComputerAndItsAnswerBack) {
    SendFirstTurn();
    EXPECT_EQ(std::system(("unzip -tqq -P '" + std::string(kDefaultPassword) + "' '" + SaveSlotPath(5) +
                           "' >/dev/null")
                              .c_str()),
              0)
        << "stock tools open it";
    UseComputer("b");
    ClearTables();
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    ExpectTables(sent, 44);
    EXPECT_TRUE(HasEmailGame());
    BeginEmailTurn();
    // B plays the action and the defender's planning, and sends turn 2.
    gPhase = 3;
    gAttackerPoints += 7;
    ASSERT_TRUE(SaveGame(5, true));
    const auto answered = Snapshot();
    // A types the phrase again in a new run.
    UseComputer("a");
    ClearTables();
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    ExpectTables(answered, 44);
    BeginEmailTurn();
    gPhase = 1;
    ASSERT_TRUE(SaveGame(5, true));
    const TurnFile third = ReadTurnFile(SaveSlotPath(5));
    // A computer that played turn 1 is not given turn 3: turn 2 lies between.
    UseComputer("c");
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), honest));
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    BeginEmailTurn();
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), third));
    ExpectSlot5Refused(SaveStatus::Skipped, "not the next turn of this game");
    // The phrase stays out of the settings and the file.
    std::ifstream in(base / "a.conf");
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("EmailTurn"), std::string::npos) << "the turns seen are kept";
    EXPECT_EQ(settings.find(kPhrase), std::string::npos);
    const TurnFile f = ReadTurnFile(SaveSlotPath(5));
    for (const auto* entry : {&f.header, &f.data, &f.seal, &third.seal})
        EXPECT_EQ(std::string(entry->begin(), entry->end()).find(kPhrase), std::string::npos);
}

// The turn counter A keeps for the game it started, as its settings file holds it.
std::string KeptTurn(const fs::path& settings) {
    std::ifstream in(settings);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("EmailTurn", 0) == 0) return line.substr(line.find('=') + 1);
    return "none";
}

// A hand-off counts as sent only once its file is written and reads back,
// and this computer has noted it: otherwise the turn can be saved again.
TEST_F(EmailTurnTest, AHandOffCountsAsSentOnlyOnceItsFileIsWrittenAndNoted) {
    UseComputer("a");
    FillTables(6, 64);
    gMultiplayMode = 1;
    NameHandle(gPlayerHandles[0], "Ashby");
    SealHandle(LocalUserKey(), 0, gPlayerHandles[0], gCampaignBlock.emailSeal[0]);
    ASSERT_TRUE(StartEmailGame(kPhrase));
    gPhase = 1;
    EXPECT_EQ(KeptTurn(base / "a.conf"), "0");

    // The save folder cannot take the file.
    const fs::path folder = fs::path(SaveSlotPath(5)).parent_path();
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    EXPECT_FALSE(SaveGame(5, true));
    EXPECT_EQ(KeptTurn(base / "a.conf"), "0") << "a turn whose file failed is not sent";

    // The file is written, but the settings file cannot note it: the file
    // is not left to be sent.
    fs::remove(folder);
    fs::create_directories(folder);
    const fs::path settings = base / "a.conf";
    const std::string kept = [&] {
        std::ifstream in(settings, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    fs::remove(settings);
    fs::create_directory(settings);
    PlatReloadSettings();
    EXPECT_FALSE(SaveGame(5, true));
    EXPECT_EQ(LastSaveStatus(), SaveStatus::SettingsFailed);
    EXPECT_FALSE(fs::exists(SaveSlotPath(5)));
    fs::remove(settings);
    std::ofstream(settings, std::ios::binary) << kept;
    PlatReloadSettings();

    // Saved again, it is sent, and the other computer takes it.
    ASSERT_TRUE(SaveGame(5, true)) << SaveStatusText(LastSaveStatus());
    EXPECT_EQ(KeptTurn(base / "a.conf"), "1");
    const auto sentTables = Snapshot();
    UseComputer("b");
    ClearTables();
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    ExpectTables(sentTables, 44);
}

// Every edit B can make of A's turn file is refused on B's computer, with a
// message that says why, and loads nothing of it.
TEST_F(EmailTurnTest, EveryTamperOfATurnFileIsRefused) {
    SendFirstTurn();
    constexpr const char* kAltered = "This turn file has been altered since it was saved";
    constexpr const char* kUnsealed = "has lost its seal";
    using Records = std::vector<SavedRecord>;
    struct Case {
        const char* name;
        std::function<void(Records&, TurnFile&)> edit;
        SaveStatus status;
        const char* text;
    } cases[] = {
        {"the other side's handle taken, its check made with one's own key",
         [](Records& r, TurnFile&) {
             UserHandle own{};
             NameHandle(own, "Brandt");
             Handles(r)[0] = own;
             SealHandle(LocalUserKey(), 0, own, Campaign(r).emailSeal[0]);
         },
         SaveStatus::Altered, kAltered},
        {"the side's handle and check zeroed",
         [](Records& r, TurnFile&) {
             Handles(r)[0] = UserHandle{};
             std::memset(Campaign(r).emailSeal[0], 0, kSealBytes);
         },
         SaveStatus::Altered, kAltered},
        {"multi-play mode 0", [](Records& r, TurnFile&) { Campaign(r).multiplayMode = 0; }, SaveStatus::Altered,
         kAltered},
        {"multi-play mode 2", [](Records& r, TurnFile&) { Campaign(r).multiplayMode = 2; }, SaveStatus::Altered,
         kAltered},
        {"multi-play mode 255", [](Records& r, TurnFile&) { Campaign(r).multiplayMode = 255; },
         SaveStatus::Altered, kAltered},
        {"the score raised by 50,000", [](Records& r, TurnFile&) { Campaign(r).attackerPoints += 50000; },
         SaveStatus::Altered, kAltered},
        {"the seal taken off", [](Records&, TurnFile& f) { f.seal.clear(); }, SaveStatus::Unsealed, kUnsealed},
        {"the seal taken off and multi-play mode 0",
         [](Records& r, TurnFile& f) {
             Campaign(r).multiplayMode = 0;
             f.seal.clear();
         },
         SaveStatus::Unsealed, kUnsealed},
        {"the seal taken off, multi-play mode 0, the score raised",
         [](Records& r, TurnFile& f) {
             Campaign(r).multiplayMode = 0;
             Campaign(r).attackerPoints += 50000;
             f.seal.clear();
         },
         SaveStatus::Unsealed, kUnsealed},
        {"the game id in the blocks changed, the turn's seal",
         [](Records& r, TurnFile&) { Campaign(r).emailGameId[3] ^= 1; }, SaveStatus::Altered, kAltered},
        {"the seal cut short", [](Records&, TurnFile& f) { f.seal.resize(40); }, SaveStatus::Altered, kAltered},
        // Played as one computer, saved, then the e-mail byte and the honest
        // handle and check put back so that no block differs from a turn.
        {"a one-computer save with the honest handle put back, no seal",
         [](Records& r, TurnFile& f) {
             Campaign(r).attackerPoints += 50000;
             Campaign(r).multiplayMode = 1;
             f.seal.clear();
         },
         SaveStatus::Unsealed, kUnsealed},
        {"a one-computer save with the honest handle put back, the turn's seal",
         [](Records& r, TurnFile&) { Campaign(r).day += 1; }, SaveStatus::Altered, kAltered},
        // Sealed again by one who knows the phrase: the block still says e-mail.
        {"sealed again with the phrase, multi-play mode 0",
         [this](Records& r, TurnFile& f) {
             Campaign(r).multiplayMode = 0;
             const std::vector<uint8_t> data = JoinRecords(r);
             TurnSealRead read;
             // The file's own game and salt, a turn this computer has not seen.
             ASSERT_EQ(CheckTurnSeal(f.seal.data(), uint32_t(f.seal.size()), f.data.data(), f.data.size(), &read),
                       SaveStatus::Ok);
             FinishTurnSealLoad(read, true);
             BeginEmailTurn();
             ASSERT_TRUE(MakeTurnSeal(data.data(), data.size(), 1, false, &f.seal));
             EndEmailGame();
             UseComputer("b-fresh");
         },
         SaveStatus::NotEmail, "This turn file is not from an e-mail game."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseComputer(std::string("b-") + c.name);
        Records records = SplitRecords(honest.data);
        TurnFile edited = honest;
        c.edit(records, edited);
        edited.data = JoinRecords(records);
        ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), edited));
        ExpectSlot5Refused(c.status, c.text);
        EXPECT_FALSE(HasEmailGame());
    }

    // Everything that marks the file as an e-mail game's taken off: it reads
    // as one computer's game, but not where it is loaded as an e-mail turn.
    {
        UseComputer("b-stripped");
        Records records = SplitRecords(honest.data);
        TurnFile stripped = honest;
        stripped.seal.clear();
        Campaign(records).multiplayMode = 0;
        std::memset(Campaign(records).emailGameId, 0, 16);
        stripped.data = JoinRecords(records);
        ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), stripped));
        gRequireTurnSeal = true;
        ExpectSlot5Refused(SaveStatus::Unsealed, kUnsealed);
        gRequireTurnSeal = false;
    }

    // The phrase mistyped, or none given.
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), honest));
    UseComputer("b");
    gTyped = "eagle day, 14 august";
    ExpectSlot5Refused(SaveStatus::Altered, "or the pass phrase typed is not the one agreed");
    gTyped.clear();
    ExpectSlot5Refused(SaveStatus::NoPassPhrase, "without the pass phrase agreed for the game");
    // The honest file loads; loaded again once its turn was begun (a turn
    // replayed or re-rolled), it is refused, on B and on A, which sent it.
    gTyped = kPhrase;
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    ASSERT_TRUE(Load()) << "a load whose turn never began may be tried again";
    BeginEmailTurn();
    ExpectSlot5Refused(SaveStatus::Replayed, "This turn has been played already.");
    UseComputer("a");
    ExpectSlot5Refused(SaveStatus::Replayed, "This turn has been played already.");
}


// A computer that has not seen a game names it (id, set-up, turn) before its
// turn is taken up, and "no" loads nothing; so does another game's whole turn
// file sealed under the same phrase, while this computer plays the first.
TEST_F(EmailTurnTest, AGameNewToThisComputerIsNamedAndTakenUpOnlyWhenThePlayerSaysSo) {
    SendFirstTurn();
    uint8_t first[16];
    ASSERT_TRUE(EmailGameId(first));
    const std::string firstId = EmailGameIdText(first);
    ASSERT_EQ(firstId.size(), 35u) << "four groups of eight digits";
    EXPECT_EQ(std::memcmp(&honest.seal[8], first, 16), 0);

    UseComputer("b");
    gSwitchAnswer = false;
    ExpectSlot5Refused(SaveStatus::NotTaken, "an e-mail game this computer has not seen");
    ASSERT_EQ(gSwitchAsked.size(), 1u);
    std::vector<SavedRecord> records = SplitRecords(honest.data);
    const CampaignBlock& c = Campaign(records);
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", int(c.dayOfMonth), int(c.month), int(c.year));
    EXPECT_NE(gSwitchAsked[0].find("turn 1 of the e-mail game " + firstId + " (Eagle Day, " + date + ")"),
              std::string::npos)
        << gSwitchAsked[0];
    EXPECT_FALSE(HasEmailGame());
    uint32_t last = 0;
    EXPECT_FALSE(LastSeenTurn(first, &last)) << "a game not taken up is not noted";

    gSwitchAnswer = true;
    ClearTables();
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    ExpectTables(sent, 44);
    ASSERT_TRUE(BeginEmailTurn());
    EXPECT_EQ(gSwitchAsked.size(), 2u);
    // Once played here, the game's next turn is not asked about.
    gPhase = 3;
    ASSERT_TRUE(SaveGame(5, true));
    const TurnFile answer = ReadTurnFile(SaveSlotPath(5));
    UseComputer("a");
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), answer));
    ASSERT_TRUE(Load()) << SaveStatusText(LastSaveStatus());
    EXPECT_EQ(gSwitchAsked.size(), 2u) << "A started the game";

    // A starts a second game under the same phrase and sends its turn 1; B,
    // in the first game, is asked, and "no" leaves it in the first.
    FillTables(6, 64);
    std::strcpy(gScenarioTitle, "Adlerangriff");
    gMultiplayMode = 1;
    ASSERT_TRUE(StartEmailGame(kPhrase));
    uint8_t second[16];
    ASSERT_TRUE(EmailGameId(second));
    gPhase = 1;
    ASSERT_TRUE(SaveGame(5, true));
    const TurnFile other = ReadTurnFile(SaveSlotPath(5));
    UseComputer("b");
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), answer));
    gSwitchAnswer = false;
    ExpectSlot5Refused(SaveStatus::Replayed, "This turn has been played already.");
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), honest));
    ExpectSlot5Refused(SaveStatus::Replayed, "This turn has been played already.");
    ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), other));
    const size_t asked = gSwitchAsked.size();
    ExpectSlot5Refused(SaveStatus::NotTaken, "an e-mail game this computer has not seen");
    ASSERT_EQ(gSwitchAsked.size(), asked + 1);
    EXPECT_NE(gSwitchAsked.back().find("turn 1 of the e-mail game " + EmailGameIdText(second) + " (Adlerangriff, "),
              std::string::npos)
        << gSwitchAsked.back();
}

// A save states the numbering of the data set it was made with; a 1943/44
// save from before the night fighters left 81-85 (no stamp, a night fighter
// at 81) would play them as day Zerstoerer, and is refused.
TEST_F(SaveGameTest, ASaveOfAnotherDataSetNumberingIsRefused) {
    using Records = std::vector<SavedRecord>;
    const auto planeClass81 = [](Records& r) -> uint16_t& {
        return Field<uint16_t>(r, 32, 81 * sizeof(PlaneType) + offsetof(PlaneType, planeClass));
    };
    struct Case {
        const char* name;
        uint8_t game;
        std::function<void(Records&)> edit;
        SaveStatus status;
    } cases[] = {
        {"as saved", 1, [](Records&) {}, SaveStatus::Ok},
        {"the stamp", 1,
         [](Records& r) { EXPECT_EQ(Campaign(r).dataSetNumbering, kDataSetNumbering) << "the file states it"; },
         SaveStatus::Ok},
        {"unstamped, a day Zerstoerer at 81", 1,
         [&](Records& r) {
             Campaign(r).dataSetNumbering = 0;
             planeClass81(r) = CLASS_FIGHTER;
         },
         SaveStatus::Ok},
        {"unstamped, a night fighter at 81", 1,
         [&](Records& r) {
             Campaign(r).dataSetNumbering = 0;
             planeClass81(r) = CLASS_NIGHT_FIGHTER;
         },
         SaveStatus::OtherDataSet},
        {"a later numbering", 1, [](Records& r) { Campaign(r).dataSetNumbering = kDataSetNumbering + 1; },
         SaveStatus::OtherDataSet},
        {"1940/41 unstamped, a night fighter at 81", 0,
         [&](Records& r) {
             Campaign(r).dataSetNumbering = 0;
             planeClass81(r) = CLASS_NIGHT_FIGHTER;
         },
         SaveStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameSelect = c.game;
        FillTables(c.game + 3, 64);
        gPlaneType[81].planeClass = CLASS_FIGHTER;
        ASSERT_TRUE(SaveGame(5)) << SaveStatusText(LastSaveStatus());
        EXPECT_EQ(gCampaignBlock.dataSetNumbering, 0) << "the game in play keeps no stamp";
        TurnFile f = ReadTurnFile(SaveSlotPath(5));
        Records records = SplitRecords(f.data);
        c.edit(records);
        f.data = JoinRecords(records);
        ASSERT_TRUE(WriteTurnFile(SaveSlotPath(5), f));
        if (c.status == SaveStatus::Ok) {
            uint32_t size = 0;
            LoadGame(5, true, &size);
            EXPECT_TRUE(LoadGame(5, false, &size)) << SaveStatusText(LastSaveStatus());
            EXPECT_EQ(gCampaignBlock.dataSetNumbering, 0) << "a loaded game plays as one never saved";
        } else {
            ExpectSlot5Refused(c.status, "another version of the game's data set");
        }
    }
}
} // namespace
