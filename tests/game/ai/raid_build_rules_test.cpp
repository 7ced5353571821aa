// The raid builders' group tables on a small map: which groups are ready
// enough to fly (a quarter of the nominal planes of their unit kind) and
// which class of aircraft leads which kind of raid.
#include <string>
#include <vector>

#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
#include "game/ai/raid_building.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/weather.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

constexpr int32_t kCommand = 1, kBase = 2, kTarget = 3, kForward = 4;
constexpr int32_t kLeadGroup = 10, kEscortGroup = 11;

// A 1940 day: one command with its groups at an airfield at (240, 660), an
// empty forward airfield at (240, 650) where the raids form up (so that the
// groups lie 10 from it, in the distances a farthest-first order takes), and
// a defender factory at (240, 640); clear skies, the builder laying its own
// route, time and altitude.
class RaidBuild40RuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gYear = 40;
        gCurrentHQ = 0;
        gAiKeepRaidTime = gAiKeepRoute = gAiKeepAltitude = 0;
        gPlannedRaid = -1;
        gAiStrategy = 0;
        for (int32_t z = 0; z < kWeatherZones; ++z)
            gZoneCloudCover[z] = 0;
        HQ(kCommand, 0, 200, 700);
        Site(kBase, LOC_PRIMARY_AIRFIELD, 0, 240, 660, kCommand);
        Site(kForward, LOC_PRIMARY_AIRFIELD, 0, 240, 650, kCommand);
        Site(kTarget, LOC_FACTORY, 1, 240, 640, -1).capacity = 5;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        AiTest::TearDown();
    }
    // A group of its own type at the airfield: long-ranged and agile, morale
    // high enough for every kind.
    static Group& Flyer(int32_t g, uint16_t cls, int32_t ready, uint16_t kind = UNIT_SQUADRON) {
        PlaneType& pt = Type(g, cls);
        pt.fuel = 300;
        pt.maneuver = 30;
        Group& grp = Squadron(g, static_cast<int16_t>(g), 0, kBase, ready, 0, 200);
        grp.kind = kind;
        return grp;
    }
    // A further squadron flying the type of group `of`.
    static Group& Alike(int32_t g, int32_t of, int32_t ready) {
        Group& grp = Squadron(g, gGroup[of].planeType, 0, kBase, ready, 0, 200);
        grp.kind = UNIT_SQUADRON;
        return grp;
    }
    // Every draw of the build gives 0.
    static void ZeroDraws() {
        static const std::vector<uint32_t> zeros(2000, 0);
        gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
    }
    static void MoveTarget(int16_t y) {
        gLocation[kTarget].y = y;
        gLocationPos[kTarget].y = y;
        ForgetLocationLayout();
    }
    // A level raid without a planning command: the lead's level bombers, a
    // first fighter group that the close escort takes, a second of 13 that
    // flies the high escort.
    static constexpr int32_t kHighGroup = 12;
    static void LevelRaid(int32_t leadReady, int32_t closeReady, int32_t highReady = 13) {
        Flyer(kLeadGroup, CLASS_LEVEL_BOMBER, leadReady);
        Flyer(kEscortGroup, CLASS_FIGHTER, closeReady);
        Flyer(kHighGroup, CLASS_FIGHTER, highReady);
    }
    // The command plans: its groups fly, and a raid with an escort group stands.
    static void CommandPlans() {
        gCurrentHQ = kCommand;
        gHQDoctrine[kCommand].maxCloudCover = 100;
        gHQDoctrine[kCommand].minMorale = 0;
    }
};

// A group is usable only with its ready planes above a quarter of the
// nominal planes of its unit kind: 36, 12, 4, 64, 36, 12, 4, 4, 2, that is
// above 9, 3, 1, 16, 9, 3, 1, 1 and 0. A low-level raid (kind 3) stands on
// its lead alone: a fighter-bomber group at the quarter builds nothing, one
// plane more leads it.
TEST_F(RaidBuild40RuleTest, AGroupFliesWithMoreThanAQuarterOfItsNominalPlanesReady) {
    const int32_t kQuarter[9] = {9, 3, 1, 16, 9, 3, 1, 1, 0};
    for (uint16_t kind = 0; kind < 9; ++kind) {
        for (int32_t extra : {0, 1}) {
            const int32_t ready = kQuarter[kind] + extra;
            SCOPED_TRACE("unit kind " + std::to_string(kind) + ", " + std::to_string(ready) + " ready");
            SetUp();
            Flyer(kLeadGroup, CLASS_FIGHTER_BOMBER, ready, kind);
            const int32_t r = AIBuildRaid(kTarget, 3, 0);
            if (extra == 0) {
                EXPECT_EQ(r, -1);
                continue;
            }
            ASSERT_GE(r, 1);
            EXPECT_EQ(gRaid[r].leadGroup, kLeadGroup);
            EXPECT_EQ(gGroup[kLeadGroup].raid[0], r);
        }
    }
}

// A reconnaissance mission reads the detachment figure (2) whatever the
// group's kind: one ready plane of a squadron (nominal 12) flies it, none
// does not.
TEST_F(RaidBuild40RuleTest, AReconnaissanceMissionReadsTheDetachmentFigure) {
    for (int32_t ready : {0, 1}) {
        SCOPED_TRACE(std::to_string(ready) + " ready");
        SetUp();
        Flyer(kLeadGroup, CLASS_RECON, ready, UNIT_SQUADRON);
        const int32_t r = AIBuildRaid(kTarget, 1, 0);
        if (ready == 0) {
            EXPECT_EQ(r, -1);
            continue;
        }
        ASSERT_GE(r, 1);
        EXPECT_EQ(gRaid[r].leadGroup, kLeadGroup);
        EXPECT_EQ(gRaid[r].singlePlane, 1);
    }
}

// The role code by class (fighter, fighter bomber, night fighter, dive
// bomber, level bomber, recon, jet fighter, electronic warfare) is 0, 3, 6,
// 4, 2, 1, 8, 4, and the lead must carry the code of its kind: 0 a sweep,
// 1 reconnaissance, 2 a level raid, 3 low level, 4 dive bombing (on a short
// route south of y 625), 6 a night intrusion. A group of each class with 10
// ready stands beside a fighter group of 10 under the planning command, so
// that the raids that need one find an escort; the group leads exactly the
// kinds of its code, and jets (8) lead none.
TEST_F(RaidBuild40RuleTest, TheLeadCarriesTheRoleCodeOfItsKind) {
    const int16_t kKinds[6] = {0, 1, 2, 3, 4, 6};
    const struct Case {
        const char* name;
        uint16_t cls;
        int16_t leads; // the kind it leads, -1 none
    } kCases[] = {
        {"fighter", CLASS_FIGHTER, 0},          {"fighter bomber", CLASS_FIGHTER_BOMBER, 3},
        {"night fighter", CLASS_NIGHT_FIGHTER, 6}, {"dive bomber", CLASS_DIVE_BOMBER, 4},
        {"level bomber", CLASS_LEVEL_BOMBER, 2}, {"recon", CLASS_RECON, 1},
        {"jet fighter", CLASS_JET_FIGHTER, -1}, {"electronic warfare", CLASS_ELECTRONIC_WARFARE, 4},
    };
    for (const Case& c : kCases) {
        for (int16_t kind : kKinds) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(kind));
            SetUp();
            CommandPlans();
            Flyer(kLeadGroup, c.cls, 10);
            Flyer(kEscortGroup, CLASS_FIGHTER, 10);
            const int32_t r = AIBuildRaid(kTarget, kind, 0);
            const bool led = r >= 1 && gRaid[r].leadGroup == kLeadGroup;
            EXPECT_EQ(led, kind == c.leads);
        }
    }
}

// The minimum morale of the groups: 19 for reconnaissance, 49 for a night
// intrusion, 30 for a low-level raid; for a level raid without a planning
// command the cloud of zone 0 plus 20, halved in campaigns of fewer than 9
// days, kept within 25..50.
TEST_F(RaidBuild40RuleTest, TheMinimumMoraleByKindAndCloud) {
    const struct Case {
        const char* name;
        int16_t kind;
        uint16_t cls;
        int32_t cloud, lastDay, morale;
    } kCases[] = {
        {"reconnaissance", 1, CLASS_RECON, 0, 90, 19},
        {"night intrusion", 6, CLASS_NIGHT_FIGHTER, 0, 90, 49},
        {"low level", 3, CLASS_FIGHTER_BOMBER, 0, 90, 30},
        {"level, clear: 20 raised to 25", 2, CLASS_LEVEL_BOMBER, 0, 90, 25},
        {"level, cloud 10: 30", 2, CLASS_LEVEL_BOMBER, 10, 90, 30},
        {"level, cloud 40: 60 cut to 50", 2, CLASS_LEVEL_BOMBER, 40, 90, 50},
        {"level, cloud 40, 8 days: 30", 2, CLASS_LEVEL_BOMBER, 40, 8, 30},
        {"level, cloud 10, 8 days: 15 raised to 25", 2, CLASS_LEVEL_BOMBER, 10, 8, 25},
    };
    for (const Case& c : kCases) {
        for (int32_t below : {1, 0}) {
            const int32_t morale = c.morale - below;
            SCOPED_TRACE(std::string(c.name) + ", morale " + std::to_string(morale));
            SetUp();
            gZoneCloudCover[0] = static_cast<uint8_t>(c.cloud);
            gLastDay = static_cast<int16_t>(c.lastDay);
            if (c.kind == 2)
                LevelRaid(10, 21);
            else
                Flyer(kLeadGroup, c.cls, 10);
            gGroup[kLeadGroup].morale = static_cast<uint8_t>(morale);
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, c.kind, 0);
            EXPECT_EQ(r >= 1 && gRaid[r].leadGroup == kLeadGroup, below == 0);
        }
    }
}

// Escort planes wanted: the bombers' planes x 0.8 for a target at y below
// 575, x 0.6 below 600 or for a dive raid, x 0.4 below 625, else x 0.2, and
// at least 20. The close escort stops once its planes exceed that; a first
// fighter group of just that many leaves the second to the close escort too,
// and with no high escort the raid is not flown; one plane more and the
// second group flies the high escort.
TEST_F(RaidBuild40RuleTest, EscortPlanesWantedByTheTargetsLatitude) {
    const struct Case {
        int16_t y;
        int16_t kind;
        int32_t bombers, wanted;
    } kCases[] = {
        {574, 2, 100, 80}, {575, 2, 100, 60}, {599, 2, 100, 60}, {600, 2, 100, 40},
        {624, 2, 100, 40}, {625, 2, 100, 20}, {640, 4, 100, 60}, {640, 2, 50, 20},
    };
    for (const Case& c : kCases) {
        for (int32_t extra : {0, 1}) {
            SCOPED_TRACE("y " + std::to_string(c.y) + ", kind " + std::to_string(c.kind) + ", close escort " +
                         std::to_string(c.wanted + extra));
            SetUp();
            MoveTarget(c.y);
            LevelRaid(c.bombers, c.wanted + extra);
            if (c.kind == 4) gPlaneType[kLeadGroup].planeClass = CLASS_DIVE_BOMBER;
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, c.kind, 0);
            if (extra == 0) {
                EXPECT_EQ(r, -1);
                continue;
            }
            ASSERT_GE(r, 1);
            EXPECT_EQ(gGroup[kEscortGroup].raidRole[0], MISSION_CLOSE_ESCORT);
            EXPECT_EQ(gGroup[kHighGroup].raidRole[0], MISSION_HIGH_ESCORT);
        }
    }
}

// Without a planning command a raid stands only when its high escort flew at
// least 13 planes.
TEST_F(RaidBuild40RuleTest, AHighEscortOfAtLeastThirteenPlanes) {
    for (int32_t high : {12, 13}) {
        SCOPED_TRACE(std::to_string(high) + " high escort planes");
        SetUp();
        LevelRaid(10, 21, high);
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 2, 0);
        EXPECT_EQ(r >= 1, high == 13);
    }
}

// Planes wanted: 120 for a target at y below 585, else 90. Further bomber
// groups of the lead's type join while the planes so far do not exceed it:
// after a lead of 91 a second group joins at y 584 and not at 585.
TEST_F(RaidBuild40RuleTest, FurtherBombersJoinUpToThePlanesWanted) {
    constexpr int32_t kFurther = 13;
    for (int16_t y : {584, 585}) {
        SCOPED_TRACE("y " + std::to_string(y));
        SetUp();
        MoveTarget(y);
        LevelRaid(91, 120);
        Alike(kFurther, kLeadGroup, 10);
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 2, 0);
        ASSERT_GE(r, 1);
        EXPECT_EQ(gGroup[kFurther].raid[0] == r, y == 584);
    }
}

// The lead needs at least three quarters of the best experience among the
// bomber groups with more than 9 ready planes. A low-level raid: a first
// group of 5 ready with experience 75 or 74 beside a second of 10 with 100;
// at 74 the second leads. With 9 in the second, no best is set and the first
// leads at 74.
TEST_F(RaidBuild40RuleTest, TheLeadHasThreeQuartersOfTheBestExperience) {
    constexpr int32_t kSecond = 12;
    const struct Case {
        uint8_t experience;
        int32_t secondReady;
        int32_t lead;
    } kCases[] = {{75, 10, kLeadGroup}, {74, 10, kSecond}, {74, 9, kLeadGroup}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("experience " + std::to_string(c.experience) + ", second group " +
                     std::to_string(c.secondReady));
        SetUp();
        Flyer(kLeadGroup, CLASS_FIGHTER_BOMBER, 5).experience = c.experience;
        Flyer(kSecond, CLASS_FIGHTER_BOMBER, c.secondReady).experience = 100;
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 3, 0);
        ASSERT_GE(r, 1);
        EXPECT_EQ(gRaid[r].leadGroup, c.lead);
    }
}

// A fighter group carrying bombs in place of drop tanks (special load 13)
// flies as a fighter bomber: it leads a low-level raid; with load 12 or 14 it
// is a fighter and does not.
TEST_F(RaidBuild40RuleTest, AFighterWithBombsInPlaceOfTanksFliesAsAFighterBomber) {
    for (uint16_t load : {12, 13, 14}) {
        SCOPED_TRACE("special load " + std::to_string(load));
        SetUp();
        Flyer(kLeadGroup, CLASS_FIGHTER, 10).specialLoad = load;
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 3, 0);
        EXPECT_EQ(r >= 1 && gRaid[r].leadGroup == kLeadGroup, load == 13);
    }
}

// The raid kind stored and the lead's mission by mission kind 0..8: sweep 4
// and 8, reconnaissance 3 and 4, the three day raids 1 and 1, the night raid
// 2 and 3 (pathfinder), the night intruder and both electronic-warfare kinds
// 5 and 9; outside the kinds 0 and 0.
TEST(RaidKindTableTest, RaidKindAndLeadMissionByMissionKind) {
    const struct Case {
        int32_t kind;
        uint8_t raidKind, leadMission;
    } kCases[] = {{0, 4, 8}, {1, 3, 4}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 2, 3},
                  {6, 5, 9}, {7, 5, 9}, {8, 5, 9}, {-1, 0, 0}, {9, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        EXPECT_EQ(RaidKindOfMission(c.kind), c.raidKind);
        EXPECT_EQ(LeadMissionOf(c.kind), c.leadMission);
    }
}

// A group flies only when its combat range at the raid's altitude, x 1.75 for
// fighters and x 1.1 for recon aircraft, exceeds the route's length plus
// twice its base's distance from the form-up point (10 here). The route is
// the player's: out from the forward airfield D due south to a point and
// back (length 2D), at the altitude the player set (0). A sweep of two
// fighter groups of one type and a reconnaissance flight, each with D a unit
// or two inside and outside the reach.
TEST_F(RaidBuild40RuleTest, TheRangeOfFightersAndReconAircraftStretchesFurther) {
    const struct Case {
        const char* name;
        uint16_t cls;
        int16_t kind;
        double factor;
    } kCases[] = {{"fighters", CLASS_FIGHTER, 0, 1.75}, {"recon", CLASS_RECON, 1, 1.1}};
    constexpr int16_t kRaid = 7;
    for (const Case& c : kCases) {
        for (bool inside : {true, false}) {
            SetUp();
            CommandPlans();
            Flyer(kLeadGroup, c.cls, 10);
            if (c.kind == 0) Alike(kEscortGroup, kLeadGroup, 10);
            const int32_t reach = static_cast<int32_t>(GetCombatRange(kLeadGroup, 0) * c.factor);
            // 2D + 20 at most reach - 2, or at least reach + 1.
            const int32_t d = inside ? (reach - 22) / 2 : (reach - 18) / 2;
            SCOPED_TRACE(std::string(c.name) + ", reach " + std::to_string(reach) + ", D " + std::to_string(d));
            ASSERT_GT(d, 0);
            gAiKeepRaidTime = gAiKeepRoute = gAiKeepAltitude = 1;
            gPlannedRaid = kRaid;
            Raid& r = gRaid[kRaid];
            r.formUpX = 240;
            r.formUpY = 650;
            int32_t* points[] = {&r.inbound1X, &r.inbound2X, &r.inbound3X,
                                 &r.outbound1X, &r.outbound2X, &r.outbound3X};
            int32_t* ys[] = {&r.inbound1Y, &r.inbound2Y, &r.inbound3Y,
                             &r.outbound1Y, &r.outbound2Y, &r.outbound3Y};
            for (int32_t i = 0; i < 6; ++i)
                *points[i] = 240, *ys[i] = 650;
            r.targetX = r.initialX = r.exitX = 240;
            r.targetY = r.initialY = r.exitY = 650 + d;
            r.altitude = 0;
            ZeroDraws();
            const int32_t built = AIBuildRaid(kTarget, c.kind, 0);
            EXPECT_EQ(built == kRaid, inside);
        }
    }
}

// The same small map in a 1943 game of the 1943/44 rules, one weather zone
// over all of it, the command planning (its doctrine letting every group fly).
class RaidBuild43RuleTest : public RaidBuild40RuleTest {
  protected:
    void SetUp() override {
        RaidBuild40RuleTest::SetUp();
        gYear = 43;
        gDataSet43 = 0;
        gScenarioId = 101;
        for (int32_t z = 0; z < kWeatherZones; ++z)
            gZoneCloudBase[z] = 0;
        CommandPlans();
    }
    static Group& Flyer43(int32_t g, uint16_t cls, int32_t ready, uint16_t kind = UNIT_SQUADRON) {
        Group& grp = Flyer(g, cls, ready, kind);
        PlaneType& pt = gPlaneType[grp.planeType];
        pt.fuel = 600; // long enough at 39,000 feet
        pt.load = 1000;
        return grp;
    }
};

// The candidate test reads the nominal planes by the group's role (its unit
// kind, but 4 for a group and, outside the 1943 data set, 6 for a
// squadron): 36, 12, 4, 48, 32, 12, 4, 1, 1; a group is a candidate with its
// ready planes above half of it. An electronic-warfare raid over the
// bombers' exit (kind 7) stands on its lead alone.
TEST_F(RaidBuild43RuleTest, ACandidateHasMoreThanHalfTheNominalPlanesOfItsRole) {
    const struct Case {
        const char* name;
        uint16_t kind;
        int32_t half;
    } kCases[] = {
        {"gruppe", UNIT_GRUPPE, 18},   {"staffel", UNIT_STAFFEL, 6},  {"schwarm", UNIT_SCHWARM, 2},
        {"wing", UNIT_WING, 24},       {"group (role 4)", UNIT_GROUP, 16}, {"squadron (role 6)", UNIT_SQUADRON, 2},
        {"flight", UNIT_FLIGHT, 2},    {"detachment", UNIT_DETACHMENT, 0},
    };
    for (const Case& c : kCases) {
        for (int32_t extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.half + extra) + " ready");
            SetUp();
            Flyer43(kLeadGroup, CLASS_ELECTRONIC_WARFARE, c.half + extra, c.kind);
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, 7, 0);
            EXPECT_EQ(r >= 1 && gRaid[r].leadGroup == kLeadGroup, extra == 1);
        }
    }
}

// Further bomber groups read the nominal planes by unit kind and join with
// their ready planes above 0.6 of it plus 4: 26 of a gruppe (36), 12 of a
// staffel or squadron (12), 7 of a schwarm or flight (4), 33 of a wing (48),
// 24 of a group (32), 5 of a detachment (1); one fewer stays home. A dive
// raid: the lead's squadron of 10 and a high escort of 60 fighters.
TEST_F(RaidBuild43RuleTest, FurtherGroupsJoinAboveSixTenthsOfTheNominalPlanesOfTheirKind) {
    constexpr int32_t kFurther = 12, kHigh = 13;
    const struct Case {
        const char* name;
        uint16_t kind;
        int32_t joins;
    } kCases[] = {
        {"gruppe", UNIT_GRUPPE, 26},     {"staffel", UNIT_STAFFEL, 12}, {"schwarm", UNIT_SCHWARM, 7},
        {"wing", UNIT_WING, 33},         {"group", UNIT_GROUP, 24},     {"squadron", UNIT_SQUADRON, 12},
        {"flight", UNIT_FLIGHT, 7},      {"detachment", UNIT_DETACHMENT, 5},
    };
    for (const Case& c : kCases) {
        for (int32_t less : {1, 0}) {
            const int32_t ready = c.joins - less;
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ready) + " ready");
            SetUp();
            Flyer43(kLeadGroup, CLASS_DIVE_BOMBER, 10);
            Alike(kFurther, kLeadGroup, ready).kind = c.kind;
            Flyer43(kHigh, CLASS_FIGHTER, 60);
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, 4, 0);
            ASSERT_GE(r, 1);
            EXPECT_EQ(gRaid[r].leadGroup, kLeadGroup);
            EXPECT_EQ(gGroup[kFurther].raid[0] == r, less == 0);
        }
    }
}

// Close escorts read the nominal planes by unit kind too and go with their
// ready planes above half of it. A sweep led by a detachment of one plane
// wants an escort above 0, and a second fighter group of the kind gives it
// or not.
TEST_F(RaidBuild43RuleTest, CloseEscortsHaveMoreThanHalfTheNominalPlanesOfTheirKind) {
    const struct Case {
        const char* name;
        uint16_t kind;
        int32_t half;
    } kCases[] = {
        {"gruppe", UNIT_GRUPPE, 18}, {"staffel", UNIT_STAFFEL, 6}, {"schwarm", UNIT_SCHWARM, 2},
        {"wing", UNIT_WING, 24},     {"squadron", UNIT_SQUADRON, 6}, {"flight", UNIT_FLIGHT, 2},
        {"detachment", UNIT_DETACHMENT, 0},
    };
    for (const Case& c : kCases) {
        for (int32_t extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.half + extra) + " ready");
            SetUp();
            Flyer43(kLeadGroup, CLASS_FIGHTER, 1, UNIT_DETACHMENT);
            Flyer43(kEscortGroup, CLASS_FIGHTER, c.half + extra, c.kind);
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, 0, 0);
            ASSERT_EQ(r >= 1, extra == 1);
            if (r >= 1) {
                EXPECT_EQ(gGroup[kEscortGroup].raidRole[0], MISSION_CLOSE_ESCORT);
            }
        }
    }
}

// The role code by class in these rules: 0, 3, 6, 4, 2, 1, 0, 7 (jets fly as
// fighters, electronic warfare has a code of its own). The lead must carry
// the code of its kind: 0 a sweep, 1 reconnaissance, 3 low level, 4 dive
// bombing, 6 a night intrusion that is not a single-plane raid (a follow-on),
// 7 the single electronic-warfare plane with radar set 194 (kind 8). Beside a
// fighter group of 10 to escort the day raids, a group of each class leads
// exactly the kinds of its code; level bombers lead none of these.
TEST_F(RaidBuild43RuleTest, TheLeadCarriesTheRoleCodeOfItsKind) {
    const struct Kind {
        int16_t kind, follow;
    } kKinds[] = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 1}, {8, 0}};
    const struct Case {
        const char* name;
        uint16_t cls;
        int16_t leads; // the kind it leads, -1 none
    } kCases[] = {
        {"fighter", CLASS_FIGHTER, 0},          {"fighter bomber", CLASS_FIGHTER_BOMBER, 3},
        {"night fighter", CLASS_NIGHT_FIGHTER, 6}, {"dive bomber", CLASS_DIVE_BOMBER, 4},
        {"level bomber", CLASS_LEVEL_BOMBER, -1}, {"recon", CLASS_RECON, 1},
        {"jet fighter", CLASS_JET_FIGHTER, 0},  {"electronic warfare", CLASS_ELECTRONIC_WARFARE, 8},
    };
    for (const Case& c : kCases) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(k.kind));
            SetUp();
            Flyer43(kLeadGroup, c.cls, 10).radarDevice = k.kind == 8 ? 194 : 0;
            Flyer43(kEscortGroup, CLASS_FIGHTER, 10);
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, k.kind, k.follow);
            const bool led = r >= 1 && gRaid[r].leadGroup == kLeadGroup;
            EXPECT_EQ(led, k.kind == c.leads);
        }
    }
}

// Planes wanted: capacity x 30 x (100 - damage) / 100, at most 120; 210 when
// the capacity exceeds R(10) + 10; 60 for a target type that is not
// strategic or a figure below 60. A dive raid takes further groups until its
// planes exceed it: a lead of 11 (or 10) and schwarms of 10, so k join, the
// least k with 11 + 10k above the figure (a high escort of 200 covers them
// all).
TEST_F(RaidBuild43RuleTest, FurtherGroupsJoinUntilThePlanesWantedAreExceeded) {
    const struct Case {
        const char* name;
        int16_t type, capacity, damage;
        int32_t joined;
        int32_t lead = 11;
    } kCases[] = {
        {"capacity 1: 30, so 60", LOC_FACTORY, 1, 0, 5},
        {"capacity 3: 90", LOC_FACTORY, 3, 0, 8},
        {"capacity 4: 120", LOC_FACTORY, 4, 0, 11},
        {"capacity 5: 150 held at 120", LOC_FACTORY, 5, 0, 11},
        {"capacity 10: above R(10) + 10 only from 11", LOC_FACTORY, 10, 0, 11},
        {"capacity 11: 210", LOC_FACTORY, 11, 0, 20},
        {"capacity 4, damage 25: 90", LOC_FACTORY, 4, 25, 8},
        {"capacity 4, damage 50: 60", LOC_FACTORY, 4, 50, 5},
        {"a radar site of capacity 4: 60", LOC_RADAR, 4, 0, 5},
        {"capacity 2, damage 1: 59, so 60; a lead of 10 and five more make 60", LOC_FACTORY, 2, 1, 6, 10},
    };
    constexpr int32_t kHigh = 11, kFirst = 12, kGroups = 24;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Location& t = gLocation[kTarget];
        t.type = c.type;
        t.capacity = c.capacity;
        t.damage = c.damage;
        ForgetLocationLayout();
        Flyer43(kLeadGroup, CLASS_DIVE_BOMBER, c.lead);
        Flyer43(kHigh, CLASS_FIGHTER, 200);
        for (int32_t g = kFirst; g < kFirst + kGroups; ++g)
            Alike(g, kLeadGroup, 10).kind = UNIT_SCHWARM;
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 4, 0);
        ASSERT_GE(r, 1);
        int32_t joined = 0;
        for (int32_t g = kFirst; g < kFirst + kGroups; ++g)
            joined += gGroup[g].raid[0] == r ? 1 : 0;
        EXPECT_EQ(joined, c.joined);
    }
}

// The altitude, every draw 0: (R1(3) + 14) thousand feet for a low-level
// raid, (R(6) + 12) thousand for a dive raid, (R(11) + 15) thousand for a
// sweep on a target type below the high-altitude ones; inside the cloud
// layer over the target (from its base up to 100 feet a point of cover above
// it) the top of the layer + 1,000.
TEST_F(RaidBuild43RuleTest, TheAltitudeByKindAndAboveTheCloudLayer) {
    const struct Case {
        const char* name;
        int16_t kind;
        uint16_t cls;
        int32_t cloudBase, cover;
        uint16_t altitude;
    } kCases[] = {
        {"low level", 3, CLASS_FIGHTER_BOMBER, 0, 0, 15000},
        {"dive", 4, CLASS_DIVE_BOMBER, 0, 0, 12000},
        {"sweep", 0, CLASS_FIGHTER, 0, 0, 15000},
        {"dive, layer 11,000 to 12,000", 4, CLASS_DIVE_BOMBER, 11000, 10, 13000},
        {"dive, layer 12,000 to 12,000", 4, CLASS_DIVE_BOMBER, 12000, 0, 13000},
        {"dive, layer 12,001 up", 4, CLASS_DIVE_BOMBER, 12001, 10, 12000},
        {"dive, layer 10,000 to 11,999", 4, CLASS_DIVE_BOMBER, 10000, 19, 12000},
        {"dive, layer 10,000 to 14,000", 4, CLASS_DIVE_BOMBER, 10000, 40, 15000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gZoneCloudBase[0] = c.cloudBase;
        gZoneCloudCover[0] = static_cast<uint8_t>(c.cover);
        Flyer43(kLeadGroup, c.cls, 10);
        Flyer43(kEscortGroup, CLASS_FIGHTER, 10);
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, c.kind, 0);
        ASSERT_GE(r, 1);
        EXPECT_EQ(gRaid[r].altitude, c.altitude);
    }
}

// A low-level raid more than 220 from its form-up point (north of y 700) is
// built as a level raid, which a fighter bomber cannot lead: the target 220
// or 221 north of the forward airfield.
TEST_F(RaidBuild43RuleTest, ALowLevelRaidFarFromItsFormUpBecomesALevelRaid) {
    for (int16_t d : {220, 221}) {
        SCOPED_TRACE(std::to_string(d) + " away");
        SetUp();
        MoveTarget(static_cast<int16_t>(650 - d));
        Flyer43(kLeadGroup, CLASS_FIGHTER_BOMBER, 10);
        Flyer43(kEscortGroup, CLASS_FIGHTER, 10);
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 3, 0);
        EXPECT_EQ(r >= 1 && gRaid[r].leadGroup == kLeadGroup, d == 220);
    }
}

// Without a planning command the groups need a morale of 40 (outside the
// level and night raids): an electronic-warfare group of command 2502 (one
// that may fly against any target type, under the computer) with 40 flies
// over the bombers' exit, with 39 not.
TEST_F(RaidBuild43RuleTest, WithoutACommandTheMinimumMoraleIs40) {
    for (uint8_t morale : {40, 39}) {
        SCOPED_TRACE("morale " + std::to_string(morale));
        SetUp();
        gCurrentHQ = 0;
        HQ(2502, 0, 200, 700);
        gHQDoctrine[2502].computerControl = 1;
        gLocation[kBase].parent = gLocation[kForward].parent = 2502;
        ForgetLocationLayout();
        Flyer43(kLeadGroup, CLASS_ELECTRONIC_WARFARE, 10).morale = morale;
        ZeroDraws();
        const int32_t r = AIBuildRaid(kTarget, 7, 0);
        EXPECT_EQ(r >= 1 && gRaid[r].leadGroup == kLeadGroup, morale == 40);
    }
}

// The route length L of a raid on the target, as the route builder lays it
// with every draw 0 (laid in a spare slot and freed again).
int32_t RouteLength43(int16_t& inbound1Y) {
    constexpr int16_t kScratch = 150;
    gRandom.ScriptDraws(nullptr, 0);
    static const std::vector<uint32_t> zeros(2000, 0);
    gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
    BuildRaidRoute43(kScratch, kTarget, 3);
    const int32_t length = RaidRouteLength(kScratch);
    inbound1Y = static_cast<int16_t>(gRaid[kScratch].inbound1Y);
    gRaid[kScratch] = Raid{};
    return length;
}

// Close escorts of a low-level raid go until their planes exceed the escort
// wanted: the bombers' planes (100) x 1.25 for a route of 900 or more, x 1 from
// 700, x 0.75 from 400, else x 0.5. The form-up lies at y 760 (north of 700
// the raid stays low-level at any distance). The shuffle of the list, every
// draw 0, swaps each place with the first, so of groups 10 (the lead) to 13
// the walk takes 13 first, then 11: a group 13 of exactly the escort wanted
// leaves room for 11, one more plane does not.
TEST_F(RaidBuild43RuleTest, CloseEscortsWantedByTheRouteLength) {
    constexpr int32_t kSpare = 12, kFirstEscort = 13;
    for (int16_t ty : {290, 305, 370, 500, 700}) {
        for (int32_t extra : {0, 1}) {
            SetUp();
            gLocation[228].side = 1;
            for (int32_t i : {kBase, kForward}) {
                gLocation[i].y = gLocationPos[i].y = static_cast<int16_t>(i == kBase ? 770 : 760);
            }
            MoveTarget(ty);
            int16_t i1y = 0;
            const int32_t length = RouteLength43(i1y);
            const int32_t wanted = length >= 900 ? 125 : length >= 700 ? 100 : length >= 400 ? 75 : 50;
            SCOPED_TRACE("length " + std::to_string(length) + ", first escort " + std::to_string(wanted + extra));
            Flyer43(kLeadGroup, CLASS_FIGHTER_BOMBER, 100);
            Flyer43(kEscortGroup, CLASS_FIGHTER, 10);
            Alike(kSpare, kEscortGroup, 10);
            Alike(kFirstEscort, kEscortGroup, wanted + extra);
            for (int32_t g : {kLeadGroup, kEscortGroup})
                gPlaneType[gGroup[g].planeType].fuel = 3000;
            ZeroDraws();
            const int32_t r = AIBuildRaid(kTarget, 3, 0);
            ASSERT_GE(r, 1);
            EXPECT_EQ(gGroup[kFirstEscort].raidRole[0], MISSION_CLOSE_ESCORT);
            EXPECT_EQ(gGroup[kEscortGroup].raid[0] == r, extra == 0);
            EXPECT_NE(gGroup[kSpare].raid[0], r);
        }
    }
}

// A dive raid has no close escort; its high escorts leave L / 100 minutes
// after the bombers (2 more when the first inbound point lies north of 110),
// each later one L / 50 after the one before, 2,000 feet above the raid with
// every draw 0. The target 498 north of the forward airfield, so that L lies
// from 1000 to 1009; the shuffle (every draw 0) puts group 12 before 11.
TEST_F(RaidBuild43RuleTest, HighEscortDelaysByTheRouteLength) {
    constexpr int32_t kFirstHigh = 12;
    gLocation[228].side = 1;
    MoveTarget(152);
    int16_t i1y = 0;
    const int32_t length = RouteLength43(i1y);
    ASSERT_GE(length, 1000);
    ASSERT_LE(length, 1009);
    const int32_t first = length / 100 + (i1y < 110 ? 2 : 0);
    SCOPED_TRACE("length " + std::to_string(length));
    Flyer43(kLeadGroup, CLASS_DIVE_BOMBER, 10);
    Flyer43(kEscortGroup, CLASS_FIGHTER, 30);
    Alike(kFirstHigh, kEscortGroup, 30);
    for (int32_t g : {kLeadGroup, kEscortGroup})
        gPlaneType[gGroup[g].planeType].fuel = 3000;
    ZeroDraws();
    const int32_t r = AIBuildRaid(kTarget, 4, 0);
    ASSERT_GE(r, 1);
    EXPECT_EQ(gGroup[kFirstHigh].raidRole[0], MISSION_HIGH_ESCORT);
    EXPECT_EQ(gGroup[kFirstHigh].raidDelay[0], first);
    EXPECT_EQ(gGroup[kFirstHigh].raidAltitude[0], 2000);
    EXPECT_EQ(gGroup[kEscortGroup].raidRole[0], MISSION_HIGH_ESCORT);
    EXPECT_EQ(gGroup[kEscortGroup].raidDelay[0], first + length / 50);
}

} // namespace

