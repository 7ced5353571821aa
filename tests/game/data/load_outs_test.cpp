/*
 * Tests how a unit's load-out changes: switching to a linked plane type, borrowing that type's
 * bombs, and hanging or removing rockets. The unit in gGroup holds ten device slots, and each
 * change must also reach the planes in gPlane that belong to it. Type 40 and its variant 41 differ
 * in slot 5, a drop tank against two bombs, so most tests watch that slot. Indexing notes the
 * tank's slot and contents, which is what taking the rockets off has to bring back.
 */
#include "record_fixture.h"

namespace {

class LoadOutTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        Dev(30, DEV_GUN);
        Dev(31, DEV_DROP_TANK, 0, 40);
        Dev(32, DEV_GP_BOMB);
        Dev(33, DEV_NAVIGATION);
        Dev(34, DEV_AIRCRAFT_RADAR);
        Dev(kRocketDevice, DEV_GA_ROCKET);
        // Type 40 and its variant 41 (extra cannons or bombs), consistently linked.
        PlaneType& base = Type(40, CLASS_FIGHTER);
        base.nextType = 41;
        base.devices[0] = 30, base.loadCounts[0] = 4;
        base.devices[5] = 31, base.loadCounts[5] = 1, base.mountPosition[5] = kExternalMount;
        PlaneType& variant = Type(41, CLASS_FIGHTER_BOMBER);
        variant.prevType = 40;
        variant.devices[0] = 30, variant.loadCounts[0] = 6;
        variant.devices[5] = 32, variant.loadCounts[5] = 2, variant.mountPosition[5] = 4;
        Group& g = Unit(40, 40, 1, NAT_BRITISH);
        TakeTypeLoad(g, base);
        // The planes get the unit's slots by hand, so unit and planes agree before a test starts.
        // The mix of statuses makes sure flying and reserve planes follow a change as well as
        // ready ones.
        for (uint8_t status : {PLANE_READY, PLANE_READY, PLANE_FLYING, PLANE_RESERVE}) {
            const int32_t p = PlaneOf(40, status);
            std::memcpy(gPlane[p].devices, g.devices, sizeof g.devices);
            std::memcpy(gPlane[p].deviceCounts, g.deviceCounts, sizeof g.deviceCounts);
        }
    }
    // Fills the slots only; the indexed fields such as tankSlot and savedSlot are left as they
    // were.
    static void TakeTypeLoad(Group& g, const PlaneType& t) {
        std::memcpy(g.devices, t.devices, sizeof g.devices);
        std::memcpy(g.deviceCounts, t.loadCounts, sizeof g.deviceCounts);
        std::memcpy(g.mountPosition, t.mountPosition, sizeof g.mountPosition);
    }
    // Every plane of the unit carries the unit's slots.
    static void ExpectPlanesMatchUnit(int32_t group) {
        const Group& g = gGroup[group];
        // Looks at plane slots 1 to 9 only, and passes if none of them belongs to the unit. A test
        // that adds more planes must widen the range.
        for (int i = 1; i < 10; ++i) {
            const Plane& p = gPlane[i];
            if (p.group != group) continue;
            EXPECT_EQ(p.planeType, g.planeType) << i;
            for (int s = 0; s < 10; ++s) {
                EXPECT_EQ(p.devices[s], g.devices[s]) << i << "/" << s;
                EXPECT_EQ(p.deviceCounts[s], g.deviceCounts[s]) << i << "/" << s;
            }
        }
    }
};

TEST_F(LoadOutTest, IndexingFindsAidsTanksAndTheFirstFreeSlot) {
    Group& g = gGroup[40];
    g.devices[2] = 33, g.deviceCounts[2] = 1;
    g.devices[3] = 34, g.deviceCounts[3] = 0; // an aircraft radar with no set fitted does not count
    IndexGroupDevices(40);
    EXPECT_EQ(g.navDevice, 33);
    EXPECT_EQ(g.radarDevice, 0);
    EXPECT_EQ(g.savedDevice, 31);
    EXPECT_EQ(g.savedSlot, 5);
    EXPECT_EQ(g.savedCount, 1);
    EXPECT_EQ(g.tankSlot, 5);

    // Unit 41 has type 40 too, but indexing reads the unit's own slots: with only slot 0 filled it
    // finds slot 1, not the tank slot 5 of the type.
    Group& bare = Unit(41, 40, 1, NAT_BRITISH);
    bare.devices[0] = 30;
    IndexGroupDevices(41);
    EXPECT_EQ(bare.savedSlot, 1); // the first empty slot is remembered for rockets
    EXPECT_EQ(bare.tankSlot, 1);
}

// A switch needs a next type that is set, differs from the present one and names it as its
// prevType. Each broken case spoils one of these conditions, and the bomb and stock loads must
// then refuse as well.
TEST_F(LoadOutTest, VariantSwitchesNeedAConsistentChain) {
    SetGroupNextType(40);
    EXPECT_EQ(gGroup[40].planeType, 41);
    EXPECT_EQ(gGroup[40].deviceCounts[0], 6);
    EXPECT_EQ(gGroup[40].mountPosition[5], 4);
    ExpectPlanesMatchUnit(40);
    SetGroupPrevType(40);
    EXPECT_EQ(gGroup[40].planeType, 40);
    EXPECT_EQ(gGroup[40].devices[5], 31);
    ExpectPlanesMatchUnit(40);

    struct Case {
        const char* what;
        uint16_t next, backLink;
    } broken[] = {{"no next type", 0, 40}, {"next is itself", 40, 40}, {"next does not link back", 41, 39}};
    for (const Case& c : broken) {
        gPlaneType[40].nextType = c.next;
        gPlaneType[41].prevType = c.backLink;
        // 7 is a marker: a bomb swap that went through would write kBombSwapLoad over it and a
        // stock load 0, so its survival shows that all three calls left the unit alone.
        gGroup[40].specialLoad = 7;
        SetGroupNextType(40);
        SetGroupBombLoad(40);
        SetGroupStockLoad(40);
        EXPECT_EQ(gGroup[40].planeType, 40) << c.what;
        EXPECT_EQ(gGroup[40].specialLoad, 7) << c.what;
        EXPECT_EQ(gGroup[40].devices[5], 31) << c.what;
    }
}

// The swap takes slot 5 from type 41, two of device 32, while the unit and its planes stay type
// 40.
TEST_F(LoadOutTest, BombSwapKeepsTheTypeAndStockLoadRestoresIt) {
    SetGroupBombLoad(40);
    const Group& g = gGroup[40];
    EXPECT_EQ(g.planeType, 40);
    EXPECT_EQ(g.specialLoad, kBombSwapLoad);
    EXPECT_EQ(g.devices[5], 32);
    EXPECT_EQ(g.deviceCounts[5], 2);
    ExpectPlanesMatchUnit(40);
    SetGroupStockLoad(40);
    EXPECT_EQ(g.specialLoad, 0);
    EXPECT_EQ(g.devices[5], 31);
    EXPECT_EQ(g.tankSlot, 5); // re-indexed
    ExpectPlanesMatchUnit(40);
}

TEST_F(LoadOutTest, RocketsReplaceTheDropTankAndComeOffAgain) {
    AddGroupRockets(40);
    // The second call must not save the rockets as the load to restore, or the removal below could
    // not bring back one of device 31.
    AddGroupRockets(40); // twice: still one load in the same slot
    const Group& g = gGroup[40];
    EXPECT_EQ(g.specialLoad, kRocketDevice);
    EXPECT_EQ(g.devices[5], kRocketDevice);
    EXPECT_EQ(g.deviceCounts[5], 2);
    EXPECT_EQ(g.mountPosition[5], kExternalMount);
    int rocketSlots = 0;
    for (int s = 0; s < 10; ++s)
        rocketSlots += g.devices[s] == kRocketDevice;
    EXPECT_EQ(rocketSlots, 1);
    ExpectPlanesMatchUnit(40);
    RemoveGroupRockets(40);
    EXPECT_EQ(g.devices[5], 31);
    EXPECT_EQ(g.deviceCounts[5], 1);
    EXPECT_EQ(g.specialLoad, 0);
    ExpectPlanesMatchUnit(40);
}

// A load-out reaches the unit's planes as they stand at the call, after
// planes changed hands since the last one, and no plane of another unit.
TEST_F(LoadOutTest, RocketsFollowThePlanesThatJoinAndLeaveTheUnit) {
    Unit(44, 40, 1, NAT_BRITISH);
    const int32_t other = PlaneOf(44, PLANE_READY);
    // This first round runs before any plane changes unit, so a plane list kept from it would be
    // out of date by the second AddGroupRockets. The group fields below are written directly, with
    // no call to announce it.
    AddGroupRockets(40);
    RemoveGroupRockets(40);
    const int32_t joined = PlaneOf(44, PLANE_READY);
    gPlane[joined].group = 40;
    gPlane[1].group = 44; // the unit's first plane leaves
    // A copy, not a reference, so that it keeps the slots as they were before the rockets go on.
    const Plane before = gPlane[other];
    AddGroupRockets(40);
    EXPECT_EQ(gPlane[joined].devices[5], kRocketDevice);
    EXPECT_EQ(gPlane[joined].deviceCounts[5], 2);
    // Plane 1 left after the rockets were taken off, so it still carries the restored tank.
    EXPECT_EQ(gPlane[1].devices[5], 31);
    EXPECT_EQ(gPlane[other].devices[5], before.devices[5]);
    // Unit 0 has no list of its own: its planes are found in the table.
    Unit(0, 40, 1, NAT_BRITISH);
    gPlane[other].group = 0;
    AddGroupRockets(0);
    const int32_t s = gGroup[0].tankSlot;
    // Stops the test before an out-of-range slot number is used as an index.
    ASSERT_LT(s, 10);
    EXPECT_EQ(gPlane[other].devices[s], kRocketDevice);
}

// The later rocket needs both the year 45 and a load cost above 0 on its device: type 40 gets 12
// of them at cost 5, but 2 of the older kind at cost 0. The type sets the count, so type 130 gets
// 24 where type 40 gets 12.
TEST_F(LoadOutTest, RocketCountsByTypeAndYear) {
    struct Case {
        int16_t type;
        int16_t year;
        int16_t loadCost77;
        int32_t device, count;
    } cases[] = {
        {40, 44, 0, kRocketDevice, 2},     {120, 44, 0, kRocketDevice, 4},   {140, 44, 0, kRocketDevice, 4},
        {83, 44, 0, kRocketDevice, 4},     {40, 45, 0, kRocketDevice, 2},    {40, 45, 5, kRocketDevice45, 12},
        {130, 45, 5, kRocketDevice45, 24}, {25, 45, 5, kRocketDevice45, 24},
    };
    for (const Case& c : cases) {
        Group& g = Unit(42, c.type, 1, NAT_BRITISH);
        std::memset(g.devices, 0, sizeof g.devices);
        g.devices[0] = 30;
        // Slot 0 is taken by device 30, so these zeros are stale. The rockets must still land in
        // slot 1, the first empty one.
        g.tankSlot = 0;
        g.savedSlot = 0;
        gYear = c.year;
        gDevice[kRocketDevice45].loadCost = c.loadCost77;
        AddGroupRockets(42);
        EXPECT_EQ(g.devices[1], c.device) << c.type << "/" << c.year;
        EXPECT_EQ(g.tankCount, c.count) << c.type << "/" << c.year;
    }
}

// With no tank to save, the rockets take the empty slot 1. Removal must clear both the device and
// its count, in the unit and in its plane, so that no count is left behind without a device.
TEST_F(LoadOutTest, RemovingRocketsFromAUnitWithoutTanksEmptiesTheirSlot) {
    Group& g = Unit(43, 40, 1, NAT_BRITISH);
    g.devices[0] = 30;
    g.deviceCounts[0] = 4;
    const int32_t p = PlaneOf(43, PLANE_READY);
    AddGroupRockets(43);
    EXPECT_EQ(g.devices[1], kRocketDevice);
    EXPECT_EQ(gPlane[p].devices[1], kRocketDevice);
    RemoveGroupRockets(43);
    EXPECT_EQ(g.devices[1], 0);
    EXPECT_EQ(g.deviceCounts[1], 0);
    EXPECT_EQ(gPlane[p].devices[1], 0);
    EXPECT_EQ(gPlane[p].deviceCounts[1], 0);
}

} // namespace
