#include "game/sim/air/movement_pass.h"

#include "app/trace_stack.h"
#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/air_search.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/attrition.h"
#include "game/sim/air/balloons.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flak.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/jamming.h"
#include "game/sim/air/over_target.h"
#include "game/sim/air/raid_launch.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/air/splitting.h"
#include "game/sim/calendar.h"
#include "game/sim/day_cycle.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

int16_t gTimeStep = 1;
FlightHeading gFlightHeading[1000];
uint8_t gPassMoved;
uint8_t gMapMoved;

namespace {

constexpr int32_t kPrefMovementDisplay = 19;

uint32_t FlightBound() {
    return gFlightCount < static_cast<uint32_t>(kFlightSlots) ? gFlightCount : kFlightSlots;
}

bool OnMap(int32_t flight) {
    return gFlightPos[flight].x > 0 && gFlightPos[flight].y > 0;
}

bool AtLegEnd(int32_t flight) {
    return gFlightPos[flight].x == gFlight[flight].legEndX && gFlightPos[flight].y == gFlight[flight].legEndY;
}

// A leg is stepped along many times: its heading, which depends on the leg's extent alone, is
// worked out once for each flight and extent.
int32_t LegHeading(int32_t flight, const Flight& f) {
    struct Known {
        int32_t dx = 0, dy = 0, heading = 0;
        bool known = false;
    };
    static Known known[kFlightSlots];
    const int32_t dx = f.legEndX - f.legStartX, dy = f.legEndY - f.legStartY;
    Known& k = known[flight];
    if (!k.known || k.dx != dx || k.dy != dy)
        k = {dx, dy, GetHeading(f.legStartX, f.legStartY, f.legEndX, f.legEndY), true};
    return k.heading;
}

// The flight whose start and end of the tick lie farthest apart; kNoFlight when none moved.
int32_t FarthestMover() {
    int32_t best = kNoFlight, bestDistance = 0;
    for (int32_t i = 0; i < kFlightSlots; ++i) {
        if (gFlight[i].planeType < 1) continue;
        const FlightPos& a = gFlightPosPrev[i];
        const FlightPos& b = gFlightPos[i];
        gFlightHeading[i].heading = GetHeading(a.x, a.y, b.x, b.y);
        const int32_t d = MapDistanceRaw(a.x, a.y, b.x, b.y);
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

void MoveAll() {
    PushDStack("In MoveAll%4503@");
    const RaidFlightScope raidFlights;
    const LiveFlightScope liveFlights;
    const AirspaceScope airspace;
    const int32_t n = static_cast<int32_t>(FlightBound());
    SlotWalk granted(LiveFlightSlots());
    for (int32_t i = granted.Next(-1); i < n; i = granted.Next(i)) {
        if (gFlight[i].planeType < 1) continue;
        GrantMovePoints(i, gTimeStep);
        gFlightPosPrev[i] = gFlightPos[i];
    }
    // Input is polled once a walk of the flights (a walk takes well under the poll interval) and
    // after every step of a flight (UnitMoveList).
    PollInputTick();

    gMapMoved = 0;
    const int32_t maxPasses = 8 * gTimeStep;
    int32_t passes = 0;
    do {
        gPassMoved = 0;
        SlotWalk leads(LiveFlightSlots());
        for (int32_t i = leads.Next(-1); i < kFlightSlots; i = leads.Next(i)) {
            if (gFlight[i].planeType < 1 || !OnMap(i)) continue;
            StepFlight(i, 0);
        }
        PollInputTick();
        SlotWalk followers(LiveFlightSlots());
        for (int32_t i = followers.Next(-1); i < kFlightSlots; i = followers.Next(i)) {
            if (gFlight[i].planeType < 1 || !OnMap(i)) continue;
            CheckInterceptTarget(i);
            StepFlight(i, 1);
        }
        PollInputTick();
        ++passes;
    } while (gPassMoved != 0 && passes < maxPasses);

    if (gPrefs.word[kPrefMovementDisplay] != 0 && gMapMoved != 0) DrawMap(gCurrentSide, 1, FarthestMover());
    gMapMoved = 0;
    PopDStack();
}

namespace {

// One step along the leg, out of line from StepFlight's tests that most flights of a pass fail.
[[gnu::noinline]] void StepAlongLeg(int32_t flight) {
    Flight& f = gFlight[flight];
    FlightPos& pos = gFlightPos[flight];
    f.movePoints -= f.stepCost;
    const int32_t n = LinePointCount(f.legStartX, f.legStartY, f.legEndX, f.legEndY);
    gFlightHeading[flight].heading = LegHeading(flight, f);
    if (n < 1) {
        f.legStartX = pos.x;
        f.legStartY = pos.y;
    } else {
        int32_t x = pos.x, y = pos.y;
        PickNextCell(flight, n, &x, &y);
        AirCombatCheck(flight);
        pos.x = x;
        pos.y = y;
        UnitMoveList(flight);
        gMapMoved = 1;
        ArriveAtLegEnd(flight);
        MoveLeadCompanions(flight);
    }
    if (f.movePoints >= f.stepCost && !AtLegEnd(flight)) gPassMoved = 1;
}

} // namespace

void StepFlight(int32_t flight, uint8_t followers) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    if (gFlightPos[flight].x < 0) return;
    if (followers != 0) {
        if (f.moveMode != 2) return;
        SetCourse(flight);
    } else if (f.moveMode == 2) {
        return;
    }
    if (f.movePoints < f.stepCost || AtLegEnd(flight)) return;
    StepAlongLeg(flight);
}

void MoveLeadCompanions(int32_t flight) {
    if (flight < 0 || flight >= kRaidSlots) return;
    const Flight& lead = gFlight[flight];
    // A lead that left the map takes nobody with it.
    if (!OnMap(flight)) return;
    // The lead's raid is read again for each step: a raid changed on the way is followed from there.
    int32_t raid = lead.raid;
    SlotWalk walk(RaidFlightSlots(raid));
    auto next = [&](int32_t after) {
        if (lead.raid != raid) {
            raid = lead.raid;
            walk = SlotWalk(RaidFlightSlots(raid));
        }
        return walk.Next(after);
    };
    for (int32_t i = next(kRaidSlots - 1); i < kFlightSlots; i = next(i)) {
        Flight& c = gFlight[i];
        if (c.raid != lead.raid || c.planeCount < 1 || c.withLead != 1 || c.leader != flight ||
            c.missionType == MISSION_HIGH_ESCORT)
            continue;
        AirCombatCheck(i);
        gFlightPos[i].x = gFlightPos[flight].x;
        gFlightPos[i].y = gFlightPos[flight].y;
        gFlightHeading[i] = gFlightHeading[flight];
        UnitMoveList(i);
        c.movePoints = lead.movePoints;
    }
}

void ArriveAtLegEnd(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const FlightPos& pos = gFlightPos[flight];
    if (!AtLegEnd(flight) || f.moveMode != 1) return;

    f.legStartX = pos.x;
    f.legStartY = pos.y;
    RemoveWaypoint(flight, 0);
    if ((f.missionType == MISSION_BOMBING_OPPORTUNITY || f.missionType == MISSION_RETURNING) &&
        IsAttackerAirspace(pos.x, pos.y))
        SendFlightHome(flight);
    if (f.wayX[0] > 0) {
        SetCourse(flight);
        return;
    }
    if (f.missionType != MISSION_PATROL) {
        f.moveMode = 1;
        f.missionType = MISSION_RETURNING;
        if (!IsGroupIndex(f.group) || !IsLocationIndex(gGroup[f.group].base)) {
            ShowMessage(1, "%.20s has bad data%4504@", IsGroupIndex(f.group) ? gGroup[f.group].name : "");
            return;
        }
        const Location& base = gLocation[gGroup[f.group].base];
        ClearFlightWaypoints(flight);
        AddWaypoint(flight, base.x, base.y);
        GrantMovePoints(flight, gTimeStep);
        StepFlight(flight, 0);
        if (pos.side == 0 && flight < kRaidSlots) RaidFlightsGoHome(f.raid);
        return;
    }
    if (f.patrolX > 0 && f.patrolY > 0) LayPatrolSquare(flight, 2);
}

void UnitMoveList(int32_t flight) {
    PushDStack("In UnitMoveList%4473@");
    // Each service leaves the trace stack as deep as it found it: the top entry is named in place.
    const char** top = &gDStack[gDStackDepth - 1];
    *top = "in SpreadFlight%4474@";
    SpreadFlight(flight);
    StreamPathfinders(flight);
    StreamIntruders(flight);
    *top = "in GroundSearchUnit%4475@";
    GroundSearchUnit(flight);
    *top = "in FlakAttackUnit%4476@";
    FlakAttackUnit(flight);
    *top = "in BalloonAttackUnit%4477@";
    BalloonAttackUnit(flight);
    *top = "in AirSearchUnit%4478@";
    AirSearchUnit(flight);
    *top = "in SearchForMarkers%4479@";
    SearchForMarkers(flight);
    *top = "in OverTargetCheck%4480@";
    OverTargetCheck(flight);
    *top = "in AirCombatCheck%4481@";
    AirCombatCheck(flight);
    *top = "in CheckStraffTarget%4482@";
    CheckStraffTarget(flight);
    CheckTargetOfOpportunity(flight);
    *top = "in LeadFlightCheck%4483@";
    EndStepLinksAndUpkeep(flight);
    // One poll a step: a step takes microseconds, far below the poll interval, and no service of
    // the list reads the input.
    PollInputTick();
    PopDStack();
}

void MinuteStep() {
    // The minute's passes over the flights read the live slots from one list: every service that
    // types a slot on the way hands it out or recounts it, and both tell the list.
    const LiveFlightScope liveFlights;
    SkipIdleTime();
    DriftClouds(gTimeStep);
    PollInputTick();
    ClearMapBoxes();
    LaunchDueRaids();
    SpaceNightStream();
    PollInputTick();
    AirborneMinute();
    DivideFlightCheck();
    PollInputTick();
    FlightMinuteChecks();
    UpdateAlertStates();
    PollInputTick();
    TakeOffAndLand(gTimeStep);
    UpdateMapCells(gTimeStep);
    PollInputTick();
    RecoverLocations(gTimeStep);
    {
        // From the return checks to the interceptions no pass touches a place: the airfields are
        // checked against the kept grid once for all of them.
        const AirspaceScope airspace;
        ReturnAndInterceptChecks();
        PollInputTick();
        RaidCompletionCheck();
        RefreshFlightSpeeds();
        PollInputTick();
        RefreshRaidSpeeds();
        UpdateWithLeadFlags();
        PollInputTick();
        ComputeDaylight();
        RefreshPatrols();
        PollInputTick();
        AIInterceptRaids();
    }
    AIScramble();
    PollInputTick();
    ApplyJamming();

    gClock = static_cast<int16_t>(gClock + gTimeStep);
    gMinute = static_cast<int16_t>(gMinute + gTimeStep);
    if (gMinute > 59) {
        gMinute = static_cast<int16_t>(gMinute - 60);
        gHour = static_cast<int16_t>(gHour + 1);
        if (gHour > 23) gHour = 0;
        AddScore();
        PollInputTick();
    }
}

void FlightMinuteChecks() {
    const int32_t visibleLeads = CountVisibleRaidLeads();
    const uint32_t n = FlightBound();
    for (uint32_t u = 0; u < n; ++u) {
        const int32_t i = static_cast<int32_t>(u);
        Flight& f = gFlight[i];
        if (f.planeCount > 0) f.minutesAloft = static_cast<uint16_t>(f.minutesAloft + gTimeStep);
        if (AtLegEnd(i) && f.moveMode == 1) ArriveAtLegEnd(i);
        if (f.detection > 1) f.detection = static_cast<uint8_t>(f.detection - 1);
        if (f.planeCount <= 0) continue;
        const bool quietNight = gRadioActivity[0] == 0 && gRadioActivity[3] == 0 && gRadioActivity[4] == 0 &&
                                gRadioActivity[5] == 0 && gDaylight < 50 && visibleLeads == 0;
        if (f.missionType == MISSION_PATROL && quietNight)
            SendFlightHome(i);
        else if (f.missionType != MISSION_RETURNING)
            CheckFlightFuel(i);
    }
}

int32_t CountVisibleRaidLeads() {
    int32_t n = 0;
    for (int32_t i = 0; i < kRaidSlots; ++i)
        n += gFlight[i].planeCount > 0 && gFlight[i].planeType > 0 && gFlightPos[i].hidden == 0;
    return n;
}
