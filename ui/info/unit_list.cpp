/*
 * Lists the units of one plane type in a strip over the map, where they can be sorted, marked on
 * the map, opened in detail or moved. UnitList collects the units, points gUnits at its own state
 * and steps the screen; Build and AddRow draw from that state, and a click comes back as an id
 * that selects the action. Header and row ids are offsets into the column table and the shown
 * order, so drawing and click handling must agree on both. The chosen unit is kept in the shared
 * gSelectedItem, which decides the highlighted row and whether Detail and Move appear.
 */
#include "ui/info/unit_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/planning/movement_screens.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/planning/turn_menu.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"
#include "ui/info/unit_detail.h"

namespace {

constexpr int32_t kPane = 0;
// Row ids are this plus the position in shown, not the group index: the third row is 10002,
// whichever unit stands there.
constexpr int32_t kRowId = 10000;
constexpr int32_t kDetailId = 23, kMoveId = 27, kNoMoveId = 272727;
constexpr int32_t kRowStep = 15;
constexpr uint32_t kWhite = 0xffffff;

// The id minus 50 is the sort key that CompareUnits switches on, so a column's place in the table,
// its id and its case there have to change together.
const SortColumn kHeaders[] = {
    {50, "Unit List", 50, SORT_TEXT},  {51, "attached to", 190, SORT_TEXT}, {52, "ready", 310, SORT_NUMBER},
    {53, "unavail", 350, SORT_NUMBER}, {54, "exp", 405, SORT_NUMBER},       {55, "morale", 435, SORT_NUMBER},
    {56, "kills", 485, SORT_NUMBER},   {57, "losses", 520, SORT_NUMBER},    {58, "base", 560, SORT_TEXT},
    {59, "commander", 700, SORT_TEXT},
};
// Must match the number of entries in kHeaders; it bounds both the loop in Build and the id range
// that UnitList takes as a header click.
constexpr int32_t kHeaderCount = 10;

// Lives on the stack of UnitList. Sorting reads collected and replaces shown, so a new order
// starts from the same base list and not from the previous order.
struct UnitListState {
    MapFrame frame;
    int16_t type = 0;
    int32_t sortKey = 0;
    int32_t descending = 0;
    std::vector<int16_t> collected; // group-index order
    std::vector<int16_t> shown;
};
// Set while UnitList runs. Build, AddRow, MarkUnit and the map click handler take no state
// argument and read it without a null test.
UnitListState* gUnits = nullptr;

const char* PlaceName(int32_t l) {
    return IsLocationIndex(l) ? gLocation[l].name : "";
}

// Negative: a before b; by the sort key's figure or name.
int32_t CompareUnits(int16_t a, int16_t b, int32_t key) {
    const Group& ga = gGroup[a];
    const Group& gb = gGroup[b];
    auto names = [](const char* x, const char* y) { return std::strncmp(x, y, 20); };
    switch (key) {
    case 0:
        return names(ga.name, gb.name);
    case 1:
        return names(PlaceName(GetGroupCommand(a)), PlaceName(GetGroupCommand(b)));
    case 2:
        return CountReadyPlanes(a) - CountReadyPlanes(b);
    case 3:
        return CountUnavailablePlanes(a) - CountUnavailablePlanes(b);
    case 4:
        return ga.experience - gb.experience;
    case 5:
        return ga.morale - gb.morale;
    case 6:
        return ga.kills - gb.kills;
    case 7:
        return ga.planesLost - gb.planesLost;
    case 8:
        return names(PlaceName(ga.base), PlaceName(gb.base));
    default: {
        const int32_t ra = gPilot && IsPilotIndex(int32_t(ga.leader)) ? gPilot[ga.leader].rank : 0;
        const int32_t rb = gPilot && IsPilotIndex(int32_t(gb.leader)) ? gPilot[gb.leader].rank : 0;
        return ra - rb;
    }
    }
}

// Places the row's controls and texts at the given height. A unit whose type is out of range or
// has no speed gets no row, but its height stays empty because y comes from the position n.
void AddRow(int32_t n, int32_t y) {
    const int16_t g = gUnits->shown[size_t(n)];
    const Group& u = gGroup[g];
    if (!IsPlaneTypeIndex(u.planeType) || gPlaneType[u.planeType].speed <= 0) return;
    // The highlight follows the group index, so the same unit stays chosen when sorting moves it
    // to another row.
    const bool chosen = gSelectedItem == g;
    SetFontColor(&gFontNormal, chosen ? 7 : 4);
    char name[24];
    Sprintf(name, "%.20s", u.name);
    AddListRadioRow(kPane, kRowId + n, 30, y, 101100, 50, name);
    SetHelpText(kRowId + n, "find %.20s on map", u.name);
    if (chosen) SetButtonState(kRowId + n, CTRL_STATE_SELECTED, true, 0);
    ListPrint(kPane, 190, y, "%.20s", PlaceName(GetGroupCommand(g)));
    if (u.navDevice == 55 || u.navDevice == 56 || u.navDevice == 60) ListPrint(kPane, 281, y, "*");
    ListPrint(kPane, 314, y, "%d", int32_t(CountReadyPlanes(g)));
    ListPrint(kPane, 359, y, "%d", int32_t(CountUnavailablePlanes(g)));
    ListPrint(kPane, 407, y, "%d", int32_t(u.experience));
    ListPrint(kPane, 442, y, "%d", int32_t(u.morale));
    ListPrint(kPane, 488, y, "%d", int32_t(u.kills));
    ListPrint(kPane, 524, y, "%d", int32_t(u.planesLost));
    // Must agree with Build, which leaves out the base header at panel size 2.
    if (gUnits->frame.panelSize != 2) ListPrint(kPane, 560, y, "%.20s", PlaceName(u.base));
    if (gPilot && IsPilotIndex(int32_t(u.leader))) {
        const Pilot& p = gPilot[u.leader];
        ListPrint(kPane, 700, y, "%.5s %.20s", p.rank < 36 ? kPilotRankShort[p.rank] : "", p.name);
    }
    // Returns the font to the normal colour, so a chosen row does not tint what is printed next.
    SetFontColor(&gFontNormal, 4);
}

// Draws the strip from gUnits and gSelectedItem and keeps nothing of its own, so it can be run
// again after a change to the sort, the selection or the panel size.
void Build() {
    UnitListState& s = *gUnits;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t top = size == 2 ? 75 : size == 1 ? 529 : 654;
    PrintAt(50, top, "%.20s", gPlaneType[s.type].name);
    // Detail and Move act on the chosen unit and are left out while none is chosen. The greyed
    // Move has another id, for which the loop in UnitList has no action.
    if (gSelectedItem > 0 && IsGroupIndex(gSelectedItem)) {
        const Group& u = gGroup[gSelectedItem];
        char help[64];
        Sprintf(help, sizeof help, "show detail for %.20s", u.name);
        AddStripButton(kDetailId, 0, 0, 0, "Detail", 0, nullptr, help);
        if (u.side <= 1 && gOperationsLeft[u.side] > 0) {
            Sprintf(help, sizeof help, "move %.20s to another airfield", u.name);
            AddStripButton(kMoveId, 0, 16, 0, "Move", 0, nullptr, help);
        } else {
            AddStripButton(kNoMoveId, 0, 16, 0, "Move", 0, nullptr, "insufficient movement points");
            SetButtonState(kNoMoveId, CTRL_STATE_INACTIVE, true, 0);
        }
    }
    // Added together, so that each header stops short of the next one shown.
    SortColumn shown[kHeaderCount];
    int32_t count = 0;
    for (int32_t i = 0; i < kHeaderCount; i++)
        if (size != 2 || kHeaders[i].id != 58) shown[count++] = kHeaders[i]; // no room for the base at full size
    AddSortHeaders(shown, count, top + 15);
    static constexpr EngRect kRects[3] = {{0, 550, 862, 735}, {0, 560, 862, 735}, {0, 105, 621, 725}};
    // Rows are added only if the pane opens. Their heights count from the pane's top: row 2 lies
    // at 2 * 15 = 30.
    if (OpenListPane(kPane, kRects[size <= 2 ? size : 1], -1)) {
        for (int32_t n = 0; n < int32_t(s.shown.size()); n++)
            AddRow(n, n * kRowStep);
        ResetListPane(kPane);
        // Runs after the rows are added, since it addresses the chosen unit's row by its control
        // id. With no selection nothing matches.
        for (int32_t n = 0; n < int32_t(s.shown.size()); n++)
            if (s.shown[size_t(n)] == gSelectedItem) CentreOnControl(kPane, kRowId + n);
        DrawListPane(kPane, false);
    }
    AddStripExitButton("exit this menu");
    const int32_t below = size == 2 ? 725 : 735;
    // Both tables are read for the listed type alone, while the rows can also hold units of its
    // next type.
    PrintAt(150, below, "Replacement Pool:  %d", gPlanePool[s.type]);
    PrintAt(400, below, "Campaign Losses: %d", gTypeLosses[s.type]);
    RefreshScreen();
}

// Chooses a unit and shows its base on the map. The selection is set before the base is tested, so
// a unit with a bad base is still chosen, but without a mark and with the panel size unchanged.
void MarkUnit(int16_t g) {
    gSelectedItem = g;
    // Drops the marks of the unit chosen before, so lines do not pile up from click to click.
    ClearMapLines();
    ClearMapBoxes();
    const Group& u = gGroup[g];
    if (!IsLocationIndex(u.base)) return;
    const Location& base = gLocation[u.base];
    if (u.side == 1) {
        // No attacker airfield in reach: no line.
        const int16_t field = FindNearestAirfield(base.x, base.y);
        if (IsLocationIndex(field))
            AddMapLine(gLocation[field].x, gLocation[field].y, base.x, base.y, int32_t(kWhite));
    } else {
        // For the other side the line starts at the location found at the base's own point, and is
        // left out if that has no positive coordinates.
        const int16_t cover = FindLocationAtPoint(base.x, base.y);
        if (IsLocationIndex(cover) && gLocation[cover].x > 0 && gLocation[cover].y > 0)
            AddMapLine(gLocation[cover].x, gLocation[cover].y, base.x, base.y, int32_t(kWhite));
    }
    // The spot is set with or without a line. The strip then goes to size 1, so a full-size list
    // gives way to the map.
    AddMapSpot(base.x, base.y, kWhite);
    gUnits->frame.panelSize = 1;
    CenterMap(gCurrentSide, 1, base.x, base.y);
}

} // namespace

// Takes units of the given type or its next type that have arrived and are based on an airfield
// inside the map bounds. Returns an empty list for a bad type.
std::vector<int16_t> CollectTypeUnits(int16_t type) {
    std::vector<int16_t> units;
    if (!IsPlaneTypeIndex(type)) return units;
    const int32_t next = gPlaneType[type].nextType;
    std::vector<int32_t> keys;
    for (int32_t g = 1; g < kGroupSlots; g++) {
        const Group& u = gGroup[g];
        // The test for 0 comes first because a type without a successor may have next 0, which
        // would otherwise match empty group slots.
        if (u.planeType <= 0 || (u.planeType != type && u.planeType != next)) continue;
        if (u.arrivalDelay != 0 || !IsLocationIndex(u.base)) continue;
        const int32_t t = gLocation[u.base].type;
        if (t != LOC_PRIMARY_AIRFIELD && t != LOC_SECONDARY_AIRFIELD) continue;
        if (!InMapBounds(gLocationPos[u.base].x, gLocationPos[u.base].y)) continue;
        const int32_t key = MapDistance(500, 500, gLocation[u.base].x, gLocation[u.base].y);
        // units and keys grow together, so one index serves both; the sort below depends on that.
        units.push_back(int16_t(g));
        keys.push_back(key);
    }
    // Nearest to the map's middle first, group order at one distance; every
    // unit keeps its row however far its base lies.
    std::vector<size_t> order(units.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    // Sorts positions instead of the units, so that keys can still be looked up. Distances 30, 10,
    // 30 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<int16_t> sorted;
    for (const size_t i : order)
        sorted.push_back(units[i]);
    return sorted;
}

// Picks the best remaining unit for each place and returns a new list, leaving the input as it
// was. Group indices are used unchecked by CompareUnits, so they must be valid.
std::vector<int16_t> SortUnitRows(const std::vector<int16_t>& groups, int32_t key, bool descending) {
    std::vector<int16_t> out;
    std::vector<bool> taken(groups.size(), false);
    for (size_t pos = 0; pos < groups.size(); pos++) {
        int32_t best = -1;
        for (size_t i = 0; i < groups.size(); i++) {
            if (taken[i]) continue;
            if (best < 0) {
                best = int32_t(i);
                continue;
            }
            const int32_t c = CompareUnits(groups[i], groups[size_t(best)], key);
            // A tie keeps the unit that came first in the input, in rising and falling order
            // alike. UnitList passes the list in group-index order, so equal units appear in that
            // order.
            if (descending ? c > 0 : c < 0) best = int32_t(i);
        }
        taken[size_t(best)] = true;
        out.push_back(groups[size_t(best)]);
    }
    return out;
}

void UnitList(int16_t type) {
    std::vector<int16_t> units = CollectTypeUnits(type);
    // Leaves before any shared value is touched, so a type without units changes nothing on
    // screen.
    if (units.empty()) return;
    PushDStack("in UnitList");
    UnitListState s;
    // Remembers the state of a list that may already be running, to be put back on leaving.
    UnitListState* const outer = gUnits;
    gUnits = &s;
    s.type = type;
    s.collected = units;
    s.shown = units;
    std::vector<int16_t> byIndex = units;
    // The first display keeps the nearest-first order in shown, while later sorts start from
    // group-index order.
    std::sort(byIndex.begin(), byIndex.end());
    s.collected = byIndex;
    gUnitListType = uint16_t(type);
    gPrefs.word[10] = 0;
    // Starts with no unit chosen, so the first build shows neither Detail nor Move.
    gSelectedItem = 0;
    gPanelSize = 1;
    s.frame.side = gCurrentSide;
    s.frame.panelSize = 1;
    // A place clicked on the map opens its detail.
    s.frame.onMapClick = [](int32_t x, int32_t y) {
        const int16_t place = FindNearbyLocation(x, y);
        if (!IsLocationIndex(place)) return;
        ShowDetailFromMap(place);
        gUnits->frame.rebuild = true;
    };
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(s.frame, rebuild, Build);
        if (id == -1 || id == ID_HANDLED) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id >= 50 && id < 50 + kHeaderCount) {
            const int32_t key = id - 50;
            // A new column starts falling, and a second click on it turns the order round. Since
            // the key starts at 0 and rising, a first click on the unit name also gives falling
            // order.
            s.descending = key == s.sortKey ? 1 - s.descending : 1;
            s.sortKey = key;
            s.shown = SortUnitRows(s.collected, key, s.descending != 0);
        } else if (id == kDetailId && gSelectedItem > 0) {
            // The list's pane is closed before the unit window takes over; Build opens it again
            // when it next runs.
            CloseListPanes();
            ShowUnitDetail(gSelectedItem);
            // The tab comes back half open under the unit window's map.
            s.frame.panelSize = 1;
        } else if (id == kMoveId && gSelectedItem > 0) {
            gPickMode = 2;
            SelectAirfieldMenu(int16_t(gGroup[gSelectedItem].side));
            s.frame.panelSize = 1;
        } else if (id >= kRowId && id < kRowId + int32_t(s.shown.size())) {
            // The id gives a position in shown, the same one AddRow used when it made the row.
            MarkUnit(s.shown[size_t(id - kRowId)]);
        }
    }
    // Takes back the list type and the map marks on leaving, whether by a button or by
    // gScreenExit. The panes are closed while gUnits still points at this list's state.
    gUnitListType = 0;
    ClearMapBoxes();
    ClearMapLines();
    CloseListPanes();
    gUnits = outer;
    PopDStack();
}
