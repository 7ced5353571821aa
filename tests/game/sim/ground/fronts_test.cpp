// Captures, lost places, airfields changing hands, the fronts' steps and the
// front builders.
#include <gtest/gtest.h>

#include "ground_fixture.h"

namespace {

using FrontsTest = GroundTest;

// One row per call of CaptureDelay: news picks the point the distance is measured from, type tells
// a division from other places, and days is the whole result, with the fixed 2 or 4 days included.
struct DelayCase {
    const char* what;
    int16_t news;
    int16_t type, x, y;
    int32_t days;
};

// The Balkan rows show the order of the divisions. (950, 700) lies 796 from Normandy, and 796 / 12
// = 66, 66 / 6 = 11, + 2 = 13. From the first point, (920, 1330), it is 631, which gives 52, then
// 8, then 10. Each step drops its remainder.
TEST_F(FrontsTest, CaptureTimersGrowWithDistanceFromTheLanding) {
    // clang-format off
    const DelayCase kCases[] = {
        // Normandy (215, 395): 89 miles away, 89 / 12 + 3 + 2.
        {"airfield behind Normandy", 6, LOC_PRIMARY_AIRFIELD, 300, 420, 12},
        {"division behind Normandy", 6, LOC_TROOPS, 300, 420, 14},
        {"at the landing", 6, LOC_AREA, 215, 395, 2},
        // East of x 900 a sixth of the distance whatever the front.
        {"Balkans from Normandy", 6, LOC_AREA, 950, 700, 13},
        {"Balkans from Sicily", 0, LOC_AREA, 950, 700, 10},
        // South of y 1050: half the distance from Salerno's reference.
        {"south of Rome", 4, LOC_AREA, 700, 1140, 8},
        // Southern France: a third of the distance.
        {"Rhone valley", 10, LOC_AREA, 480, 700, 7},
        // Brittany's tip falls without delay; a near place of no note too, but not a road junction.
        {"Brittany", 6, LOC_AREA, 100, 380, 2},
        {"near the Gothic Line", 5, LOC_AREA, 740, 890, 2},
        // An unknown news code counts as the first.
        {"bad news code", 99, LOC_AREA, 950, 700, 10},
    };
    // clang-format on
    for (const DelayCase& c : kCases) {
        // CaptureDelay reads the news code from this global, so it must be set before the call.
        // Slot 10 is used again for each row; Place rewrites its type and position but leaves
        // fields such as size and delay alone.
        gGroundWarNews = c.news;
        Place(10, c.type, c.x, c.y);
        EXPECT_EQ(CaptureDelay(10), c.days) << c.what;
    }
    // Slot 10 still holds the last row, which has just given 10 days, so the 0 comes from the day
    // alone.
    gDay = 0;
    EXPECT_EQ(CaptureDelay(10), 0) << "during a set-up";
    EXPECT_EQ(CaptureDelay(-4), 0);
    EXPECT_EQ(CaptureDelay(kLocationSlots), 0);
}

TEST_F(FrontsTest, SetupCaptureHandsAirfieldsOverAndRemovesPlaces) {
    // On day 0 CapturePlace carries the capture out at once instead of starting timers, so the
    // results can be checked straight after the call.
    gDay = 0;
    Location& field = Place(42, LOC_PRIMARY_AIRFIELD, 500, 1100, 502);
    // The counts and the device are filled in only so that the capture can be seen to clear them.
    field.groupCount = 2;
    field.reportedFighters = 12;
    field.deviceSlot[0] = 61;
    field.deviceCount[0] = 8;
    Place(41, LOC_SECONDARY_AIRFIELD, 510, 1100, 502); // 41 mod 5 is 1: the other command
    Location& town = Place(43, LOC_FACTORY, 520, 1110, 502);
    Place(44, LOC_FACTORY, 700, 1110, 502); // outside
    gGroup[7].base = 42;
    gGroup[7].hq = 502;
    gGroup[8].base = 44;

    // The box runs from x 440 to 620 and y 1075 to 1250. Slots 41, 42 and 43 lie inside it, slot
    // 44 at x 700 does not. Slot 42 goes to the command passed in, as 42 mod 5 is 2.
    CapturePlace(440, 1075, 620, 1250, 2519);

    EXPECT_EQ(field.side, 0);
    // Side and icon are held in both gLocation and gLocationPos, and a capture has to change the
    // two together.
    EXPECT_EQ(gLocationPos[42].side, 0);
    EXPECT_EQ(field.parent, 2519);
    EXPECT_EQ(field.altType, 8);
    EXPECT_EQ(gLocationPos[42].iconType, 8);
    EXPECT_EQ(field.groupCount, 0);
    EXPECT_EQ(field.reportedFighters, 0);
    EXPECT_EQ(field.deviceCount[0], 0);
    EXPECT_EQ(field.deviceSlot[0], 0);
    EXPECT_EQ(field.delay, 0) << "no delay during a set-up";
    EXPECT_EQ(gLocation[41].parent, 2536);
    // The group is not taken with its field: it loses its base, passes from headquarters 502 to
    // 508 and gets an arrival delay of 30. Group 8, on the field outside the box, keeps its base.
    EXPECT_EQ(gGroup[7].base, 0);
    EXPECT_EQ(gGroup[7].hq, 508);
    EXPECT_EQ(gGroup[7].arrivalDelay, 30);
    EXPECT_EQ(gGroup[8].base, 44);

    // A place that is no airfield leaves the map but keeps a marked slot. Its delay of 9999 is
    // above the 9000 by which AlliedAdvance knows that the trigger of the southern landing is
    // lost.
    EXPECT_EQ(town.x, -1);
    EXPECT_EQ(town.y, -1);
    EXPECT_EQ(town.side, 0);
    EXPECT_EQ(town.delay, 9999);
    EXPECT_EQ(town.groundLink, 6000);
    EXPECT_EQ(gLocationPos[43].hidden, 1);
    EXPECT_EQ(gLocation[44].side, 1);
}

TEST_F(FrontsTest, CaptureOnADaySchedulesAndExemptsTheHomeFields) {
    gGroundWarNews = 6;
    Location& near = Place(470, LOC_PRIMARY_AIRFIELD, 220, 400); // exempt in a campaign
    Location& far = Place(30, LOC_PRIMARY_AIRFIELD, 230, 380);
    Location& east = Place(31, LOC_PRIMARY_AIRFIELD, 1500, 420);
    CapturePlace(135, 1, 240, 422, 2528);
    EXPECT_EQ(near.groundLink, -2) << "lost, not handed over";
    // 7 from (215, 395), and 7 / 12 is 0, so only the fixed 2 days remain.
    EXPECT_EQ(near.captureTimer, 2);
    EXPECT_EQ(far.groundLink, 2528);
    // 21 from the landing gives 1, y 380 is north of 390 and adds 3, and the fixed 2 make 6.
    EXPECT_EQ(far.captureTimer, 6);
    EXPECT_EQ(far.side, 1) << "falls when its timer runs out";
    EXPECT_EQ(east.captureTimer, 0);

    // In a scenario the same field changes hands; the East front's command hands nothing over.
    gScenarioId = 108;
    // The field is already under capture with link -2; a second capture replaces that link.
    CapturePlace(135, 1, 240, 422, 2528);
    EXPECT_EQ(near.groundLink, 2528);
    CapturePlace(1221, 1, 1999, 1460, 9999);
    EXPECT_EQ(east.groundLink, -2);
}

TEST_F(FrontsTest, ItalyFallsWithTheGustavLineAndItsAirForceDisbanded) {
    // A front steps when its delay is below 2, so 1 moves Italy in this call while 40 holds the
    // other two.
    gFrontDelay[kItalianFront] = 1;
    gFrontDelay[kWesternFront] = 40;
    gFrontDelay[kEasternFront] = 40;
    Location& taranto = Place(50, LOC_PORT, 1000, 1150);
    // Three groups for the three outcomes: group 3 is on hand and is disbanded, group 4 has yet to
    // arrive and keeps its delay, group 5 is of another nationality and keeps its base.
    gGroup[3].nationality = 1;
    gGroup[3].base = 60;
    gGroup[4].nationality = 1;
    gGroup[4].arrivalDelay = 5; // not yet on hand
    gGroup[5].nationality = 0;
    gGroup[5].base = 60;

    AlliedAdvance();

    EXPECT_EQ(gFrontPhase[kItalianFront], 1);
    EXPECT_EQ(gFrontDelay[kItalianFront], 270);
    EXPECT_EQ(gGroundWarNews, 0);
    EXPECT_EQ(taranto.groundLink, -2);
    EXPECT_GT(taranto.captureTimer, 0);
    int32_t gustav = 0;
    // The table was empty of front lines before the step, so every place of this size was built by
    // it. The count starts at 1 because slot 0 is no place.
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.size != kFrontLineSize) continue;
        ++gustav;
        EXPECT_STREQ(l.name, "Gustav Line");
        EXPECT_EQ(l.delay, 14);
        EXPECT_EQ(l.parent, 495);
        EXPECT_EQ(l.side, 1);
    }
    EXPECT_EQ(gustav, 8);
    EXPECT_EQ(gGroup[3].arrivalDelay, 9999);
    EXPECT_EQ(gGroup[3].base, 0);
    EXPECT_EQ(gGroup[4].arrivalDelay, 5);
    EXPECT_EQ(gGroup[5].base, 60);
    EXPECT_EQ(gFrontPhase[kWesternFront], 0);

    // The next step builds the Gothic Line; the one after leaves the front for good.
    gFrontDelay[kItalianFront] = 0;
    AlliedAdvance();
    EXPECT_EQ(gFrontPhase[kItalianFront], 2);
    EXPECT_EQ(gFrontDelay[kItalianFront], 300);
    EXPECT_EQ(gGroundWarNews, 4);
    gFrontDelay[kItalianFront] = 0;
    AlliedAdvance();
    EXPECT_EQ(gFrontPhase[kItalianFront], 3);
    EXPECT_EQ(gFrontDelay[kItalianFront], 9999);
}

TEST_F(FrontsTest, DatedLandingsFallOnTheirDays) {
    // Delays of 100 keep all three fronts still, so whatever happens below comes from the dates.
    gFrontDelay[0] = gFrontDelay[1] = gFrontDelay[2] = 100;
    Location& cagliari = Place(20, LOC_PRIMARY_AIRFIELD, 560, 1230);
    Location& bastia = Place(21, LOC_PORT, 610, 1000);
    gMonth = 9;
    gDayOfMonth = 18;
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 1);
    EXPECT_EQ(cagliari.groundLink, 2536) << "20 mod 5 is 0";
    // 54 from (610, 1250) gives 4, a sixth of that is 0, + 2 = 2. From the first news point it
    // would be 7, so the landing's own code must be in force when the timer is set.
    EXPECT_EQ(cagliari.captureTimer, 2);
    EXPECT_EQ(bastia.captureTimer, 0);
    gMonth = 10;
    gDayOfMonth = 3;
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 2);
    EXPECT_EQ(bastia.groundLink, -2);

    // Anzio brings its beachhead line.
    gYear = 44;
    gMonth = 1;
    gDayOfMonth = 22;
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 3);
    int32_t anzio = 0;
    // The beachhead line stands at once, with delay 0, where the Gustav Line's places wait 14
    // days. The x range picks out this line.
    for (const Location& l : gLocation)
        anzio += l.size == kFrontLineSize && l.x >= 775 && l.x <= 795 && l.delay == 0 && l.captureTimer == 0;
    EXPECT_EQ(anzio, 4);

    // Southern France waits for its staging place to be clear.
    gMonth = 8;
    gDayOfMonth = 15;
    gLocation[2197].delay = 3;
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 3);
    gLocation[2197].delay = 0;
    // Slot 2197 holds no place here, yet the landing comes: on its date only the delay counts. The
    // early landing below also needs the place on the map.
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 10);

    // Once the trigger place is held back the landing may come early, but
    // only while its staging place stands to be taken.
    gGroundWarNews = 0;
    gDayOfMonth = 16;
    gLocation[2319].delay = 9500;
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 0) << "no staging place on the map";
    Place(2197, LOC_PORT, 300, 750);
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 10);
    // This running timer is what stops the next call from landing again, since a staging place
    // under capture no longer counts.
    EXPECT_GT(gLocation[2197].captureTimer, 0);
    gGroundWarNews = 0;
    AlliedAdvance();
    EXPECT_EQ(gGroundWarNews, 0) << "lands once";
}

TEST_F(FrontsTest, NothingMovesWithoutTheGroundWar) {
    gScenarioId = 102;
    gFrontDelay[0] = 0;
    Place(50, LOC_PORT, 1000, 1150);
    AlliedAdvance();
    // The builders check for the ground war themselves. Slot 1 is still free afterwards, so they
    // made nothing.
    MakeGustavLine();
    MakeFranceRoadJunctions();
    EXPECT_EQ(gFrontPhase[0], 0);
    EXPECT_EQ(gLocation[50].captureTimer, 0);
    EXPECT_EQ(FindFreeLocation(), 1);
}

TEST_F(FrontsTest, BuildersReuseLostSlotsAndStopWhenTheTableIsFull) {
    for (int32_t i = 1; i < kLocationSlots; ++i)
        Place(i, LOC_FACTORY, 100, 100);
    // With no slot free the result is kLocationSlots, one past the last valid index, so a caller
    // must test it before using it.
    EXPECT_EQ(FindFreeLocation(), kLocationSlots);
    MakeAnzioFront(); // finds no slot, makes nothing
    LosePlace(300);
    LosePlace(900);
    EXPECT_EQ(FindFreeLocation(), 300);
    // The first two junctions take slots 300 and 900, lowest first; then the table is full again
    // and the rest are dropped.
    MakeItalyRoadJunctions();
    for (int32_t i : {300, 900}) {
        const Location& j = gLocation[i];
        EXPECT_STREQ(j.name, "road junction");
        EXPECT_EQ(j.size, kRoadJunctionSize);
        EXPECT_EQ(j.type, LOC_AREA);
        EXPECT_EQ(j.altType, -1);
        EXPECT_EQ(gLocationPos[i].iconType, -1);
        EXPECT_EQ(gLocationPos[i].hidden, 1);
        // A lost place is left with delay 9999 and link 6000, so the builder has to clear both
        // when it takes the slot over.
        EXPECT_EQ(j.delay, 0) << "the lost place's delay does not stay";
        EXPECT_EQ(j.groundLink, 0);
    }
    EXPECT_EQ(gLocation[300].x, 995);
    EXPECT_EQ(gLocation[900].x, 930);
}

TEST_F(FrontsTest, NormandyFrontComesInThreeWaves) {
    MakeNormandyFront();
    int32_t waves[3] = {};
    for (int32_t i = 1; i <= 15; ++i) {
        ASSERT_EQ(gLocation[i].size, kFrontLineSize);
        EXPECT_EQ(gLocation[i].parent, 496);
        // Delays of 0, 7 and 14 days become the indexes 0, 1 and 2.
        waves[gLocation[i].delay / 7] += 1;
    }
    EXPECT_EQ(waves[0], 5);
    EXPECT_EQ(waves[1], 5);
    EXPECT_EQ(waves[2], 5);
    EXPECT_EQ(gLocation[16].x, 0);
}

TEST_F(FrontsTest, DestroyedDivisionsReformInTheRear) {
    const int32_t west = Division(1, 2, 200, 420, 496);
    const int32_t italy = Division(4, 2, 800, 1000, 495);
    // A capture under way must not survive the move to the rear, so the timer and link are set
    // here to be seen cleared.
    gLocation[west].captureTimer = 1;
    gLocation[west].groundLink = 6040;
    gFrontPhase[kWesternFront] = 2;
    LosePlace(west);
    LosePlace(italy);
    const Location& w = gLocation[west];
    // The draws are not scripted, so only their range is checked: phase 2 gives x 650 plus 0 to
    // 24, and y is 250 plus 0 to 299.
    EXPECT_GE(w.x, 650);
    EXPECT_LE(w.x, 674);
    EXPECT_GE(w.y, 250);
    EXPECT_LE(w.y, 549);
    EXPECT_EQ(gLocationPos[west].x, w.x);
    EXPECT_EQ(w.captureTimer, 0);
    EXPECT_EQ(w.groundLink, 0);
    // The points are divided by the level plus one: 95 / 5 = 19.
    EXPECT_EQ(w.damage, 19) << "95 points over dug-in level 4";
    EXPECT_EQ(w.type, LOC_TROOPS) << "the slot is not freed";
    const Location& it = gLocation[italy];
    EXPECT_GE(it.x, 600);
    EXPECT_LE(it.x, 799);
    EXPECT_GE(it.y, 750);
    EXPECT_LE(it.y, 774);
}

TEST_F(FrontsTest, ADivisionHoldingAPlaceIsNotHandedOverAsAnAirfield) {
    const int32_t d = Division(1, 2, 200, 420, 496);
    gLocation[d].groundLink = 6040;
    ChangeAirfieldHands(d);
    EXPECT_EQ(gLocation[d].parent, 496);
    EXPECT_EQ(gLocation[d].side, 1);
    EXPECT_EQ(gLocation[d].damage, 19) << "destroyed and re-formed";
    // An airfield whose link names no command falls as a place.
    Location& f = Place(40, LOC_PRIMARY_AIRFIELD, 300, 300);
    f.groundLink = -2;
    ChangeAirfieldHands(40);
    EXPECT_EQ(f.x, -1);
    // An index outside the table must simply be ignored; the test asks no more than that these
    // calls return.
    ChangeAirfieldHands(-1);
    ChangeAirfieldHands(kLocationSlots);
    LosePlace(kLocationSlots);
}

struct ZoneCase {
    int32_t index;
    int16_t command, x, y, groups, delay;
    int16_t expected;
};

// The rules run in a fixed order within one pass, and a later one sees what an earlier one did.
// Slot 13 goes from 2528 to 2516 and on to 2517, where its delay of 5 keeps it from passing to
// 2505 as slot 16 does with a delay of 1.
TEST_F(FrontsTest, AlliedCommandsKeepTheirZones) {
    // clang-format off
    const ZoneCase kCases[] = {
        {10, 2516, 400, 360, 0, 0, 2528},  // into the continent
        {11, 2516, 400, 360, 1, 0, 2516},  // a field with groups keeps its command
        {12, 2528, 300, 420, 0, 0, 2516},  // back to England's zone
        {13, 2528, 400, 340, 0, 5, 2517},  // then 13 mod 3 is 1
        {14, 2527, 300, 300, 0, 3, 2528},  // held back: the rule of 2528 has passed
        {15, 2528, 440, 430, 0, 0, 2527},
        {16, 2517, 400, 300, 0, 1, 2505},
        {18, 2516, 100, 100, 0, 0, 2516},
        {19, 2516, 100, 100, 0, 0, 2517},  // 19 mod 3 is 1
        {23, 2516, 100, 100, 0, 0, 2518},  // 23 mod 6 is 5
        {17, 2518, 400, 300, 0, 2, 2518},  // held back: stays
    };
    // clang-format on
    for (const ZoneCase& c : kCases) {
        Location& l = Place(c.index, LOC_PRIMARY_AIRFIELD, c.x, c.y, c.command);
        l.groupCount = c.groups;
        l.delay = c.delay;
    }
    // One call handles the whole table, so all the fields are placed first and checked afterwards.
    ReassignCommandZones();
    for (const ZoneCase& c : kCases)
        EXPECT_EQ(gLocation[c.index].parent, c.expected) << "slot " << c.index;
}

} // namespace
