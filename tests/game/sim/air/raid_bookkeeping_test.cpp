// Booking groups into and out of raids, and the planes' load-outs and fuel.
#include <algorithm>
#include <iterator>
#include <vector>

#include "air_fixture.h"
#include "ui/map/map_overlays.h"

namespace {

// Checks how plane groups move into and out of raids, and how a plane's bombs are traded for fuel.
// Booking shifts planes from ready to assigned and adds them to the raid's count for their type;
// removal and cancelling undo both and free the group's raid slot. RaidBookings is a snapshot of
// the two raid slots of the groups, so it has to be gathered again to follow later changes, and
// the tests compare it with a plain scan of the live table. The load tests work on one plane whose
// slots are filled by hand, then read back its devices, counts and fuel.
class BookingTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER);
        Type(2, CLASS_NIGHT_FIGHTER);
        Type(3, CLASS_FIGHTER);
        // Group n flies plane type n, so the tests can use a group number as the index into the
        // raid's per-type counts.
        for (int16_t t = 1; t <= 3; ++t) {
            Group& g = Unit(t, t, 0, NAT_GERMAN, 2600);
            *PlanesByStatusRef(g, PLANE_READY) = 10;
        }
        gRaid[1].leadGroup = 1;
        gRaid[1].singlePlane = 0;
    }
    static uint8_t Ready(int32_t g) { return PlanesByStatus(gGroup[g], PLANE_READY); }
    static uint8_t Assigned(int32_t g) { return PlanesByStatus(gGroup[g], PLANE_ASSIGNED); }
};

// Ten ready night fighters are halved to 5 on a night raid, but the single-plane rule wins over
// the halving and books 1. Plain fighters are exempt from the single-plane rule and book all 10.
TEST_F(BookingTest, NightFightersAndSinglePlaneRaidsBookFewerPlanes) {
    struct Case {
        const char* name;
        uint8_t night, single;
        int32_t group;
        int32_t booked;
    } cases[] = {
        {"night fighters by night", 1, 0, 2, 5},      {"night fighters by day", 0, 0, 2, 10},
        {"night fighters, single plane", 1, 1, 2, 1}, {"bombers by night", 1, 0, 1, 10},
        {"fighters, single plane", 0, 1, 3, 10},
    };
    for (const Case& c : cases) {
        SetUp();
        gRaid[1].night = c.night;
        gRaid[1].singlePlane = c.single;
        // The caller writes the raid into the group's slot before booking; removal is what sets
        // the slot back to -1.
        gGroup[c.group].raid[0] = 1;
        AssignGroupToRaid(c.group, 1);
        EXPECT_EQ(gRaid[1].committedByType[c.group], c.booked) << c.name;
        EXPECT_EQ(Assigned(c.group), c.booked) << c.name;
        EXPECT_EQ(Ready(c.group), 10 - c.booked) << c.name;
        RemoveGroupFromRaid(c.group, 1);
        EXPECT_EQ(gRaid[1].committedByType[c.group], 0) << c.name;
        EXPECT_EQ(Ready(c.group), 10) << c.name;
        EXPECT_EQ(Assigned(c.group), 0) << c.name;
        EXPECT_EQ(gGroup[c.group].raid[0], -1) << c.name;
    }
}

TEST_F(BookingTest, SecondRaidCountsTheGroupsPlanesOnce) {
    gGroup[1].raid[0] = 1;
    AssignGroupToRaid(1, 1);
    gRaid[2].leadGroup = 1;
    gGroup[1].raid[1] = 2;
    gGroup[1].raidDelay[1] = 30;
    // The first booking has already taken all ten planes out of ready, so the second raid's count
    // of 10 comes from planes that are assigned already, and the assigned tally must not rise to
    // 20.
    AssignGroupToRaid(1, 2);
    EXPECT_EQ(gRaid[2].committedByType[1], 10);
    EXPECT_EQ(Assigned(1), 10);
    // Out of the second slot: the planes stay booked to the first raid.
    RemoveGroupFromRaid(1, 2);
    EXPECT_EQ(gRaid[2].committedByType[1], 0);
    EXPECT_EQ(Assigned(1), 10);
    EXPECT_EQ(Ready(1), 0);
    EXPECT_EQ(gGroup[1].raid[1], -1);
    // The delay belongs to the slot, so it is cleared along with it; a leftover 30 would carry
    // over to the next raid booked there.
    EXPECT_EQ(gGroup[1].raidDelay[1], 0);
    EXPECT_EQ(gGroup[1].raid[0], 1);
}

// The tallies are unsigned, so taking away more than they hold would turn a small count into a
// huge one.
TEST_F(BookingTest, RemovalNeverWrapsTheTallies) {
    gRaid[1].night = 1;
    gGroup[2].raid[0] = 1;
    gRaid[1].committedByType[2] = 8; // more than the group has assigned
    *PlanesByStatusRef(gGroup[2], PLANE_ASSIGNED) = 3;
    // The raid's count asks for 8 planes back but the group has 3 assigned, so 3 move: ready goes
    // from 10 to 13, not 18.
    RemoveGroupFromRaid(2, 1);
    EXPECT_EQ(Assigned(2), 0);
    EXPECT_EQ(Ready(2), 13);
    gRaid[1].night = 0;
    gRaid[1].singlePlane = 1;
    gGroup[2].raid[0] = 1;
    RemoveGroupFromRaid(2, 1); // nothing assigned, nothing committed
    EXPECT_EQ(gRaid[1].committedByType[2], 0);
    EXPECT_EQ(Assigned(2), 0);
    EXPECT_EQ(Ready(2), 13);
}

TEST_F(BookingTest, NegativeCommittedCountStartsAfresh) {
    // Stored unsigned, -3 is 65533. Booking reads it as negative and restarts from zero, giving 10
    // rather than 7, and clears the type's losses too.
    gRaid[1].committedByType[1] = static_cast<uint16_t>(-3);
    gRaid[1].destroyedByType[1] = 4;
    gGroup[1].raid[0] = 1;
    AssignGroupToRaid(1, 1);
    EXPECT_EQ(gRaid[1].committedByType[1], 10);
    EXPECT_EQ(gRaid[1].destroyedByType[1], 0);
}

TEST_F(BookingTest, CancelBooksEveryGroupBackAndFreesTheRaid) {
    for (int32_t g = 1; g <= 3; ++g) {
        gGroup[g].raid[0] = 1;
        AssignGroupToRaid(g, 1);
    }
    EXPECT_EQ(CountRaidTypePlanes(1, 0), 10);
    // Kind 0 counts the ten bombers, kind 1 the night fighters and fighters together, 10 + 10 by
    // day, and kind -1 matches nothing.
    EXPECT_EQ(CountRaidTypePlanes(1, 1), 20);
    EXPECT_EQ(CountRaidTypePlanes(1, -1), 0);
    // The flight with the raid's own number is freed by the cancelling, which shows as its plane
    // type going back to 0.
    gFlight[1].planeType = 1;
    CancelRaid(1);
    EXPECT_EQ(gFlight[1].planeType, 0);
    EXPECT_EQ(gRaid[1].leadGroup, -1);
    for (int32_t g = 1; g <= 3; ++g) {
        EXPECT_EQ(Ready(g), 10);
        EXPECT_EQ(gGroup[g].raid[0], -1);
    }
}

// The gathered bookings against a scan of the groups as they are now.
std::vector<int16_t> ScanBooked(int32_t raid, int32_t also) {
    std::vector<int16_t> v;
    for (int32_t g = 0; g < kGroupSlots; ++g)
        if (gGroup[g].raid[0] == raid || gGroup[g].raid[1] == raid || g == also) v.push_back(static_cast<int16_t>(g));
    return v;
}

std::vector<int16_t> Gathered(const RaidBookings& b, int32_t raid, int32_t also) {
    // Of writes into the caller's buffer and returns how many it wrote, so the buffer has room for
    // the whole table and is then cut to that length.
    std::vector<int16_t> v(kGroupSlots);
    v.resize(static_cast<size_t>(b.Of(raid, also, v.data())));
    return v;
}

TEST_F(BookingTest, GatheredBookingsHoldEveryBookedGroupOnceInOrder) {
    // Slot 0, slot 1, both slots alike, two raids, and the table's first and last groups.
    const struct {
        int32_t group;
        int16_t raid0, raid1;
    } bookings[] = {{0, 5, -1}, {4, -1, 5}, {7, 5, 5}, {9, 5, 6}, {12, 6, 5}, {kGroupSlots - 1, 5, 0}};
    for (Group& g : gGroup)
        g.raid[0] = g.raid[1] = -1;
    for (const auto& b : bookings) {
        gGroup[b.group].raid[0] = b.raid0;
        gGroup[b.group].raid[1] = b.raid1;
    }
    RaidBookings booked;
    booked.Gather();
    // Raids 1 and kRaidSlots - 1 have no bookings here, so their lists hold just the extra group,
    // or nothing when its index is -1 or past the table.
    for (const int32_t raid : {5, 6, 1, kRaidSlots - 1})
        for (const int32_t also : {-1, 0, 3, 7, 10, kGroupSlots - 1, kGroupSlots})
            EXPECT_EQ(Gathered(booked, raid, also), ScanBooked(raid, IsGroupIndex(also) ? also : -1))
                << "raid " << raid << " also " << also;
    // The last group has 0 in its second slot and group 3 is asked for as the extra, yet the list
    // stays empty.
    EXPECT_TRUE(Gathered(booked, 0, 3).empty()); // no raid 0
    EXPECT_TRUE(Gathered(booked, kRaidSlots, 3).empty());

    // Groups taken out of a raid stay in the old lists, which still hold every group booked.
    RemoveGroupFromRaid(7, 5);
    RemoveGroupFromRaid(4, 5);
    CancelRaid(6);
    for (const int32_t raid : {5, 6}) {
        const std::vector<int16_t> old = Gathered(booked, raid, -1);
        // The check runs one way: the old list may name groups that have since left, but must not
        // lack one that is still booked. Code using an old list therefore has to look at the slots
        // again.
        for (const int16_t g : ScanBooked(raid, -1))
            EXPECT_NE(std::find(old.begin(), old.end(), g), old.end()) << "raid " << raid << " group " << g;
    }
    booked.Gather();
    for (const int32_t raid : {5, 6})
        EXPECT_EQ(Gathered(booked, raid, 2), ScanBooked(raid, 2)) << "raid " << raid;
}

TEST_F(BookingTest, GatheringFindsBookingsAtEveryPlaceOfTheTable) {
    // Units at both ends of runs of eight and of 64 and in the table's last, shorter word;
    // a slot of none beside a blank one, and a slot out of the raids' range, are read too.
    const int32_t groups[] = {1, 7, 8, 55, 56, 63, 64, 1000, 1919, 1920, 1983, 1984, 1991, 1992, 1998, 1999};
    const int16_t pairs[][2] = {{5, -1}, {-1, 5}, {0, 5}, {5, 0}, {0, -1}, {-1, 0}, {-2, 6}, {6, 199}};
    // Even groups get -1 and odd ones 0, so both values for an empty slot surround the booked
    // units.
    for (Group& g : gGroup)
        g.raid[0] = g.raid[1] = (&g - gGroup) % 2 == 0 ? -1 : 0;
    int32_t k = 0;
    for (const int32_t g : groups) {
        gGroup[g].raid[0] = pairs[k % std::size(pairs)][0];
        gGroup[g].raid[1] = pairs[k % std::size(pairs)][1];
        ++k;
    }
    RaidBookings booked;
    booked.Gather();
    for (int32_t raid = 1; raid < kRaidSlots; ++raid)
        EXPECT_EQ(Gathered(booked, raid, -1), ScanBooked(raid, -1)) << "raid " << raid;
    // Sixteen groups share eight slot pairs, so each pair occurs twice; four of the pairs name
    // raid 5, which makes 8.
    EXPECT_EQ(Gathered(booked, 5, -1).size(), 8u);
    // Cancelling without a gathering frees each unit the raid holds, wherever it is.
    CancelRaid(6);
    EXPECT_TRUE(ScanBooked(6, -1).empty());
    // Groups 1000 and 1999 held raid 6 in the first slot and 199 in the second; cancelling raid 6
    // must leave the other booking alone.
    EXPECT_EQ(ScanBooked(199, -1).size(), 2u);
}

// The lead's base is marked though the lead is booked elsewhere; a group booked in its second slot only is not.
TEST_F(BookingTest, RaidBasesAreTheBasesOfTheFirstSlotsAndTheLead) {
    for (Group& g : gGroup)
        g.raid[0] = g.raid[1] = -1;
    const int16_t bases[] = {0, 11, 12, 13, 14};
    for (int32_t g = 1; g <= 4; ++g) {
        Place(bases[g], 5, 0, static_cast<int16_t>(100 * g), 50);
        gGroup[g].base = bases[g];
    }
    gRaid[5].leadGroup = 1;
    // The lead is booked to raid 6 alone, so its base at 100 can be marked for raid 5 through
    // leadGroup and no other way.
    gGroup[1].raid[0] = 6;
    gGroup[2].raid[0] = 5;
    gGroup[3].raid[1] = 5;
    gGroup[4].raid[0] = 5;
    gGroup[4].raid[1] = 6;
    RaidBookings booked;
    booked.Gather();
    MarkRaidBases(5, booked);
    std::vector<int32_t> marked;
    // The bases stand at x 100 to 400, so a box with x above 0 is taken as a mark.
    for (const MapBox& b : gMapBoxes)
        if (b.x > 0) marked.push_back(b.x);
    EXPECT_EQ(marked, (std::vector<int32_t>{100, 200, 400}));
}

// A bomb is worth a fortieth of its load cost in fuel: 10 for device 21, 20 for device 22. The
// plane starts with 100.
class LoadTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Dev(20, DEV_GP_BOMB).loadCost = 200; // lighter bomb of 21
        Dev(21, DEV_GP_BOMB).loadCost = 400;
        Dev(22, DEV_GP_BOMB).loadCost = 800;
        Dev(kNightBombDevice, DEV_GP_BOMB).loadCost = 800;
        Dev(30, DEV_DROP_TANK, 0, 50);
        Type(1, CLASS_LEVEL_BOMBER);
        Unit(1, 1, 0, NAT_GERMAN);
        plane_ = PlaneOf(1, PLANE_READY);
        gPlane[plane_].fuel = 100;
    }
    Plane& P() { return gPlane[plane_]; }
    void Slot(int32_t s, uint16_t device, uint8_t count, uint8_t mount) {
        P().devices[s] = device;
        P().deviceCounts[s] = count;
        P().mountPosition[s] = mount;
    }
    int32_t plane_ = 0;
};

TEST_F(LoadTest, DropTanksAddTheirFuel) {
    Slot(0, 30, 2, kExternalMount);
    Slot(1, 21, 4, kInternalMount);
    SetDropTankFuel(plane_);
    EXPECT_EQ(P().extraFuel, 100);
}

TEST_F(LoadTest, EnoughFuelChangesNothing) {
    Slot(0, 21, 4, kInternalMount);
    // When the tank already covers the need, the result is the need, 80, and not the 100 on board.
    EXPECT_EQ(TradeBombsForFuel(plane_, 80), 80);
    EXPECT_EQ(P().deviceCounts[0], 4);
    EXPECT_EQ(P().fuel, 100);
}

TEST_F(LoadTest, InternalBombsGoDownToTwo) {
    Slot(0, 21, 6, kInternalMount); // 10 fuel a bomb
    // Bombs go one at a time until the need is met: three give 100 + 30 = 130, which covers 125.
    // The result is capped at the need while the plane keeps the full 130.
    EXPECT_EQ(TradeBombsForFuel(plane_, 125), 125);
    EXPECT_EQ(P().deviceCounts[0], 3);
    EXPECT_EQ(P().fuel, 130);
}

TEST_F(LoadTest, FuelOutOfReachReturnsWhatTheTradesGive) {
    Slot(0, 22, 6, kInternalMount); // 20 a bomb, two kept: +80
    Slot(1, 21, 4, kExternalMount); // external pair: down to two, +20
    Slot(2, 21, 2, kExternalMount); // after an external slot: all go, +20
    const int32_t got = TradeBombsForFuel(plane_, 1000);
    // A result below the need tells the caller that the trades ran out.
    EXPECT_EQ(got, 100 + 80 + 20 + 20);
    EXPECT_LT(got, 1000);
    EXPECT_EQ(P().deviceCounts[0], 2);
    EXPECT_EQ(P().deviceCounts[1], 2);
    EXPECT_EQ(P().deviceCounts[2], 0);
}

TEST_F(LoadTest, FewBombsTurnIntoTheLighterBomb) {
    Slot(0, 21, 2, kInternalMount);
    // The exchange gives 5 for the slot as a whole, half of one bomb's 10, and the count stays at
    // two.
    EXPECT_EQ(TradeBombsForFuel(plane_, 1000), 105);
    EXPECT_EQ(P().devices[0], 20);
    EXPECT_EQ(P().deviceCounts[0], 2);
}

TEST_F(LoadTest, NightRaidsOf1940CarryTheNightBomb) {
    gRaid[2].night = 1;
    gPlanningRaid = 2;
    Slot(0, 21, 6, kInternalMount); // 2,400 of load: three night bombs
    Slot(1, 21, 6, kExternalMount);
    SwapBombSlot(plane_, 0);
    SwapBombSlot(plane_, 1);
    EXPECT_EQ(P().devices[0], kNightBombDevice);
    EXPECT_EQ(P().deviceCounts[0], 3);
    EXPECT_EQ(P().devices[1], 21);
    // With the raid and slot unchanged, the year alone now keeps the night bomb out.
    gYear = 43;
    Slot(0, 21, 6, kInternalMount);
    SwapBombSlot(plane_, 0);
    EXPECT_EQ(P().devices[0], 21);
}

TEST_F(LoadTest, NightBombWithoutLoadCostLeavesTheBombs) {
    gRaid[2].night = 1;
    gPlanningRaid = 2;
    // The number of night bombs is the slot's load divided by this cost, so a cost of zero gives
    // no count and the slot is kept as it is.
    gDevice[kNightBombDevice].loadCost = 0;
    Slot(0, 21, 6, kInternalMount);
    SwapBombSlot(plane_, 0);
    EXPECT_EQ(P().devices[0], 21);
    EXPECT_EQ(P().deviceCounts[0], 6);
}

TEST_F(LoadTest, LoadoutFromTheGroupOrTheType) {
    gPlaneType[1].devices[0] = 22;
    gPlaneType[1].loadCounts[0] = 4;
    gPlaneType[1].mountPosition[0] = kInternalMount;
    // Group and type differ in both device and count, so the values read back show which of them
    // the load came from.
    gGroup[1].devices[0] = 21;
    gGroup[1].deviceCounts[0] = 8;
    SetPlaneLoadout(0, 1, 1);
    EXPECT_EQ(gPlane[0].devices[0], 21);
    EXPECT_EQ(gPlane[0].deviceCounts[0], 8);
    EXPECT_EQ(gPlane[0].fuel, 120);
    SetPlaneLoadout(plane_, 1, 1); // only the scratch plane copies a group
    EXPECT_EQ(P().devices[0], 0);
    // With group 0 the load comes from the plane type instead.
    SetPlaneLoadout(plane_, 0, 1);
    EXPECT_EQ(P().devices[0], 22);
    EXPECT_EQ(P().deviceCounts[0], 4);
}

} // namespace
