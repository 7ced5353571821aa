// The field refits: each schedule row's daily quota at and either side of
// its steps, the heavy-use bonus and the 1941 bomber refit's chance.
#include "game/sim/economy/refits.h"

#include "scripted_draws_fixture.h"

// One RefitAircraft call stands for one day, so each case reads the daily quota as the number of
// planes that end up with the device. Six planes are one more than the largest scheduled quota, 5,
// so a count of 5 comes from the quota and not from running out of planes. Only the heavy-use
// bonus reaches all six.
class RefitScheduleTest : public ScriptedEconomyTest {
  protected:
    // Month index m: 0 is August 1943, 5 January 1944, 17 January 1945.
    void AtMonthIndex(int32_t m) {
        // Comes first because the year and month set below must replace the date it leaves behind.
        Game43(8);
        // Index 4 gives 4 + 8 = December 1943, 5 gives 5 - 4 = January 1944, 16 gives December
        // 1944 and 17 gives 17 - 16 = January 1945. The highest index used here, 28, is December
        // 1945.
        if (m <= 4) {
            gYear = 43;
            gMonth = static_cast<int16_t>(m + 8);
        } else if (m <= 16) {
            gYear = 44;
            gMonth = static_cast<int16_t>(m - 4);
        } else {
            gYear = 45;
            gMonth = static_cast<int16_t>(m - 16);
        }
    }
    // Old equipment of each kind, weaker than every scheduled device.
    static void Devices() {
        // The closing numbers rank devices of one kind, and an upgrade needs a higher one. 40, 48
        // and 49 stand at 10, 20 and 30, so 48 can replace 40 but not 49.
        Dev(40, DEV_AIRCRAFT_RADAR, 0, 10);
        Dev(48, DEV_AIRCRAFT_RADAR, 0, 20);
        Dev(49, DEV_AIRCRAFT_RADAR, 0, 30);
        Dev(41, DEV_RADAR_DETECTOR);
        Dev(53, DEV_JAMMING, 0, 10);
        Dev(54, DEV_JAMMING, 0, 20);
        Dev(189, DEV_JAMMING, 0, 20);
        Dev(84, DEV_JAMMING, 0, 20);
        Dev(192, DEV_JAMMING, 0, 20);
        Dev(55, DEV_NAVIGATION, 0, 20);
        Dev(56, DEV_RADAR_DETECTOR, 0, 20);
    }
    // Six ready planes, alternately of types a and b, each with an old device
    // in slot 0 of the kind `old`.
    static void SixPlanes(int16_t a, int16_t b, int16_t old, int32_t groupA = 1) {
        // Type 82 is numbered among the night fighters but must be a bomber, hence its exception.
        // Type 200 is still given the night fighter class, so its row expecting 0 shows that the
        // class alone does not qualify a plane.
        Type(a, a <= 200 && a != 82 ? CLASS_NIGHT_FIGHTER : CLASS_LEVEL_BOMBER);
        Type(b, b <= 200 && b != 82 ? CLASS_NIGHT_FIGHTER : CLASS_LEVEL_BOMBER);
        Unit(groupA, a, 1, NAT_BRITISH);
        Unit(2, b, 1, NAT_BRITISH);
        for (int32_t k = 0; k < 6; ++k) {
            // Alternating puts three planes in each group. A quota of 4 or 5 can then be met only
            // if both types belong to the row, which is how one case covers a pair such as 205 and
            // 206.
            const int32_t p = PlaneOf(k % 2 == 0 ? groupA : 2, PLANE_READY);
            gPlane[p].devices[0] = static_cast<uint16_t>(old);
            gPlane[p].deviceCounts[0] = 1;
        }
    }
    // Counts slots, not planes: a device fitted twice to one plane would count as 2 and fail the
    // case. A slot whose count is 0 is treated as empty, whatever device number it holds.
    static int32_t Carrying(int32_t device) {
        int32_t n = 0;
        for (uint32_t p = 0; p < gPlaneCount; ++p)
            for (int32_t s = 0; s < 10; ++s)
                n += gPlane[p].devices[s] == device && gPlane[p].deviceCounts[s] > 0;
        return n;
    }
};

// Each row's daily quota steps up at its month indexes and stays until the next.
TEST_F(RefitScheduleTest, EachRowsQuotaStepsUpAtItsMonths) {
    struct Case {
        const char* row;
        int16_t a, b, old, device;
        int32_t month;
        int32_t fitted;
    };
    // A step is pinned by the index before it and the index where it starts: 49 goes from 3 at
    // index 23 to 4 at index 24. The two rows for 48 with 49 also fix the order. At index 17 one
    // plane takes 49 and the other five take 48; were 48 fitted first, one of its five would then
    // move on to 49 and leave 4.
    const Case cases[] = {
        {"night fighters to 49", 100, 101, 40, 49, 16, 0},
        {"night fighters to 49", 100, 101, 40, 49, 17, 1},
        {"night fighters to 49", 100, 101, 40, 49, 18, 1},
        {"night fighters to 49", 100, 101, 40, 49, 19, 2},
        {"night fighters to 49", 100, 101, 40, 49, 20, 2},
        {"night fighters to 49", 100, 101, 40, 49, 21, 3},
        {"night fighters to 49", 100, 101, 40, 49, 23, 3},
        {"night fighters to 49", 100, 101, 40, 49, 24, 4},
        {"night fighters to 49", 100, 101, 40, 49, 25, 4},
        {"night fighters to 49", 100, 101, 40, 49, 26, 5},
        {"night fighters to 49", 100, 101, 40, 49, 28, 5},
        {"night fighters to 48", 100, 199, 40, 48, 1, 0},
        {"night fighters to 48", 100, 199, 40, 48, 2, 1},
        {"night fighters to 48", 100, 199, 40, 48, 3, 3},
        {"night fighters to 48", 100, 199, 40, 48, 4, 5},
        {"night fighters to 48", 100, 199, 40, 48, 16, 5},
        {"48 takes the planes row 1 leaves", 100, 101, 40, 48, 17, 5},
        {"48 takes the planes row 1 leaves", 100, 101, 40, 48, 26, 1},
        {"night fighters add 41", 100, 101, 40, 41, 1, 0},
        {"night fighters add 41", 100, 101, 40, 41, 2, 1},
        {"night fighters add 41", 100, 101, 40, 41, 3, 3},
        {"night fighters add 41", 100, 101, 40, 41, 4, 5},
        {"night fighters add 41", 100, 101, 40, 41, 28, 5},
        {"type 200 is no night fighter of the schedule", 200, 200, 40, 41, 4, 0},
        {"203 to 54", 203, 203, 53, 54, 1, 0},
        {"203 to 54", 203, 203, 53, 54, 2, 1},
        {"203 to 54", 203, 203, 53, 54, 8, 1},
        {"203 to 54", 203, 203, 53, 54, 9, 2},
        {"203 to 54", 203, 203, 53, 54, 10, 2},
        {"203 to 54", 203, 203, 53, 54, 11, 3},
        {"203 to 54", 203, 203, 53, 54, 12, 3},
        {"203 to 54", 203, 203, 53, 54, 13, 4},
        {"203 to 54", 203, 203, 53, 54, 14, 4},
        {"203 to 54", 203, 203, 53, 54, 15, 5},
        {"205/206 to 189", 205, 206, 53, 189, 12, 0},
        {"205/206 to 189", 205, 206, 53, 189, 13, 1},
        {"205/206 to 189", 205, 206, 53, 189, 16, 1},
        {"205/206 to 189", 205, 206, 53, 189, 17, 2},
        {"205/206 to 189", 205, 206, 53, 189, 20, 2},
        {"205/206 to 189", 205, 206, 53, 189, 21, 3},
        {"205/206 to 189", 205, 206, 53, 189, 23, 3},
        {"205/206 to 189", 205, 206, 53, 189, 24, 5},
        {"350/351 add 192", 350, 351, 53, 192, 12, 0},
        {"350/351 add 192", 350, 351, 53, 192, 13, 1},
        {"350/351 add 192", 350, 351, 53, 192, 19, 1},
        {"350/351 add 192", 350, 351, 53, 192, 20, 2},
        {"350/351 add 192", 350, 351, 53, 192, 22, 2},
        {"350/351 add 192", 350, 351, 53, 192, 23, 5},
        {"283/287 add 56", 283, 287, 53, 56, 7, 0},
        {"283/287 add 56", 283, 287, 53, 56, 8, 1},
        {"283/287 add 56", 283, 287, 53, 56, 10, 1},
        {"283/287 add 56", 283, 287, 53, 56, 11, 2},
        {"283/287 add 56", 283, 287, 53, 56, 12, 3},
        {"283/287 add 56", 283, 287, 53, 56, 13, 4},
        {"283/287 add 56", 283, 287, 53, 56, 14, 5},
        {"82 adds 55", 82, 82, 53, 55, 4, 0},
        {"82 adds 55", 82, 82, 53, 55, 5, 1},
        {"82 adds 55", 82, 82, 53, 55, 12, 1},
        {"82 adds 55", 82, 82, 53, 55, 13, 2},
        {"82 adds 55", 82, 82, 53, 55, 16, 2},
        {"82 adds 55", 82, 82, 53, 55, 17, 3},
        {"82 adds 55", 82, 82, 53, 55, 20, 3},
        {"82 adds 55", 82, 82, 53, 55, 21, 4},
        {"82 adds 55", 82, 82, 53, 55, 24, 4},
        {"82 adds 55", 82, 82, 53, 55, 25, 5},
        {"315/316 to 84", 315, 316, 53, 84, 3, 0},
        {"315/316 to 84", 315, 316, 53, 84, 4, 1},
        {"315/316 to 84", 315, 316, 53, 84, 5, 2},
        {"315/316 to 84", 315, 316, 53, 84, 6, 4},
        {"315/316 to 84", 315, 316, 53, 84, 7, 5},
        {"315/316 to 84", 315, 316, 53, 84, 28, 5},
    };
    for (const Case& c : cases) {
        // Without a fresh start, planes fitted in an earlier case would add to this one's count.
        ClearEconomyTables();
        AtMonthIndex(c.month);
        Devices();
        SixPlanes(c.a, c.b, c.old);
        RefitAircraft();
        EXPECT_EQ(Carrying(c.device), c.fitted) << c.row << " at month index " << c.month;
    }
}

// The planes of group 756 take device 55 whatever their type.
TEST_F(RefitScheduleTest, Group756AddsTheNavigationAid) {
    for (int32_t g : {755, 756}) {
        ClearEconomyTables();
        // Index 5 is the first month in which device 55 has a quota, one a day, as in the rows for
        // type 82.
        AtMonthIndex(5);
        Devices();
        // Type 1 is not 82, so only the group number can bring device 55. Group 756 has three
        // planes but the quota of one lets a single plane take it; group 755 gets none.
        SixPlanes(1, 1, 53, g);
        RefitAircraft();
        EXPECT_EQ(Carrying(55), g == 756 ? 1 : 0) << g;
    }
}

// More than 99 uses of device 48 raise rows 5 and 6 by one a day.
TEST_F(RefitScheduleTest, HeavyUseOfDevice48RaisesTheJammerQuotas) {
    struct Case {
        int32_t uses;
        int32_t month;
        int16_t a, b, device;
        int32_t fitted;
    };
    // The bonus is added to the month's quota, even where that is still 0: device 189 goes from 0
    // to 1 at index 0, from 1 to 2 at index 13 and from 5 to 6 at index 24. Device 54 stays at 0,
    // as its row has no bonus.
    const Case cases[] = {
        {99, 0, 205, 206, 189, 0},  {100, 0, 205, 206, 189, 1},  {100, 13, 205, 206, 189, 2},
        {100, 24, 205, 206, 189, 6}, {99, 0, 350, 351, 192, 0},  {100, 0, 350, 351, 192, 1},
        {100, 20, 350, 351, 192, 3}, {100, 0, 203, 203, 54, 0},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        AtMonthIndex(c.month);
        Devices();
        gDeviceUseCount[48] = c.uses;
        SixPlanes(c.a, c.b, 53);
        RefitAircraft();
        EXPECT_EQ(Carrying(c.device), c.fitted) << c.uses << " uses, month index " << c.month << ", device " << c.device;
    }
}

// From July 1941, one draw a day: below 2 in 120 every ready bomber under
// headquarters 2514 takes device 92.
TEST_F(RefitScheduleTest, The1941BomberRefitComesWithTwoChancesIn120) {
    struct Case {
        int16_t month;
        uint32_t draw;
        uint16_t hq;
        uint16_t planeClass;
        int32_t fitted;
        int32_t draws;
    };
    // Draw 1 passes and draw 2 does not. June makes no draw, while a wrong headquarters or class
    // still uses one, so the draw is made before the planes are looked at. Moving it would shift
    // later random numbers.
    const Case cases[] = {
        {7, 1, 2514, CLASS_LEVEL_BOMBER, 2, 1}, {7, 2, 2514, CLASS_LEVEL_BOMBER, 0, 1},
        {12, 0, 2514, CLASS_LEVEL_BOMBER, 2, 1}, {6, 0, 2514, CLASS_LEVEL_BOMBER, 0, 0},
        {7, 0, 2515, CLASS_LEVEL_BOMBER, 0, 1}, {7, 0, 2514, CLASS_FIGHTER, 0, 1},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gYear = 41;
        gMonth = c.month;
        Dev(90, DEV_NAVIGATION, 0, 10);
        Dev(92, DEV_NAVIGATION, 0, 20);
        Type(30, c.planeClass);
        Unit(1, 30, 1, NAT_BRITISH).hq = c.hq;
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t p = PlaneOf(1, PLANE_READY);
            gPlane[p].devices[0] = 90;
            gPlane[p].deviceCounts[0] = 1;
        }
        // This plane differs from the other two only in its status. The successful cases expect 2
        // and not 3, so a plane under repair is left out.
        const int32_t idle = PlaneOf(1, PLANE_REPAIRING);
        gPlane[idle].devices[0] = 90;
        gPlane[idle].deviceCounts[0] = 1;
        Script({c.draw});
        RefitAircraft();
        EXPECT_EQ(Carrying(92), c.fitted) << c.month << " " << c.draw << " " << c.hq;
        EXPECT_EQ(gRandom.logCount, c.draws);
        // Only a case that draws has a log entry to check. The bound of 120 is the other half of
        // the chance, which the scripted value alone would not show.
        if (c.draws == 1) {
            EXPECT_EQ(gRandom.log[0].bound, 120u);
        }
    }
}
