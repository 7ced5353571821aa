#include <gtest/gtest.h>

#include "game/ai/raid_places.h"
#include "game/data/campaign_block.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

constexpr int16_t kPlant = 17; // a war-industry type that keeps its class all war

class RaidPlacesTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gCurrentHQ = 0;
        std::memset(gCloudCell, 0, sizeof gCloudCell);
    }
    void TearDown() override { std::memset(gCloudCell, 0, sizeof gCloudCell); }

    static Location& Target(int32_t i, int16_t type, int16_t x, int16_t y, int16_t capacity = 5) {
        Location& l = Site(i, type, 1, x, y, 0);
        l.capacity = capacity;
        return l;
    }
    static Location& Radar(int32_t i, int16_t x, int16_t y, uint16_t device = 56) {
        Location& l = Target(i, LOC_RADAR, x, y, 1);
        l.deviceSlot[0] = device;
        return l;
    }
};

TEST_F(RaidPlacesTest, AlternateTargetIsTheNearestWeightedPlaceOutsideTheReferenceTarget) {
    Target(10, kPlant, 100, 100);                 // the reference target itself
    Target(11, kPlant, 130, 100, 5);              // d 30: w 10 (same type)
    Target(12, LOC_SECONDARY_AIRFIELD, 110, 100); // too close (d 10)
    Target(13, LOC_AREA, 140, 100, 40);           // d 40, capacity above 29: w 10, later index
    EXPECT_EQ(FindAlternateTarget(100, 100, kPlant), 11);

    // The near window (code + 100) drops the minimum distance.
    EXPECT_EQ(FindAlternateTarget(100, 100, 100 + kPlant), 10);
    // A targeted, damaged or inactive place is no alternative.
    gLocation[11].targeted = 1;
    EXPECT_EQ(FindAlternateTarget(100, 100, kPlant), 13);
    gLocation[13].reportedDamage = 50;
    gLocation[12].delay = 2;
    EXPECT_EQ(FindAlternateTarget(100, 100, kPlant), -1);
}

TEST_F(RaidPlacesTest, AlternateTargetWindowsTable) {
    Target(20, LOC_PRIMARY_AIRFIELD, 116, 100, 1); // same class as the reference: w 16 / 2 = 8
    Target(21, LOC_ALUMINUM, 112, 100, 30);        // another class, capacity above 29: w 12 / 4 = 3
    gLastDay = 90;
    struct Case {
        int16_t code;
        int32_t expected;
    } cases[] = {
        {300 + LOC_SECONDARY_AIRFIELD, 20}, // same class only, below 30
        {200 + LOC_SECONDARY_AIRFIELD, -1}, // same class, below 6
        {100 + LOC_SECONDARY_AIRFIELD, 21}, // any class: the big plant weighs less
        {LOC_SECONDARY_AIRFIELD, -1},       // the last window wants more than 20 miles
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAlternateTarget(100, 100, c.code), c.expected) << c.code;
    // In a short campaign the small classes are left alone.
    gLastDay = 5;
    EXPECT_EQ(FindAlternateTarget(100, 100, 300 + LOC_SECONDARY_AIRFIELD), -1);
}

// A big plant weighs a quarter of its distance: the farthest that counts
// lies just inside four times the window, along an axis or a diagonal.
TEST_F(RaidPlacesTest, AlternateTargetReachesToFourTimesTheWindow) {
    gLastDay = 90;
    struct Case {
        int16_t x, y;
        int32_t expected;
    } cases[] = {
        {179, 100, 40},                 // d 79: w 19
        {180, 100, -1},                 // d 80: w 20
        {100, 179, 40}, {156, 156, 40}, // d 79.2
        {157, 157, -1},                 // d 80.6
        {21, 21, 40},                   // d 111.7 the other way: the near window (30)
    };
    for (const Case& c : cases) {
        Target(40, LOC_ALUMINUM, c.x, c.y, 40);
        const int16_t code = c.x == 21 ? 300 + LOC_ALUMINUM : LOC_ALUMINUM;
        EXPECT_EQ(FindAlternateTarget(100, 100, code), c.expected) << c.x << "," << c.y;
    }
    // From off the map nothing is near.
    Target(40, LOC_ALUMINUM, 10, 10, 40);
    EXPECT_EQ(FindAlternateTarget(0, 10, 300 + LOC_ALUMINUM), -1);
}

TEST_F(RaidPlacesTest, AlternateTargetUnderCloudIsACityIn1943) {
    gYear = 43;
    gDataSet43 = 1;
    Target(30, LOC_OIL_REFINERY, 130, 100, 30);
    Target(31, LOC_AREA, 170, 100, 40);
    ASSERT_EQ(GetWeatherZone(100, 100), 0);
    gZoneCloudCover[0] = 10;
    EXPECT_EQ(FindAlternateTarget(100, 100, LOC_OIL_REFINERY), 30);
    gZoneCloudCover[0] = 25;
    EXPECT_EQ(FindAlternateTarget(100, 100, LOC_OIL_REFINERY), 31);
    // A radar site is never an alternative from 1943, and tactical types never stand in for strategic ones.
    Radar(32, 125, 100);
    EXPECT_NE(FindAlternateTarget(100, 100, 100 + LOC_RADAR), 32);
}

TEST_F(RaidPlacesTest, NearbyTargetTakesTheNearestLiveDefenderPlace) {
    Target(40, LOC_ALUMINUM, 150, 100);
    Target(41, LOC_PRIMARY_AIRFIELD, 160, 100);
    Target(42, LOC_ALUMINUM, 100, 100); // at the point itself: d 0
    EXPECT_EQ(FindNearbyTarget(100, 100), 40);
    gLocation[40].targeted = 1; // a targeted plant is passed over, a targeted airfield is not
    gLocation[41].targeted = 1;
    EXPECT_EQ(FindNearbyTarget(100, 100), 41);
    gLocation[41].reportedDamage = 60;
    EXPECT_EQ(FindNearbyTarget(100, 100), -1);
    // With a command planning, its damage limit holds.
    HQ(2501, 0, 500, 500).maxTargetDamage = 10;
    gCurrentHQ = 2501;
    gLocation[40].targeted = 0;
    gLocation[40].reportedDamage = 11;
    EXPECT_EQ(FindNearbyTarget(100, 100), -1);
}

// The nearby search reaches below 75 miles, along an axis or across.
TEST_F(RaidPlacesTest, NearbyTargetReachesJustBelowItsLimit) {
    const struct {
        int16_t dx, dy;
        bool found;
    } kCases[] = {{74, 0, true}, {75, 0, false}, {0, -74, true}, {0, 75, false},
                  {52, 52, true}, {53, 53, false}, {-74, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        gLocation[40] = {};
        Target(40, LOC_ALUMINUM, static_cast<int16_t>(400 + c.dx), static_cast<int16_t>(400 + c.dy));
        EXPECT_EQ(FindNearbyTarget(400, 400), c.found ? 40 : -1);
    }
    EXPECT_EQ(FindNearbyTarget(0, 400), -1) << "from off the map, nothing is near";
}

TEST_F(RaidPlacesTest, RadarVWeaponAndCitySearchesTable) {
    gYear = 43;
    Radar(50, 600, 600);
    Radar(51, 650, 600);
    Target(52, LOC_V_SITE, 700, 600);
    Target(53, LOC_V_SITE, 620, 600).damage = 50;
    Target(54, LOC_AREA, 900, 600, 3);
    Target(55, LOC_AREA, 610, 600, 1); // too small a city
    EXPECT_EQ(FindRadarTarget43(500, 600), 50);
    EXPECT_EQ(FindVWeaponSite(500, 600), 52);
    EXPECT_EQ(FindAreaTarget(500, 600), 54);
    // Nothing beyond 700 miles.
    EXPECT_EQ(FindAreaTarget(100, 1500), -1);
    // A damaged radar hands the attack on to its working neighbour.
    gLocation[50].damage = 55;
    EXPECT_EQ(FindRadarTarget43(500, 600), 51);
    gLocation[54].targeted = 1;
    EXPECT_EQ(FindAreaTarget(500, 600), -1);
}

TEST_F(RaidPlacesTest, IntruderAirfieldAlwaysConsidersNightFighterBases) {
    Type(5, 2); // night fighter
    Type(6, 0); // day fighter
    Target(60, LOC_PRIMARY_AIRFIELD, 400, 100);
    Target(61, LOC_PRIMARY_AIRFIELD, 200, 100);
    Squadron(1, 5, 1, 60, 0);
    EXPECT_EQ(FindIntruderAirfield(100, 100), 60);
    gLocation[60].targeted = 1;
    EXPECT_EQ(FindIntruderAirfield(100, 100), -1);
    // A busy day-fighter base (ten groups there) is always drawn.
    gLocation[61].groupCount = 20;
    Squadron(2, 6, 1, 61, 0);
    EXPECT_EQ(FindIntruderAirfield(100, 100), 61);
}

TEST_F(RaidPlacesTest, RadarGapCases) {
    Dev(55, 10, 60);
    Dev(56, 10, 100);
    struct Case {
        int16_t damage;
        int16_t neighbourX;
        uint16_t strategy;
        int32_t expected;
    } cases[] = {
        {0, 400, 1, -1},  // the screened radar works: no gap
        {60, 400, 1, 70}, // damaged, the next radar 150 away > 100 + 15: gap
        {60, 300, 1, -1}, // next radar 50 away: covered
        {60, 330, 0, 70}, // chain radar range 60 + 15 <= 80
        {60, 320, 0, -1}, // 70 away: covered
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        gAiStrategy = c.strategy;
        Dev(55, 10, 60);
        Dev(56, 10, 100);
        Target(69, LOC_FACTORY, 250, 150);
        Radar(70, 250, 100).damage = c.damage;
        Radar(71, c.neighbourX, 100);
        EXPECT_EQ(FindRadarGap(69), c.expected) << c.damage << " " << c.neighbourX;
    }
    // A radar with ten guns and balloons, or east of the coast line, is not screened.
    gLocation[71].x = 300;
    EXPECT_EQ(FindScreenedRadar(69), 70);
    gLocation[70].aaGuns = 10;
    EXPECT_EQ(FindScreenedRadar(69), 71);
    gLocation[71].x = 316;
    EXPECT_EQ(FindScreenedRadar(69), -1);
}

TEST_F(RaidPlacesTest, NearestRadarNeedsTheScreenedSetOnceTheStrategyMovesOn) {
    Target(80, LOC_FACTORY, 100, 100);
    Radar(81, 110, 100, 55);
    Radar(82, 140, 100, 56);
    gAiStrategy = 0;
    EXPECT_EQ(FindNearestRadar(80), 81);
    gAiStrategy = 1;
    EXPECT_EQ(FindNearestRadar(80), 82);
    gLocation[82].targeted = 1;
    EXPECT_EQ(FindNearestRadar(80), -1);
    EXPECT_EQ(FindNearestRadar(-1), -1);
}

TEST_F(RaidPlacesTest, FormUpAtTheLeadBaseOrTheAirfieldNearestTheFirstWayPoint) {
    HQ(2511, 0, 800, 800);
    HQ(2502, 0, 800, 900);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 700, 700, 2511);
    Site(2601, LOC_PRIMARY_AIRFIELD, 0, 300, 300, 2502);
    Site(2602, LOC_PRIMARY_AIRFIELD, 0, 710, 710, 2502);
    Type(201, 4);
    Squadron(1, 201, 0, 2600);
    Squadron(2, 201, 0, 2601);
    Raid& r = gRaid[3];
    r.inbound1X = 305, r.inbound1Y = 305;
    r.leadGroup = 1;
    SetRaidFormUp(3);
    EXPECT_EQ(r.formUpX, 700);
    EXPECT_EQ(r.formUpY, 700);
    r.leadGroup = 2;
    r.inbound1X = 700, r.inbound1Y = 720;
    SetRaidFormUp(3);
    EXPECT_EQ(r.formUpX, 710);
    EXPECT_EQ(r.formUpY, 710);
}

TEST_F(RaidPlacesTest, AverageCloudLooksUpwindAsTheDayGoesOn) {
    CloudCell& c = gCloudCell[0][0];
    c.x = 200, c.y = 200, c.imageId = kCloudImageId, c.cover = 30;
    // At 05:30 the nine points centre on (x, y): only the centre lies under the cell.
    const int32_t centre = GetCloudCover(200, 200);
    EXPECT_GT(centre, 0);
    EXPECT_EQ(AverageCloud(200, 200, 270), centre / 9);
    // Two hundred minutes later the points are 100 miles north-west of (x, y).
    EXPECT_EQ(AverageCloud(300, 300, 470), centre / 9);
    EXPECT_EQ(AverageCloud(200, 200, 470), 0);
}

TEST_F(RaidPlacesTest, BusiestAirfieldNearTheTargetTakesTheRaid) {
    Target(90, LOC_PRIMARY_AIRFIELD, 100, 100).groupCount = 1;
    Target(91, LOC_PRIMARY_AIRFIELD, 130, 100).groupCount = 3;
    Target(92, LOC_PRIMARY_AIRFIELD, 120, 100).groupCount = 3;
    Target(93, LOC_PRIMARY_AIRFIELD, 190, 100).groupCount = 9; // too far
    Raid& r = gRaid[4];
    r.primaryTarget = 90;
    RetargetToBusiestAirfield(4);
    EXPECT_EQ(r.primaryTarget, 91); // ties go to the lower index
    EXPECT_EQ(r.targetX, 130);
    gLocation[90].targeted = 1;
    gLocation[91].targeted = gLocation[92].targeted = 1;
    RetargetToBusiestAirfield(4);
    EXPECT_EQ(r.primaryTarget, 91);
}

TEST_F(RaidPlacesTest, NightDiversionNeedsARoomyTarget) {
    Target(100, LOC_AREA, 100, 100, 5).size = 99; // no diversion radius
    Target(101, LOC_AREA, 101, 100, 30).size = 300;
    EXPECT_EQ(FindNightDiversion(100), 100);
    gLocation[100].size = 500;
    EXPECT_EQ(FindNightDiversion(100), 101); // a draw below 300 is always below 10 x 30 + 300
    gLocation[101].reportedDamage = 60;
    EXPECT_EQ(FindNightDiversion(100), 100);
}

TEST_F(RaidPlacesTest, DogLegSwapsTargetsAndMirrorsThePoints) {
    Target(110, LOC_FACTORY, 100, 100);
    Target(111, LOC_FACTORY, 140, 130);
    SetDogLeg(5, 6, 110, 111);
    EXPECT_EQ(gRaid[5].targetX, 140);
    EXPECT_EQ(gRaid[5].targetY, 130);
    EXPECT_EQ(gRaid[6].primaryTarget, 110);
    for (int32_t r : {5, 6}) {
        EXPECT_EQ(gRaid[r].initialX, 60);
        EXPECT_EQ(gRaid[r].initialY, 70);
        EXPECT_EQ(gRaid[r].exitX, 180);
        EXPECT_EQ(gRaid[r].exitY, 160);
    }
}

} // namespace
