// The airborne minute's alert fatigue of the waiting planes, over tables with many units side by side.
#include <cstdint>
#include <vector>

#include "attrition_fixture.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/attrition.h"

namespace {

using AirborneMinuteTest = AttritionTest;

// A fixed sequence of numbers for the fixture, apart from the game's generator.
struct Lcg {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

TEST_F(AirborneMinuteTest, WaitingPlanesOfManyUnitsTireAsASlotBySlotPassWould) {
    // Defender units of every alert, a defender unit with no type, the attacker's unit and planes of
    // no unit, mixed in runs and one by one over several words; some pilots fly for two units at
    // once, and some are not active.
    BasedUnit(3, 2, 1, 101, 60, 60).alertType = 0;
    BasedUnit(4, 2, 1, 102, 70, 70).alertType = 3;
    BasedUnit(5, 2, 1, 103, 80, 80).alertType = 1;
    BasedUnit(6, 2, 1, 104, 90, 90).planeType = 0;
    gGroup[2].alertType = 5;
    const int32_t units[] = {1, 2, 3, 4, 5, 6, 0, -1};
    const uint8_t statuses[] = {PLANE_READY, PLANE_ASSIGNED, PLANE_RESERVE, PLANE_FUELLING, PLANE_READY};
    Lcg lcg{7};
    std::vector<int32_t> pilots;
    for (int32_t n = 0; n < 300; ++n) {
        // Runs of one unit, broken now and then by a single plane of another.
        const int32_t unit = units[n / 23 % 8 == 7 || lcg.Next(5) == 0 ? lcg.Next(8) : n / 23 % 7];
        int32_t pilot;
        if (!pilots.empty() && lcg.Next(6) == 0) {
            pilot = pilots[lcg.Next(static_cast<uint32_t>(pilots.size()))];
        } else {
            pilot = NewPilot(unit > 0 ? unit : 1);
            gPilot[pilot].fatigue = static_cast<uint8_t>(lcg.Next(20));
            gPilot[pilot].fatiguePoints = static_cast<int16_t>(static_cast<int32_t>(lcg.Next(40)) - 5);
            pilots.push_back(pilot);
        }
        const int32_t plane = PlaneOf(unit > 0 ? unit : 1, statuses[lcg.Next(5)], pilot);
        gPlane[plane].group = static_cast<int16_t>(unit);
        if (lcg.Next(9) == 0) gPilot[pilot].status = PILOT_WOUNDED;
    }
    for (const int32_t step : {1, 4}) {
        gTimeStep = step;
        std::vector<Pilot> expected(gPilot, gPilot + kPilotSlots);
        for (uint32_t i = 0; i < gPlaneCount; ++i) {
            const Plane& p = gPlane[i];
            if (p.status != PLANE_READY && p.status != PLANE_ASSIGNED) continue;
            if (p.group <= 0 || gGroup[p.group].planeType < 1 || gGroup[p.group].side != 1) continue;
            Pilot& pilot = expected[static_cast<size_t>(p.pilot)];
            if (pilot.status == PILOT_ACTIVE)
                ChargeWaitingPilot(pilot, AlertFatigueRate(gGroup[p.group].alertType) * step);
        }
        AirborneMinute();
        for (const int32_t pilot : pilots) {
            EXPECT_EQ(gPilot[pilot].fatiguePoints, expected[static_cast<size_t>(pilot)].fatiguePoints)
                << "pilot " << pilot << " at a step of " << step;
            EXPECT_EQ(gPilot[pilot].fatigue, expected[static_cast<size_t>(pilot)].fatigue)
                << "pilot " << pilot << " at a step of " << step;
        }
    }
}

TEST_F(AirborneMinuteTest, APilotOfTwoUnitsTakesTheirPointsInTheOrderOfThePlanesWithinTheirRange) {
    // Unit 2 gives 3 points, unit 3 takes 1 away. A worn-out pilot flies the second and third planes
    // (after a plane of unit 2 of another pilot): at the ends of the points' range the order shows,
    // 32766 - 1 + 3 stopping at 32767 where 32766 + 3 - 1 would end at 32766.
    const struct {
        int16_t points;
        int32_t second, third;
        int16_t expected;
    } cases[] = {
        {32766, 3, 2, 32767},
        {-32767, 3, 3, -32768},
        {-32768, 2, 3, -32766},
        {32765, 2, 2, 32767},
    };
    for (const auto& c : cases) {
        SetUp();
        gGroup[2].alertType = 5;
        BasedUnit(3, 2, 1, 101, 60, 60).alertType = 0;
        const int32_t first = NewPilot(2), shared = NewPilot(c.second);
        PlaneOf(2, PLANE_READY, first);
        PlaneOf(c.second, PLANE_READY, shared);
        PlaneOf(c.third, PLANE_ASSIGNED, shared);
        gPilot[shared].fatigue = 90;
        gPilot[shared].fatiguePoints = c.points;
        AirborneMinute();
        EXPECT_EQ(gPilot[first].fatiguePoints, 3);
        EXPECT_EQ(gPilot[shared].fatiguePoints, c.expected)
            << c.points << " by units " << c.second << ", " << c.third;
    }
}

TEST_F(AirborneMinuteTest, TheTablesLastPartWordPassesOverAnAttackersRunAsAWholeWordDoes) {
    // The table's last word holds fewer than 64 slots: an attacker's run there, then a defender's plane.
    gGroup[2].alertType = 5;
    const int32_t defender = NewPilot(2);
    const uint32_t last = static_cast<uint32_t>(kPlaneSlots) - 1;
    for (uint32_t i = last - 4; i <= last; ++i) {
        Plane& p = gPlane[i];
        const bool ours = i == last;
        p.planeType = static_cast<int16_t>(ours ? 2 : 1);
        p.group = static_cast<int16_t>(ours ? 2 : 1);
        p.status = PLANE_READY;
        p.pilot = ours ? defender : NewPilot(1);
    }
    gPlaneCount = static_cast<uint32_t>(kPlaneSlots);
    AirborneMinute();
    EXPECT_EQ(gPilot[defender].fatiguePoints, 3);
}

TEST_F(AirborneMinuteTest, PlanesHandedToADefenderByAFlightTurningBackTireLaterInTheSameMinute) {
    // An attacker's detachment of a defender's unit is sent home whole (its one plane badly damaged):
    // the detachment's planes pass to the unit at once, so its waiting plane after the flying one in
    // the table takes the unit's alert in this minute, and the one before it does not.
    gGroup[2].alertType = 5; // 3 points a minute
    Group& detachment = BasedUnit(5, 1, 0, 105, 60, 60);
    detachment.kind = UNIT_DETACHMENT;
    detachment.parent = 2;
    Place(106, 5, 0, 800, 800); // the shuttle base, farther than home
    Raid& r = gRaid[3];
    r.leadGroup = 5;
    r.formUpX = r.formUpY = 700;
    r.shuttleBase = 106;
    r.shuttleX = r.shuttleY = 800;
    const int32_t before = NewPilot(5);
    const int32_t planeBefore = PlaneOf(5, PLANE_READY, before);
    Flight& f = Fly(201, 5, 55, 55, 0, 1);
    f.raid = 3;
    ForEachChainPlane(201, [](int32_t, Plane& p) { p.damage = 10; });
    const int32_t after = NewPilot(5);
    const int32_t planeAfter = PlaneOf(5, PLANE_READY, after);
    AirborneMinute();
    EXPECT_EQ(f.taskDone, 1) << "the flight turns back";
    EXPECT_EQ(gPlane[planeBefore].group, 2);
    EXPECT_EQ(gPlane[planeAfter].group, 2);
    EXPECT_EQ(gPilot[before].fatiguePoints, 0);
    EXPECT_EQ(gPilot[after].fatiguePoints, 3);
}

TEST_F(AirborneMinuteTest, EachFlightsFuelNeedHomeIsItsOwn) {
    // Two defender flights side by side in the table, one by its base and one far out: only the far
    // one runs short of fuel.
    Flight& nearHome = Fly(201, 2, 50, 50, 1, 2, MISSION_INTERCEPT);
    Flight& farOut = Fly(202, 2, 50, 1000, 1, 2, MISSION_INTERCEPT);
    AirborneMinute();
    EXPECT_EQ(nearHome.taskDone, 0);
    EXPECT_EQ(nearHome.lowFuelCount, 0);
    EXPECT_EQ(farOut.taskDone, 1) << "short of fuel, it turns back whole";
}

TEST_F(AirborneMinuteTest, AFlightsFuelNeedHomeIsTakenAfreshEachMinute) {
    Flight& f = Fly(201, 2, 50, 50, 1, 2, MISSION_INTERCEPT);
    AirborneMinute();
    EXPECT_EQ(f.taskDone, 0);
    gFlightPos[201].y = 1000; // flown far out before the next minute
    AirborneMinute();
    EXPECT_EQ(f.taskDone, 1);
}

TEST_F(AirborneMinuteTest, AtNoPointsOnlyAPilotWithFatigueToSettleChanges) {
    // Unit 2 at alert 1 gives no points: a waiting pilot only settles, a point of fatigue at most a
    // minute. A reserve plane and planes of no pilot or of one past the table lie among the waiting
    // ones, over more than eight slots, and one pilot waits in two planes and settles twice.
    gGroup[2].alertType = 1;
    const struct {
        uint8_t fatigue;
        int16_t points;
        uint8_t status;
        uint8_t fatigueAfter;
        int16_t pointsAfter;
    } cases[] = {
        {20, 30, PILOT_ACTIVE, 20, 30},     {20, 31, PILOT_ACTIVE, 21, 1},
        {89, 200, PILOT_ACTIVE, 90, 101},   {90, 200, PILOT_ACTIVE, 90, 200},
        {0, 32767, PILOT_ACTIVE, 1, 32757}, {5, -100, PILOT_ACTIVE, 5, -100},
        {20, 31, PILOT_WOUNDED, 20, 31},    {0, 11, PILOT_ACTIVE, 1, 1},
        {40, 51, PILOT_MISSING, 40, 51},    {10, 21, PILOT_ACTIVE, 11, 1},
    };
    std::vector<int32_t> pilots;
    for (const auto& c : cases) {
        const int32_t pilot = NewPilot(2);
        PlaneOf(2, pilots.size() % 3 == 1 ? PLANE_ASSIGNED : PLANE_READY, pilot);
        if (pilots.size() == 3) PlaneOf(2, PLANE_RESERVE, NewPilot(2));
        if (pilots.size() == 5) PlaneOf(2, PLANE_READY, -1);
        if (pilots.size() == 6) gPlane[PlaneOf(2, PLANE_READY, -1)].pilot = kPilotSlots;
        gPilot[pilot].fatigue = c.fatigue;
        gPilot[pilot].fatiguePoints = c.points;
        gPilot[pilot].status = c.status;
        pilots.push_back(pilot);
    }
    const int32_t twice = NewPilot(2);
    PlaneOf(2, PLANE_READY, twice);
    PlaneOf(2, PLANE_READY, twice);
    gPilot[twice].fatigue = 20;
    gPilot[twice].fatiguePoints = 62;
    AirborneMinute();
    for (size_t i = 0; i < pilots.size(); ++i) {
        EXPECT_EQ(gPilot[pilots[i]].fatigue, cases[i].fatigueAfter) << "case " << i;
        EXPECT_EQ(gPilot[pilots[i]].fatiguePoints, cases[i].pointsAfter) << "case " << i;
    }
    EXPECT_EQ(gPilot[twice].fatigue, 22);
    EXPECT_EQ(gPilot[twice].fatiguePoints, 1) << "62 - 30, then 32 - 31";
}

} // namespace
