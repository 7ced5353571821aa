/*
 * Lists the plotted raids in a sortable pane with the map and opens the intercept or recall screen
 * for the chosen one. InterceptRecallMenu gathers the raids once, then acts on the ids that
 * StepListScreen returns, with Build as the routine that draws the screen. The choice is kept in
 * the global gSelectedItem, which the two raid screens share; one of them adds kHandOver to it to
 * ask for the other. Build and its helpers reach the list through gState, which must be set before
 * the first build and is put back on leaving.
 */
#include "ui/action/detected_raids.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/action/defender_orders.h"
#include "ui/kit/hover_help.h"
#include "ui/action/intercept_assignment.h"
#include "ui/kit/raid_strength.h"
#include "ui/action/recall_screen.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "game/screen_calls.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kPane = 0;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kRowStep = 14;
// A row's button id is this base plus the flight's slot, so the slot is found again by
// subtraction, however the rows are sorted.
constexpr int32_t kRowId = 10000;
constexpr int32_t kInterceptId = 22, kRecallId = 23, kRecallAllId = 88;
// Added to the chosen slot as a mark. It has to lie above the slot numbers, or RunRaidScreens
// could not tell a marked choice from a plain one.
constexpr int32_t kHandOver = 10000;

const SortColumn kColumns[] = {
    {50, "raid ID", 40, SORT_NUMBER}, {51, "A/C", 90, SORT_NUMBER},    {52, "ftr", 130, SORT_NUMBER},
    {53, "bmr", 160, SORT_NUMBER},    {54, "spd", 190, SORT_NUMBER},   {55, "alt", 230, SORT_NUMBER},
    {56, "sector", 280, SORT_TEXT},   {57, "range", 400, SORT_NUMBER}, {58, "intercepts", 455, SORT_NUMBER},
};
constexpr int32_t kColumnCount = int32_t(sizeof kColumns / sizeof kColumns[0]);

struct RaidListState {
    MapFrame frame;
    SortState sort;
    std::vector<int32_t> raids;
};
RaidListState* gState = nullptr;

bool RaidChosen() {
    return gSelectedItem > 0 && gSelectedItem < kFlightSlots;
}

// Lead flights, below slot 200, have their aircraft counted by CountRaidAircraft. From 200 up the
// flight's own estimate goes whole to one side: an estimate of 12 for a fighter type gives 12 and
// 0. A type outside the table counts as bombers.
void Split(int32_t f, int16_t* fighters, int16_t* bombers) {
    if (f < kFirstDefenderSlot) {
        CountRaidAircraft(int16_t(f), fighters, bombers);
        return;
    }
    const Flight& flight = gFlight[f];
    const bool fighter =
        IsPlaneTypeIndex(flight.planeType) && gPlaneType[flight.planeType].planeClass == CLASS_FIGHTER;
    *fighters = fighter ? flight.estStrength : int16_t(0);
    *bombers = fighter ? int16_t(0) : flight.estStrength;
}

void AddRow(int32_t f, int32_t y) {
    const Flight& flight = gFlight[f];
    const FlightPos& at = gFlightPos[f];
    const bool chosen = f == gSelectedItem;
    const bool night = IsRaidIndex(flight.raid) && gRaid[flight.raid].night == 1;
    // The chosen colour wins over the night colour, so a chosen night raid looks like other chosen
    // ones.
    SetFontColor(&gFontNormal, chosen ? 7 : night ? 1 : 4);
    ListButton(kPane, kRowId + f, 20, y, kRowArt);
    SetHelpText(kRowId + f, "show this raid on the map");
    if (chosen) SetButtonState(kRowId + f, CTRL_STATE_SELECTED, false, 0);
    ListPrint(kPane, 40, y, "%d", int32_t(flight.plotNumber));
    ListPrint(kPane, 90, y, "%d", int32_t(flight.estStrength));
    // Below identification level 2 the total is shown but the split between fighters and bombers
    // is withheld.
    if (flight.idLevel < 2) {
        ListPrint(kPane, 130, y, "?");
        ListPrint(kPane, 160, y, "?");
    } else {
        int16_t fighters = 0, bombers = 0;
        Split(f, &fighters, &bombers);
        ListPrint(kPane, 130, y, "%d", int32_t(fighters));
        ListPrint(kPane, 160, y, "%d", int32_t(bombers));
    }
    ListPrint(kPane, 190, y, "%d", int32_t(flight.estSpeed));
    ListPrint(kPane, 230, y, "%d", int32_t(flight.estAltitude));
    const int16_t sector = FindNearestSectorAirfield(at.x, at.y);
    // Location 0 is refused as well as an invalid index; the sector and range cells then both stay
    // blank.
    if (IsLocationIndex(sector) && sector > 0) {
        ListPrint(kPane, 280, y, "%.20s", gLocation[sector].name);
        ListPrint(kPane, 400, y, "%d", MapDistance(gLocation[sector].x, gLocation[sector].y, at.x, at.y));
    }
    // On a raid flight this field is the number of planes sent against it, not a slot.
    ListPrint(kPane, 455, y, "%d", int32_t(flight.interceptLink));
}

void Build() {
    RaidListState& s = *gState;
    CloseListPanes();
    ResetButtons(-500, 330, -1, "");
    ClearHelpTexts();
    if (!RaidChosen()) {
        ClampMapScroll();
    } else {
        // Set ahead of BuildMapFrame, so that the frame is built with the choice already in place.
        gHighlightFlight = gSelectedItem;
    }
    BuildMapFrame(s.frame);
    if (RaidChosen()) HighlightFlight(gSelectedItem, 0);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    // Intercept and Recall act on the chosen raid and are offered just when there is one. Recall
    // All Missions needs no choice.
    if (RaidChosen()) {
        AddStripButton(kInterceptId, 0, 0, 101050, "Intercept", 'i', nullptr, "intercept this raid (i)");
        AddStripButton(kRecallId, 0, 16, 101051, "Recall", 'r', nullptr,
                       "recall interceptors for this raid (r)");
    }
    AddStripButton(kRecallAllId, 148, 0, 101054, "Recall All Missions", 0, nullptr,
                   "recall ALL patrol and intercept missions");
    AddStripExitButton("exit this menu");
    const uint32_t size = s.frame.panelSize;
    // Sizes 1 and 2 carry the list; with another size the map and the strip stand without it. The
    // headings sit 15 below the title line, at 544 or 90, just above the pane tops at 560 and 105.
    if (size >= 1 && size <= 2) {
        const int32_t title = size == 2 ? 75 : 529;
        AddSortHeaders(kColumns, kColumnCount, title + 15);
        static constexpr EngRect kRects[3] = {{0, 560, 862, 750}, {0, 560, 862, 750}, {0, 105, 621, 740}};
        if (OpenListPane(kPane, kRects[size], -1)) {
            for (size_t k = 0; k < s.raids.size(); k++)
                AddRow(s.raids[k], int32_t(k) * kRowStep);
            if (s.raids.empty()) ListPrint(kPane, 40, 0, "%s", "No raids are plotted yet.");
            // The rows were laid in plot order, 14 apart, and are rearranged here. Centring on the
            // chosen row has to come after this, when the row has its final place, and before the
            // pane is drawn.
            SortRows(kPane, s.sort, kColumns, kColumnCount, kRowStep);
            ResetListPane(kPane);
            if (RaidChosen()) CentreOnControl(kPane, kRowId + gSelectedItem);
            DrawListPane(kPane, false);
        }
    }
    SetFontColor(&gFontNormal, 4);
    RefreshScreen();
}

// Takes visible side 0 flights that still have planes and carry a plot number from 1 to 999.
// Flights sharing a plot number keep their slot order, as the sort is stable.
std::vector<int32_t> CollectRaids() {
    std::vector<int32_t> raids;
    const int32_t end = int32_t(std::min<uint32_t>(gFlightCount, kFlightSlots));
    for (int32_t i = 1; i < end; i++) {
        const Flight& f = gFlight[i];
        const FlightPos& at = gFlightPos[i];
        if (at.side == 0 && at.hidden == 0 && f.planeCount > 0 && f.planeType > 0 && f.plotNumber >= 1 &&
            f.plotNumber <= 999)
            raids.push_back(i);
    }
    std::stable_sort(raids.begin(), raids.end(),
                     [](int32_t a, int32_t b) { return gFlight[a].plotNumber < gFlight[b].plotNumber; });
    for (const int32_t f : raids)
        CountInterceptors(f);
    return raids;
}

// The intercept and recall screens hand the raid to each other until one
// is left without asking for the other.
void RunRaidScreens(bool intercept) {
    while (RaidChosen() && gScreenExit != 1) {
        if (intercept)
            AssignInterceptMenu(gSelectedItem);
        else
            RecallMenu(gSelectedItem);
        // With flight 37 chosen, a screen that leaves 10037 asks for the other one: the mark is
        // taken off, 37 is chosen again and the loop opens the other screen. A value without the
        // mark ends the exchange.
        if (gSelectedItem < kHandOver) break;
        gSelectedItem = int16_t(gSelectedItem - kHandOver);
        intercept = !intercept;
    }
    if (gSelectedItem >= kHandOver) gSelectedItem = int16_t(gSelectedItem - kHandOver);
    gState->frame.panelSize = 1;
}

} // namespace

void InterceptRecallMenu() {
    PushDStack("in InterceptRecallMenu");
    RaidListState state;
    // gState points at a local of this call, so the earlier pointer is kept and restored before
    // the local goes out of scope.
    RaidListState* const outer = gState;
    gState = &state;
    gPanelSize = 1;
    state.frame.side = gCurrentSide;
    state.frame.panelSize = 1;
    state.raids = CollectRaids();
    // A raid chosen on an earlier visit (perhaps an earlier day) that is no
    // longer listed cannot be intercepted or recalled from here.
    if (RaidChosen() && std::find(state.raids.begin(), state.raids.end(), gSelectedItem) == state.raids.end())
        gSelectedItem = 0;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        // No id to act on in this pass.
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        // The lower bound is strict, as slot 0 stands for no choice.
        if (id > kRowId && id < kRowId + kFlightSlots) {
            gSelectedItem = int16_t(id - kRowId);
            gHighlightFlight = gSelectedItem;
        } else if (id == kInterceptId || id == kRecallId) {
            RunRaidScreens(id == kInterceptId);
        } else if (id == kRecallAllId) {
            // The gathered list stays as it is; the recall changes the raids' tallies, which
            // AddRow reads at the next build.
            RecallAllDefenders();
        } else {
            // What is left may be a column heading, so the id is offered to the sort.
            PickSortColumn(state.sort, kColumns, kColumnCount, id);
        }
    }
    // The highlights and the panel size are globals used outside this screen, so they are cleared
    // before returning.
    gHighlightLocation = 0;
    gHighlightFlight = 0;
    CloseListPanes();
    gPanelSize = 0;
    ClampMapScroll();
    gMapCacheKey = uint32_t(-1);
    gState = outer;
    PopDStack();
}
