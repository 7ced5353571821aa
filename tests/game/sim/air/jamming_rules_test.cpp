// One jammer's effect: its reach, the closeness draw, the full or halved share,
// tuned and other sets, radio jamming and screens, and which targets a kind of
// jammer reaches, with the draws fixed.
#include <vector>

#include "game/sim/air/jamming.h"
#include "scripted_rules_fixture.h"

namespace {

class JammingRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kJammer = 30;
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        gYear = 43;
        gGameSelect = 1;
        Dev(20, DEV_GROUND_RADAR);
        Dev(21, DEV_GROUND_RADAR);
        Dev(22, DEV_AIRCRAFT_RADAR);
        Dev(kJammer, DEV_JAMMING, 30);
        Type(1, CLASS_ELECTRONIC_WARFARE);
        Type(2, CLASS_NIGHT_FIGHTER);
        Type(3, CLASS_LEVEL_BOMBER);
        BasedUnit(1, 1, 0, 2600, 900, 900);
        BasedUnit(2, 2, 1, 100, 50, 50);
        BasedUnit(3, 3, 0, 2601, 900, 910);
        // Sites 20 and 49 map units east of the jammer and one 50 away (30 east, 40 north), tuned
        // types 20, 21, 20.
        Radar(1500, 520, 500, 20);
        Radar(1501, 549, 500, 21);
        Radar(1502, 530, 540, 20);
        RebuildLocationIndex();
    }
    void TearDown() override {
        gMinute = 0;
        ScriptedRulesTest::TearDown();
    }
    static void Radar(int32_t i, int16_t x, int16_t y, int16_t device) {
        Location& l = Place(i, LOC_RADAR, 1, x, y);
        l.deviceSlot[0] = static_cast<uint16_t>(device);
        l.deviceCount[0] = 1;
        l.radarDevice = device;
    }
    static void Tune(int16_t s1, int16_t s2, int16_t s3, int16_t s4, int16_t radio = 0) {
        Device& j = gDevice[kJammer];
        j.special1 = s1;
        j.special2 = s2;
        j.special3 = s3;
        j.special4 = s4;
        j.effectiveness = radio;
    }
    // The jammer flight 201 at (500, 500), a bomber 202 10 units east, a night fighter 301 with an airborne
    // radar 20 units east, and a bomber 203 50 units off (30 east, 40 north).
    static void Flights(uint16_t altitude) {
        Fly(201, 1, 500, 500, 0, 1).altitude = altitude;
        gFlightPos[201].hidden = 1;
        Fly(202, 3, 510, 500, 0);
        Fly(203, 3, 530, 540, 0);
        Fly(301, 2, 520, 500, 1).radarDevice = 22;
    }
};

// A ground jammer (special2 10) at 20000 ft with range 30 reaches 50 units: sites at 20 and 49, not at 50.
// A site is close when Random(d + 1) < Random(r + 1) and then takes the full value (special3 40 for its
// tuned type 20, special4 6 for another), else Random(v / 2 + 1). Blinded sites (100) or sites with no
// radar are passed over; the flights are never reached.
TEST_F(JammingRulesTest, AGroundJammerOnTheSitesInReach) {
    struct Case {
        const char* name;
        uint16_t altitude;
        int16_t firstJam, firstDevice;
        std::vector<uint32_t> script;
        int32_t jam0, jam1;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"both close", 20000, 0, 20, {20, 21, 49, 50}, 40, 6, {21, 51, 50, 51}},
        {"the tuned site not close: Random(21)", 20000, 0, 20, {20, 20, 20, 49, 50}, 20, 6, {21, 51, 21, 50, 51}},
        {"the other site not close: Random(4)", 20000, 0, 20, {20, 21, 49, 49, 3}, 40, 3, {21, 51, 50, 51, 4}},
        {"a site already blinded", 20000, 100, 20, {49, 50}, 100, 6, {50, 51}},
        {"a site without its radar", 20000, 0, 0, {49, 50}, 0, 6, {50, 51}},
        // 19999 ft: reach 49, the site 49 away is out.
        {"reach 49", 19999, 0, 20, {19, 20}, 40, 0, {21, 50}},
    };
    for (const Case& c : cases) {
        Tune(20, 10, 40, 6);
        Flights(c.altitude);
        gLocation[1500].radarJam = c.firstJam;
        gLocation[1500].radarDevice = c.firstDevice;
        gLocation[1501].radarJam = 0;
        gLocation[1502].radarJam = 0;
        Script(c.script);
        JammerEffect(201, kJammer);
        EXPECT_EQ(gLocation[1500].radarJam, c.jam0) << c.name;
        EXPECT_EQ(gLocation[1501].radarJam, c.jam1) << c.name;
        EXPECT_EQ(gLocation[1502].radarJam, 0) << c.name;
        EXPECT_EQ(gFlight[301].jamLevel, 0) << c.name;
        EXPECT_EQ(gFlight[202].jamLevelC, 0) << c.name;
        EXPECT_EQ(gFlight[201].detection, 1) << c.name;
        EXPECT_EQ(gFlightPos[201].hidden, 0) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// On flights in reach (50 at 20000 ft), in slot order: a radar flight takes special3 (its tuned type) or
// special4 into its radar level, full when close or Random(v / 2 + 1), and the radio value full or
// Random(e + 1); an attacker flight without radar takes special4 into its screen (the jammer's own flight
// too, at distance 0). Blinded levels (100) are passed over.
TEST_F(JammingRulesTest, AJammerOnTheFlightsInReach) {
    struct Case {
        const char* name;
        int16_t s1, s2, s3, s4, radio;
        int16_t fighterLevel;
        uint8_t bomberScreen;
        std::vector<uint32_t> script;
        int32_t ownScreen, screen, level, radioLevel;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"broadband, all close", 0, 0, 0, 30, 60, 0, 0, {0, 1, 10, 11, 20, 21}, 30, 30, 30, 60,
         {1, 51, 11, 51, 21, 51}},
        {"broadband, none close", 0, 0, 0, 30, 60, 0, 0, {0, 0, 5, 10, 10, 7, 20, 20, 9, 40}, 5, 7, 9, 40,
         {1, 51, 16, 11, 51, 16, 21, 51, 16, 61}},
        {"tuned to the fighter's radar", 22, 9, 50, 5, 0, 0, 0, {0, 1, 10, 11, 20, 21}, 5, 5, 50, 0,
         {1, 51, 11, 51, 21, 51}},
        {"tuned to another airborne radar", 23, 9, 50, 5, 0, 0, 0, {0, 1, 10, 11, 20, 21}, 5, 5, 5, 0,
         {1, 51, 11, 51, 21, 51}},
        {"blinded levels are passed over", 0, 0, 0, 30, 60, 100, 100, {0, 1}, 30, 100, 100, 0, {1, 51}},
    };
    for (const Case& c : cases) {
        Tune(c.s1, c.s2, c.s3, c.s4, c.radio);
        Flights(20000);
        gFlight[301].jamLevel = c.fighterLevel;
        gFlight[202].jamLevelC = c.bomberScreen;
        Script(c.script);
        JammerEffect(201, kJammer);
        EXPECT_EQ(gFlight[201].jamLevelC, c.ownScreen) << c.name;
        EXPECT_EQ(gFlight[202].jamLevelC, c.screen) << c.name;
        EXPECT_EQ(gFlight[301].jamLevel, c.level) << c.name;
        EXPECT_EQ(gFlight[301].jamLevelB, c.radioLevel) << c.name;
        EXPECT_EQ(gFlight[203].jamLevelC, 0) << c.name;
        EXPECT_EQ(gLocation[1500].radarJam, 0) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Which targets a jammer reaches by its special values: special2 9 skips the ground sites; special2 0 acts
// on the sites only when special1 is a ground radar, and on the flights only when special1 is an
// airborne radar or it has a radio value.
TEST_F(JammingRulesTest, TheKindOfJammerChoosesItsTargets) {
    struct Case {
        const char* name;
        int16_t s1, s2, radio;
        bool sites, flights;
    };
    const Case cases[] = {
        {"ground only (10)", 20, 10, 0, true, false},
        {"airborne only (9)", 20, 9, 0, false, true},
        {"both (0), tuned to a ground radar", 20, 0, 0, true, false},
        {"both (0), tuned to an airborne radar", 22, 0, 0, false, true},
        {"broadband with radio", 0, 0, 1, false, true},
        {"broadband without radio", 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        Tune(c.s1, c.s2, 7, 7, c.radio);
        Flights(20000);
        for (const int32_t i : {1500, 1501, 1502})
            gLocation[i].radarJam = 0;
        // Every target close: Random(d + 1) 0 against Random(r + 1) r.
        std::vector<uint32_t> close;
        for (int32_t k = 0; k < 20; ++k) {
            close.push_back(0);
            close.push_back(999);
        }
        Script(close);
        JammerEffect(201, kJammer);
        EXPECT_EQ(gLocation[1500].radarJam > 0, c.sites) << c.name;
        EXPECT_EQ(gFlight[202].jamLevelC > 0, c.flights) << c.name;
        EXPECT_EQ(gFlight[301].jamLevel > 0, c.flights) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Each minute clears the sites' jamming; in the first tick of the hour (minute below the time step) a site
// takes the ground radar of its slots as its radar, the last such slot winning. Nothing before 1943.
TEST_F(JammingRulesTest, TheSitesRadarIsReadInTheHoursFirstTick) {
    struct Case {
        int16_t year, minute, timeStep;
        int32_t radar, jam;
    };
    const Case cases[] = {
        {43, 1, 2, 21, 0}, {43, 2, 2, 20, 0}, {43, 0, 1, 21, 0}, {43, 1, 1, 20, 0}, {42, 0, 1, 20, 55},
    };
    for (const Case& c : cases) {
        Location& l = gLocation[1500];
        l.radarDevice = 20;
        l.radarJam = 55;
        l.deviceSlot[1] = 22; // an airborne radar is no site's radar
        l.deviceSlot[2] = 21;
        l.deviceSlot[3] = kJammer;
        gYear = c.year;
        gMinute = c.minute;
        gTimeStep = c.timeStep;
        ApplyJamming();
        EXPECT_EQ(l.radarDevice, c.radar) << c.year << " " << c.minute << " " << c.timeStep;
        EXPECT_EQ(l.radarJam, c.jam) << c.year << " " << c.minute << " " << c.timeStep;
    }
}

} // namespace
