#include <gtest/gtest.h>

#include <algorithm>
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
#include "game/data/game_select.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/data/save_game.h"
#include "game/data/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/control_mode.h"
#include "game/data/data_set.h"
#include "ui/map/map_view_state.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/weather.h"
#include "platform/platform.h"
#include "ui/map/map_picking.h"
#include "ui/command/save_time_stamp.h"
#include "ui/info/player_handles.h"
#include "ui/info/replay_buffers.h"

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
    gDataSet43 = uint16_t(seed & 1);
    gShownWeatherZone = 6;
    gControlMode = 3;
    gReplayMinutes.positionCount = 40000;
    gReplayMinutes.messageCount = 17;
    gReplayMinutes.frameCount = 600;
    for (int f = 0; f < kReplayFrames; f++) {
        gReplayMinutes.frameSampleStart[f] = uint16_t(f * 27);
        gReplayMinutes.frameMessageStart[f] = uint16_t(f % 18);
    }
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
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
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
    gImageCount = 0;
}

// The save screen's background, as that screen leaves it in the table.
void ShowSaveScreenImage() {
    int32_t slot = AllocImageSlot();
    ASSERT_GT(slot, 0);
    ASSERT_TRUE(CreateBlankImage(&gImage[slot], 8, 8));
    gImage[slot].id = 115000;
}

TEST_F(SaveGameTest, LoadedGameHasThisRunsCloudPicturesAndNoSaveScreenImage) {
    ASSERT_NO_FATAL_FAILURE(StartImageTable());
    fs::create_directories(base / "dat" / "art");
    WriteCloudSheet(base / "dat" / "art" / "clouds8.bmp");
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
