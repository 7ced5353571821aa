// The minute's passes read flights and planes from kept lists: run inside their scopes they end
// exactly as the same passes scanning the whole tables, also after slots were typed on the way.
#include <cstring>
#include <vector>

#include "air_fixture.h"
#include "game/data/game_random.h"
#include "game/sim/air/air_combat.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/over_target.h"
#include "game/sim/air/splitting.h"

namespace {

struct Tables {
    std::vector<Flight> flights;
    std::vector<FlightPos> positions;
    std::vector<Raid> raids;
    std::vector<Plane> planes;
    uint32_t flightCount = 0;
};

Tables Snapshot() {
    Tables t;
    t.flights.assign(gFlight, gFlight + kFlightSlots);
    t.positions.assign(gFlightPos, gFlightPos + kFlightSlots);
    t.raids.assign(gRaid, gRaid + kRaidSlots);
    t.planes.assign(gPlane, gPlane + gPlaneCount);
    t.flightCount = gFlightCount;
    return t;
}

template <typename T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

void ExpectSameTables(const Tables& a, const Tables& b) {
    EXPECT_EQ(a.flightCount, b.flightCount);
    for (int32_t i = 0; i < kFlightSlots; ++i) {
        EXPECT_EQ(std::memcmp(&a.flights[i], &b.flights[i], sizeof(Flight)), 0) << "flight " << i;
        // Field by field: a position written whole leaves its padding as it finds it.
        const FlightPos &p = a.positions[i], &q = b.positions[i];
        EXPECT_TRUE(p.x == q.x && p.y == q.y && p.side == q.side && p.typeCode == q.typeCode &&
                    p.hidden == q.hidden)
            << "position " << i;
    }
    EXPECT_TRUE(SameBytes(a.raids, b.raids));
    EXPECT_TRUE(SameBytes(a.planes, b.planes));
}

class MinuteListsTest : public AirTest {
  protected:
    static constexpr int32_t kDefenders = 20, kBombers = 30, kEscorts = 31;

    void SetUp() override {
        AirTest::SetUp();
        PlaneType& fighter = Type(4, CLASS_FIGHTER, 300, 500);
        fighter.durability = 20;
        fighter.fuel = 200;
        PlaneType& bomber = Type(3, CLASS_LEVEL_BOMBER, 200, 250);
        bomber.durability = 20;
        bomber.fuel = 400;
        BasedUnit(kDefenders, 4, 1, 1, 500, 520);
        BasedUnit(kBombers, 3, 0, 2, 500, 900);
        BasedUnit(kEscorts, 4, 0, 3, 510, 900);
    }

    static Flight& InRaid(int32_t i, int32_t group, int32_t raid, int32_t x, int32_t y, int32_t n,
                          uint16_t mission = MISSION_BOMBING) {
        Flight& f = Fly(i, group, x, y, 0, n, mission);
        f.raid = static_cast<int16_t>(raid);
        return f;
    }

    static void Raid(int32_t r, uint8_t night) {
        gRaid[r].leadGroup = kBombers;
        gRaid[r].leadFlight = static_cast<int16_t>(r);
        gRaid[r].night = night;
        gRaid[r].startMinute = 400;
        gRaid[r].formUpX = 500;
        gRaid[r].formUpY = 880;
    }

    // A day raid with company at its lead's cell and off it, a night stream, an interceptor,
    // a homeward flight, a flight to be divided, and slots emptied with stale fields.
    static void World() {
        Raid(1, 0);
        InRaid(1, kBombers, 1, 400, 400, 4);
        InRaid(205, kEscorts, 1, 400, 400, 3, MISSION_CLOSE_ESCORT).fullSpeedMinutes = 3;
        InRaid(207, kEscorts, 1, 410, 400, 2, MISSION_CLOSE_ESCORT).withLead = 1;
        Raid(2, 1);
        InRaid(2, kBombers, 2, 300, 300, 2);
        InRaid(210, kBombers, 2, 300, 300, 3).moveDelay = -1;
        InRaid(212, kBombers, 2, 300, 301, 3).moveDelay = -1;
        Flight& hunter = Fly(300, kDefenders, 405, 402, 1, 2, MISSION_INTERCEPT);
        hunter.leader = 207;
        hunter.moveMode = 2;
        InRaid(320, kEscorts, 1, 450, 600, 2, MISSION_RETURNING).taskDone = 1;
        // A raid whose bombers are done and whose escort does not hold it open.
        Raid(3, 0);
        InRaid(3, kBombers, 3, 350, 350, 2).taskDone = 1;
        InRaid(215, kEscorts, 3, 350, 350, 2, MISSION_CLOSE_ESCORT);
        InRaid(330, kBombers, 1, 420, 420, 4);
        int32_t k = 0;
        ForEachChainPlane(330, [&](int32_t, Plane& p) { p.damage = static_cast<uint8_t>(k++ < 2 ? 0 : 8); });
        // Emptied: no type, stale fields a pass must not act on.
        Flight& stale = Fly(400, kEscorts, 430, 430, 0, 2, MISSION_CLOSE_ESCORT);
        stale.planeType = 0;
        stale.raid = 1;
        stale.fullSpeedMinutes = 2;
        gFlight[6].raid = 2;
        gFlight[6].missionType = MISSION_BOMBING;
        gFlight[6].moveDelay = -1;
        gFlight[6].planeCount = 2;
        // Patrols: one flying, and one whose type was taken while it kept its planes.
        Flight& patrol = Fly(420, kDefenders, 520, 520, 1, 2, MISSION_PATROL);
        patrol.patrolX = patrol.patrolY = 530;
        Flight& untyped = Fly(424, kDefenders, 540, 540, 1, 2, MISSION_PATROL);
        untyped.patrolX = untyped.patrolY = 560;
        untyped.planeType = 0;
    }

    // Slots typed after the lists were made: one handed out, one filled by a recount far up.
    static void TypeSlotsOnTheWay() {
        const int32_t j = AllocFlight();
        ASSERT_GE(j, kFirstFreeFlight);
        InRaid(j, kEscorts, 1, 400, 400, 2, MISSION_CLOSE_ESCORT).fullSpeedMinutes = 1;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t p = PlaneOf(kEscorts, PLANE_FLYING, NewPilot(kEscorts));
            gPlane[p].flight = 900;
            NotePlaneFlight(p);
        }
        gFlight[900].group = kEscorts;
        gFlight[900].raid = 1;
        gFlight[900].missionType = MISSION_RETURNING;
        gFlightPos[900] = {700, 700, 0, 0, 0};
        RecountFlight(900);
        ASSERT_EQ(gFlight[900].planeCount, 3);
    }

    static void Passes() {
        UpdateWithLeadFlags();
        RefreshFlightSpeeds();
        SpaceNightStream();
        RaidCompletionCheck();
        ReturnAndInterceptChecks();
        DivideFlightCheck();
        RefreshPatrols();
        RecountFlights();
    }

    // The passes with the tables scanned, then again from the same start inside the scope.
    Tables ScannedThenListed(Tables& scanned) {
        World();
        RandomGenerator start;
        CloneGameRandom(start);
        TypeSlotsOnTheWay();
        Passes();
        scanned = Snapshot();

        SetUp();
        World();
        gRandom.CopyStateFrom(start);
        const FlightPlaneScope planes;
        const LiveFlightScope live;
        EXPECT_NE(LiveFlightSlots(), nullptr); // made before the slots are typed
        TypeSlotsOnTheWay();
        Passes();
        return Snapshot();
    }
};

TEST_F(MinuteListsTest, MinutePassesOverTheLiveSlotsEndAsScansOfEverySlot) {
    Tables scanned;
    const Tables listed = ScannedThenListed(scanned);
    ExpectSameTables(scanned, listed);
    // The passes acted: the fixture reaches what each one does.
    EXPECT_EQ(scanned.flights[205].withLead, 1);
    EXPECT_EQ(scanned.flights[207].withLead, 0);
    EXPECT_EQ(scanned.flights[205].fullSpeedMinutes, 2);
    EXPECT_EQ(scanned.flights[400].fullSpeedMinutes, 2);
    EXPECT_GT(scanned.flights[212].moveDelay, scanned.flights[210].moveDelay);
    EXPECT_GT(scanned.flights[210].moveDelay, 0);
    EXPECT_EQ(scanned.flights[6].moveDelay, -1);
    EXPECT_EQ(scanned.flightCount, 901u);
    EXPECT_EQ(scanned.flights[420].wayX[0], 528);
    EXPECT_EQ(scanned.flights[424].wayX[0], 558);
    EXPECT_EQ(scanned.raids[1].complete, 0);
    EXPECT_EQ(scanned.raids[3].complete, 1);
    int32_t divided = 0;
    for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
        divided += scanned.flights[i].group == kBombers && i != 330 && scanned.flights[i].planeCount > 0 &&
                   scanned.flights[i].raid == 1;
    EXPECT_EQ(divided, 1);
}

TEST_F(MinuteListsTest, RecountOverTheLiveSlotsFindsTheHighestFlightOnTheMap) {
    const LiveFlightScope live;
    World();
    ASSERT_NE(LiveFlightSlots(), nullptr);
    struct Case {
        const char* what;
        void (*change)();
        uint32_t count;
    };
    const Case cases[] = {
        {"as built, a patrol without its type above the top", [] {}, 421u},
        {"filled far up", [] { TypeSlotsOnTheWay(); }, 901u},
        {"the top one leaves the map",
         [] {
             gFlightPos[900] = {-1, -1, 0, 0, 0};
         },
         421u},
        {"the top one empties", [] { gFlight[420].planeCount = 0; }, 331u},
    };
    for (const Case& c : cases) {
        c.change();
        RecountFlights();
        EXPECT_EQ(gFlightCount, c.count) << c.what;
    }
}

TEST_F(MinuteListsTest, SplittingOffUnengagedPlanesMovesThePlanesATableScanMoves) {
    // Two planes of three unengaged, one plane put in the flight by hand after its list was made
    // (told to the list, as the minute's services do) and one that left the flight.
    auto split = [] {
        Fly(300, kDefenders, 405, 402, 1, 8, MISSION_INTERCEPT);
        FlightPlaneList(300);
        int32_t k = 0;
        ForEachChainPlane(300, [&](int32_t, Plane& p) { p.engaged = k++ % 3 == 0 ? 1 : 0; });
        const int32_t late = PlaneOf(kDefenders, PLANE_FLYING, NewPilot(kDefenders));
        gPlane[late].flight = 300;
        NotePlaneFlight(late);
        gPlane[gFlight[300].firstPlane].flight = 0;
        SplitUnengagedPlanes(300);
    };
    split();
    const Tables scanned = Snapshot();
    int32_t moved = 0;
    for (uint32_t i = 1; i < gPlaneCount; ++i)
        moved += gPlane[i].flight != 300 && gPlane[i].flight != 0;
    EXPECT_EQ(moved, 6);

    SetUp();
    const FlightPlaneScope planes;
    split();
    ExpectSameTables(scanned, Snapshot());
}

} // namespace
