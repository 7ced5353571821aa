/*
 * Runs the modal mission list: a loop that steps the map frame, turns the returned control id into
 * an action on a raid, and rebuilds the whole screen after it. The open screen's state lives on
 * the stack of MissionList and is reached through gList, because the map-click callback and the
 * builder get no pointer to it. The chosen raid is kept in the global gSelectedItem, with 0 for
 * none, and the row buttons, strip commands and path drawing all read it. Paths on the map are
 * drawn only by the actions, so a rebuild leaves them alone.
 */
#include "ui/planning/mission_list.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/ai/planning_handover.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_pick.h"
#include "ui/planning/mission_overlays.h"
#include "ui/planning/raid_planning.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kListPane = 0;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kRowStep = 14;
// A row button's id is this base plus the raid number, so raid 7 answers as 1007. The base itself
// is not a row, since raid 0 is not listed.
constexpr int32_t kFirstRowId = 1000;
constexpr int32_t kShowAllPathsId = 9;
constexpr int32_t kModifyRaidId = 22;
constexpr int32_t kCancelRaidId = 23;
constexpr uint32_t kAttackerPlanning = 3;

// Each entry holds the header's id, its label, its x and how its texts compare. The x values must
// match those AddRaidRow and PrintTarget print at, or a header stands over the wrong figures.
const SortColumn kColumns[] = {
    {50, "num", 25, SORT_NUMBER},   {51, "lead unit", 70, SORT_TEXT}, {52, "mis", 225, SORT_TEXT},
    {53, "ftr", 270, SORT_NUMBER},  {54, "bmr", 300, SORT_NUMBER},    {55, "depart", 330, SORT_TIME},
    {56, "alt", 380, SORT_NUMBER},  {57, "TOT", 430, SORT_TIME},      {58, "type", 475, SORT_TEXT},
    {59, "target", 530, SORT_TEXT},
};
constexpr int32_t kColumnCount = int32_t(sizeof kColumns / sizeof kColumns[0]);

// By the lead's plane class; 8 and above read as a fighter sweep.
const char* const kClassLabels[8] = {"FS", "BOMB", "NI", "BOMB", "BOMB", "REC", "FS", "NI"};

struct ListState {
    MapFrame frame;
    SortState sort;
    int32_t lastRaid = 0; // the highest raid listed
    bool allPaths = false;
    bool picked = false; // a map click picked something: rebuild
};
// Points into the stack frame of the running MissionList, so it is valid only while that call
// lasts. The previous value is put back on leaving.
ListState* gList = nullptr;

// Sizes above 2 use the row for size 0, which keeps the index inside the table.
int32_t TitleRow(uint32_t size) {
    static constexpr int32_t kRows[3] = {654, 529, 75};
    return kRows[size <= 2 ? size : 0];
}

// The range test on r comes first, so gRaid is not read out of bounds. Group 0 does not count as a
// lead.
bool HasLead(int32_t r) {
    return r >= 1 && r < kRaidSlots && gRaid[r].leadGroup >= 1 && IsGroupIndex(gRaid[r].leadGroup);
}

// Slot 0 is never a raid, and nothing past the table is read.
int32_t HighestListedRaid() {
    int32_t n = 0;
    // The scan runs upward and keeps the last hit. With raids 2 and 5 planned the result is 5, and
    // the list then has rows 1 to 5.
    for (int32_t r = 1; r < kRaidSlots; r++)
        if (HasLead(r) && gRaid[r].targetX > 0 && gRaid[r].targetY > 0) n = r;
    return n;
}

bool RaidChosen() {
    return HasLead(gSelectedItem);
}

const char* MissionLabel(int32_t r) {
    const Group& lead = gGroup[gRaid[r].leadGroup];
    const int32_t type = lead.planeType;
    const uint32_t cls = type >= 0 && type < kPlaneTypeSlots ? gPlaneType[type].planeClass : 0;
    const char* label = cls < 8 ? kClassLabels[cls] : "FS";
    // The order of these tests decides the label. The lead's raid role overrides its class, and a
    // night raid led by a fighter-bomber overrides both. A plane type outside the table is treated
    // as class 0, which reads "FS".
    if (lead.raidRole[0] == 1) label = "BOMB";
    if (gRaid[r].night == 1 && cls == CLASS_FIGHTER_BOMBER) label = "NI";
    return label;
}

// A valid location takes precedence over coordinates. A raid without one shows its target point
// under the target column and leaves the type column blank.
void PrintTarget(int32_t r, int32_t y) {
    const Raid& raid = gRaid[r];
    const int32_t t = raid.primaryTarget;
    if (t >= 1 && IsLocationIndex(t)) {
        const Location& l = gLocation[t];
        // A day raid on an area with rail capacity goes for its railyard.
        const char* code = "";
        // Capacity must exceed 1: an area of capacity 2 prints "RAIL" by day, while at night, or
        // with capacity 1, it prints its ordinary type code.
        if (l.type == LOC_AREA && raid.night != 1 && l.capacity > 1)
            code = "RAIL";
        else if (l.type >= 0 && l.type < kLocationTypeCount)
            code = kLocationTypeCodes[l.type];
        ListPrint(kListPane, 475, y, "%s", code);
        ListPrint(kListPane, 530, y, "%.20s", l.name);
    } else if (raid.targetX > 0 || raid.targetY > 0) {
        ListPrint(kListPane, 530, y, "%d,%d", raid.targetX, raid.targetY);
    }
}

// The number is printed before the lead is checked, so an empty slot below the highest raid still
// has its line.
void AddRaidRow(int32_t r, int32_t y) {
    ListPrint(kListPane, 25, y, "%d", r);
    if (!HasLead(r)) return;
    const Raid& raid = gRaid[r];
    const int32_t id = kFirstRowId + r;
    ListButton(kListPane, id, 50, y, kRowArt);
    ListPrint(kListPane, 70, y, "%.20s", gGroup[raid.leadGroup].name);
    char summary[kFormatLimit] = "";
    FormatRaidSummary(int16_t(r), summary);
    SetHelpText(id, "show this mission ~ %s", summary);
    if (r == gSelectedItem) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
    const int32_t fighters = CountRaidTypePlanes(r, 0), others = CountRaidTypePlanes(r, 1);
    // A raid whose planes count to nothing stops here. It keeps its button and name, so it can
    // still be chosen, but shows no times or target.
    if (fighters + others <= 0) return;
    ListPrint(kListPane, 225, y, "%.4s", MissionLabel(r));
    ListPrint(kListPane, 270, y, "%3d", fighters);
    ListPrint(kListPane, 300, y, "%3d", others);
    // The precision pads hours and minutes to two digits, so 7 and 5 print as "07:05".
    ListPrint(kListPane, 330, y, "%-2.2d:%2.2d", int32_t(raid.startHour), int32_t(raid.startMinuteOfHour));
    ListPrint(kListPane, 380, y, "%-5d", int32_t(raid.altitude));
    uint16_t hour = 0, minute = 0;
    CalcOverTargetTime(int16_t(r), &hour, &minute);
    ListPrint(kListPane, 430, y, "%-2.2d:%2.2d", int32_t(hour), int32_t(minute));
    PrintTarget(r, y);
}

void AddRaidRows(uint32_t size) {
    static constexpr EngRect kRects[3] = {{0, 560, 862, 750}, {0, 560, 862, 750}, {0, 105, 621, 740}};
    if (size < 1 || size > 2) return; // a closed tab has no room for the list
    AddSortHeaders(kColumns, kColumnCount, TitleRow(size) + 15);
    if (!OpenListPane(kListPane, kRects[size], -1)) return;
    // Rows are laid out by raid number before sorting: raid 3 starts at y 28.
    for (int32_t r = 1; r <= gList->lastRaid && r < kRaidSlots; r++)
        AddRaidRow(r, (r - 1) * kRowStep);
    // Sorting needs all the rows in the pane, and centring comes after it because a sort can move
    // the chosen row.
    SortRows(kListPane, gList->sort, kColumns, kColumnCount, kRowStep);
    ResetListPane(kListPane);
    if (gSelectedItem > 0) CentreOnControl(kListPane, kFirstRowId + gSelectedItem);
    DrawListPane(kListPane, false);
}

// Outside the attacker's planning mode neither command appears. Without a chosen raid both stay on
// the strip in colour 6 with no help text. They can still be pressed, so their handlers test
// RaidChosen again.
void AddRaidCommands() {
    if (gMenuMode != kAttackerPlanning) return;
    const bool chosen = RaidChosen();
    SetFontColor(&gFontNormal, chosen ? 5 : 6);
    AddStripButton(kCancelRaidId, 0, 0, 0, "Cancel Raid", 0, nullptr, chosen ? "cancel this mission" : "");
    AddStripButton(kModifyRaidId, 0, 16, 0, "Modify Raid", 0, nullptr, chosen ? "modify this mission" : "");
    // Back to the colour Build set, so that the strip buttons added next do not take the commands'
    // colour.
    SetFontColor(&gFontNormal, 4);
}

// Old panes, buttons and help texts are dropped before new ones are added, because the same ids
// are used again at each rebuild.
void Build() {
    ListState& s = *gList;
    CloseListPanes();
    ResetButtons(-500, 330, -1, "");
    ClearHelpTexts();
    SetPanelSize(s.frame.panelSize);
    ClampMapScroll();
    BuildMapFrame(s.frame);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    const uint32_t size = s.frame.panelSize;
    if (size <= 2) PrintAtLiteral(40, TitleRow(size), "Mission List");
    AddRaidCommands();
    AddStripButton(kShowAllPathsId, 148, 0, 0, "Show All Paths", 0, nullptr, "toggle raid paths on/off");
    AddStripExitButton("exit this menu");
    AddRaidRows(size);
    RefreshScreen();
}

void OnMapClick(int32_t mapX, int32_t mapY) {
    // The frame took the click; the pick looks at it again on the screen.
    gClickX = MapToWindowX(mapX);
    gClickY = MapToWindowY(mapY);
    // A left click is simulated just for the pick. The flag and the position are cleared
    // afterwards so that the next frame does not take it for a new click.
    gLeftClick = 1;
    MapPickRecord pick{};
    if (PickMapObject(gCurrentSide, &pick, 1, 1)) gList->picked = true;
    gLeftClick = 0;
    gClickX = gClickY = -1;
}

// Choosing a raid leaves only its own path on the map, since DrawMissionPath clears the rest. That
// is why allPaths goes back to false: the next press of the toggle draws all the paths instead of
// clearing them.
void ChooseRaid(int32_t r) {
    if (!HasLead(r)) return;
    gSelectedItem = int16_t(r);
    gList->frame.panelSize = 1;
    // The map moves only when both target coordinates are set.
    if (gRaid[r].targetX > 0 && gRaid[r].targetY > 0)
        CenterMap(gCurrentSide, 0, gRaid[r].targetX, gRaid[r].targetY);
    gList->allPaths = false;
    DrawMissionPath(int16_t(r), 0);
}

void ToggleAllPaths() {
    ListState& s = *gList;
    if (s.allPaths) {
        ClearMapBoxes();
        ClearMapLines();
        s.allPaths = false;
        return;
    }
    // A selection outside the raid table is passed as 0, which adds no extra raid to those drawn.
    DrawMissionPaths(gSelectedItem > 0 && gSelectedItem < kRaidSlots ? gSelectedItem : 0);
    s.allPaths = true;
    s.frame.panelSize = 1;
}

void CancelChosenRaid() {
    if (!RaidChosen()) return;
    CancelRaid(gSelectedItem);
    ClearMapBoxes();
    ClearMapLines();
    // The slot is free now: nothing is chosen that a second press could act on.
    gSelectedItem = 0;
}

void ModifyChosenRaid() {
    if (!RaidChosen()) return;
    // The raid and the screen mode are copied first because the planning screen works on the same
    // globals. The mode is put back afterwards.
    const int16_t r = gSelectedItem;
    const uint32_t mode = gScreenMode;
    gRaidKind = gRaid[r].raidKind;
    gReviewingMission = 1;
    switch (gRaidKind) {
    case 2:
        PlanNightRaid(r);
        break;
    case 3:
        PlanReconMission(r);
        break;
    case 4:
        PlanFighterSweep(r);
        break;
    case 5:
        PlanNightIntruder(r);
        break;
    // Raid kinds other than 2 to 5 open the day raid planner.
    default:
        PlanDayRaid(r);
        break;
    }
    gReviewingMission = 0;
    gScreenMode = mode;
    SetSideViewFlags();
    gList->frame.panelSize = 1;
    // Planning may have left the raid without a lead, in which case the selection is dropped.
    if (!RaidChosen()) gSelectedItem = 0;
}

// The flight lines stay off while the list is open, however it is left.
struct FlightLinesOff {
    // This initializer runs before the constructor's body, so the old setting is stored before the
    // body writes 0.
    int32_t saved = gPrefs.word[PREF_FLIGHT_LINES];
    FlightLinesOff() { gPrefs.word[PREF_FLIGHT_LINES] = 0; }
    ~FlightLinesOff() { gPrefs.word[PREF_FLIGHT_LINES] = saved; }
};

} // namespace

void MissionList() {
    PushDStack("in MissionList");
    ListState state;
    ListState* const outer = gList;
    gList = &state;
    {
        // The inner block ends this object's life before the closing steps below, and so restores
        // the preference on each way out of the loop.
        FlightLinesOff linesOff;
        ClearMapBoxes();
        ClearMapLines();
        gPanelSize = 1;
        gSelectedItem = 0;
        // Measured once on opening. A raid that loses its lead while the list is open keeps a row
        // with just its number.
        state.lastRaid = HighestListedRaid();
        state.frame.side = gCurrentSide;
        state.frame.panelSize = 1;
        state.frame.onMapClick = OnMapClick;
        bool rebuild = true;
        while (gScreenExit != 1) {
            if (rebuild || state.frame.rebuild || gRedrawScreen || gZoomArtChanged) {
                gZoomArtChanged = 0;
                Build();
                rebuild = false;
            }
            const int32_t id = StepMapFrame(state.frame);
            if (id == ID_ESCAPE || id == kTabCloseId) break;
            // No control was pressed. The screen is rebuilt only if a map click picked something
            // or the view zone changed, and the picked flag is used up here.
            if (id == -1) {
                rebuild = state.picked || ViewZoneChanged();
                state.picked = false;
                continue;
            }
            rebuild = true;
            // The lower bound is exclusive, so 1000 is no raid and 1001 is raid 1. Ids that match
            // nothing here go to the sort headers.
            if (id > kFirstRowId && id < kFirstRowId + kRaidSlots)
                ChooseRaid(id - kFirstRowId);
            else if (id == kShowAllPathsId)
                ToggleAllPaths();
            else if (id == kCancelRaidId)
                CancelChosenRaid();
            else if (id == kModifyRaidId)
                ModifyChosenRaid();
            else
                PickSortColumn(state.sort, kColumns, kColumnCount, id);
        }
    }
    gPanelSize = 0;
    ClearMapBoxes();
    ClearMapLines();
    CloseListPanes();
    gList = outer;
    PopDStack();
}
