// Radar sites and observers finding the attacker's flights, raid plots and their estimates.
#include <vector>

#include "game/data/game_random.h"
#include "game/sim/air/air_combat.h"
#include "target_fixture.h"
#include "tests/game/sim/sim_fixture.h"

namespace {

// Leaves the generator where the test found it: later tests of this program rely on its position.
struct KeepGenerator {
    RandomMark mark;
    KeepGenerator() { mark.Save(); }
    ~KeepGenerator() { mark.Restore(); }
    KeepGenerator(const KeepGenerator&) = delete;
    KeepGenerator& operator=(const KeepGenerator&) = delete;
};

class DetectionTest : public TargetTest {
  protected:
    static constexpr int32_t kSite = 100, kSet = 300;

    void SetUp() override {
        TargetTest::SetUp();
        Location& site = Place(kSite, LOC_RADAR, 1, 100, 100);
        site.deviceSlot[0] = kSet;
        Device& set = Dev(kSet, DEV_GROUND_RADAR, 60, 20);
        set.penetration = 1000;
        RebuildLocationIndex();
    }

    // Searches until the flight is found or the tries run out.
    static void Search(int32_t flight, int32_t tries = 400) {
        for (int32_t k = 0; k < tries && gFlight[flight].detection == 0; ++k)
            GroundSearchUnit(flight);
    }
};

TEST_F(DetectionTest, RadarReachFollowsStrengthJammingAndAltitude) {
    struct Case {
        int32_t dx;
        int16_t jam;
        uint16_t altitude;
        uint8_t found;
    } cases[] = {
        {30, 0, 10000, 1},                       // 4 planes + 2 x 20 reach 44
        {30, 50, 10000, 0},                      // jamming halves the strength: reach 24
        {20, 50, 10000, 1}, {20, 100, 10000, 0}, // jammed out
        {20, 0, 1010, 0},                      // below the lowest altitude seen at that distance (1000 + 20)
        {20, 0, 1020, 1},   {61, 0, 10000, 0}, // beyond the set's range
    };
    for (const Case& c : cases) {
        SetUp();
        gLocation[kSite].radarJam = c.jam;
        Flight& f = Fly(201, kBombers, 100 + c.dx, 100, 0, 4);
        f.altitude = c.altitude;
        Search(201);
        EXPECT_EQ(f.detection, c.found) << c.dx << " " << c.jam << " " << c.altitude;
        if (c.found != 0) {
            EXPECT_EQ(gLastDetector, kSite);
            EXPECT_EQ(f.plotNumber, 1); // a flight away from any lead makes a plot of its own
            EXPECT_EQ(f.plotStrength, 4);
        }
    }
}

TEST_F(DetectionTest, FlightOverTheSiteIsSightedNotPlotted) {
    Flight& f = Fly(201, kBombers, 100, 100, 0, 20);
    f.altitude = 0;
    gFlightPos[201].hidden = 1;
    Search(201);
    EXPECT_EQ(f.detection, 2);
    EXPECT_EQ(f.idLevel, 2);
    EXPECT_EQ(gFlightPos[201].hidden, 0);
    EXPECT_EQ(gLastDetector, kSite);
    EXPECT_EQ(f.plotNumber, 0); // sighted away from its lead: no raid number
}

TEST_F(DetectionTest, EmittingSetIsHeardEvenWhenNotDetected) {
    gLocation[kSite].radarJam = 100;
    Flight& f = Fly(201, kBombers, 130, 100, 0, 4);
    f.radarDevice = kEmittingRadarDevice;
    for (int32_t k = 0; k < 400 && f.idLevel == 0; ++k)
        GroundSearchUnit(201);
    EXPECT_EQ(f.idLevel, 1);
    EXPECT_EQ(f.detection, 0);
    EXPECT_EQ(gDeviceUseCount[kSet], 1);
}

// A flight not yet detected is watched by the defender's places in a band of 300 cells about it:
// from 300 west to 299 east, and within 299 north and south.
TEST_F(DetectionTest, ObserversWatchABandAboutTheFlight) {
    constexpr int32_t kObserver = 120;
    struct Case {
        int32_t dx, dy;
        uint8_t found;
    } cases[] = {
        {0, 299, 2}, {0, -299, 2}, {0, 300, 0}, {0, -300, 0}, {-300, 0, 2}, {299, 0, 2}, {300, 0, 0},
    };
    gDaylight = 100;
    for (const Case& c : cases) {
        SetUp();
        // Far from the radar site; the observer's size lets it see past the band.
        Location& seer = Place(kObserver, LOC_AREA, 1, static_cast<int16_t>(1000 + c.dx),
                               static_cast<int16_t>(1000 + c.dy));
        seer.size = 30000;
        RebuildLocationIndex();
        Flight& f = Fly(201, kBombers, 1000, 1000, 0, 20);
        f.altitude = 0;
        Search(201);
        EXPECT_EQ(f.detection, c.found) << c.dx << " " << c.dy;
    }
}

TEST_F(DetectionTest, DefenderIdentifiedAndHomewardFlightsAreNotSearched) {
    Flight& d = Fly(201, kBombers, 130, 100, 1, 4);
    Flight& a = Fly(202, kBombers, 130, 100, 0, 4);
    a.idLevel = 2;
    Flight& h = Fly(203, kBombers, 130, 100, 0, 4);
    h.homeAirspace = 1;
    for (int32_t k = 0; k < 200; ++k)
        for (int32_t i : {201, 202, 203})
            GroundSearchUnit(i);
    EXPECT_EQ(d.detection + a.detection + h.detection, 0);
}

TEST_F(DetectionTest, RaidFlightsMergeIntoTheLeadPlot) {
    RaidOf(1, kBombers, 500, 500, 0);
    Flight& lead = Fly(1, kBombers, 130, 100, 0, 6);
    lead.raid = 1;
    lead.withLead = 1;
    lead.detection = 1;
    Flight& escort = Fly(201, kFighters, 130, 100, 0, 4);
    escort.raid = 1;
    escort.withLead = 1;
    escort.detection = 2;
    gFlightPos[1].hidden = gFlightPos[201].hidden = 0;
    gLastDetector = kSite;
    gControlMode = 1; // a computer defender: no announcement, which would show the escort again
    ReportRaidDetection(1, 201);
    EXPECT_EQ(lead.plotStrength, 10);
    EXPECT_EQ(lead.plotNumber, 1);
    EXPECT_EQ(escort.plotNumber, 0);
    EXPECT_EQ(lead.detection, 2);
    EXPECT_EQ(gFlightPos[201].hidden, 1);
    EXPECT_EQ(gFlightPos[1].hidden, 0);
    EXPECT_EQ(escort.estAltitude, lead.estAltitude);
    ReportRaidDetection(1, 1);
    EXPECT_EQ(gDetectedRaidNo, 1); // one plot, one number
}

TEST_F(DetectionTest, RaidZeroAndUnusedRaidsCountAsNone) {
    // Slot 0 and a freed slot may hold stale lead numbers; their flights are never touched.
    gRaid[0].leadFlight = 5;
    gRaid[0].leadGroup = kBombers;
    gRaid[7].leadFlight = 6;
    gRaid[7].leadGroup = 0;
    Fly(5, kBombers, 130, 100, 0, 3).withLead = 1;
    Fly(6, kBombers, 130, 100, 0, 3).withLead = 1;
    for (int32_t raid : {0, 7, -3, 900}) {
        Flight& f = Fly(201, kBombers, 130, 100, 0, 4);
        f.raid = static_cast<int16_t>(raid);
        f.detection = 1;
        ReportRaidDetection(raid, 201);
        EXPECT_GT(f.plotNumber, 0) << raid;
        EXPECT_EQ(f.plotStrength, 4) << raid;
        f.detection = 0;
        f.plotNumber = 0;
        Search(201);
        EXPECT_EQ(f.detection, 1) << raid;
    }
    EXPECT_EQ(gFlight[5].plotStrength + gFlight[6].plotStrength, 0);
    EXPECT_EQ(gFlight[5].plotNumber + gFlight[6].plotNumber, 0);
}

TEST_F(DetectionTest, EstimatesStayWithinTheirBands) {
    Flight& f = Fly(201, kBombers, 130, 100, 0, 1);
    f.speed = 200;
    for (int32_t k = 0; k < 300; ++k) {
        f.detection = 1;
        f.plotStrength = 100;
        f.altitude = 12000;
        EstimatePlot(201);
        EXPECT_GE(f.estStrength, 50);
        EXPECT_LE(f.estStrength, 200);
        EXPECT_EQ(f.estStrength % (f.estStrength > 99 ? 50 : 25), 0);
        EXPECT_EQ(f.estSpeed % 20, 0);
        EXPECT_GE(f.estSpeed, 140);
        EXPECT_LE(f.estSpeed, 260);
        EXPECT_EQ(f.estAltitude % 1000, 0);
        f.detection = 2;
        f.plotStrength = 4;
        f.altitude = 0;
        EstimatePlot(201);
        EXPECT_GE(f.estStrength, 4);
        EXPECT_LE(f.estStrength, 7);
        EXPECT_EQ(f.estAltitude, 1000); // an exact thousand goes up
    }
}

TEST_F(DetectionTest, LateWarRadarShowsSmallBomberPlotsLarger) {
    gGameSelect = 1;
    Flight& f = Fly(201, kBombers, 130, 100, 0, 1);
    f.detection = 1;
    f.plotStrength = 2;
    EstimatePlot(201);
    EXPECT_GE(f.estStrength, 27); // 2..7 plus 25
    EXPECT_LE(f.estStrength, 32);
}

TEST_F(DetectionTest, CloudLayerRule) {
    gZoneCloudBase[0] = 5000;
    gZoneCloudCover[0] = 30; // the layer is 3000 ft deep
    EXPECT_EQ(LayerCloud(30, 10, 10, 4999), 0);
    EXPECT_EQ(LayerCloud(30, 10, 10, 7999), 120);
    EXPECT_EQ(LayerCloud(30, 10, 10, 8000), 30);
}

// The search reads the cloud only when a test needs it; it must be what the immediate look gives,
// after the same draw, and be read again where the flight has moved off the remembered cell.
TEST_F(DetectionTest, DeferredCloudLookMatchesTheImmediateOne) {
    const KeepGenerator keep;
    std::memset(gCloudCell, 0, sizeof gCloudCell);
    std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
    CloudCell& c = gCloudCell[0][0];
    c.x = 100;
    c.y = 100;
    c.cover = 20;
    c.imageId = kCloudImageId;
    gZoneCloudCount[0] = 1;
    ForgetCloudCells();
    gZoneCloudBase[0] = 5000;
    gZoneCloudCover[0] = 30;
    Flight& f = Fly(201, kBombers, 100, 100, 0, 1);
    for (const int16_t daylight : {0, 100}) {
        for (const uint16_t altitude : {4000, 6000, 9000}) {
            gDaylight = daylight;
            f.altitude = altitude;
            for (int32_t k = 0; k < 20; ++k) { // by night both of the draw's outcomes
                RandomMark mark;
                mark.Save();
                const int32_t now = FlightCloudValue(201);
                const int32_t next = Random(1000000);
                mark.Restore();
                CellCover cell{100, 100};
                const bool pointLook = DrawPointCoverLook();
                EXPECT_EQ(LookCloud(201, pointLook, cell), now) << daylight << " " << altitude;
                EXPECT_EQ(Random(1000000), next);
            }
        }
    }
    gDaylight = 100;
    CellCover cell{100, 100};
    EXPECT_GT(cell.Get(), 0);
    gFlightPos[201].x = 160; // clear sky
    EXPECT_EQ(LookCloud(201, true, cell), 0);
}

// During the minute's movement a raid's flights come from lists built on first use: flights that
// join the raid afterwards (told, or copied from a member by a split) count, flights that leave do not.
TEST_F(DetectionTest, RaidPlotInsideTheMinuteFollowsFlightsJoiningAndLeaving) {
    const KeepGenerator keep;
    RaidOf(1, kBombers, 500, 500, 0);
    const auto member = [](int32_t i, int32_t n) -> Flight& {
        Flight& f = Fly(i, kBombers, 130, 100, 0, n);
        f.raid = 1;
        f.withLead = 1;
        f.detection = 1;
        return f;
    };
    Flight& lead = member(1, 6);
    Flight& escort = member(201, 8);
    gControlMode = 1;
    const RaidFlightScope scope;
    ReportRaidDetection(1, 1);
    EXPECT_EQ(lead.plotStrength, 14);

    Flight& joined = member(203, 3);
    NoteFlightRaid(203);
    ReportRaidDetection(1, 1);
    EXPECT_EQ(lead.plotStrength, 17);

    // A flight told of its raid before it is put with the lead, as a launch does, counts once it is.
    Flight& late = member(205, 2);
    late.withLead = 0;
    NoteFlightRaid(205);
    late.withLead = 1;
    ReportRaidDetection(1, 1);
    EXPECT_EQ(lead.plotStrength, 19);
    late.withLead = 0; // falls behind
    ReportRaidDetection(1, 1);
    EXPECT_EQ(lead.plotStrength, 17);

    ForEachChainPlane(201, [](int32_t, Plane& p) { p.engaged = 1; });
    gPlane[escort.firstPlane].engaged = 0; // the split copies the flight with its raid
    gPlane[gPlane[escort.firstPlane].nextPlane].engaged = 0;
    SplitUnengagedPlanes(201);
    ASSERT_EQ(escort.planeCount, 6);
    ReportRaidDetection(1, 1);
    EXPECT_EQ(lead.plotStrength, 17);

    joined.raid = 0;
    ReportRaidDetection(1, 1);
    EXPECT_EQ(lead.plotStrength, 14);
}

// The slots a walk of NextRaidFlightSlot meets that are in the raid, against a scan.
std::vector<int32_t> WalkedRaidFlights(int32_t raid) {
    std::vector<int32_t> v;
    for (int32_t i = NextRaidFlightSlot(raid, -1); i < kFlightSlots; i = NextRaidFlightSlot(raid, i))
        if (gFlight[i].raid == raid) v.push_back(i);
    return v;
}

std::vector<int32_t> ScannedRaidFlights(int32_t raid) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < kFlightSlots; ++i)
        if (gFlight[i].raid == raid) v.push_back(i);
    return v;
}

TEST_F(DetectionTest, RaidFlightWalkMeetsTheFlightsAScanMeets) {
    for (const int32_t i : {1, 201, 205, 330})
        gFlight[i].raid = 1;
    gFlight[202].raid = 2;
    EXPECT_EQ(NextRaidFlightSlot(1, 41), 42); // no scope: every slot
    const RaidFlightScope scope;
    EXPECT_EQ(WalkedRaidFlights(1), ScannedRaidFlights(1));
    EXPECT_EQ(NextRaidFlightSlot(0, 41), 42); // raid 0 keeps no list
    EXPECT_EQ(NextRaidFlightSlot(1, kFlightSlots - 1), kFlightSlots);

    gFlight[400].raid = 1; // joined and told
    NoteFlightRaid(400);
    gFlight[205].raid = 0; // left
    gFlight[202].raid = 1;
    NoteFlightRaid(202);
    EXPECT_EQ(WalkedRaidFlights(1), ScannedRaidFlights(1));
    EXPECT_EQ(WalkedRaidFlights(2), ScannedRaidFlights(2));

    // A flight that joins above the walk's place is met on the same walk.
    std::vector<int32_t> met;
    for (int32_t i = NextRaidFlightSlot(1, -1); i < kFlightSlots; i = NextRaidFlightSlot(1, i)) {
        if (gFlight[i].raid != 1) continue;
        met.push_back(i);
        if (i != 201) continue;
        gFlight[777].raid = 1;
        NoteFlightRaid(777);
    }
    EXPECT_EQ(met, ScannedRaidFlights(1));
}

} // namespace
