// The thresholds of the computer's end-of-day air unit moves and alert
// states, each at and either side of its value: which group of a sector
// stands at five minutes, when a defender group counts as worn or fit, how
// many fighters a sector keeps, and when a gruppe falls back or moves up.
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/air_unit_moves.h"
#include "game/ai/alert_setting.h"
#include "game/data/game_random.h"

namespace {

constexpr int16_t kFighter = 1, kNightFighter = 2, kBomber = 201;

class AirUnitRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        Type(kFighter, CLASS_FIGHTER);
        Type(kNightFighter, CLASS_NIGHT_FIGHTER);
        Type(kBomber, CLASS_LEVEL_BOMBER);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        AiTest::TearDown();
    }
    // The given draws, then zeros.
    static void Script(const std::vector<uint32_t>& draws) {
        static std::vector<uint32_t> s;
        s.assign(draws.size() + 64, 0);
        for (size_t i = 0; i < draws.size(); ++i)
            s[i] = draws[i];
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
};

// 1940/41: per sector the first fighter group on a primary field east of
// x 150 with morale above 50 goes to five minutes; 502 and 503 also want the
// field south of y 590.
TEST_F(AirUnitRuleTest, SectorAlertThresholds1940) {
    const struct Case {
        const char* name;
        int16_t hq, x, y, type, planeType;
        uint8_t morale;
        bool alert;
    } kCases[] = {
        {"502 at y 591", 502, 300, 591, LOC_PRIMARY_AIRFIELD, kFighter, 60, true},
        {"502 at y 590", 502, 300, 590, LOC_PRIMARY_AIRFIELD, kFighter, 60, false},
        {"503 at y 591", 503, 300, 591, LOC_PRIMARY_AIRFIELD, kFighter, 60, true},
        {"503 at y 590", 503, 300, 590, LOC_PRIMARY_AIRFIELD, kFighter, 60, false},
        {"504 at y 300", 504, 300, 300, LOC_PRIMARY_AIRFIELD, kFighter, 60, true},
        {"505 at y 300", 505, 300, 300, LOC_PRIMARY_AIRFIELD, kFighter, 60, true},
        {"504 at x 151", 504, 151, 300, LOC_PRIMARY_AIRFIELD, kFighter, 60, true},
        {"504 at x 150", 504, 150, 300, LOC_PRIMARY_AIRFIELD, kFighter, 60, false},
        {"505 with morale 51", 505, 300, 300, LOC_PRIMARY_AIRFIELD, kFighter, 51, true},
        {"505 with morale 50", 505, 300, 300, LOC_PRIMARY_AIRFIELD, kFighter, 50, false},
        {"505 on a secondary field", 505, 300, 300, LOC_SECONDARY_AIRFIELD, kFighter, 60, false},
        {"505 with night fighters", 505, 300, 300, LOC_PRIMARY_AIRFIELD, kNightFighter, 60, false},
        {"506 is no sector", 506, 300, 700, LOC_PRIMARY_AIRFIELD, kFighter, 60, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        HQ(c.hq, 1, 300, 400);
        Site(10, c.type, 1, c.x, c.y, c.hq);
        Squadron(20, c.planeType, 1, 10, 10, 0, c.morale).alertType = 5;
        AISetSectorAlerts();
        EXPECT_EQ(gGroup[20].alertType, c.alert ? 4 : 2);
        EXPECT_EQ(gGroup[20].alertFlag, c.alert ? 1 : 0);
    }
}

// 1943/44: a primary field and morale above 59, any class; 503 north of y 450
// and east of x 325, 508 north of y 300 and west of x 600, 507 north of y 900,
// 502 north of y 800.
TEST_F(AirUnitRuleTest, SectorAlertThresholds1943) {
    const struct Case {
        const char* name;
        int16_t hq, x, y, type;
        uint8_t morale;
        bool alert;
    } kCases[] = {
        {"503 at (326, 449)", 503, 326, 449, LOC_PRIMARY_AIRFIELD, 60, true},
        {"503 at (326, 450)", 503, 326, 450, LOC_PRIMARY_AIRFIELD, 60, false},
        {"503 at (325, 449)", 503, 325, 449, LOC_PRIMARY_AIRFIELD, 60, false},
        {"508 at (599, 299)", 508, 599, 299, LOC_PRIMARY_AIRFIELD, 60, true},
        {"508 at (599, 300)", 508, 599, 300, LOC_PRIMARY_AIRFIELD, 60, false},
        {"508 at (600, 299)", 508, 600, 299, LOC_PRIMARY_AIRFIELD, 60, false},
        {"507 at y 899", 507, 900, 899, LOC_PRIMARY_AIRFIELD, 60, true},
        {"507 at y 900", 507, 900, 900, LOC_PRIMARY_AIRFIELD, 60, false},
        {"502 at y 799", 502, 900, 799, LOC_PRIMARY_AIRFIELD, 60, true},
        {"502 at y 800", 502, 900, 800, LOC_PRIMARY_AIRFIELD, 60, false},
        {"502 with morale 59", 502, 900, 700, LOC_PRIMARY_AIRFIELD, 59, false},
        {"502 on a secondary field", 502, 900, 700, LOC_SECONDARY_AIRFIELD, 60, false},
        {"504 is no 1943 sector", 504, 400, 100, LOC_PRIMARY_AIRFIELD, 60, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        HQ(c.hq, 1, 300, 400);
        Site(10, c.type, 1, c.x, c.y, c.hq);
        Squadron(20, kNightFighter, 1, 10, 10, 0, c.morale).alertType = 5;
        AISetAlert43();
        EXPECT_EQ(gGroup[20].alertType, c.alert ? 4 : 2);
        EXPECT_EQ(gGroup[20].alertFlag, c.alert ? 1 : 0);
    }
}

// The defender's moves, 25 August (mark 10): a group is worn with morale
// below 30 or fewer than 8 ready and maintenance planes, and a worn group
// south of y 499 goes to the first northern field (y below 500) holding fewer
// than two groups. A fit group north of y 500 with more than 10 + Random(3)
// ready planes (or 12), morale above 35 and more groups at its base than
// Random(2) goes to a southern field (y above 499) whose service and
// communications damage are both below 33. Command 510 is no sector, so
// no cap holds the group back.
TEST_F(AirUnitRuleTest, WornAndFitDefenderGroups) {
    const struct Case {
        const char* name;
        int16_t baseY, fieldY;
        int32_t ready, maintenance;
        uint8_t morale;
        uint8_t fieldDamage, fieldComm, fieldGroups;
        int16_t fieldParent;
        std::vector<uint32_t> script; // after the four cap draws
        bool moves;
    } kCases[] = {
        {"worn: 7 ready", 500, 499, 7, 0, 60, 0, 0, 0, 510, {}, true},
        {"not worn: 4 ready and 4 in maintenance", 500, 499, 4, 4, 60, 0, 0, 0, 510, {}, false},
        {"worn: morale 29", 500, 499, 10, 0, 29, 0, 0, 0, 510, {}, true},
        {"not worn: morale 30", 500, 499, 10, 0, 30, 0, 0, 0, 510, {}, false},
        {"worn, but based at y 499", 499, 400, 7, 0, 60, 0, 0, 0, 510, {}, false},
        {"worn, no northern field below y 500", 500, 500, 7, 0, 60, 0, 0, 0, 510, {}, false},
        {"worn, the northern field holds two groups", 500, 499, 7, 0, 60, 0, 0, 2, 510, {}, false},
        {"worn, the northern field holds one group", 500, 499, 7, 0, 60, 0, 0, 1, 510, {}, true},
        {"fit: 11 ready against 10 + 0", 499, 500, 11, 0, 60, 0, 0, 0, 510, {0, 0, 0}, true},
        {"fit: 11 ready against 10 + 1", 499, 500, 11, 0, 60, 0, 0, 0, 510, {1, 1, 1}, false},
        {"fit: 12 ready against 10 + 2", 499, 500, 12, 0, 60, 0, 0, 0, 510, {2, 0, 0}, true},
        {"fit: morale 36", 499, 500, 12, 0, 36, 0, 0, 0, 510, {}, true},
        {"fit: morale 35", 499, 500, 12, 0, 35, 0, 0, 0, 510, {}, false},
        {"fit: based at y 500", 500, 501, 12, 0, 60, 0, 0, 0, 510, {}, false},
        {"fit: one group at the base against Random(2) 1", 499, 500, 12, 0, 60, 0, 0, 0, 510,
         {0, 1, 0, 1, 0, 1}, false},
        {"fit: the southern field at y 499", 499, 499, 12, 0, 60, 0, 0, 0, 510, {}, false},
        {"fit: service damage 32", 499, 500, 12, 0, 60, 32, 0, 0, 510, {}, true},
        {"fit: service damage 33", 499, 500, 12, 0, 60, 33, 0, 0, 510, {}, false},
        {"fit: communications damage 33", 499, 500, 12, 0, 60, 0, 33, 0, 510, {}, false},
        {"fit: the southern field holds two groups", 499, 500, 12, 0, 60, 0, 0, 2, 510, {}, false},
        {"fit: the southern field under 506", 499, 500, 12, 0, 60, 0, 0, 0, 506, {}, false},
        {"fit: the southern field under 507", 499, 500, 12, 0, 60, 0, 0, 0, 507, {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gMonth = 8;
        gDayOfMonth = 25;
        HQ(510, 1, 300, 100);
        HQ(c.fieldParent, 1, 300, 100);
        Site(20, LOC_PRIMARY_AIRFIELD, 1, 300, c.fieldY, c.fieldParent);
        Location& field = gLocation[20];
        field.serviceDamage = c.fieldDamage;
        field.commDamage = c.fieldComm;
        Site(30, LOC_PRIMARY_AIRFIELD, 1, 600, c.baseY, 510);
        for (int32_t k = 0; k < c.fieldGroups; ++k)
            Squadron(40 + k, kNightFighter, 1, 20);
        Squadron(50, kFighter, 1, 30, c.ready, c.maintenance, c.morale);
        std::vector<uint32_t> s = {0, 0, 0, 0};
        s.insert(s.end(), c.script.begin(), c.script.end());
        Script(s);
        AIMoveAirUnits();
        EXPECT_EQ(gGroup[50].base, c.moves ? 20 : 30);
    }
    // Before 21 August the mark is 12: twelve ready planes beat no 12 + Random(3),
    // but twelve are always enough.
    SetUp();
    gMonth = 8;
    gDayOfMonth = 20;
    HQ(510, 1, 300, 100);
    Site(20, LOC_PRIMARY_AIRFIELD, 1, 300, 500, 510);
    Site(30, LOC_PRIMARY_AIRFIELD, 1, 600, 499, 510);
    Squadron(50, kFighter, 1, 30, 12);
    Squadron(51, kFighter, 1, 30, 11);
    Script({});
    AIMoveAirUnits();
    EXPECT_EQ(gGroup[50].base, 20) << "twelve ready";
    EXPECT_EQ(gGroup[51].base, 30) << "eleven ready";
}

// A sector gives up fighter groups only while it holds more than its cap:
// 502 7 + Random(3), 503 12 + Random(4), 504 8 + Random(3), 505 6 + Random(2),
// drawn in that order. All its groups here are worn and there are northern
// fields for six.
TEST_F(AirUnitRuleTest, SectorFighterCaps) {
    const struct Case {
        int16_t sector;
        uint32_t draw;
        int32_t groups, moved;
    } kCases[] = {
        {502, 0, 9, 2}, {502, 2, 9, 0}, {502, 1, 9, 1}, {503, 0, 14, 2}, {503, 3, 14, 0},
        {504, 0, 10, 2}, {504, 2, 10, 0}, {505, 0, 8, 2}, {505, 1, 8, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.sector) + " drawing " + std::to_string(c.draw));
        SetUp();
        gMonth = 8;
        gDayOfMonth = 25;
        for (int16_t hq : {502, 503, 504, 505, 510})
            HQ(hq, 1, 300, 100);
        for (int32_t f = 0; f < 6; ++f)
            Site(20 + f, LOC_SECONDARY_AIRFIELD, 1, static_cast<int16_t>(300 + f), 400, 510);
        for (int32_t f = 0; f < c.groups; ++f)
            Site(40 + f, LOC_PRIMARY_AIRFIELD, 1, static_cast<int16_t>(300 + f), 600, c.sector);
        for (int32_t g = 0; g < c.groups; ++g)
            Squadron(100 + g, kFighter, 1, static_cast<int16_t>(40 + g), 5);
        std::vector<uint32_t> s(4, 0);
        s[static_cast<size_t>(c.sector - 502)] = c.draw;
        Script(s);
        AIMoveAirUnits();
        ASSERT_GE(gRandom.logCount, 4);
        EXPECT_EQ(gRandom.log[0].bound, 3u);
        EXPECT_EQ(gRandom.log[1].bound, 4u);
        EXPECT_EQ(gRandom.log[2].bound, 3u);
        EXPECT_EQ(gRandom.log[3].bound, 2u);
        int32_t north = 0;
        for (int32_t g = 0; g < c.groups; ++g)
            north += gLocation[gGroup[100 + g].base].y < 500 ? 1 : 0;
        EXPECT_EQ(north, c.moved);
    }
}

// The attacker's gruppen (1940/41): a worn one (morale below 45 or fewer than
// 12 ready) at a forward field (x + y below 1140, y above 300) goes back to
// the first empty field of its fleet in the rear (x above 650 or y above
// 1139); a strong one (more than 24 ready) at a rear field (x + y above 1139)
// moves up to an empty forward field of its fleet.
TEST_F(AirUnitRuleTest, GruppeMovesBackAndForward) {
    const struct Case {
        const char* name;
        int16_t baseX, baseY, fieldX, fieldY, fieldHQ;
        int32_t ready;
        uint8_t morale;
        bool moves;
    } kCases[] = {
        {"morale 44 at the front", 600, 400, 700, 400, 2502, 20, 44, true},
        {"morale 45 at the front", 600, 400, 700, 400, 2502, 20, 45, false},
        {"11 ready at the front", 600, 400, 700, 400, 2502, 11, 60, true},
        {"12 ready at the front", 600, 400, 700, 400, 2502, 12, 60, false},
        {"worn at (600, 301)", 600, 301, 700, 400, 2502, 11, 60, true},
        {"worn at (600, 300)", 600, 300, 700, 400, 2502, 11, 60, false},
        {"worn at x + y 1139", 500, 639, 700, 400, 2502, 11, 60, true},
        {"worn at x + y 1140", 500, 640, 700, 400, 2502, 11, 60, false},
        {"worn, the rear field at x 650", 600, 400, 650, 400, 2502, 11, 60, false},
        {"worn, the rear field at x 651", 600, 400, 651, 400, 2502, 11, 60, true},
        {"worn, the rear field at y 1140", 600, 400, 100, 1140, 2502, 11, 60, true},
        {"worn, the rear field at y 1139", 600, 400, 100, 1139, 2502, 11, 60, false},
        {"worn, the rear field in another fleet", 600, 400, 700, 400, 2505, 11, 60, false},
        {"worn, the rear field in the same fleet", 600, 400, 700, 400, 2512, 11, 60, true},
        {"25 ready in the rear", 700, 440, 500, 500, 2502, 25, 60, true},
        {"24 ready in the rear", 700, 440, 500, 500, 2502, 24, 60, false},
        {"strong at x + y 1139", 700, 439, 500, 500, 2502, 25, 60, false},
        {"strong, the forward field at x + y 1140", 700, 440, 600, 540, 2502, 25, 60, false},
        {"strong, the forward field at x + y 1139", 700, 440, 600, 539, 2502, 25, 60, true},
        {"strong, the forward field in another fleet", 700, 440, 500, 500, 2513, 25, 60, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gControlMode = 0;
        HQ(2502, 0, 2000, 2000);
        HQ(c.fieldHQ, 0, 2000, 2000);
        Site(2400, LOC_PRIMARY_AIRFIELD, 0, c.fieldX, c.fieldY, c.fieldHQ);
        Site(2450, LOC_PRIMARY_AIRFIELD, 0, c.baseX, c.baseY, 2502);
        Group& g = Squadron(1500, kBomber, 0, 2450, c.ready, 0, c.morale);
        g.kind = UNIT_GRUPPE;
        Script({});
        AIMoveLuftwaffeUnits();
        EXPECT_EQ(gGroup[1500].base, c.moves ? 2400 : 2450);
    }
}

} // namespace

namespace {

// The six garrison fields in their order: with the other five held, a night fighter from elsewhere goes to
// the one left empty.
TEST_F(AirUnitRuleTest, EachGarrisonFieldTakesANightFighter) {
    const int16_t kGarrisons[6] = {8, 152, 156, 159, 87, 161};
    for (int32_t empty = 0; empty < 6; ++empty) {
        SCOPED_TRACE(kGarrisons[empty]);
        SetUp();
        gControlMode = 1; // the computer defender
        for (int16_t b : {8, 152, 156, 159, 87, 161, 300})
            Site(b, LOC_PRIMARY_AIRFIELD, 1, 300, 400, 505);
        int32_t g = 10;
        for (int32_t k = 0; k < 6; ++k)
            if (k != empty) Squadron(g++, kNightFighter, 1, kGarrisons[k], 10);
        Squadron(20, kNightFighter, 1, 300, 10);
        AIGarrisonBases();
        EXPECT_EQ(gGroup[20].base, kGarrisons[empty]);
    }
}

} // namespace
