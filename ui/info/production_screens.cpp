#include "ui/info/production_screens.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/ai/ai_common.h"
#include "game/ai/production_planning.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/day_cycle.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/kit/place_click.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/side_tab_rows.h"
#include "ui/info/location_detail.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kRowId = 1000, kLastRowId = 3999;
constexpr int32_t kChangeId = 87, kRequirementsId = 86, kToggleId = 9, kAcceptId = 77;
constexpr int32_t kCandidateId = 1000;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kPane = 0;
constexpr int32_t kNone = 999;
constexpr int16_t kAircraftLine = 1, kEngineLine = 2, kPartsLine = 3;

int16_t LineKindOf(int32_t d) {
    return IsFactoryMachine(d) ? gDevice[d].range : int16_t(-1);
}

const char* DeviceName(int32_t d) {
    return IsDeviceIndex(d) ? gDevice[d].name : "";
}

bool Available(int32_t type) {
    if (!IsPlaneTypeIndex(type)) return false;
    const PlaneType& p = gPlaneType[type];
    return p.availYear < gYear || (p.availYear == gYear && p.availMonth <= gMonth);
}

// The place picked on the map opens its detail; the screens then rebuild.
int32_t gMapPicked = -1;
void OnMapClick(int32_t mapX, int32_t mapY) {
    gMapPicked = PlaceUnderMapClick(gCurrentSide, mapX, mapY);
}
bool ShowPickedDetail() {
    if (gMapPicked < 0) return false;
    const int16_t p = int16_t(gMapPicked);
    gMapPicked = -1;
    gDetailFromMap = 1;
    ShowLocationDetail(p);
    gDetailFromMap = 0;
    return true;
}

void SetupFrame(MapFrame& f) {
    f.side = gCurrentSide;
    f.panelSize = 1;
    f.onMapClick = OnMapClick;
    gPanelSize = 1;
}

// ---- the factory list

struct FactoryRow {
    int16_t place, count, device, slot, kind;
};

struct FactoryState {
    MapFrame frame;
    std::vector<FactoryRow> rows;
    int32_t selected = kNone;
    FactoryRow chosen{};
    SortState sort{0, 0};
};
FactoryState* gFactories = nullptr;

const SortColumn kFactoryColumns[] = {
    {50, "name", 50, SORT_TEXT},       {51, "capacity", 190, SORT_NUMBER}, {52, "damage", 250, SORT_NUMBER},
    {53, "AA guns", 300, SORT_NUMBER}, {54, "balloons", 355, SORT_NUMBER}, {55, "production", 405, SORT_TEXT},
    {56, "delay", 545, SORT_NUMBER},
};
constexpr int32_t kFactoryHeaderX[7] = {50, 180, 235, 290, 350, 405, 545};
constexpr int32_t kFactoryColumnCount = 7;

void CollectFactories(FactoryState& s) {
    RecountPlaceDefences();
    std::vector<FactoryRow> found;
    for (int32_t d = 1; d < kDeviceSlots; d++) {
        if (!IsFactoryMachine(d)) continue;
        for (int32_t i = 0; i < kLocationSlots; i++) {
            const Location& l = gLocation[i];
            if (l.side != 1 || l.type < 17 || l.type > 20) continue;
            if (!InMapBounds(gLocationPos[i].x, gLocationPos[i].y)) continue;
            for (int32_t k = 0; k < 10; k++)
                if (l.deviceSlot[k] == d && l.deviceCount[k] > 0)
                    found.push_back(
                        {int16_t(i), int16_t(l.deviceCount[k]), int16_t(d), int16_t(k), gDevice[d].range});
        }
    }
    // Line kinds 0..4 only, then by device, then the most machines first.
    std::erase_if(found, [](const FactoryRow& r) { return r.kind < 0 || r.kind > 4; });
    std::stable_sort(found.begin(), found.end(), [](const FactoryRow& a, const FactoryRow& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.device != b.device) return a.device < b.device;
        return a.count > b.count;
    });
    // One control id per row: the rows beyond the id block are not listed.
    if (found.size() > size_t(kLastRowId - kRowId + 1)) found.resize(size_t(kLastRowId - kRowId + 1));
    s.rows = std::move(found);
    if (s.selected != kNone && size_t(s.selected) >= s.rows.size()) s.selected = kNone;
    ResetListPane(kPane);
}

void AddFactoryRow(int32_t n, int32_t y) {
    const FactoryState& s = *gFactories;
    const FactoryRow& r = s.rows[size_t(n)];
    const Location& l = gLocation[r.place];
    const bool selected = n == s.selected;
    SetFontColor(&gFontNormal, selected ? 7 : 4);
    char name[24];
    Sprintf(name, "%.20s", l.name);
    AddListRadioRow(kPane, kRowId + n, 30, y, kRowArt, 50, name);
    SetHelpText(kRowId + n, "show %s on map", l.name);
    if (selected) SetButtonState(kRowId + n, CTRL_STATE_SELECTED, false, 0);
    ListPrint(kPane, 190, y, "%-3d", int32_t(r.count));
    ListPrint(kPane, 250, y, "%-3d", int32_t(l.damage));
    ListPrint(kPane, 300, y, "%-3d", int32_t(l.aaGuns));
    if (l.aaGunsMoving > 0) ListPrint(kPane, 320, y, "(%d)", int32_t(l.aaGunsMoving));
    ListPrint(kPane, 355, y, "%-3d", int32_t(l.balloons));
    ListPrint(kPane, 405, y, "%.20s", DeviceName(r.device));
    if (l.delay > 0)
        ListPrint(kPane, 545, y, "%d", int32_t(l.delay));
    else if (l.slotOutput[r.slot] > 0)
        ListPrint(kPane, 545, y, "%d", int32_t(l.slotOutput[r.slot]));
    else
        ListPrintLiteral(kPane, 545, y, " -");
}

void BuildFactoryList() {
    FactoryState& s = *gFactories;
    s.frame.tabButtons = false;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t top = SideTabTop(size);
    // Half and full only: this tab has no close button.
    if (size <= 2) {
        const int32_t x = size == 2 ? 580 : 820;
        AddButton(kTabHalfId, x, top, 101305);
        SetHelpText(kTabHalfId, "minimize/maximize tab by half");
        AddButton(kTabFullId, x + 20, top, 101310);
        SetHelpText(kTabFullId, "maximize tab fully");
    }
    AddSortHeadersAt(kFactoryColumns, kFactoryHeaderX, kFactoryColumnCount, top);
    static constexpr EngRect kRects[3] = {{0, 535, 862, 750}, {0, 545, 862, 750}, {0, 90, 621, 740}};
    const EngRect& rect = kRects[size <= 2 ? size : 0];
    if (OpenListPane(kPane, rect, -1)) {
        for (int32_t n = 0; n < int32_t(s.rows.size()); n++)
            AddFactoryRow(n, n * 14);
        SortRows(kPane, s.sort, kFactoryColumns, kFactoryColumnCount, 14);
        ResetListPane(kPane);
        if (s.selected != kNone) ScrollToControl(kPane, kRowId + s.selected);
        DrawListPane(kPane, false);
    }
    SetFontColor(&gFontNormal, 4);
    if (s.selected != kNone && gScenarioId < 100)
        AddStripButton(kChangeId, 148, 0, 101054, "Change", 0, nullptr, "change the type of item produced");
    AddStripButton(kRequirementsId, 0, 0, 101050, "Show Requirements", 0, nullptr,
                   "list the number of parts and engines required for aircraft assembly lines");
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Exit Screen", 0, nullptr, "exit this menu");
    RefreshScreen();
}

void SelectFactoryRow(FactoryState& s, int32_t n) {
    s.selected = n;
    s.chosen = s.rows[size_t(n)];
    const int16_t p = s.chosen.place;
    gSelectedItem = p;
    if (s.frame.panelSize == 1) {
        ClearMapBoxes();
        ClearMapLines();
        const Location& l = gLocation[p];
        const int16_t base = FindNearestAirfield(l.x, l.y);
        // No attacker airfield (-1): no line.
        if (IsLocationIndex(base) && base > 0)
            AddMapLine(gLocation[base].x, gLocation[base].y, l.x, l.y, 0xffffff);
        AddMapSpot(l.x, l.y, 0xffffff);
        CenterMap(gCurrentSide, 0, l.x, l.y);
    }
}

// ---- the requirements

struct Requirements {
    MapFrame frame;
    std::vector<int16_t> required, planned, actual;
    std::vector<int16_t> rows;
    SortState sort{0, 0};
};
Requirements* gNeeds = nullptr;

const SortColumn kNeedColumns[] = {
    {50, "Engines & Parts", 50, SORT_TEXT}, {51, "required", 230, SORT_NUMBER},
    {52, "planned", 310, SORT_NUMBER},      {53, "actual", 390, SORT_NUMBER},
    {54, "stockpile", 470, SORT_NUMBER},
};
constexpr int32_t kNeedHeaderX[5] = {50, 220, 300, 380, 460};

void TallyRequirements(Requirements& r) {
    r.required.assign(kDeviceSlots, 0);
    r.planned.assign(kDeviceSlots, 0);
    r.actual.assign(kDeviceSlots, 0);
    const auto add = [](std::vector<int16_t>& v, int32_t d, int32_t n) {
        if (IsDeviceIndex(d)) v[size_t(d)] = int16_t(v[size_t(d)] + n);
    };
    for (int32_t i = 1; i < kLocationSlots; i++) {
        const Location& l = gLocation[i];
        for (int32_t k = 0; k < 10; k++) {
            const int32_t d = l.deviceSlot[k];
            if (!IsFactoryMachine(d)) continue;
            const int32_t c = l.deviceCount[k];
            const Device& dev = gDevice[d];
            if (dev.range == kAircraftLine) {
                if (l.damage > 50 || l.delay >= 35 || l.slotOutput[k] >= 35) continue;
                const int32_t n = std::max((100 - l.damage) * c / 100, 1);
                add(r.required, dev.effectiveness, n);
                add(r.required, dev.accuracy, dev.special4 * n);
            } else if (dev.range == kEngineLine || dev.range == kPartsLine) {
                add(r.planned, d, c);
                if (l.damage < 25 && l.delay == 0 && l.slotOutput[k] == 0) add(r.actual, d, c);
            }
        }
    }
    r.rows.clear();
    for (const int16_t kind : {kEngineLine, kPartsLine})
        for (int32_t d = 1; d < kDeviceSlots; d++)
            if (LineKindOf(d) == kind) r.rows.push_back(int16_t(d));
}

void AddNeedRow(int32_t n, int32_t y) {
    const Requirements& r = *gNeeds;
    const size_t d = size_t(r.rows[size_t(n)]);
    ListPrint(kPane, 50, y, "%.20s", gDevice[d].name);
    ListPrint(kPane, 230, y, "%d", int32_t(r.required[d]));
    ListPrint(kPane, 310, y, "%d", int32_t(r.planned[d]));
    ListPrint(kPane, 390, y, "%d", int32_t(r.actual[d]));
    ListPrint(kPane, 470, y, "%d", gDevicePool[d]);
}

void BuildRequirements() {
    Requirements& r = *gNeeds;
    BeginListScreenBuild(r.frame);
    const uint32_t size = r.frame.panelSize;
    const int32_t top = SideTabTop(size);
    AddSortHeadersAt(kNeedColumns, kNeedHeaderX, 5, top);
    static constexpr EngRect kRects[3] = {{0, 535, 862, 735}, {0, 545, 862, 735}, {0, 90, 621, 725}};
    FillSortedPane(kPane, kRects[size <= 2 ? size : 0], int32_t(r.rows.size()), AddNeedRow, 14, r.sort,
                   kNeedColumns, 5);
    const int32_t y = size == 2 ? 725 : 735;
    AddRadioRow(kToggleId, 45, y, kRowArt, 65,
                gPlayerProduction == 0 ? "Production Control:  computer" : "Production Control:  human");
    SetHelpText(kToggleId, "toggle production control (human/computer)");
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Exit Screen", 0, nullptr, "exit this display");
    RefreshScreen();
}

// ---- the line change

struct LineChange {
    MapFrame frame;
    int16_t place = 0, device = 0, slot = 0;
    int16_t chosen = 0; // 0 none
    std::vector<int16_t> candidates;
};
LineChange* gChange = nullptr;

void PrintLineBlock(int32_t x, int32_t top, const char* heading, int32_t d) {
    PrintAtLiteral(x, top + 28, heading);
    PrintAt(x, top + 42, "%.20s", DeviceName(d));
    if (LineKindOf(d) != kAircraftLine) return;
    const Device& dev = gDevice[d];
    PrintAtLiteral(x, top + 70, "which also requires");
    PrintAt(x, top + 84, "%.20s", DeviceName(dev.effectiveness));
    PrintAt(x, top + 98, "%.20s x %d", DeviceName(dev.accuracy), int32_t(dev.special4));
}

void BuildLineChange() {
    LineChange& c = *gChange;
    BeginListScreenBuild(c.frame);
    const uint32_t size = c.frame.panelSize;
    const int32_t top = SideTabTop(size);
    PrintAtLiteral(50, top, "PICK NEW PRODUCTION LINE");
    PrintAt(250, top, "%.20s", gLocation[c.place].name);
    PrintLineBlock(250, top, "change from:", c.device);
    if (c.chosen > 0) PrintLineBlock(450, top, "change to:", c.chosen);
    static constexpr EngRect kRects[3] = {{0, 660, 200, 735}, {0, 545, 200, 735}, {0, 226, 200, 735}};
    if (OpenListPane(kPane, kRects[size <= 2 ? size : 0], -1)) {
        int32_t y = 0;
        for (const int16_t d : c.candidates) {
            AddListTextButton(kPane, kCandidateId + d, 50, y, d == c.chosen ? 7 : 4, DeviceName(d));
            SetHelpText(kCandidateId + d, "change to %.20s", DeviceName(d));
            if (d == c.chosen) SetButtonState(kCandidateId + d, CTRL_STATE_SELECTED, false, 0);
            y += 14;
        }
        RefreshListPane(kPane, false);
    }
    AddStripButton(ID_ESCAPE, 0, 0, 101066, "No Change", 0, nullptr, "exit without changing production");
    if (c.chosen > 0)
        AddStripButton(kAcceptId, 148, 0, 101066, "Accept", 0, nullptr, "accept the production change");
    RefreshScreen();
}

} // namespace

void RetoolFactorySlot(int16_t location, int16_t slot, int16_t line) {
    if (!IsLocationIndex(location) || slot < 0 || slot >= 10 || !IsDeviceIndex(line)) return;
    Location& l = gLocation[location];
    const int32_t old = l.deviceSlot[slot];
    const int32_t machines = l.deviceCount[slot];
    bool successor = false;
    if (LineKindOf(line) == kAircraftLine && LineKindOf(old) == kAircraftLine) {
        const int32_t built = gDevice[line].special3;
        successor = built > 0 && built == LineSuccessor(gDevice[old].special3) && Available(built);
    }
    l.deviceSlot[slot] = uint16_t(line);
    l.slotOutput[slot] = uint16_t((successor ? 5 : 10) * machines);
    // The growth counter is one per place in our record: the changed line starts it afresh.
    l.moveCount = 0;
}

void FactoryList() {
    PushDStack("in FactoryList");
    FactoryState s;
    FactoryState* const outer = gFactories;
    gFactories = &s;
    SetupFrame(s.frame);
    CollectFactories(s);
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(s.frame, rebuild, BuildFactoryList);
        if (ShowPickedDetail()) {
            CollectFactories(s);
            continue;
        }
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId || id == 21) break;
        if (id >= kRowId && id <= kLastRowId && size_t(id - kRowId) < s.rows.size()) {
            SelectFactoryRow(s, id - kRowId);
        } else if (id == kChangeId && s.selected != kNone && gScenarioId < 100) {
            ChangeProductionLine(s.chosen.place, s.chosen.device, s.chosen.slot);
            if (gLocation[s.chosen.place].deviceSlot[s.chosen.slot] != uint16_t(s.chosen.device))
                s.selected = kNone;
            CollectFactories(s);
        } else if (id == kRequirementsId) {
            ProductionRequirements();
            CollectFactories(s);
        } else if (id == 23 && gSelectedItem >= 1) {
            ShowLocationDetail(gSelectedItem);
            CollectFactories(s);
        } else if (id == 88) {
            ClearLocationHighlights();
        } else {
            PickSortColumn(s.sort, kFactoryColumns, kFactoryColumnCount, id);
        }
    }
    CloseListPanes();
    gShowUrbanAreas = 0;
    gShowRadarRanges = 0;
    ClearLocationHighlights();
    ClearMapBoxes();
    ClearMapLines();
    gPanelSize = 0;
    gFactories = outer;
    PopDStack();
}

void ProductionRequirements() {
    PushDStack("in ProductionRequirements");
    Requirements r;
    Requirements* const outer = gNeeds;
    gNeeds = &r;
    SetupFrame(r.frame);
    if (gPlayerProduction > 1) gPlayerProduction = 1;
    TallyRequirements(r);
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(r.frame, rebuild, BuildRequirements);
        if (ShowPickedDetail()) {
            r.frame.panelSize = 1;
            continue;
        }
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id == kToggleId)
            gPlayerProduction = gPlayerProduction == 0 ? 1 : 0;
        else
            PickSortColumn(r.sort, kNeedColumns, 5, id);
    }
    CloseListPanes();
    gNeeds = outer;
    PopDStack();
}

void ChangeProductionLine(int16_t location, int16_t device, int16_t slot) {
    if (!IsLocationIndex(location) || slot < 0 || slot >= 10) return;
    PushDStack("in ChangeProductionLine");
    LineChange c;
    LineChange* const outer = gChange;
    gChange = &c;
    c.place = location;
    c.device = device;
    c.slot = slot;
    for (int32_t d = 1; d < kDeviceSlots; d++)
        if (d != device && IsFactoryMachine(d) && LineKindOf(d) == LineKindOf(device))
            c.candidates.push_back(int16_t(d));
    SetupFrame(c.frame);
    ResetListPane(kPane);
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(c.frame, rebuild, BuildLineChange);
        if (ShowPickedDetail()) {
            c.frame.panelSize = 1;
            continue;
        }
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id >= kCandidateId && id < kCandidateId + kDeviceSlots &&
            std::find(c.candidates.begin(), c.candidates.end(), int16_t(id - kCandidateId)) !=
                c.candidates.end()) {
            c.chosen = int16_t(id - kCandidateId);
        } else if (id == kAcceptId && c.chosen > 0) {
            RetoolFactorySlot(location, slot, c.chosen);
            break;
        }
    }
    CloseListPanes();
    gChange = outer;
    PopDStack();
}
