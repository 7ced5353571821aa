// The location masks: the raid-target view and the screens that show only
// some places take the others off the map and give them back unchanged.
#include <gtest/gtest.h>

#include "tests/ui/kit/screen_fixture.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/kit/map_messages.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"

namespace {

class MaskTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PlacePlace(1001, 400, 300, 1, 5); // defender airfield
        PlacePlace(1002, 420, 310, 1, 4); // defender headquarters, hidden from the attacker
        gLocationPos[1002].hidden = 1;
        PlacePlace(2001, 600, 300, 0, 5); // attacker airfield
        PlacePlace(1003, 430, 330, 1, 0); // an area
        gRaidTargetView = 0;
    }
    static bool Shown(int32_t i, int16_t side) {
        return gLocationPos[i].side == side || gLocationPos[i].hidden == 0;
    }
};

TEST_F(MaskTest, TheRaidTargetViewShowsTheTargetsOnceAndGivesTheMapBack) {
    gRaid[3].primaryTarget = 1003;
    gRaid[3].secondaryTarget = 1003; // the same place twice is unmasked once
    gRaid[4].primaryTarget = 1001;
    ToggleRaidTargetView();
    EXPECT_EQ(gRaidTargetView, 1);
    EXPECT_EQ(gLocationPos[1003].side, 1);
    EXPECT_EQ(gLocationPos[1001].side, 1);
    EXPECT_TRUE(Shown(1003, 0));
    EXPECT_FALSE(Shown(2001, 0));
    EXPECT_FALSE(Shown(2001, 1));
    EXPECT_EQ(gLocationPos[2001].side, 100);
    ToggleRaidTargetView();
    EXPECT_EQ(gRaidTargetView, 0);
    for (int32_t i : {1001, 1002, 1003, 2001})
        EXPECT_EQ(gLocationPos[i].side, gLocation[i].side) << i;
    // The defender's headquarters stay hidden from the attacker, shown to their own side.
    EXPECT_EQ(gLocationPos[1002].hidden, 1);
    EXPECT_TRUE(Shown(1002, 1));
    EXPECT_FALSE(Shown(1002, 0));
}

TEST_F(MaskTest, OnlyAirfieldsShowsAirfieldsAndClearingRestoresTheRest) {
    ShowOnlyAirfields();
    EXPECT_EQ(gLocationPos[1001].side, 1);
    EXPECT_EQ(gLocationPos[2001].side, 0);
    EXPECT_EQ(gLocationPos[1003].side, 101);
    EXPECT_EQ(gLocationPos[1003].hidden, 1);
    ClearLocationHighlights();
    EXPECT_EQ(gLocationPos[1003].side, 1);
    EXPECT_EQ(gLocationPos[1003].hidden, 0);
}

TEST_F(MaskTest, RaidListAndReportMasksFollowTheirOwnTargetFields) {
    gRaid[7].attackTarget = 1001;
    gRaid[8].aimTarget = 1003;
    MaskForDefenderRaidList();
    EXPECT_LT(gLocationPos[1001].side, 100);
    EXPECT_GE(gLocationPos[1003].side, 100);
    ClearLocationHighlights();
    MaskForBriefingRaidReports();
    EXPECT_GE(gLocationPos[1001].side, 100);
    EXPECT_LT(gLocationPos[1003].side, 100);
    ClearLocationHighlights();
}

TEST_F(MaskTest, ThePickLayoutMovesTheOverviewMapAndLeavingPutsItBack) {
    EnterMapPick();
    EXPECT_EQ(gPanelSize, 3u);
    EXPECT_NE(gOverviewMapTop, 642);
    gPickPanelShown = 1;
    gPickModeResume = 3;
    LeaveMapPick();
    EXPECT_EQ(gPanelSize, 0u);
    EXPECT_EQ(gOverviewMapTop, 642);
    EXPECT_EQ(gPickPanelShown, 0);
    EXPECT_EQ(gPickModeResume, 0u);
}

} // namespace
