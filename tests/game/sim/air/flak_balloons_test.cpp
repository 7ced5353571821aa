// Flak and searchlights, and balloon barrages.
#include "air_fixture.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/balloons.h"
#include "game/sim/air/flak.h"

namespace {

// Exercises flak and balloon code against a small world built afresh in SetUp, with site 500 as
// the gun site. Some tests ask for a site's strength directly, while others send a flight through
// whole attack passes and then read plane damage, disruption and loss tallies. These results live
// in shared global arrays and counters, so a site's hitCount carries over from one engagement to
// the next until RecoverLocations or the Strength helper clears it. Pass tests use large gun
// counts and repeated passes because the outcome depends on random draws.
class FlakTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Dev(61, DEV_FLAK, 12000, 10);
        Dev(66, DEV_FLAK, 30000, 10);
        Dev(92, DEV_GUN);
        Dev(70, DEV_BALLOON, 0, 100);
        Dev(72, DEV_BALLOON, 0, 10);
        Dev(5, DEV_GUN, 300, 2).penetration = 1;
        Type(1, CLASS_LEVEL_BOMBER).durability = 255;
        Type(2, CLASS_FIGHTER).durability = 255;
        gPlaneType[2].devices[0] = 5;
        BasedUnit(1, 1, 0, 2600, 900, 900);
        BasedUnit(2, 2, 0, 2601, 900, 910);
        BasedUnit(3, 2, 1, 100, 50, 50);
        Site(500, 61, 4);
    }
    // Calling this again with the same index re-arms that site, as the searchlight test does. The
    // site starts hidden so that a test can see firing reveal it.
    static Location& Site(int32_t i, uint16_t device, uint8_t n, int16_t x = 100, int16_t y = 100) {
        Location& l = Place(i, LOC_AA_SITE, 1, x, y);
        l.aaGuns = 1;
        l.deviceSlot[0] = device;
        l.deviceCount[0] = n;
        gLocationPos[i].hidden = 1;
        RebuildLocationIndex();
        return l;
    }
    static int32_t Strength(int32_t altitude, int32_t x, int32_t y, int32_t cls = CLASS_LEVEL_BOMBER) {
        const int32_t s = FlakStrength(500, altitude, x, y, cls);
        // Clearing the engagement count keeps one check from pushing the next into the half
        // strength of a busy site.
        gLocation[500].hitCount = 0;
        return s;
    }
};

TEST_F(FlakTest, StrengthByRangeAltitudeAndGun) {
    EXPECT_EQ(Strength(32001, 100, 100), 0);
    EXPECT_EQ(Strength(800, 102, 101), 0); // low flights only from sites two units away
    // Offsets of 1 + 1 cells are near enough where 2 + 1 are not. Full strength is 4 guns x
    // effectiveness 10 = 40.
    EXPECT_EQ(Strength(800, 101, 101), 40);
    EXPECT_EQ(Strength(5000, 106, 100), 0);
    EXPECT_EQ(gLocationPos[500].hidden, 0); // a site that fired is revealed
    // An AA site with a delay still to run is not yet active and gives nothing, even straight
    // overhead.
    gLocation[500].delay = 2;
    EXPECT_EQ(Strength(5000, 100, 100), 0);
    gLocation[500].delay = 0;

    // A heavy gun cannot depress onto a low flight close by.
    gLocation[500].deviceSlot[0] = 66;
    // The gun's ceiling is 30000 ft, so it stays silent below a quarter of that, 7500 ft: 3000 is
    // too low, 21000 is not.
    EXPECT_EQ(Strength(3000, 100, 100), 0);
    EXPECT_EQ(Strength(21000, 100, 100), 40);
    // Against fighters the guns of index 65 and up thin out with height.
    EXPECT_EQ(Strength(21000, 100, 100, CLASS_FIGHTER), 0);
    // Half of 40 is left from 15000 to 20000 ft, three quarters from 10000 up to 14999, and
    // nothing above 20000.
    EXPECT_EQ(Strength(16000, 100, 100, CLASS_FIGHTER), 20);
    EXPECT_EQ(Strength(12000, 100, 100, CLASS_FIGHTER), 30);
    // Troops fire only at the lowest flights.
    gLocation[500].deviceSlot[0] = 92;
    gLocation[500].deviceCount[0] = 30;
    // Troops add a tenth of their weapon count, 30 / 10 = 3, and only while the reach is below
    // 2000 ft.
    EXPECT_EQ(Strength(1000, 100, 100), 3);
    EXPECT_EQ(Strength(3000, 100, 100), 0);
}

TEST_F(FlakTest, ASiteBusyWithManyFlightsFiresAtHalfStrength) {
    // With one-minute ticks the first three engagements are whole; the fourth and fifth are
    // halved.
    const int32_t full[] = {40, 40, 40, 20, 20};
    for (int32_t s : full)
        EXPECT_EQ(FlakStrength(500, 5000, 100, 100, CLASS_LEVEL_BOMBER), s);
    RecoverLocations(1); // the next tick starts afresh
    EXPECT_EQ(FlakStrength(500, 5000, 100, 100, CLASS_LEVEL_BOMBER), 40);
    gTimeStep = 8; // longer ticks allow more engagements at full strength
    // An eight-minute tick allows six whole engagements, so five already made leave this one as
    // the last.
    gLocation[500].hitCount = 5;
    EXPECT_EQ(FlakStrength(500, 5000, 100, 100, CLASS_LEVEL_BOMBER), 40);
}

TEST_F(FlakTest, AnUndetectedFlightIsNeverFiredAt) {
    Site(500, 61, 200);
    Flight& f = Fly(201, 1, 100, 100, 0, 6);
    f.altitude = 3000;
    for (int32_t k = 0; k < 50; ++k)
        FlakAttackUnit(201);
    // RecoverLocations is not called in the loop, so a single engagement in the 50 passes would
    // still show here.
    EXPECT_EQ(gLocation[500].hitCount, 0);
    ForEachChainPlane(201, [](int32_t, Plane& p) { EXPECT_EQ(p.damage, 0); });
}

TEST_F(FlakTest, HitsDamageAndDestroyAttackersWithTheirTallies) {
    Site(500, 61, 200);
    gYear = 47; // past the tables: the last year's skill
    Flight& f = Fly(201, 1, 100, 100, 0, 10);
    f.altitude = f.orderedAltitude = 3000;
    f.detection = 1;
    for (int32_t k = 0; k < 20; ++k) {
        FlakAttackUnit(201);
        // Without this the site would count as busy after three passes and fire at half strength.
        RecoverLocations(1);
    }
    EXPECT_GE(f.detection, 2);
    EXPECT_GT(f.disruption, 0);
    int32_t damaged = 0;
    ForEachChainPlane(201, [&](int32_t, Plane& p) {
        if (p.damage == 0) return;
        ++damaged;
        EXPECT_EQ(p.lastAttacker, -2);
    });
    EXPECT_GT(damaged, 0);
    // The tally counts planes, not hits: a plane struck twice is counted once.
    EXPECT_EQ(gFlakDamaged, damaged);
    EXPECT_EQ(gFlakDamagedToday, damaged);
    EXPECT_LT(gGroup[1].morale, 50);

    EXPECT_EQ(gFlakDestroyed, 10 - f.planeCount); // hits add up to a loss too
    gPlaneType[1].durability = 1;                 // every hit now destroys
    const int32_t before = f.planeCount;
    for (int32_t k = 0; k < 40 && f.planeCount > 0; ++k) {
        FlakAttackUnit(201);
        RecoverLocations(1);
    }
    // Counted from the original ten, because the tallies still hold the losses of the first loop.
    const int32_t lost = 10 - f.planeCount;
    EXPECT_LT(f.planeCount, before);
    EXPECT_GT(lost, 0);
    EXPECT_EQ(gFlakDestroyed, lost);
    EXPECT_EQ(gGroup[1].lostToFlak, lost);
    EXPECT_EQ(gFlakDestroyedToday, lost);
    EXPECT_LE(gFlakDamaged, damaged); // a damaged plane destroyed leaves the damaged tally
}

TEST_F(FlakTest, SearchlightsConeBombersAtNight) {
    Site(500, 61, 200);
    gDaylight = 0;
    Flight& f = Fly(201, 1, 100, 100, 0, 10);
    // Coning needs an altitude above 5000 + Random(2000), at most 6999, so 12000 ft always passes
    // that draw.
    f.altitude = f.orderedAltitude = 12000;
    // A deliberately wrong estimate, so the check below shows that coning gives away the true
    // altitude.
    f.estAltitude = 3000;
    f.detection = 2;
    Site(500, 66, 200); // guns reaching 12,000 ft
    bool coned = false;
    for (int32_t k = 0; k < 40 && !coned; ++k) {
        // The first test is detection >= RandomFrom1(2), which a detection of 2 cannot fail.
        f.detection = std::max<uint8_t>(f.detection, 2);
        FlakAttackUnit(201);
        RecoverLocations(1);
        // One coning adds 4 to the plane's count.
        ForEachChainPlane(201, [&](int32_t, Plane& p) { coned = coned || p.coned >= 4; });
    }
    ASSERT_TRUE(coned);
    EXPECT_EQ(f.estAltitude, 12000);
    EXPECT_GE(f.disruption, 10);
}

TEST_F(FlakTest, BalloonStrengthNearTheSite) {
    Location& l = Place(600, LOC_AREA, 1, 200, 200);
    l.balloons = 1;
    l.deviceSlot[0] = 72;
    l.deviceCount[0] = 8;
    EXPECT_EQ(BalloonStrength(600, 5000, 201, 199), 11);
    // The ceiling of 5000 ft is inclusive, and a site two cells away has no effect at any height
    // tried here.
    EXPECT_EQ(BalloonStrength(600, 5001, 200, 200), 0);
    EXPECT_EQ(BalloonStrength(600, 1000, 202, 200), 0);
}

TEST_F(FlakTest, BalloonCablesCatchLowFlights) {
    Location& l = Place(600, LOC_AREA, 1, 200, 200);
    l.balloons = 1;
    l.deviceSlot[0] = 70;
    l.deviceCount[0] = 100;
    RebuildLocationIndex();
    Flight& high = Fly(201, 1, 200, 200, 0, 4);
    high.altitude = 5001;
    BalloonAttackUnit(201);
    ForEachChainPlane(201, [](int32_t, Plane& p) { EXPECT_EQ(p.damage, 0); });
    EXPECT_EQ(l.deviceCount[0], 100);

    // An attacker fighter at 9999 ft near a balloon site flies as if at 4900 ft.
    Flight& f = Fly(202, 2, 201, 200, 0, 6);
    // Taken as it stands, 9999 ft would be above the 5000 ft balloon ceiling and nothing would be
    // hit.
    f.altitude = 9999;
    f.missionType = MISSION_CLOSE_ESCORT;
    BalloonAttackUnit(202);
    int32_t damaged = 0;
    // Searches the plane array by group rather than the flight's chain, so planes no longer in the
    // flight are looked at too.
    for (uint32_t i = 1; i < gPlaneCount; ++i)
        if (gPlane[i].group == 2 && gPlane[i].damage > 0) {
            ++damaged;
            EXPECT_EQ(gPlane[i].lastAttacker, -2);
        }
    EXPECT_GT(damaged, 0);
    EXPECT_EQ(gFlakDamaged, damaged);
    EXPECT_LE(l.deviceCount[0], 100 - damaged); // shoot-downs cost balloons too
    EXPECT_GT(f.disruption, 0);
}

TEST_F(FlakTest, ACableStrikeThatDestroysIsCreditedToNoAttacker) {
    gPlaneType[1].durability = 1;
    Location& l = Place(600, LOC_AREA, 1, 200, 200);
    l.balloons = 1;
    l.deviceSlot[0] = 70;
    l.deviceCount[0] = 100;
    RebuildLocationIndex();
    Flight& f = Fly(201, 1, 200, 200, 0, 4);
    f.altitude = 1000;
    BalloonAttackUnit(201);
    EXPECT_LT(f.planeCount, 4);
    EXPECT_EQ(gFlakDestroyed, 0);
    EXPECT_EQ(gGroup[1].lostToFlak, 0);
    // A cable strike enters the damaged tally even when the plane is lost, while the destroyed
    // tallies stay at zero.
    EXPECT_GT(gFlakDamaged, 0);
}

} // namespace
