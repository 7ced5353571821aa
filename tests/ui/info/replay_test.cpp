// The turn replay in the test's own process: the recorder's limits, the
// frame ranges past 32,767 samples, stepping within the tape, and playback
// writing the recorded flights into the tables and giving them back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/random.h"
#include "engine/tile_list.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/air/movement_pass.h"
#include "tests/ui/kit/screen_fixture.h"
#include "game/save/replay_buffers.h"
#include "ui/info/replay_playback.h"
#include "game/screen_calls.h"
#include "ui/map/map_overlays.h"

namespace {

// Every test starts with an empty tape: index, samples, messages and position are cleared. The
// recording flag lies in gReplayMinutes and is cleared with it, so a test that wants frames has to
// call StartReplayRecording first.
class ReplayTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::memset(&gReplayMinutes, 0, sizeof gReplayMinutes);
        std::memset(gReplayBuffer, 0, sizeof gReplayBuffer);
        std::memset(gMessageLog, 0, sizeof gMessageLog);
        gReplayFrame = 0;
        gReplayTime = 0;
        gPlaybackRunning = 0;
        gReplayMessageLevel = 2;
        gCurrentSide = 0;
    }
    void TearDown() override {
        // Also switches recording off, so that a later test in the same process does not go on
        // filling this tape.
        std::memset(&gReplayMinutes, 0, sizeof gReplayMinutes);
        ScreenTest::TearDown();
    }
    // Altitude is given in feet; the tape keeps it in steps of 500. The last two fields vary with
    // the flight number, so that neighbouring flights differ in them.
    static void Fly(int32_t f, int32_t x, int32_t y, int16_t side, uint16_t feet, int16_t type) {
        PlaceFlight(f, x, y, side);
        gFlight[f].altitude = feet;
        gFlight[f].planeType = type;
        gFlight[f].idLevel = uint8_t(f % 3);
        gFlight[f].taskDone = uint8_t(f % 2);
    }
    // Lets the next PlayReplayFrame draw whatever the throttle last saw.
    static void Play(bool advance, bool withMessages) {
        // Sets the time of the last frame one millisecond further back than the frame interval, so
        // calls that follow each other at once are not held back.
        gLastFrameTime = GetTickMs() - kReplayFrameMs - 1;
        PlayReplayFrame(advance, withMessages);
    }
};

TEST_F(ReplayTest, TicksRecordTheClockLightAndFlightsOnTheMapUpToTheLastFrame) {
    StartReplayRecording();
    Fly(0, 1000, 2000, 0, 15000, 7);
    Fly(2, 3000, 4000, 1, 20250, 9);
    // Lies between the two flights that are recorded. Samples are packed without gaps, so sample 1
    // must be flight 2, known by the number stored in it.
    PlaceFlight(1, 0, 500, 0); // not on the map
    gHour = 11;
    gMinute = 42;
    gDaylight = 73;
    static RandomGenerator before;
    // Copied after the flights are placed, so that only RecordReplayMinute runs between the copy
    // and the comparison.
    before.CopyStateFrom(gRandom);
    RecordReplayMinute();
    EXPECT_TRUE(gRandom.SameStateAs(before)) << "recording draws no chance";
    ASSERT_EQ(gReplayMinutes.frameCount, 1);
    // The hour sits above the low eight bits and the minute in them: 11:42 is 2,816 + 42 = 2,858.
    EXPECT_EQ(gReplayMinutes.frameTime[0], 11 * 256 + 42);
    EXPECT_EQ(gReplayMinutes.frameDaylight[0], 73);
    EXPECT_EQ(gReplayMinutes.positionCount, 2u);
    const ReplaySample& s = gReplayBuffer[1];
    EXPECT_EQ(s.flight, 2);
    EXPECT_EQ(s.x, 3000);
    EXPECT_EQ(s.y, 4000);
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(s.altitude, 40) << "20,250 feet in 500s, truncated";
    EXPECT_EQ(s.planeType, 9);
    EXPECT_EQ(s.idLevel, 2);

    // A frame with nobody in the air keeps its time and its range starts.
    gFlightCount = 0;
    gMinute = 43;
    RecordReplayMinute();
    ASSERT_EQ(gReplayMinutes.frameCount, 2);
    EXPECT_EQ(gReplayMinutes.frameTime[1], 11 * 256 + 43);
    // The second frame starts at 2, which is also the number of samples so far, so its range is
    // empty.
    EXPECT_EQ(gReplayMinutes.frameSampleStart[1], 2);

    // 1,440 ticks keep 1,439 frames; the rest record nothing.
    for (int32_t t = 2; t < 1500; t++)
        RecordReplayMinute();
    // With the two frames above, 1,500 ticks are offered. The frames kept have indexes 0 to 1438.
    EXPECT_EQ(gReplayMinutes.frameCount, 1439);
    EXPECT_EQ(gReplayMinutes.frameTime[1439], 0) << "the spare entry stays unwritten";
}

TEST_F(ReplayTest, NothingIsRecordedWhileRecordingIsOffAndANewDayEmptiesTheIndex) {
    Fly(0, 1000, 2000, 0, 15000, 7);
    RecordReplayMinute();
    RecordReplayMessage(1, -1, -1, "unheard");
    EXPECT_EQ(gReplayMinutes.frameCount, 0);
    EXPECT_EQ(gReplayMinutes.messageCount, 0u);
    // Marker values that show whether GetReplayTimeSpan writes to its arguments.
    uint16_t first = 7, last = 8;
    GetReplayTimeSpan(&first, &last);
    EXPECT_EQ(first, 7) << "left alone while off";

    EXPECT_TRUE(StartReplayRecording());
    gHour = 9;
    RecordReplayMinute();
    gHour = 10;
    RecordReplayMinute();
    RecordReplayMessage(1, -1, -1, "heard");
    GetReplayTimeSpan(&first, &last);
    EXPECT_EQ(first, 9 * 256);
    EXPECT_EQ(last, 10 * 256);
    // Starting again while already recording empties the index in the same way and leaves the flag
    // at 1.
    StartReplayRecording();
    EXPECT_EQ(gReplayMinutes.frameCount, 0);
    EXPECT_EQ(gReplayMinutes.positionCount, 0u);
    EXPECT_EQ(gReplayMinutes.messageCount, 0u);
    EXPECT_EQ(gReplayMinutes.recording, 1);
    // Recording is on but has no frame yet: now both times are written as 0, unlike the call made
    // while recording was off.
    GetReplayTimeSpan(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

// 900 flights over 50 ticks offer 45,000 samples to a buffer of 40,000. Frame 44 starts at 44 *
// 900 = 39,600 and gets flights 0 to 399; the later frames all start at 40,000 and hold nothing.
TEST_F(ReplayTest, SamplesPastTheBufferAreDroppedAndTheirFramesStillCounted) {
    StartReplayRecording();
    for (int32_t f = 0; f < 900; f++)
        Fly(f, 100 + f, 200 + f, int16_t(f % 2), 10000, 3);
    for (int32_t t = 0; t < 50; t++)
        RecordReplayMinute();
    EXPECT_EQ(gReplayMinutes.frameCount, 50);
    EXPECT_EQ(gReplayMinutes.positionCount, uint32_t(kReplaySamples));
    EXPECT_EQ(gReplayMinutes.frameSampleStart[44], 39600);
    EXPECT_EQ(gReplayMinutes.frameSampleStart[45], 40000) << "the 45th frame holds 400 of its 900";
    EXPECT_EQ(gReplayBuffer[kReplaySamples - 1].flight, 399);
    uint32_t first = 0, end = 0;
    ReplayFrameSamples(49, &first, &end);
    EXPECT_EQ(first, end) << "a full buffer's last frames are empty";
}

TEST_F(ReplayTest, MessagesAreCutTo119CharactersStoredLiterallyAndStopAt2400) {
    StartReplayRecording();
    const std::string longText(150, 'a');
    RecordReplayMessage(2, 500, 600, longText.c_str());
    // The percent signs would be taken for a format if the text were passed on as one, so they
    // must come back unchanged. The position -1, -1 is stored as given.
    RecordReplayMessage(3, -1, -1, "50% of %s lost");
    EXPECT_EQ(std::string(gMessageLog[0].text), longText.substr(0, 119));
    EXPECT_EQ(gMessageLog[0].x, 500);
    EXPECT_EQ(gMessageLog[0].level, 2);
    EXPECT_STREQ(gMessageLog[1].text, "50% of %s lost");
    EXPECT_EQ(gMessageLog[1].y, -1);
    for (int32_t m = 2; m < kReplayMessages; m++)
        RecordReplayMessage(1, -1, -1, "filler");
    // The message past the limit is dropped and does not replace the last one, which still reads
    // "filler".
    RecordReplayMessage(1, -1, -1, "one too many");
    EXPECT_EQ(gReplayMinutes.messageCount, uint32_t(kReplayMessages));
    EXPECT_STREQ(gMessageLog[kReplayMessages - 1].text, "filler");
}

// A day with many flights: frame starts above 32,767 still select their own
// samples, and playback puts each flight where its samples say.
TEST_F(ReplayTest, FramesPastSample32767PlayTheirOwnFlights) {
    StartReplayRecording();
    gPlaneType[3].picture = 57;
    // With 700 flights, frame 47 starts at 47 * 700 = 32,900, just above what a signed 16-bit
    // number can hold.
    for (int32_t f = 0; f < 700; f++)
        Fly(f, 1000 + f, 2000, 1, 9000, 3);
    for (int32_t t = 0; t < 50; t++) {
        // Each flight moves by 10 per frame, so a position found later tells which frame it came
        // from: x is 1000 + f + 10 * t.
        for (int32_t f = 0; f < 700; f++)
            gFlightPos[f].x = 1000 + f + 10 * t;
        gMinute = int16_t(t);
        RecordReplayMinute();
    }
    ASSERT_GT(gReplayMinutes.frameSampleStart[47], 32767);
    // The live positions are emptied, so whatever is found in them after playing must come from
    // the tape.
    std::memset(gFlightPos, 0, sizeof gFlightPos);
    gFlightCount = 0;
    // Has to exist before the first Play, since playback writes nothing into the tables without
    // it.
    const ReplayTablesGuard keep;
    gReplayFrame = 47;
    Play(true, false);
    EXPECT_EQ(gReplayFrame, 48);
    EXPECT_EQ(gReplayTime, 48);
    EXPECT_EQ(gFlightCount, 700u);
    EXPECT_EQ(gFlightPos[699].x, 1000 + 699 + 470);
    // The sample holds the plane type, 3; the map position gets that type's picture number, set to
    // 57 above.
    EXPECT_EQ(gFlightPos[0].typeCode, 57);
    EXPECT_EQ(gFlight[0].altitude, 9000);
    EXPECT_EQ(gFlight[5].legEndX, 1000 + 5 + 480) << "the leg ends at the next frame's position";
    // In frame 47 flight 5 stands at 1000 + 5 + 470 = 1475 and in frame 48 at 1485; the heading is
    // taken between the two.
    EXPECT_EQ(gFlightHeading[5].heading, GetHeading(1475, 2000, 1485, 2000));
    // The last frame has no next one: the leg ends where the flight is.
    gReplayFrame = 49;
    Play(true, false);
    EXPECT_EQ(gFlight[5].legEndX, gFlightPos[5].x);
    EXPECT_EQ(gReplayFrame, 50);
    gPlaybackRunning = 1;
    Play(true, false);
    EXPECT_EQ(gPlaybackRunning, 0) << "the end of the tape stops playback";
    EXPECT_EQ(gReplayFrame, 50);
}

struct StepCase {
    int32_t from, delta, to;
};
// Position 120, one past the last frame, is a valid place to stand: it is the end of the tape. The
// two extreme steps would overflow 32 bits if simply added to 50, so the limits must hold for them
// as well.
TEST_F(ReplayTest, StepsStayWithinTheTape) {
    StartReplayRecording();
    for (int32_t t = 0; t < 120; t++) {
        gMinute = int16_t(t % 60);
        gHour = int16_t(10 + t / 60);
        RecordReplayMinute();
    }
    const StepCase kCases[] = {{30, -100, 0}, {0, -1, 0},      {30, 10, 40},         {80, 100, 120},
                               {119, 1, 120}, {120, 100, 120}, {50, -2147483647, 0}, {50, 2147483647, 120}};
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.delta));
        gReplayFrame = c.from;
        // Reset before each step, so that a matching time can only have been set by StepReplay.
        gReplayTime = 0;
        StepReplay(c.delta);
        EXPECT_EQ(gReplayFrame, c.to);
        // No frame was recorded at 120, so there is no time to compare at the end of the tape.
        if (c.to < 120) {
            EXPECT_EQ(gReplayTime, gReplayMinutes.frameTime[c.to]);
        }
    }
}

// Playback borrows the live tables: outside the screen's guard it draws
// nothing, and the guard gives back the flights, the light and the view.
TEST_F(ReplayTest, PlaybackWritesTheTablesOnlyUnderTheGuardWhichRestoresThem) {
    StartReplayRecording();
    Fly(4, 5000, 6000, 1, 12000, 3);
    gDaylight = 90;
    RecordReplayMinute();
    RecordReplayMessage(1, 5000, 6000, "Raid sighted");
    // The state of the tables after the day: other flights, other light.
    Fly(4, 7000, 7100, 0, 3000, 8);
    // Flight 9 is not on the tape. Playing must clear it, and the guard must bring it back.
    Fly(9, 100, 200, 1, 500, 2);
    gDaylight = 40;
    gViewX = 123;
    gViewY = 77;
    gPrefs.word[24] = 1;
    // Whole tables are compared byte for byte afterwards, so a field the guard failed to restore
    // shows up even if no line here names it.
    auto flights = std::make_unique<Flight[]>(kFlightSlots);
    auto places = std::make_unique<FlightPos[]>(kFlightSlots);
    std::memcpy(flights.get(), gFlight, sizeof gFlight);
    std::memcpy(places.get(), gFlightPos, sizeof gFlightPos);
    FlightHeading headings[1000];
    std::memcpy(headings, gFlightHeading, sizeof headings);
    const PreferenceBlock prefs = gPrefs;

    Play(false, false);
    EXPECT_EQ(gFlightPos[4].x, 7000) << "no playback without the guard";
    EXPECT_EQ(gPlaybackRunning, 0);
    {
        const ReplayTablesGuard keep;
        // Preferences changed under the guard are given back too: the word was 1 before and must
        // be 1 again at the end.
        gPrefs.word[24] = 0;
        gReplayMessageLevel = 3;
        { const ReplayTablesGuard inner; } // a screen opened from the replay's leaves the tables to it
        EXPECT_EQ(gPrefs.word[24], 0);
        // The inner guard has ended by now, yet this call still plays. Only the end of the outer
        // guard closes the tables to playback.
        Play(false, true);
        EXPECT_EQ(gFlightPos[4].x, 5000);
        EXPECT_EQ(gFlightPos[9].x, 0) << "flights not in the frame are cleared";
        // The count is the highest flight number on the frame plus one, here 4 + 1, although only
        // a single flight was recorded.
        EXPECT_EQ(gFlightCount, 5u);
        EXPECT_EQ(gDaylight, 90);
        EXPECT_EQ(gReplayFrame, 0) << "no advance asked";
    }
    // The outer guard ended with the block above, so from here on everything must be as it was
    // when the copies were taken.
    EXPECT_EQ(std::memcmp(flights.get(), gFlight, sizeof gFlight), 0);
    EXPECT_EQ(std::memcmp(places.get(), gFlightPos, sizeof gFlightPos), 0);
    EXPECT_EQ(std::memcmp(headings, gFlightHeading, sizeof headings), 0);
    EXPECT_EQ(gFlightCount, 10u);
    EXPECT_EQ(gDaylight, 40);
    EXPECT_EQ(gViewX, 123);
    EXPECT_EQ(gViewY, 77);
    EXPECT_EQ(std::memcmp(&prefs, &gPrefs, sizeof prefs), 0);
}

} // namespace
