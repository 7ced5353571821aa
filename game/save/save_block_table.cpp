/*
 * Lists the memory blocks that make up a saved game and answers two questions about them: which
 * row holds an id, and how many bytes a row saves now. SaveGame and LoadGame hand the same table
 * to the archive code, so one list fixes both what is written and where it is copied back. The
 * checks a load makes before copying find their values by id through FindSaveBlock. The rows hold
 * addresses of live globals, so a load overwrites the running game in place.
 */
#include "game/save/save_block_table.h"

#include "game/data/campaign_block.h"
#include "game/setup/campaign_setup.h"
#include "game/setup/data_set.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/save/save_game.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_state/map_picking.h"
#include "game/screen_calls.h"
#include "game/screen_state/map_view_state.h"
#include "game/save/player_handles.h"
#include "game/save/replay_buffers.h"

uint32_t gSaveReservedWord;
// The multiplier for row 24: at zero that row saves 0 bytes. CheckSaveValues refuses a staged
// count above 50000, which is 800000 / 16.
uint32_t gSaveReservedCount;
uint8_t gSaveReservedRecords[800000];
uint8_t gSaveReservedBlocks[2][1000];

// Every block's memory must hold its row's maxSize: a load copies up to it.
static_assert(sizeof(gSaveHeader) == 3000 && sizeof(gCampaignBlock) == 15724);
static_assert(sizeof(gViewX) == 4 && sizeof(gViewY) == 4 && sizeof(gMapScale) == 4);
static_assert(sizeof(gFlightCount) == 4 && sizeof(gLocationCount) == 4 && sizeof(gPlaneCount) == 4);
static_assert(sizeof(gPickFlightCount) == 4 && sizeof(gPickLocationCount) == 4 && sizeof(gPilotCount) == 4);
static_assert(sizeof(gDetectedRaidNo) == 2 && sizeof(gMapBounds) == 16 && sizeof(gTickCount) == 4);
static_assert(sizeof(gFlightPos) == 20000 && sizeof(gLocationPos) == 120000 && sizeof(gLocation) == 1776000);
static_assert(sizeof(gGroup) == 512000 && sizeof(gAce) == 96000);
// Pilots and planes are allocated at start-up, so their size is element size times slots; it must
// match the figures typed into rows 22 and 23.
static_assert(sizeof(Pilot) * kPilotSlots == 4400000 && sizeof(Plane) * kPlaneSlots == 4200000);
static_assert(sizeof(gRaid) == 644000 && sizeof(gFlight) == 324000 && sizeof(gHQDoctrine) == 3192000);
static_assert(sizeof(gMarker) == 560000 && sizeof(gDevice) == 123000 && sizeof(gPlaneType) == 80000);
static_assert(sizeof(gDataSet43) == 2 && sizeof(gScenarioSetupWords) == 8);
static_assert(sizeof(gCloudFieldWidth) == 4 && sizeof(gCloudFieldHeight) == 4 && sizeof(gTimeStep) == 2);
static_assert(sizeof(gStartAttackerPoints) == 4 && sizeof(gShownWeatherZone) == 2 &&
              sizeof(gControlMode) == 2);
static_assert(sizeof(gZoneCloudCount) == 24 && sizeof(gCloudCell) == 50400 && sizeof(gSidePrefs) == 808);
static_assert(sizeof(gPlayerHandles) == 264 && sizeof(gReplayMinutes) == 10092);
static_assert(sizeof(gReplayBuffer) == 800000 && sizeof(gMessageLog) == 316800);
static_assert(sizeof(gEndGameReview) == 1 && sizeof(gProductionLine) == 5000 &&
              sizeof(gScenarioFile) == 268248);

// A fixed-size row: no count, and the same sizeof as size and limit. The block must be the array
// or object itself, since a pointer would give the pointer's own size; rows 22 and 23 are
// therefore written out.
#define KSV_ROW(id, block)                                                                                   \
    { id, int32_t(sizeof(block)), 0, int32_t(sizeof(block)), nullptr, &(block) }

// Rows past the last one listed are zero-filled, so their id 0 marks them empty. Row 38 puts the
// description among the data too, which is how a full load refills gSaveHeader. Row 18 names a
// count, but its size of 120000 takes precedence.
SaveBlock SaveBlockTable[kSaveBlockRows] = {
    KSV_ROW(38, gSaveHeader),
    KSV_ROW(1, gCampaignBlock),
    KSV_ROW(2, gViewX),
    KSV_ROW(3, gViewY),
    KSV_ROW(4, gMapScale),
    KSV_ROW(5, gFlightCount),
    KSV_ROW(6, gLocationCount),
    KSV_ROW(7, gPlaneCount),
    {0, 0, 0, 0, nullptr, nullptr},
    KSV_ROW(9, gPickFlightCount),
    KSV_ROW(10, gPickLocationCount),
    KSV_ROW(11, gSaveReservedWord),
    KSV_ROW(12, gPilotCount),
    KSV_ROW(13, gDetectedRaidNo),
    KSV_ROW(14, gMapBounds),
    KSV_ROW(15, gTickCount),
    KSV_ROW(16, gSaveReservedCount),
    {17, 20000, 20, 20000, nullptr, gFlightPos},
    {18, 120000, 20, 120000, &gLocationCount, gLocationPos},
    KSV_ROW(19, gLocation),
    KSV_ROW(20, gGroup),
    KSV_ROW(21, gAce),
    {22, 4400000, 88, 4400000, nullptr, nullptr},
    {23, 4200000, 84, 4200000, nullptr, nullptr},
    {24, 0, 16, 800000, &gSaveReservedCount, gSaveReservedRecords},
    {25, 1000, 0, 1000, nullptr, gSaveReservedBlocks[0]},
    {26, 1000, 0, 1000, nullptr, gSaveReservedBlocks[1]},
    KSV_ROW(27, gRaid),
    {28, 324000, 324, 324000, nullptr, gFlight},
    KSV_ROW(29, gHQDoctrine),
    KSV_ROW(30, gMarker),
    KSV_ROW(31, gDevice),
    KSV_ROW(32, gPlaneType),
    KSV_ROW(33, gDataSet43),
    KSV_ROW(34, gScenarioSetupWords[0]),
    KSV_ROW(35, gScenarioSetupWords[1]),
    KSV_ROW(36, gCloudFieldWidth),
    KSV_ROW(37, gCloudFieldHeight),
    KSV_ROW(39, gTimeStep),
    KSV_ROW(40, gStartAttackerPoints),
    KSV_ROW(41, gShownWeatherZone),
    KSV_ROW(42, gControlMode),
    KSV_ROW(43, gZoneCloudCount),
    KSV_ROW(44, gCloudCell),
    KSV_ROW(45, gSidePrefs),
    // The second id 49 (the map bounds again, below) never loads: the first
    // record of an id wins, and the bounds come back with id 14.
    KSV_ROW(49, gPlayerHandles),
    KSV_ROW(46, gReplayMinutes),
    KSV_ROW(47, gReplayBuffer),
    KSV_ROW(48, gMessageLog),
    KSV_ROW(49, gMapBounds),
    KSV_ROW(50, gEndGameReview),
    KSV_ROW(51, gProductionLine),
    KSV_ROW(52, gScenarioFile),
};

#undef KSV_ROW

// Takes the first match, so 49 finds gPlayerHandles, not the later gMapBounds row. Id 0 would
// match the empty row at index 8.
int32_t FindSaveBlock(int32_t id) {
    for (int32_t i = 0; i < kSaveBlockRows; i++)
        if (SaveBlockTable[i].id == id) return i;
    // Staged and StagedTable test for this before indexing the table.
    return -1;
}

// A size of 1 or more wins over the count. For row 24, a count of 3 gives 3 x 16 = 48 bytes. The
// product is taken in 64 bits because a damaged 32-bit count times 16 could wrap to a small,
// plausible length. Neither maxSize nor a null data address is looked at here.
int64_t SaveBlockBytes(const SaveBlock& row) {
    if (row.size >= 1) return row.size;
    if (!row.count || row.elementSize <= 0) return 0;
    return int64_t(*row.count) * row.elementSize;
}
