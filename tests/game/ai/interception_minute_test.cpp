// The 1943/44 interception as the action minute runs it: raid flights read from the live flight
// slots, and unit fatigue kept from one call to the next, give what a scan of every slot and a
// fresh read of the pilots give.
#include <functional>
#include <optional>
#include <vector>

#include "engine/random.h"
#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/game_select.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

class InterceptMinuteTest : public InterceptionTest {
  protected:
    // Two day raids: one led by flight 1 with the lowest slot, one with its flights at the top
    // slots; three fighter squadrons within reach of both.
    void SetUp() override {
        InterceptionTest::SetUp();
        gYear = 43;
        gGameSelect = 1;
        gDataSet43 = 1;
        RaidFrom(1, 1, 700, 100);
        Raider(1, 1, 700, 400, 8);
        RaidFrom(3, 3, 760, 100);
        Raider(3, 3, 750, 400, 2).detection = 0;
        Raider(998, 3, 760, 410, 10);
        Raider(999, 3, 765, 410, 6, MISSION_CLOSE_ESCORT, kAttackerGroup + 1);
        for (int32_t g : {5, 6, 7})
            Fighters(g, kFighter, 15 + g, static_cast<int16_t>(690 + 20 * g), 450, 12);
    }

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
    std::optional<Outcome> scanned;
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live);
        SetUp();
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

// What the interception reads of a unit holds within a call only: the next call reads the unit,
// its type and its pilots again.
TEST_F(InterceptMinuteTest, EachCallReadsTheUnitsAsTheyStand) {
    auto setFatigue = [](uint8_t f) {
        for (uint32_t i = 0; i < gPilotCount; ++i)
            if (gPilot[i].group == 5) gPilot[i].fatigue = f;
    };
    const struct {
        const char* name;
        std::function<void()> down, up;
    } kCases[] = {
        {"the pilots rest",
         [&] {
             gGroup[5].morale = 1; // low spirit: the unit stays down against any fatigue roll but 0
             setFatigue(255);
         },
         [&] { setFatigue(0); }},
        {"the type climbs higher", [] { gPlaneType[kFighter].maxAltitude = 5000; },
         [] { gPlaneType[kFighter].maxAltitude = 40000; }},
        {"the unit arrives", [] { gGroup[5].arrivalDelay = 1; }, [] { gGroup[5].arrivalDelay = 0; }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int32_t g : {6, 7})
            gGroup[g].arrivalDelay = 1;
        c.down();
        AIInterceptRaids();
        ASSERT_EQ(FlightOf(5), -1);
        c.up();
        AIInterceptRaids();
        EXPECT_GE(FlightOf(5), 0);
    }
}

} // namespace
