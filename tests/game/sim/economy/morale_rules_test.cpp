// The evening's morale pass with its draws fixed: leader growth, strain and
// recovery, experience from the unit and its leader, field promotions, the
// fall of fatigue and the ready-plane targets by role.
#include "game/sim/economy/pilots_morale.h"

#include <cstring>

#include "scripted_draws_fixture.h"

class MoraleRulesTest : public ScriptedEconomyTest {
  protected:
    // A British gruppe (target 36) at airfield 9 with the given service damage.
    static Group& Gruppe(int16_t serviceDamage, uint8_t morale) {
        Type(1, CLASS_FIGHTER);
        Place(9, LOC_PRIMARY_AIRFIELD, 1, 100, 100).serviceDamage = serviceDamage;
        Group& g = Unit(7, 1, 1, NAT_BRITISH, 9);
        std::strcpy(g.name, "Unit");
        g.kind = UNIT_GRUPPE;
        g.morale = morale;
        g.experience = 50;
        return g;
    }
    // An active leader of group 7 who will not learn from the unit.
    static Pilot& Leader(uint8_t inspiration, uint8_t leadership, uint8_t rank = 5) {
        Pilot& l = Named(3, 7, rank);
        l.skill = 99;
        l.inspiration = inspiration;
        l.leadership = leadership;
        gGroup[7].leader = 3;
        return l;
    }
};

// Leader growth: Random(inspiration + 1) < Random(10) and Random(leadership + 1)
// > Random(1000) raise the inspiration; otherwise Random(leadership + 1) <
// Random(10) and Random(inspiration + 1) > Random(1000) raise the leadership.
TEST_F(MoraleRulesTest, ALeaderGrowsInInspirationOrLeadershipOnItsDraws) {
    struct Case {
        const char* what;
        std::vector<uint32_t> draws;
        uint8_t inspiration, leadership;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"inspiration", {0, 9, 30, 29}, 21, 30, {21, 10, 31, 1000}},
        {"first pair fails", {9, 9, 0, 9, 20, 19}, 20, 31, {21, 10, 31, 10, 21, 1000}},
        {"second pair of the first fails", {0, 9, 29, 29, 0, 9, 20, 19}, 20, 31, {21, 10, 31, 1000, 31, 10, 21, 1000}},
        {"neither", {9, 9, 10, 9}, 20, 30, {21, 10, 31, 10}},
        {"leadership's second pair fails", {9, 9, 0, 9, 20, 20}, 20, 30, {21, 10, 31, 10, 21, 1000}},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Gruppe(0, 70);
        Pilot& l = Leader(20, 30);
        Script(c.draws);
        AdjustMorale(0);
        EXPECT_EQ(l.inspiration, c.inspiration) << c.what;
        EXPECT_EQ(l.leadership, c.leadership) << c.what;
        ASSERT_GE(gRandom.logCount, static_cast<int32_t>(c.bounds.size())) << c.what;
        for (size_t k = 0; k < c.bounds.size(); ++k)
            EXPECT_EQ(gRandom.log[k].bound, c.bounds[k]) << c.what << " draw " << k;
    }
}

// Strain (service damage + fatigue) / 4, halved when Random(100) < the
// leader's inspiration, which then doubles; recovery inspiration / 20 when
// Random(inspiration + 1) > Random(50); then at least 1 below 50 and again below 35.
TEST_F(MoraleRulesTest, StrainAndRecoveryFollowTheLeadersInspiration) {
    struct Case {
        uint8_t inspiration;
        int16_t serviceDamage;
        uint8_t morale;
        uint32_t strain, spirit, fifty;
        uint8_t expected;
    };
    // Growth draws fixed to change nothing: {top, 0, top, 0}.
    const Case cases[] = {
        {20, 40, 70, 19, kTop, 0, 67},  // halved to 5, gain 40 / 20 = 2
        {20, 40, 70, 20, kTop, 0, 61},  // loss 10, gain 1
        {20, 40, 70, 20, 0, 0, 60},     // the leader does not lift them
        {20, 40, 70, 20, 20, 20, 60},   // draws equal: no lift
        {20, 40, 70, 20, 20, 19, 61},
        {40, 40, 70, 99, kTop, 0, 62},  // gain 2
        {39, 40, 70, 99, kTop, 0, 61},  // gain 1
        {20, 43, 70, 20, 0, 0, 60},     // 43 / 4 = 10
        {20, 44, 70, 20, 0, 0, 59},     // 44 / 4 = 11
        {20, 40, 55, 20, kTop, 0, 47},  // 45, lifted to 46, below 50: 47
        {20, 40, 60, 20, 0, 0, 50},     // 50 is not below 50
        {20, 40, 59, 20, 0, 0, 50},     // 49 + 1
        {20, 40, 45, 20, 0, 0, 36},     // 35 + 1, not below 35
        {20, 40, 44, 20, 0, 0, 35},     // 34 + 1 = 35, not below 35
        {20, 40, 43, 20, 0, 0, 35},     // 33 + 1 = 34, + 1 = 35
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Gruppe(c.serviceDamage, c.morale);
        Leader(c.inspiration, 30);
        Script({kTop, 0, kTop, 0, c.strain, c.spirit, c.fifty});
        AdjustMorale(0);
        EXPECT_EQ(gGroup[7].morale, c.expected)
            << int(c.inspiration) << " " << c.serviceDamage << " " << int(c.morale) << " " << c.strain;
        ASSERT_GE(gRandom.logCount, 7);
        EXPECT_EQ(gRandom.log[4].bound, 100u);
        EXPECT_EQ(gRandom.log[5].bound, c.inspiration + 1u);
        EXPECT_EQ(gRandom.log[6].bound, 50u);
    }
}

// A leaderless unit's gain is at least 1, and 5 once its plane count reaches
// the target of its role (without the American exception: 24 for a squadron).
TEST_F(MoraleRulesTest, TheGainIsFiveAtTheRolesTarget) {
    struct Case {
        uint16_t kind;
        uint8_t nationality;
        int32_t planes;
        uint8_t expected; // from morale 40
    };
    const Case cases[] = {
        {UNIT_GRUPPE, NAT_BRITISH, 35, 41},   {UNIT_GRUPPE, NAT_BRITISH, 36, 45},
        {UNIT_SQUADRON, NAT_AMERICAN, 16, 41}, {UNIT_SQUADRON, NAT_AMERICAN, 23, 41},
        {UNIT_SQUADRON, NAT_AMERICAN, 24, 45}, {UNIT_SCHWARM, NAT_BRITISH, 3, 41},
        {UNIT_SCHWARM, NAT_BRITISH, 4, 45},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Game43(10);
        Group& g = Gruppe(0, 40);
        g.kind = c.kind;
        g.nationality = c.nationality;
        for (int32_t k = 0; k < c.planes; ++k)
            PlaneOf(7, PLANE_READY);
        TallyGroupPlanes(7);
        AdjustMorale(0);
        EXPECT_EQ(gGroup[7].morale, c.expected) << c.kind << " " << c.planes;
    }
}

// An active pilot below the unit's experience and below M = 3 x kills + 50 +
// sorties learns the unit's experience / 10; below the leader's leadership and
// M, the leadership / 10. A gain of n adds 4n points, halved when
// Random(100) < skill.
TEST_F(MoraleRulesTest, PilotsLearnFromTheUnitAndTheLeaderBelowTheirCeiling) {
    struct Case {
        uint8_t skill, experience;
        int16_t kills;
        uint16_t sorties;
        uint8_t leadership; // 0: no leader
        uint16_t points;
    };
    const Case cases[] = {
        {40, 60, 0, 0, 0, 24},  // 60 / 10 = 6, 4 x 6
        {40, 69, 0, 0, 0, 24},  // 69 / 10 = 6
        {40, 70, 0, 0, 0, 28},
        {50, 60, 0, 0, 0, 0},   // M = 50
        {50, 60, 0, 1, 0, 24},  // M = 51
        {59, 60, 3, 0, 0, 0},   // M = 59
        {59, 60, 3, 1, 0, 24},  // M = 60
        {60, 60, 9, 9, 0, 0},   // not below the experience
        {40, 10, 0, 0, 80, 32}, // not below the unit's 10; 4 x 8 from the leader
        {40, 10, 0, 0, 40, 0},  // not below the leadership
        {40, 10, 0, 0, 41, 16}, // 4 x 4
        {45, 50, 0, 0, 50, 40}, // 4 x 5 from each
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Group& g = Gruppe(0, 70);
        int32_t leaderDraws = 0;
        if (c.leadership > 0) {
            Leader(0, c.leadership, 0);
            leaderDraws = 4; // growth {top, 0, top, 0} changes nothing
        }
        g.experience = c.experience;
        Pilot& p = Named(20, 7, 0);
        p.skill = c.skill;
        p.kills = c.kills;
        p.sorties = c.sorties;
        p.fatigue = 0;
        std::vector<uint32_t> draws;
        if (leaderDraws) draws = {kTop, 0, kTop, 0};
        draws.push_back(kTop); // strain
        if (leaderDraws) {
            draws.push_back(0);
            draws.push_back(0);
        }
        for (int32_t k = 0; k < 4; ++k)
            draws.push_back(kTop); // learning draws never halve
        Script(draws);
        AdjustMorale(0);
        EXPECT_EQ(gPilot[20].experiencePoints, c.points)
            << int(c.skill) << " " << int(c.experience) << " " << c.kills << " " << c.sorties << " "
            << int(c.leadership);
    }
}

// A leader's unit promotes its most successful pilot one rank while the best
// rank is below the first rank + 4 and the pilot's below the first rank + 3.
TEST_F(MoraleRulesTest, AFieldPromotionStopsBelowTheFourthRankOfTheBand) {
    struct Case {
        uint8_t nationality;
        uint8_t leaderRank, pilotRank;
        uint8_t expected;
    };
    const Case cases[] = {
        {NAT_BRITISH, 3, 2, 3},   {NAT_BRITISH, 4, 2, 2},   {NAT_BRITISH, 3, 3, 3},
        {NAT_BRITISH, 0, 1, 2},   {NAT_GERMAN, 14, 13, 14}, {NAT_GERMAN, 15, 12, 12},
        {NAT_GERMAN, 14, 14, 14}, {NAT_AMERICAN, 28, 27, 28}, {NAT_AMERICAN, 29, 25, 25},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Group& g = Gruppe(0, 70);
        g.nationality = c.nationality;
        g.side = 0;
        Leader(0, 0, c.leaderRank);
        Pilot& w = Named(20, 7, c.pilotRank);
        w.skill = 99;
        w.sorties = 5;
        AdjustMorale(0);
        EXPECT_EQ(gPilot[20].rank, c.expected)
            << int(c.nationality) << " " << int(c.leaderRank) << " " << int(c.pilotRank);
    }
}

// Overnight every pilot's fatigue is divided by 4 and its accumulator cleared.
TEST_F(MoraleRulesTest, FatigueFallsToAQuarterOvernight) {
    struct Case {
        uint8_t before, after;
    };
    const Case cases[] = {{90, 22}, {7, 1}, {3, 0}, {255, 63}, {8, 2}};
    ClearEconomyTables();
    for (int32_t k = 0; k < 5; ++k) {
        gPilot[40000 + k].fatigue = cases[k].before;
        gPilot[40000 + k].fatiguePoints = 300;
    }
    AdjustMorale(0);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(gPilot[40000 + k].fatigue, cases[k].after) << int(cases[k].before);
        EXPECT_EQ(gPilot[40000 + k].fatiguePoints, 0);
    }
}

// Ready planes manned by role: gruppe 36, staffel 12, schwarm 4, wing 48,
// group 32, squadron 24 (16 for an American one), flight 12, section 4,
// detachment 48.
TEST_F(MoraleRulesTest, EachRoleHasItsReadyPlaneTarget) {
    struct Case {
        uint16_t kind;
        uint16_t planeClass;
        uint8_t nationality;
        int32_t target;
    };
    const Case cases[] = {
        {UNIT_GRUPPE, CLASS_FIGHTER, NAT_GERMAN, 36},        {UNIT_STAFFEL, CLASS_FIGHTER, NAT_GERMAN, 12},
        {UNIT_SCHWARM, CLASS_FIGHTER, NAT_GERMAN, 4},        {UNIT_WING, CLASS_FIGHTER, NAT_BRITISH, 48},
        {UNIT_GROUP, CLASS_LEVEL_BOMBER, NAT_BRITISH, 32},   {UNIT_GROUP, CLASS_FIGHTER, NAT_BRITISH, 48},
        {UNIT_SQUADRON, CLASS_FIGHTER, NAT_BRITISH, 24},     {UNIT_SQUADRON, CLASS_FIGHTER, NAT_AMERICAN, 16},
        {UNIT_SQUADRON, CLASS_NIGHT_FIGHTER, NAT_AMERICAN, 12}, {UNIT_FLIGHT, CLASS_FIGHTER, NAT_BRITISH, 12},
        {UNIT_SECTION, CLASS_FIGHTER, NAT_BRITISH, 4},       {UNIT_DETACHMENT, CLASS_FIGHTER, NAT_GERMAN, 48},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Game43(10);
        Type(1, c.planeClass);
        Unit(7, 1, 1, c.nationality).kind = c.kind;
        EXPECT_EQ(ReadyPlaneTarget(7, true), c.target) << c.kind << " class " << c.planeClass;
        const bool american16 = c.target == 16;
        EXPECT_EQ(ReadyPlaneTarget(7, false), american16 ? 24 : c.target) << c.kind;
    }
}

// Manning caps every plane's timer at ten days.
TEST_F(MoraleRulesTest, ManningCapsTimersAtTenDays) {
    struct Case {
        uint16_t before, after;
    };
    const Case cases[] = {{20000, 14400}, {14401, 14400}, {14400, 14400}, {100, 100}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        Type(1, CLASS_FIGHTER);
        Unit(7, 1, 1, NAT_BRITISH).kind = UNIT_GRUPPE;
        PlaneOf(7, PLANE_MAINTENANCE);
        const int32_t p = PlaneOf(7, PLANE_MAINTENANCE);
        gPlane[p].timer = c.before;
        AssignPilotsToPlanes();
        EXPECT_EQ(gPlane[p].timer, c.after) << c.before;
    }
}

// The most successful pilot is the first with the largest 3 x kills + sorties.
TEST_F(MoraleRulesTest, TheMostSuccessfulPilotCountsAKillAsThreeSorties) {
    struct Case {
        int16_t kills1;
        uint16_t sorties1;
        int16_t kills2;
        uint16_t sorties2;
        uint8_t rank1, rank2; // after, from rank 1 each
    };
    const Case cases[] = {
        {2, 0, 0, 5, 2, 1}, // 6 against 5
        {1, 0, 0, 4, 1, 2}, // 3 against 4
        {1, 1, 0, 4, 2, 1}, // 4 against 4: the first
        {0, 0, 0, 0, 1, 1}, // nobody above 0
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Gruppe(0, 70);
        Leader(0, 0, 3);
        Pilot& a = Named(20, 7, 1);
        a.skill = 99;
        a.kills = c.kills1;
        a.sorties = c.sorties1;
        Pilot& b = Named(21, 7, 1);
        b.skill = 99;
        b.kills = c.kills2;
        b.sorties = c.sorties2;
        AdjustMorale(0);
        EXPECT_EQ(gPilot[20].rank, c.rank1) << c.kills1 << "/" << c.sorties1 << " " << c.kills2 << "/" << c.sorties2;
        EXPECT_EQ(gPilot[21].rank, c.rank2) << c.kills1 << "/" << c.sorties1 << " " << c.kills2 << "/" << c.sorties2;
    }
}
