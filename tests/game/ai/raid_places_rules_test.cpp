// The thresholds of the raid builders' place searches, each at and either
// side of its value: the weighted distance of an alternative target, the
// reference points and bounds of the radar, city and intruder searches, the
// gap test of the radar chain, the busiest airfield and the night diversion.
#include <cstring>
#include <string>
#include <vector>

#include "game/ai/raid_places.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/raids_flights.h"
#include "game/sim/weather.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

constexpr int32_t kPlace = 50;

class RaidPlacesRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gCurrentHQ = 0;
        gLastDay = 90;
        std::memset(gCloudCell, 0, sizeof gCloudCell);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        AiTest::TearDown();
    }
    static Location& Target(int32_t i, int16_t type, int16_t x, int16_t y, int16_t capacity = 5) {
        Location& l = Site(i, type, 1, x, y, 0);
        l.capacity = capacity;
        return l;
    }
    static void Script(const std::vector<uint32_t>& draws) {
        static std::vector<uint32_t> s;
        s.assign(draws.size() + 16, 0);
        for (size_t i = 0; i < draws.size(); ++i)
            s[i] = draws[i];
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
};

// The weighted distance w of an alternative target (window of code 100 + rt:
// any class, w below 20): d / 4 for the type itself with capacity above 9 or
// any capacity above 29; d / 3 for the type itself, the same class with
// capacity 5 or more, or capacity 20 or more; d / 2 for the same class, an
// area of capacity above 4 with ground target above 999, or capacity above
// 9; else d; doubled below capacity 3 in games of fewer than 9 days. The
// reference type is 9 (oil, class 5), 1940 rules, from (500, 500).
TEST_F(RaidPlacesRuleTest, AlternateTargetWeightedDistance) {
    const struct Case {
        const char* name;
        int16_t type, capacity, distance;
        int16_t groundTarget, lastDay;
        bool found;
    } kCases[] = {
        {"the type, capacity 10, 79 away: 19", 9, 10, 79, 0, 90, true},
        {"the type, capacity 9, 60 away: 20", 9, 9, 60, 0, 90, false},
        {"the type, capacity 9, 59 away: 19", 9, 9, 59, 0, 90, true},
        {"another class, capacity 30, 79 away: 19", 14, 30, 79, 0, 90, true},
        {"another class, capacity 29, 60 away: 20", 14, 29, 60, 0, 90, false},
        {"another class, capacity 20, 59 away: 19", 14, 20, 59, 0, 90, true},
        {"another class, capacity 19, 59 away: 29", 14, 19, 59, 0, 90, false},
        {"the same class, capacity 5, 59 away: 19", 10, 5, 59, 0, 90, true},
        {"the same class, capacity 4, 59 away: 29", 10, 4, 59, 0, 90, false},
        {"the same class, capacity 4, 39 away: 19", 10, 4, 39, 0, 90, true},
        {"another class, capacity 10, 39 away: 19", 14, 10, 39, 0, 90, true},
        {"another class, capacity 9, 39 away: 39", 14, 9, 39, 0, 90, false},
        {"another class, capacity 9, 19 away: 19", 14, 9, 19, 0, 90, true},
        {"an area of 5 with ground target 1000, 39 away", 0, 5, 39, 1000, 90, true},
        {"an area of 5 with ground target 999, 39 away", 0, 5, 39, 999, 90, false},
        {"the type, capacity 2, 29 away: 9, doubled in a short game", 9, 2, 30, 0, 8, false},
        {"the type, capacity 2, 29 away: 9 in a game of 9 days", 9, 2, 30, 0, 9, true},
        {"the type, capacity 3, 29 away in a short game", 9, 3, 30, 0, 8, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 40;
        gLastDay = c.lastDay;
        Target(kPlace, c.type, 500, static_cast<int16_t>(500 + c.distance), c.capacity).groundLink = c.groundTarget;
        EXPECT_EQ(FindAlternateTarget(500, 500, 109), c.found ? kPlace : -1);
    }
}

// The filters of an alternative target: a delay below 2, reported damage
// (both kinds) below 50, not the 1940/41 data's parents 506 and 507.
TEST_F(RaidPlacesRuleTest, AlternateTargetFilters) {
    const struct Case {
        const char* name;
        int16_t delay, reported, reportedRail, parent;
        bool found;
    } kCases[] = {
        {"delay 1", 1, 0, 0, 0, true},
        {"delay 2", 2, 0, 0, 0, false},
        {"reported 30 + 19", 0, 30, 19, 0, true},
        {"reported 30 + 20", 0, 30, 20, 0, false},
        {"under 506", 0, 0, 0, 506, false},
        {"under 507", 0, 0, 0, 507, false},
        {"under 505", 0, 0, 0, 505, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 40;
        Location& l = Target(kPlace, 9, 500, 530, 10);
        l.delay = c.delay;
        l.reportedDamage = c.reported;
        l.reportedRailDamage = c.reportedRail;
        l.parent = c.parent;
        EXPECT_EQ(FindAlternateTarget(500, 500, 109), c.found ? kPlace : -1);
    }
}

// The radar search of 1943/44 starts south of y 300 from (400 + d, 200 - d)
// with d the day of the month mod 10, and north of y 800 from (925, 1075)
// while place 368 is the attacker's; the first radar lies within 600 of that
// point (and not on it), the answer an undamaged (below 55) radar within 300
// of it.
TEST_F(RaidPlacesRuleTest, RadarTargetReferencePoints) {
    const struct Case {
        const char* name;
        int32_t x, y;
        int16_t radarX, radarY;
        int16_t side368, dayOfMonth, damage;
        bool found;
    } kCases[] = {
        {"from y 299: (400, 200)", 1500, 299, 400, 210, 1, 10, 0, true},
        {"from y 300: the point itself", 1500, 300, 400, 210, 1, 10, 0, false},
        {"the 13th: (403, 197), the radar 4 away", 1500, 299, 400, 200, 1, 13, 0, true},
        {"the 10th: (400, 200), the radar on the point itself", 1500, 299, 400, 200, 1, 10, 0, false},
        {"from y 801 with 368 the attacker's", 100, 801, 925, 1085, 0, 10, 0, true},
        {"from y 801, the radar on (925, 1075) itself", 100, 801, 925, 1075, 0, 10, 0, false},
        {"from y 800 with 368 the attacker's", 100, 800, 925, 1085, 0, 10, 0, false},
        {"from y 801 with 368 the defender's", 100, 801, 925, 1085, 1, 10, 0, false},
        {"the first radar 599 away", 1000, 400, 1000, 999, 1, 10, 0, true},
        {"the first radar 600 away", 1000, 400, 1000, 1000, 1, 10, 0, false},
        {"damage 54", 1000, 400, 1000, 450, 1, 10, 54, true},
        {"damage 55", 1000, 400, 1000, 450, 1, 10, 55, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        gDayOfMonth = c.dayOfMonth;
        Site(368, LOC_AREA, c.side368, 5, 5, 0);
        Target(kPlace, LOC_RADAR, c.radarX, c.radarY, 1).damage = c.damage;
        RebuildLocationIndex();
        EXPECT_EQ(FindRadarTarget43(c.x, c.y), c.found ? kPlace : -1);
    }
    // The answer lies within 300 of the first radar's point moved by (2, 2).
    for (const int16_t y : {int16_t{751}, int16_t{752}}) {
        SCOPED_TRACE(y);
        SetUp();
        gYear = 43;
        Target(kPlace, LOC_RADAR, 1000, 450, 1).damage = 60; // the first radar, wrecked
        Target(kPlace + 1, LOC_RADAR, 1002, y, 1);
        RebuildLocationIndex();
        EXPECT_EQ(FindRadarTarget43(1000, 400), y == 751 ? kPlace + 1 : -1);
    }
}

// A city for the tactical commands: an area of capacity above 1, rail damage
// below 25, within 700.
TEST_F(RaidPlacesRuleTest, AreaTarget) {
    const struct Case {
        const char* name;
        int16_t capacity, railDamage, distance;
        bool found;
    } kCases[] = {
        {"rail damage 24", 2, 24, 100, true},
        {"rail damage 25", 2, 25, 100, false},
        {"capacity 1", 1, 0, 100, false},
        {"699 away", 2, 0, 699, true},
        {"700 away", 2, 0, 700, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        Target(kPlace, LOC_AREA, 100, static_cast<int16_t>(100 + c.distance), c.capacity).railDamage = c.railDamage;
        RebuildLocationIndex();
        EXPECT_EQ(FindAreaTarget(100, 100), c.found ? kPlace : -1);
    }
}

// An intruder's airfield: a night-fighter base always, another base when
// R(200) is below 10 x its groups, or R(200) below the group's ready planes
// for any class but day fighters; within 700.
TEST_F(RaidPlacesRuleTest, IntruderAirfield) {
    const struct Case {
        const char* name;
        uint16_t planeClass;
        int32_t ready, distance;
        std::vector<uint32_t> draws;
        bool found;
    } kCases[] = {
        {"night fighters 699 away", CLASS_NIGHT_FIGHTER, 0, 699, {}, true},
        {"night fighters 700 away", CLASS_NIGHT_FIGHTER, 0, 700, {}, false},
        {"one group: R(200) 9", CLASS_FIGHTER, 0, 100, {9}, true},
        {"one group: R(200) 10", CLASS_FIGHTER, 0, 100, {10, 0}, false},
        {"bombers, 12 ready: R(200) 10, then 11", CLASS_LEVEL_BOMBER, 12, 100, {10, 11}, true},
        {"bombers, 12 ready: R(200) 10, then 12", CLASS_LEVEL_BOMBER, 12, 100, {10, 12}, false},
        {"day fighters, 12 ready: R(200) 10, then 0", CLASS_FIGHTER, 12, 100, {10, 0}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        Type(1, c.planeClass);
        Target(kPlace, LOC_PRIMARY_AIRFIELD, 100, static_cast<int16_t>(100 + c.distance), 2);
        Squadron(5, 1, 1, kPlace, c.ready);
        Script(c.draws);
        EXPECT_EQ(FindIntruderAirfield(100, 100), c.found ? kPlace : -1);
    }
}

// A gap in the chain: the screened radar must be damaged (55 or more) or
// already taken.
TEST_F(RaidPlacesRuleTest, RadarGapNeedsAWreckedOrTakenRadar) {
    const struct Case {
        const char* name;
        int16_t damage;
        uint8_t targeted;
        bool gap;
    } kCases[] = {
        {"damage 54", 54, 0, false},
        {"damage 55", 55, 0, true},
        {"damage 0, already taken", 0, 1, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 40;
        gAiStrategy = 0;
        Dev(55, DEV_GROUND_RADAR, 30);
        Location& r = Target(kPlace, LOC_RADAR, 300, 600, 1);
        r.deviceSlot[0] = 56;
        r.damage = c.damage;
        r.targeted = c.targeted;
        Target(kPlace + 1, LOC_RADAR, 300, 700, 1).deviceSlot[0] = 56; // 100 away, beyond 30 + 15
        RebuildLocationIndex();
        EXPECT_EQ(FindRadarGap(kPlace), c.gap ? kPlace : -1);
    }
}

// A raid moves onto the busiest defended place within 50 of its target whose
// reported damage is below 60.
TEST_F(RaidPlacesRuleTest, BusiestAirfieldNearTheTarget) {
    const struct Case {
        const char* name;
        int16_t distance, reported;
        bool moves;
    } kCases[] = {
        {"49 away", 49, 0, true},
        {"50 away", 50, 0, false},
        {"reported damage 59", 20, 59, true},
        {"reported damage 60", 20, 60, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        Target(kPlace, LOC_PRIMARY_AIRFIELD, 500, 500, 2);
        Location& busy = Target(kPlace + 1, LOC_PRIMARY_AIRFIELD, 500, static_cast<int16_t>(500 + c.distance), 2);
        busy.groupCount = 3;
        busy.reportedDamage = c.reported;
        Raid& r = gRaid[4];
        r.leadGroup = 1;
        r.primaryTarget = kPlace;
        r.targetX = 500;
        r.targetY = 500;
        RebuildLocationIndex();
        RetargetToBusiestAirfield(4);
        EXPECT_EQ(r.primaryTarget, c.moves ? kPlace + 1 : kPlace);
    }
}

// A night diversion: a place within the target's size / 100 that passes
// R(300) below 10 x capacity + size.
TEST_F(RaidPlacesRuleTest, NightDiversion) {
    const struct Case {
        const char* name;
        int16_t distance;
        uint32_t draw;
        bool diverts;
    } kCases[] = {
        {"4 away, R(300) 69 below 10 x 2 + 50", 4, 69, true},
        {"4 away, R(300) 70", 4, 70, false},
        {"5 away: beyond 500 / 100", 5, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        Location& t = Target(kPlace, LOC_AREA, 500, 500, 2);
        t.size = 500;
        Target(kPlace + 1, LOC_AREA, 500, static_cast<int16_t>(500 + c.distance), 2).size = 50;
        RebuildLocationIndex();
        Script({c.draw});
        EXPECT_EQ(FindNightDiversion(kPlace), c.diverts ? kPlace + 1 : kPlace);
    }
}

// The average cloud is the mean, truncated, of the cover at nine points
// around (x - s, y - s), s = (minute - 270) / 2 truncated: the point itself
// and the points 50 off on each axis and each diagonal. One cloud cell at
// (200, 200) and the average read from every point within 60 of it, so that
// each of the nine points passes over the cell's edge somewhere.
TEST_F(RaidPlacesRuleTest, AverageCloudOfNinePointsFiftyApartUpwind) {
    CloudCell& c = gCloudCell[0][0];
    c.x = 200, c.y = 200, c.imageId = kCloudImageId, c.cover = 30;
    ForgetCloudCells();
    const int32_t kPoints[9][2] = {{0, 0},     {0, -50}, {50, 0},   {0, 50}, {-50, 0},
                                   {-50, -50}, {-50, 50}, {50, -50}, {50, 50}};
    for (const int32_t minute : {270, 271, 272, 470}) {
        const int32_t s = (minute - 270) / 2;
        int32_t wrong = 0;
        for (int32_t x = 140 + s; x <= 260 + s; ++x) {
            for (int32_t y = 140 + s; y <= 260 + s; ++y) {
                int32_t sum = 0;
                for (const auto& p : kPoints)
                    sum += GetCloudCover(x - s + p[0], y - s + p[1]);
                if (AverageCloud(x, y, minute) != sum / 9) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "minute " << minute;
    }
}

// The night diversion takes the candidate of the greatest 50 x capacity +
// size, the first of equal weights: capacity 2 and size 0 (100) against
// capacity 1 and size 51 (101) or 50 (100).
TEST_F(RaidPlacesRuleTest, NightDiversionWeighsFiftyACapacityPointAndTheSize) {
    for (int16_t size : {51, 50}) {
        SCOPED_TRACE("the second of size " + std::to_string(size));
        SetUp();
        gYear = 43;
        Target(kPlace, LOC_AREA, 500, 500, 2).size = 500;
        Target(kPlace + 1, LOC_AREA, 500, 502, 2).size = 0;
        Target(kPlace + 2, LOC_AREA, 500, 503, 1).size = size;
        RebuildLocationIndex();
        Script({});
        EXPECT_EQ(FindNightDiversion(kPlace), size == 51 ? kPlace + 2 : kPlace + 1);
    }
}

} // namespace

