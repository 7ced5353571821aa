#include "game/sim/end_of_day.h"

#include "app/trace_stack.h"
#include "game/ai/alert_setting.h"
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
#include "game/sim/economy/oil.h"
#include "game/sim/economy/pilots_morale.h"
#include "game/sim/economy/production.h"
#include "game/sim/economy/type_upgrades.h"
#include "game/sim/ground/ground_fronts.h"
#include "game/sim/turn_loop.h"
#include "ui/command/map_messages.h"

void EndDay() {
    PushDStack("in EndDay%243@");
    gPaused = 0;
    int32_t minutes = 1680 - gClock;
    if (minutes > 1440) minutes = 1440;
    if (minutes < 1) minutes = 1;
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
    gPaused = gContinuousPlay && gControlMode == 3 ? 0 : 1;
    PopDStack();
}

// Processes that are not built yet keep their places in this order and
// arrive with their own rules.
void EndOfDayList() {
    EndDay();
    TallyGroupPlanes(-1);
    RebuildLocationIndex();
    RecountPlaceDefences();
    AIFlakMove43(500);
    RecountPlaceDefences();
    OilOperations();
    OilOperations();
    AddPilotReplacements();
    ClearDailyPilotCounts();
    Production();
    UpgradePlaneType();
    PlanAircraftProduction();
    AdjustMorale(1);
    ShowMessage(0, "Assigning Pilots to Planes");
    TakeOffAndLand(gMinutesLeftInDay);
    AssignPilotsToPlanes();
    ReduceTimeDelay();
    AdvanceDivisions();
    AddNewGroups();
    RefreshRosterCounts();
    AISetSectorAlerts();
    UpdateGroupNavAids();
    CounterNavigationAids();
    ShowMessage(0, "Repair Damage");
    gFuelShortfall = ConsumeOilAndFuel();
    SetMandatoryTargets();
    TakeOffAndLand(20);
    TallyGroupPlanes(-1);
}
