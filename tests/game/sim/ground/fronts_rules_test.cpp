// The fronts' rules worked by hand: the capture delay at each of its map limits, the nearby
// delay a held place spreads, and each front's steps, delays and capturing command.
#include <gtest/gtest.h>

#include <string>

#include "game/data/campaign_block.h"
#include "ground_fixture.h"

namespace {

class FrontsRulesTest : public GroundTest {
  protected:
    void SetUp() override {
        GroundTest::SetUp();
        for (int32_t f = 0; f < 3; ++f) {
            gFrontPhase[f] = 0;
            gFrontDelay[f] = 100;
        }
        gGroundWarNews = 0;
    }
};

struct DelayCase {
    const char* what;
    int16_t news, type, x, y, size;
    int32_t days;
};

TEST_F(FrontsRulesTest, CaptureDelayAtEachMapLimit) {
    // d = distance to the news code's point / 12; t by the first rule that applies; +2, or +4
    // for a division.
    // clang-format off
    const DelayCase cases[] = {
        // East of x 900: d / 6 (from (1600, 800)).
        {"x 901", 11, LOC_AREA, 901, 800, 0, 699 / 12 / 6 + 2},
        {"x 900", 11, LOC_AREA, 900, 800, 0, 700 / 12 + 2},
        {"division at x 901", 11, LOC_TROOPS, 901, 800, 0, 699 / 12 / 6 + 4},
        // South of y 1150: d / 6; south of 1050: d / 2 (from (610, 1250)).
        {"y 1151", 1, LOC_AREA, 610, 1151, 0, 99 / 12 / 6 + 2},
        {"y 1150", 1, LOC_AREA, 610, 1150, 0, 100 / 12 / 2 + 2},
        {"y 1051", 1, LOC_AREA, 610, 1051, 0, 199 / 12 / 2 + 2},
        {"y 1050", 1, LOC_AREA, 610, 1050, 0, 200 / 12 + 2},
        // Southern France's third comes before the south's half (from (480, 910)).
        {"southern France, y 1100", 10, LOC_AREA, 480, 1100, 0, 190 / 12 / 3 + 2},
        // From Normandy (215, 395): the corner up to (149, 389) falls at once;
        {"corner 149,389", 6, LOC_AREA, 149, 389, 0, 2},
        {"150,389: north of 390", 6, LOC_AREA, 150, 389, 0, 65 / 12 + 3 + 2},     // 65.3 rounds to 65
        {"149,390", 6, LOC_AREA, 149, 390, 0, 66 / 12 + 2},                       // 66.2
        // east of x 255 north of y 430: d + 3;
        {"256,395", 6, LOC_AREA, 256, 395, 0, 41 / 12 + 3 + 2},
        {"255,395", 6, LOC_AREA, 255, 395, 0, 40 / 12 + 2},
        {"256,429", 6, LOC_AREA, 256, 429, 0, 53 / 12 + 3 + 2},                   // 53.3
        {"256,430", 6, LOC_AREA, 256, 430, 0, 54 / 12 + 2},                       // 53.9
        // elsewhere d when above 2, else 0 but for a division or a road junction.
        {"36 away", 6, LOC_AREA, 251, 395, 0, 3 + 2},
        {"35 away", 6, LOC_AREA, 250, 395, 0, 2},
        {"35 away, road junction", 6, LOC_AREA, 250, 395, 103, 2 + 2},
        {"35 away, front line", 6, LOC_AREA, 250, 395, 102, 2},
        {"35 away, division", 6, LOC_TROOPS, 250, 395, 0, 2 + 4},
        // A news code below 0 counts as the first, (920, 1330).
        {"news -1", -1, LOC_AREA, 920, 1150, 0, 180 / 12 / 6 + 2},
    };
    // clang-format on
    for (const DelayCase& c : cases) {
        gGroundWarNews = c.news;
        Place(10, c.type, c.x, c.y).size = c.size;
        EXPECT_EQ(CaptureDelay(10), c.days) << c.what;
    }
}

TEST_F(FrontsRulesTest, AHeldPlaceDelaysCapturesWithin300OfItInIndexOrder) {
    // Place 100 at (500, 500) with timer 5. Places at least as late get a day, those before it
    // against 5, those after it against its raised 6.
    struct Spot {
        int32_t index;
        int16_t x, y, timer, expected;
    };
    const Spot spots[] = {
        {50, 500, 799, 5, 6},  // 299 away
        {51, 500, 800, 5, 5},  // 300 away
        {52, 700, 500, 4, 4},  // sooner
        {53, 700, 500, 9, 10},
        {100, 500, 500, 5, 6}, // itself
        {150, 510, 500, 5, 5}, // after it: now short of its 6
        {151, 510, 500, 6, 7},
        {0, 500, 500, 9, 9},   // slot 0 is no place
    };
    for (const Spot& s : spots)
        Place(s.index, LOC_AREA, s.x, s.y).captureTimer = s.timer;
    DelayNearbyCaptures(100);
    for (const Spot& s : spots)
        EXPECT_EQ(gLocation[s.index].captureTimer, s.expected) << "slot " << s.index;
}

TEST_F(FrontsRulesTest, EachFrontStepsBelowADelayOfTwo) {
    // The West: 50, then 240, then for good; the East: 180, 999, then for good.
    struct Case {
        int16_t front;
        int16_t delays[3];
    };
    const Case cases[] = {{kWesternFront, {50, 240, 9999}}, {kEasternFront, {180, 999, 9999}},
                          {kItalianFront, {270, 300, 9999}}};
    for (const Case& c : cases) {
        SetUp();
        gFrontDelay[c.front] = 2;
        AlliedAdvance();
        EXPECT_EQ(gFrontPhase[c.front], 0) << c.front << " waits at a delay of 2";
        for (int16_t phase = 1; phase <= 4; ++phase) {
            gFrontDelay[c.front] = phase == 1 ? 1 : 0;
            AlliedAdvance();
            EXPECT_EQ(gFrontPhase[c.front], phase) << c.front;
            EXPECT_EQ(gFrontDelay[c.front], c.delays[phase > 3 ? 2 : phase - 1]) << c.front << " phase " << phase;
        }
        for (int16_t other = 0; other < 3; ++other)
            if (other != c.front) {
                EXPECT_EQ(gFrontPhase[other], 0) << c.front;
            }
    }
}

TEST_F(FrontsRulesTest, TheWestHandsFieldsToItsCommandAndTheEastTakesNone) {
    struct Case {
        int16_t front, x, y;
        int16_t link;
    };
    const Case cases[] = {
        {kWesternFront, 200, 300, 2528}, {kWesternFront, 241, 300, 0}, {kEasternFront, 1300, 300, -2},
        {kEasternFront, 1220, 300, 0},   {kItalianFront, 900, 1100, 2519},
    };
    for (const Case& c : cases) {
        SetUp();
        gFrontDelay[c.front] = 0;
        Location& field = Place(62, LOC_PRIMARY_AIRFIELD, c.x, c.y); // 62 mod 5 is 2
        AlliedAdvance();
        const std::string what = std::to_string(c.front) + " at " + std::to_string(c.x);
        EXPECT_EQ(field.groundLink, c.link) << what;
        EXPECT_EQ(field.captureTimer > 0, c.link != 0) << what;
        EXPECT_EQ(field.side, 1) << what;
    }
}

} // namespace
