/*
 * Runs the screen on which units are picked to patrol one map point, and launches them once it
 * closes. AssignPatrolMenu gathers the candidate rows once and then loops: StepListScreen draws
 * through Build and returns a control id, whose range decides what happens. Build and its helpers
 * take no screen argument but reach the open screen through gState, which must be set before they
 * run. Picks are written straight into gGroup by moving planes between the ready and assigned
 * counts, and flights are made from those counts only after the loop.
 */
#include "ui/action/patrol_assignment_menu.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/turn_loop.h"
#include "ui/action/defender_orders.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "game/ai/patrol_assignment.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kPane = 0;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kRowStep = 14;
// A row control's id is one of these bases plus the group number, and the loop subtracts the base
// to get the group back. Group 37 has 137 for its row, 10137 for its launch button and 20037 for
// its base. The ranges must not meet each other, the altitude ids 40 to 45 or the column ids 50 to
// 61.
constexpr int32_t kRowId = 100, kLaunchId = 10100, kBaseId = 20000;

// The third value is the x at which AddRow prints the same column, so a column has to be moved in
// both places.
const SortColumn kColumns[] = {
    {50, "unit", 50, SORT_TEXT, "sort by unit name"},
    {51, "doc", 245, SORT_TEXT, "sort by attack doctrine"},
    {52, "aircraft", 277, SORT_TEXT, "sort by aircraft typer"},
    {53, "ready", 385, SORT_NUMBER, "sort by ready aircraft"},
    {60, "ass", 425, SORT_NUMBER, "sort by aircraft already assigned to raid"},
    {54, "exp", 455, SORT_NUMBER, "sort by unit experience"},
    {55, "mor", 485, SORT_NUMBER, "sort by unit morale"},
    {61, "fat", 520, SORT_NUMBER, "sort by unit fatigue"},
    {56, "rg", 548, SORT_NUMBER, "sort by range from target"},
    {57, "del", 580, SORT_NUMBER, "sort by delay before takeoff"},
    {58, "alt", 615, SORT_NUMBER, "sort by patrol altitude"},
    {59, "base", 675, SORT_TEXT, "sort by base"},
};
constexpr int32_t kColumnCount = int32_t(sizeof kColumns / sizeof kColumns[0]);

struct AltitudeButton {
    int32_t id, x;
    const char* label;
    const char* help;
};
// The ids must stay within 40 to 45, the range AssignPatrolMenu passes on to StepPatrolAltitude.
const AltitudeButton kAltitudeButtons[] = {
    {45, 592, "5", "set altitude to 5000 feet"},       {44, 612, "-", "subtract 1000 feet from altitude"},
    {43, 632, "-", "subtract 100 feet from altitude"}, {40, 680, "+", "add 100 feet to altitude"},
    {41, 700, "+", "add 1000 feet to altitude"},       {42, 720, "+", "add 10000 feet to altitude"},
};

// Lives on the stack of AssignPatrolMenu. The altitude applies to units picked from now on; those
// already picked keep the one they were given.
struct PatrolState {
    MapFrame frame;
    SortState sort;
    int32_t x = 0, y = 0;
    int32_t altitude = kFirstPatrolAltitude;
    // Filled once on opening, so launch and distance stay as gathered, while the plane counts
    // shown are read from gGroup at each build.
    std::vector<DefenderCandidate> rows;
};
PatrolState* gState = nullptr;

// Both tests matter: a unit assigned to another point has planes but not this x and y, and a unit
// without assigned planes is free whatever point it still holds.
bool AssignedHere(const Group& g) {
    return g.patrolX == gState->x && g.patrolY == gState->y && PlanesByStatus(g, PLANE_ASSIGNED) > 0;
}

void AddRow(int32_t n, int32_t y) {
    const DefenderCandidate& c = gState->rows[size_t(n)];
    const Group& g = gGroup[c.group];
    const bool pressed = AssignedHere(g);
    SetFontColor(&gFontNormal, pressed ? 7 : 4);
    ListButton(kPane, kRowId + c.group, 30, y, kRowArt);
    SetHelpText(kRowId + c.group, "Pick %s", g.name);
    if (pressed) SetButtonState(kRowId + c.group, CTRL_STATE_SELECTED, false, 0);
    ListPrint(kPane, 50, y, "%.20s", g.name);
    // The row button takes every ready plane, this one at most the offered number. Without an
    // offer there is no second button.
    if (c.launch > 0) {
        char label[16];
        Sprintf(label, sizeof label, "launch %d", c.launch);
        AddListTextButton(kPane, kLaunchId + c.group, 185, y, pressed ? 7 : 4, label);
        SetHelpText(kLaunchId + c.group, "Pick %s (-)", g.name);
    }
    ListPrint(kPane, 245, y, "%s", DoctrineCode(c.group));
    if (IsPlaneTypeIndex(g.planeType)) ListPrint(kPane, 277, y, "%.20s", gPlaneType[g.planeType].name);
    const int32_t assigned = PlanesByStatus(g, PLANE_ASSIGNED);
    ListPrint(kPane, 385, y, "%d", int32_t(PlanesByStatus(g, PLANE_READY)));
    ListPrint(kPane, 425, y, "%d", assigned);
    ListPrint(kPane, 455, y, "%d", int32_t(g.experience));
    ListPrint(kPane, 485, y, "%d", int32_t(g.morale));
    const int32_t fatigue = GetGroupFatigue(c.group);
    ListPrint(kPane, 520, y, "%d", fatigue < 1 ? 0 : fatigue);
    ListPrint(kPane, 548, y, "%d", c.distance);
    ListPrint(kPane, 580, y, "%d", AlertTakeOffDelay(g.alertType) + g.launchDelay + GetReactionDelay(g.base));
    // The test is on assigned planes at any point, so a unit assigned elsewhere shows its altitude
    // although its row is not pressed.
    if (assigned > 0) ListPrint(kPane, 615, y, "%d", int32_t(g.raidAltitude[0]));
    if (IsLocationIndex(g.base)) {
        AddListTextButton(kPane, kBaseId + c.group, 675, y, pressed ? 7 : 4, gLocation[g.base].name);
        SetHelpText(kBaseId + c.group, "show %s", gLocation[g.base].name);
    }
}

void AddAltitudeControls() {
    PatrolState& s = *gState;
    // The result is stored back, so the altitude printed here is also the one PressRow hands to a
    // unit.
    s.altitude = StepPatrolAltitude(s.altitude, 0);
    PrintAt(612, 1, "Altitude: %u", uint32_t(s.altitude));
    for (const AltitudeButton& b : kAltitudeButtons) {
        AddPlainTextButton(b.id, b.x, 16, 4, b.label);
        SetHelpText(b.id, "%s", b.help);
    }
}

void Build() {
    PatrolState& s = *gState;
    BeginListScreenBuild(s.frame);
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Done", 0, nullptr, "patrol assignments completed");
    AddAltitudeControls();
    const uint32_t size = s.frame.panelSize;
    // Other panel sizes show no list, and the test also keeps the index into kRects in range. Size
    // 2 puts the title at 75 and the headers at 90, size 1 puts them at 529 and 544.
    if (size >= 1 && size <= 2) {
        const int32_t title = size == 2 ? 75 : 529;
        PrintAtLiteral(30, title, "ASSIGN AIRCRAFT TO PATROL");
        AddSortHeaders(kColumns, kColumnCount, title + 15);
        static constexpr EngRect kRects[3] = {{0, 560, 862, 750}, {0, 560, 862, 750}, {0, 105, 621, 740}};
        FillSortedPane(kPane, kRects[size], int32_t(s.rows.size()), AddRow, kRowStep, s.sort, kColumns,
                       kColumnCount);
    }
    SetFontColor(&gFontNormal, 4);
    RefreshScreen();
}

// The pointer stays good because rows is not changed after it is gathered. Null means the group
// has no row, and the callers then do nothing.
const DefenderCandidate* RowOfGroup(int32_t group) {
    for (const DefenderCandidate& c : gState->rows)
        if (c.group == group) return &c;
    return nullptr;
}

// Works as a toggle: either button undoes a pick made by the other. With 12 ready and an offer of
// 4, the launch button leaves 8 ready and 4 assigned, and a second press on the row or the launch
// button gives 12 and 0 again.
void PressRow(const DefenderCandidate& c, bool whole) {
    PatrolState& s = *gState;
    Group& g = gGroup[c.group];
    uint8_t* ready = PlanesByStatusRef(g, PLANE_READY);
    uint8_t* assigned = PlanesByStatusRef(g, PLANE_ASSIGNED);
    if (AssignedHere(g)) {
        *ready = uint8_t(*ready + *assigned);
        *assigned = 0;
        g.patrolX = g.patrolY = -1;
        g.raidAltitude[0] = 0;
        return;
    }
    // Capping at the ready count keeps the byte subtraction below from wrapping: an offer of 6
    // with 4 ready assigns 4. A unit with nothing to give keeps its old point and altitude.
    const int32_t n = whole ? *ready : std::min<int32_t>(c.launch, *ready);
    if (n <= 0) return;
    *ready = uint8_t(*ready - n);
    *assigned = uint8_t(n);
    g.patrolX = s.x;
    g.patrolY = s.y;
    g.raidAltitude[0] = uint16_t(s.altitude);
}

// Joins the patrol point to the unit's base and centres the map on the base. A unit without a
// valid base leaves the earlier lines standing.
void ShowBase(int32_t group) {
    const PatrolState& s = *gState;
    const int16_t base = gGroup[group].base;
    if (!IsLocationIndex(base)) return;
    const Location& l = gLocation[base];
    ClearMapLines();
    ClearMapBoxes();
    AddMapSpot(s.x, s.y, 0xffffff);
    AddMapSpot(l.x, l.y, 0xffff);
    AddMapLine(s.x, s.y, l.x, l.y, 0xffff);
    gHighlightLocation = base;
    CenterMap(gCurrentSide, 0, l.x, l.y);
}

} // namespace

void AssignPatrolMenu(int32_t x, int32_t y) {
    PushDStack("in AssignPatrolMenu");
    PatrolState state;
    // The previous pointer is put back at the end, since state is a local and gState must not
    // outlive it.
    PatrolState* const outer = gState;
    gState = &state;
    state.x = x;
    state.y = y;
    gPanelSize = 1;
    state.rows = GatherPatrolCandidates(x, y);
    state.frame.side = gCurrentSide;
    state.frame.panelSize = 1;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        if (id == -1) continue;
        // No way out cancels the picks: leaving the loop by any test goes on to the launch below,
        // so a pick is undone only by pressing its row again.
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id >= 40 && id <= 45) {
            state.altitude = StepPatrolAltitude(state.altitude, id);
        } else if (id >= kRowId && id < kRowId + kGroupSlots) {
            gHighlightLocation = 0;
            if (const DefenderCandidate* c = RowOfGroup(id - kRowId)) PressRow(*c, true);
        } else if (id >= kLaunchId && id < kLaunchId + kGroupSlots) {
            gHighlightLocation = 0;
            if (const DefenderCandidate* c = RowOfGroup(id - kLaunchId)) PressRow(*c, false);
        } else if (id >= kBaseId && id < kBaseId + kGroupSlots) {
            gHighlightLocation = 0;
            ShowBase(id - kBaseId);
        } else {
            PickSortColumn(state.sort, kColumns, kColumnCount, id);
        }
    }
    // In unit order, whatever order the rows were shown in.
    std::vector<int32_t> groups;
    for (const DefenderCandidate& c : state.rows)
        groups.push_back(c.group);
    std::sort(groups.begin(), groups.end());
    for (const int32_t group : groups) {
        const Group& g = gGroup[group];
        // Rows include units that were not picked or are assigned to another point, so the patrol
        // point is compared again before launching.
        if (PlanesByStatus(g, PLANE_ASSIGNED) > 0 && g.side == 1 && g.patrolX == x && g.patrolY == y)
            LaunchGroupFlight(int16_t(group));
    }
    CloseListPanes();
    ClearMapLines();
    ClearMapBoxes();
    gHighlightLocation = 0;
    gPanelSize = 0;
    ClampMapScroll();
    gMapCacheKey = uint32_t(-1);
    gState = outer;
    PopDStack();
}
