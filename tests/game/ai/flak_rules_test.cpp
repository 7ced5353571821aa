// The 1943/44 flak placement's table and factors, read from one visit of a
// single place: with more than 99 guns of a kind in stock what the place has
// counts as none, so one visit adds the first steps toward the full desired
// strength; a budget of 1 ends the walk after that visit. Balloons (stock
// below 25) count what stands, so a place starts with a few.
#include <string>

#include "ai_fixture.h"
#include "game/ai/flak_moves.h"
#include "game/data/game_random.h"

namespace {

constexpr int32_t kPlace = 10, kField = 20;

class FlakRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        Dev(61, DEV_FLAK, 3000);
        for (int32_t d = 62; d <= 64; ++d)
            Dev(d, DEV_FLAK, 10000);
        Dev(65, DEV_FLAK, 26000);
        Dev(66, DEV_FLAK, 30000);
        Dev(70, DEV_BALLOON, 5000);
        for (int32_t d : {61, 62, 63, 64, 65, 66})
            gDevicePool[d] = 1000;
        gDevicePool[70] = 20;
        gFlakPriorityType = 31; // no place type
        gYear = 43;
        gDay = 3; // the walk starts at 1 and steps by one
    }
    // A place of strength 1: its capacity 1 is not above its type's value share 1.
    static Location& Target(int16_t type, int16_t capacity = 1, int32_t balloons = 2) {
        Location& l = Site(kPlace, type, 1, 500, 500, -1);
        l.capacity = capacity;
        gTargetTypeValue[type] = 100;
        if (balloons > 0) {
            l.deviceSlot[0] = 70;
            l.deviceCount[0] = static_cast<uint8_t>(balloons);
        }
        return l;
    }
    // The nearest attacker airfield d miles east of the place; 0 none.
    static void FieldAt(int16_t d) {
        if (d > 0) Site(kField, LOC_PRIMARY_AIRFIELD, 0, static_cast<int16_t>(500 + d), 500, -1);
    }
    static int32_t Heavy() { return Machines(kPlace, 65) + Machines(kPlace, 66); }
    static int32_t Medium() { return Machines(kPlace, 62) + Machines(kPlace, 63) + Machines(kPlace, 64); }
};

// Desired light, medium, heavy and balloons per strength unit by place type.
// 250 from the nearest attacker field in 1944: light and medium doubled,
// heavy not, balloons as in the table (from 2 standing, one step of up to 4).
TEST_F(FlakRuleTest, DesiredFlakByPlaceType) {
    const struct Row {
        int16_t type;
        int32_t light, medium, heavy, balloons;
    } kRows[] = {
        {0, 2, 2, 6, 6},   {1, 0, 0, 0, 0},   {2, 6, 2, 0, 0},   {4, 0, 0, 0, 0},   {5, 6, 12, 0, 0},
        {6, 2, 4, 0, 0},   {7, 2, 2, 6, 6},   {8, 0, 0, 0, 0},   {9, 2, 2, 6, 6},   {13, 2, 2, 6, 6},
        {14, 2, 12, 6, 6}, {15, 2, 2, 6, 6},  {22, 2, 2, 6, 6},  {23, 6, 2, 6, 6},  {24, 6, 12, 0, 0},
        {25, 2, 2, 6, 6},  {28, 2, 2, 6, 6},  {30, 2, 2, 6, 6},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE("type " + std::to_string(r.type));
        SetUp();
        gYear = 44;
        Target(r.type);
        FieldAt(250);
        AIFlakMove43(1);
        EXPECT_EQ(Machines(kPlace, 61), 2 * r.light);
        EXPECT_EQ(Medium(), 2 * r.medium);
        EXPECT_EQ(Heavy(), r.heavy);
        EXPECT_EQ(Machines(kPlace, 70), r.balloons);
    }
}

// A power plant (light 2, medium 12, heavy 6, balloons 6): heavy doubles
// within 400 before 1944; medium and light x4 within 200, x2 within 400;
// balloons x4 within 100, x2 within 200, halved beyond 300, none below 4.
// One visit adds at most 6 + 8 heavy (the first step halved to 8 or less),
// 12 + 3 + 23 medium and 4 balloons.
TEST_F(FlakRuleTest, DistanceFactors) {
    const struct Case {
        const char* name;
        int16_t year, distance;
        int32_t balloonsStanding;
        int32_t light, medium, heavy, balloons;
    } kCases[] = {
        {"no attacker field", 43, 0, 2, 2, 12, 6, 0},
        {"401 away", 43, 401, 2, 2, 12, 6, 0},
        {"400 away", 43, 400, 2, 2, 12, 6, 0},
        {"399 away", 43, 399, 2, 4, 24, 12, 0},
        {"399 away in 1944", 44, 399, 2, 4, 24, 6, 0},
        {"301 away", 43, 301, 2, 4, 24, 12, 0},
        {"300 away", 43, 300, 3, 4, 24, 12, 6},
        {"200 away", 43, 200, 3, 4, 24, 12, 6},
        {"199 away", 43, 199, 9, 8, 38, 12, 12},
        {"100 away", 43, 100, 9, 8, 38, 12, 12},
        {"99 away", 43, 99, 20, 8, 38, 12, 24},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        Target(14, 1, c.balloonsStanding);
        FieldAt(c.distance);
        AIFlakMove43(1);
        EXPECT_EQ(Machines(kPlace, 61), c.light);
        EXPECT_EQ(Medium(), c.medium);
        EXPECT_EQ(Heavy(), c.heavy);
        EXPECT_EQ(Machines(kPlace, 70), c.balloons);
    }
}

// Strength: the capacity, times 4 when 20 x groups + capacity exceeds the
// type's value / 100, held between 1 and 8. Read from the light flak of a
// power plant far from the attacker: 2 x strength.
TEST_F(FlakRuleTest, StrengthFromCapacityGroupsAndValue) {
    const struct Case {
        const char* name;
        int16_t capacity;
        uint16_t groups;
        int32_t value;
        int32_t light;
    } kCases[] = {
        {"capacity 0 counts 1", 0, 0, 100, 2},
        {"capacity 2 above a share of 1: 8", 2, 0, 100, 16},
        {"capacity 3 above a share of 1: 12 held at 8", 3, 0, 100, 16},
        {"capacity 3 at a share of 3", 3, 0, 300, 6},
        {"capacity 3 and a group, 23 above 22", 3, 1, 2200, 16},
        {"capacity 3 and a group, 23 at 23", 3, 1, 2300, 6},
        {"capacity 9 at a share of 9: held at 8", 9, 0, 900, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Location& l = Target(14, c.capacity);
        l.groupCount = c.groups;
        gTargetTypeValue[14] = c.value;
        AIFlakMove43(1);
        EXPECT_EQ(Machines(kPlace, 61), c.light);
    }
}

// Standing heavy guns count unless the heavy stock (65 and 66) exceeds 99,
// the type's value is below its score weight, the type is the priority type,
// or the place has capacity above 9 and damage below 40. A place with ground
// troops wants no heavy guns. Six heavy guns stand at a power plant that
// wants six (strength 1), or 48 at capacity 10; the first
// step is halved until it is 8 or less.
TEST_F(FlakRuleTest, WhenStandingHeavyGunsCount) {
    const struct Case {
        const char* name;
        int32_t stock65, stock66;
        int32_t reference;
        int16_t priority, capacity, damage, groundLink;
        int32_t standing, heavy;
    } kCases[] = {
        {"a stock of 99: they count", 50, 49, 0, 31, 1, 0, 0, 6, 6},
        {"a stock of 100: they do not", 50, 50, 0, 31, 1, 0, 0, 6, 12},
        {"value 100 at a weight of 100: they count", 50, 49, 100, 31, 1, 0, 0, 6, 6},
        {"value 100 below a weight of 101", 50, 49, 101, 31, 1, 0, 0, 6, 12},
        {"the priority type", 50, 49, 0, 14, 1, 0, 0, 6, 12},
        {"capacity 10, damage 39: 6 + 6 + 8", 50, 49, 0, 31, 10, 39, 0, 6, 20},
        {"capacity 10, damage 40: 6 + 5 + 8", 50, 49, 0, 31, 10, 40, 0, 6, 19},
        {"strength 3 (18) with 2 standing: 2 + 8 + 8", 50, 49, 0, 31, 3, 0, 0, 2, 18},
        {"ground troops: step down by 6", 50, 49, 0, 31, 1, 0, -1, 6, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDevicePool[65] = c.stock65;
        gDevicePool[66] = c.stock66;
        gFlakPriorityType = c.priority;
        Location& l = Target(14, c.capacity, 0);
        l.damage = c.damage;
        l.groundLink = c.groundLink;
        l.deviceSlot[1] = 65;
        l.deviceCount[1] = static_cast<uint8_t>(c.standing);
        gTargetTypeReference[14] = c.reference;
        if (c.capacity > 1) gTargetTypeValue[14] = 100000; // strength as the capacity, held at 8
        AIFlakMove43(1);
        EXPECT_EQ(Heavy(), c.heavy);
    }
}

} // namespace
