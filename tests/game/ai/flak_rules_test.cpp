// The 1943/44 flak placement's table and factors, read from one visit of a
// single place: with more than 99 guns of a kind in stock what the place has
// counts as none, so one visit adds the first steps toward the full desired
// strength; a budget of 1 ends the walk after that visit. Balloons (stock
// below 25) count what stands, so a place starts with a few.
#include <string>
#include <vector>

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

// The 1940/41 placement, one visit of a single place (slot 1001, where the
// walk's first step lands) that has 4 light, 4 medium, 4 heavy guns and 4
// balloons standing, with a stock of 50 of each (little enough that they
// count, enough for every step). One step
// toward each desired strength, halved until at most 4, so the place ends
// with the desired strength whenever it lies from 2 (4 for balloons) to 8;
// below that the guns or balloons are all taken away.
class Flak40RuleTest : public FlakRuleTest {
  protected:
    static constexpr int32_t kPlace40 = 1001;
    void SetUp() override {
        FlakRuleTest::SetUp();
        gYear = 40;
        gDay = 3;
        for (int32_t d : {61, 62, 63, 64, 65, 66, 70})
            gDevicePool[d] = 50;
    }
    static Location& Place40(int16_t type, int16_t distance, int16_t size = 0, int16_t capacity = 0) {
        Location& l = Site(kPlace40, type, 1, 500, 500, -1);
        l.size = size;
        l.capacity = capacity;
        const int16_t devices[4] = {61, 62, 65, 70};
        for (int32_t s = 0; s < 4; ++s) {
            l.deviceSlot[s] = devices[s];
            l.deviceCount[s] = 4;
        }
        if (distance > 0) Site(kField, LOC_PRIMARY_AIRFIELD, 0, static_cast<int16_t>(500 + distance), 500, -1);
        return l;
    }
    // The walk starts at 1000 and steps by 1, visiting the place first.
    static void Visit() {
        static std::vector<uint32_t> draws(1100, 0);
        draws[0] = 1000;
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
        AIFlakMove(1);
        gRandom.ScriptDraws(nullptr, 0);
    }
    struct Kinds {
        int32_t light, medium, heavy, balloons;
        bool operator==(const Kinds&) const = default;
    };
    static Kinds Placed() {
        return {Machines(kPlace40, 61), Machines(kPlace40, 62), Machines(kPlace40, 65), Machines(kPlace40, 70)};
    }
};

// Desired light, medium, heavy and balloons per strength unit by place type,
// read at 175 from the nearest attacker field (guns as the table, balloons
// doubled: 2 gives 4, 4 gives 8, 8 gives 16 and ends at 7 after a step of
// 12 halved to 3).
TEST_F(Flak40RuleTest, DesiredFlakByPlaceType) {
    const struct Row {
        int16_t type;
        Kinds placed;
    } kRows[] = {
        {0, {2, 2, 4, 4}},  {1, {0, 0, 0, 0}},  {2, {8, 4, 4, 7}},  {3, {8, 8, 8, 7}},  {4, {0, 0, 0, 0}},
        {5, {8, 8, 4, 0}},  {6, {4, 4, 0, 0}},  {7, {8, 8, 8, 7}},  {8, {0, 0, 0, 0}},  {9, {4, 4, 8, 8}},
        {13, {8, 8, 8, 7}}, {19, {4, 4, 8, 8}}, {20, {4, 4, 8, 8}}, {22, {8, 8, 8, 7}}, {24, {8, 4, 4, 0}},
        {26, {8, 8, 8, 7}}, {27, {0, 0, 0, 0}}, {30, {0, 0, 0, 0}},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE("type " + std::to_string(r.type));
        SetUp();
        Place40(r.type, 175);
        Visit();
        EXPECT_EQ(Placed(), r.placed);
    }
}

// Balloons 0 and 1 per strength unit differ from a strength of 2 (size 400):
// a primary airfield wants none, so its 4 go; 1 x 2 x 2 would keep them.
TEST_F(Flak40RuleTest, APrimaryAirfieldWantsNoBalloons) {
    Place40(LOC_PRIMARY_AIRFIELD, 175, 400);
    Visit();
    EXPECT_EQ(Machines(kPlace40, 70), 0);
}

// Distance factors, from the table of a secondary airfield (light and medium
// 4) and of type 9 (heavy 8, balloons 4): guns x4 below 100 in 1940, else x2
// below 150; beyond 300 a quarter, beyond 200 a half (heavy and medium only
// below a strength of 2); balloons x4 below 100 in 1940, else x2 below 200,
// halved beyond 300. A wanted 16 ends at 7 (a step of 12 halved to 3).
TEST_F(Flak40RuleTest, DistanceFactors) {
    const struct Case {
        const char* name;
        int16_t year, distance, size;
        int32_t light, medium, heavy, balloons;
    } kCases[] = {
        {"99 in 1940", 40, 99, 0, 7, 7, 7, 7},
        {"99 in 1941", 41, 99, 0, 8, 8, 7, 8},
        {"100", 40, 100, 0, 8, 8, 7, 8},
        {"149", 40, 149, 0, 8, 8, 7, 8},
        {"150", 40, 150, 0, 4, 4, 8, 8},
        {"199", 40, 199, 0, 4, 4, 8, 8},
        {"200", 40, 200, 0, 4, 4, 8, 4},
        {"201", 40, 201, 0, 2, 2, 4, 4},
        {"300", 40, 300, 0, 2, 2, 4, 4},
        {"301", 40, 301, 0, 0, 0, 2, 0},
        {"no attacker field", 40, 0, 0, 0, 0, 2, 0},
        {"250, strength 2: heavy and medium whole", 40, 250, 400, 4, 8, 7, 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        Place40(6, c.distance, c.size);
        Visit();
        EXPECT_EQ(Machines(kPlace40, 61), c.light);
        EXPECT_EQ(Machines(kPlace40, 62), c.medium);
        SetUp();
        gYear = c.year;
        Place40(9, c.distance, c.size);
        Visit();
        EXPECT_EQ(Machines(kPlace40, 65), c.heavy);
        EXPECT_EQ(Machines(kPlace40, 70), c.balloons);
    }
}

// Strength: size / 400 + 1; an industrial place (type 9 here, not 6)
// undamaged below 25 takes its capacity when larger; an area of capacity
// above 1 takes the table of type 25 (8 light) in place of its own (2); a
// radar site before day 2 has strength 4 (heavy 4 x 4 = 16 ends at 7).
TEST_F(Flak40RuleTest, StrengthBySizeCapacityAndDay) {
    const struct Case {
        const char* name;
        int16_t type, size, capacity, damage, day;
        int32_t device, placed;
    } kCases[] = {
        {"type 9, size 399: light 4", 9, 399, 0, 0, 3, 61, 4},
        {"type 9, size 400: light 8", 9, 400, 0, 0, 3, 61, 8},
        {"type 9, capacity 2, damage 24: light 8", 9, 0, 2, 24, 3, 61, 8},
        {"type 9, capacity 2, damage 25: light 4", 9, 0, 2, 25, 3, 61, 4},
        {"type 6, capacity 2: light 4", 6, 0, 2, 0, 3, 61, 4},
        {"area, capacity 1: light 2", 0, 0, 1, 0, 3, 61, 2},
        {"area, capacity 2: light 8", 0, 0, 2, 0, 3, 61, 8},
        {"radar, day 1: heavy 7", 2, 0, 0, 0, 1, 65, 7},
        {"radar, day 2: heavy 4", 2, 0, 0, 0, 2, 65, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = c.day;
        Place40(c.type, 175, c.size, c.capacity).damage = c.damage;
        Visit();
        EXPECT_EQ(Machines(kPlace40, c.device), c.placed);
    }
}

// Fewer than 4 balloons wanted are none: an area of strength 3 (size 800,
// balloons 2 a unit) wants 6 at 300 from the attacker and 3 beyond, so its 4
// standing become 6 or go.
TEST_F(Flak40RuleTest, FewerThanFourBalloonsWantedAreNone) {
    for (int16_t distance : {300, 301}) {
        SCOPED_TRACE(std::to_string(distance) + " away");
        SetUp();
        Place40(LOC_AREA, distance, 800);
        Visit();
        EXPECT_EQ(Machines(kPlace40, 70), distance == 300 ? 6 : 0);
    }
}

// Under the 1943/44 rules standing balloons count while the balloon stock is
// 24 or less: a power plant 250 from the attacker wants 6, so 4 standing
// take 2 more; with 25 in stock they count as none and a full step of 4 goes
// up.
TEST_F(FlakRuleTest, StandingBalloonsCountUpToAStockOf24) {
    for (int32_t stock : {24, 25}) {
        SCOPED_TRACE("a stock of " + std::to_string(stock));
        SetUp();
        gDevicePool[70] = stock;
        Target(14, 1, 4);
        FieldAt(250);
        AIFlakMove43(1);
        EXPECT_EQ(Machines(kPlace, 70), stock == 24 ? 6 : 8);
    }
}

// Strength 8 within 200 of the attacker in 1943: heavy 6 x 8 doubled to 96
// is held at 64, medium 12 x 8 x 4 and light 2 x 8 x 4 at 48. With 60 heavy,
// 40 medium and 40 light standing (stocks of each kind of 99 or less, so they count) the
// place ends at exactly the caps.
TEST_F(FlakRuleTest, HeavyFlakIsHeldAt64AndMediumAndLightAt48) {
    for (int32_t d : {62, 63, 64})
        gDevicePool[d] = 30;
    gDevicePool[61] = 90;
    gDevicePool[65] = gDevicePool[66] = 45;
    Location& l = Target(14, 2, 0);
    l.deviceSlot[1] = 65;
    l.deviceCount[1] = 60;
    l.deviceSlot[2] = 62;
    l.deviceCount[2] = 40;
    l.deviceSlot[3] = 61;
    l.deviceCount[3] = 40;
    FieldAt(150);
    AIFlakMove43(1);
    EXPECT_EQ(Heavy(), 64);
    EXPECT_EQ(Medium(), 48);
    EXPECT_EQ(Machines(kPlace, 61), 48);
}

// Standing light guns count while the light stock is 99 or less, medium
// ones while the stock of the three medium guns is. A power plant 250 from
// the attacker wants 4 light and 24 medium: with 2 light and 20 medium
// standing it takes 2 and 4; counted as none it takes 4 and 12 + 3 + 9.
TEST_F(FlakRuleTest, StandingLightAndMediumCountUpToAStockOf99) {
    const struct Case {
        const char* name;
        int32_t light, medium[3];
        int32_t lightPlaced, mediumPlaced;
    } kCases[] = {
        {"stocks of 99", 99, {33, 33, 33}, 4, 24},
        {"light stock 100", 100, {33, 33, 33}, 6, 24},
        {"medium stock 100", 99, {34, 33, 33}, 4, 44},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDevicePool[61] = c.light;
        for (int32_t i = 0; i < 3; ++i)
            gDevicePool[62 + i] = c.medium[i];
        Location& l = Target(14, 1, 0);
        l.deviceSlot[1] = 61;
        l.deviceCount[1] = 2;
        l.deviceSlot[2] = 62;
        l.deviceCount[2] = 20;
        FieldAt(250);
        AIFlakMove43(1);
        EXPECT_EQ(Machines(kPlace, 61), c.lightPlaced);
        EXPECT_EQ(Medium(), c.mediumPlaced);
    }
}

} // namespace

