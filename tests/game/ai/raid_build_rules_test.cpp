// The raid builders' group tables on a small map: which groups are ready
// enough to fly (a quarter of the nominal planes of their unit kind) and
// which class of aircraft leads which kind of raid.
#include <string>
#include <vector>

#include "game/ai/planning_handover.h"
#include "game/ai/raid_building.h"
#include "game/data/raids_flights.h"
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

} // namespace
