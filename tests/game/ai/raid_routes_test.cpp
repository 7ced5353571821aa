/*
 * Lays out a handful of places on an otherwise bare map, has the route builders plan one raid
 * against a target, and checks the base they return and the way-points they leave in that raid's
 * record. The 1943 tests must set year, month and data set before building, while the 1940 tests
 * keep the fixture's own date. Expected points are exact where a route follows plain midpoints and
 * a small box where it is scattered. Inbound points are numbered from the base to the target and
 * outbound points from the target back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/ai/raid_building.h"
#include "game/setup/data_set.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

constexpr int16_t kRaid = 4;

class RaidRoutesTest : public AiTest {
  protected:
    // The base fixture goes first, so that the raid and headquarters values set here are the ones
    // that last.
    void SetUp() override {
        AiTest::SetUp();
        gCurrentHQ = 0;
        gRaid[kRaid].night = 0;
    }
    static Raid& R() { return gRaid[kRaid]; }
    // Month 8 of year 43 is campaign month 0, which keeps out the templates that begin in month 10
    // or 14.
    static void Game43() {
        gYear = 43;
        gDataSet43 = 1;
        gMonth = 8;
    }
    static void ExpectPoint(int32_t x, int32_t y, int32_t ex, int32_t ey, const char* what) {
        EXPECT_EQ(x, ex) << what;
        EXPECT_EQ(y, ey) << what;
    }
    // Both ends of the box count as inside, and the message prints the point because a bare true
    // or false would not show it.
    static void ExpectNear(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           const char* what) {
        EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << what << " at " << x << ", " << y;
    }
};

TEST_F(RaidRoutesTest, A1943RouteWithoutTemplateRunsThroughMidpoints) {
    Game43();
    Site(228, LOC_AREA, 1, 900, 900, 0);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 350, -1);
    Site(20, LOC_FACTORY, 1, 400, 400, 0);
    EXPECT_EQ(BuildRaidRoute43(kRaid, 20, 2), 2600);
    EXPECT_EQ(R().primaryTarget, 20);
    ExpectPoint(R().formUpX, R().formUpY, 300, 350, "form-up");
    // Halfway from (300, 350) to (400, 400). The outer points halve again and drop the fraction:
    // (350 + 375) / 2 gives 362.
    ExpectPoint(R().inbound2X, R().inbound2Y, 350, 375, "inbound 2");
    ExpectPoint(R().inbound1X, R().inbound1Y, 325, 362, "inbound 1");
    ExpectPoint(R().inbound3X, R().inbound3Y, 375, 387, "inbound 3");
    // The 1943 way home is the way in moved by (+3, -3), point for point: inbound 1 at (325, 362)
    // becomes outbound 3 at (328, 359).
    ExpectPoint(R().outbound3X, R().outbound3Y, 328, 359, "outbound 3");
    ExpectPoint(R().outbound2X, R().outbound2Y, 353, 372, "outbound 2");
    ExpectPoint(R().outbound1X, R().outbound1Y, 378, 384, "outbound 1");
    // A quarter of the way out from the target, one of them on the target's axis.
    const bool xAxis = R().initialX == 400 && R().initialY == 396 && R().exitX == 394 && R().exitY == 400;
    // From inbound 3, (3 * 400 + 375) / 4 is 393 and (3 * 400 + 387) / 4 is 396; from outbound 1
    // the same sum gives 394 and 396. Either axis is accepted.
    const bool yAxis = R().initialX == 393 && R().initialY == 400 && R().exitX == 400 && R().exitY == 396;
    EXPECT_TRUE(xAxis || yAxis) << R().initialX << "," << R().initialY << " " << R().exitX << ","
                                << R().exitY;
    // No airfield to fly from: no route.
    gLocation[2600].side = 1;
    EXPECT_EQ(BuildRaidRoute43(kRaid, 20, 2), -1);
}

TEST_F(RaidRoutesTest, A1943NightRaidBentInboundKeepsTheStraightWayHome) {
    struct Case {
        uint8_t night;
        bool straightOutbound;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SetUp();
        Game43();
        Site(228, LOC_AREA, 0, 900, 900, 0); // the place that opens the southern gateway is taken
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 250, -1);
        Site(21, LOC_AREA, 1, 500, 300, 0).capacity = 5;
        R().night = c.night;
        ASSERT_EQ(BuildRaidRoute43(kRaid, 21, 5), 2600);
        ExpectNear(R().inbound2X, R().inbound2Y, 510, 315, 514, 319, "inbound through the gateway");
        if (c.straightOutbound) {
            // The straight middle of (300, 250) and (500, 300) is (400, 275), and the usual (+3,
            // -3) makes it (403, 272).
            ExpectPoint(R().outbound2X, R().outbound2Y, 403, 272, "straight outbound 2");
            ExpectPoint(R().outbound1X, R().outbound1Y, 453, 284, "straight outbound 1");
        } else {
            ExpectNear(R().outbound2X, R().outbound2Y, 510, 315, 514, 319, "outbound through the gateway");
        }
    }
}

TEST_F(RaidRoutesTest, A1940RaidOnTheNorthFliesStraightFromTheNorthernBase) {
    Site(2677, LOC_PRIMARY_AIRFIELD, 0, 300, 300, -1);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 210, 360, -1); // nearer, but not a northern base
    Site(22, LOC_ALUMINUM, 1, 200, 350, 0);
    EXPECT_EQ(BuildRaidRoute40(kRaid, 22, 2), 2677);
    ExpectPoint(R().formUpX, R().formUpY, 300, 300, "form-up");
    ExpectPoint(R().inbound2X, R().inbound2Y, 250, 325, "inbound 2");
    ExpectPoint(R().inbound1X, R().inbound1Y, 275, 312, "inbound 1");
    ExpectPoint(R().inbound3X, R().inbound3Y, 225, 337, "inbound 3");
    // In 1940 the middle point alone is moved, by (+2, -2), and the outer two are then halved from
    // it: (300 + 252) / 2 is 276.
    ExpectPoint(R().outbound2X, R().outbound2Y, 252, 323, "outbound 2");
    ExpectPoint(R().outbound3X, R().outbound3Y, 276, 311, "outbound 3");
    ExpectPoint(R().outbound1X, R().outbound1Y, 226, 336, "outbound 1");
}

TEST_F(RaidRoutesTest, A1940DayRaidCrossesThroughARadarGap) {
    gAiStrategy = 0;
    Dev(55, DEV_GROUND_RADAR, 60);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 400, 600, -1);
    Site(23, LOC_ALUMINUM, 1, 200, 650, 0);
    Site(10, LOC_RADAR, 1, 310, 560, 0).damage = 60; // the only radar, knocked out
    EXPECT_EQ(BuildRaidRoute40(kRaid, 23, 2), 2600);
    // The straight middle would be (300, 625), so a point within 8 of the radar shows that the
    // route was bent to it.
    ExpectNear(R().inbound2X, R().inbound2Y, 302, 552, 318, 568, "inbound 2 through the gap");
    // With a working neighbour close by there is no gap to fly through.
    Site(11, LOC_RADAR, 1, 310, 600, 0);
    BuildRaidRoute40(kRaid, 23, 2);
    // The same box must now be missed. Where the route goes instead is left open.
    EXPECT_FALSE(std::abs(R().inbound2X - 310) <= 8 && std::abs(R().inbound2Y - 560) <= 8);
}

} // namespace
