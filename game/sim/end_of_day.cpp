/*
 * Closes the game day by running a fixed table of named steps. EndOfDayList walks the table from
 * top to bottom, calling the optional hook and then the step. EndDay comes first: it plays out the
 * remaining minutes and stores their number in gMinutesLeftInDay, which a later airfield sweep
 * reads. The small wrapper functions give services that take arguments or return a value the plain
 * signature the table needs. The steps communicate through global game state, so moving a row
 * changes what the later ones see.
 */
#include "game/sim/end_of_day.h"

#include "app/trace_stack.h"
#include "game/ai/air_unit_moves.h"
#include "game/ai/alert_setting.h"
#include "game/ai/factory_moves.h"
#include "game/ai/flak_moves.h"
#include "game/ai/mandatory_targets.h"
#include "game/ai/new_groups.h"
#include "game/ai/production_planning.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/control_mode.h"
#include "game/sim/day_cycle.h"
#include "game/sim/economy/daily_countdowns.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/economy/defender_moves.h"
#include "game/sim/economy/repair.h"
#include "game/sim/economy/refits.h"
#include "game/sim/economy/oil.h"
#include "game/sim/economy/pilots_morale.h"
#include "game/sim/economy/production.h"
#include "game/sim/economy/type_upgrades.h"
#include "game/sim/ground/ground_fronts.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

void EndDay() {
    PushDStack("in EndDay%243@");
    gPaused = 0;
    // The remainder is held between 1 and 1440. A clock of 600 leaves 1080 minutes, 200 gives 1480
    // and is cut to 1440, and 1700 gives -20 and is raised to 1.
    int32_t minutes = 1680 - gClock;
    if (minutes > 1440) minutes = 1440;
    if (minutes < 1) minutes = 1;
    // Must be set before AirfieldSweepForTheRestOfTheDay runs; the limits above guarantee that it
    // fits 16 bits.
    gMinutesLeftInDay = static_cast<uint16_t>(minutes);
    RecoverLocations(minutes);
    UpdateMapCells(minutes);
    ApplyMarkerDamage();
    for (uint32_t& r : gRadioActivity)
        r = 0;
    for (Location& l : gLocation)
        l.targeted = 0;
    const uint16_t operations = gYear >= 43 ? 500 : 100;
    gOperationsLeft[0] = gOperationsLeft[1] = operations;
    // The pause lifted at the top comes back here, unless continuous play is on and the control
    // mode is 3.
    gPaused = gContinuousPlay && gControlMode == 3 ? 0 : 1;
    PopDStack();
}

namespace {

void AssigningPilotsNotice() {
    ShowMessage(0, "Assigning Pilots to Planes");
}
void RepairNotice() {
    ShowMessage(0, "Repair Damage");
}
void TallyAllGroups() {
    TallyGroupPlanes(-1);
}
void FlakMovesOf43() {
    AIFlakMove43(500);
}
void AdjustMoraleWithMessages() {
    AdjustMorale(1);
}
void AirfieldSweepForTheRestOfTheDay() {
    // The minutes are read when the step runs, not when the table is built, so this sees the value
    // EndDay has just stored.
    TakeOffAndLand(gMinutesLeftInDay);
}
// The table discards results, so this wrapper is what preserves the shortfall for later use.
void FuelUse() {
    gFuelShortfall = ConsumeOilAndFuel();
}
void AirfieldSweepOfTwentyMinutes() {
    TakeOffAndLand(20);
}

// Each process decides for itself whether it applies to the running game or
// to the computer's side; the list has no conditions.
constexpr EndOfDayStep kEndOfDaySteps[] = {
    {"EndDay", EndDay},
    {"FoldEmptyDetachments", FoldEmptyDetachments},
    {"TallyGroupPlanes", TallyAllGroups},
    {"RebuildLocationIndex", RebuildLocationIndex},
    {"RecountPlaceDefences", RecountPlaceDefences},
    {"AIMoveAirUnits", AIMoveAirUnits},
    {"AIMoveLuftwaffeUnits", AIMoveLuftwaffeUnits},
    {"AIFlakMove43", FlakMovesOf43},
    {"AIGarrisonBases", AIGarrisonBases},
    {"RecountPlaceDefences", RecountPlaceDefences},
    {"ReassignCommandZones", ReassignCommandZones},
    {"FighterAdvance", FighterAdvance},
    {"OilOperations", OilOperations},
    {"OilOperations", OilOperations},
    {"AddPilotReplacements", AddPilotReplacements},
    {"ClearDailyPilotCounts", ClearDailyPilotCounts},
    {"Production", Production},
    {"GrowFactories", GrowFactories},
    {"UpgradePlaneType", UpgradePlaneType},
    {"PlanAircraftProduction", PlanAircraftProduction},
    {"RefitAircraft", RefitAircraft},
    {"AdjustMorale", AdjustMoraleWithMessages},
    {"ShowMessage", AssigningPilotsNotice},
    {"TakeOffAndLand", AirfieldSweepForTheRestOfTheDay},
    {"AssignPilotsToPlanes", AssignPilotsToPlanes},
    {"MoveFactory", MoveFactory},
    {"AlliedAdvance", AlliedAdvance},
    {"ReduceTimeDelay", ReduceTimeDelay},
    {"AlliedAssaults", AlliedAssaults},
    {"ClearOccupiedMarks", ClearOccupiedMarks},
    {"DivisionSupply", DivisionSupply},
    {"RetreatDivisions", RetreatDivisions},
    {"ClearOccupiedMarks", ClearOccupiedMarks},
    {"AdvanceDivisions", AdvanceDivisions},
    {"AddNewTroops", AddNewTroops},
    {"AddNewGroups", AddNewGroups},
    {"RefreshRosterCounts", RefreshRosterCounts},
    {"AISetSectorAlerts", AISetSectorAlerts},
    {"UpdateGroupNavAids", UpdateGroupNavAids},
    {"CounterNavigationAids", CounterNavigationAids},
    {"ShowMessage", RepairNotice},
    {"RepairDamage", RepairDamage},
    {"ConsumeOilAndFuel", FuelUse},
    {"SetMandatoryTargets", SetMandatoryTargets},
    {"TakeOffAndLand", AirfieldSweepOfTwentyMinutes},
    {"TallyGroupPlanes", TallyAllGroups},
};

} // namespace

// Without an initialiser a global pointer starts as null, so no hook runs until one is assigned.
void (*gEndOfDayStepHook)(const char* name);

// The count is computed from the table itself and follows any row added or removed. The returned
// rows are static and read-only, and count must point to valid storage.
const EndOfDayStep* EndOfDaySteps(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kEndOfDaySteps / sizeof kEndOfDaySteps[0]);
    return kEndOfDaySteps;
}

void EndOfDayList() {
    for (const EndOfDayStep& step : kEndOfDaySteps) {
        // The hook is read afresh for each row, so one assigned or cleared during a step takes
        // effect from the next row. Steps return nothing and cannot stop the list.
        if (gEndOfDayStepHook) gEndOfDayStepHook(step.name);
        step.run();
    }
}
