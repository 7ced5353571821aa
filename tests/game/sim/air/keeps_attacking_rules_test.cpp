// The attacker's morale and manoeuvre checks before a duel, worked out by hand
// with the approach's draws fixed so that the attacker reaches its firing position.
#include <vector>

#include "game/sim/air/air_combat.h"
#include "scripted_rules_fixture.h"

namespace {

constexpr int32_t kGun = 50;

class KeepsAttackingRulesTest : public ScriptedRulesTest {
  protected:
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        Dev(kGun, DEV_GUN, 10, 50).accuracy = 200;
        Type(4, CLASS_FIGHTER, 300, 500).maneuver = 10;
        Type(3, CLASS_LEVEL_BOMBER, 200, 250).maneuver = 10;
        BasedUnit(20, 4, 1, 1, 500, 520); // defender fighters
        BasedUnit(30, 3, 0, 2, 500, 900); // attacker bombers
        gGroup[20].morale = 50;
        gGroup[30].morale = 100;
    }

    // Defender fighters (flight 300) on bombers (flight 1), both at 10,000 ft.
    static void Engage(int32_t aCount, int32_t bCount) {
        Arm(Fly(300, 20, 500, 500, 1, aCount, MISSION_INTERCEPT), 300);
        gFlight[300].speed = 500;
        Arm(Fly(1, 30, 500, 500, 0, bCount, MISSION_BOMBING), 1);
        gFlight[1].speed = 200;
    }
    static void Arm(Flight&, int32_t i) {
        ForEachChainPlane(i, [&](int32_t, Plane& p) {
            p.devices[0] = kGun;
            p.deviceCounts[0] = 4;
            gPilot[p.pilot].skill = 90;
        });
        CalcFlightBestSkill(i);
    }

    // Draws that carry the attacker through its approach: faster, not below, closing.
    static std::vector<uint32_t> Approach(bool night, bool straggler) {
        if (night) return {0, 0, 0, 0}; // Random(3) below the count, Random(100) below the skill
        std::vector<uint32_t> v = {0, 0};
        if (straggler) v.push_back(0); // the straggler's count is not below RandomFrom1(3) + 1
        v.insert(v.end(), {0, 0, 0, 499}); // RandomFrom1(3), closing, Random(speed) above B's
        return v;
    }

    // Runs the attack; true when the attacker climbed away to B's altitude + 500 instead.
    static bool ClimbsAway(const std::vector<uint32_t>& approach, std::vector<uint32_t> checks,
                           uint32_t* firstBound) {
        std::vector<uint32_t> s = approach;
        s.insert(s.end(), checks.begin(), checks.end());
        Script(s);
        AirAttack(300, 1);
        const std::vector<uint32_t> b = Bounds();
        *firstBound = b.size() > approach.size() ? b[approach.size()] : 0;
        const bool climbed = gFlight[300].orderedAltitude == 10500 && gFlight[300].attacksThisMinute == 0;
        const bool fought = gFlight[300].attacksThisMinute > 0;
        EXPECT_NE(climbed, fought);
        return climbed;
    }
};

// A: fewer planes than Random(B's count + 1), B no straggler, Random(100) > morale,
// A's disruption > B's + 1, by day: climbs. Each condition at and either side of its edge.
TEST_F(KeepsAttackingRulesTest, MoraleCheck) {
    struct Case {
        const char* name;
        uint32_t countDraw, moraleDraw;
        uint8_t aDisruption;
        int32_t daylight;
        int16_t straggler;
        bool climbs;
    };
    const Case cases[] = {
        {"every condition holds", 3, 51, 3, 50, 0, true},
        {"count equal to the draw", 2, 51, 3, 50, 0, false},
        {"morale draw equal to the morale", 3, 50, 3, 50, 0, false},
        {"disruption only one above", 3, 51, 2, 50, 0, false},
        {"at night", 3, 51, 3, 49, 0, false},
        {"the target is a straggler", 3, 51, 3, 50, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Engage(2, 4);
        gDaylight = c.daylight;
        gFlight[300].disruption = c.aDisruption;
        gFlight[1].disruption = 1;
        gFlight[1].straggler = c.straggler;
        uint32_t bound = 0;
        EXPECT_EQ(ClimbsAway(Approach(c.daylight < 50, c.straggler != 0), {c.countDraw, c.moraleDraw, 0, 0},
                             &bound),
                  c.climbs)
            << c.name;
        EXPECT_EQ(bound, 5u) << c.name << ": Random(B's plane count + 1)";
    }
}

// RandomFrom1(4) + mA + 2 < mB against a formation; RandomFrom1(6) + mA + 3 < mB against a straggler.
TEST_F(KeepsAttackingRulesTest, ManoeuvreChecks) {
    struct Case {
        const char* name;
        uint8_t targetManoeuvre;
        int16_t straggler;
        uint32_t draw4, draw6; // RandomFrom1 results less one
        bool climbs;
    };
    const Case cases[] = {
        {"formation: 3 + 10 + 2 < 16", 16, 0, 2, 5, true},
        {"formation: 4 + 10 + 2 = 16", 16, 0, 3, 0, false},
        {"formation: the straggler test does not apply", 15, 0, 3, 0, false},
        {"straggler: 5 + 10 + 3 < 19", 19, 1, 0, 4, true},
        {"straggler: 6 + 10 + 3 = 19, and 1 + 10 + 2 < 19 is no formation", 19, 1, 0, 5, false},
        {"equal manoeuvre", 10, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Engage(4, 4);
        gPlaneType[3].maneuver = c.targetManoeuvre;
        gFlight[1].straggler = c.straggler;
        uint32_t bound = 0;
        // Draw(5) of 0: four planes are not fewer, so the morale check passes.
        EXPECT_EQ(ClimbsAway(Approach(false, c.straggler != 0), {0, c.draw4, c.draw6}, &bound), c.climbs)
            << c.name;
        const std::vector<uint32_t> b = Bounds();
        const size_t at = Approach(false, c.straggler != 0).size() + 1;
        ASSERT_GT(b.size(), at) << c.name;
        EXPECT_EQ(b[at], 4u) << c.name;
        if (b.size() > at + 1) {
            EXPECT_EQ(b[at + 1], 6u) << c.name;
        }
    }
}

} // namespace
