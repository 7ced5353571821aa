// The 1940/41 daily request scripts, read through the draws they make: on a map
// with no target every request still draws its start minute (60) after the
// draws of its own arguments, so the bounds logged show each script's requests
// in order, which of them draw their region (R(2), R(3), R(4)), their kind
// (R(2) + 3), their class (R(4) + 3) and their hour (h1 = R(2) + H,
// h2 = R(3) + H - 1, R(2) + H - 1), and which conditions open a script.
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/data/game_random.h"
#include "game/data/raids_flights.h"

namespace {

using Bounds = std::vector<uint32_t>;

// One request: the draws of its arguments, then its start minute.
void Req(Bounds& b, const Bounds& args = {}) {
    b.insert(b.end(), args.begin(), args.end());
    b.push_back(60);
}
void Reqs(Bounds& b, int32_t times, const Bounds& args = {}) {
    for (int32_t i = 0; i < times; ++i)
        Req(b, args);
}

// The airfield offensive, with its two reconnaissance requests when the campaign is longer than 8 days.
void Airfields(Bounds& b, bool longCampaign) {
    Req(b);              // (2, R, 2, H)
    Req(b, {2});         // (2, 1, 2, h1)
    Req(b, {2});         // (2, 0, 4, h1)
    Req(b, {2, 2});      // (2, 1, R(2) + 3, R(2) + H - 1)
    Req(b, {2});         // (2, 1, 2, h1)
    Req(b, {2, 2});      // (2, R(2), 2, h1)
    Req(b, {2, 2});      // (2, 0, R(2) + 3, R(2) + H - 1)
    Req(b, {2});         // (2, 0, 2, h1)
    Req(b, {2, 3});      // (2, R(2), 2, h2)
    Req(b, {3, 2});      // (2, R(3), 0, R(2) + H - 1)
    Req(b, {2});         // (2, 2, 0, h1)
    if (longCampaign) {
        Req(b, {3, 3});  // (2, R(3), 1, h2)
        Req(b, {3, 2});  // (2, R(3), 1, h1)
    }
}

class DailyScript40RuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gControlMode = 0; // the computer attacks
        gCurrentHQ = 0;
        gYear = 40;
        gAiStrategy = 0;
        gDayOfMonth = 10;
        gAttackerPoints = gDefenderPoints = 100; // Q = 2 with a zero draw
        gAreaDamageScore = 0;
        gIndustryValue = 5000;
        gMoonPhase = 20;
        gZoneCloudCover[0] = 0;
        gAttackerTargetType = 25;
        for (int32_t t = 0; t < 31; ++t)
            gTargetTypeValue[t] = gTargetTypeReference[t] = 1000;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        AiTest::TearDown();
    }
    // Every draw returns 0: region 0 is never redrawn, R(99) < 5 holds, R1(100) is 1.
    static Bounds Run() {
        static std::vector<uint32_t> zeros(4000, 0);
        gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
        AISelectTargets40();
        Bounds got;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            got.push_back(gRandom.log[i].bound);
        EXPECT_LT(gRandom.ScriptedTaken(), static_cast<int32_t>(zeros.size()));
        gRandom.ScriptDraws(nullptr, 0);
        return got;
    }
    static std::string Text(const Bounds& b) {
        std::string s;
        for (const uint32_t v : b)
            s += std::to_string(v) + " ";
        return s;
    }
    static void ExpectBounds(const char* name, const Bounds& want) {
        const Bounds got = Run();
        EXPECT_EQ(Text(got), Text(want)) << name;
    }
};

TEST_F(DailyScript40RuleTest, ShortCampaignThenTheAirfieldOffensive) {
    struct Case {
        const char* name;
        int16_t lastDay;
        int32_t attacker; // points; the defender has 100
        bool harassment;  // (2, R(2), 0, h2) first: attacker above R1(100) + defender
    } kCases[] = {
        {"a 2-day campaign", 2, 100, false},
        {"a 3-day campaign", 3, 100, false},
        {"3 days, the attacker ahead by the draw", 3, 101, false},
        {"3 days, ahead beyond the draw", 3, 102, true},
        {"an 8-day campaign", 8, 102, true},
    };
    for (const Case& c : kCases) {
        SetUp();
        gLastDay = c.lastDay;
        gDay = 2;
        gAttackerPoints = c.attacker;
        Bounds want = {100, 8}; // Q, then H
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3); // the pass's region
            if (c.lastDay > 2) want.push_back(100);
            if (c.harassment) Req(want, {2, 3});
            Reqs(want, 2);         // (2, 1, 2, H)
            Reqs(want, 2, {2});    // (2, 1, 2, h1)
            Reqs(want, 2, {3});    // (2, 1, 3, h2)
            Req(want, {3});        // (2, 1, 4, h2)
            Req(want, {2});        // (2, 1, 4, h1)
            Req(want);             // (2, 0, 2, H)
            Req(want, {2});        // (2, 0, 2, h1)
            Reqs(want, 2, {2});    // (2, 0, 4, h1)
            Reqs(want, 2, {2, 2}); // (2, R(2), 1, h1)
            Airfields(want, false);
        }
        ExpectBounds(c.name, want);
    }
}

// The industry offensive: its two requests of class K, the night raids by the
// moon, two of a class R(4) + 3, two nuisance raids and two reconnaissance
// requests of class K.
void Industry(Bounds& b, int32_t nights) {
    Req(b);                // (K, R, 2, H)
    Req(b, {2, 2});        // (K, R(2), 2, h1)
    b.push_back(3);        // n = R(3) + 19
    Reqs(b, nights);       // (., 3, 5, n)
    Req(b, {4});           // (R(4) + 3, R, 2, H)
    Req(b, {4, 2, 2});     // (R(4) + 3, R(2), 2, h1)
    Reqs(b, 2, {3, 3});    // (2, R(3), 0, h2)
    Reqs(b, 2, {4, 2});    // (K, R(4), 1, h1)
}

// A long 1940 campaign: the airfield offensive until day 40 and after it while
// the industry is below R(100) + 4000; the industry offensive from day 40, with
// three raids by a moon of 24 or more, cloud below 15 and from day 46, else one
// on pass 3 under a moon below 24.
TEST_F(DailyScript40RuleTest, LongCampaign1940ByDayIndustryMoonAndCloud) {
    struct Case {
        const char* name;
        int16_t day, moon;
        int32_t cloud, industry;
        bool airfields, industryOffensive;
        int32_t brightNights; // on every pass
        bool thirdPassNight;
    } kCases[] = {
        {"day 10", 10, 20, 0, 5000, true, false, 0, false},
        {"day 39", 39, 20, 0, 5000, true, false, 0, false},
        {"day 40", 40, 20, 0, 5000, false, true, 0, true},
        {"day 40, industry 3999", 40, 20, 0, 3999, true, true, 0, true},
        {"day 40, industry 4000", 40, 20, 0, 4000, false, true, 0, true},
        {"day 46, moon 24", 46, 24, 14, 5000, false, true, 3, false},
        {"day 46, moon 23", 46, 23, 14, 5000, false, true, 0, true},
        {"day 46, moon 24, cloud 15", 46, 24, 15, 5000, false, true, 0, false},
        {"day 45, moon 24", 45, 24, 14, 5000, false, true, 0, false},
    };
    for (const Case& c : kCases) {
        SetUp();
        gLastDay = 90;
        gDay = c.day;
        gMoonPhase = c.moon;
        gZoneCloudCover[0] = c.cloud;
        gIndustryValue = c.industry;
        Bounds want = {100, 8};
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);
            if (c.day >= 40) want.push_back(100); // the industry's draw
            if (c.airfields) Airfields(want, true);
            if (c.industryOffensive) Industry(want, c.brightNights + (c.thirdPassNight && p == 3 ? 1 : 0));
        }
        ExpectBounds(c.name, want);
    }
}

// 1941: the aircraft-industry strike is drawn every pass (R(99) < 33) but needs
// Q of 8; the night raid of pass 5 under a moon below 16 (R(99) < 5 lets it
// choose its region) with its two harassing raids; the airfield offensive while
// Q is below R(3) + 7; the industry offensive every pass.
TEST_F(DailyScript40RuleTest, Year1941NightPassAirfieldsAndIndustry) {
    struct Case {
        const char* name;
        int16_t moon;
        bool passFiveNight;
    } kCases[] = {
        {"moon 15", 15, true},
        {"moon 16", 16, false},
    };
    for (const Case& c : kCases) {
        SetUp();
        gYear = 41;
        gLastDay = 90;
        gDay = 10;
        gMoonPhase = c.moon;
        Bounds want = {100, 8};
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);
            want.push_back(99); // the aircraft-industry strike's chance
            if (c.passFiveNight && p == 5) {
                want.push_back(3);     // n
                want.push_back(99);    // D is 0: R(99) < 5
                Req(want, {4});        // (8, R(4), 5, n)
                Req(want, {2, 3});     // (2, R(2), 0, h2)
                Req(want, {2, 2, 3});  // (2, R(2), R(2) + 3, h2)
            }
            want.push_back(3); // Q < R(3) + 7
            Airfields(want, true);
            Industry(want, p == 3 ? 1 : 0);
        }
        ExpectBounds(c.name, want);
    }
}

// The first days of a long 1940 campaign: the early offensive (strategy below
// 2, before day 5, Q below 9) sends ten requests at H - 2 on pass 0; the
// opening (before day 5, strategy not a multiple of 4) sends six on pass 0
// against priority type 17 and leaves type 5 behind.
TEST_F(DailyScript40RuleTest, EarlyOffensiveAndOpeningOfALong1940Campaign) {
    struct Case {
        const char* name;
        uint8_t strategy;
        int16_t day;
        int32_t attacker; // Q = 2 x attacker / 100
        bool early, opening;
    } kCases[] = {
        {"strategy 0", 0, 3, 100, true, false},
        {"strategy 1", 1, 3, 100, true, true},
        {"strategy 1, Q 8", 1, 3, 400, true, true},
        {"strategy 1, Q 9", 1, 3, 450, false, true},
        {"strategy 2", 2, 3, 100, false, true},
        {"strategy 4", 4, 3, 100, false, false},
        {"strategy 5, day 4", 5, 4, 100, false, true},
        {"strategy 1, day 5", 1, 5, 100, false, false},
    };
    for (const Case& c : kCases) {
        SetUp();
        gLastDay = 90;
        gDay = c.day;
        gAiStrategy = c.strategy;
        gAttackerPoints = c.attacker;
        Bounds want = {100, 8};
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);
            if (p == 0 && c.early) Reqs(want, 10); // at H - 2 = 6: no hour drawn
            if (p == 0 && c.opening) {
                Req(want);         // (3, 1, 2, H)
                Req(want, {2});    // (3, 0, 2, h1)
                Req(want, {2});    // (3, 0, 4, h1)
                Req(want, {2, 3}); // (3, R(2), 1, h2)
                Req(want, {2});    // (3, 1, 1, h1)
                Req(want, {2});    // (3, 0, 1, h1)
            }
            Airfields(want, true);
        }
        ExpectBounds(c.name, want);
        EXPECT_EQ(gAttackerTargetType, c.opening ? 5 : 25) << c.name;
    }
}

// 1941: the aircraft-industry strike needs type 18 above 99 before its chance
// is drawn, then Q of 8; the airfield offensive runs while Q is below R(3) + 7,
// else only while the industry is below R(100) + 4000.
TEST_F(DailyScript40RuleTest, Year1941IndustryStrikeAndAirfieldsByQ) {
    struct Case {
        const char* name;
        int32_t attacker; // Q = 2 x attacker / 100
        int32_t type18;
        bool chance, strike, airfields;
    } kCases[] = {
        {"Q 8", 400, 1000, true, true, false},
        {"Q 8, type 18 at 99", 400, 99, false, false, false},
        {"Q 8, type 18 at 100", 400, 100, true, true, false},
        {"Q 7", 350, 1000, true, false, false},
        {"Q 6", 300, 1000, true, false, true},
    };
    for (const Case& c : kCases) {
        SetUp();
        gYear = 41;
        gLastDay = 90;
        gDay = 10;
        gAttackerPoints = c.attacker;
        gTargetTypeValue[18] = c.type18;
        Bounds want = {100, 8};
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);
            if (c.chance) want.push_back(99);
            if (c.strike) {
                Req(want);         // (3, R, 2, H)
                Req(want, {2});    // (3, R, 2, h1)
                Req(want, {2, 2}); // (3, 1, R(2) + 3, h1)
            }
            want.push_back(3); // Q < R(3) + 7
            if (!c.airfields) want.push_back(100);
            if (c.airfields) Airfields(want, true);
            Industry(want, p == 3 ? 1 : 0);
        }
        ExpectBounds(c.name, want);
    }
}


// Runs the day on draws that are 0 but for those given by position.
Bounds RunScripted(const std::vector<std::pair<size_t, uint32_t>>& at) {
    static std::vector<uint32_t> draws;
    draws.assign(4000, 0);
    for (const auto& [i, v] : at)
        draws[i] = v;
    gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
    AISelectTargets40();
    Bounds got;
    for (int32_t i = 0; i < gRandom.logCount; ++i)
        got.push_back(gRandom.log[i].bound);
    gRandom.ScriptDraws(nullptr, 0);
    return got;
}

// The day's hour H is R(8) + 8; in a long 1940 campaign before day 40 a
// strong attacker (Q of 12 or more) goes at four in the afternoon when
// R(99) < 66. Read from the start left in the raid slot by the day's last
// request, which flies at R(2) + H.
TEST_F(DailyScript40RuleTest, TheDaysHourAndTheAfternoonOfAStrongAttacker) {
    const struct Case {
        const char* name;
        int16_t lastDay, day;
        int32_t attacker;
        std::vector<std::pair<size_t, uint32_t>> draws;
        int16_t hour;
    } kCases[] = {
        {"a short campaign, R(8) 7", 8, 2, 100, {{1, 7}}, 15},
        {"a short campaign, R(8) 0", 8, 2, 100, {}, 8},
        {"Q 12, R(99) 65", 90, 10, 600, {{2, 65}}, 16},
        {"Q 12, R(99) 66", 90, 10, 600, {{2, 66}}, 8},
        {"Q 11", 90, 10, 550, {}, 8},
        {"Q 12 on day 40", 90, 40, 600, {}, 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gLastDay = c.lastDay;
        gDay = c.day;
        gAttackerPoints = c.attacker;
        const Bounds got = RunScripted(c.draws);
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[2] == 99, c.attacker >= 600 && c.day < 40) << "the afternoon's draw";
        ASSERT_GE(gPlannedRaid, 1);
        EXPECT_EQ(gRaid[gPlannedRaid].startHour, c.hour);
    }
}

// A short 1941 campaign: the industry offensive opens with two nuisance
// raids (2, R(3), 0, h2) when the attacker leads by more than 100 points, and
// adds its seven short-campaign requests; no reconnaissance pair.
TEST_F(DailyScript40RuleTest, AShort1941CampaignsIndustryOffensive) {
    for (const int32_t attacker : {200, 201}) {
        SCOPED_TRACE(attacker);
        SetUp();
        gYear = 41;
        gLastDay = 8;
        gDay = 2;
        gAttackerPoints = attacker;
        Bounds want = {100, 8};
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);   // the pass's region
            want.push_back(3);   // Q < R(3) + 7
            want.push_back(100); // the industry below R(100) + 4000
            if (attacker > 200) Reqs(want, 2, {3, 3});
            Req(want);               // (K, R, 2, H)
            Req(want, {2, 2});       // (K, R(2), 2, h1)
            Req(want, {2});          // (K, R(2), 2, H)
            Reqs(want, 2, {2, 2});   // (K, R(2), 2, h1)
            Reqs(want, 2, {2, 3});   // (K, 1, R(2) + 3, h2)
            Req(want, {2, 2, 3});    // (K, R(2), R(2) + 3, h2)
            want.push_back(3);       // n
            Req(want, {4});          // (R(4) + 3, R, 2, H)
            Req(want, {4, 2, 2});    // (R(4) + 3, R(2), 2, h1)
            Reqs(want, 2, {3, 3});   // (2, R(3), 0, h2)
        }
        ExpectBounds("a short 1941 campaign", want);
    }
}

// The night raid of pass 3 under a moon below 24 needs a campaign of more than 9 days.
TEST_F(DailyScript40RuleTest, ThePassThreeNightRaidNeedsMoreThanNineDays) {
    for (const int16_t lastDay : {9, 10}) {
        SCOPED_TRACE(lastDay);
        SetUp();
        gLastDay = lastDay;
        gDay = 40;
        Bounds want = {100, 8};
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);
            want.push_back(100);
            Industry(want, p == 3 && lastDay > 9 ? 1 : 0);
        }
        ExpectBounds("day 40", want);
    }
}

// A pass that draws region 2: a 1941 campaign of more than 9 days keeps it on
// its first two passes under cloud below 25 with Q of 8; else it is drawn again
// (R(2)) under cloud above 19, with Q below 8, and in 1940 with Q below 12.
// Read from the draw after the region's.
TEST_F(DailyScript40RuleTest, WhenARegion2PassIsDrawnAgain) {
    const struct Case {
        const char* name;
        int16_t year;
        int32_t attacker; // Q = 2 x attacker / 100
        int32_t pass;
        bool redrawn;
    } kCases[] = {
        {"1941, Q 8, pass 0", 41, 400, 0, false},
        {"1941, Q 7, pass 0", 41, 350, 0, true},
        {"1940, Q 12, pass 1", 40, 600, 1, false},
        {"1940, Q 11, pass 1", 40, 550, 1, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gLastDay = 90;
        gDay = 10;
        gAttackerPoints = c.attacker;
        // Where the pass's region is drawn: after Q, H (and the afternoon's
        // R(99) for Q 12 in 1940), and pass 0 when it is pass 1.
        Bounds before = {100, 8};
        if (c.year == 40 && c.attacker >= 600) before.push_back(99);
        if (c.pass == 1) {
            before.push_back(3);
            Airfields(before, true); // 1940 before day 40, pass 0 on region 2 kept for Q of 11 or more
        }
        const size_t at = before.size();
        const Bounds got = RunScripted({{at, 2}});
        ASSERT_GT(got.size(), at + 1);
        EXPECT_EQ(got[at], 3u);
        EXPECT_EQ(got[at + 1] == 2, c.redrawn) << got[at + 1];
    }
}


// A 1941 campaign of more than 9 days sends its first two passes to region 2
// under cloud below 25 when Q is 8 or more, whatever region it drew. Read from
// the one railyard area of region 2, which only the industry offensive's first
// request (class 6 for priority type 25, the pass's region) can score: its
// weight draws R(30), and with no airfield to fly from nothing is built.
TEST_F(DailyScript40RuleTest, The1941FirstPassesGoToRegion2ByQ) {
    for (const int32_t attacker : {350, 400}) {
        SCOPED_TRACE(attacker);
        SetUp();
        gYear = 41;
        gLastDay = 90;
        gDay = 10;
        gAttackerPoints = attacker; // Q 7 or 8
        Site(30, LOC_AREA, 1, 200, 500, -1).capacity = 10;
        const Bounds got = Run();
        int32_t weighed = 0;
        for (const uint32_t b : got)
            weighed += b == 30 ? 1 : 0;
        EXPECT_EQ(weighed, attacker == 400 ? 2 : 0);
    }
}


// Pass 0 of a long 1940 campaign goes to region 2 under cloud below 25 when Q
// is 11 or more, whatever region it drew; read as in the 1941 test above, on
// day 40 when the industry offensive runs.
TEST_F(DailyScript40RuleTest, The1940FirstPassGoesToRegion2ByQ) {
    for (const int32_t attacker : {500, 550}) {
        SCOPED_TRACE(attacker);
        SetUp();
        gLastDay = 90;
        gDay = 40;
        gAttackerPoints = attacker; // Q 10 or 11
        Site(30, LOC_AREA, 1, 200, 500, -1).capacity = 10;
        const Bounds got = Run();
        int32_t weighed = 0;
        for (const uint32_t b : got)
            weighed += b == 30 ? 1 : 0;
        EXPECT_EQ(weighed, attacker == 550 ? 1 : 0);
    }
}

// A 1941 pass past the first two that draws region 2 draws it again under
// cloud above 19; the first two keep it under cloud below 25 with Q of 8.
TEST_F(DailyScript40RuleTest, ARegion2PassIsDrawnAgainUnderCloudAbove19) {
    for (const uint8_t cloud : {19, 20}) {
        SCOPED_TRACE(cloud);
        SetUp();
        gYear = 41;
        gLastDay = 90;
        gDay = 10;
        gAttackerPoints = 400; // Q 8: the aircraft-industry strike on every pass
        gZoneCloudCover[0] = cloud;
        Bounds before = {100, 8};
        for (int32_t p = 0; p < 2; ++p) {
            before.push_back(3);  // the pass's region
            before.push_back(99); // the strike's chance
            Req(before);          // (3, R, 2, H)
            Req(before, {2});     // (3, R, 2, h1)
            Req(before, {2, 2});  // (3, 1, R(2) + 3, h1)
            before.push_back(3);  // Q < R(3) + 7
            before.push_back(100);
            Industry(before, 0);
        }
        const size_t at = before.size();
        const Bounds got = RunScripted({{at, 2}});
        ASSERT_GT(got.size(), at + 1);
        EXPECT_EQ(got[at], 3u);
        EXPECT_EQ(got[at + 1], cloud > 19 ? 2u : 99u);
    }
}

// The 1941 night raid of pass 5 chooses its region (R(4)) when the area
// damage score is above 0 or R(99) is below 5, else it goes to region 1.
TEST_F(DailyScript40RuleTest, ThePassFiveNightRaidChoosesItsRegionOnR99Below5) {
    for (const uint32_t roll : {4u, 5u}) {
        SCOPED_TRACE(roll);
        SetUp();
        gYear = 41;
        gLastDay = 90;
        gDay = 10;
        gMoonPhase = 15;
        Bounds before = {100, 8};
        for (int32_t p = 0; p < 5; ++p) {
            before.push_back(3);
            before.push_back(99);
            before.push_back(3);
            Airfields(before, true);
            Industry(before, p == 3 ? 1 : 0);
        }
        before.push_back(3);  // pass 5's region
        before.push_back(99); // the strike's chance
        before.push_back(3);  // n
        const size_t at = before.size();
        const Bounds got = RunScripted({{at, roll}});
        ASSERT_GT(got.size(), at + 1);
        EXPECT_EQ(got[at], 99u);
        EXPECT_EQ(got[at + 1], roll < 5 ? 4u : 60u);
    }
}


// A 1940 campaign is a night campaign from day 41: pass 5 under a moon below
// 16 adds its night raid (R(99) below 5 lets it choose its region) and two
// harassing raids. Day 41 also redraws the priority type (R(4)).
TEST_F(DailyScript40RuleTest, The1940NightCampaignFromDay41) {
    for (const int16_t day : {40, 41}) {
        SCOPED_TRACE(day);
        SetUp();
        gLastDay = 90;
        gDay = day;
        gMoonPhase = 15;
        Bounds want = {100, 8};
        if (day == 41) want.push_back(4);
        for (int32_t p = 0; p < 10; ++p) {
            want.push_back(3);
            if (p == 5 && day > 40) {
                want.push_back(3);    // n
                want.push_back(99);   // R(99) < 5
                Req(want, {4});       // (8, R(4), 5, n)
                Req(want, {2, 3});    // (2, R(2), 0, h2)
                Req(want, {2, 2, 3}); // (2, R(2), R(2) + 3, h2)
            }
            want.push_back(100);
            Industry(want, p == 3 ? 1 : 0);
        }
        ExpectBounds("a long 1940 campaign", want);
    }
}

} // namespace
