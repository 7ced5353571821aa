// Which places qualify as targets near the fixed centres of the two
// strategic bomber commands, each test at and either side of its threshold.
// One candidate place at a time: it is returned when it qualifies.
#include <string>

#include "ai_fixture.h"
#include "game/ai/planning_handover.h"
#include "game/ai/target_scoring.h"
#include "game/data/raids_flights.h"

namespace {

// Checks ScoreTargetsNearHq on a map with one candidate place, by whether it returns that place or
// -1. Four tables of cases cover the state and position of the place, its type, the planning
// command with its raids, and the classes that types share. A row starts from a fresh SetUp,
// places the candidate, applies its own change and rebuilds the location index before the call.
// The search depends on globals such as gCurrentHQ and gHQDoctrine, so these must be set before it
// runs.
constexpr int32_t kPlace = 50;

// The tests call SetUp again for each row with no TearDown between, so whatever a row changes has
// to be put back by SetUp, here or in AiTest.
class NearHqTargetsTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        // The type 7 and 13 rows of the last test depend on this date, which they count as
        // campaign month 7 and set against strategy + 5.
        gYear = 44;
        gMonth = 3;
        gScenarioId = 1;
        for (int16_t hq : {2501, 2502}) {
            // The range is exclusive: 299 from the centre qualifies, 300 does not. The position
            // 900, 900 is more than 300 from the places tested, so a search measured from there
            // instead of the fixed centre would find nothing.
            HQ(hq, 0, 900, 900).maxTargetRange = 300;
            gHQDoctrine[hq].primaryTargetType = 9;
        }
        gCurrentHQ = 2501;
        gPlannedRaid = -1;
    }
    void TearDown() override {
        gCurrentHQ = 0;
        AiTest::TearDown();
    }
    // A qualifying oil plant (type 9) 100 south of the Eighth's centre (365, 235).
    static Location& Candidate(int16_t type = 9, int16_t x = 365, int16_t y = 335) {
        // Side 1 makes the place an enemy one, as the commands are set up with side 0.
        Location& l = Site(kPlace, type, 1, x, y, -1);
        // These three values pass the checks that rows below fail: capacity 1, reported capacity 0
        // and a recon age of 250 are each refused.
        l.capacity = 2;
        l.reportedCapacity = 1;
        l.reconAge = 10;
        return l;
    }
};

// The first row leaves the candidate as it is and must qualify, so a refusal in a later row comes
// from the one change made there. Position and side are held both in Location and in gLocationPos,
// and rows that alter them write both to keep the copies equal.
TEST_F(NearHqTargetsTest, WhichPlacesQualify) {
    const struct Case {
        const char* name;
        void (*change)(Location&);
        bool qualifies;
    } kCases[] = {
        {"as set", [](Location&) {}, true},
        {"capacity 1", [](Location& l) { l.capacity = 1; }, false},
        {"never reconnoitred", [](Location& l) { l.reportedCapacity = 0; }, false},
        {"photographed 249 days ago", [](Location& l) { l.reconAge = 249; }, true},
        {"photographed 250 days ago", [](Location& l) { l.reconAge = 250; }, false},
        {"rail damage 24", [](Location& l) { l.railDamage = 24; }, true},
        {"rail damage 25", [](Location& l) { l.railDamage = 25; }, false},
        {"damage 24", [](Location& l) { l.damage = 24; }, true},
        {"damage 25", [](Location& l) { l.damage = 25; }, false},
        {"already taken", [](Location& l) { l.targeted = 1; }, false},
        {"not yet active", [](Location& l) { l.delay = 1; }, false},
        {"the attacker's", [](Location& l) { l.side = 0; gLocationPos[kPlace].side = 0; }, false},
        {"an oil type of the same class (10)", [](Location& l) { l.type = 10; }, true},
        {"a type of another class (11)", [](Location& l) { l.type = 11; }, false},
        {"299 south of the centre", [](Location& l) { l.y = 534; gLocationPos[kPlace].y = 534; }, true},
        {"300 south of the centre", [](Location& l) { l.y = 535; gLocationPos[kPlace].y = 535; }, false},
        {"180 across and 240 down: 300 away",
         [](Location& l) {
             // From the centre (365, 235) this is 180 and 240, and the root of 32400 + 57600 is
             // exactly 300, just out of range.
             l.x = 545;
             l.y = 475;
             gLocationPos[kPlace].x = 545;
             gLocationPos[kPlace].y = 475;
         },
         false},
        {"180 across and 239 down: 299 away",
         [](Location& l) {
             // One less down gives the root of 32400 + 57121, about 299.2, which is inside the
             // range.
             l.x = 545;
             l.y = 474;
             gLocationPos[kPlace].x = 545;
             gLocationPos[kPlace].y = 474;
         },
         true},
        {"250 across and 250 down: 353 away",
         [](Location& l) {
             // Both axes are under 300 here, so a check made per axis would accept the place; the
             // straight-line distance of 353 refuses it.
             l.x = 615;
             l.y = 485;
             gLocationPos[kPlace].x = 615;
             gLocationPos[kPlace].y = 485;
         },
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Location& l = Candidate();
        c.change(l);
        // Rows may have moved the place or changed its side after Site put it there, so the
        // remembered layout is dropped before the index is rebuilt.
        ForgetLocationLayout();
        RebuildLocationIndex();
        EXPECT_EQ(ScoreTargetsNearHq(), c.qualifies ? kPlace : -1);
    }
}

// Areas may be damaged; other types not. Airfields are no strategic type.
TEST_F(NearHqTargetsTest, AreasAndStrategicTypes) {
    const struct Case {
        const char* name;
        // Primary type and place type are equal in each row, so a refusal can't come from a class
        // mismatch: it comes from the type itself or from the damage.
        int16_t primary, type, damage;
        bool qualifies;
    } kCases[] = {
        {"an area with damage 30", 0, 0, 30, true},
        {"a factory type 7 with damage 30", 7, 7, 30, false},
        {"an airfield as primary type", 5, 5, 0, false},
        {"type 26", 26, 26, 0, true},
        {"type 27", 27, 27, 0, false},
        {"type 22", 22, 22, 0, true},
        {"type 23", 23, 23, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gHQDoctrine[2501].primaryTargetType = static_cast<uint8_t>(c.primary);
        // Damage 30 is past the limit of 25 that refuses an oil plant, which is what separates
        // areas from the other types.
        Candidate(c.type).damage = c.damage;
        RebuildLocationIndex();
        EXPECT_EQ(ScoreTargetsNearHq(), c.qualifies ? kPlace : -1);
    }
}

// Only commands 2501 and 2502, each round its own centre; none once the
// command has more than three bombing raids of more than 49 planes.
TEST_F(NearHqTargetsTest, CommandsCentresAndBigRaids) {
    const struct Case {
        const char* name;
        uint16_t hq;
        // The point (1060, 1260) is 100 south of the second centre but 695 across from the first,
        // so the same place qualifies for 2502 and not for 2501.
        int16_t x, y;
        // Both limits must be passed together: three raids of 50 and four raids of 49 still leave
        // the command its target, four of 50 do not.
        int32_t raids, launched;
        bool qualifies;
    } kCases[] = {
        {"2502 round (1060, 1160)", 2502, 1060, 1260, 0, 0, true},
        {"2501 far from its centre", 2501, 1060, 1260, 0, 0, false},
        {"2503", 2503, 365, 335, 0, 0, false},
        {"three big raids", 2501, 365, 335, 3, 50, true},
        {"four big raids", 2501, 365, 335, 4, 50, false},
        {"four raids of 49", 2501, 365, 335, 4, 49, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Command 2503 gets the same range and primary type as the others, so its number is what
        // refuses it.
        HQ(2503, 0, 900, 900).maxTargetRange = 300;
        gHQDoctrine[2503].primaryTargetType = 9;
        gCurrentHQ = c.hq;
        for (int32_t r = 1; r <= c.raids; ++r) {
            gRaid[r].leadGroup = 1;
            gRaid[r].planningHQ = 2501;
            gRaid[r].raidKind = RAID_BOMBING;
            gRaid[r].planesLaunched = static_cast<int16_t>(c.launched);
        }
        Candidate(9, c.x, c.y);
        RebuildLocationIndex();
        EXPECT_EQ(ScoreTargetsNearHq(), c.qualifies ? kPlace : -1);
    }
}


// A place of another type qualifies when its class is the primary type's:
// classes by type 0..30 are 6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3, 7, 7,
// 7, 3, 3, 3, 9, 9, 9, 0, 0, 6, 4, 6, 6, 12, 6, and types 7 and 13 count
// as class 7 once the campaign month (7 in March 1944) is past the strategy + 5.
TEST_F(NearHqTargetsTest, ClassesOfTheTableAndTheMonthThatMovesTypes7And13) {
    const struct Case {
        const char* name;
        // Strategy matters to the type 7 and 13 rows. With 2, month 7 is not past 2 + 5 and type 7
        // stays in class 3, matching primary 17; with 1, 7 is past 6 and it moves to class 7,
        // matching primary 11 instead.
        int16_t primary, type, strategy;
        bool qualifies;
    } kCases[] = {
        {"type 7 beside primary 17, class 3, month 7 against strategy 2 + 5", 17, 7, 2, true},
        {"type 7 beside primary 17, month 7 past strategy 1 + 5", 17, 7, 1, false},
        {"type 7 beside primary 11, class 7, month 7 past strategy 1 + 5", 11, 7, 1, true},
        {"type 7 beside primary 11, month 7 against strategy 2 + 5", 11, 7, 2, false},
        {"type 13 beside primary 18, class 3", 18, 13, 2, true},
        {"type 13 beside primary 14, month 7 past strategy 1 + 5", 14, 13, 1, true},
        {"type 19 beside primary 17, class 3", 17, 19, 2, true},
        {"type 19 beside primary 16, class 7", 16, 19, 2, false},
        {"type 22 beside primary 20, class 9", 20, 22, 2, true},
        {"type 20 beside primary 21, class 9", 21, 20, 2, true},
        {"type 12 beside primary 10, class 5", 10, 12, 2, true},
        {"type 15 beside primary 16, class 7", 16, 15, 2, true},
        {"an area beside primary 25, class 6", 25, 0, 2, true},
        {"type 25 beside primary 26, class 4", 26, 25, 2, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gAiStrategy = c.strategy;
        gHQDoctrine[2501].primaryTargetType = static_cast<uint8_t>(c.primary);
        Candidate(c.type);
        RebuildLocationIndex();
        EXPECT_EQ(ScoreTargetsNearHq(), c.qualifies ? kPlace : -1);
    }
}

} // namespace
