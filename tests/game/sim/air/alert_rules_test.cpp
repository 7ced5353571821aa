// The alert ladder's radii, radio levels and delays, the hour that ends a unit's watch, the zones
// whose radio a base hears, the 1943 reaction delay with its draws fixed, and the burn of a marker
// draw by draw.
#include <vector>

#include "air_fixture.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/sim/air/alert_states.h"
#include "scripted_draws.h"

namespace {

class AlertRulesTest : public AirTest {
  protected:
    static constexpr int32_t kUnit = 1, kBase = 100, kEnemy = 201;

    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_FIGHTER);
        Type(2, CLASS_NIGHT_FIGHTER);
        Type(5, CLASS_LEVEL_BOMBER);
        // Headquarters 504 over station 510 over the airfield: an undamaged chain delays by 3.
        Place(504, LOC_HQ, 1, 50, 50).parent = 504;
        Place(510, LOC_HQ, 1, 60, 60).parent = 504;
        gHQDoctrine[504].alertRadius1 = 20;
        gHQDoctrine[504].alertRadius5 = 40;
        BasedUnit(kUnit, 1, 1, kBase, 100, 100).kind = 3;
        gLocation[kBase].parent = 510;
        BasedUnit(5, 5, 0, 2600, 900, 900);
        RebuildLocationIndex();
        for (auto& r : gRadioActivity)
            r = 0;
    }
    void TearDown() override { ScriptedDraws::End(); }

    // A visible attacker d cells east of the base; none for d < 0.
    static void EnemyAt(int32_t d) {
        gFlight[kEnemy].planeType = 0;
        gFlight[kEnemy].planeCount = 0;
        if (d >= 0) Fly(kEnemy, 5, 100 + d, 100);
    }

    ScriptedDraws draws_;
};

// Raising, the first that applies: within R1 from five minutes to one (+ rd + 4); within R5 from
// fifteen to five (+ rd + 10); radio of 16 from fifteen to five under 502 or 503, after 17:30 or
// from 1943 (+ rd + 10); from one hour to fifteen at radio 15 or an attacker under 200
// (+ 15, or 45 in the 1943 game, + rd). Lowering, with no delay left: beyond 2 R1 from one minute,
// beyond 2 R5 from five, beyond 4 R5 with radio under 30 from fifteen. R1 20, R5 40, rd 3.
TEST_F(AlertRulesTest, TheLadderByDistanceRadioAndYear) {
    struct Case {
        const char* what;
        uint8_t alert;
        int32_t enemy; // cells from the base, -1 none
        uint32_t radio;
        int16_t year;
        uint8_t delay; // at the minute's start
        uint8_t alertAfter, delayAfter;
    } cases[] = {
        {"R1 reached", 4, 20, 0, 40, 0, 5, 7},
        {"just beyond R1", 4, 21, 0, 40, 0, 4, 0},
        {"R5 reached", 3, 40, 0, 40, 0, 4, 13},
        {"just beyond R5", 3, 41, 0, 40, 0, 3, 0},
        {"radio 16 in 1943", 3, 100, 16, 43, 0, 4, 13},
        {"radio 15 in 1943", 3, 100, 15, 43, 0, 3, 0},
        {"radio 16 in 1940 by day", 3, 100, 16, 40, 0, 3, 0},
        {"radio 15 from one hour", 2, -1, 15, 40, 0, 3, 18},
        {"radio 14 from one hour", 2, -1, 14, 40, 0, 2, 0},
        {"attacker at 199", 2, 199, 0, 40, 0, 3, 18},
        {"attacker at 200", 2, 200, 0, 40, 0, 2, 0},
        {"one minute at 2 R1", 5, 40, 0, 40, 0, 5, 0},
        {"one minute beyond 2 R1", 5, 41, 0, 40, 0, 4, 0},
        {"five minutes at 2 R5", 4, 80, 0, 40, 0, 4, 0},
        {"five minutes beyond 2 R5", 4, 81, 0, 40, 0, 3, 0},
        {"fifteen at 4 R5", 3, 160, 0, 40, 0, 3, 0},
        {"fifteen beyond 4 R5", 3, 161, 29, 40, 0, 2, 0},
        {"fifteen beyond 4 R5, radio 30", 3, 161, 30, 40, 0, 3, 0},
        {"a delay that runs out this minute", 5, -1, 0, 40, 1, 4, 0},
        {"a delay still running", 5, -1, 0, 40, 2, 5, 1},
    };
    for (const Case& c : cases) {
        gYear = c.year;
        EnemyAt(c.enemy);
        gRadioActivity[0] = c.radio;
        Group& g = gGroup[kUnit];
        g.alertType = c.alert;
        g.launchDelay = c.delay;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, c.alertAfter) << c.what;
        EXPECT_EQ(g.launchDelay, c.delayAfter) << c.what;
    }
}

TEST_F(AlertRulesTest, HeadquartersOnRadioWatchAndTheEveningGoToFiveMinutesOnRadioAlone) {
    struct Case {
        int16_t hq;
        int32_t unitType;
        int16_t clock;
        uint32_t radio;
        uint8_t alertAfter;
    } cases[] = {
        {502, 1, 600, 16, 4}, {503, 1, 600, 16, 4}, {503, 1, 600, 15, 3}, {504, 1, 600, 16, 3},
        {505, 1, 600, 16, 3}, {504, 2, 1051, 16, 4}, {504, 2, 1051, 15, 3},
    };
    for (const Case& c : cases) {
        Place(c.hq, LOC_HQ, 1, 50, 50).parent = c.hq;
        gHQDoctrine[c.hq].alertRadius1 = 20;
        gHQDoctrine[c.hq].alertRadius5 = 40;
        gLocation[510].parent = c.hq;
        RebuildLocationIndex();
        gClock = c.clock;
        EnemyAt(100); // near enough to hold fifteen minutes
        gRadioActivity[0] = c.radio;
        Group& g = gGroup[kUnit];
        g.planeType = static_cast<int16_t>(c.unitType);
        g.alertType = 3;
        g.launchDelay = 0;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, c.alertAfter) << "hq " << c.hq << " type " << c.unitType << " radio " << c.radio;
        EXPECT_EQ(g.launchDelay, c.alertAfter == 4 ? 13 : 0) << "hq " << c.hq;
    }
}

TEST_F(AlertRulesTest, TheFirstAlertOfThe1943GameWaitsLonger) {
    // Only units of kind 2 and below take part in the 1943 game, 3 and up in the 1940 one.
    struct Case {
        uint16_t game;
        uint8_t kind, alertAfter, delayAfter;
    } cases[] = {{0, 3, 3, 18}, {0, 2, 2, 0}, {1, 2, 3, 48}, {1, 3, 2, 0}};
    for (const Case& c : cases) {
        gGameSelect = c.game;
        Group& g = gGroup[kUnit];
        g.kind = c.kind;
        g.alertType = 2;
        g.launchDelay = 0;
        gRadioActivity[0] = 15;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, c.alertAfter) << "game " << c.game << " kind " << int{c.kind};
        EXPECT_EQ(g.launchDelay, c.delayAfter) << "game " << c.game << " kind " << int{c.kind};
    }
}

TEST_F(AlertRulesTest, HalfPastFiveEndsTheDayWatchAndStartsTheNightWatch) {
    // Day fighters stand down once the clock is past 1050, night fighters while it is at or below.
    struct Case {
        int32_t unitType;
        int16_t clock;
        uint8_t alertAfter;
    } cases[] = {{1, 1050, 4}, {1, 1051, 2}, {2, 1050, 2}, {2, 1051, 4}};
    for (const Case& c : cases) {
        gClock = c.clock;
        EnemyAt(50); // neither raises nor lowers five minutes
        Group& g = gGroup[kUnit];
        g.planeType = static_cast<int16_t>(c.unitType);
        g.alertType = 4;
        g.launchDelay = 0;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, c.alertAfter) << "type " << c.unitType << " at " << c.clock;
    }
}

TEST_F(AlertRulesTest, BasesInTheSecondAndThirdZonesHearTheFirstZonesRadio) {
    gDataSet43 = 1; // the zones are drawn on the 1943 map
    struct Case {
        int16_t x, y;
        int32_t zone;
        uint8_t alertAfter;
    } cases[] = {
        {100, 100, 0, 3},  // zone 0
        {700, 100, 1, 3},  // zone 1 counts as 0
        {1200, 100, 2, 3}, // zone 2 counts as 0
        {100, 700, 3, 2},  // zone 3 hears its own
    };
    for (const Case& c : cases) {
        ASSERT_EQ(GetWeatherZone(c.x, c.y), c.zone);
        Place(kBase, LOC_PRIMARY_AIRFIELD, 1, c.x, c.y).parent = 510;
        RebuildLocationIndex();
        EnemyAt(-1);
        for (auto& r : gRadioActivity)
            r = 0;
        gRadioActivity[0] = 15;
        Group& g = gGroup[kUnit];
        g.alertType = 2;
        g.launchDelay = 0;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, c.alertAfter) << "zone " << c.zone;
    }
}

// From 1943: a = (the base's damage + Random(10)) / 10, then b the same for its parent;
// 30 when either is above 5, else a + b + 3.
TEST_F(AlertRulesTest, The1943ReactionDelayDrawsATenthForTheBaseAndItsParent) {
    struct Case {
        int16_t baseDamage, parentDamage;
        uint32_t ra, rb;
        int32_t delay;
    } cases[] = {
        {0, 0, 9, 9, 3},   {51, 0, 8, 0, 8},  {51, 0, 9, 0, 30}, {0, 51, 0, 8, 8},
        {0, 51, 0, 9, 30}, {30, 20, 5, 0, 8}, {-40, 0, 9, 0, 3},
    };
    gYear = 43;
    for (const Case& c : cases) {
        gLocation[kBase].commDamage = c.baseDamage;
        gLocation[510].commDamage = c.parentDamage;
        ScriptedDraws::Script({c.ra, c.rb});
        EXPECT_EQ(ReactionDelay43(kBase), c.delay) << c.baseDamage << " " << c.parentDamage << " " << c.ra;
        EXPECT_EQ(ScriptedDraws::Bounds(), (std::vector<uint32_t>{10, 10}));
        ScriptedDraws::End();
    }
}

// A burning marker: when Random(250) < fire, damage and fire grow by one, and the fire once more
// when Random(250) < destruction; then it spreads when Random(250) < fire. Otherwise it dies down
// to 0.9 of itself when Random(250) < damage + 100.
TEST_F(AlertRulesTest, AMarkerBurnsDrawByDraw) {
    struct Case {
        const char* what;
        int16_t fire, damage;
        std::vector<uint32_t> script, bounds;
        int16_t fireAfter, damageAfter;
    } cases[] = {
        {"eats on", 10, 50, {9, 50, 11}, {250, 250, 250}, 11, 51},
        {"eats on and flares", 10, 50, {9, 49, 12}, {250, 250, 250}, 12, 51},
        {"fails to eat, dies down", 10, 50, {10, 149}, {250, 250}, 9, 50},
        {"fails to eat, holds", 10, 50, {10, 150}, {250, 250}, 10, 50},
        {"a last bite burns it out", 10, 99, {0, 0}, {250, 250}, 0, 100},
        {"at 99 it still burns", 5, 99, {249, 249}, {250, 250}, 5, 99},
    };
    for (const Case& c : cases) {
        std::memset(gMarker, 0, sizeof gMarker);
        gMarker[0] = {10, 10, 300, c.damage, c.fire, c.damage, 0, {}};
        gMarkerCount = 1;
        ForgetMarkerTableTop();
        ScriptedDraws::Script(c.script);
        UpdateMapCells(1);
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.what;
        EXPECT_EQ(gMarker[0].fire, c.fireAfter) << c.what;
        EXPECT_EQ(gMarker[0].damage, c.damageAfter) << c.what;
        ScriptedDraws::End();
    }
}

// A spreading fire picks the cell (x + Random(3) - 1, y + Random(3) - 1), y drawn first; a marker
// there of a place catches fire when Random(1000) is above its damage.
TEST_F(AlertRulesTest, AFireSpreadsToANeighbourAboveItsDamage) {
    struct Case {
        uint32_t catchDraw;
        int16_t location;
        int16_t fireAfter;
    } cases[] = {{11, 300, 1}, {10, 300, 0}, {999, 0, 0}};
    for (const Case& c : cases) {
        std::memset(gMarker, 0, sizeof gMarker);
        gMarker[0] = {10, 10, 300, 50, 10, 50, 0, {}};
        gMarker[1] = {11, 9, c.location, 10, 0, 10, 0, {}};
        gMarkerCount = 2;
        ForgetMarkerTableTop();
        // Eats on, no flare, spreads: dy -1, dx +1; then the neighbour's chance.
        ScriptedDraws::Script({0, 249, 0, 0, 2, c.catchDraw, 249, 249}); // the neighbour, alight, holds
        UpdateMapCells(1);
        const std::vector<uint32_t> bounds = ScriptedDraws::Bounds(6);
        EXPECT_EQ(bounds, (std::vector<uint32_t>{250, 250, 250, 3, 3, 1000})) << c.catchDraw;
        EXPECT_EQ(gMarker[1].fire, c.fireAfter) << c.catchDraw << " " << c.location;
        ScriptedDraws::End();
    }
}

} // namespace
