// Which 1943/44 route template bends a raid's way in, at and either side of
// each template's bounds: read from the middle inbound way-point (or the
// first, for the templates that fix it). Every draw is scripted 0, so a
// template's jitter adds nothing and its chance always passes.
#include <string>
#include <utility>
#include <vector>

#include "game/ai/raid_building.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

constexpr int16_t kRaid = 4;
constexpr int16_t kTarget = 20, kHome = 2600;

class RouteTemplateTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gCurrentHQ = 0;
        gYear = 43;
        gDataSet43 = 1;
        gMonth = 8; // campaign month 0
        gRaid[kRaid].night = 0;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        AiTest::TearDown();
    }
    struct Case {
        const char* name;
        int16_t tx, ty, fx, fy;
        int16_t year, month, side228;
        bool first; // read the first inbound point, else the middle one
        int32_t x, y;
    };
    static void Run(const Case& c) {
        gYear = c.year;
        gMonth = c.month;
        Site(228, LOC_AREA, c.side228, 1500, 1500, 0);
        Site(kHome, LOC_PRIMARY_AIRFIELD, 0, c.fx, c.fy, -1);
        Site(kTarget, LOC_FACTORY, 1, c.tx, c.ty, 0);
        static std::vector<uint32_t> zeros(256, 0);
        gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
        ASSERT_EQ(BuildRaidRoute43(kRaid, kTarget, 2), kHome);
        const Raid& r = gRaid[kRaid];
        EXPECT_EQ(c.first ? r.inbound1X : r.inbound2X, c.x);
        EXPECT_EQ(c.first ? r.inbound1Y : r.inbound2Y, c.y);
    }
};

// Case 4: a target west of 650 and north of 330 while place 228 is the
// attacker's goes in over (510, 315); otherwise on by the later cases or the
// straight midpoint.
TEST_F(RouteTemplateTest, NorthWesternTargetsOverTheFront) {
    const Case kCases[] = {
        {"(649, 329), 228 the attacker's", 649, 329, 300, 100, 43, 8, 0, false, 510, 315},
        {"(649, 329), 228 the defender's: over (649, 275)", 649, 329, 300, 100, 43, 8, 1, false, 649, 275},
        {"(650, 329): straight", 650, 329, 300, 100, 43, 8, 0, false, 475, 214},
        {"(649, 330): over (649, 275)", 649, 330, 300, 100, 43, 8, 0, false, 649, 275},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run(c);
    }
}

// Case 5: east of 600 and north of 440 from a home between y 375 and 675
// (exclusive) over (600, 400); case 6: east of 656 (inclusive) and north of
// 500 from a home between 376 and 674 over (650, 470).
TEST_F(RouteTemplateTest, MiddleGateways) {
    const Case kCases[] = {
        {"(601, 439) from y 400", 601, 439, 300, 400, 43, 8, 1, false, 600, 400},
        {"(600, 439) from y 400: straight", 600, 439, 300, 400, 43, 8, 1, false, 450, 419},
        {"(601, 440) from y 400: straight", 601, 440, 300, 400, 43, 8, 1, false, 450, 420},
        {"(601, 439) from y 375: straight", 601, 439, 300, 375, 43, 8, 1, false, 450, 407},
        {"(601, 439) from y 376", 601, 439, 300, 376, 43, 8, 1, false, 600, 400},
        {"(601, 439) from y 674", 601, 439, 300, 674, 43, 8, 1, false, 600, 400},
        {"(601, 439) from y 675: straight", 601, 439, 300, 675, 43, 8, 1, false, 450, 557},
        {"(656, 499) from y 400", 656, 499, 300, 400, 43, 8, 1, false, 650, 470},
        {"(655, 499) from y 400: straight", 655, 499, 300, 400, 43, 8, 1, false, 477, 449},
        {"(656, 500) from y 400: straight", 656, 500, 300, 400, 43, 8, 1, false, 478, 450},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run(c);
    }
}

// Case 7: west of 275 and north of 450 from campaign month 10 over (220, 365).
TEST_F(RouteTemplateTest, FarWestFromMonthTen) {
    const Case kCases[] = {
        {"(274, 449) in month 10", 274, 449, 100, 100, 44, 6, 1, false, 220, 365},
        {"(274, 449) in month 9: straight", 274, 449, 100, 100, 44, 5, 1, false, 187, 274},
        {"(275, 449) in month 10: straight", 275, 449, 100, 100, 44, 6, 1, false, 187, 274},
        {"(274, 450) in month 10: straight", 274, 450, 100, 100, 44, 6, 1, false, 187, 275},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run(c);
    }
}

// Case 12: a target north of 220 from a home west of 390 and north of 220:
// the middle inbound point at half its height. Cases 13 and 14: east of 711,
// through (550, 205) from a home west of 390 and north of 315 for targets
// north of 425, else through (610, 405) from a home in zone 0 for targets
// north of 875.
TEST_F(RouteTemplateTest, NorthernAndEasternGateways) {
    const Case kCases[] = {
        {"(449, 219) from (389, 219): half height", 449, 219, 389, 219, 43, 8, 1, false, 419, 109},
        {"(449, 219) from (390, 219): straight", 449, 219, 390, 219, 43, 8, 1, false, 419, 219},
        {"(449, 220) from (389, 219): straight", 449, 220, 389, 219, 43, 8, 1, false, 419, 219},
        {"(449, 219) from (389, 220): straight", 449, 219, 389, 220, 43, 8, 1, false, 419, 219},
        {"(711, 424) from (389, 314): the north gate", 711, 424, 389, 314, 43, 8, 1, true, 550, 205},
        {"(711, 425) from (389, 314): the south gate", 711, 425, 389, 314, 43, 8, 1, true, 610, 405},
        {"(711, 424) from (390, 314): the south gate", 711, 424, 390, 314, 43, 8, 1, true, 610, 405},
        {"(710, 424) from (389, 314): straight", 710, 424, 389, 314, 43, 8, 1, true, 469, 341},
        {"(711, 500) from (389, 600) in zone 0: the south gate", 711, 500, 389, 600, 43, 8, 1, true, 610, 405},
        {"(711, 500) from (389, 601) in zone 3: straight", 711, 500, 389, 601, 43, 8, 1, true, 469, 575},
        {"(711, 874) from (389, 100): the south gate", 711, 874, 389, 100, 43, 8, 1, true, 610, 405},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run(c);
    }
}

// More bounds of the same templates: the northern gate wants a home no
// further south than 314; case 8 (over (500, ty + 10)) starts in campaign
// month 14; case 12 flies the middle way out at three quarters of its height,
// 6 further east.
TEST_F(RouteTemplateTest, MoreGatewayBounds) {
    const Case kCases[] = {
        {"(711, 424) from (389, 315): the south gate", 711, 424, 389, 315, 43, 8, 1, true, 610, 405},
        {"(560, 300) from (300, 300) in month 14: over (500, 310)", 560, 300, 300, 300, 44, 10, 1, false, 500,
         310},
        {"(560, 300) from (300, 300) in month 13: over (560, 275)", 560, 300, 300, 300, 44, 9, 1, false, 560,
         275},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run(c);
    }
    // Case 12: the straight middle point (419, 219) moved (+3, -3) is (422, 216); at three quarters of
    // its height and 6 further east, (428, 162).
    SetUp();
    Run({"(449, 219) from (389, 219)", 449, 219, 389, 219, 43, 8, 1, false, 419, 109});
    EXPECT_EQ(gRaid[kRaid].outbound2X, 428);
    EXPECT_EQ(gRaid[kRaid].outbound2Y, 162);
}

// Case 9 goes with a chance of 75 in 100: with R(99) 74 a target at
// (649, 330) goes in over (649, 275), with 75 the straight midpoint
// (474, 215) from (300, 100).
TEST_F(RouteTemplateTest, TheNorthernBendGoesThreeTimesInFour) {
    for (uint32_t draw : {74u, 75u}) {
        SCOPED_TRACE("R(99) " + std::to_string(draw));
        SetUp();
        Site(228, LOC_AREA, 1, 1500, 1500, 0);
        Site(kHome, LOC_PRIMARY_AIRFIELD, 0, 300, 100, -1);
        Site(kTarget, LOC_FACTORY, 1, 649, 330, 0);
        static std::vector<uint32_t> draws(256, 0);
        draws[0] = draw;
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
        ASSERT_EQ(BuildRaidRoute43(kRaid, kTarget, 2), kHome);
        EXPECT_EQ(gRaid[kRaid].inbound2X, draw == 74 ? 649 : 474);
        EXPECT_EQ(gRaid[kRaid].inbound2Y, draw == 74 ? 275 : 215);
    }
}

// The templates of the weather zones, on points of the 1943/44 map found by
// their zone: a target in zone 2 (south of 330) from a home in zone 3 (the
// first zone beyond 2) goes in over (tx - 30, ty + 200); a target in zone 5 at x 1311 or
// more and y 1099 or less comes out over (tx - 25, ty + 20).
TEST_F(RouteTemplateTest, ZoneTemplates) {
    const auto find = [](int32_t zoneLo, int32_t zoneHi, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y <= y1; y += 10)
            for (int32_t x = x0; x <= x1; x += 10)
                if (GetWeatherZone(x, y) >= zoneLo && GetWeatherZone(x, y) <= zoneHi) return std::pair{x, y};
        return std::pair{-1, -1};
    };
    gDataSet43 = 1;
    const auto [t2x, t2y] = find(2, 2, 10, 2000, 340, 2000);
    const auto [h3x, h3y] = find(3, 3, 10, 2000, 10, 2000);
    const auto [t5x, t5y] = find(5, 5, 1320, 2000, 10, 1090);
    ASSERT_GE(t2x, 0) << "no target point in zone 2";
    ASSERT_GE(h3x, 0) << "no home in zone 3";
    ASSERT_GE(t5x, 0) << "no target point in zone 5";
    Site(228, LOC_AREA, 1, 1500, 1500, 0);
    Site(kHome, LOC_PRIMARY_AIRFIELD, 0, static_cast<int16_t>(h3x), static_cast<int16_t>(h3y), -1);
    Site(kTarget, LOC_FACTORY, 1, static_cast<int16_t>(t2x), static_cast<int16_t>(t2y), 0);
    static std::vector<uint32_t> zeros(256, 0);
    gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
    ASSERT_EQ(BuildRaidRoute43(kRaid, kTarget, 2), kHome);
    EXPECT_EQ(gRaid[kRaid].inbound2X, t2x - 30);
    EXPECT_EQ(gRaid[kRaid].inbound2Y, t2y + 200);

    SetUp();
    Site(228, LOC_AREA, 1, 1500, 1500, 0);
    Site(kHome, LOC_PRIMARY_AIRFIELD, 0, 300, 300, -1);
    Site(kTarget, LOC_FACTORY, 1, static_cast<int16_t>(t5x), static_cast<int16_t>(t5y), 0);
    gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
    ASSERT_EQ(BuildRaidRoute43(kRaid, kTarget, 2), kHome);
    EXPECT_EQ(gRaid[kRaid].outbound1X, t5x - 25);
    EXPECT_EQ(gRaid[kRaid].outbound1Y, t5y + 20);
}

// Case 11, a night raid (kind 5) on a target east of 710 and north of 385:
// the middle inbound point at a third of its height, or 120 + R(60) when that
// is 150 or less; the first and third halfway to it from the home and the
// target. From (300, fy) to (720, 225) the straight middle point lies at
// y (fy + 225) / 2.
TEST_F(RouteTemplateTest, TheNightBendNorthOfTheEasternTargets) {
    const struct Night {
        const char* name;
        int16_t tx, ty, fy;
        int32_t i2x, i2y;
    } kCases[] = {
        {"from y 681: 453 / 3 = 151", 720, 225, 681, 510, 151},
        {"from y 675: 450 / 3 = 150, so 120", 720, 225, 675, 510, 120},
        {"(711, 225) from y 681", 711, 225, 681, 505, 151},
        {"(710, 225): straight", 710, 225, 681, 505, 453},
        {"(720, 385): straight", 720, 385, 681, 510, 533},
    };
    for (const Night& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gRaid[kRaid].night = 1;
        Site(228, LOC_AREA, 1, 1500, 1500, 0);
        Site(kHome, LOC_PRIMARY_AIRFIELD, 0, 300, c.fy, -1);
        Site(kTarget, LOC_FACTORY, 1, c.tx, c.ty, 0);
        static std::vector<uint32_t> zeros(256, 0);
        gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
        ASSERT_EQ(BuildRaidRoute43(kRaid, kTarget, 5), kHome);
        EXPECT_EQ(gRaid[kRaid].inbound2X, c.i2x);
        EXPECT_EQ(gRaid[kRaid].inbound2Y, c.i2y);
        if (c.i2y <= 151) {
            EXPECT_EQ(gRaid[kRaid].inbound1Y, (c.fy + c.i2y) / 2);
            EXPECT_EQ(gRaid[kRaid].inbound3Y, (c.ty + c.i2y) / 2);
        }
    }
}

} // namespace

