// The rules of planning a raid by hand: the route laid to a target and moved
// by its way-points, the altitude and start-time steppers, the single-plane
// switch, the lead and escort lists, the escort range marks, the summary text
// and the way-point drag, on small hand-made tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/ai/planning_handover.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/planning/escort_assignment.h"
#include "ui/planning/escort_range_overlay.h"
#include "ui/planning/lead_selection.h"
#include "ui/planning/mission_overlays.h"
#include "ui/planning/raid_planning.h"
#include "ui/planning/raid_routes.h"
#include "ui/planning/waypoint_drag.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

// The three places form one chain of parents: kField answers to kWing, and kWing to kCommand. The
// tables are indexed by these numbers directly.
constexpr int16_t kField = 10, kTarget = 20, kCommand = 2501, kWing = 30;

// Shared tables for the planning tests. The helpers write straight into the global tables and hand
// back references to live entries, so a change through such a reference is at once what the
// planning rules read. SetUp empties the raids and the groups' raid links; a test that loops over
// cases builds on what the case before left.
class RaidPlanningTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gMapBounds = MapBounds{};
        gCurrentHQ = 0;
        gGameSelect = 0;
        // FreeRaid takes a slot number, so the index is worked out from the entry's place in the
        // table.
        for (Raid& r : gRaid)
            FreeRaid(int32_t(&r - gRaid));
        // Both raid links of a group must be cleared, because 0 is a raid index too; -1 is the
        // mark used here for no raid.
        for (Group& g : gGroup)
            g.raid[0] = g.raid[1] = -1;
        PlacePlace(kCommand, 50, 50, 0, LOC_HQ);
        gLocation[kCommand].mandatoryTargetType = -1;
        PlacePlace(kWing, 60, 60, 0, LOC_HQ);
        gLocation[kWing].parent = kCommand;
        ForgetLocationLayout();
    }
    static void Airfield(int16_t i, int32_t x, int32_t y) {
        PlacePlace(i, x, y, 0, LOC_PRIMARY_AIRFIELD);
        gLocation[i].parent = kWing;
        ForgetLocationLayout();
    }
    // Top speed is always 50 above cruise, and fuel is always 300, so a test that needs another
    // fuel figure must set it after this call. The summary test matches the name written here.
    static void Type(int16_t t, uint16_t cls, int16_t cruise) {
        PlaneType& p = gPlaneType[t];
        std::snprintf(p.name, sizeof p.name, "Type %d", t);
        p.planeClass = cls;
        p.speed = int16_t(cruise + 50);
        p.cruiseSpeed = cruise;
        p.fuel = 300;
        p.maxAltitude = 30000;
    }
    // Only the fields set here change. Raid links, roles and planes in other states keep their
    // values, so a second call on the same index does not take the unit off its raid.
    static Group& Unit(int16_t g, int16_t type, int16_t base, uint8_t ready, uint16_t range = 600) {
        Group& u = gGroup[g];
        std::snprintf(u.name, sizeof u.name, "Unit %d", g);
        u.side = 0;
        u.planeType = type;
        u.base = base;
        u.range = range;
        u.experience = 50;
        *PlanesByStatusRef(u, PLANE_READY) = ready;
        return u;
    }
    // Raid 1 against the target at (300, 500) from the airfield at (100, 100).
    static Raid& PlannedRaid() {
        // The airfield stands exactly where the route below starts, so that looking for the
        // airfield nearest the form-up point finds kField.
        Airfield(kField, 100, 100);
        PlacePlace(kTarget, 300, 500, 1, LOC_RADAR);
        Raid& r = gRaid[1];
        r.primaryTarget = kTarget;
        r.targetX = 300;
        r.targetY = 500;
        r.altitude = 15000;
        r.startHour = 8;
        r.singlePlane = 0;
        // The last two numbers shift the way home off the way out, here 2 east and 2 against y, as
        // for a target that is a place. The raid still has no lead and no committed planes.
        LayDefaultRoute(r, 100, 100, 2, -2);
        return r;
    }
};

using Pt = std::pair<int32_t, int32_t>;

// The way out is cut into quarters: from (100, 100) to (300, 500) one quarter is (50, 100), which
// gives (150, 200), (200, 300) and (250, 400). The initial point lies halfway between the third of
// these and the target, at (275, 450).
TEST_F(RaidPlanningTest, TheDefaultRouteRunsOutAndBackBesideItselfByTheKindOfTarget) {
    struct Case {
        const char* what;
        int32_t dx, dy;
        Pt out3, out2, out1;
    };
    // Outbound points are numbered from the target homeward, so outbound 3 pairs with inbound 1:
    // (150, 200) shifted by (2, -2) is (152, 198), and by (2, 2) it is (152, 202).
    for (const Case& c : {Case{"a place", 2, -2, {152, 198}, {202, 298}, {252, 398}},
                          Case{"a map point", 2, 2, {152, 202}, {202, 302}, {252, 402}}}) {
        SCOPED_TRACE(c.what);
        Raid r{};
        r.targetX = 300;
        r.targetY = 500;
        LayDefaultRoute(r, 100, 100, c.dx, c.dy);
        EXPECT_EQ(Pt(r.formUpX, r.formUpY), Pt(100, 100));
        EXPECT_EQ(Pt(r.inbound1X, r.inbound1Y), Pt(150, 200));
        EXPECT_EQ(Pt(r.inbound2X, r.inbound2Y), Pt(200, 300));
        EXPECT_EQ(Pt(r.inbound3X, r.inbound3Y), Pt(250, 400));
        EXPECT_EQ(Pt(r.initialX, r.initialY), Pt(275, 450));
        EXPECT_EQ(Pt(r.outbound3X, r.outbound3Y), c.out3);
        EXPECT_EQ(Pt(r.outbound2X, r.outbound2Y), c.out2);
        EXPECT_EQ(Pt(r.outbound1X, r.outbound1Y), c.out1);
        // The exit point is the initial point shifted by (2, -2) in both cases; it does not follow
        // the dy passed in.
        EXPECT_EQ(Pt(r.exitX, r.exitY), Pt(277, 448));
    }
}

TEST_F(RaidPlanningTest, TheFirstInboundPointBendsTheWayOutAndMovesTheFormUpOnlyToAnotherAirfield) {
    Raid& r = PlannedRaid();
    // A copy, not a reference: r is the live table entry, and the old way home is needed after it
    // has changed.
    const Raid before = r;
    // Next to the present form-up airfield: the way home stays.
    EXPECT_EQ(SetFirstInbound(r, 130, 110), kField);
    // The rest of the way to the target is cut into thirds in whole numbers: 130 + 170 / 3 = 186
    // and 110 + 390 / 3 = 240. Inbound 3 is then halfway from there to the target, and the initial
    // point halfway again, 543 / 2 giving 271.
    EXPECT_EQ(Pt(r.inbound2X, r.inbound2Y), Pt(186, 240));
    EXPECT_EQ(Pt(r.inbound3X, r.inbound3Y), Pt(243, 370));
    EXPECT_EQ(Pt(r.initialX, r.initialY), Pt(271, 435));
    EXPECT_EQ(Pt(r.outbound3X, r.outbound3Y), Pt(before.outbound3X, before.outbound3Y));
    EXPECT_EQ(Pt(r.exitX, r.exitY), Pt(before.exitX, before.exitY));
    // Nearer another airfield: the raid forms up there and comes home to it.
    Airfield(11, 400, 120);
    EXPECT_EQ(SetFirstInbound(r, 390, 130), 11);
    EXPECT_EQ(Pt(r.formUpX, r.formUpY), Pt(400, 120));
    // The last point home is laid beside the new first inbound point: (390, 130) plus (2, 2).
    EXPECT_EQ(Pt(r.outbound3X, r.outbound3Y), Pt(392, 132));
}

TEST_F(RaidPlanningTest, WithoutAnAttackerAirfieldTheFormUpPointStaysWhereItWas) {
    Raid& r = PlannedRaid();
    gLocation[kField].side = 1; // the only airfield lost
    ForgetLocationLayout();
    // The result is the airfield the raid forms up at, or -1 when the attacker holds none.
    EXPECT_EQ(SetFirstInbound(r, 130, 110), -1);
    EXPECT_EQ(Pt(r.formUpX, r.formUpY), Pt(100, 100));
    gDragTarget = 1;
    // False does not mean that nothing moved: the way-point has gone to (140, 120), and only the
    // form-up point stayed.
    EXPECT_FALSE(MoveDragTarget(1, 0, 140, 120)) << "the drag says so too";
    EXPECT_EQ(Pt(r.inbound1X, r.inbound1Y), Pt(140, 120));
    EXPECT_EQ(Pt(r.formUpX, r.formUpY), Pt(100, 100));
}

TEST_F(RaidPlanningTest, TheShuttleBaseAndTheFinalOutboundPointRebuildTheWayHome) {
    Raid& r = PlannedRaid();
    // The given point becomes the last one before home, and the others are found by halving
    // towards the target at (300, 500): (200, 400), then (250, 450), then (275, 475).
    SetFinalOutbound(r, 100, 300);
    EXPECT_EQ(Pt(r.outbound2X, r.outbound2Y), Pt(200, 400));
    EXPECT_EQ(Pt(r.outbound1X, r.outbound1Y), Pt(250, 450));
    EXPECT_EQ(Pt(r.exitX, r.exitY), Pt(275, 475));
    Airfield(12, 500, 700);
    SetShuttleBase(r, 12);
    EXPECT_EQ(r.shuttleBase, 12);
    // With a shuttle base the halving runs the other way: outbound 2 is midway between target and
    // base, and outbound 3 midway between outbound 2 and the base, (400, 600) and (500, 700)
    // giving (450, 650).
    EXPECT_EQ(Pt(r.outbound2X, r.outbound2Y), Pt(400, 600));
    EXPECT_EQ(Pt(r.outbound3X, r.outbound3Y), Pt(450, 650));
    EXPECT_EQ(RaidRoutePoints(r)[10], (std::array<int32_t, 2>{500, 700}))
        << "the flight ends at the shuttle base";
}

TEST_F(RaidPlanningTest, FollowCopiesTheRouteOfALedRaidBeforeAndNothingElse) {
    Raid& first = PlannedRaid();
    Raid& second = gRaid[2];
    EXPECT_FALSE(FollowPreviousRaid(1)) << "raid 1 has no raid before it";
    EXPECT_FALSE(FollowPreviousRaid(2)) << "raid 1 has no lead yet";
    // A refused follow must leave the route as FreeRaid left it, with -1 for a point not laid.
    EXPECT_EQ(second.inbound2X, -1);
    first.leadGroup = 5;
    first.shuttleBase = 12;
    EXPECT_TRUE(FollowPreviousRaid(2));
    EXPECT_EQ(Pt(second.inbound2X, second.inbound2Y), Pt(200, 300));
    EXPECT_EQ(Pt(second.formUpX, second.formUpY), Pt(100, 100));
    EXPECT_EQ(second.primaryTarget, kTarget) << "a raid without a target takes the one before's";
    // Raid 1 was given shuttle base 12 above, so this shows that the base is left out of the copy.
    EXPECT_LT(second.shuttleBase, 1);
}

// The big step down (15) is cut off at 100, so 9000 still gives 100, while the smaller steps down
// (11 and 12) are refused when there is too little height left. Steps up are cut off at 50000.
// Only a step that is applied sets gAiKeepAltitude.
TEST_F(RaidPlanningTest, AltitudeStepsKeepWithinTheirLimits) {
    struct Case {
        uint16_t from;
        int32_t id;
        bool applied;
        uint16_t to;
    };
    for (const Case& c :
         {Case{10000, 15, true, 100}, Case{9000, 15, true, 100}, Case{25000, 15, true, 15000},
          Case{1500, 11, false, 1500}, Case{2000, 11, true, 1000}, Case{150, 12, false, 150},
          Case{45000, 16, true, 50000}, Case{49950, 13, true, 50000}, Case{20000, 14, true, 21000}}) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.id));
        gRaid[1].altitude = c.from;
        gAiKeepAltitude = 0;
        EXPECT_EQ(StepRaidAltitude(1, c.id), c.applied);
        EXPECT_EQ(gRaid[1].altitude, c.to);
        EXPECT_EQ(gAiKeepAltitude, c.applied ? 1 : 0);
    }
}

// Ids 111 to 113 step forward and 121 to 123 back. A night start may cross midnight: 23:55 plus
// ten minutes is 0:05. Leaving the window leads back to its opening hour: 17:30 plus an hour would
// be 18:30, so a day raid gets 6:30, and 1:59 at night goes on to 18:00.
TEST_F(RaidPlanningTest, StartTimeStepsWrapAndStayInTheMissionsWindow) {
    struct Case {
        uint8_t night;
        int16_t hour, minute;
        int32_t id;
        int16_t toHour, toMinute;
    };
    for (const Case& c : {Case{1, 18, 0, 121, 18, 0}, Case{1, 1, 59, 111, 18, 0}, Case{0, 17, 30, 113, 6, 30},
                          Case{0, 6, 5, 122, 6, 0}, Case{1, 23, 55, 112, 0, 5}, Case{1, 0, 30, 123, 23, 30},
                          Case{0, 10, 50, 112, 11, 0}}) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + " by " + std::to_string(c.id));
        Raid& r = gRaid[1];
        r.night = c.night;
        r.startHour = c.hour;
        r.startMinuteOfHour = c.minute;
        // The step counts as done even where the window holds the time unchanged, as at 18:00.
        ASSERT_TRUE(StepRaidStartTime(1, c.id));
        EXPECT_EQ(r.startHour, c.toHour);
        EXPECT_EQ(r.startMinuteOfHour, c.toMinute);
    }
}

TEST_F(RaidPlanningTest, TheSinglePlaneSwitchMovesALeadsPlanesBetweenReadyAndAssigned) {
    Type(301, CLASS_NIGHT_FIGHTER, 250);
    Group& lead = Unit(40, 301, kField, 8);
    *PlanesByStatusRef(lead, PLANE_ASSIGNED) = 1;
    Raid& r = gRaid[1];
    r.leadGroup = 40;
    // The lead is put in by hand, so the raid's count must be set to agree with the one assigned
    // plane.
    r.committedByType[301] = 1;
    SetSinglePlane(1, false);
    // Three planes move from ready to assigned, 8 and 1 becoming 5 and 4. The unit's total stays
    // 9, and the raid's count by type follows the assigned planes.
    EXPECT_EQ(PlanesByStatus(lead, PLANE_ASSIGNED), 4);
    EXPECT_EQ(PlanesByStatus(lead, PLANE_READY), 5);
    EXPECT_EQ(r.committedByType[301], 4);
    EXPECT_EQ(r.singlePlane, 0);
    SetSinglePlane(1, true);
    EXPECT_EQ(PlanesByStatus(lead, PLANE_ASSIGNED), 1);
    EXPECT_EQ(PlanesByStatus(lead, PLANE_READY), 8);
    EXPECT_EQ(r.committedByType[301], 1);
}

TEST_F(RaidPlanningTest, TheSummaryListsEachTypeAndFitsTheHoverText) {
    Type(201, CLASS_FIGHTER, 250);
    Type(202, CLASS_LEVEL_BOMBER, 200);
    gRaid[3].committedByType[202] = 12;
    gRaid[3].committedByType[201] = 4;
    char text[kRaidSummarySize];
    FormatRaidSummary(3, text);
    const std::string s = text;
    EXPECT_EQ(s.rfind("raid 3: ~", 0), 0u) << s;
    const size_t first = s.find(" 4 x Type 201 - fighter ~"),
                 second = s.find("~ 12 x Type 202 - level bomber ~");
    EXPECT_NE(first, std::string::npos) << "[" << s << "]";
    EXPECT_NE(second, std::string::npos) << s;
    EXPECT_LT(first, second) << "in type order";
    // A raid of many types: whole lines only, within the buffer.
    for (int16_t t = 203; t < 300; t++) {
        Type(t, CLASS_LEVEL_BOMBER, 200);
        std::snprintf(gPlaneType[t].name, sizeof gPlaneType[t].name, "A long name %d", t);
        gRaid[3].committedByType[t] = 100;
    }
    // Filling the buffer first makes a missing end mark show: strnlen would then return the full
    // size.
    std::memset(text, 'x', sizeof text);
    FormatRaidSummary(3, text);
    const size_t n = strnlen(text, sizeof text);
    ASSERT_LT(n, sizeof text);
    EXPECT_EQ(text[n - 1], '~') << "the last line is whole";
    // Room must remain for the 20 characters of the hover text's lead-in, so the summary itself
    // may be at most 479 long.
    EXPECT_LE(n + std::strlen("show this mission ~ "), 499u);
}

TEST_F(RaidPlanningTest, ARightPressTakesTheWayPointWithinTheScalesTolerance) {
    Raid& r = PlannedRaid();           // inbound 2 at (200, 300)
    // By default outbound 2 lies at (202, 298), so close to inbound 2 that it could answer for a
    // press meant to miss.
    r.outbound2X = r.outbound2Y = 900; // the way home well clear
    struct Case {
        uint32_t scale;
        int32_t dx;
        int32_t found;
    };
    // The tolerance in miles shrinks as the scale figure grows: 4 still hits at 8000, 3 but not 4
    // at 16000, and 2 but not 3 at 32000.
    for (const Case& c :
         {Case{16000, 4, -1}, Case{16000, 3, 2}, Case{8000, 4, 2}, Case{32000, 3, -1}, Case{32000, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.scale) + " at " + std::to_string(c.dx));
        gMapScale = c.scale;
        EXPECT_EQ(WaypointAt(1, r.inbound2X + c.dx, r.inbound2Y), c.found);
    }
    gDragTarget = 2;
    EXPECT_TRUE(MoveDragTarget(1, 0, -3, 2));
    EXPECT_EQ(Pt(r.inbound2X, r.inbound2Y), Pt(5, 5)) << "held off the map's corner";
}

class EscortRangeTest : public RaidPlanningTest {
  protected:
    // A bomber lead and an escort of raid 1, both from the form-up airfield.
    static Group& Escort(int16_t bomberCruise, int16_t escortCruise, int16_t delay) {
        PlannedRaid();
        Type(210, CLASS_LEVEL_BOMBER, bomberCruise);
        Type(201, CLASS_FIGHTER, escortCruise);
        // This must come after Type, which sets the fuel to 300.
        gPlaneType[201].fuel = 30000;
        // Lead and escort are linked by hand, without the list rules, so no planes are booked to
        // the raid.
        Unit(40, 210, kField, 6).raid[0] = 1;
        gRaid[1].leadGroup = 40;
        Group& e = Unit(41, 201, kField, 6);
        e.raid[0] = 1;
        e.raidRole[0] = 6;
        e.raidDelay[0] = delay;
        return e;
    }
    static int32_t Boxes(uint32_t colour) {
        int32_t n = 0;
        // Entries with x below 1 are not counted as drawn, here and in Marks.
        for (int32_t i = 0; i < gMapBoxCount; i++)
            n += gMapBoxes[i].x >= 1 && gMapBoxes[i].colour == colour;
        return n;
    }
    static int32_t Marks() {
        int32_t n = 0;
        for (int32_t i = 0; i < gMapBoxCount; i++)
            n += gMapBoxes[i].x >= 1;
        for (int32_t i = 0; i < gMapLineCount; i++)
            n += gMapLines[i].x1 >= 1;
        return n;
    }
};

TEST_F(EscortRangeTest, AnEscortMeetsTheBombersAndTurnsBackWhereItsFuelRunsShort) {
    Escort(200, 300, 0);
    ClearMapBoxes();
    MarkEscortRange(1, 41);
    EXPECT_EQ(Boxes(0xf000), 1) << "the rendezvous";
    EXPECT_LE(Boxes(0xf0f0), 1);
}

TEST_F(EscortRangeTest, SpeedsThatCannotBeTimedAndEscortsThatNeverCatchUpMarkNothing) {
    struct Case {
        const char* what;
        int16_t bomber, escort, delay;
    };
    for (const Case& c :
         {Case{"bombers no faster than their load", 30, 300, 0}, Case{"a standing escort", 200, 0, 0},
          Case{"an escort far too late", 200, 210, 1000}}) {
        SCOPED_TRACE(c.what);
        Escort(c.bomber, c.escort, c.delay);
        ClearMapBoxes();
        ClearMapLines();
        MarkEscortRange(1, 41);
        EXPECT_EQ(Marks(), 0);
    }
    // Index 0 stands for no raid and no unit. The marks are not cleared in between, so the count
    // covers both calls.
    MarkEscortRange(0, 41);
    MarkEscortRange(1, 0);
    EXPECT_EQ(Marks(), 0);
}

TEST_F(EscortRangeTest, TheWayHomeOfAShuttleRaidIsTheShorterOfItsTwoRoutes) {
    Group& e = Escort(200, 300, 0);
    Raid& r = gRaid[1];
    Airfield(12, 500, 700);
    SetShuttleBase(r, 12);
    // As straight lines, the way by the shuttle base is about 283 miles and the way back to the
    // form-up field about 447, so the shuttle way should decide the result.
    const int32_t viaShuttle =
        MapDistance(300, 500, r.outbound3X, r.outbound3Y) + MapDistance(r.outbound3X, r.outbound3Y, 500, 700);
    const int32_t viaHome =
        MapDistance(300, 500, r.inbound1X, r.inbound1Y) + MapDistance(r.inbound1X, r.inbound1Y, 100, 100);
    const int32_t d = std::min(viaShuttle, viaHome);
    // Cruise 300 makes 50 miles in ten minutes. A way of 280 miles takes 56 minutes, a tenth more
    // makes 61 in whole minutes, and the fixed 5 brings it to 66.
    EXPECT_EQ(EscortMinutesLeft(41, 300, 500, 1), 5 + int32_t(1.1 * (d * 10 / (300 / 6))));
    // In whole numbers 5 / 6 is 0, which could not be divided by; the fixed 120 takes its place.
    gPlaneType[e.planeType].cruiseSpeed = 5; // too slow to time: 120 per ten minutes
    EXPECT_EQ(EscortMinutesLeft(41, 300, 500, 1), 5 + int32_t(1.1 * (d * 10 / 120)));
}

TEST_F(RaidPlanningTest, AFighterUnitWithATinyRangeFigureCannotLead) {
    PlannedRaid();
    Type(201, CLASS_FIGHTER, 300);
    // Both units share type, airfield and strength, so the range figure alone decides which one is
    // listed.
    Unit(40, 201, kField, 6, 600);
    Unit(41, 201, kField, 6, 3); // a negative radius before the factor
    gRaidKind = 4;
    gFighterAttack = 0;
    const std::vector<LeadCandidate> rows = GatherLeadCandidates(1, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].group, 40);
    EXPECT_GT(rows[0].range, 0);
}

TEST_F(RaidPlanningTest, TheLeadListRunsNearestFirstAndStopsShortOf5000Miles) {
    PlannedRaid();
    Type(201, CLASS_FIGHTER, 600);
    // Distances count from the form-up point at (100, 100): unit 43 is at 0, 42 at 60, 40 at 4999
    // and 41 at 5000, which is already too far. The range of 60000 keeps fuel from deciding.
    Airfield(11, 100 + 4999, 100);
    Airfield(12, 100 + 5000, 100);
    Airfield(13, 160, 100);
    Unit(40, 201, 11, 6, 60000);
    Unit(41, 201, 12, 6, 60000);
    Unit(42, 201, 13, 6, 60000);
    Unit(43, 201, kField, 6, 60000);
    Unit(44, 201, kField, 6, 60000).arrivalDelay = 30; // not there yet
    gRaidKind = 4;
    gFighterAttack = 0;
    const std::vector<LeadCandidate> rows = GatherLeadCandidates(1, 0);
    std::vector<int16_t> groups;
    for (const LeadCandidate& c : rows)
        groups.push_back(c.group);
    EXPECT_EQ(groups, (std::vector<int16_t>{43, 42, 40}));
}

TEST_F(RaidPlanningTest, TheLeadIsTakenReleasedAndGetsItsNightRole) {
    Raid& r = PlannedRaid();
    r.night = 1;
    Type(210, CLASS_LEVEL_BOMBER, 200);
    Type(220, CLASS_FIGHTER_BOMBER, 250);
    Unit(40, 210, kField, 6);
    Unit(41, 220, kField, 6);
    ChooseLeadRow(1, 2, 40);
    EXPECT_EQ(r.leadGroup, 40);
    EXPECT_EQ(gGroup[40].raidRole[0], 3);
    EXPECT_EQ(r.committedByType[210], 6);
    ChooseLeadRow(1, 2, 41);
    EXPECT_EQ(r.leadGroup, 40) << "another row while a lead is set changes nothing";
    // Choosing the lead's own row again releases it, and only then can another unit be taken.
    ChooseLeadRow(1, 2, 40);
    EXPECT_LT(r.leadGroup, 1);
    EXPECT_EQ(PlanesByStatus(gGroup[40], PLANE_READY), 6) << "the planes are booked back";
    ChooseLeadRow(1, 0, 41);
    EXPECT_EQ(r.leadGroup, 41);
    EXPECT_EQ(gGroup[41].raidRole[0], 9);
}

TEST_F(RaidPlanningTest, AnEscortJoinsWithTheChosenRoleDelayAndHeightAndLeavesOnItsRow) {
    Raid& r = PlannedRaid();
    Type(210, CLASS_LEVEL_BOMBER, 200);
    Type(201, CLASS_FIGHTER, 300);
    Unit(40, 210, kField, 6);
    ChooseLeadRow(1, 2, 40);
    Group& e = Unit(41, 201, kField, 9);
    e.raid[0] = 0; // a blank slot counts as free
    EscortSettings s;
    for (const int32_t id : {10, 21, 20, 20, 20, 20, 20, 41, 23, 23}) // high, delay 15 then down to 0
        StepEscortSettings(s, id);
    EXPECT_EQ(s.delay, 0) << "never below 0";
    // The delay starts from 0 again, so one 21 and five 20s bring it to the 15 checked below. The
    // height from the first run is kept.
    for (const int32_t id : {21, 20, 20, 20, 20, 20})
        StepEscortSettings(s, id);
    EXPECT_EQ(s.altitudeAbove, 3000);
    EXPECT_TRUE(ChooseEscortRow(1, 0, 41, s));
    EXPECT_EQ(e.raid[0], 1);
    EXPECT_EQ(e.raidRole[0], 7);
    EXPECT_EQ(e.raidDelay[0], 15);
    EXPECT_EQ(e.raidAltitude[0], 3000);
    EXPECT_EQ(r.committedByType[201], 9) << "its ready planes fly";
    EXPECT_FALSE(ChooseEscortRow(1, 0, 40, s)) << "the lead's row";
    EXPECT_EQ(r.leadGroup, 40);
    // False covers both a refused row and an escort that has just left, so the raid link and the
    // plane count must be checked to tell them apart.
    EXPECT_FALSE(ChooseEscortRow(1, 0, 41, s));
    EXPECT_NE(e.raid[0], 1);
    EXPECT_EQ(r.committedByType[201], 0);
    EscortSettings low;
    // Thirty rounds of both steps down are more than enough to reach the lowest height, which then
    // holds at 100.
    for (int i = 0; i < 30; i++)
        StepEscortSettings(low, 46), StepEscortSettings(low, 45);
    EXPECT_EQ(low.altitudeAbove, 100);
}

} // namespace
