// A scripted morning on the built 1940 data set: a raid of bombers with a
// close and a high escort against an airfield, and a defender patrol over
// it, flown through the real action minute until the day ends.
#include <cmath>
#include <cstring>
#include <vector>

#include "air_fixture.h"
#include "engine/engine.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/calendar.h"
#include "game/sim/weather.h"

namespace {

class MorningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearTestRecordTables();
        StopSetupsAtTheTurnLoop();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        gQuitGame = gLoadRequest = 0;
        gControlMode = 1;
        gGameSelect = 0;
        gYear = 40;
        SetDataFolders(KSV_RUNTIME_DIR, "");
        loaded_ = LoadScenarioData40();
        if (loaded_) SetupCampaign40();
        // The set-up leaves the plane count to the day's first recount.
        RecountPlanes();
        // No guns or balloons: the morning measures how flights keep together, not what hits them.
        for (Location& l : gLocation)
            l.aaGuns = l.balloons = 0;
        // Nor do the computer's interceptions join in: the defender's commands are the player's.
        for (int32_t i = 1; i < kFirstAttackerLocation; ++i)
            gHQDoctrine[i].computerControl = 0;
        gTimeStep = 1;
        gPaused = 0;
        std::memset(gFlight, 0, sizeof gFlight);
        std::memset(gFlightPos, 0, sizeof gFlightPos);
        for (Raid& r : gRaid)
            r.startMinute = 0;
        gPrefs.word[PREF_TICK_MS] = 0;
        gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
    }

    // The first group of the side whose aircraft are of the class, with n ready piloted planes.
    static int32_t FindGroup(uint16_t side, uint16_t planeClass, int32_t n, int32_t except = -1) {
        for (int32_t g = 1; g < kGroupSlots; ++g) {
            const Group& grp = gGroup[g];
            if (g == except || grp.side != side || grp.planeType < 1 || !IsLocationIndex(grp.base)) continue;
            if (gPlaneType[grp.planeType].planeClass != planeClass || gLocation[grp.base].x < 1) continue;
            if (static_cast<int32_t>(ReadyPlanes(g).size()) >= n) return g;
        }
        return -1;
    }
    static std::vector<int32_t> ReadyPlanes(int32_t g) {
        std::vector<int32_t> v;
        for (uint32_t i = 1; i < gPlaneCount; ++i)
            if (gPlane[i].group == g && gPlane[i].status == PLANE_READY && gPlane[i].pilot >= 0)
                v.push_back(i);
        return v;
    }

    // Puts n ready planes of the group into the air as flight i at (x, y).
    static Flight& Launch(int32_t i, int32_t g, int32_t n, int32_t x, int32_t y, uint16_t mission,
                          int16_t side) {
        Flight& f = gFlight[i];
        const Group& grp = gGroup[g];
        f.group = static_cast<int16_t>(g);
        f.raid = side == 0 ? 1 : -1;
        f.planeType = grp.planeType;
        f.missionType = mission;
        f.moveMode = 1;
        f.leader = -1;
        f.moveDelay = -1;
        f.altitude = f.orderedAltitude = 15000;
        f.estAltitude = 15000;
        gFlightPos[i] = {x, y, side, gPlaneType[grp.planeType].picture, 0};
        int32_t last = 0;
        const std::vector<int32_t> planes = ReadyPlanes(g);
        for (int32_t k = 0; k < n; ++k) {
            Plane& p = gPlane[planes[k]];
            p.status = PLANE_FLYING;
            p.flight = static_cast<uint16_t>(i);
            p.fuel = gPlaneType[grp.planeType].fuel;
            p.nextPlane = 0;
            if (last == 0)
                f.firstPlane = static_cast<uint16_t>(planes[k]);
            else
                gPlane[last].nextPlane = static_cast<uint16_t>(planes[k]);
            last = planes[k];
        }
        f.planeCount = static_cast<int16_t>(n);
        CalcFlightSpeed(i);
        return f;
    }

    // Stands in for landing: a flight home over its base leaves the map.
    static void LandFlightsAtBase() {
        for (int32_t i = 1; i < kFlightSlots; ++i) {
            Flight& f = gFlight[i];
            if (f.planeType < 1 || f.missionType != MISSION_RETURNING) continue;
            const Location& base = gLocation[gGroup[f.group].base];
            if (gFlightPos[i].x != base.x || gFlightPos[i].y != base.y) continue;
            ForEachChainPlane(i, [](int32_t, Plane& p) {
                p.status = PLANE_READY;
                p.flight = 0;
            });
            f.planeType = 0;
            f.planeCount = 0;
            gFlightPos[i].x = gFlightPos[i].y = -1;
        }
    }

    // Stands in for the raid's way home: its flights fly their own course to their bases.
    static void RaidGoesHome() {
        for (int32_t i = kRaidSlots; i < kFlightSlots; ++i) {
            Flight& f = gFlight[i];
            if (f.raid != 1 || f.planeType < 1 || f.missionType == MISSION_RETURNING) continue;
            f.missionType = MISSION_RETURNING;
            f.moveMode = 1;
            f.withLead = 0;
            ClearFlightWaypoints(i);
            SetCourse(i);
        }
    }

    bool loaded_ = false;
};

TEST_F(MorningTest, RaidEscortsAndPatrolFlyTheirWaysAndTheDayEnds) {
    if (!loaded_) GTEST_SKIP() << "the 1940 data set is not built";
    const int32_t bombers = FindGroup(0, CLASS_LEVEL_BOMBER, 3);
    const int32_t escorts = FindGroup(0, CLASS_FIGHTER, 6);
    const int32_t defenders = FindGroup(1, CLASS_FIGHTER, 4);
    ASSERT_GE(bombers, 1);
    ASSERT_GE(escorts, 1);
    ASSERT_GE(defenders, 1);
    const Location& home = gLocation[gGroup[bombers].base];
    const Location& target = gLocation[gGroup[defenders].base];

    gClock = 360; // 06:00
    gHour = 6;
    gMinute = 0;
    ComputeDaylight();
    Raid& raid = gRaid[1];
    raid.leadGroup = static_cast<int16_t>(bombers);
    raid.leadFlight = 1;
    raid.startMinute = 360;
    raid.targetX = target.x;
    raid.targetY = target.y;
    // A bombing raid: its level bombers' close escort stays with them over the target.
    raid.raidKind = RAID_BOMBING;
    raid.primaryTarget = gGroup[defenders].base;
    raid.secondaryTarget = -1;
    gLocation[raid.primaryTarget].reportedCapacity = 1;

    // Form-up over the bombers' base, out to the target by a turning point, and back.
    const int32_t sx = home.x, sy = home.y - 10;
    const int32_t turnX = (sx + target.x) / 2, turnY = sy;
    Flight& lead = Launch(1, bombers, 3, sx, sy, MISSION_BOMBING, 0);
    lead.withLead = 1;
    AddWaypoint(1, turnX, turnY);
    AddWaypoint(1, target.x, target.y);
    AddWaypoint(1, sx, sy - 20);
    Launch(201, escorts, 3, sx, sy, MISSION_CLOSE_ESCORT, 0);
    Launch(202, escorts, 3, sx, sy, MISSION_HIGH_ESCORT, 0);
    for (int32_t e : {201, 202}) {
        gFlight[e].moveMode = 2;
        gFlight[e].leader = 1;
        gFlight[e].withLead = 1;
    }
    Flight& patrol = Launch(203, defenders, 4, target.x, target.y, MISSION_PATROL, 1);
    // Unarmed: it may go for the raid, but the morning measures the ways flown, not a fight.
    for (uint16_t p = patrol.firstPlane; p > 0; p = gPlane[p].nextPlane)
        for (uint8_t& n : gPlane[p].deviceCounts) n = 0;
    patrol.patrolX = target.x;
    patrol.patrolY = target.y;
    SetCourse(203);
    RecountFlights();

    // The lead flies at its bombers' cruise less 30 mph while bombing.
    const int32_t bomberSpeed = gPlaneType[gGroup[bombers].planeType].cruiseSpeed - 30;
    EXPECT_EQ(lead.speed, bomberSpeed);
    const double leg1 = std::hypot(turnX - sx, 0), leg2 = std::hypot(target.x - turnX, target.y - turnY);
    const double expectTurn = leg1 * 60 / bomberSpeed, expectTarget = (leg1 + leg2) * 60 / bomberSpeed;

    int32_t reachedTurn = -1, reachedTarget = -1, corners = 0, maxEscortGap = 0;
    bool turnedHome = false, patrolSentHome = false, patrolIntercepted = false;
    int32_t plottedAt = -1;
    int32_t lastCorner = patrol.wayX[0] * 10000 + patrol.wayY[0];
    int32_t minutes = 0;
    for (; minutes < 600 && !AllRaidsComplete(); ++minutes) {
        ASSERT_TRUE(OneMinute());
        const int32_t t = gClock - 360;
        if (reachedTurn < 0 && lead.wayX[0] == target.x && lead.wayY[0] == target.y) reachedTurn = t;
        // Over the target the raid bombs and is sent home along its own way.
        if (reachedTarget < 0 && std::abs(gFlightPos[1].x - target.x) <= 1 && std::abs(gFlightPos[1].y - target.y) <= 1)
            reachedTarget = t;
        if (plottedAt < 0 && lead.plotNumber > 0) plottedAt = t;
        if (!turnedHome && lead.missionType != MISSION_RETURNING && gFlight[201].missionType == MISSION_CLOSE_ESCORT) {
            // The close escort keeps the lead's cell until combat makes it a high escort or the lead turns home.
            EXPECT_EQ(gFlightPos[201].x, gFlightPos[1].x) << t;
            EXPECT_EQ(gFlightPos[201].y, gFlightPos[1].y) << t;
            const int32_t gap = std::max(std::abs(gFlightPos[202].x - gFlightPos[1].x),
                                         std::abs(gFlightPos[202].y - gFlightPos[1].y));
            maxEscortGap = std::max(maxEscortGap, gap);
        }
        // A patrol that sights the raid goes for it and patrols elsewhere after.
        if (patrol.missionType == MISSION_INTERCEPT) patrolIntercepted = true;
        if (patrol.planeType > 0 && patrol.missionType == MISSION_PATROL && !patrolIntercepted) {
            const int32_t corner = patrol.wayX[0] * 10000 + patrol.wayY[0];
            if (corner != lastCorner) ++corners;
            lastCorner = corner;
            EXPECT_LE(std::abs(gFlightPos[203].x - target.x), 2);
            EXPECT_LE(std::abs(gFlightPos[203].y - target.y), 2);
        }
        if (!turnedHome && lead.missionType == MISSION_RETURNING) {
            turnedHome = true;
            RaidGoesHome();
        }
        if (!patrolSentHome && turnedHome && patrol.planeType > 0) {
            patrolSentHome = true;
            patrol.missionType = MISSION_RETURNING;
            ClearFlightWaypoints(203);
            SetCourse(203);
        }
        LandFlightsAtBase();
    }

    EXPECT_TRUE(AllRaidsComplete());
    EXPECT_LT(minutes, 600);
    EXPECT_TRUE(turnedHome);
    EXPECT_NEAR(reachedTurn, expectTurn, 3.0);
    EXPECT_NEAR(reachedTarget, expectTarget, 3.0);
    // A follower that caught up waits out one grant; how far it then falls behind
    // depends on the draws of the minute, but never more than two minutes.
    EXPECT_LE(maxEscortGap, 2 * (bomberSpeed / 60 + 1));
    EXPECT_GE(maxEscortGap, 1);
    EXPECT_GE(corners, 4);
    // Radar plotted the raid long before it reached its target, and its bombs left their marks there.
    EXPECT_GE(plottedAt, 0);
    EXPECT_LT(plottedAt, reachedTarget);
    bool marked = false;
    for (uint32_t i = 0; i < gMarkerCount; ++i)
        marked = marked || (std::abs(gMarker[i].x - target.x) <= 1 && std::abs(gMarker[i].y - target.y) <= 1);
    EXPECT_TRUE(marked);
    for (int32_t i : {1, 201, 202, 203})
        EXPECT_EQ(gFlight[i].planeType, 0) << i; // all landed
}

} // namespace
