// The two fitting services of the refits: swapping a device for a better one
// of its kind, and adding one in a free slot.
#include "game/sim/economy/refits.h"

#include "economy_fixture.h"

class PlaneDeviceFitTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Type(1, CLASS_NIGHT_FIGHTER);
        Unit(3, 1, 1, NAT_BRITISH);
        Dev(40, DEV_AIRCRAFT_RADAR, 0, 10);
        Dev(41, DEV_AIRCRAFT_RADAR, 0, 20);
        Dev(42, DEV_AIRCRAFT_RADAR, 0, 30);
        Dev(43, DEV_RADAR_DETECTOR, 0, 5);
        Dev(55, DEV_NAVIGATION, 0, 20);
        plane_ = PlaneOf(3, PLANE_READY);
    }
    Plane& P() const { return gPlane[plane_]; }
    void Slot(int32_t s, uint16_t device, uint8_t count, uint8_t mount = 3) const {
        P().devices[s] = device;
        P().deviceCounts[s] = count;
        P().mountPosition[s] = mount;
    }
    int32_t plane_ = 0;
};

// The first slot holding a device of the same kind and lower effectiveness,
// with a count above 0, takes the new device; count and mount stay.
TEST_F(PlaneDeviceFitTest, AnUpgradeSkipsEmptySlotsOtherKindsAndBetterDevices) {
    struct Case {
        uint16_t device0;
        uint8_t count0;
        uint16_t device1;
        int32_t upgraded; // the slot, or -1
    };
    const Case cases[] = {
        {40, 0, 40, 1},  // slot 0 has none left
        {40, 1, 40, 0},  // the first of two
        {43, 1, 40, 1},  // slot 0 of another kind
        {42, 1, 40, 1},  // slot 0 better
        {41, 1, 40, 1},  // slot 0 as good
        {42, 1, 41, -1}, // nothing weaker
    };
    for (const Case& c : cases) {
        SetUp();
        Slot(0, c.device0, c.count0);
        Slot(1, c.device1, 2, 7);
        EXPECT_EQ(UpgradePlaneDevice(plane_, 41), c.upgraded >= 0) << c.device0 << " " << int(c.count0);
        EXPECT_EQ(P().devices[0], c.upgraded == 0 ? 41 : c.device0) << c.device0 << " " << int(c.count0);
        EXPECT_EQ(P().devices[1], c.upgraded == 1 ? 41 : c.device1) << c.device0 << " " << int(c.count0);
        EXPECT_EQ(P().deviceCounts[1], 2);
        EXPECT_EQ(P().mountPosition[1], 7);
    }
}

// An added device takes the first slot of count 0, unless the same device is
// already carried at that mount first; a navigation device becomes the group's.
TEST_F(PlaneDeviceFitTest, AnAddedDeviceTakesTheFirstFreeSlotOnce) {
    struct Case {
        uint16_t device0;
        uint8_t count0, mount0;
        bool fitted;
        int32_t slot;
    };
    const Case cases[] = {
        {43, 1, 11, false, -1}, // already carried internally
        {43, 1, 3, true, 1},    // carried elsewhere: another one inside
        {43, 0, 11, true, 0},   // none left of it: the slot is free
        {40, 1, 11, true, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Slot(0, c.device0, c.count0, c.mount0);
        EXPECT_EQ(AddPlaneDevice(plane_, 43, 11, 1), c.fitted) << c.device0 << " " << int(c.count0);
        if (c.slot >= 0) {
            EXPECT_EQ(P().devices[c.slot], 43);
            EXPECT_EQ(P().deviceCounts[c.slot], 1);
            EXPECT_EQ(P().mountPosition[c.slot], 11);
        }
        EXPECT_EQ(P().deviceCounts[2], 0);
    }
    // A navigation aid marks the group, fitted or already carried.
    for (const bool carried : {false, true}) {
        SetUp();
        if (carried) Slot(0, 55, 1, 11);
        gGroup[3].navDevice = 0;
        EXPECT_EQ(AddPlaneDevice(plane_, 55, 11, 1), !carried);
        EXPECT_EQ(gGroup[3].navDevice, 55) << carried;
    }
}
