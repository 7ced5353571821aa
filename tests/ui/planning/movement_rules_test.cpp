// The defender's flak transfer driven by clicks, and the rules of rebasing
// units and moving rail flak: what each move costs and what it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/planning/aa_gun_transfer.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/planning/movement_screens.h"
#include "ui/map/map_frame.h"

namespace {

// Each step button's id is one of these bases plus the slot index of its row, so +10 on slot 1 is
// 11001. Reset is a single button and takes no slot.
constexpr int32_t kAddOne = 10000, kAddTen = 11000, kTakeOne = 12000, kTakeTen = 13000, kReset = 3;
constexpr int16_t kTown = 40;
constexpr int32_t kHeavyFlak = 61, kBalloon = 70, kNeverOffered = 67;

// Opening the screen is what gives a device type its slot in the town, so the tests visit once
// without clicks, look the slot up with SlotOf, and only then build the ids to click.
class AaTransferTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gScreenExit = 0;
        Gun(kHeavyFlak, DEV_FLAK, 4, "3.7in AA"); // costs 2 a gun
        Gun(kBalloon, DEV_BALLOON, 1, "Balloon"); // costs 0
        // Same kind and load cost as the heavy flak, so neither of those can be what keeps it off
        // the list.
        Gun(kNeverOffered, DEV_FLAK, 4, "Naval AA");
        PlacePlace(kTown, 300, 300, 1, LOC_AREA);
        std::snprintf(gLocation[kTown].name, sizeof gLocation[kTown].name, "Coventry");
        gDevicePool[kHeavyFlak] = 40;
        gDevicePool[kBalloon] = 40;
    }
    void TearDown() override {
        gScreenExit = 0;
        ScreenTest::TearDown();
    }
    static void Gun(int32_t d, int16_t kind, int16_t loadCost, const char* name) {
        gDevice[d].kind = kind;
        gDevice[d].loadCost = loadCost;
        std::snprintf(gDevice[d].name, sizeof gDevice[d].name, "%s", name);
    }
    // Returns the first of the ten slots that holds the device, or -1. Check for -1 before adding
    // it to a step id, or the id would belong to another control.
    static int32_t SlotOf(int32_t device) {
        for (int32_t k = 0; k < 10; k++)
            if (gLocation[kTown].deviceSlot[k] == device) return k;
        return -1;
    }
    // Opens the screen once to learn the slots, then clicks the steps.
    static void Run(const std::vector<int32_t>& ids) { ClickThroughScreen(TransferAAGuns, kTown, ids); }
};

// No click is needed, since opening the screen hands out the slots. With slot 0 taken, device 61
// lands in slot 1 and device 70 in slot 2.
TEST_F(AaTransferTest, EveryFlakAndBalloonTypeGetsARowButTheOneNeverOffered) {
    gLocation[kTown].deviceSlot[0] = 5; // a radar, say: a used slot stays
    gLocation[kTown].deviceCount[0] = 1;
    Run({});
    EXPECT_EQ(SlotOf(kHeavyFlak), 1);
    EXPECT_EQ(SlotOf(kBalloon), 2);
    EXPECT_EQ(SlotOf(kNeverOffered), -1);
    EXPECT_EQ(gLocation[kTown].deviceSlot[0], 5);
}

// Both directions cost operations, and guns taken away go into transit, not back to the pool. With
// 7 operations at 2 a gun, +10 adds 3, leaving 37 in the pool and 1 operation. Taking 4 guns costs
// 8, so 50 becomes 42. From 250 guns only 5 fit below 255, which costs 10.
TEST_F(AaTransferTest, StepsAreBoundedByPoolCountOperationsAndTheOneByteSlot) {
    struct Case {
        const char* name;
        int32_t device;
        int32_t count, pool, ops;
        // Only the base id: the slot is added in the loop, once the first visit has assigned it.
        int32_t step;
        int32_t wantCount, wantPool, wantTransit, wantOps;
    } cases[] = {
        {"+10 with 7 operations at cost 2 adds 3", kHeavyFlak, 0, 40, 7, kAddTen, 3, 37, 0, 1},
        {"+1 with the pool empty", kHeavyFlak, 0, 0, 50, kAddOne, 0, 0, 0, 50},
        {"+1 short of operations", kHeavyFlak, 0, 40, 1, kAddOne, 0, 40, 0, 1},
        {"-1 on a slot without guns", kHeavyFlak, 0, 40, 50, kTakeOne, 0, 40, 0, 50},
        {"-10 takes what the slot holds", kHeavyFlak, 4, 40, 50, kTakeTen, 0, 40, 4, 42},
        {"+1 refused at 255 guns", kHeavyFlak, 255, 40, 50, kAddOne, 255, 40, 0, 50},
        {"+10 adds only the room left", kHeavyFlak, 250, 40, 50, kAddTen, 255, 35, 0, 40},
        {"cost 0: +10 stays at 10", kBalloon, 0, 40, 0, kAddTen, 10, 30, 0, 0},
        {"cost 0: -10 stays at 10", kBalloon, 30, 40, 0, kTakeTen, 20, 40, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that each case starts from fresh tables. The framework also runs its
        // own pair around the whole test, so SetUp and TearDown must both stand being run twice in
        // a row.
        SetUp();
        Run({}); // gives the types their slots
        const int32_t s = SlotOf(c.device);
        ASSERT_GE(s, 0);
        // Set between the two visits: the slot is unknown before the first, and SetUp has just put
        // the pool back to 40.
        gLocation[kTown].deviceCount[s] = uint8_t(c.count);
        gDevicePool[c.device] = c.pool;
        gOperationsLeft[1] = uint16_t(c.ops);
        Run({c.step + s});
        EXPECT_EQ(gLocation[kTown].deviceCount[s], c.wantCount);
        EXPECT_EQ(gDevicePool[c.device], c.wantPool);
        EXPECT_EQ(gDeviceTransit[c.device], c.wantTransit);
        EXPECT_EQ(gOperationsLeft[1], c.wantOps);
        TearDown();
    }
}

// The starting transit of 2 and count of 6 are not zero, so a Reset that merely cleared them would
// fail. The first click makes 16 guns, pool 30 and 10 operations; the second makes 15 guns, 3 in
// transit and 8 operations.
TEST_F(AaTransferTest, ResetRestoresPoolTransitCountsAndOperationsExactly) {
    Run({});
    const int32_t flak = SlotOf(kHeavyFlak), balloon = SlotOf(kBalloon);
    gLocation[kTown].deviceCount[flak] = 6;
    gDeviceTransit[kHeavyFlak] = 2;
    gOperationsLeft[1] = 30;
    Run({kAddTen + flak, kTakeOne + flak, kAddOne + balloon, kTakeTen + flak, kReset});
    EXPECT_EQ(gLocation[kTown].deviceCount[flak], 6);
    EXPECT_EQ(gLocation[kTown].deviceCount[balloon], 0);
    EXPECT_EQ(gDevicePool[kHeavyFlak], 40);
    EXPECT_EQ(gDevicePool[kBalloon], 40);
    EXPECT_EQ(gDeviceTransit[kHeavyFlak], 2);
    EXPECT_EQ(gOperationsLeft[1], 30);

    // What a visit leaves stays: Reset undoes only the visit it is part of.
    Run({kAddOne + flak});
    // A new visit takes its own starting values, so this Reset goes back to 7 guns, the 6 from
    // before plus the one just added, and not to 6.
    Run({kReset});
    EXPECT_EQ(gLocation[kTown].deviceCount[flak], 7);
}

// Called directly with no clicks queued, so it has to return by itself. The heavy flak still
// having no slot shows that the rows were never set up.
TEST_F(AaTransferTest, AnAaSiteOpensNothing) {
    gLocation[kTown].type = LOC_AA_SITE;
    TransferAAGuns(kTown);
    EXPECT_EQ(SlotOf(kHeavyFlak), -1);
}

// Rebasing and rail flak, on their own rules.
class MoveRulesTest : public ScreenTest {
  protected:
    static constexpr int16_t kOld = 100, kNew = 101, kHQ = 2501, kOtherHQ = 2502, kGroup = 7;
    // The fixture owns this plane table and points gPlane at it for one test. TearDown must put
    // the old pointer back, because the vector dies with the fixture.
    std::vector<Plane> planes_ = std::vector<Plane>(kPlaneSlots);
    Plane* livePlanes_ = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        livePlanes_ = gPlane;
        gPlane = planes_.data();
        PlacePlace(kOld, 100, 100, 1, LOC_PRIMARY_AIRFIELD);
        PlacePlace(kNew, 100, 160, 1, LOC_PRIMARY_AIRFIELD);
        // Matches the one group based here below, so that moving it away brings the count to
        // exactly 0.
        gLocation[kOld].groupCount = 1;
        Group& g = gGroup[kGroup];
        g.side = 1;
        g.base = kOld;
        g.morale = 80;
        g.planeType = 1;
    }
    void TearDown() override {
        gPlane = livePlanes_;
        gPlaneCount = 0;
        ScreenTest::TearDown();
    }
    // Fills slots 1 to n and leaves slot 0 alone, so gPlaneCount is one past the last plane: 13
    // for 12 planes.
    static void Planes(int32_t n, uint8_t status) {
        for (int32_t p = 1; p <= n; p++) {
            gPlane[p].group = kGroup;
            gPlane[p].status = status;
            gPlane[p].timer = 0;
        }
        gPlaneCount = uint32_t(n + 1);
    }
};

// Each plane takes one operation in slot order. Planes 1 to 5 use up the five and get the distance
// plus 180; planes 6 to 12 still move, but with 360 added, and the counter must stay at 0.
TEST_F(MoveRulesTest, ARebaseOutOfOperationsPartWayHoldsAtZeroAndDelaysTheRestLonger) {
    Planes(12, PLANE_READY);
    gOperationsLeft[1] = 5;
    ASSERT_TRUE(CanRebaseTo(kGroup, kNew));
    RebaseGroup(kGroup, kNew);
    const int32_t d = MapDistance(100, 100, 100, 160);
    for (int32_t p = 1; p <= 12; p++) {
        SCOPED_TRACE(p);
        EXPECT_EQ(gPlane[p].timer, p <= 5 ? d + 180 : d + 360);
        EXPECT_EQ(gPlane[p].status, PLANE_TRANSIT);
    }
    EXPECT_EQ(gOperationsLeft[1], 0);
    EXPECT_EQ(gGroup[kGroup].base, kNew);
    EXPECT_EQ(gGroup[kGroup].morale, 76);
    EXPECT_EQ(gLocation[kOld].groupCount, 0);
    EXPECT_EQ(gLocation[kNew].groupCount, 1);
}

// Plain arithmetic would leave -4 and -1. Counting a negative as 0 first gives 0 at the old base
// and 1 at the new one.
TEST_F(MoveRulesTest, ANegativeGroupCountReadsAsNone) {
    gLocation[kOld].groupCount = -3;
    gLocation[kNew].groupCount = -2;
    RebaseGroup(kGroup, kNew);
    EXPECT_EQ(gLocation[kOld].groupCount, 0);
    EXPECT_EQ(gLocation[kNew].groupCount, 1);
}

TEST_F(MoveRulesTest, DestinationsARebaseAccepts) {
    struct Case {
        const char* name;
        uint16_t side;
        int32_t year;
        int16_t newParent;
        int16_t newType;
        int16_t newDelay;
        bool accepted;
    } cases[] = {
        {"a defender anywhere on its side", 1, 43, kOtherHQ, LOC_PRIMARY_AIRFIELD, 0, true},
        {"an attacker before 1943 anywhere", 0, 42, kOtherHQ, LOC_PRIMARY_AIRFIELD, 0, true},
        {"an attacker in 1943 under its own command", 0, 43, kHQ, LOC_PRIMARY_AIRFIELD, 0, true},
        {"an attacker in 1943 under another command", 0, 43, kOtherHQ, LOC_PRIMARY_AIRFIELD, 0, false},
        {"a place that is no airfield", 1, 40, kHQ, LOC_AREA, 0, false},
        {"an airfield not yet active", 1, 40, kHQ, LOC_PRIMARY_AIRFIELD, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gYear = c.year;
        gGroup[kGroup].side = c.side;
        // Both fields get the same side and command first, and the destination's own values are
        // written afterwards. There is no SetUp between cases, so each must overwrite everything
        // the one before it changed.
        for (const int16_t f : {kOld, kNew}) {
            gLocation[f].side = int16_t(c.side);
            gLocation[f].parent = kHQ;
        }
        gLocation[kNew].parent = c.newParent;
        gLocation[kNew].type = c.newType;
        gLocation[kNew].delay = c.newDelay;
        gTransferHQ = kHQ;
        EXPECT_EQ(CanRebaseTo(kGroup, kNew), c.accepted);
    }
    // The loop changes type and delay only on kNew, so kOld is still an active airfield on the
    // right side and being the unit's own base is what rules it out.
    EXPECT_FALSE(CanRebaseTo(kGroup, kOld)) << "its own base";
}

// At file scope because the screen callback is a plain function pointer, made with the unary plus,
// and such a lambda cannot capture a local.
int16_t gChosen = -1;

TEST_F(MoveRulesTest, EveryUnitAtTheAirfieldCanBePickedAlsoThoseWhoseRowsShareIdsWithButtons) {
    // Rows are 100 + the unit: unit 2 has the list button's id, 11 the old
    // close request's.
    for (const int16_t g : {int16_t(2), int16_t(11), kGroup}) {
        SCOPED_TRACE(g);
        // Copying the fixture's unit gives the new one the same side and base, so it is listed at
        // kOld. Earlier copies stay, so the list grows with each pass.
        gGroup[g] = gGroup[kGroup];
        std::snprintf(gGroup[g].name, sizeof gGroup[g].name, "Sqn %d", g);
        gScreenExit = 0;
        // Reset to a value that is no unit, so a click that picks nothing cannot pass on the
        // previous result.
        gChosen = -1;
        ClickThroughScreen(+[](int16_t l) { gChosen = SelectTransferGroup(l); }, kOld, {100 + g});
        EXPECT_EQ(gChosen, g);
    }
    gScreenExit = 0;
}

// The move from x 100 to x 700 is 600 long: two full 250s and part of a third, hence a delay of 3.
// The operation is charged once, whatever the distance, so 4 becomes 3.
TEST_F(MoveRulesTest, RailFlakTakesADayPer250MilesAndOneOperation) {
    constexpr int16_t kUnit = 300, kFar = 301, kSite = 302;
    PlacePlace(kUnit, 100, 100, 1, LOC_AA_SITE);
    PlacePlace(kFar, 700, 100, 1, LOC_AREA);
    PlacePlace(kSite, 200, 100, 1, LOC_AA_SITE);
    gOperationsLeft[1] = 4;
    EXPECT_FALSE(CanMoveRailFlakTo(kUnit, kSite)) << "an AA site is no destination";
    ASSERT_TRUE(CanMoveRailFlakTo(kUnit, kFar));
    MoveRailFlak(kUnit, kFar);
    EXPECT_EQ(gLocation[kUnit].delay, 3);
    // The position is held in both gLocationPos and gLocation, and the move has to update the two
    // together.
    EXPECT_EQ(gLocationPos[kUnit].x, 700);
    EXPECT_EQ(gLocation[kUnit].x, 700);
    EXPECT_EQ(gLocationPos[kUnit].hidden, 1);
    EXPECT_EQ(gOperationsLeft[1], 3);
}

// Masking adds kMaskedSide to a place's side and clearing takes it off again. The waiting place
// starts hidden, so the highlight must both unhide it and leave its side at 1, on the strength of
// its 2 guns moving.
TEST_F(MoveRulesTest, TheFlakMaskShowsPlacesWithFlakOnItsWay) {
    constexpr int16_t kWaiting = 310, kPlain = 311;
    PlacePlace(kWaiting, 300, 300, 1, LOC_AREA);
    PlacePlace(kPlain, 320, 300, 1, LOC_AREA);
    gLocationPos[kWaiting].hidden = 1;
    gLocation[kWaiting].aaGunsMoving = 2;
    HighlightTargetsOfType(LOC_AA_SITE);
    EXPECT_EQ(gLocationPos[kWaiting].hidden, 0);
    EXPECT_EQ(gLocationPos[kWaiting].side, 1) << "shown, not masked";
    EXPECT_EQ(gLocationPos[kPlain].side, 1 + kMaskedSide);
    ClearLocationHighlights();
    EXPECT_EQ(gLocationPos[kPlain].side, 1);
}

} // namespace
