#include "ui/action/recall_screen.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/turn_loop.h"
#include "ui/action/defender_orders.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kPane = 2;
constexpr int32_t kRecallRowId = 100, kPatrolRowId = 5000;
constexpr int32_t kRowStep = 14;
constexpr int32_t kInterceptMenuId = 22, kRaidListId = 21, kRecallAllId = 88;
constexpr int32_t kHandOver = 10000;

const SortColumn kColumns[] = {
    {50, "unit", 160, SORT_TEXT},     {51, "doc", 270, SORT_TEXT},   {52, "aircraft", 300, SORT_TEXT},
    {53, "flying", 420, SORT_NUMBER}, {54, "exp", 470, SORT_NUMBER}, {55, "morale", 510, SORT_NUMBER},
    {56, "range", 565, SORT_NUMBER},  {57, "base", 615, SORT_TEXT},
};
constexpr int32_t kColumnCount = int32_t(sizeof kColumns / sizeof kColumns[0]);

struct RecallRow {
    int32_t flight;
    int32_t distance;
};

struct RecallState {
    MapFrame frame;
    SortState sort;
    int16_t raid = 0;
    std::vector<RecallRow> rows;
};
RecallState* gState = nullptr;

std::vector<RecallRow> Gather(int32_t raidFlight) {
    std::vector<RecallRow> rows;
    const FlightPos& raid = gFlightPos[raidFlight];
    // Every slot: a flight still on the ground lies beyond the map flights' count.
    const int32_t end = kFlightSlots;
    for (int32_t f = kFirstDefenderSlot; f < end; f++) {
        const Flight& flight = gFlight[f];
        if (flight.planeType <= 0 || flight.planeCount <= 0 || flight.group <= 0 ||
            flight.leader != raidFlight)
            continue;
        if (gFlightPos[f].side != 1) continue;
        int32_t x = gFlightPos[f].x, y = gFlightPos[f].y;
        if ((x < 1 || y < 1) && IsGroupIndex(flight.group) && IsLocationIndex(gGroup[flight.group].base)) {
            x = gLocation[gGroup[flight.group].base].x;
            y = gLocation[gGroup[flight.group].base].y;
        }
        rows.push_back({f, MapDistance(raid.x, raid.y, x, y)});
    }
    // The real distance, however far; slot order at one distance.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RecallRow& a, const RecallRow& b) { return a.distance < b.distance; });
    return rows;
}

void AddRow(int32_t n, int32_t y) {
    const RecallRow& r = gState->rows[size_t(n)];
    const Flight& f = gFlight[r.flight];
    const Group& g = gGroup[f.group];
    SetFontColor(&gFontNormal, 4);
    AddListTextButton(kPane, kRecallRowId + n, 20, y, 4, "recall");
    SetHelpText(kRecallRowId + n, "recall %.20s", g.name);
    AddListTextButton(kPane, kPatrolRowId + n, 85, y, 4, "patrol");
    SetHelpText(kPatrolRowId + n, "assign %.20s to patrol", g.name);
    ListPrint(kPane, 160, y, "%.20s", g.name);
    ListPrint(kPane, 270, y, "%s", DoctrineCode(f.group));
    if (IsPlaneTypeIndex(f.planeType)) ListPrint(kPane, 300, y, "%.20s", gPlaneType[f.planeType].name);
    ListPrint(kPane, 420, y, "%d", int32_t(f.planeCount));
    ListPrint(kPane, 470, y, "%d", int32_t(g.experience));
    ListPrint(kPane, 510, y, "%d", int32_t(g.morale));
    ListPrint(kPane, 565, y, "%d", r.distance);
    if (IsLocationIndex(g.base)) ListPrint(kPane, 615, y, "%.20s", gLocation[g.base].name);
    if (f.interceptLink == 0 && f.missionType == MISSION_PATROL) ListPrint(kPane, 700, y, "pat");
    if (f.interceptLink == 0 && f.missionType == MISSION_RETURNING) ListPrint(kPane, 700, y, "ret");
}

void Build() {
    RecallState& s = *gState;
    BeginListScreenBuild(s.frame);
    AddStripExitButton("exit this menu");
    const uint32_t size = s.frame.panelSize;
    if (size >= 1 && size <= 2) {
        const int32_t title = size == 2 ? 75 : 529, buttons = size == 2 ? 725 : 735;
        const Flight& raid = gFlight[s.raid];
        PrintAtLiteral(45, title, "Select Units to Recall");
        PrintAt(215, title, "Aircraft in Raid:  %d", int32_t(raid.estStrength));
        PrintAt(375, title, "Fighters Assigned to Intercept:  %d", int32_t(raid.interceptLink));
        AddPlainTextButton(kInterceptMenuId, 250, buttons, 4, "intercept menu");
        SetHelpText(kInterceptMenuId, "send more fighters against this raid");
        AddPlainTextButton(kRaidListId, 50, buttons, 4, "return to raid list");
        SetHelpText(kRaidListId, "back to the list of detected raids");
        AddButton(kRecallAllId, 450, buttons, 101100);
        PrintAt(470, buttons, "Recall All%2753@");
        SetHelpText(kRecallAllId, "recall ALL units intercepting the current raid");
        AddSortHeaders(kColumns, kColumnCount, title + 15);
        static constexpr EngRect kRects[3] = {{0, 560, 862, 735}, {0, 560, 862, 735}, {0, 105, 621, 725}};
        FillSortedPane(kPane, kRects[size], int32_t(s.rows.size()), AddRow, kRowStep, s.sort, kColumns,
                       kColumnCount);
    }
    RefreshScreen();
}

void PressRow(int32_t n, bool patrol) {
    const RecallState& s = *gState;
    const int32_t f = s.rows[size_t(n)].flight;
    Flight& flight = gFlight[f];
    if (flight.planeCount <= 0) return;
    if (flight.interceptLink == uint16_t(s.raid)) {
        LeaveIntercept(f);
        if (!patrol) {
            SendFlightHome(f);
            return;
        }
        flight.patrolX = gFlightPos[f].x;
        flight.patrolY = gFlightPos[f].y;
        ClearFlightWaypoints(f);
        ReturnToPatrol(f);
    } else if (flight.interceptLink == 0) {
        gFlight[s.raid].interceptLink = uint16_t(gFlight[s.raid].interceptLink + flight.planeCount);
        flight.taskDone = 0;
        InterceptFlight(f, s.raid);
    }
}

void RecallRaidInterceptors() {
    const RecallState& s = *gState;
    // Every slot: a flight still on the ground lies beyond the map flights' count.
    const int32_t end = kFlightSlots;
    for (int32_t f = kFirstDefenderSlot; f < end; f++) {
        Flight& flight = gFlight[f];
        if (flight.planeCount <= 0 || flight.interceptLink != uint16_t(s.raid)) continue;
        LeaveIntercept(f);
        SendFlightHome(f);
    }
}

} // namespace

void RecallMenu(int16_t raidFlight) {
    if (!IsRaidFlight(raidFlight)) return;
    std::vector<RecallRow> rows = Gather(raidFlight);
    if (rows.empty()) return;
    PushDStack("in RecallMenu");
    RecallState state;
    RecallState* const outer = gState;
    gState = &state;
    state.raid = raidFlight;
    state.rows = std::move(rows);
    gPanelSize = 1;
    state.frame.side = gCurrentSide;
    state.frame.panelSize = 1;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        if (id == -1) continue;
        const int32_t count = int32_t(state.rows.size());
        if (id == ID_ESCAPE || id == kTabCloseId || id == kRaidListId) break;
        if (id == kInterceptMenuId) {
            gSelectedItem = int16_t(gSelectedItem + kHandOver);
            break;
        }
        if (id == kRecallAllId) {
            RecallRaidInterceptors();
            break;
        }
        if (id >= kRecallRowId && id < kRecallRowId + count)
            PressRow(id - kRecallRowId, false);
        else if (id >= kPatrolRowId && id < kPatrolRowId + count)
            PressRow(id - kPatrolRowId, true);
        else
            PickSortColumn(state.sort, kColumns, kColumnCount, id);
    }
    CloseListPanes();
    gPanelSize = 1;
    gState = outer;
    PopDStack();
}
