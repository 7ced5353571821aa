// Which flights each screen marks with an outlined symbol, and in which colour.
#include <vector>

#include "tests/ui/map/map_fixture.h"
#include "ui/kit/screen_art.h"
#include "ui/map/flight_marks.h"

namespace {
// One past the last flight that SetUp places, so a loop from 1 up to it visits flights 1 to 6.
constexpr int32_t kFlights = 7;

class FlightMarksTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        gScreenMode = 0;
        // 1 intercepting and 2 patrolling (its task done), both with a
        // patrol point; 3 going home and 4 on another mission, neither with
        // one; 5 a raid on its way, 6 a raid whose task is done.
        Defender(1, MISSION_INTERCEPT, true, false);
        Defender(2, MISSION_PATROL, true, true);
        Defender(3, MISSION_RETURNING, false, false);
        Defender(4, MISSION_BOMBING, false, false);
        Attacker(5, false);
        Attacker(6, true);
    }
    // The last screen mode a test sets, such as 12, must not carry over to the tests that follow.
    void TearDown() override {
        gScreenMode = 0;
        MapTest::TearDown();
    }
    // Without a patrol point the coordinates keep the zeros that MapTest::SetUp wrote, and zero
    // counts as no point.
    static void Defender(int32_t f, uint16_t mission, bool patrolPoint, bool done) {
        gFlightPos[f] = FlightPos{100, 100, 1, 0, 0};
        gFlight[f].missionType = mission;
        gFlight[f].taskDone = done;
        if (patrolPoint) {
            gFlight[f].patrolX = 90;
            gFlight[f].patrolY = 80;
        }
    }
    // Raids carry the same mission as flight 4, so only the side explains why flight 5 has mark 1
    // and flight 4 has none.
    static void Attacker(int32_t f, bool done) {
        gFlightPos[f] = FlightPos{200, 100, 0, 0, 0};
        gFlight[f].missionType = MISSION_BOMBING;
        gFlight[f].taskDone = done;
    }
    // Entry n belongs to flight n + 1, the order in which the cases list their marks.
    static std::vector<int32_t> Marks() {
        std::vector<int32_t> out;
        for (int32_t f = 1; f < kFlights; f++)
            out.push_back(FlightMarkForScreen(f, 1));
        return out;
    }
};

// FlightMark is asked with both preferences at zero and still gives marks, so it depends on the
// flight alone; the screen's choice comes on top in FlightMarkForScreen. Ids outside the table, -1
// and kFlightSlots, give -1 like a flight without a mark.
TEST_F(FlightMarksTest, EachFlightHasTheMarkOfItsTask) {
    EXPECT_EQ(FlightMark(1), 2);
    EXPECT_EQ(FlightMark(2), 4);
    EXPECT_EQ(FlightMark(3), 3);
    EXPECT_EQ(FlightMark(4), -1);
    EXPECT_EQ(FlightMark(5), 1);
    EXPECT_EQ(FlightMark(6), 0);
    EXPECT_EQ(FlightMark(-1), -1);
    EXPECT_EQ(FlightMark(kFlightSlots), -1);
}

TEST_F(FlightMarksTest, TheScreenDecidesWhichFlightsAreMarked) {
    struct Case {
        const char* what;
        uint32_t screen;
        int32_t attackerWord, defenderWord;
        std::vector<int32_t> marks; // flights 1..6
    };
    // The pick screens give the same marks with the preferences on or off. Flight 2 drops out of
    // the recall pick because its task is done, yet stays in the patrol picks, where flight 3
    // drops out for want of a point.
    const Case cases[] = {
        {"the map with both preferences off", 0, 0, 0, {-1, -1, -1, -1, -1, -1}},
        {"the attacker's flights by word 4", 0, 1, 0, {-1, -1, -1, -1, 1, 0}},
        {"the defender's flights by word 5", 0, 0, 2, {2, 4, 3, -1, -1, -1}},
        {"another screen follows the preferences", 14, 1, 1, {2, 4, 3, -1, 1, 0}},
        {"recall pick: defenders on their task", 10, 0, 0, {2, -1, 3, -1, -1, -1}},
        {"recall pick, preferences on", 10, 1, 1, {2, -1, 3, -1, -1, -1}},
        {"patrol pick: defenders with a patrol point", 11, 0, 0, {2, 4, -1, -1, -1, -1}},
        {"move-patrol pick, preferences on", 12, 1, 1, {2, 4, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gScreenMode = c.screen;
        gPrefs.word[4] = c.attackerWord;
        gPrefs.word[5] = c.defenderWord;
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(FlightMarksTest, APatrolPointOffTheMapIsNoPatrolPoint) {
    gScreenMode = 11;
    // One zero coordinate is enough: patrolX is still 90, and flight 2 loses the mark 4 it has on
    // this screen otherwise.
    gFlight[2].patrolY = 0;
    EXPECT_EQ(FlightMarkForScreen(2, 1), -1);
    EXPECT_EQ(FlightMarkForScreen(kFlightSlots, 1), -1);
}
} // namespace
