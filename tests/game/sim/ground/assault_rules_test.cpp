// The Allied pressure worked by hand with its draws fixed: which captured places engage which
// theatre, the Italian attack limit by campaign month and phase, the hit of a division that
// holds, and the strength below which a broken division is routed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/sim/ground/divisions.h"
#include "ground_fixture.h"

namespace {

constexpr int16_t kItaly = 495;
constexpr int16_t kWest = 496;

class AssaultRulesTest : public GroundTest {
  protected:
    void SetUp() override {
        GroundTest::SetUp();
        gMonth = 9;
        for (int32_t f = 0; f < 3; ++f) {
            gFrontPhase[f] = 0;
            gFrontDelay[f] = 0;
        }
        gFrontPhase[kItalianFront] = 1;
        gFrontPhase[kWesternFront] = 1;
        gFuelShortfall = 0;
    }
    void TearDown() override { gRandom.ScriptDraws(nullptr, 0); }
    static void Script(const std::vector<uint32_t>& draws) {
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
    }
    // A kind-1 division, not dug in, on a quiet front line (place `line`) at (x, y).
    static int32_t OnQuietLine(int32_t line, int16_t x, int16_t y, int16_t command, int16_t damage) {
        Place(line, LOC_AREA, static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2)).size = kFrontLineSize;
        const int32_t d = Division(1, 2, x, y, command);
        gLocation[d].groundLink = static_cast<int16_t>(line + 6000);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].damage = damage;
        return d;
    }
};

// An attack on a quiet line that is neither repulsed nor breaks it: hit 1, assault 2999 over the
// defence, the weight 0 not over the resistance, hit 1 again.
const std::vector<uint32_t> kPlainAttack = {0, 2999, 0, 0, 0, 0};

TEST_F(AssaultRulesTest, CapturedPlacesEngageTheirTheatreByPosition) {
    // West of x 201 and north of y 381 only a draw below 2000 under the capacity engages; from
    // (500, 700) on the place engages Italy, else the west. An engaged theatre's quiet line is
    // not attacked.
    struct Case {
        int16_t x, y;
        bool corner;
        bool italy, west; // engaged
    };
    const Case cases[] = {
        {200, 380, true, false, false}, {201, 380, false, false, true}, {200, 381, false, false, true},
        {500, 700, false, true, false}, {499, 700, false, false, true}, {500, 699, false, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Location& p = Place(30, LOC_FACTORY, c.x, c.y);
        p.captureTimer = 5;
        p.capacity = 50;
        const int32_t west = OnQuietLine(20, 300, 400, kWest, 40);   // limit (1 + 1 + 2) x 5
        const int32_t italy = OnQuietLine(21, 700, 800, kItaly, 40); // limit (2 + 1 + 2) x 5
        std::vector<uint32_t> draws;
        if (c.corner) draws.push_back(50); // not below the capacity 50
        draws.insert(draws.end(), {99, 99});
        for (int32_t k = 0; k < 2; ++k)
            draws.insert(draws.end(), kPlainAttack.begin(), kPlainAttack.end());
        Script(draws);
        AlliedAssaults();
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y);
        if (c.corner) {
            EXPECT_EQ(gRandom.log[0].bound, 2000u) << what;
        } else {
            EXPECT_EQ(gRandom.log[0].bound, 100u) << what;
        }
        EXPECT_EQ(gLocation[west].damage, c.west ? 40 : 42) << what;
        EXPECT_EQ(gLocation[italy].damage, c.italy ? 40 : 42) << what;
    }
}

TEST_F(AssaultRulesTest, ItalianLimitDoublesItsFactorUpToTheSixthMonthOrOutsidePhaseOne) {
    // a = 2 up to campaign month 6 (February 1944) or while Italy is not in phase 1, else 1;
    // limit (a + 1 + 2) x 5.
    struct Case {
        int16_t year, month, phase, damage;
        bool attacked;
    };
    const Case cases[] = {
        {44, 2, 1, 25, false}, {44, 2, 1, 26, true},  {44, 3, 1, 20, false}, {44, 3, 1, 21, true},
        {44, 3, 2, 21, false}, {44, 3, 2, 26, true},  {43, 12, 1, 25, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gFrontPhase[kItalianFront] = c.phase;
        const int32_t d = OnQuietLine(21, 700, 800, kItaly, c.damage);
        std::vector<uint32_t> draws = {99, 99};
        draws.insert(draws.end(), kPlainAttack.begin(), kPlainAttack.end());
        Script(draws);
        AlliedAssaults();
        const std::string what = std::to_string(c.month) + "/" + std::to_string(c.year) + " phase " +
                                 std::to_string(c.phase) + " damage " + std::to_string(c.damage);
        EXPECT_EQ(gLocation[d].damage, c.attacked ? c.damage + 2 : c.damage) << what;
        EXPECT_EQ(gRandom.logCount, c.attacked ? 8 : 2) << what;
    }
}

TEST_F(AssaultRulesTest, ADivisionThatHoldsTakesFivePlusADrawBelowTen) {
    for (const uint32_t draw : {0u, 3u, 9u}) {
        SetUp();
        const int32_t d = Division(1, 2, 300, 400, kWest);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].damage = 0;
        gLocation[d].captureTimer = 2;
        Script({99, 99, 0, 9999, draw});
        AlliedAssaults();
        EXPECT_EQ(gRandom.log[4].bound, 10u) << draw;
        EXPECT_EQ(gLocation[d].damage, static_cast<int16_t>(5 + draw)) << draw;
        EXPECT_EQ(gLocation[d].captureTimer, 3) << draw;
    }
}

TEST_F(AssaultRulesTest, ABrokenDivisionIsRoutedBelowTwoHundredPlusADraw) {
    // 150 of device 91 (effectiveness 4), disruption 40. The attack's hit of 1 leaves 149 x 149 / 150
    // = 149; the break's 20 + 0 leaves 130 x 149 / 150 = 129: strength 516, disruption 61,
    // combat value 516 x 64 / 125 = 264. Routed when 264 is below 200 + the draw.
    struct Case {
        uint32_t draw;
        bool routed;
    };
    const Case cases[] = {{64, false}, {65, true}, {0, false}, {199, true}};
    for (const Case& c : cases) {
        SetUp();
        const int32_t d = OnQuietLine(20, 300, 400, kWest, 40);
        Location& l = gLocation[d];
        for (int32_t s = 0; s < 4; ++s)
            l.deviceCount[s] = 0;
        l.deviceSlot[1] = 91;
        l.deviceCount[1] = 150;
        Script({99, 99, 0, 2999, 0, 999, 0, 0, c.draw, 0});
        AlliedAssaults();
        ASSERT_EQ(gRandom.logCount, 10) << c.draw;
        EXPECT_EQ(l.damage, 61) << c.draw;
        EXPECT_EQ(l.capacity, 264) << c.draw;
        EXPECT_EQ(l.captureTimer, c.routed ? 999 : 0) << c.draw;
        EXPECT_EQ(l.groundLink, c.routed ? -2 : 20 + 6000) << c.draw;
    }
}


constexpr uint32_t kTopDraw = 0xFFFFFFFFu; // the largest result of any draw

// A division of strength 600 (150 of device 91, effectiveness 4), not dug in (n = 1), under a
// capture timer of 2: it holds when the draw below 5000 is below the draw below 600 x 1 + 1.
// Overrun, it takes 30 + a draw below 30.
class OverrunRulesTest : public AssaultRulesTest {
  protected:
    static int32_t Threatened() {
        const int32_t d = Division(1, 2, 300, 400, kWest);
        Location& l = gLocation[d];
        for (int32_t s = 0; s < 4; ++s)
            l.deviceCount[s] = 0;
        l.deviceSlot[1] = 91;
        l.deviceCount[1] = 150;
        l.damage = 0;
        l.captureTimer = 2;
        return d;
    }
};

TEST_F(OverrunRulesTest, AThreatenedDivisionHoldsBelowADrawOfItsStrengthPlusOne) {
    struct Case {
        uint32_t hold;
        int16_t damage, timer;
    };
    // The strength draw at its largest, 600; when it does not hold, the push draws 0 against
    // a stand of 600 and nothing happens.
    for (const Case c : {Case{599, 5, 3}, Case{600, 0, 2}}) {
        SetUp();
        const int32_t d = Threatened();
        Script({99, 99, c.hold, kTopDraw, 0, kTopDraw});
        AlliedAssaults();
        ASSERT_GE(gRandom.logCount, 4) << c.hold;
        EXPECT_EQ(gRandom.log[3].bound, 601u) << c.hold;
        EXPECT_EQ(gLocation[d].damage, c.damage) << c.hold;
        EXPECT_EQ(gLocation[d].captureTimer, c.timer) << c.hold;
    }
}

TEST_F(OverrunRulesTest, AnOverrunDivisionTakesThirtyPlusADrawBelowThirty) {
    for (const uint32_t draw : {0u, 29u}) {
        SetUp();
        const int32_t d = Threatened();
        Script({99, 99, 4999, 0, 49, 0, draw});
        AlliedAssaults();
        ASSERT_EQ(gRandom.logCount, 7) << draw;
        EXPECT_EQ(gRandom.log[6].bound, 30u) << draw;
        EXPECT_EQ(gLocation[d].damage, static_cast<int16_t>(30 + draw)) << draw;
    }
}

} // namespace
