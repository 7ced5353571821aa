// The photograph's and the sighting's rules with their draws fixed: the blurring chances and how
// they lower the quality, the capacity estimate's bands, darkness, the reach and the light flak seen
// from low down; and a night bomber's search for the markers and its aim point.
#include <vector>

#include "air_fixture.h"
#include "game/data/markers.h"
#include "game/sim/air/recon_reports.h"
#include "scripted_draws.h"

namespace {

class ReconRulesTest : public AirTest {
  protected:
    static constexpr int32_t kF = 201, kTarget = 300;

    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_RECON);
        Type(3, CLASS_LEVEL_BOMBER);
        Dev(61, DEV_FLAK, 4000, 10);  // light: counted twice
        Dev(66, DEV_FLAK, 30000, 10); // heavy
        BasedUnit(1, 1, 0, 2600, 900, 900);
        BasedUnit(3, 3, 0, 2601, 900, 910);
        Location& t = Place(kTarget, LOC_FACTORY, 1, 100, 100);
        t.capacity = 80;
        t.damage = 40;
        t.railDamage = 20;
        t.hitPoints = 500;
        t.deviceSlot[0] = 61;
        t.deviceCount[0] = 6;
        t.deviceSlot[1] = 66;
        t.deviceCount[1] = 4;
        RebuildLocationIndex();
        gRaid[4].primaryTarget = kTarget;
        gRaid[4].aimTarget = kTarget;
        gZoneCloudBase[0] = 50000;
        gLastReportFlight = -1;
    }
    void TearDown() override { ScriptedDraws::End(); }

    // A recon flight 2 cells from the target with a best skill of 60.
    static Flight& Recon(uint16_t altitude, int32_t group = 1) {
        Flight& f = Fly(kF, group, 102, 100, 0, 1, MISSION_RECON);
        f.raid = 4;
        f.altitude = altitude;
        f.bestSkill = 60;
        for (uint16_t& w : f.photoReport)
            w = 77;
        return f;
    }

    ScriptedDraws draws_;
};

// Each blur turns v into v / 2 + Random(v + 1): skill (Random(100) > S) blurs all and sets the
// quality to 50; smoke (Random(10000) < hit points) blurs all, halves the aircraft and the quality;
// height (above 25000 + Random(25000)) blurs all but the light flak and halves the quality. A
// quality above 24 estimates the capacity of 80 as 60 + Random(41), 12 to 24 as 40 + Random(61).
// Only a quality of 100 teaches the pilot (his draw of 100 last).
TEST_F(ReconRulesTest, BlurringByDayDrawByDraw) {
    struct Case {
        const char* what;
        uint16_t altitude;
        std::vector<uint32_t> script, bounds;
        uint16_t damage, rail, heavy, light, capacity;
    } cases[] = {
        {"clear", 3000, {60, 500, 24999, 7, 99}, {100, 10000, 25000, 41, 100}, 40, 20, 4, 12, 67},
        {"skill, least", 3000, {61, 0, 0, 0, 0, 0, 500, 24999, 0}, {100, 41, 21, 1, 5, 13, 10000, 25000, 41},
         20, 10, 2, 6, 60},
        {"skill, most", 3000, {61, 40, 20, 0, 4, 12, 500, 24999, 40}, {100, 41, 21, 1, 5, 13, 10000, 25000, 41},
         60, 30, 6, 18, 100},
        {"smoke", 3000, {60, 499, 10, 10, 0, 2, 6, 24999, 0}, {100, 10000, 41, 21, 1, 5, 13, 25000, 41}, 30, 20,
         4, 12, 60},
        {"skill and smoke", 3000, {61, 0, 0, 0, 0, 0, 499, 0, 0, 0, 0, 0, 24999, 40},
         {100, 41, 21, 1, 5, 13, 10000, 21, 11, 1, 3, 7, 25000, 41}, 10, 5, 1, 3, 100},
        {"height", 9000, {60, 500, 0, 0, 0}, {100, 10000, 25000, 41, 100}, 40, 20, 4, 12, 60},
        {"height, least", 26000, {60, 500, 999, 0, 0, 0, 0, 0}, {100, 10000, 25000, 41, 21, 1, 5, 41}, 20, 10,
         2, 77, 60},
        {"height, not above", 26000, {60, 500, 1000, 0, 99}, {100, 10000, 25000, 41, 100}, 40, 20, 4, 77, 60},
        {"skill, smoke and height", 26000,
         {61, 0, 0, 0, 0, 0, 499, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60},
         {100, 41, 21, 1, 5, 13, 10000, 21, 11, 1, 3, 7, 25000, 11, 6, 1, 2, 61}, 5, 2, 0, 77, 100},
    };
    for (const Case& c : cases) {
        Flight& f = Recon(c.altitude);
        ScriptedDraws::Script(c.script);
        TakeReconPhotos(kF);
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.what;
        EXPECT_EQ(gLastReportFlight, kF) << c.what;
        EXPECT_EQ(f.photoReport[0], kTarget) << c.what;
        EXPECT_EQ(f.photoReport[1], 0) << c.what;
        EXPECT_EQ(f.photoReport[2], c.damage) << c.what;
        EXPECT_EQ(f.photoReport[3], c.rail) << c.what;
        EXPECT_EQ(f.photoReport[4], c.capacity) << c.what;
        EXPECT_EQ(f.photoReport[5], 0) << c.what;
        EXPECT_EQ(f.photoReport[6], c.heavy) << c.what;
        EXPECT_EQ(f.photoReport[7], c.light) << c.what;
        ScriptedDraws::End();
    }
}

TEST_F(ReconRulesTest, DamageIsReportedUpTo100AndAnAirfieldsIsTheMeanWithItsServices) {
    struct Case {
        int16_t type, damage, services;
        uint32_t draw;
        uint16_t reported;
    } cases[] = {
        {LOC_FACTORY, 90, 0, 90, 100}, {LOC_FACTORY, 90, 0, 55, 100}, {LOC_FACTORY, 90, 0, 54, 99},
        {LOC_PRIMARY_AIRFIELD, 40, 21, 0, 15}, {LOC_SECONDARY_AIRFIELD, 40, 21, 0, 15},
    };
    for (const Case& c : cases) {
        Location& t = gLocation[kTarget];
        t.type = c.type;
        t.damage = c.damage;
        t.serviceDamage = c.services;
        t.hitPoints = 0;
        ForgetLocationLayout();
        RebuildLocationIndex();
        Flight& f = Recon(3000);
        // Skill blurs once: damage d becomes d / 2 + the draw.
        ScriptedDraws::Script({61, c.draw, 0, 0, 0, 0, 0, 24999, 0});
        TakeReconPhotos(kF);
        EXPECT_EQ(f.photoReport[2], c.reported) << c.type << " " << c.damage << " " << c.draw;
        ScriptedDraws::End();
    }
}

// In darkness (daylight under 50) a flight above daylight x 500 ft takes no photograph; below, the
// aircraft count is 0, each other value v becomes Random(2v) and the quality halves. Light flak is seen
// below 4000 + 60 x daylight ft.
TEST_F(ReconRulesTest, DarknessAndHeightLimitWhatIsSeen) {
    struct Case {
        int16_t daylight;
        uint16_t altitude;
        std::vector<uint32_t> script, bounds;
        bool taken;
        uint16_t damage, light;
    } cases[] = {
        {30, 15001, {}, {}, false, 77, 77},
        {30, 15000, {60, 500, 24999, 79, 5, 0, 7, 23, 0}, {100, 10000, 25000, 80, 40, 0, 8, 24, 41}, true, 79, 77},
        {30, 5799, {60, 500, 24999, 79, 5, 0, 7, 23, 0}, {100, 10000, 25000, 80, 40, 0, 8, 24, 41}, true, 79, 23},
        {30, 5800, {60, 500, 24999, 79, 5, 0, 7, 23, 0}, {100, 10000, 25000, 80, 40, 0, 8, 24, 41}, true, 79, 77},
        {49, 5000, {60, 500, 24999, 1, 5, 0, 7, 0, 0}, {100, 10000, 25000, 80, 40, 0, 8, 24, 41}, true, 1, 77},
        {50, 26000, {60, 500, 24999, 0, 99}, {100, 10000, 25000, 41, 100}, true, 40, 77},
        // Skill blurs and darkness halves the quality of 50 to 25: still the first band.
        {30, 3000, {61, 0, 0, 0, 0, 0, 500, 24999, 0, 0, 0, 0, 0, 0},
         {100, 41, 21, 1, 5, 13, 10000, 25000, 40, 20, 0, 4, 12, 41}, true, 0, 77},
        {100, 9999, {60, 500, 24999, 0, 99}, {100, 10000, 25000, 41, 100}, true, 40, 12},
        {100, 10000, {60, 500, 24999, 0, 99}, {100, 10000, 25000, 41, 100}, true, 40, 77},
    };
    for (const Case& c : cases) {
        gDaylight = c.daylight;
        Flight& f = Recon(c.altitude);
        ScriptedDraws::Script(c.script);
        TakeReconPhotos(kF);
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.daylight << " " << c.altitude;
        EXPECT_EQ(gLastReportFlight == kF, c.taken) << c.daylight << " " << c.altitude;
        EXPECT_EQ(f.photoReport[2], c.damage) << c.daylight << " " << c.altitude;
        EXPECT_EQ(f.photoReport[7], c.light) << c.daylight << " " << c.altitude;
        EXPECT_EQ(f.photoReport[1], c.taken ? 0 : 77) << c.daylight << " " << c.altitude;
        gLastReportFlight = -1;
        ScriptedDraws::End();
    }
}

// The skill is halved for a type other than recon, and for a sighting raised by half when the place
// was reported on less than 5 days ago, by a quarter when less than 15; the photograph reaches 9.
TEST_F(ReconRulesTest, SkillRangeAndTheSightingsBoost) {
    struct Case {
        const char* what;
        int32_t group;
        int16_t reconAge; // -1: a photograph
        int32_t x;
        uint32_t skillDraw;
        bool blurred;
    } cases[] = {
        {"recon 60", 1, -1, 102, 60, false},     {"recon 60", 1, -1, 102, 61, true},
        {"bomber 30", 3, -1, 102, 30, false},    {"bomber 30", 3, -1, 102, 31, true},
        {"age 4: 90", 1, 4, 102, 90, false},     {"age 4: 90", 1, 4, 102, 91, true},
        {"age 5: 75", 1, 5, 102, 75, false},     {"age 5: 75", 1, 5, 102, 76, true},
        {"age 14: 75", 1, 14, 102, 75, false},   {"age 15: 60", 1, 15, 102, 61, true},
        {"photograph at 9", 1, -1, 109, 60, false},
    };
    gLocation[kTarget].hitPoints = 0; // no smoke
    for (const Case& c : cases) {
        Flight& f = Recon(3000, c.group);
        gFlightPos[kF].x = c.x;
        ScriptedDraws::Script({c.skillDraw, 0, 0, 0, 0, 0, 0, 24999, 0});
        uint16_t damage;
        if (c.reconAge < 0) {
            TakeReconPhotos(kF);
            damage = f.photoReport[2];
        } else {
            gLocation[kTarget].reconAge = c.reconAge;
            ReportTargetSighting(kF, 1, kTarget);
            damage = f.sightReports[1][2];
            EXPECT_EQ(f.sightReports[1][0], kTarget) << c.what;
        }
        EXPECT_EQ(damage, c.blurred ? 20 : 40) << c.what << " draw " << c.skillDraw;
        ScriptedDraws::End();
    }
    Recon(3000);
    gLastReportFlight = -1;
    gFlightPos[kF].x = 110;
    TakeReconPhotos(kF);
    EXPECT_EQ(gLastReportFlight, -1) << "10 away";
}

TEST_F(ReconRulesTest, AFlightOnItsWayHomeTakesNoPhotograph) {
    Flight& f = Recon(3000);
    f.missionType = MISSION_RETURNING;
    TakeReconPhotos(kF);
    EXPECT_EQ(gLastReportFlight, -1);
    EXPECT_EQ(f.photoReport[0], 77);
}

// Under headquarters 506 or 507, a flight above 15000 + Random(15000) ft counts Random(50) more aircraft.
TEST_F(ReconRulesTest, HeadquartersThatHideAircraftFromHighFlights) {
    struct Case {
        int16_t hq;
        std::vector<uint32_t> script;
        uint16_t aircraft;
    } cases[] = {
        {506, {4999, 33, 60, 500, 24999, 0}, 33},
        {507, {4999, 33, 60, 500, 24999, 0}, 33},
        {506, {5000, 60, 500, 24999, 0}, 0},
        {506, {4999, 33, 60, 499, 0, 0, 0, 0, 0, 24999, 0}, 16}, // smoke halves the count
        {505, {60, 500, 24999, 0}, 0},
    };
    for (const Case& c : cases) {
        Place(c.hq, LOC_HQ, 1, 10, 10).parent = c.hq;
        gLocation[kTarget].parent = c.hq;
        RebuildLocationIndex();
        Flight& f = Recon(20000);
        ScriptedDraws::Script(c.script);
        TakeReconPhotos(kF);
        EXPECT_EQ(f.photoReport[1], c.aircraft) << c.hq << " " << c.script[0];
        const std::vector<uint32_t> first = c.script[0] == 4999 ? std::vector<uint32_t>{15000, 50}
                                            : c.hq == 505          ? std::vector<uint32_t>{100, 10000}
                                                                   : std::vector<uint32_t>{15000, 100};
        EXPECT_EQ(ScriptedDraws::Bounds(2), first) << c.hq;
        ScriptedDraws::End();
    }
}

// A night bomber at 8000 ft searches within 8000 / 2000 + 3 = 7 of its target point; a marker of
// value (20 x marking + fire) / e with e = distance + 1 < 7 is seen when Random(200) is above the
// clouds (none here); a fire of 210 at e = 4 scores 52, above a marking of 10 there. Near by
// (e < 4), when Random(100) is above the unit's morale it bombs where it is on Random(100) < its
// disruption or Random(planes + 1) < its attacks this minute. Otherwise it
// aims at the marker itself when at or below 5000 + Random(20000) ft, else a cell off it.
TEST_F(ReconRulesTest, ANightBomberSearchesForTheMarkers) {
    struct Spot {
        int32_t x, y;
        int16_t marking;
        int16_t fire = 0;
    };
    struct Case {
        const char* what;
        std::vector<Spot> markers;
        int32_t targetX;
        uint8_t morale, disruption, attacks;
        std::vector<uint32_t> script, bounds; // the draws before the way-points
        int32_t aimX, aimY;                   // the target point after; (101, 100) unchanged
    } cases[] = {
        {"the brighter seen", {{103, 100, 10}, {101, 101, 10}}, 101, 100, 0, 0, {1, 1, 0, 3000, 0},
         {200, 200, 100, 20000, 100}, 101, 101},
        {"the brighter not seen", {{103, 100, 10}, {101, 101, 10}}, 101, 100, 0, 0, {1, 0, 3000, 0},
         {200, 200, 20000, 100}, 103, 100},
        {"a dimmer one later is passed", {{101, 101, 10}, {103, 100, 10}}, 101, 100, 0, 0, {1, 0, 3000, 0},
         {200, 100, 20000, 100}, 101, 101},
        {"an equal one later is passed", {{103, 100, 10}, {100, 103, 10}}, 101, 100, 0, 0, {1, 3000, 0},
         {200, 20000, 100}, 103, 100},
        {"a fire outshines a marking", {{103, 100, 10}, {100, 103, 0, 210}}, 101, 100, 0, 0, {1, 1, 3000, 0},
         {200, 200, 20000, 100}, 100, 103},
        {"at 5 it is seen", {{105, 100, 10}}, 101, 100, 0, 0, {1, 3000, 0}, {200, 20000, 100}, 105, 100},
        {"at 6 it is out of reach", {{106, 100, 10}}, 101, 100, 0, 0, {}, {}, 101, 100},
        {"a target point 7 away", {{103, 100, 10}}, 107, 100, 0, 0, {1, 3000, 0}, {200, 20000, 100}, 103, 100},
        {"a target point 8 away", {{103, 100, 10}}, 108, 100, 0, 0, {}, {}, 108, 100},
        {"none seen", {{103, 100, 10}}, 101, 100, 0, 0, {0}, {200}, 101, 100},
        {"too high to aim true", {{103, 100, 10}}, 101, 100, 0, 0, {1, 2999, 0, 2}, {200, 20000, 3, 3}, 102, 101},
        {"disrupted", {{101, 101, 10}}, 101, 50, 10, 0, {1, 51, 9}, {200, 100, 100}, 100, 100},
        {"not disrupted enough", {{101, 101, 10}}, 101, 50, 10, 0, {1, 51, 10, 0, 3000, 0},
         {200, 100, 100, 5, 20000, 100}, 101, 101},
        {"attacked", {{101, 101, 10}}, 101, 50, 0, 2, {1, 51, 0, 1}, {200, 100, 100, 5}, 100, 100},
        {"steady", {{101, 101, 10}}, 101, 50, 10, 2, {1, 50, 3000, 0}, {200, 100, 20000, 100}, 101, 101},
    };
    for (const Case& c : cases) {
        gRaid[4].night = 1;
        gRaid[4].exitX = 150;
        gRaid[4].exitY = 150;
        for (int32_t* v : {&gRaid[4].outbound1X, &gRaid[4].outbound1Y, &gRaid[4].outbound2X,
                           &gRaid[4].outbound2Y, &gRaid[4].outbound3X, &gRaid[4].outbound3Y,
                           &gRaid[4].formUpX, &gRaid[4].formUpY})
            *v = 160;
        Flight& f = Fly(kF, 3, 100, 100, 0, 4, MISSION_BOMBING);
        f.raid = 4;
        f.altitude = 8000;
        f.targetX = c.targetX;
        f.targetY = 100;
        f.disruption = c.disruption;
        f.attacksThisMinute = c.attacks;
        gGroup[3].morale = c.morale;
        std::memset(gMarker, 0, sizeof gMarker);
        for (size_t i = 0; i < c.markers.size(); ++i)
            gMarker[i] = {c.markers[i].x, c.markers[i].y, kTarget, 0, c.markers[i].fire, 0, c.markers[i].marking, {}};
        gMarkerCount = static_cast<uint32_t>(c.markers.size());
        ForgetMarkerTableTop();
        std::vector<uint32_t> script = c.script;
        // The way out's points, each off by Random(5) - 2, y first: the exit 2 down and 2 east.
        for (uint32_t d : {0u, 4u, 2u, 2u, 2u, 2u, 2u, 2u, 2u, 2u})
            script.push_back(d);
        ScriptedDraws::Script(script);
        SearchForMarkers(kF);
        const std::vector<uint32_t> bounds = ScriptedDraws::Bounds(static_cast<int32_t>(c.bounds.size()));
        EXPECT_EQ(bounds, c.bounds) << c.what;
        EXPECT_EQ(f.targetX, c.aimX) << c.what;
        EXPECT_EQ(f.targetY, c.aimY) << c.what;
        const bool searched = !c.bounds.empty() && c.script != std::vector<uint32_t>{0};
        EXPECT_EQ(f.taskDone, searched ? 1 : 0) << c.what;
        EXPECT_EQ(ScriptedDraws::Drawn(), static_cast<int32_t>(c.bounds.size()) + (searched ? 10 : 0)) << c.what;
        if (searched) {
            EXPECT_EQ(f.wayX[0], c.aimX) << c.what;
            EXPECT_EQ(f.wayY[0], c.aimY) << c.what;
            EXPECT_EQ(f.wayX[1], 152) << c.what;
            EXPECT_EQ(f.wayY[1], 148) << c.what;
            EXPECT_EQ(f.wayX[2], 160) << c.what;
        }
        ScriptedDraws::End();
    }
}

// After choosing its aim the night bomber flies out by the exit, the three outbound points and the
// form-up point, each off by Random(5) - 2 in y and then Random(5) - 2 in x.
TEST_F(ReconRulesTest, ANightBombersWayOutIsJitteredByTwoCellsAtMost) {
    gRaid[4].night = 1;
    gRaid[4].exitX = 150;
    gRaid[4].exitY = 150;
    for (int32_t* v : {&gRaid[4].outbound1X, &gRaid[4].outbound1Y, &gRaid[4].outbound2X, &gRaid[4].outbound2Y,
                       &gRaid[4].outbound3X, &gRaid[4].outbound3Y, &gRaid[4].formUpX, &gRaid[4].formUpY})
        *v = 160;
    Flight& f = Fly(kF, 3, 100, 100, 0, 4, MISSION_BOMBING);
    f.raid = 4;
    f.altitude = 8000;
    f.targetX = 101;
    f.targetY = 100;
    gGroup[3].morale = 100;
    std::memset(gMarker, 0, sizeof gMarker);
    gMarker[0] = {105, 100, kTarget, 0, 0, 0, 10, {}};
    gMarkerCount = 1;
    ForgetMarkerTableTop();
    // Seen (Random(200) 1), aimed at true (Random(20000) 3000, Random(100) 0); then the way out.
    ScriptedDraws::Script({1, 3000, 0, 4, 0, 0, 4, 2, 2, 2, 2, 2, 2});
    SearchForMarkers(kF);
    EXPECT_EQ(ScriptedDraws::Bounds(), (std::vector<uint32_t>{200, 20000, 100, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(f.wayX[0], 105);
    EXPECT_EQ(f.wayX[1], 148);
    EXPECT_EQ(f.wayY[1], 152);
    EXPECT_EQ(f.wayX[2], 162);
    EXPECT_EQ(f.wayY[2], 158);
    EXPECT_EQ(f.wayX[3], 160);
    EXPECT_EQ(f.wayY[3], 160);
    ScriptedDraws::End();
}

} // namespace
