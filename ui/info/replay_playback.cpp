#include "ui/info/replay_playback.h"

#include <cstring>

#include "engine/display.h"
#include "engine/present.h"
#include "engine/image_load.h"
#include "engine/image_table.h"
#include "engine/text_draw.h"
#include "engine/tile_list.h"
#include "game/data/map_geometry.h"
#include "game/data/campaign_block.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/screen_kit.h"
#include "game/save/replay_buffers.h"
#include "ui/map/map_icons.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

int32_t gReplayFrame = 0;
uint16_t gReplayTime = 0;
uint8_t gPlaybackRunning = 0;
uint8_t gPlaybackStopRequest = 0;
uint32_t gLastFrameTime = 0;
int16_t gReplayMessageLevel = 2;

namespace {

constexpr int32_t kMaskArt = 143999;
constexpr int32_t kClockX = 50, kClockY = 654;

// What playback overwrites, kept by the one live guard.
struct Kept {
    Flight flight[kFlightSlots];
    FlightPos pos[kFlightSlots];
    FlightHeading heading[1000];
    FlightSprite sprite[kFlightSprites];
    uint32_t flightCount;
    int16_t daylight;
    int32_t viewX, viewY;
    uint32_t zoomLevel;
    int32_t viewScale;
    PreferenceBlock prefs;
    // The live map's boxes: playback marks each message's place with its own.
    MapBox boxes[kMapOverlaySlots];
};
Kept gKept;
bool gGuarded = false;

void ClearFlightPositions() {
    std::memset(gFlightPos, 0, sizeof gFlightPos);
    gFlightCount = 0;
}

void DrawClock() {
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        if (FindImage(kMaskArt) < 1) LoadImageFile("blackmask.bmp", kMaskArt, int32_t(RGB_MAGENTA));
    }
    DrawStripIcon(kMaskArt, kClockX, kClockY);
    PrintAt(kClockX, kClockY, "Time: %-2.2d:%2.2d%4454@", int32_t(gReplayTime >> 8),
            int32_t(gReplayTime & 0xff));
}

// Where each flight of frame f first stands, -1 none.
void FirstSampleOfFlights(int32_t f, int32_t (&at)[kFlightSlots]) {
    for (int32_t& a : at)
        a = -1;
    if (f < 0 || f >= gReplayMinutes.frameCount) return;
    uint32_t first = 0, end = 0;
    ReplayFrameSamples(f, &first, &end);
    for (uint32_t s = first; s < end; s++) {
        const int32_t i = gReplayBuffer[s].flight;
        if (IsFlightIndex(i) && at[i] < 0) at[i] = int32_t(s);
    }
}

void ShowFrameMessages(int32_t f) {
    uint32_t first = 0, end = 0;
    ReplayFrameMessages(f, &first, &end);
    for (uint32_t m = first; m < end; m++) {
        const ReplayMessage& msg = gMessageLog[m];
        if (msg.level <= gReplayMessageLevel) {
            if (msg.x > 0) {
                ClearMapBoxes();
                AddMapBox(msg.x, msg.y, 0x111111, 20);
                AddMapBox(msg.x, msg.y, 0xffffff, 19);
                CenterMap(gCurrentSide, 1, msg.x, msg.y);
            }
            char text[sizeof msg.text];
            std::memcpy(text, msg.text, sizeof text);
            text[sizeof text - 1] = '\0';
            ShowMessageIfLevel(0, "%s", text);
        }
        PollInputTick();
    }
}

} // namespace

ReplayTablesGuard::ReplayTablesGuard() {
    if (gGuarded) return;
    owner_ = true;
    std::memcpy(gKept.flight, gFlight, sizeof gKept.flight);
    std::memcpy(gKept.pos, gFlightPos, sizeof gKept.pos);
    std::memcpy(gKept.heading, gFlightHeading, sizeof gKept.heading);
    std::memcpy(gKept.sprite, gFlightSprite, sizeof gKept.sprite);
    gKept.flightCount = gFlightCount;
    gKept.daylight = gDaylight;
    gKept.viewX = gViewX;
    gKept.viewY = gViewY;
    gKept.zoomLevel = gZoomLevel;
    gKept.viewScale = gViewScale;
    gKept.prefs = gPrefs;
    std::memcpy(gKept.boxes, gMapBoxes, sizeof gKept.boxes);
    gGuarded = true;
}

ReplayTablesGuard::~ReplayTablesGuard() {
    if (!owner_) return;
    std::memcpy(gFlight, gKept.flight, sizeof gKept.flight);
    std::memcpy(gFlightPos, gKept.pos, sizeof gKept.pos);
    std::memcpy(gFlightHeading, gKept.heading, sizeof gKept.heading);
    std::memcpy(gFlightSprite, gKept.sprite, sizeof gKept.sprite);
    gFlightCount = gKept.flightCount;
    gDaylight = gKept.daylight;
    gViewX = gKept.viewX;
    gViewY = gKept.viewY;
    gZoomLevel = gKept.zoomLevel;
    gViewScale = gKept.viewScale;
    gPrefs = gKept.prefs;
    ClearMapBoxes();
    for (const MapBox& b : gKept.boxes)
        if (b.x > 0) AddMapBox(b.x, b.y, b.colour, b.size);
    gMapCacheKey = uint32_t(-1);
    gPlaybackRunning = 0;
    gGuarded = false;
}

void ReplayFrameSamples(int32_t f, uint32_t* first, uint32_t* end) {
    const ReplayIndex& r = gReplayMinutes;
    const uint32_t count =
        r.positionCount < uint32_t(kReplaySamples) ? r.positionCount : uint32_t(kReplaySamples);
    *first = *end = 0;
    if (f < 0 || f >= r.frameCount || f >= kReplayFrames) return;
    // The starts are unsigned: a day past 32,767 samples reads on.
    *first = r.frameSampleStart[f];
    *end = f + 1 < r.frameCount ? uint32_t(r.frameSampleStart[f + 1]) : count;
    if (*end > count) *end = count;
    if (*first > *end) *first = *end;
}

void ReplayFrameMessages(int32_t f, uint32_t* first, uint32_t* end) {
    const ReplayIndex& r = gReplayMinutes;
    const uint32_t count =
        r.messageCount < uint32_t(kReplayMessages) ? r.messageCount : uint32_t(kReplayMessages);
    *first = *end = 0;
    if (f < 0 || f >= r.frameCount || f >= kReplayFrames) return;
    *first = r.frameMessageStart[f];
    *end = f + 1 < r.frameCount ? uint32_t(r.frameMessageStart[f + 1]) : count;
    if (*end > count) *end = count;
    if (*first > *end) *first = *end;
}

void StartPlayback() {
    gPlaybackRunning = 1;
}

void StopPlayback() {
    gPlaybackRunning = 0;
}

void PlayReplayFrame(bool advance, bool withMessages) {
    const ReplayIndex& r = gReplayMinutes;
    if (!r.recording || gReplayFrame >= r.frameCount || gReplayFrame < 0 || !gGuarded) {
        StopPlayback();
        return;
    }
    if (GetTickMs() - gLastFrameTime <= kReplayFrameMs) return;
    const int32_t f = gReplayFrame;
    gDaylight = r.frameDaylight[f];
    ClearFlightPositions();
    static int32_t next[kFlightSlots];
    FirstSampleOfFlights(f + 1, next);
    uint32_t first = 0, end = 0;
    ReplayFrameSamples(f, &first, &end);
    for (uint32_t n = first; n < end; n++) {
        const ReplaySample& s = gReplayBuffer[n];
        const int32_t i = s.flight;
        if (!IsFlightIndex(i)) continue;
        if (uint32_t(i) + 1 > gFlightCount) gFlightCount = uint32_t(i) + 1;
        FlightPos& p = gFlightPos[i];
        p.x = s.x;
        p.y = s.y;
        p.side = s.side;
        p.hidden = s.hidden;
        p.typeCode = s.planeType >= 0 && s.planeType < kPlaneTypeSlots ? gPlaneType[s.planeType].picture : 0;
        Flight& fl = gFlight[i];
        // The map draws a flight by its type's symbol, and only while it has planes.
        fl.planeType = s.planeType;
        if (fl.planeCount <= 0) fl.planeCount = 1;
        fl.altitude = uint16_t(s.altitude * 500);
        fl.idLevel = s.idLevel;
        fl.taskDone = s.taskDone;
        const ReplaySample& to = next[i] >= 0 ? gReplayBuffer[next[i]] : s;
        fl.legEndX = to.x;
        fl.legEndY = to.y;
        gFlightHeading[i].heading = GetHeading(s.x, s.y, to.x, to.y);
        SelectFlightSprite(i);
        PollInputTick();
    }
    DrawClock();
    DrawMap(gCurrentSide, 0, 0);
    UpdateScreen();
    if (withMessages) ShowFrameMessages(f);
    if (advance) {
        gReplayFrame = f + 1;
        gReplayTime = gReplayFrame < r.frameCount ? r.frameTime[gReplayFrame] : gReplayTime;
    }
    gLastFrameTime = GetTickMs();
}

void StepReplay(int32_t delta) {
    const int32_t frames = gReplayMinutes.frameCount > 0 ? gReplayMinutes.frameCount : 0;
    int64_t to = int64_t(gReplayFrame) + delta;
    if (to < 0) to = 0;
    if (to > frames) to = frames;
    gReplayFrame = int32_t(to);
    if (gReplayFrame < frames) gReplayTime = gReplayMinutes.frameTime[gReplayFrame];
}

void OnStopPlayback(int32_t) {
    gPlaybackStopRequest = 1;
    ShowMessage(1, "Playback will stop shortly%4428@");
}
