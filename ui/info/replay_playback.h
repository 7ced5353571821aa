// Playing the recorded action phase back on the strategic map. A frame is
// drawn by writing its samples into the flight tables, so playback runs only
// inside a ReplayTablesGuard, which gives the tables back as they were.
#pragma once

#include <cstdint>

extern int32_t gReplayFrame; // the frame to show next; frameCount is the end of the tape
extern uint16_t gReplayTime; // the clock shown, hour x 256 + minute
extern uint8_t gPlaybackRunning;
extern uint8_t gPlaybackStopRequest; // set by the Stop button, acted on by the screen's loop
extern uint32_t gLastFrameTime;      // ms clock when the last frame was drawn
extern int16_t gReplayMessageLevel;  // which messages playback shows, 0..3

constexpr uint32_t kReplayFrameMs = 100;

// Keeps what playback writes (the flight tables, headings and symbols, the daylight,
// the map view and the preferences) and puts it back when it goes; playback
// draws frames only while one exists.
class ReplayTablesGuard {
  public:
    ReplayTablesGuard();
    ~ReplayTablesGuard();
    ReplayTablesGuard(const ReplayTablesGuard&) = delete;
    ReplayTablesGuard& operator=(const ReplayTablesGuard&) = delete;

  private:
    bool owner_ = false; // a guard made inside another leaves the tables to it
};

void StartPlayback();
void StopPlayback();
// Draws frame gReplayFrame, at most one frame per kReplayFrameMs; advance
// moves on to the next frame, withMessages shows the frame's messages. At
// the end of the tape, or with no recording, it stops the playback.
void PlayReplayFrame(bool advance, bool withMessages);
// Moves by delta frames within 0..frameCount.
void StepReplay(int32_t delta);
// The Stop Playback button's click.
void OnStopPlayback(int32_t id);

// The samples and the messages of frame f: [first, end).
void ReplayFrameSamples(int32_t f, uint32_t* first, uint32_t* end);
void ReplayFrameMessages(int32_t f, uint32_t* first, uint32_t* end);
