// The ground's search rules with their draws fixed: the search gate, the radar's reach, the
// observers' sight by day and night, and the plot estimates.
#include <vector>

#include "game/data/game_random.h"
#include "scripted_draws.h"
#include "target_fixture.h"

namespace {

class DetectionRulesTest : public TargetTest {
  protected:
    static constexpr int32_t kSite = 100, kSet = 300, kFlight = 201;

    void SetUp() override {
        TargetTest::SetUp();
        gControlMode = 1; // no announcements: their draws would follow the rule's own
    }
    void TearDown() override { ScriptedDraws::End(); }

    // A radar site at (100, 100): range 60, strength 20, lowest altitude 1000 at the site.
    static Location& Radar(int16_t x = 100) {
        Location& site = Place(kSite, LOC_RADAR, 1, x, 100);
        site.deviceSlot[0] = kSet;
        Dev(kSet, DEV_GROUND_RADAR, 60, 20).penetration = 1000;
        RebuildLocationIndex();
        return site;
    }
    static Flight& Bombers(int32_t x, int32_t y, int32_t n = 4, uint16_t altitude = 10000) {
        Flight& f = Fly(kFlight, kBombers, x, y, 0, n);
        f.altitude = altitude;
        return f;
    }

    ScriptedDraws draws_;
};

// Random(idLevel x 200 + 100) <= Random(plane count + minutes per tick) + 10 lets the search run.
TEST_F(DetectionRulesTest, SearchGateFavoursLargeFlightsAndSparesLocatedOnes) {
    struct Case {
        uint8_t idLevel;
        int16_t timeStep;
        uint32_t want, chance;
        uint32_t wantBound, chanceBound;
        uint8_t found;
    } cases[] = {
        {0, 1, 14, 4, 100, 5, 1}, {0, 1, 15, 4, 100, 5, 0}, {0, 1, 10, 0, 100, 5, 1},
        {0, 1, 11, 0, 100, 5, 0}, {1, 1, 14, 4, 300, 5, 1}, {1, 1, 15, 4, 300, 5, 0},
        {0, 2, 15, 5, 100, 6, 1}, {0, 2, 16, 5, 100, 6, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Radar();
        gTimeStep = c.timeStep;
        Flight& f = Bombers(130, 100);
        f.idLevel = c.idLevel;
        ScriptedDraws::Script({c.want, c.chance, 0, 0, 19});
        GroundSearchUnit(kFlight);
        const std::vector<uint32_t> bounds = ScriptedDraws::Bounds(2);
        ASSERT_EQ(bounds.size(), 2u);
        EXPECT_EQ(bounds[0], c.wantBound) << int(c.idLevel);
        EXPECT_EQ(bounds[1], c.chanceBound) << c.timeStep;
        EXPECT_EQ(f.detection, c.found) << c.want << " " << c.chance << " " << int(c.idLevel);
        if (c.found == 0) {
            EXPECT_EQ(ScriptedDraws::Drawn(), 2);
        }
    }
}

// A flight already on radar is searched further only when RandomFrom1(400) <= RandomFrom1(daylight x k),
// k 1, 2, 3, 4 for ticks of 1, 2, 4 and 8 minutes.
TEST_F(DetectionRulesTest, FlightOnRadarIsSearchedAgainByDaylightAndTickLength) {
    struct Case {
        int16_t timeStep;
        uint16_t daylight;
        uint32_t a, b, dayBound;
        bool searched;
    } cases[] = {
        {1, 100, 99, 99, 100, true}, {1, 100, 100, 99, 100, false}, {2, 100, 150, 150, 200, true},
        {4, 100, 0, 0, 300, true},   {8, 100, 399, 399, 400, true}, {8, 100, 399, 398, 400, false},
        {1, 60, 0, 0, 60, true},     {2, 60, 0, 0, 120, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Radar(159); // 29 cells east: within the 30 of a detected flight's search
        gTimeStep = c.timeStep;
        gDaylight = c.daylight;
        Flight& f = Bombers(130, 100);
        f.detection = 1;
        f.plotNumber = 1;
        ScriptedDraws::Script({0, 0, c.a, c.b, 0, 0, 19});
        GroundSearchUnit(kFlight);
        const std::vector<uint32_t> bounds = ScriptedDraws::Bounds(4);
        ASSERT_EQ(bounds.size(), 4u);
        EXPECT_EQ(bounds[2], 400u);
        EXPECT_EQ(bounds[3], c.dayBound) << c.timeStep << " " << c.daylight;
        // A search that goes on reaches the site and draws its damage tests.
        EXPECT_EQ(ScriptedDraws::Drawn() > 4, c.searched) << c.timeStep << " " << c.a << " " << c.b;
    }
}

// Radius 300 about an undetected flight, 30 about a detected one.
TEST_F(DetectionRulesTest, DetectedFlightIsSearchedWithinThirtyCells) {
    struct Case {
        uint8_t detection;
        int16_t siteX;
        bool walked;
    } cases[] = {
        {2, 159, true}, {2, 160, false}, {2, 100, true}, {2, 99, false}, {0, 429, true}, {0, 430, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Place(kSite, LOC_AREA, 1, c.siteX, 100);
        RebuildLocationIndex();
        Flight& f = Bombers(130, 100);
        f.detection = c.detection;
        f.plotNumber = 1;
        ScriptedDraws::Script({0, 0, 19});
        GroundSearchUnit(kFlight);
        EXPECT_EQ(ScriptedDraws::Drawn() > 2, c.walked) << int(c.detection) << " " << c.siteX;
    }
}

// The site detects when d <= plane count + 2 x strength, the strength cut by jamming
// (S x (100 - jam) / 100 for 1..99, nothing from 100), at an altitude of at least
// penetration + d, within the set's range, and never at a distance below 2.
TEST_F(DetectionRulesTest, RadarReachStrengthJammingAltitudeAndRange) {
    struct Case {
        int32_t dx;
        int16_t jam, effectiveness;
        uint16_t altitude;
        uint8_t found;
    } cases[] = {
        {44, 0, 20, 10000, 1},  {45, 0, 20, 10000, 0},  // 4 + 2 x 20
        {42, 1, 20, 10000, 1},  {43, 1, 20, 10000, 0},  // 19 left of 20
        {24, 50, 20, 10000, 1}, {25, 50, 20, 10000, 0}, // halved
        {4, 99, 20, 10000, 1},  {5, 99, 20, 10000, 0},  // nothing left but the planes
        {2, 100, 20, 10000, 0}, {2, 0, 20, 10000, 1},   {1, 0, 20, 10000, 0},
        {60, 0, 40, 10000, 1},  {61, 0, 40, 10000, 0}, // beyond the set's range
        {20, 0, 20, 1020, 1},   {20, 0, 20, 1019, 0},  // lowest seen 1000 + 20
    };
    for (const Case& c : cases) {
        SetUp();
        Radar();
        gLocation[kSite].radarJam = c.jam;
        gDevice[kSet].effectiveness = c.effectiveness;
        Flight& f = Bombers(100 + c.dx, 100, 4, c.altitude);
        // Gate passed, both damage tests passed, the observer's planes test failed.
        ScriptedDraws::Script({0, 0, 0, 0, 19});
        GroundSearchUnit(kFlight);
        EXPECT_EQ(f.detection, c.found) << c.dx << " jam " << c.jam << " alt " << c.altitude;
        if (c.found != 0) {
            EXPECT_EQ(gLastDetector, kSite);
        }
    }
}

// A site works while its damage and its communications damage are each below 25 + Random(25).
TEST_F(DetectionRulesTest, DamagedRadarFailsAgainstDrawnThresholds) {
    struct Case {
        int16_t damage, comm;
        uint32_t r1, r2;
        uint8_t found;
    } cases[] = {
        {30, 0, 5, 0, 0}, {30, 0, 6, 0, 1}, {24, 0, 0, 0, 1}, {25, 0, 0, 0, 0},
        {0, 30, 0, 5, 0}, {0, 30, 0, 6, 1}, {0, 49, 24, 24, 0}, {0, 48, 24, 24, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Location& site = Radar();
        site.damage = c.damage;
        site.commDamage = c.comm;
        Flight& f = Bombers(130, 100);
        ScriptedDraws::Script({0, 0, c.r1, c.r2, 19, 19});
        GroundSearchUnit(kFlight);
        EXPECT_EQ(f.detection, c.found) << c.damage << " " << c.comm << " " << c.r1 << " " << c.r2;
        const std::vector<uint32_t> bounds = ScriptedDraws::Bounds(3);
        ASSERT_EQ(bounds.size(), 3u);
        EXPECT_EQ(bounds[2], 25u);
    }
}

// By day an observer sees the flight when Random(20) < plane count, its seeing range
// size / 100 + 6 reaches d + altitude / 10000, RandomFrom1(99) < daylight and RandomFrom1(99) > cloud.
TEST_F(DetectionRulesTest, DayObserverRangeAndChances) {
    struct Case {
        int32_t dx;
        int16_t size;
        uint16_t altitude, daylight;
        uint32_t planes, day;
        uint8_t found;
    } cases[] = {
        {9, 400, 10000, 60, 0, 0, 2},   {10, 400, 10000, 60, 0, 0, 0}, // seeing range 10
        {10, 400, 9999, 60, 0, 0, 2},   {6, 0, 0, 60, 0, 0, 2},        {7, 0, 0, 60, 0, 0, 0},
        {15, 999, 10000, 60, 0, 0, 0},  {15, 1000, 10000, 60, 0, 0, 2},
        {5, 0, 0, 60, 3, 0, 2},         {5, 0, 0, 60, 4, 0, 0}, // four planes
        {5, 0, 0, 60, 0, 58, 2},        {5, 0, 0, 60, 0, 59, 0}, // daylight 60
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        Place(kSite, LOC_AREA, 1, static_cast<int16_t>(1000 + c.dx), 1000, c.size);
        RebuildLocationIndex();
        Flight& f = Bombers(1000, 1000, 4, c.altitude);
        ScriptedDraws::Script({0, 0, c.planes, c.day, 98});
        GroundSearchUnit(kFlight);
        EXPECT_EQ(f.detection, c.found) << c.dx << " size " << c.size << " alt " << c.altitude << " "
                                        << c.planes << " " << c.day;
        const std::vector<uint32_t> want{100, 5, 20, 99, 99};
        const std::vector<uint32_t> got = ScriptedDraws::Bounds();
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got, std::vector<uint32_t>(want.begin(), want.begin() + static_cast<long>(got.size())));
        if (c.found != 0) {
            EXPECT_EQ(f.idLevel, 2);
            EXPECT_EQ(gLastDetector, kSite);
        }
    }
}

// In the early game by full daylight, west of x 345 and north of y 640 and under zone 0's cloud
// base, observers see 12 cells farther.
TEST_F(DetectionRulesTest, CoastalObserversSeeFartherInFullDaylight) {
    struct Case {
        int32_t x, y;
        uint16_t daylight;
        int16_t game;
        uint16_t altitude;
        int32_t dx;
        uint8_t found;
    } cases[] = {
        {300, 600, 100, 0, 10000, 17, 2}, {300, 600, 100, 0, 10000, 18, 0}, {344, 639, 100, 0, 10000, 17, 2},
        {345, 600, 100, 0, 10000, 17, 0}, {300, 640, 100, 0, 10000, 17, 0}, {300, 600, 99, 0, 10000, 17, 0},
        {300, 600, 100, 1, 10000, 17, 0}, {300, 600, 100, 0, 19999, 17, 2}, {300, 600, 100, 0, 20000, 17, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        gGameSelect = c.game;
        gZoneCloudBase[0] = 20000;
        Place(kSite, LOC_AREA, 1, static_cast<int16_t>(c.x - c.dx), static_cast<int16_t>(c.y));
        RebuildLocationIndex();
        Flight& f = Bombers(c.x, c.y, 4, c.altitude);
        ScriptedDraws::Script({0, 0, 0, 0, 98});
        GroundSearchUnit(kFlight);
        EXPECT_EQ(f.detection, c.found) << c.x << "," << c.y << " day " << c.daylight << " game " << c.game
                                        << " alt " << c.altitude << " dx " << c.dx;
    }
}

// At night an observer watches only when RandomFrom1(aa guns + daylight + 1) > RandomFrom1(100),
// its distance triples when Random(500) > aa guns + daylight, and the cloud is the zone's cover
// unless Random(100) < 25 picks the cover at the point; inside the layer the cloud counts four times.
TEST_F(DetectionRulesTest, NightObserverWatchesLessAndSeesShorter) {
    struct Case {
        uint32_t look, watch, roll, triple, cloud;
        uint8_t found;
        int32_t drawn;
        int16_t dx = 6, size = 0;
    } cases[] = {
        {25, 30, 29, 50, 40, 2, 9}, {25, 30, 29, 50, 39, 0, 9}, // zone cover 10 in the layer: 40
        {24, 30, 29, 50, 0, 2, 9},                              // the point's cover: clear
        {25, 29, 29, 50, 40, 0, 5},                             // not watching
        {25, 30, 29, 51, 40, 0, 7},                             // distance 6 tripled
        {25, 30, 29, 51, 40, 2, 9, 3, 300},                     // 3 tripled within a range of 9
        {25, 30, 29, 51, 40, 0, 7, 4, 300},                     // 4 tripled beyond it
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 40;
        gZoneCloudBase[0] = 1000;
        gZoneCloudCover[0] = 10;
        Location& seer = Place(kSite, LOC_AREA, 1, static_cast<int16_t>(1000 + c.dx), 1000, c.size);
        seer.aaGuns = 10;
        RebuildLocationIndex();
        Flight& f = Bombers(1000, 1000, 4, 1500);
        ScriptedDraws::Script({0, 0, c.look, c.watch, c.roll, c.triple, 0, 38, c.cloud});
        GroundSearchUnit(kFlight);
        EXPECT_EQ(f.detection, c.found) << c.look << " " << c.watch << " " << c.triple << " " << c.cloud;
        EXPECT_EQ(ScriptedDraws::Drawn(), c.drawn);
        const std::vector<uint32_t> want{100, 5, 100, 51, 100, 500, 20, 99, 99};
        const std::vector<uint32_t> got = ScriptedDraws::Bounds();
        EXPECT_EQ(got, std::vector<uint32_t>(want.begin(), want.begin() + static_cast<long>(c.drawn)));
    }
}

// Radar plot: b = P / 2 + 1, strength b + Random(3b); sighted: b = 1 + 0.75 P, strength b + Random(b);
// speed 0.75 v + Random(v / 2 + 1) or 0.88 v + Random(v / 4 + 1), down to 20s; altitude
// 0.75 h + Random(h / 2 + 1) or 0.9 h + Random(h / 5 + 1), shown as the next thousand above.
TEST_F(DetectionRulesTest, PlotEstimateBandsAndDraws) {
    struct Case {
        uint8_t detection;
        int16_t plot;
        uint16_t speed, altitude;
        uint32_t rs, rv, ra;
        std::vector<uint32_t> bounds;
        int16_t strength, estSpeed;
        uint16_t estAltitude;
    } cases[] = {
        {1, 100, 300, 12000, 0, 0, 0, {153, 151, 6001}, 50, 220, 10000},
        {1, 100, 300, 12000, 152, 150, 3000, {153, 151, 6001}, 200, 360, 13000},
        {1, 7, 250, 10000, 0, 0, 0, {12, 126, 5001}, 4, 180, 8000},
        {1, 7, 250, 10000, 11, 13, 999, {12, 126, 5001}, 15, 200, 9000},
        {2, 4, 300, 12000, 0, 0, 0, {4, 76, 2401}, 4, 260, 11000},
        {2, 4, 300, 12000, 3, 75, 2400, {4, 76, 2401}, 7, 320, 14000},
        {2, 4, 250, 10000, 0, 0, 0, {4, 63, 2001}, 4, 220, 10000},
        {2, 4, 250, 10000, 0, 0, 999, {4, 63, 2001}, 4, 220, 10000},
        {2, 4, 250, 10000, 0, 0, 1000, {4, 63, 2001}, 4, 220, 11000},
        {2, 0, 0, 0, 0, 0, 0, {1, 1, 1}, 1, 0, 1000},
    };
    for (const Case& c : cases) {
        SetUp();
        Flight& f = Bombers(130, 100, 1, c.altitude);
        f.detection = c.detection;
        f.plotStrength = c.plot;
        f.speed = c.speed;
        ScriptedDraws::Script({c.rs, c.rv, c.ra});
        EstimatePlot(kFlight);
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << int(c.detection) << " " << c.plot;
        EXPECT_EQ(f.estStrength, c.strength) << int(c.detection) << " " << c.plot << " " << c.rs;
        EXPECT_EQ(f.estSpeed, c.estSpeed) << c.speed << " " << c.rv;
        EXPECT_EQ(f.estAltitude, c.estAltitude) << c.altitude << " " << c.ra;
    }
}

// Strength estimates: above 99 to 50s, 50..99 to 25s, 20..49 to 10s, 10..19 to 5s, below 10 as is.
TEST_F(DetectionRulesTest, PlotStrengthRounding) {
    struct Case {
        int16_t plot;
        uint32_t r;
        int16_t shown;
    } cases[] = {
        {8, 2, 9},     {12, 0, 10},   {12, 4, 10},  {12, 9, 15},   {20, 4, 20},   {20, 13, 20},
        {40, 18, 40},  {40, 19, 50},  {80, 38, 75}, {80, 39, 100}, {132, 49, 100}, {132, 50, 150},
        {132, 99, 150}, {8, 0, 7},
    };
    for (const Case& c : cases) {
        SetUp();
        Flight& f = Bombers(130, 100, 1);
        f.detection = 2;
        f.plotStrength = c.plot;
        ScriptedDraws::Script({c.r, 0, 0});
        EstimatePlot(kFlight);
        EXPECT_EQ(f.estStrength, c.shown) << c.plot << " + " << c.r;
    }
}

// Late-war radar shows a small raid of bombers or pathfinders (or night intruders above 9999 ft),
// not stragglers, 25 larger; its altitude estimate is then halved plus Random(a / 2).
TEST_F(DetectionRulesTest, LateWarRadarPlotAdditions) {
    struct Case {
        int16_t game;
        uint16_t mission;
        uint16_t altitude;
        uint8_t straggler;
        int16_t plot;
        uint32_t rs;
        int16_t strength;
    } cases[] = {
        {1, MISSION_BOMBING, 12000, 0, 4, 0, 28},      {1, MISSION_PATHFINDER, 12000, 0, 4, 0, 28},
        {1, MISSION_BOMBING_OPPORTUNITY, 12000, 0, 4, 0, 3}, {1, MISSION_NIGHT_INTRUDER, 10000, 0, 4, 0, 28},
        {1, MISSION_NIGHT_INTRUDER, 9999, 0, 4, 0, 3}, {1, MISSION_BOMBING, 12000, 1, 4, 0, 3},
        {0, MISSION_BOMBING, 12000, 0, 4, 0, 3},       {1, MISSION_BOMBING, 12000, 0, 16, 15, 45},
        {1, MISSION_BOMBING, 12000, 0, 16, 21, 30},
    };
    for (const Case& c : cases) {
        SetUp();
        gGameSelect = c.game;
        Flight& f = Bombers(130, 100, 1, c.altitude);
        f.missionType = c.mission;
        f.straggler = c.straggler;
        f.detection = 1;
        f.plotStrength = c.plot;
        ScriptedDraws::Script({c.rs, 0, 0, 0});
        EstimatePlot(kFlight);
        EXPECT_EQ(f.estStrength, c.strength) << c.game << " mission " << c.mission << " alt " << c.altitude;
    }
    // 1943/44: a = 0.75 x 12000 = 9000, then 9000 / 2 + Random(4500).
    SetUp();
    gGameSelect = 1;
    Flight& f = Bombers(130, 100, 1, 12000);
    f.detection = 1;
    f.plotStrength = 4;
    ScriptedDraws::Script({0, 0, 0, 0});
    EstimatePlot(kFlight);
    EXPECT_EQ(ScriptedDraws::Bounds(), (std::vector<uint32_t>{9, 101, 6001, 4500}));
    EXPECT_EQ(f.estAltitude, 5000);
    ScriptedDraws::Script({0, 0, 0, 4499});
    EstimatePlot(kFlight);
    EXPECT_EQ(f.estAltitude, 9000); // 4500 + 4499, shown as the thousand above
}

// Night for an observer is daylight below 50: at 50 it watches by day's draws; at 49 it first draws
// RandomFrom1(aa guns 0 + 49 + 1) against RandomFrom1(100). Up to 50 the cloud's Random(100) comes
// first (0: the clear cover at the point).
TEST_F(DetectionRulesTest, AnObserverWatchesByNightBelowDaylight50) {
    struct Case {
        int16_t daylight;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {{50, {100, 5, 100, 20, 99, 99}}, {49, {100, 5, 100, 50, 100}}};
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        Place(kSite, LOC_AREA, 1, 1005, 1000, 0);
        RebuildLocationIndex();
        Bombers(1000, 1000, 4, 0);
        // By night RandomFrom1(50) 1 is not above RandomFrom1(100) 1: the observer does not watch.
        ScriptedDraws::Script({0, 0, 0, 0, 0, 98});
        GroundSearchUnit(kFlight);
        const std::vector<uint32_t> got = ScriptedDraws::Bounds();
        ASSERT_GE(got.size(), c.bounds.size()) << c.daylight;
        EXPECT_EQ(gFlight[kFlight].detection, c.daylight == 50 ? 2 : 0) << c.daylight;
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(c.bounds.size())), c.bounds)
            << c.daylight;
    }
}

} // namespace
