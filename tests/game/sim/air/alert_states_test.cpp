// Alert states, reaction delays, alert fatigue and the recovery of places and markers.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "air_fixture.h"
#include "engine/random.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/sim/air/alert_states.h"

namespace {

class AlertTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_FIGHTER);
        Type(2, CLASS_NIGHT_FIGHTER);
        Type(3, CLASS_LEVEL_BOMBER);
        // Headquarters 504 over station 510 over airfield 100.
        Place(504, LOC_HQ, 1, 50, 50).parent = 504;
        Place(510, LOC_HQ, 1, 60, 60).parent = 504;
        gHQDoctrine[504].alertRadius1 = 20;
        gHQDoctrine[504].alertRadius5 = 40;
        BasedUnit(1, 1, 1, 100, 100, 100).kind = 3;
        gLocation[100].parent = 510;
        RebuildLocationIndex();
    }

    // The marker table and the generator after the minutes' burn at once ([0]) and one minute at a
    // time ([1]), each from the table and the generator as they stand; `eachMinute` looks at the table
    // after each single minute.
    struct Burnt {
        std::vector<Marker> markers;
        RandomGenerator random;
    };
    template <typename Fn> static void BurnBothWays(int32_t minutes, Burnt (&after)[2], Fn eachMinute) {
        const std::vector<Marker> start(gMarker, gMarker + kMarkerSlots);
        const uint32_t startCount = gMarkerCount;
        RandomGenerator startRandom;
        startRandom.CopyStateFrom(gRandom);
        for (const int32_t perMinute : {0, 1}) {
            std::copy(start.begin(), start.end(), gMarker);
            gMarkerCount = startCount;
            ForgetMarkerTableTop();
            gRandom.CopyStateFrom(startRandom);
            if (perMinute)
                for (int32_t t = 0; t < minutes; ++t) {
                    UpdateMapCells(1);
                    eachMinute();
                }
            else
                UpdateMapCells(minutes);
            after[perMinute].markers.assign(gMarker, gMarker + kMarkerSlots);
            after[perMinute].random.CopyStateFrom(gRandom);
        }
    }
    static bool SameMarkers(const Burnt (&after)[2]) {
        return std::memcmp(after[0].markers.data(), after[1].markers.data(),
                           after[0].markers.size() * sizeof(Marker)) == 0;
    }
};

TEST_F(AlertTest, ReactionDelaysOfThe1940Chains) {
    struct Case {
        int16_t parent, grandParent;
        int16_t damage; // communications damage of the base
        int32_t delay;
    };
    const Case cases[] = {
        {510, 501, 0, 1},    // a station straight under the top headquarters
        {506, 506, 0, 10},   // the two headquarters with a rule of their own
        {507, 507, 0, 10},   //
        {510, 504, 0, 3},    // any other chain
        {510, 501, 59, 6},   // 5 tens still count
        {510, 501, 60, 30},  // more than 5 tens blinds the chain
        {510, 501, -500, 1}, // damage the data gives negative counts as none
    };
    Place(501, LOC_HQ, 1, 10, 10).parent = 501;
    Place(506, LOC_HQ, 1, 10, 10).parent = 506;
    Place(507, LOC_HQ, 1, 10, 10).parent = 507;
    for (const Case& c : cases) {
        gLocation[100].parent = c.parent;
        gLocation[c.parent].parent = c.grandParent;
        gLocation[100].commDamage = c.damage;
        EXPECT_EQ(GetReactionDelay(100), c.delay) << c.parent << " " << c.damage;
    }
    gLocation[100].commDamage = 0;
    gLocation[501].commDamage = 70; // the top headquarters counts for every chain
    gLocation[510].parent = 504;
    EXPECT_EQ(GetReactionDelay(100), 30);
}

TEST_F(AlertTest, ReactionDelaysFrom1943UseTheBaseAndItsParent) {
    gYear = 43;
    for (int32_t k = 0; k < 20; ++k)
        EXPECT_EQ(GetReactionDelay(100), 3); // undamaged: the draws never reach a ten
    gLocation[510].commDamage = 60;
    EXPECT_EQ(ReactionDelay43(100), 30);
    gLocation[510].commDamage = 20;
    for (int32_t k = 0; k < 20; ++k) {
        const int32_t d = ReactionDelay43(100);
        EXPECT_GE(d, 5);
        EXPECT_LE(d, 6);
    }
}

TEST_F(AlertTest, FatigueRatesByAlertType) {
    const int32_t rates[] = {-1, 0, 0, 1, 2, 3};
    for (int32_t a = 0; a < 6; ++a)
        EXPECT_EQ(AlertFatigueRate(a), rates[a]) << a;
    EXPECT_EQ(AlertFatigueRate(200), 3); // held to the states there are
    EXPECT_EQ(AlertFatigueRate(-4), -1);
}

TEST_F(AlertTest, DayFightersStandDownAfterHalfPastFive) {
    Group& g = gGroup[1];
    g.alertType = 4;
    gClock = 1051;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 2);
    // Night fighters are stood down by day, and left to the computer when flagged.
    BasedUnit(2, 2, 1, 101, 100, 100).kind = 3;
    gGroup[2].alertType = 5;
    gGroup[2].alertFlag = 1;
    gClock = 600;
    UpdateAlertStates();
    EXPECT_EQ(gGroup[2].alertType, 5);
    gGroup[2].alertFlag = 0;
    UpdateAlertStates();
    EXPECT_EQ(gGroup[2].alertType, 2);
}

TEST_F(AlertTest, WithNoEnemyAGroupStepsDownOnceItsDelayRunsOut) {
    Group& g = gGroup[1];
    g.alertType = 5;
    g.launchDelay = 2;
    gRadioActivity[0] = 40;
    UpdateAlertStates(); // one minute of delay left: no lowering yet
    EXPECT_EQ(g.alertType, 5);
    EXPECT_EQ(g.launchDelay, 1);
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 4);
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 3);
    UpdateAlertStates(); // radio of 30 or more keeps fifteen minutes
    EXPECT_EQ(g.alertType, 3);
    gRadioActivity[0] = 10;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 2);
    // Radio activity alone brings the evening's groups to five minutes.
    g.alertType = 3;
    gRadioActivity[0] = 16;
    gYear = 43;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 4);
    EXPECT_EQ(g.launchDelay, GetReactionDelay(100) + 10);
}

TEST_F(AlertTest, AnEnemyNearTheBaseRaisesTheAlertAndAddsTheDelay) {
    Type(5, CLASS_LEVEL_BOMBER);
    BasedUnit(5, 5, 0, 2600, 900, 900);
    Fly(201, 5, 110, 100, 0); // 10 away, inside the one-minute radius
    Group& g = gGroup[1];
    g.alertType = 4;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 5);
    EXPECT_EQ(g.launchDelay, GetReactionDelay(100) + 4);
    // A flight the defender cannot see does not count.
    gFlightPos[201].hidden = 1;
    g.alertType = 4;
    g.launchDelay = 5;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 4);
    // Raising never wraps the launch delay round.
    gFlightPos[201].hidden = 0;
    g.launchDelay = 250;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 5);
    EXPECT_EQ(g.launchDelay, 255);
}

TEST_F(AlertTest, TheNearestVisibleAttackerOnTheMapDecides) {
    // From fifteen minutes a group goes to ten once an attacker is under 200 away.
    struct Point {
        int32_t x, y;
    };
    const struct {
        std::vector<Point> attackers;
        int32_t alert;
    } cases[] = {
        {{{300, 100}}, 2},
        {{{299, 100}}, 3},
        {{{0, 100}}, 2}, // off the map: no distance at all, not 100
        {{{300, 100}, {250, 120}}, 3},
        {{{250, 120}, {300, 100}, {0, 0}}, 3},
    };
    Type(5, CLASS_LEVEL_BOMBER);
    BasedUnit(5, 5, 0, 2600, 900, 900);
    for (const auto& c : cases) {
        for (int32_t i = 201; i < 210; ++i)
            gFlight[i].planeCount = 0;
        int32_t slot = 201;
        for (const Point& p : c.attackers)
            Fly(slot++, 5, p.x, p.y);
        Group& g = gGroup[1];
        g.alertType = 2;
        g.launchDelay = 0;
        gRadioActivity[0] = 0;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, c.alert) << c.attackers.size() << " attackers, first at " << c.attackers[0].x;
    }
}

TEST_F(AlertTest, UnitsAndAttackersAnywhereInTheirTablesCount) {
    // Units and attacking flights at the tables' first and last slots and either side of the slots the
    // pass takes together: each unit near an attacker goes from fifteen minutes to ten.
    const struct {
        int32_t unit, flight;
    } cases[] = {{1, 1}, {7, 8}, {8, 7}, {15, 992}, {16, 993}, {1999, kFlightSlots - 1}, {1992, 500}};
    Type(5, CLASS_LEVEL_BOMBER);
    BasedUnit(5, 5, 0, 2600, 900, 900);
    for (const auto& c : cases) {
        for (int32_t f = 1; f < kFlightSlots; ++f)
            gFlight[f].planeType = 0;
        for (int32_t u = 0; u < kGroupSlots; ++u)
            if (u != 5) gGroup[u].planeType = 0;
        Group& g = BasedUnit(c.unit, 1, 1, 100, 100, 100);
        g.kind = 3;
        g.alertType = 2;
        g.launchDelay = 0;
        Fly(c.flight, 5, 250, 120);
        gRadioActivity[0] = 0;
        UpdateAlertStates();
        EXPECT_EQ(g.alertType, 3) << "unit " << c.unit << ", flight " << c.flight;
        g.planeType = 0;
    }
}

TEST_F(AlertTest, TheFlightTablesFirstSlotHoldsNoAttacker) {
    Type(5, CLASS_LEVEL_BOMBER);
    BasedUnit(5, 5, 0, 2600, 900, 900);
    Group& g = gGroup[1];
    g.alertType = 2;
    g.launchDelay = 0;
    Fly(0, 5, 250, 120);
    gRadioActivity[0] = 0;
    UpdateAlertStates();
    EXPECT_EQ(g.alertType, 2);
}

TEST_F(AlertTest, From1943EveryUnitDrawsItsDelayEachMinuteAndBeforeThenNoneDoes) {
    // Two units with no enemy about, whose alerts neither rise nor fall: from 1943 each still draws
    // its two tens of the delay, in turn; the earlier rules draw nothing.
    BasedUnit(2, 1, 1, 101, 300, 300).kind = 3;
    gLocation[101].parent = 510;
    for (const int16_t year : {40, 43}) {
        gYear = year;
        for (const int32_t u : {1, 2}) {
            gGroup[u].alertType = 2;
            gGroup[u].launchDelay = 0;
        }
        gRadioActivity[0] = 0;
        RandomGenerator expected;
        CloneGameRandom(expected);
        if (year > 42)
            for (int32_t n = 0; n < 4; ++n)
                expected.RandomBelow(10);
        UpdateAlertStates();
        EXPECT_TRUE(gRandom.SameStateAs(expected)) << year;
        EXPECT_EQ(gGroup[1].alertType, 2) << year;
        EXPECT_EQ(gGroup[2].alertType, 2) << year;
    }
}

TEST_F(AlertTest, ReadyPilotsTireByTheirGroupsAlert) {
    Group& g = gGroup[1];
    g.alertType = 5;
    const int32_t pilot = NewPilot(1);
    const int32_t p = PlaneOf(1, PLANE_READY, pilot);
    ChargeAlertFatigue(3, 1); // night fighters only
    EXPECT_EQ(gPilot[pilot].fatiguePoints, 0);
    ChargeAlertFatigue(3, 0);
    EXPECT_EQ(gPilot[pilot].fatiguePoints, 9);
    g.alertType = 0;
    ChargeAlertFatigue(2, 0);
    EXPECT_EQ(gPilot[pilot].fatiguePoints, 7);
    gPlane[p].status = PLANE_ASSIGNED; // only ready planes wait
    ChargeAlertFatigue(2, 0);
    EXPECT_EQ(gPilot[pilot].fatiguePoints, 7);
}

TEST_F(AlertTest, PlacesRecoverMinuteByMinuteAndHourByHour) {
    Location& field = gLocation[100];
    field.damage = 60;
    field.commDamage = 5;
    field.serviceDamage = 5;
    field.hitPoints = 1000;
    field.hitCount = 4;
    Location& radar = Place(1500, LOC_RADAR, 1, 30, 30);
    radar.damage = 5;
    gHour = 5;
    gMinute = 30;
    RecoverLocations(59);
    EXPECT_EQ(field.damage, 1);
    EXPECT_EQ(field.hitCount, 0);
    EXPECT_LT(field.hitPoints, 100);
    EXPECT_EQ(field.commDamage, 4);    // 06:00 is divisible by 3
    EXPECT_EQ(field.serviceDamage, 4); // and by 6
    EXPECT_EQ(radar.damage, 4);
    RecoverLocations(0);
    EXPECT_EQ(field.damage, 1);
    field.damage = 2000;
    RecoverLocations(5000); // at most a day
    EXPECT_EQ(field.damage, 2000 - 1440);
}

// Only slots that hold a place are read; one given a place later is read from then on.
TEST_F(AlertTest, APlaceMadeInAnEmptySlotRecoversFromTheNextTick) {
    for (Location& l : gLocation)
        l.type = -1;
    ForgetLocationLayout();
    Location& field = Place(100, LOC_PRIMARY_AIRFIELD, 1, 30, 30);
    field.damage = 10;
    RecoverLocations(1);
    EXPECT_EQ(field.damage, 9);
    const int16_t troops = CreateTroopUnit(1, 1, 50, 50);
    ASSERT_GE(troops, 1);
    gLocation[troops].hitPoints = 100;
    RecoverLocations(1);
    EXPECT_EQ(gLocation[troops].hitPoints, 95);
    EXPECT_EQ(field.damage, 8);
}

// Among many places side by side in the list, each recovers by what it holds and no other.
TEST_F(AlertTest, EachOfManyPlacesRecoversByItsOwnDamage) {
    for (Location& l : gLocation)
        l.type = -1;
    const struct {
        int16_t type;
        int16_t Location::*field;
        int16_t before, after;
    } cases[] = {
        {LOC_PRIMARY_AIRFIELD, &Location::damage, 5, 4},
        {LOC_RADAR, &Location::damage, 5, 4},
        {LOC_FACTORY, &Location::damage, 5, 5},
        {LOC_FACTORY, &Location::commDamage, 5, 4},
        {LOC_FACTORY, &Location::serviceDamage, 5, 4},
        {LOC_FACTORY, &Location::hitPoints, 100, 95},
        {LOC_FACTORY, &Location::hitCount, 3, 0},
        {LOC_FACTORY, &Location::commDamage, -5, -5},
        {LOC_SECONDARY_AIRFIELD, &Location::damage, -2, -2},
        {LOC_FACTORY, &Location::hitPoints, -100, -95},
    };
    // Twenty places, the cases among quiet ones in each eight and in the last few.
    const int32_t at[] = {0, 3, 7, 8, 9, 11, 13, 15, 16, 19};
    std::vector<int32_t> slots;
    for (int32_t n = 0; n < 20; ++n) {
        const int32_t slot = 200 + 7 * n;
        Place(slot, LOC_FACTORY, 1, static_cast<int16_t>(10 + n), 10);
        slots.push_back(slot);
    }
    for (size_t c = 0; c < std::size(cases); ++c) {
        Location& l = gLocation[slots[static_cast<size_t>(at[c])]];
        l.type = cases[c].type;
        l.*cases[c].field = cases[c].before;
    }
    gHour = 6;
    gMinute = 0;
    RecoverLocations(1);
    for (size_t c = 0; c < std::size(cases); ++c)
        EXPECT_EQ(gLocation[slots[static_cast<size_t>(at[c])]].*cases[c].field, cases[c].after)
            << "case " << c;
    for (const int32_t slot : slots) {
        const Location& l = gLocation[slot];
        const int32_t held = (l.damage != 0) + (l.commDamage != 0) + (l.serviceDamage != 0) +
                             (l.hitPoints != 0) + (l.hitCount != 0);
        EXPECT_LE(held, 1) << "place " << slot << " took another's damage";
    }
}

// The burn of many minutes carries the markers it must visit from minute to
// minute; one minute at a time starts each from a look at every marker.
TEST_F(AlertTest, FiresSpreadAlikeOverManyMinutesOrOneMinuteAtATime) {
    gMarkerCount = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            Marker& m = gMarker[gMarkerCount++];
            m = {200 + x, 200 + y, 1, 0, 0, 0, 0, {}};
            if ((x + 3 * y) % 17 == 0) m.fire = 120; // burning, low and high in the table
            if ((x + y) % 11 == 5) m.marking = 40;
            if ((x == 11 && y % 4 == 0) || (x == 1 && y == 0)) m.damage = m.destruction = 100; // burnt out
            if (x == 5 && y == 7) m.damage = 130, m.destruction = 150;                         // beyond ruin
            if (x == 8 && y == 9) m.damage = m.destruction = 100, m.fire = 30;                 // ruin alight
        }
    ForgetMarkerTableTop();
    const std::vector<Marker> start(gMarker, gMarker + kMarkerSlots);
    std::vector<bool> caught(gMarkerCount); // markers set alight by a neighbour
    Burnt after[2];
    BurnBothWays(90, after, [&] {
        for (size_t i = 0; i < caught.size(); ++i)
            caught[i] = caught[i] || (start[i].fire == 0 && gMarker[i].fire > 0);
    });
    EXPECT_GT(std::count(caught.begin(), caught.end(), true), 10);
    const Marker& beyond = after[0].markers[5 + 7 * 12];
    EXPECT_EQ(beyond.damage, 100);
    EXPECT_EQ(beyond.destruction, 150);
    EXPECT_EQ(after[0].markers[8 + 9 * 12].fire, 0);
    EXPECT_TRUE(SameMarkers(after));
    EXPECT_TRUE(after[0].random.SameStateAs(after[1].random));
}

TEST_F(AlertTest, FiresFarApartInTheTableBurnAlikeOverManyMinutesOrOneMinuteAtATime) {
    // A few markers alone in long stretches of empty slots, up to the table's last slot: some burn
    // out early, some die down, and a fire spreads to a place's neighbour beside it on the map.
    struct Lit {
        uint32_t slot;
        int16_t fire;
        int16_t marking;
    };
    const std::vector<std::vector<Lit>> layouts = {
        {{3, 4, 0}, {9000, 150, 0}, {9001, 0, 0}},
        {{70, 200, 0}, {5000, 0, 0}, {kMarkerSlots - 1, 90, 0}},
        {{64, 0, 40}, {128, 3, 0}, {129, 0, 0}, {700, 0, 25}},
    };
    for (const std::vector<Lit>& layout : layouts) {
        std::fill(gMarker, gMarker + kMarkerSlots, Marker{});
        int32_t x = 300;
        for (const Lit& l : layout) {
            // Each marker stands one cell on from the one before it.
            gMarker[l.slot] = {x++, 300, 1, 0, l.fire, 0, l.marking, {}};
        }
        ForgetMarkerTableTop();
        RecountMarkers();
        RandomGenerator startRandom;
        startRandom.CopyStateFrom(gRandom);
        Burnt after[2];
        BurnBothWays(400, after, [] {});
        const uint32_t first = layout.front().slot;
        EXPECT_TRUE(SameMarkers(after)) << "layout from slot " << first;
        EXPECT_TRUE(after[0].random.SameStateAs(after[1].random)) << "layout from slot " << first;
        EXPECT_FALSE(after[0].random.SameStateAs(startRandom)) << "layout from slot " << first << " burns";
    }
}

TEST_F(AlertTest, MarkingFadesAndBurntOutMarkersStayOut) {
    gMarkerCount = 2;
    gMarker[0] = {10, 10, 0, 0, 0, 0, 100, {}};
    gMarker[1] = {20, 20, 100, 0, 50, 100, 0, {}};
    const int16_t fades[] = {90, 81, 72, 64};
    for (int16_t m : fades) {
        UpdateMapCells(1);
        EXPECT_EQ(gMarker[0].marking, m);
        EXPECT_EQ(gMarker[1].fire, 0);
        EXPECT_EQ(gMarker[1].damage, 100);
        EXPECT_EQ(gMarker[1].destruction, 100);
    }
}

TEST_F(AlertTest, FiresBurnOnAndDieDown) {
    gMarkerCount = 1;
    gMarker[0] = {10, 10, 100, 0, 200, 10, 0, {}};
    UpdateMapCells(300);
    EXPECT_GT(gMarker[0].damage, 10);
    EXPECT_LE(gMarker[0].damage, 100);
    EXPECT_GE(gMarker[0].destruction, gMarker[0].damage > 99 ? 100 : 0);
    EXPECT_GE(gMarkerCount, 1u);
}

} // namespace
