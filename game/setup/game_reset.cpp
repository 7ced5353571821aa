#include "game/setup/game_reset.h"

#include "game/setup/campaign_setup.h"

#include <cstring>

#include "engine/heap.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/save/save_block_table.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"
#include "game/save/player_handles.h"
#include "game/save/replay_buffers.h"

namespace {

template <typename T> void Clear(T& block) {
    ZeroFill(static_cast<void*>(&block), sizeof block);
}

// The raw column files of the last import: a later import of a set that
// cannot be read must not find the previous game's files there.
void ClearImportAreas() {
    struct Area {
        char letter;
        uint32_t size;
    };
    static constexpr Area kAreas[] = {
        {'l', kLocationFileSize}, {'g', kGroupFileSize}, {'a', kPlaneTypeFileSize},   {'d', kDeviceFileSize},
        {'h', kAceFileSize},      {'p', kPilotFileSize}, {'v', kScenarioFileAreaSize}};
    for (const Area& a : kAreas)
        if (uint8_t* p = ScenarioArea(a.letter)) ZeroFill(p, a.size);
    // Written by the 1943/44 load only; a 1940/41 game must not inherit them.
    gScenarioSetupWords[0] = gScenarioSetupWords[1] = 0;
}

} // namespace

void ForgetTableCaches() {
    ForgetPlaneTableTops();
    ForgetMarkerTableTop();
    ForgetCloudCells();
    ForgetLocationLayout();
}

void ClearRecordTables() {
    const uint8_t multiplayMode = gMultiplayMode;
    Clear(gCampaignBlock);
    gMultiplayMode = multiplayMode;

    if (gPlane) ZeroFill(static_cast<void*>(gPlane), sizeof(Plane) * kPlaneSlots);
    if (gPilot) ZeroFill(static_cast<void*>(gPilot), sizeof(Pilot) * kPilotSlots);
    gPlaneHint = 0;
    ForgetTableCaches();

    Clear(gFlightPos);
    Clear(gFlightPosPrev);
    Clear(gLocationPos);
    Clear(gHQDoctrine);
    Clear(gLocation);
    Clear(gMarker);
    Clear(gGroup);
    Clear(gAce);
    Clear(gDevice);
    Clear(gSaveReservedBlocks);
    Clear(gPlaneType);
    Clear(gRaid);
    Clear(gFlight);

    gMarkerCount = 0;
    gFlightCount = 0;
    gLocationCount = 0;
    gPlaneCount = 0;
    gSaveReservedWord = 0;
    gPilotCount = 0;
}

void ResetGameData() {
    ClearRecordTables();
    Clear(gSurnameUse);
    Clear(gCloudCell);
    Clear(gZoneCloudCount);
    ForgetTableCaches();
    Clear(gReplayBuffer);
    // The frame index goes with the buffers it indexes.
    Clear(gReplayMinutes);
    Clear(gMessageLog);
    Clear(gLocalUserHandles);
    Clear(gPlayerHandles);
    gEndGameReview = 0;
    // Only the 1943/44 set-ups narrow the map; a later 1940/41 game must find
    // it whole again.
    gMapBounds = {};
    // Only the 1943/44 scenarios set it; a later game must not start from it.
    gStartAttackerPoints = 0;
    // The cloud cadence counts ticks from the first day of each game.
    gTickCount = 0;

    ResetStratMap();
    Clear(gProductionLine);
    Clear(gGroupPlaneIndex);
    ClearImportAreas();
}
