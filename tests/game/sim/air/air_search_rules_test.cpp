// The air search's rules with their draws fixed: the first test of the hunt, the search value, the
// sighting chances by day and night, and the chances and reach of the aircraft's sets.
#include <vector>

#include "game/data/game_random.h"
#include "game/sim/air/air_search.h"
#include "scripted_draws.h"
#include "target_fixture.h"

namespace {

class AirSearchRulesTest : public TargetTest {
  protected:
    static constexpr int32_t kHunters = 5, kF = 201, kE = 202, kSet = 310, kNavAid = 41;

    void SetUp() override {
        TargetTest::SetUp();
        gControlMode = 1;
        BasedUnit(kHunters, kFighterType, 1, 120, 60, 60);
    }
    void TearDown() override { ScriptedDraws::End(); }

    // Four bombers at (100, 100).
    static Flight& Bombers(uint16_t altitude = 10000) {
        Flight& f = Fly(kF, kBombers, 100, 100, 0, 4);
        f.altitude = altitude;
        return f;
    }
    // One defender fighter dx cells east, its pilot's skill 0, not on patrol.
    static Flight& Hunter(int32_t dx, uint16_t altitude = 10000, uint16_t mission = MISSION_INTERCEPT) {
        Flight& e = Fly(kE, kHunters, 100 + dx, 100, 1, 1, mission);
        e.altitude = altitude;
        gPlane[e.firstPlane].pilot = -1;
        return e;
    }

    ScriptedDraws draws_;
};

// Sighted by a plane of skill s when Random(100) < Random(F's count + s), Random((w + 10) x 500) > dz,
// D < Random(w) + 1, Random(100) < daylight + 4w and Random(100) > cloud; w = daylight / 8 +
// detection + 1, plus 1 when Random(10) < daylight mod 10.
TEST_F(AirSearchRulesTest, SightingChancesByDay) {
    struct Case {
        int32_t dx;
        uint16_t eAltitude, daylight;
        uint8_t detection;
        std::vector<uint32_t> script, bounds;
        uint8_t found;
    } cases[] = {
        {1, 10000, 100, 0, {0, 0, 0, 0, 0, 1, 1, 1, 0, 1}, {150, 46, 3, 10, 100, 4, 11500, 13, 100, 100}, 2},
        {1, 10000, 100, 0, {0, 0, 0, 0, 1, 1}, {150, 46, 3, 10, 100, 4}, 0},
        {1, 10000, 100, 0, {0, 0, 0, 0, 0, 1, 0}, {150, 46, 3, 10, 100, 4, 11500}, 0},
        {1, 10000, 100, 0, {0, 0, 0, 0, 0, 1, 1, 0}, {150, 46, 3, 10, 100, 4, 11500, 13}, 0},
        {1, 10000, 100, 0, {0, 0, 0, 0, 0, 1, 1, 1, 0, 0}, {150, 46, 3, 10, 100, 4, 11500, 13, 100, 100}, 0},
        {1, 12000, 100, 0, {0, 0, 0, 0, 0, 1, 2000}, {150, 46, 3, 10, 100, 4, 11500}, 0},
        {1, 12000, 100, 0, {0, 0, 0, 0, 0, 1, 2001, 1, 0, 1}, {150, 46, 3, 10, 100, 4, 11500, 13, 100, 100}, 2},
        {5, 10000, 100, 0, {0, 0, 0, 0, 0, 1, 1, 4}, {150, 46, 3, 10, 100, 4, 11500, 13}, 0},
        {5, 10000, 100, 0, {0, 0, 0, 0, 0, 1, 1, 5, 0, 1}, {150, 46, 3, 10, 100, 4, 11500, 13, 100, 100}, 2},
        {4, 20000, 100, 0, {0, 0, 0, 0, 0, 1, 10001, 5, 0, 1}, {150, 46, 3, 10, 100, 4, 11500, 13, 100, 100}, 2},
        {4, 30000, 100, 0, {0, 0, 0, 0}, {150, 46, 3, 10}, 0}, // five cells and 20000 ft: six
        {6, 10000, 100, 0, {0, 0, 0, 0}, {150, 46, 3, 10}, 0},
        {1, 10000, 60, 0, {0, 0, 0, 0, 0, 1, 1, 1, 91, 1}, {150, 86, 3, 10, 100, 4, 9000, 8, 100, 100}, 2},
        {1, 10000, 60, 0, {0, 0, 0, 0, 0, 1, 1, 1, 92}, {150, 86, 3, 10, 100, 4, 9000, 8, 100}, 0},
        {1, 10000, 65, 0, {0, 0, 0, 4, 0, 1, 1, 1, 0, 1}, {150, 81, 3, 10, 100, 4, 10000, 10, 100, 100}, 2},
        {1, 10000, 65, 0, {0, 0, 0, 5, 0, 1, 1, 1, 0, 1}, {150, 81, 3, 10, 100, 4, 9500, 9, 100, 100}, 2},
        // On radar by day the hunt only refreshes the plot: w = 12 + 1 + 1.
        {1, 10000, 100, 1, {0, 0, 0, 1, 1, 1, 0, 1}, {150, 10, 100, 4, 12000, 14, 100, 100}, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        Flight& f = Bombers();
        f.detection = c.detection;
        f.plotNumber = 1;
        Hunter(c.dx, c.eAltitude);
        ScriptedDraws::Script(c.script);
        AirSearchUnit(kF);
        EXPECT_EQ(ScriptedDraws::Bounds(static_cast<int32_t>(c.bounds.size())), c.bounds) << c.dx << " " << c.eAltitude << " day " << c.daylight;
        EXPECT_EQ(f.detection, c.found == 0 ? c.detection : c.found)
            << c.dx << " " << c.eAltitude << " day " << c.daylight;
        if (c.found != 0) {
            EXPECT_EQ(gLastDetector, kAircraftDetector + kFighterType);
        }
    }
}

// At night the cloud is the zone's cover (four times inside the layer) unless Random(100) < 25
// picks the point's cover; daylight + 4w bounds the eye.
TEST_F(AirSearchRulesTest, SightingAtNightReadsTheCloud) {
    struct Case {
        uint32_t look, eye, cloud;
        uint8_t found;
    } cases[] = {
        {25, 63, 41, 2}, {25, 63, 40, 0}, {24, 63, 1, 2}, {25, 64, 41, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 40;
        gZoneCloudBase[0] = 1000;
        gZoneCloudCover[0] = 10;
        Flight& f = Bombers(1500);
        Hunter(1, 1500, MISSION_RETURNING);
        ScriptedDraws::Script({0, 0, 0, 0, c.look, 0, 1, 1, 1, c.eye, c.cloud});
        AirSearchUnit(kF);
        const std::vector<uint32_t> want{150, 106, 3, 10, 100, 100, 4, 8000, 6, 100, 100};
        const std::vector<uint32_t> got = ScriptedDraws::Bounds(11);
        ASSERT_GE(got.size(), 10u);
        EXPECT_EQ(got, std::vector<uint32_t>(want.begin(), want.begin() + static_cast<long>(got.size())));
        EXPECT_EQ(f.detection, c.found) << c.look << " " << c.eye << " " << c.cloud;
    }
}

// The hunt goes on only when Random(150 - count - daylight) <= t, t the detection squared or 0 when
// Random(150) < the jamming screen; by day a flight identified beyond 1, or one back over its own
// airspace, is not searched further.
TEST_F(AirSearchRulesTest, HuntGateByCountDaylightAndJamming) {
    struct Case {
        uint16_t daylight;
        uint8_t detection, idLevel, home;
        int16_t count, jamC;
        uint32_t jam, hunt, bound;
        bool goesOn;
    } cases[] = {
        {40, 2, 0, 0, 4, 0, 0, 4, 106, true},   {40, 2, 0, 0, 4, 0, 0, 5, 106, false},
        {40, 2, 0, 0, 10, 0, 0, 4, 100, true},  {40, 2, 0, 0, 4, 10, 9, 0, 106, true},
        {40, 2, 0, 0, 4, 10, 9, 1, 106, false}, {40, 2, 0, 0, 4, 10, 10, 4, 106, true},
        {40, 3, 0, 0, 4, 0, 0, 9, 106, true},   {40, 3, 0, 0, 4, 0, 0, 10, 106, false},
        {40, 2, 2, 0, 4, 0, 0, 0, 106, true},   {40, 2, 0, 1, 4, 0, 0, 0, 106, false},
        {100, 0, 2, 0, 4, 0, 0, 0, 46, false},  {100, 0, 1, 0, 4, 0, 0, 0, 46, true},
        {100, 0, 0, 0, 4, 0, 0, 1, 46, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        Flight& f = Bombers();
        f.detection = c.detection;
        f.idLevel = c.idLevel;
        f.homeAirspace = c.home;
        f.planeCount = c.count;
        f.jamLevelC = c.jamC;
        Hunter(10); // too far for the hunt or the search
        // Detection 2 or 3 is at most RandomFrom1(3) = 3: straight on to the search by the aircraft.
        ScriptedDraws::Script({c.jam, c.hunt, 2, 0, 0});
        AirSearchUnit(kF);
        const std::vector<uint32_t> bounds = ScriptedDraws::Bounds();
        ASSERT_GE(bounds.size(), 2u);
        EXPECT_EQ(bounds[0], 150u);
        EXPECT_EQ(bounds[1], c.bound) << c.count << " " << c.daylight;
        EXPECT_EQ(bounds.size() > 2, c.goesOn) << "day " << c.daylight << " det " << int(c.detection) << " id "
                                               << int(c.idLevel) << " home " << int(c.home) << " jam "
                                               << c.jam << " hunt " << c.hunt;
    }
}

// A plane tries its sets when Random(100) < Random(count + skill) and D < RandomFrom1(6). A radar
// finds F when Random(100) < its effectiveness (cut by the searcher's jamming: x (100 - j) / 100 for
// 1..99, nothing above 99), its range > Random(10) + 10D and its lowest altitude <= F's.
TEST_F(AirSearchRulesTest, AircraftRadarChanceRangeAndJamming) {
    struct Case {
        int16_t jam, penetration;
        uint32_t six, chance, range;
        uint8_t found;
        size_t drawn;
    } cases[] = {
        {0, 10000, 2, 49, 4, 1, 11},  {0, 10000, 2, 50, 4, 0, 10}, {50, 10000, 2, 24, 4, 1, 11},
        {50, 10000, 2, 25, 4, 0, 10}, {1, 10000, 2, 48, 4, 1, 11}, {1, 10000, 2, 49, 4, 0, 10},
        {100, 10000, 2, 0, 0, 0, 10}, {0, 10000, 2, 0, 5, 0, 11},  {0, 10001, 2, 0, 0, 0, 11},
        {0, 10000, 1, 0, 0, 0, 9},
    };
    for (const Case& c : cases) {
        SetUp();
        Flight& f = Bombers();
        Flight& e = Hunter(2);
        e.jamLevel = c.jam;
        Device& set = Dev(kSet, DEV_AIRCRAFT_RADAR, 25, 50);
        set.penetration = c.penetration;
        gPlane[e.firstPlane].devices[0] = kSet;
        ScriptedDraws::Script({0, 0, 0, 0, 99, 0, 0, 1, c.six, c.chance, c.range});
        AirSearchUnit(kF);
        const std::vector<uint32_t> want{150, 46, 3, 10, 100, 4, 100, 4, 6, 100, 10};
        EXPECT_EQ(ScriptedDraws::Bounds(), std::vector<uint32_t>(want.begin(), want.begin() + static_cast<long>(c.drawn)));
        EXPECT_EQ(f.detection, c.found) << "jam " << c.jam << " pen " << c.penetration << " " << c.six << " "
                                        << c.chance << " " << c.range;
        if (c.drawn >= 10) {
            EXPECT_EQ(e.navDevice, kSet);
        }
    }
}

// A radar detector homes with chance special3 on the very navigation aid, else with special4 on an
// aid of the kind special2.
TEST_F(AirSearchRulesTest, RadarDetectorHomesOnTheAidOrItsKind) {
    struct Case {
        uint16_t navDevice;
        uint32_t chance;
        uint8_t found;
    } cases[] = {
        {kNavAid, 29, 1}, {kNavAid, 30, 0}, {kNavAid + 1, 19, 1}, {kNavAid + 1, 20, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Dev(kNavAid, DEV_NAVIGATION, 0, 0);
        Dev(kNavAid + 1, DEV_NAVIGATION, 0, 0);
        Flight& f = Bombers();
        f.navDevice = c.navDevice;
        Flight& e = Hunter(2);
        Device& det = Dev(kSet, DEV_RADAR_DETECTOR, 25, 0);
        det.special1 = kNavAid;
        det.special3 = 30;
        det.special2 = DEV_NAVIGATION;
        det.special4 = 20;
        gPlane[e.firstPlane].devices[0] = kSet;
        ScriptedDraws::Script({0, 0, 0, 0, 99, 0, 0, 1, 2, c.chance, 0});
        AirSearchUnit(kF);
        EXPECT_EQ(f.detection, c.found) << c.navDevice << " " << c.chance;
    }
}


// The hunt at night (daylight 40) of four bombers at 10000 ft, detection 3, by one fighter 3 cells off
// (reach 2 + 1 + 3 = 6), best skill 20: it qualifies while it is less than Random(8000) ft above F and F
// less than Random(1000) ft above it; then F escapes when Random(25) >= Random(1 + 20). A flight that does
// not qualify leaves the hunt for the search by the aircraft, whose first draw is Random(10).
TEST_F(AirSearchRulesTest, TheHuntersHeightWindowAndTheEscapeDraw) {
    struct Case {
        const char* name;
        uint16_t hunterAltitude;
        uint32_t above, below; // the Random(8000) and Random(1000) results
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"2000 ft above against 2001", 12000, 2001, 0, {150, 106, 3, 100, 8000, 1000, 25, 21}},
        {"2000 ft above against 2000", 12000, 2000, 0, {150, 106, 3, 100, 8000, 10}},
        {"500 ft below against 501", 9500, 0, 501, {150, 106, 3, 100, 8000, 1000, 25, 21}},
        {"500 ft below against 500", 9500, 0, 500, {150, 106, 3, 100, 8000, 1000, 10}},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 40;
        Flight& f = Bombers();
        f.detection = 3;
        Flight& e = Hunter(3, c.hunterAltitude);
        e.bestSkill = 20;
        ScriptedDraws::Script({0, 0, 0, 0, c.above, c.below, 20, 0, 0, 0, 0, 0});
        AirSearchUnit(kF);
        const std::vector<uint32_t> got = ScriptedDraws::Bounds();
        ASSERT_GE(got.size(), c.bounds.size()) << c.name;
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(c.bounds.size())), c.bounds)
            << c.name;
        ScriptedDraws::End();
    }
}

// An attacker's sweep (one fighter, pilot skill 0, 1 cell east) that sights four defender fighters by
// day, by the same draws as above, attacks them when Random(5000) + its altitude > Random(5000) + F's
// altitude and Random(6) > D (1); the attack opens with its Random(50).
TEST_F(AirSearchRulesTest, ASweepThatSightsItsQuarryAttacksOnTheHeightAndReachDraws) {
    struct Case {
        const char* name;
        uint16_t fAltitude;
        std::vector<uint32_t> tail;
        std::vector<uint32_t> bounds;
    };
    const std::vector<uint32_t> sighting = {0, 0, 0, 0, 0, 1, 0, 1, 0, 1};
    const std::vector<uint32_t> seen = {150, 46, 3, 10, 100, 4, 11500, 13, 100, 100};
    const Case cases[] = {
        {"higher by the draws, Random(6) 2 above 1: attacks", 10000, {1, 0, 2}, {5000, 5000, 6, 50}},
        {"Random(6) 1 not above 1", 10000, {1, 0, 1}, {5000, 5000, 6}},
        {"level by the draws: no reach draw", 10000, {0, 0}, {5000, 5000}},
        {"4999 + 10000 above 0 + 14998", 14998, {4999, 0, 2}, {5000, 5000, 6, 50}},
        {"4999 + 10000 not above 0 + 14999", 14999, {4999, 0}, {5000, 5000}},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 100;
        Flight& f = Fly(kF, kHunters, 100, 100, 1, 4, MISSION_PATROL);
        f.altitude = c.fAltitude;
        f.orderedAltitude = c.fAltitude;
        Flight& e = Fly(kE, kFighters, 101, 100, 0, 1, MISSION_SWEEP);
        e.altitude = 10000;
        gPlane[e.firstPlane].pilot = -1;
        std::vector<uint32_t> script = sighting;
        script[6] = 11499; // above any height gap here
        script.insert(script.end(), c.tail.begin(), c.tail.end());
        script.resize(script.size() + 40, 0);
        ScriptedDraws::Script(script);
        AirSearchUnit(kF);
        std::vector<uint32_t> want = seen;
        want.insert(want.end(), c.bounds.begin(), c.bounds.end());
        std::vector<uint32_t> got = ScriptedDraws::Bounds();
        if (c.bounds.back() == 50 && got.size() > want.size()) got.resize(want.size());
        EXPECT_EQ(got, want) << c.name;
        EXPECT_EQ(f.detection, 2) << c.name;
        ScriptedDraws::End();
    }
}

// A defender that sights a raid's lead by day (the same draws) reacts when it is on patrol, or when
// the raid is returning home and it is faster by more than 20 mph and not returning itself: with more
// than 7 planes against a returning raid, or on patrol with more than 7 and more than twice the raid's
// 4, it detaches interceptors (the raid's intercept count rises by the 3 sent); else it intercepts.
TEST_F(AirSearchRulesTest, ADefenderThatSightsARaidInterceptsOrDetaches) {
    enum Reaction { kNone, kIntercepts, kDetaches };
    struct Case {
        const char* name;
        uint16_t fMission, eMission, eSpeed;
        int32_t planes;
        Reaction reaction;
        int32_t fPlanes = 4;
        int16_t daylight = 100;
    };
    const Case cases[] = {
        {"returning, 21 faster, one plane: intercepts", MISSION_RETURNING, MISSION_INTERCEPT, 221, 1, kIntercepts},
        {"returning, 20 faster: no reaction", MISSION_RETURNING, MISSION_INTERCEPT, 220, 1, kNone},
        {"returning, seven planes: intercepts", MISSION_RETURNING, MISSION_INTERCEPT, 221, 7, kIntercepts},
        {"returning, eight planes: detaches", MISSION_RETURNING, MISSION_INTERCEPT, 221, 8, kDetaches},
        {"returning, the defender returning too: no reaction", MISSION_RETURNING, MISSION_RETURNING, 221, 1,
         kNone},
        {"bombing, not on patrol: no reaction", MISSION_BOMBING, MISSION_INTERCEPT, 300, 1, kNone},
        {"on patrol, one plane: intercepts", MISSION_BOMBING, MISSION_PATROL, 100, 1, kIntercepts},
        {"on patrol, eight planes (not above 2 x 4): intercepts", MISSION_BOMBING, MISSION_PATROL, 100, 8,
         kIntercepts},
        {"on patrol, nine planes: detaches", MISSION_BOMBING, MISSION_PATROL, 100, 9, kDetaches},
        {"on patrol, eight planes against three: detaches", MISSION_BOMBING, MISSION_PATROL, 100, 8, kDetaches, 3},
        {"on patrol, seven planes against three: intercepts", MISSION_BOMBING, MISSION_PATROL, 100, 7, kIntercepts,
         3},
        {"returning at daylight 50: no reaction", MISSION_RETURNING, MISSION_INTERCEPT, 221, 1, kNone, 4, 50},
        {"returning at daylight 51: intercepts", MISSION_RETURNING, MISSION_INTERCEPT, 221, 1, kIntercepts, 4, 51},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        gPlaneType[kFighterType].fuel = 100;
        Flight& f = Fly(kF, kBombers, 100, 100, 0, c.fPlanes);
        f.missionType = c.fMission;
        f.speed = 200;
        f.raid = 1;
        gRaid[1].leadFlight = kF;
        gRaid[1].leadGroup = kBombers;
        Flight& e = Fly(kE, kHunters, 101, 100, 1, c.planes, c.eMission);
        e.speed = c.eSpeed;
        gPlane[e.firstPlane].pilot = -1;
        // Up to 50 the cloud value draws its chance of 25 in 100 before the planes search.
        std::vector<uint32_t> script = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1};
        if (c.daylight <= 50) script.insert(script.begin() + 4, 0);
        script.resize(script.size() + 200, 0);
        ScriptedDraws::Script(script);
        AirSearchUnit(kF);
        ScriptedDraws::End();
        EXPECT_EQ(f.detection, 2) << c.name;
        EXPECT_EQ(e.leader == kF, c.reaction == kIntercepts) << c.name;
        EXPECT_EQ(f.interceptLink, c.reaction == kDetaches ? 3 : 0) << c.name;
    }
}

// The hunter's skill in the escape draw is its best skill when above 10, else worked out from its
// pilots (none here: 0). The hunt as above, the hunter level with F: Random(25) against
// Random(1 + skill).
TEST_F(AirSearchRulesTest, TheHuntersSkillAboveTenIsItsBestSkill) {
    struct Case {
        uint16_t bestSkill;
        uint32_t escapeBound;
    };
    const Case cases[] = {{11, 12}, {10, 1}};
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 40;
        Flight& f = Bombers();
        f.detection = 3;
        Flight& e = Hunter(3, 10000);
        e.bestSkill = c.bestSkill;
        ScriptedDraws::Script({0, 0, 0, 0, 1, 1, 20, 0, 0, 0, 0, 0});
        AirSearchUnit(kF);
        const std::vector<uint32_t> got = ScriptedDraws::Bounds();
        const std::vector<uint32_t> want = {150, 106, 3, 100, 8000, 1000, 25, c.escapeBound};
        ASSERT_GE(got.size(), want.size()) << c.bestSkill;
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(want.size())), want)
            << c.bestSkill;
        ScriptedDraws::End();
    }
}

// By day from daylight 51 a detected attacker flight is re-plotted, not hunted: the plot's first draw
// is a radar plot's strength, Random(3 x (4 / 2 + 1)); at 50 it is hunted, drawing
// Random(150 - 4 - 50) first.
TEST_F(AirSearchRulesTest, ByDayFromDaylight51ADetectedFlightIsNotHunted) {
    struct Case {
        int16_t daylight;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {{51, {150, 9}}, {50, {150, 96}}};
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        Flight& f = Bombers();
        f.detection = 1;
        ScriptedDraws::Script(std::vector<uint32_t>(40, 0));
        AirSearchUnit(kF);
        EXPECT_EQ(ScriptedDraws::Bounds(2), c.bounds) << c.daylight;
        ScriptedDraws::End();
    }
}

} // namespace
