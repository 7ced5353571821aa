/*
 * Follows single planes through RefitAircraft, and through the upgrade and add calls by
 * themselves, in October 1943, when devices 48, 41 and 54 each have a quota of one a day. Each
 * test seats an old device with WithDevice, runs one or more days and asks Carrying what the plane
 * now holds. The order in which planes are created matters, because the day's quota goes to the
 * earliest one that can use it.
 */
#include "game/sim/economy/refits.h"

#include "economy_fixture.h"

class RefitTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Game43(10); // month index 2
        Dev(40, DEV_AIRCRAFT_RADAR, 0, 10);
        Dev(48, DEV_AIRCRAFT_RADAR, 0, 20);
        Dev(49, DEV_AIRCRAFT_RADAR, 0, 30);
        Dev(41, DEV_RADAR_DETECTOR);
        Dev(54, DEV_JAMMING, 0, 20);
        Dev(53, DEV_JAMMING, 0, 10);
        Dev(189, DEV_JAMMING, 0, 20);
        Type(100, CLASS_NIGHT_FIGHTER);
        Type(203, CLASS_LEVEL_BOMBER);
        Type(205, CLASS_LEVEL_BOMBER);
        // Group 3 is German and the other two British, so the tests cover refits on both sides.
        Unit(3, 100, 0, NAT_GERMAN);
        Unit(4, 203, 1, NAT_BRITISH);
        Unit(5, 205, 1, NAT_BRITISH);
    }
    static int32_t Carrying(int32_t plane, int32_t device) {
        int32_t n = 0;
        for (int32_t s = 0; s < 10; ++s)
            n += gPlane[plane].devices[s] == device && gPlane[plane].deviceCounts[s] > 0;
        return n;
    }
    // Only slot 0 is filled, which leaves the rest free for added devices.
    static int32_t WithDevice(uint8_t status, int32_t g, int32_t slotDevice) {
        const int32_t p = PlaneOf(g, status);
        gPlane[p].devices[0] = static_cast<uint16_t>(slotDevice);
        gPlane[p].deviceCounts[0] = 1;
        return p;
    }
};

TEST_F(RefitTest, OctoberQuotasFitOneOfEach) {
    int32_t nf[3], bomber[2];
    for (int32_t& p : nf)
        p = WithDevice(PLANE_READY, 3, 40);
    for (int32_t& p : bomber)
        p = WithDevice(PLANE_READY, 4, 53);
    const int32_t idle = WithDevice(PLANE_MAINTENANCE, 3, 40);
    RefitAircraft();
    // Upgrade and addition have separate quotas, so the first plane gets both on the same day and
    // the second gets neither.
    EXPECT_EQ(Carrying(nf[0], 48), 1);
    EXPECT_EQ(Carrying(nf[0], 41), 1);
    EXPECT_EQ(Carrying(nf[1], 48), 0);
    EXPECT_EQ(Carrying(nf[1], 41), 0);
    EXPECT_EQ(Carrying(bomber[0], 54), 1);
    EXPECT_EQ(Carrying(bomber[1], 54), 0);
    EXPECT_EQ(Carrying(idle, 48), 0);
    // The next day the next planes; the first keeps one detector.
    RefitAircraft();
    EXPECT_EQ(Carrying(nf[0], 41), 1);
    // The first plane already has both devices and uses up no quota, so the second gets its turn.
    EXPECT_EQ(Carrying(nf[1], 48), 1);
    EXPECT_EQ(Carrying(nf[1], 41), 1);
}

TEST_F(RefitTest, ABetterRadarIsNotUpgradedAndCostsNoQuota) {
    // Created first, so it is considered before the other plane. If refusing it cost quota, the
    // second plane would get nothing.
    const int32_t best = WithDevice(PLANE_READY, 3, 49);
    const int32_t next = WithDevice(PLANE_READY, 3, 40);
    EXPECT_FALSE(UpgradePlaneDevice(best, 48));
    RefitAircraft();
    EXPECT_EQ(Carrying(best, 49), 1);
    EXPECT_EQ(Carrying(next, 48), 1);
}

TEST_F(RefitTest, AddedDevicesTakeAFreeSlotOnceAndNavigationAidsMarkTheGroup) {
    const int32_t p = WithDevice(PLANE_READY, 3, 40);
    EXPECT_TRUE(AddPlaneDevice(p, 41, 11, 1));
    EXPECT_FALSE(AddPlaneDevice(p, 41, 11, 1));
    EXPECT_EQ(Carrying(p, 41), 1);
    Dev(60, DEV_NAVIGATION);
    EXPECT_TRUE(AddPlaneDevice(p, 60, 11, 1));
    EXPECT_EQ(gGroup[3].navDevice, 60);
    // Only the counts are set: a nonzero count is enough to make a slot taken.
    for (int32_t s = 0; s < 10; ++s)
        gPlane[p].deviceCounts[s] = 1;
    EXPECT_FALSE(AddPlaneDevice(p, 45, 11, 1));
}

TEST_F(RefitTest, HeavyUseOfTheRadarBringsJammersForward) {
    const int32_t p = WithDevice(PLANE_READY, 5, 53);
    RefitAircraft();
    EXPECT_EQ(Carrying(p, 189), 0);
    // 100 is the first count above 99. It brings in device 189 at month index 2, though its own
    // schedule starts at 13.
    gDeviceUseCount[48] = 100;
    RefitAircraft();
    EXPECT_EQ(Carrying(p, 189), 1);
}

TEST_F(RefitTest, NothingIsRefittedIn1940Or1942) {
    for (int16_t year : {40, 42}) {
        // The month stays October, so the year alone stops the refit.
        gYear = year;
        const int32_t p = WithDevice(PLANE_READY, 3, 40);
        RefitAircraft();
        EXPECT_EQ(Carrying(p, 48), 0) << year;
    }
}
