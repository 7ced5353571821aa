// The interceptions of both games as the action minute runs them: raid flights read from the live
// flight slots, and what is read of the units once a call, give what a scan of every slot and of
// every unit gives.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

class InterceptMinuteTest : public InterceptionTest {
  protected:
    // Two day raids: one led by flight 1 with the lowest slot, one with its flights at the top
    // slots; three fighter squadrons on short alert within reach of both.
    void SetUpYear(int16_t year) {
        InterceptionTest::SetUp();
        gYear = year;
        gGameSelect = year > 42 ? 1 : 0;
        gDataSet43 = year > 42 ? 1 : 0;
        RaidFrom(1, 1, 700, 100);
        Raider(1, 1, 700, 400, 8);
        RaidFrom(3, 3, 760, 100);
        Raider(3, 3, 750, 400, 2).detection = 0;
        Raider(998, 3, 760, 410, 10);
        Raider(999, 3, 765, 410, 6, MISSION_CLOSE_ESCORT, kAttackerGroup + 1);
        for (int32_t g : {5, 6, 7})
            Fighters(g, kFighter, 15 + g, static_cast<int16_t>(680 + 10 * g), 440, 12);
    }
    static constexpr int16_t kYears[] = {40, 43};

    struct Outcome {
        std::vector<int32_t> flightOf, leaderOf;
        std::vector<uint16_t> links;
        std::vector<int16_t> interceptors;
        uint32_t nextDraw;
        bool operator==(const Outcome&) const = default;
    };
    static Outcome Read() {
        Outcome o;
        for (int32_t g : {5, 6, 7}) {
            const int32_t f = FlightOf(g);
            o.flightOf.push_back(f);
            o.leaderOf.push_back(f >= 0 ? gFlight[f].leader : -1);
        }
        for (int32_t i : {1, 998, 999})
            o.links.push_back(gFlight[i].interceptLink);
        for (int32_t r : {1, 3})
            o.interceptors.push_back(gRaid[r].interceptorCount);
        o.nextDraw = static_cast<uint32_t>(Random(1u << 30));
        return o;
    }
};

TEST_F(InterceptMinuteTest, TheLiveSlotsGiveWhatAScanOfEverySlotGives) {
    RandomGenerator start;
    CloneGameRandom(start);
    for (const int16_t year : kYears) {
        std::optional<Outcome> scanned;
        for (const bool live : {false, true}) {
            SCOPED_TRACE(year * 10 + live);
            SetUpYear(year);
            gRandom.CopyStateFrom(start);
            std::optional<LiveFlightScope> scope;
            if (live) {
                scope.emplace();
                ASSERT_NE(LiveFlightSlots(), nullptr);
            }
            AIInterceptRaids();
            const Outcome o = Read();
            if (!live) {
                // The fixture is worth comparing only if groups went after both raids.
                EXPECT_NE(o.interceptors[0], 0);
                EXPECT_NE(o.interceptors[1], 0);
                scanned = o;
            } else {
                EXPECT_TRUE(o == *scanned);
            }
        }
    }
}

// What an interception reads of a unit holds within a call only: the next call reads the unit,
// its command, its type and its pilots again.
TEST_F(InterceptMinuteTest, EachCallReadsTheUnitsAsTheyStand) {
    auto setFatigue = [](uint8_t f) {
        for (uint32_t i = 0; i < gPilotCount; ++i)
            if (gPilot[i].group == 5) gPilot[i].fatigue = f;
    };
    const struct {
        const char* name;
        std::function<void()> down, up;
        bool only43;
    } kCases[] = {
        {"the headquarters is handed to the computer", [] { gHQDoctrine[kHQ].computerControl = 0; },
         [] { gHQDoctrine[kHQ].computerControl = 1; }, false},
        {"the pilots rest",
         [&] {
             gGroup[5].morale = 1; // low spirit: the unit stays down against any fatigue roll but 0
             setFatigue(255);
         },
         [&] { setFatigue(0); }, true},
        {"the type climbs higher", [] { gPlaneType[kFighter].maxAltitude = 5000; },
         [] { gPlaneType[kFighter].maxAltitude = 40000; }, false},
        {"the unit arrives", [] { gGroup[5].arrivalDelay = 1; }, [] { gGroup[5].arrivalDelay = 0; }, true},
    };
    for (const int16_t year : kYears)
        for (const auto& c : kCases) {
            if (c.only43 && year < 43) continue;
            SCOPED_TRACE(std::to_string(year) + " " + c.name);
            SetUpYear(year);
            for (int32_t g : {6, 7})
                gGroup[g].side = 0; // out of the way in both games
            c.down();
            AIInterceptRaids();
            ASSERT_EQ(FlightOf(5), -1);
            c.up();
            AIInterceptRaids();
            EXPECT_GE(FlightOf(5), 0);
        }
}

} // namespace
