// Range formulas, the fuel home, the minute fuel check and keeping a day raid together.
#include "air_fixture.h"
#include "game/sim/air/fuel_range.h"

#include <cstring>
#include <vector>

#include "game/sim/air/detection.h"

namespace {

class FuelRangeTest : public AirTest {
  protected:
    // An attacker bomber unit (10, type 3) and fighter unit (12, type 4), each at a base of its own.
    static void BomberAndFighterUnits() {
        Type(3, CLASS_LEVEL_BOMBER, 300);
        Type(4, CLASS_FIGHTER, 300);
        BasedUnit(10, 3, 0, 1, 100, 100);
        BasedUnit(12, 4, 0, 3, 120, 100);
    }

    // Raid 5 of unit 10 on one straight route north of the unit's base at (100, 100): form-up 50
    // miles up, the inbound point at 250 and the outbound points at 300, 500 and 700.
    static Raid& StraightRoute() {
        Raid& r = gRaid[5];
        r.leadGroup = 10;
        r.formUpX = r.outbound3X = r.outbound2X = r.outbound1X = r.inbound1X = r.shuttleX = 100;
        r.formUpY = 150;
        r.outbound3Y = 300;
        r.outbound2Y = 500;
        r.outbound1Y = 700;
        r.inbound1Y = 250;
        return r;
    }
};

struct RangeCase {
    const char* what;
    int16_t cruise, climb;
    int32_t fuelToRadius, radiusToFuel, combat, escort;
};

TEST_F(FuelRangeTest, RangeFormulasAndTypesWhoseDataCannotBeDividedBy) {
    // Type fuel 120; radius 100 miles at 10,000 ft; escort range of 100 minutes at 10,000 ft.
    const RangeCase cases[] = {
        // v = 270 * 100 / 60 = 450, c = 5: (115 * 450 / 100) + (5 * 450 / 200) = 517 + 11.
        {"normal", 300, 2000, 528, 88 * 100 / 500 + 5, 501, 258},
        {"no climb", 300, 0, 0, 120, 0, 0},
        {"cruise at the allowance", 30, 2000, 0, 99 * 100 / 50 + 5, 0, 258},
        {"cruise below the allowance", 10, 2000, 0, 100 * 100 / 16 + 5, 0, 258},
    };
    for (const RangeCase& c : cases) {
        PlaneType& t = Type(3, CLASS_FIGHTER, c.cruise);
        t.climb = c.climb;
        EXPECT_EQ(FuelToRadius(3, 120), c.fuelToRadius) << c.what;
        EXPECT_EQ(RadiusToFuel(3, 100, 10000), c.radiusToFuel) << c.what;
        EXPECT_EQ(GetCombatRange(3, 10000), c.combat) << c.what;
        EXPECT_EQ(GetEscortRange(3, 100, 10000), c.escort) << c.what;
        EXPECT_GE(GetRealRange(3, 10000), 0) << c.what;
    }
    // A level bomber at or below the 30 mph allowance needs its full fuel for any radius.
    PlaneType& bomber = Type(4, CLASS_LEVEL_BOMBER, 30);
    EXPECT_EQ(RadiusToFuel(4, 100, 10000), bomber.fuel);
}

TEST_F(FuelRangeTest, FuelHomeFollowsTheRouteAndIgnoresMissingFlights) {
    Type(3, CLASS_LEVEL_BOMBER, 300);
    BasedUnit(10, 3, 0, 1, 100, 100);
    Fly(201, 10, 100, 200);
    Raid& r = gRaid[5];
    r.leadGroup = 10;
    r.formUpX = 100;
    r.formUpY = 150;
    gFlight[201].raid = 5;
    // Nearer the form-up point than any outbound point: base->F 50 + P->F 50 = 100 miles, k 50.
    EXPECT_EQ(FuelNeededHome(201), 27);
    // Side 1 flies straight home: 100 miles as well.
    gGroup[10].side = 1;
    EXPECT_EQ(FuelNeededHome(201), 27);
    EXPECT_EQ(FuelNeededHome(0), 0);
    EXPECT_EQ(FuelNeededHome(450), 0); // unused slot
    EXPECT_EQ(FuelNeededHome(-3), 0);
    EXPECT_EQ(FuelNeededHome(5000), 0);
    // The other services leave slot 0 and unused slots alone as well.
    gFlight[0].planeType = 3;
    gFlight[0].missionType = MISSION_BOMBING;
    for (int32_t f : {0, 450}) {
        CheckFlightFuel(f);
        SendFlightHome(f);
        ReturnRaidFlight(f);
        ReturnAlongRoute(f);
        CheckRaidLead(f);
        EXPECT_EQ(NearestBomberFlight(f), -1);
        EXPECT_EQ(gFlight[f].wayX[0], 0) << f;
    }
    EXPECT_EQ(gFlight[0].missionType, MISSION_BOMBING);
}

TEST_F(FuelRangeTest, FuelHomeRunsTheLegsOfTheWayHomeFromWhereTheFlightIs) {
    // Cruise 300: 5 minutes a mile each ten and a tenth more, plus 5.
    BomberAndFighterUnits();
    Raid& r = StraightRoute();
    struct Case {
        const char* way;
        int32_t y, shuttle, shuttleY, need;
    };
    const Case cases[] = {
        {"by the form-up point", 200, 0, 1000, 5 + 22},                        // 50 + 50
        {"by the third outbound point", 320, 0, 1000, 5 + 48},                 // 150 + 50 + 20
        {"by the second outbound point", 560, 0, 1000, 5 + 101},               // 350 + 50 + 60
        {"by the first outbound point", 800, 0, 1000, 5 + 154},                // 550 + 50 + 100
        {"shuttle raid back by the inbound point", 800, 2, 1000, 5 + 143},     // 550 + 100, not 500 + 700
        {"shuttle raid on by the third outbound point", 800, 2, 350, 5 + 121}, // 500 + 50, not 650
    };
    for (const Case& c : cases) {
        Fly(201, 10, 100, c.y).raid = 5;
        r.shuttleBase = static_cast<int16_t>(c.shuttle);
        r.shuttleY = c.shuttleY;
        EXPECT_EQ(FuelNeededHome(201), c.need) << c.way;
    }
}

TEST_F(FuelRangeTest, FuelHomeAskedAgainFollowsEveryChangeOfWhatItIsWorkedOutFrom) {
    BomberAndFighterUnits();
    Raid& r = StraightRoute();
    r.shuttleY = 350;
    gRaid[6] = r;
    gRaid[6].formUpY = 120;
    gRaid[6].outbound2X = 200;
    Fly(201, 10, 100, 600).raid = 5;
    Fly(202, 12, 400, 400).raid = 5;
    struct Change {
        const char* what;
        void (*apply)();
    };
    const Change changes[] = {
        {"flies on", [] { gFlightPos[201].y = 820; }},
        {"its base moves", [] { gLocation[1].y = 60; }},
        {"the route bends", [] { gRaid[5].outbound1X = 160; }},
        {"the raid becomes a shuttle raid", [] { gRaid[5].shuttleBase = 2; }},
        {"the shuttle point moves", [] { gRaid[5].shuttleY = 500; }},
        {"it joins another raid", [] { gFlight[201].raid = 6; }},
        {"its type is slower", [] { gPlaneType[3].cruiseSpeed = 200; }},
        {"its unit changes side", [] { gGroup[10].side = 1; }},
    };
    int32_t before = FuelNeededHome(201);
    for (const Change& c : changes) {
        c.apply();
        const int32_t again = FuelNeededHome(201);
        FuelNeededHome(202); // another flight's answer in between
        const int32_t fresh = FuelNeededHome(201);
        EXPECT_EQ(again, fresh) << c.what;
        EXPECT_NE(fresh, before) << c.what;
        before = fresh;
    }
}

TEST_F(FuelRangeTest, AFlightShortOfFuelTurnsHomeAndTheRaidReorganises) {
    BomberAndFighterUnits();
    BasedUnit(11, 3, 0, 2, 110, 100);
    Raid& r = gRaid[5];
    r.leadGroup = 10;
    r.leadFlight = 5;
    r.formUpX = 100;
    r.formUpY = 150;
    r.targetX = 100;
    r.targetY = 400;
    r.startMinute = 400;
    Fly(5, 10, 100, 300).raid = 5;
    Fly(201, 11, 101, 300).raid = 5;
    Fly(202, 12, 100, 302, 0, 1, MISSION_SWEEP).raid = 5;
    // The lead's only plane runs short: it turns home and the raid finds a new lead.
    gPlane[gFlight[5].firstPlane].fuel = 3;
    CheckFlightFuel(5);
    EXPECT_EQ(gFlight[5].missionType, MISSION_RETURNING);
    EXPECT_EQ(gFlight[5].taskDone, 1);
    CheckRaidLead(201);
    EXPECT_EQ(gFlight[201].wayX[0], r.targetX);
    EXPECT_EQ(gFlight[201].wayY[0], r.targetY);
    // The fighter follows the nearest bombing flight; with the lead still holding planes it keeps the lead
    // slot.
    EXPECT_EQ(gFlight[202].moveMode, 2);
    EXPECT_EQ(gFlight[202].leader, 201);
    EXPECT_EQ(r.leadFlight, 5);
    EXPECT_EQ(r.secondaryTarget, -1);

    // Shot down: the first unfinished bombing flight takes over the lead.
    gFlight[5].planeCount = 0;
    ReplaceRaidLead(5);
    EXPECT_EQ(r.leadFlight, 201);
}

TEST_F(FuelRangeTest, EscortsAloneDoNotKeepARaidFromCompleting) {
    BomberAndFighterUnits();
    Raid& r = gRaid[5];
    r.leadGroup = 10;
    r.leadFlight = 5;
    r.startMinute = 400;
    Fly(5, 10, 100, 300, 0, 1, MISSION_RETURNING).raid = 5;
    Fly(201, 12, 100, 300, 0, 1, MISSION_CLOSE_ESCORT).raid = 5;
    Fly(202, 12, 100, 300, 0, 1, MISSION_BOMBING).raid = 5;
    RaidCompletionCheck();
    EXPECT_EQ(r.complete, 0);
    gFlight[202].taskDone = 1;
    RaidCompletionCheck();
    EXPECT_EQ(r.complete, 1);
    // Radio activity fades by at least one each minute.
    gRadioActivity[2] = 1;
    gRadioActivity[3] = 60;
    gTimeStep = 1;
    RaidCompletionCheck();
    EXPECT_EQ(gRadioActivity[2], 0u);
    EXPECT_EQ(gRadioActivity[3], 58u);
}

TEST_F(FuelRangeTest, ACompletedRaidPhotographsItsTargetUnlessItsLeadWasReconOrOpportunity) {
    struct Case {
        const char* what;
        uint16_t leadMission;
        bool photographed;
    } cases[] = {
        {"bombing lead, task done", MISSION_BOMBING, true},
        {"recon lead", MISSION_RECON, false},
        {"target of opportunity", MISSION_BOMBING_OPPORTUNITY, false},
    };
    for (const Case& c : cases) {
        Type(3, CLASS_LEVEL_BOMBER, 300);
        BasedUnit(10, 3, 0, 1, 100, 100);
        Place(40, 5, 1, 300, 300);
        Raid& r = gRaid[5];
        r = Raid{};
        r.leadGroup = 10;
        r.leadFlight = 5;
        r.startMinute = 400;
        r.primaryTarget = 40;
        r.aimTarget = 40;
        Flight& lead = Fly(5, 10, 302, 300, 0, 1, c.leadMission);
        lead.raid = 5;
        lead.taskDone = 1;
        lead.bestSkill = 100;
        RaidCompletionCheck();
        EXPECT_EQ(r.complete, 1) << c.what;
        EXPECT_EQ(gFlight[5].photoReport[0] == 40, c.photographed) << c.what;
    }
}

// A new lead found from the minute's raid lists, with flights that joined and left the raid after the
// lists were made, does what the scan of every slot does.
TEST_F(FuelRangeTest, ANewLeadFromTheRaidListsMatchesAScanOfEverySlot) {
    BomberAndFighterUnits();
    Raid& r = gRaid[5];
    r.leadGroup = 10;
    r.formUpX = 100;
    r.formUpY = 150;
    r.targetX = 100;
    r.targetY = 400;
    auto setUp = [&]() {
        r.leadFlight = 5;
        Fly(5, 10, 100, 300).raid = 5;
        gFlight[5].planeCount = 0;
        Fly(201, 12, 100, 302, 0, 1, MISSION_SWEEP).raid = 5;
        Fly(202, 10, 100, 310).raid = 5; // leaves the raid below
        Fly(203, 12, 100, 320, 0, 1, MISSION_SWEEP).raid = 6;
        Fly(204, 10, 100, 330).raid = 6; // joins the raid below
        Fly(205, 10, 100, 340, 0, 1, MISSION_BOMBING).raid = 5;
        gFlight[205].taskDone = 1;
    };
    auto regroup = [&]() {
        gFlight[202].raid = 0;
        gFlight[204].raid = 5;
        NoteFlightRaid(204);
        gFlight[203].raid = 5;
        NoteFlightRaid(203);
    };
    setUp();
    regroup();
    ReplaceRaidLead(5);
    const std::vector<Flight> scanned(gFlight, gFlight + kFlightSlots);
    const int16_t scannedLead = r.leadFlight;
    ASSERT_EQ(scannedLead, 204);
    ASSERT_EQ(gFlight[201].leader, 204);

    setUp();
    const RaidFlightScope scope;
    ASSERT_NE(RaidFlightSlots(5), nullptr); // the lists are made before the raid changes
    regroup();
    ReplaceRaidLead(5);
    EXPECT_EQ(r.leadFlight, scannedLead);
    for (int32_t i : {5, 201, 202, 203, 204, 205}) {
        EXPECT_EQ(gFlight[i].moveMode, scanned[i].moveMode) << i;
        EXPECT_EQ(gFlight[i].leader, scanned[i].leader) << i;
        EXPECT_EQ(gFlight[i].missionType, scanned[i].missionType) << i;
        EXPECT_EQ(std::memcmp(gFlight[i].wayX, scanned[i].wayX, sizeof scanned[i].wayX), 0) << i;
    }
}

} // namespace
