// The replay recorder's stores: frame index, flight samples and message log.
// Their layouts are part of the saved game (records 46, 47 and 48).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kReplayFrames = 1440; // at most 1439 are written
constexpr int32_t kReplaySamples = 40000;
constexpr int32_t kReplayMessages = 2400;

struct ReplayIndex {
    uint32_t positionCount;                    // samples written, 0..40000
    uint32_t messageCount;                     // messages written, 0..2400
    int16_t frameCount;                        // 0..1439
    uint16_t frameTime[kReplayFrames];         // hour x 256 + minute
    uint16_t frameMessageStart[kReplayFrames]; // messageCount when the frame was taken
    uint16_t frameSampleStart[kReplayFrames];  // positionCount when the frame was taken
    uint8_t frameDaylight[kReplayFrames];
    uint8_t recording; // 1 = recording is on and a replay exists
    uint8_t reserved;
};
static_assert(offsetof(ReplayIndex, frameTime) == 10 && offsetof(ReplayIndex, frameMessageStart) == 2890);
static_assert(offsetof(ReplayIndex, frameSampleStart) == 5770 &&
              offsetof(ReplayIndex, frameDaylight) == 8650);
static_assert(offsetof(ReplayIndex, recording) == 10090);
static_assert(sizeof(ReplayIndex) == 10092);

struct ReplaySample {
    int32_t x, y;
    int16_t planeType;
    int16_t flight;
    uint8_t idLevel;
    int8_t side;
    uint8_t hidden;
    int8_t altitude; // feet / 500
    uint8_t taskDone;
    uint8_t reserved[3];
};
static_assert(offsetof(ReplaySample, taskDone) == 16 && sizeof(ReplaySample) == 20);

struct ReplayMessage {
    int32_t x, y; // -1 when the message has no map position
    int32_t level;
    char text[120];
};
static_assert(sizeof(ReplayMessage) == 132);

extern ReplayIndex gReplayMinutes;
extern ReplaySample gReplayBuffer[kReplaySamples];
extern ReplayMessage gMessageLog[kReplayMessages];
static_assert(sizeof(gReplayBuffer) == 800000 && sizeof(gMessageLog) == 316800);

// Empties the index, which also switches recording off. The samples and
// messages stay: a new recording overwrites them from their start.
void ClearReplayBuffers();
// Clears the previous day's replay when recording is on, then records.
bool StartReplayRecording();
// The clock of the first and the last recorded frame (0 and 0 with none);
// both left alone while recording is off.
void GetReplayTimeSpan(uint16_t* first, uint16_t* last);
