// A bomb on a troop unit: which of its three troop types is hit, and whether one of its units is
// lost, worked out by hand with the draws fixed.
#include <vector>

#include "game/data/markers.h"
#include "game/sim/air/ground_damage.h"
#include "scripted_rules_fixture.h"

namespace {

class HitTroopsRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kTarget = 410;
    static constexpr int32_t kBomb = 40; // effectiveness 20: v = 10 + Random(10)

    void SetUp() override {
        ScriptedRulesTest::SetUp();
        gFlakSuppression = 0;
        Dev(kBomb, DEV_GP_BOMB, 0, 20);
        Dev(90, 0, 0, 1);
        Dev(91, 0, 0, 2);
        Dev(92, 0, 0, 1);
        Dev(93, 0, 0, 1);
    }
    // Troops 90, 91, 92 with 10, 8 and 6 units, and 2 of device 93 in the fourth slot.
    static Location& Troops(uint8_t fourth = 2) {
        std::memset(&gLocation[kTarget], 0, sizeof(Location));
        std::memset(gMarker, 0, sizeof gMarker);
        gMarkerCount = 0;
        Location& t = Place(kTarget, LOC_TROOPS, 1, 300, 300, 50);
        t.capacity = 300;
        const uint8_t counts[4] = {10, 8, 6, fourth};
        for (int32_t s = 0; s < 4; ++s) {
            t.deviceSlot[s] = static_cast<uint16_t>(90 + s);
            t.deviceCount[s] = counts[s];
        }
        return t;
    }
};

// Type 90 is hit when Random(capacity 300) < 90 (the slot's device index) x 1, else 91 when a new
// draw < 91 x 2, else 92 when < 92 x 1. A hit of strength v = 19 gives q = 19 / (2 + the type's
// effectiveness); a unit is lost when Random(count x q) > Random(5000), with a sound draw Random(5).
// Then the strike's value: Random(2000) against the bomb's 20.
TEST_F(HitTroopsRulesTest, WhichTroopsAreHitAndWhetherAUnitIsLost) {
    struct Case {
        const char* name;
        uint8_t fourth;
        std::vector<uint32_t> script, bounds;
        int32_t lostSlot;
    };
    const Case cases[] = {
        {"type 90 on 89, q 19 / 3 = 6", 2, {9, 89, 59, 0, 0, 1999}, {10, 300, 60, 5000, 5, 2000}, 0},
        {"type 91 on 90 then 181, q 19 / 4 = 4", 2, {9, 90, 181, 31, 0, 0, 1999}, {10, 300, 300, 32, 5000, 5, 2000}, 1},
        {"type 92 on 90, 182 then 91, q 6", 2, {9, 90, 182, 91, 35, 0, 0, 1999},
         {10, 300, 300, 300, 36, 5000, 5, 2000}, 2},
        {"none on 90, 182 and 92", 2, {9, 90, 182, 92, 1999}, {10, 300, 300, 300, 2000}, -1},
        {"a unit stands when Random(60) is not above Random(5000)", 2, {9, 89, 7, 7, 1999}, {10, 300, 60, 5000, 2000},
         -1},
        {"q 19 / 20 below 1: nothing is drawn for the type", 19, {9, 89, 1999}, {10, 300, 2000}, -1},
    };
    for (const Case& c : cases) {
        Location& t = Troops(c.fourth);
        Script(c.script);
        DamageTarget(kBomb, kTarget);
        std::vector<uint32_t> b = Bounds();
        if (b.size() > c.bounds.size()) b.resize(c.bounds.size());
        EXPECT_EQ(Show(b), Show(c.bounds)) << c.name;
        const uint8_t counts[3] = {10, 8, 6};
        for (int32_t s = 0; s < 3; ++s)
            EXPECT_EQ(t.deviceCount[s], counts[s] - (s == c.lostSlot ? 1 : 0)) << c.name << " slot " << s;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
