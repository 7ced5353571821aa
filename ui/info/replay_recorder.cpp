/*
 * Appends the action phase to the replay tape: each tick becomes a frame in the index with its run
 * of flight samples, while messages go to a separate log. The index keeps where each frame's runs
 * start, so both buffers grow in frame order. Nothing is kept unless the recording flag is set.
 */
#include "game/screen_calls.h"

#include <cstring>

#include "game/data/campaign_block.h"
#include "game/data/raids_flights.h"
#include "game/save/replay_buffers.h"

namespace {

// The flight's altitude in units of 500 feet, as the sample's byte holds it.
int8_t AltitudeByte(uint16_t feet) {
    const int32_t units = feet / 500;
    // 24,700 feet gives 49; from 63,500 feet up the byte stays at 127.
    return int8_t(units > 127 ? 127 : units);
}

} // namespace

void RecordReplayMinute() {
    ReplayIndex& r = gReplayMinutes;
    if (!r.recording || r.frameCount < 0 || r.frameCount >= kReplayFrames - 1) return;
    const int32_t f = r.frameCount;
    r.frameTime[f] = uint16_t(uint16_t(gHour) << 8 | uint16_t(gMinute & 0xff));
    r.frameSampleStart[f] = uint16_t(r.positionCount);
    // Messages logged from here until the next frame is recorded fall to frame f.
    r.frameMessageStart[f] = uint16_t(r.messageCount);
    r.frameDaylight[f] = uint8_t(gDaylight);
    const uint32_t flights = gFlightCount < uint32_t(kFlightSlots) ? gFlightCount : uint32_t(kFlightSlots);
    uint32_t n = r.positionCount;
    for (uint32_t i = 0; i < flights && n < uint32_t(kReplaySamples); i++) {
        const FlightPos& p = gFlightPos[i];
        // Skipped flights make a sample's place differ from its table slot, so s.flight keeps the
        // slot.
        if (p.x <= 0 || p.y <= 0) continue;
        const Flight& fl = gFlight[i];
        ReplaySample& s = gReplayBuffer[n++];
        s.x = p.x;
        s.y = p.y;
        s.planeType = fl.planeType;
        s.flight = int16_t(i);
        s.idLevel = fl.idLevel;
        s.side = int8_t(p.side & 0xff);
        s.hidden = p.hidden;
        s.altitude = AltitudeByte(fl.altitude);
        s.taskDone = fl.taskDone;
    }
    r.positionCount = n;
    r.frameCount = int16_t(f + 1);
}

void RecordReplayMessage(int32_t level, int32_t x, int32_t y, const char* text) {
    ReplayIndex& r = gReplayMinutes;
    if (!r.recording || r.messageCount >= uint32_t(kReplayMessages)) return;
    ReplayMessage& m = gMessageLog[r.messageCount];
    m.x = x;
    m.y = y;
    m.level = level;
    // One byte is held back for the NUL; null text is logged as an empty message.
    const size_t keep = text ? strnlen(text, sizeof m.text - 1) : 0;
    std::memcpy(m.text, text ? text : "", keep);
    m.text[keep] = '\0';
    r.messageCount += 1;
}
