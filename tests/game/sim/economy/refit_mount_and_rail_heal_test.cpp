// Two small rules with no case of their own elsewhere: an added refit device
// goes in internally, one at a time, and rail damage outside 0..99 heals to 99.
#include "game/sim/economy/refits.h"
#include "game/sim/economy/repair.h"

#include "scripted_draws_fixture.h"

class RefitMountTest : public ScriptedEconomyTest {};

// Each "add" row fits its device internally (mount 11), one of it, in the
// first free slot; the devices already carried stay.
TEST_F(RefitMountTest, AnAddedDeviceGoesInInternallyOneAtATime) {
    struct Case {
        int16_t year, month; // month index 2 and 25
        int16_t type;
        int32_t group;
        int16_t device;
    };
    const Case cases[] = {
        {43, 10, 150, 1, 41}, {45, 9, 350, 1, 192}, {45, 9, 283, 1, 56}, {45, 9, 82, 1, 55}, {45, 9, 60, 756, 55},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Game43(c.month);
        gYear = c.year;
        Dev(40, DEV_AIRCRAFT_RADAR, 0, 10);
        Dev(c.device, c.device == 55 ? DEV_NAVIGATION : DEV_RADAR_DETECTOR, 0, 20);
        Type(c.type, c.type == 150 ? CLASS_NIGHT_FIGHTER : CLASS_LEVEL_BOMBER);
        Unit(c.group, c.type, 1, NAT_BRITISH);
        const int32_t p = PlaneOf(c.group, PLANE_READY);
        Plane& plane = gPlane[p];
        plane.devices[0] = 40;
        plane.deviceCounts[0] = 2;
        plane.mountPosition[0] = 3;
        RefitAircraft();
        EXPECT_EQ(plane.devices[1], c.device) << c.type << " " << c.device;
        EXPECT_EQ(plane.deviceCounts[1], 1) << c.type << " " << c.device;
        EXPECT_EQ(plane.mountPosition[1], 11) << c.type << " " << c.device;
        EXPECT_EQ(plane.devices[0], 40);
        EXPECT_EQ(plane.deviceCounts[0], 2);
        EXPECT_EQ(plane.mountPosition[0], 3);
        EXPECT_EQ(plane.deviceCounts[2], 0);
    }
}

class RailHealTest : public ScriptedEconomyTest {};

TEST_F(RailHealTest, RailDamageOutsideTheRangeHealsTo99) {
    struct Case {
        int16_t lastDay;
        int16_t railDamage;
        int16_t after;
    };
    // The repair's chance never taken: draws at their top.
    const Case cases[] = {{60, 100, 99}, {60, 250, 99}, {60, -5, 99}, {60, 99, 99}, {60, 0, 0},
                          {30, 100, 100}, {30, -5, 99}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = c.lastDay;
        Location& l = Place(5, LOC_AREA, 1, 100, 100);
        l.railDamage = c.railDamage;
        l.reportedRailDamage = c.railDamage < 0 ? 0 : c.railDamage;
        std::vector<uint32_t> top(20, kTop);
        Script(top);
        RepairDamage();
        EXPECT_EQ(l.railDamage, c.after) << c.lastDay << " " << c.railDamage;
    }
}
