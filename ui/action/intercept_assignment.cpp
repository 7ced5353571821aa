/*
 * Lets the player send ready units and flying patrols against one raid. AssignInterceptMenu
 * gathers the candidates once and then acts on the ids from StepListScreen. A press on a unit
 * moves planes between its ready and assigned counts, while a press on a patrol redirects the
 * flight at once. The units' planes are formed into flights after the loop, in LaunchAssigned, so
 * until then a second press takes them back. The raid's interceptLink is the running total of
 * planes sent, and the presses must change it in step with the units and patrols.
 */
#include "ui/action/intercept_assignment.h"

#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/turn_loop.h"
#include "ui/action/defender_orders.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/kit/raid_strength.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kPane = 1;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kRowStep = 14;
// Rows and launch buttons carry the index into the candidate rows, base buttons the group number.
// Row 3 therefore owns ids 103 and 10103, and the ranges must stay apart for the main loop to tell
// them.
constexpr int32_t kRowId = 100, kLaunchId = 10100, kBaseId = 20000;
constexpr int32_t kRecallMenuId = 23, kRaidListId = 21;
// Must equal the value that RunRaidScreens in the raid list takes off again, or the change to the
// recall screen fails.
constexpr int32_t kHandOver = 10000;
constexpr uint32_t kRaidListMode = 14;

const SortColumn kColumns[] = {
    {50, "unit", 50, SORT_TEXT, "sort by unit name"},
    {51, "doc", 236, SORT_TEXT, "sort by attack doctrine"},
    {52, "aircraft", 264, SORT_TEXT, "sort by aircraft typer"},
    {53, "ready", 390, SORT_NUMBER, "sort by ready aircraft"},
    {60, "ass", 430, SORT_NUMBER, "sort by aircraft already assigned to raid"},
    {54, "exp", 460, SORT_NUMBER, "sort by unit experience"},
    {55, "mor", 490, SORT_NUMBER, "sort by unit morale"},
    {61, "fat", 522, SORT_NUMBER, "sort by unit fatigue"},
    {56, "rg", 553, SORT_NUMBER, "sort by range from target"},
    {57, "del", 585, SORT_NUMBER, "sort by delay before takeoff"},
    {58, "fly", 615, SORT_NUMBER, "sort by planes in flight"},
    {59, "base", 645, SORT_TEXT, "sort by base"},
};
constexpr int32_t kColumnCount = int32_t(sizeof kColumns / sizeof kColumns[0]);
// Position of "rg" in kColumns, counted from 0. The list opens sorted by it, so it has to move if
// a column is inserted before.
constexpr int32_t kRangeColumn = 8;

struct InterceptState {
    MapFrame frame;
    SortState sort{kRangeColumn, 0};
    int16_t raid = 0;
    int16_t fighters = 0, bombers = 0;
    std::vector<DefenderCandidate> rows;
    std::vector<uint8_t> assigned; // groups this opening gave planes to
};
InterceptState* gState = nullptr;

int32_t TitleRow(uint32_t size) {
    return size == 2 ? 75 : 529;
}

int32_t TakeOffDelay(const Group& g) {
    return AlertTakeOffDelay(g.alertType) + g.launchDelay + GetReactionDelay(g.base);
}

// A patrol counts as pressed when its link is this raid's slot. A unit needs both the target and
// planes still assigned, since a target without planes sends nothing.
bool RowPressed(const DefenderCandidate& c) {
    const InterceptState& s = *gState;
    if (c.flight >= 0) return gFlight[c.flight].interceptLink == uint16_t(s.raid);
    return gGroup[c.group].interceptTarget == uint16_t(s.raid) &&
           PlanesByStatus(gGroup[c.group], PLANE_ASSIGNED) > 0;
}

// The index n names a candidate, not a line on the screen. The sort moves what is shown, so the
// rows vector itself must keep its order while the screen is open.
void AddRow(int32_t n, int32_t y) {
    const DefenderCandidate& c = gState->rows[size_t(n)];
    const Group& g = gGroup[c.group];
    const bool pressed = RowPressed(c);
    SetFontColor(&gFontNormal, pressed ? 7 : 4);
    ListButton(kPane, kRowId + n, 30, y, kRowArt);
    SetHelpText(kRowId + n, "pick %s", g.name);
    if (pressed) SetButtonState(kRowId + n, CTRL_STATE_SELECTED, false, 0);
    ListPrint(kPane, 50, y, "%.20s", g.name);
    // Units get a launch button; a patrol is already flying and is sent as a whole by its row
    // button.
    if (c.flight < 0 && c.launch > 0) {
        char label[16];
        Sprintf(label, sizeof label, "launch %d", c.launch);
        AddListTextButton(kPane, kLaunchId + n, 175, y, pressed ? 7 : 4, label);
        SetHelpText(kLaunchId + n, "pick %s (-)", g.name);
    }
    ListPrint(kPane, 236, y, "%s", DoctrineCode(c.group));
    if (IsPlaneTypeIndex(g.planeType)) ListPrint(kPane, 264, y, "%.20s", gPlaneType[g.planeType].name);
    // The ready and fly columns split the two kinds of row: a patrol shows 0 ready and its planes
    // in flight, a unit its ready planes and 0 in flight.
    ListPrint(kPane, 390, y, "%d", c.flight >= 0 ? 0 : int32_t(PlanesByStatus(g, PLANE_READY)));
    ListPrint(kPane, 430, y, "%d", int32_t(PlanesByStatus(g, PLANE_ASSIGNED)));
    ListPrint(kPane, 460, y, "%d", int32_t(g.experience));
    ListPrint(kPane, 490, y, "%d", int32_t(g.morale));
    const int32_t fatigue = GetGroupFatigue(c.group);
    ListPrint(kPane, 522, y, "%d", fatigue < 1 ? 0 : fatigue);
    ListPrint(kPane, 553, y, "%d", c.distance);
    if (c.flight >= 0)
        ListPrint(kPane, 585, y, "-");
    else
        ListPrint(kPane, 585, y, "%d", TakeOffDelay(g));
    ListPrint(kPane, 615, y, "%d", c.flight >= 0 ? int32_t(gFlight[c.flight].planeCount) : 0);
    // The id is built from the group, as ShowBase looks the base up through it. Patrol rows name
    // no base.
    if (c.flight < 0 && IsLocationIndex(g.base)) {
        AddListTextButton(kPane, kBaseId + c.group, 645, y, pressed ? 7 : 4, gLocation[g.base].name);
        SetHelpText(kBaseId + c.group, "show %s", gLocation[g.base].name);
    }
}

void Build() {
    InterceptState& s = *gState;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    // Done shares the id of the escape key, so both leave by the same branch. It is added before
    // the size test and so stays available when the list is not shown.
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Done", 0, nullptr, "exit target menu");
    if (size < 1 || size > 2) {
        RefreshScreen();
        return;
    }
    const int32_t title = TitleRow(size), buttons = size == 2 ? 725 : 735;
    PrintAtLiteral(45, title, "Assign Intercepts");
    const Flight& raid = gFlight[s.raid];
    // As in the raid list, the split into fighters and bombers appears from identification level
    // 2; below that there is the estimated total.
    if (raid.idLevel < 2)
        PrintAt(175, title, "Aircraft in Raid:  %d", int32_t(raid.estStrength));
    else
        PrintAt(175, title, "Aircraft in Raid:  %d ftr  %d bmr", int32_t(s.fighters), int32_t(s.bombers));
    PrintAt(375, title, "Fighters Assigned to Intercept:  %d", int32_t(raid.interceptLink));
    AddPlainTextButton(kRecallMenuId, 250, buttons, 4, "recall menu");
    SetHelpText(kRecallMenuId, "recall fighters sent against this raid");
    AddPlainTextButton(kRaidListId, 50, buttons, 4, "return to raid list");
    SetHelpText(kRaidListId, "back to the list of detected raids");
    AddSortHeaders(kColumns, kColumnCount, title + 15);
    static constexpr EngRect kRects[3] = {{0, 560, 862, 735}, {0, 560, 862, 735}, {0, 105, 621, 725}};
    FillSortedPane(kPane, kRects[size], int32_t(s.rows.size()), AddRow, kRowStep, s.sort, kColumns,
                   kColumnCount);
    SetFontColor(&gFontNormal, 4);
    RefreshScreen();
}

// Works as a switch. With 7 ready and a launch count of 4, the launch button leaves 3 ready and 4
// assigned and adds 4 to the raid's total; a second press, on either button, gives back 7 and 0
// and takes the 4 off again.
void PressGroupRow(const DefenderCandidate& c, bool whole) {
    InterceptState& s = *gState;
    Group& g = gGroup[c.group];
    Flight& raid = gFlight[s.raid];
    uint8_t* ready = PlanesByStatusRef(g, PLANE_READY);
    uint8_t* assigned = PlanesByStatusRef(g, PLANE_ASSIGNED);
    if (g.interceptTarget == uint16_t(s.raid) && *assigned > 0) {
        // Must come before the assigned count is cleared, as it reads it. The total stops at 0
        // instead of wrapping round.
        raid.interceptLink = uint16_t(raid.interceptLink > *assigned ? raid.interceptLink - *assigned : 0);
        *ready = uint8_t(*ready + *assigned);
        *assigned = 0;
        g.interceptTarget = 0;
        g.raidAltitude[0] = 0;
        return;
    }
    // The row button sends all ready planes. The launch button sends its own count, cut to what is
    // ready now, because that count dates from the opening of the screen.
    const int32_t n = whole ? *ready : std::min<int32_t>(c.launch, *ready);
    if (n <= 0) return;
    *ready = uint8_t(*ready - n);
    *assigned = uint8_t(n);
    g.interceptTarget = uint16_t(s.raid);
    g.raidAltitude[0] = raid.altitude;
    raid.interceptLink = uint16_t(raid.interceptLink + n);
    // The mark is not taken back when the press is undone; LaunchAssigned looks at the counts
    // again.
    s.assigned[size_t(c.group)] = 1;
}

void PressPatrolRow(const DefenderCandidate& c) {
    InterceptState& s = *gState;
    const int32_t f = c.flight;
    // The rows date from the opening of the screen, so the flight is tested again before it is
    // given orders.
    if (!IsDefenderFlight(f)) return;
    if (gFlight[f].interceptLink == uint16_t(s.raid)) {
        // The planes leave the raid's tallies first, while the link still names the raid; then the
        // flight goes back to its box.
        LeaveIntercept(f);
        ReturnToPatrol(f);
        return;
    }
    if (gFlight[f].interceptLink != 0) return; // chasing another raid already
    gFlight[s.raid].interceptLink = uint16_t(gFlight[s.raid].interceptLink + gFlight[f].planeCount);
    InterceptFlight(f, s.raid);
}

void ShowBase(int32_t group) {
    const InterceptState& s = *gState;
    const int16_t base = gGroup[group].base;
    if (!IsLocationIndex(base)) return;
    const FlightPos& raid = gFlightPos[s.raid];
    const Location& l = gLocation[base];
    // The earlier marks are cleared first, so the map shows the link between the raid and this one
    // base.
    ClearMapLines();
    ClearMapBoxes();
    AddMapSpot(raid.x, raid.y, 0xffffff);
    AddMapSpot(l.x, l.y, 0xffff);
    AddMapLine(raid.x, raid.y, l.x, l.y, 0xffff);
    gHighlightLocation = base;
    gHighlightFlight = s.raid;
    // Back to the small panel, since the large list would cover much of the map that is about to
    // be centred on the base.
    gState->frame.panelSize = 1;
    CenterMap(gCurrentSide, 0, l.x, l.y);
}

// However the screen is left, the planes it marked take off.
void LaunchAssigned() {
    const InterceptState& s = *gState;
    for (int32_t g = 0; g < kGroupSlots; g++) {
        // Units marked on this screen are considered, and the planes and target are tested again,
        // so a unit whose press was undone is passed over.
        if (!s.assigned[size_t(g)]) continue;
        const Group& group = gGroup[g];
        if (PlanesByStatus(group, PLANE_ASSIGNED) > 0 && group.interceptTarget == uint16_t(s.raid) &&
            group.side == 1)
            FormInterceptFlight(g, s.raid);
    }
}

} // namespace

void AssignInterceptMenu(int16_t raidFlight) {
    // Leaves before PushDStack, so the trace stack stays balanced.
    if (!IsRaidFlight(raidFlight)) return;
    PushDStack("in AssignInterceptMenu");
    InterceptState state;
    InterceptState* const outer = gState;
    gState = &state;
    state.raid = raidFlight;
    state.assigned.assign(kGroupSlots, 0);
    gMapCacheKey = uint32_t(-1);
    if (raidFlight < kFirstDefenderSlot) {
        CountRaidAircraft(raidFlight, &state.fighters, &state.bombers);
    } else {
        const Flight& f = gFlight[raidFlight];
        // Here the flight's whole estimate goes to one side: classes 0 to 2 count as fighters,
        // others as bombers. A type outside the table gets class 0 and so counts as fighters.
        const uint32_t cls = IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].planeClass : 0;
        (cls <= 2 ? state.fighters : state.bombers) = f.estStrength;
    }
    CountInterceptors(raidFlight);
    gPanelSize = 1;
    // Gathered once, not at each build: a patrol sent off may no longer have the patrol mission
    // and would drop out, leaving no row to undo the order with.
    state.rows = GatherInterceptCandidates(raidFlight);
    state.frame.side = gCurrentSide;
    state.frame.panelSize = 1;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId || id == kRaidListId) break;
        if (id == kRecallMenuId) {
            // Flight 37 becomes 10037, which the raid list reads as a request for the recall
            // screen. The loop still ends normally, so assigned planes take off first.
            gSelectedItem = int16_t(gSelectedItem + kHandOver);
            break;
        }
        // Ids 103 and 10103 both give row 3. A base id such as 20005 gives 19905, which lies
        // beyond the rows, so it fails the test below and reaches ShowBase.
        const int32_t n = id >= kLaunchId && id < kBaseId ? id - kLaunchId : id - kRowId;
        if ((id >= kRowId && id < kRowId + int32_t(state.rows.size())) ||
            (id >= kLaunchId && n < int32_t(state.rows.size()))) {
            gHighlightLocation = 0;
            gHighlightFlight = 0;
            const DefenderCandidate& c = state.rows[size_t(n)];
            if (c.flight >= 0)
                PressPatrolRow(c);
            else
                PressGroupRow(c, id < kLaunchId);
        } else if (id >= kBaseId && id < kBaseId + kGroupSlots) {
            ShowBase(id - kBaseId);
        } else {
            PickSortColumn(state.sort, kColumns, kColumnCount, id);
        }
    }
    // Comes after the loop, where each way out of it meets, and before gState is put back, since
    // it reads the state through that pointer.
    LaunchAssigned();
    gHighlightLocation = 0;
    gHighlightFlight = 0;
    CloseListPanes();
    // When the raid list is the current mode, the panel and map are left to it. Otherwise the
    // panel is closed and the map centred on the raid.
    if (gScreenMode != kRaidListMode) {
        gPanelSize = 0;
        ClampMapScroll();
        CenterMap(gCurrentSide, 0, gFlightPos[raidFlight].x, gFlightPos[raidFlight].y);
        gMapCacheKey = uint32_t(-1);
    }
    gState = outer;
    PopDStack();
}
