#include "ui/info/location_lists.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/ai/hq_targets.h"
#include "game/ai/planning_handover.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/sim/day_cycle.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/aa_gun_transfer.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/planning/movement_screens.h"
#include "ui/kit/place_click.h"
#include "ui/planning/raid_planning.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/side_tab_rows.h"
#include "ui/info/location_detail.h"
#include "ui/info/production_screens.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

int16_t gPickedLocation = -1;
uint32_t gFlakMoveMode = 0;

namespace {

constexpr int32_t kTypeRowId = 10, kProductionId = 112;
constexpr int32_t kShowId = 1000, kDetailId = 4000, kTargetId = 4000, kSelectId = 7000;
constexpr int32_t kShowDetailsId = 23, kTypesListId = 21, kMaskOffId = 88, kMaskOnId = 89;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kRowStep = 14;
constexpr int32_t kPane = 0;

// ---- the type list

bool TypeOffered(int32_t t) {
    if (gYear < 43) {
        static constexpr int32_t k40[] = {0, 2, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26};
        return std::find(std::begin(k40), std::end(k40), t) != std::end(k40);
    }
    const bool listed = t == 0 || t == 2 || t == 5 || t == 7 || (t >= 9 && t <= 28) || t == 30;
    return listed && t != LOC_TROOPS && TargetAllowed(0, t);
}

struct TypeListState {
    MapFrame frame;
};
TypeListState* gTypes = nullptr;

void BuildTypeList() {
    TypeListState& s = *gTypes;
    BeginListScreenBuild(s.frame);
    const int32_t top = SideTabTop(s.frame.panelSize);
    if (gTargetPickMode == 1)
        PrintAtLiteral(20, top, "PICK PRIMARY TARGET");
    else if (gTargetPickMode == 2)
        PrintAtLiteral(20, top, "PICK SECONDARY TARGET");
    else if (gPickMode == 1)
        PrintAtLiteral(20, top, "PICK A BASE");
    else if (gPickMode == 2)
        PrintAtLiteral(20, top, "PICK DESTINATION BASE");
    else if (gFlakMoveMode > 0) {
        PrintAtLiteral(20, top, "PICK A LOCATION TYPE");
        PrintAt(200, top, "Operations Remaining: %d", int32_t(gOperationsLeft[1]));
    }
    for (const int32_t x : {0, 300}) {
        PrintAtLiteral(x + 200, top + 15, "Total");
        PrintAtLiteral(x + 250, top + 15, "Damage");
    }
    int32_t n = 0;
    for (int32_t t = 0; t <= 30; t++) {
        if (!TypeOffered(t)) continue;
        const int32_t column = n / 13;
        const int32_t x = column == 0 ? 0 : column == 1 ? 300 : 480;
        const int32_t y = top + 30 + (n % 13) * kRowStep;
        AddRadioRow(kTypeRowId + t, x + 40, y, kRowArt, x + 60, kLocationTypeNames[t], x + 200);
        SetHelpText(kTypeRowId + t, "pick %s", kLocationTypeNames[t]);
        PrintAt(x + 200, y, "%d", gCurrentSide == 0 ? gTargetTypeValueReported[t] : gTargetTypeValue[t]);
        PrintAt(x + 250, y, "%d", GetTargetTypeDamage(t));
        n++;
    }
    if (gCurrentSide == 1)
        AddStripButton(kProductionId, 0, 0, 101050, "Production List", 'p', nullptr,
                       "go to the production list (P)");
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

void OnListMapClick(int32_t mapX, int32_t mapY) {
    const int32_t p = PlaceUnderMapClick(gCurrentSide, mapX, mapY);
    if (p < 0) return;
    CloseListPanes();
    gDetailFromMap = 1;
    ShowLocationDetail(int16_t(p));
    gDetailFromMap = 0;
}

// ---- the place lists

struct PlaceListState {
    MapFrame frame;
    int16_t type = 0;
    bool targets = false; // the attacker's list
    bool mask = true;
    SortState sort{0, 0};
    std::vector<int16_t> places;
    std::vector<SortColumn> columns;
    bool close = false;
};
PlaceListState* gList = nullptr;

int32_t DamageValue(const Location& l, int32_t type) {
    if (type == LOC_RAILYARD) return l.serviceDamage + l.railDamage;
    if (type == 27 || type == 28) {
        const int32_t own = l.type;
        if (own == 29 || own == 26 || own == 2 || own == 24 || own == 9) return l.damage;
        return l.serviceDamage + l.railDamage;
    }
    return l.damage;
}

int32_t ReportedDamageValue(const Location& l, int32_t type) {
    if (type == LOC_RAILYARD) return l.type == 5 ? l.reportedDamage : l.reportedRailDamage;
    if (type == 27 || type == 28) {
        const int32_t own = l.type;
        if (own == 5 || own == 29 || own == 26 || own == 2 || own == 24 || own == 9) return l.reportedDamage;
        return l.reportedRailDamage;
    }
    return l.reportedDamage;
}

std::vector<SortColumn> PlaceColumns(int32_t type) {
    if (type == 5 || type == 6)
        return {{50, "Name", 50, SORT_TEXT},        {51, "air units", 190, SORT_NUMBER},
                {52, "rdam", 245, SORT_NUMBER},     {53, "cdam", 280, SORT_NUMBER},
                {54, "sdam", 315, SORT_NUMBER},     {55, "AA guns", 355, SORT_NUMBER},
                {56, "balloons", 420, SORT_NUMBER}, {57, "attached to", 465, SORT_TEXT}};
    if (type == 2)
        return {{50, "Name", 50, SORT_TEXT},       {51, "size", 190, SORT_NUMBER},
                {52, "rdam", 245, SORT_NUMBER},    {53, "cdam", 295, SORT_NUMBER},
                {55, "AA guns", 355, SORT_NUMBER}, {56, "balloons", 420, SORT_NUMBER}};
    return {{50, "Name", 50, SORT_TEXT},
            {51, type == 0 ? "size" : "capacity", 190, SORT_NUMBER},
            {52, "damage", 275, SORT_NUMBER},
            {55, "AA guns", 355, SORT_NUMBER},
            {56, "balloons", 420, SORT_NUMBER}};
}

// Headers stand where the columns' titles belong; the sort keys at the cells.
constexpr int32_t HeaderX(int32_t id, int32_t type) {
    if (id == 50) return 50;
    if (id == 51) return 180;
    if (id == 52) return (type == 5 || type == 6 || type == 2) ? 235 : 255;
    if (id == 53) return type == 2 ? 290 : 275;
    if (id == 54) return 315;
    if (id == 55) return 350;
    if (id == 56) return 410;
    return 465;
}

std::vector<SortColumn> TargetColumns(int32_t type) {
    std::vector<SortColumn> c = {{50, "name", 50, SORT_TEXT}, {51, "damage", 210, SORT_NUMBER}};
    c.push_back({52,
                 type == 5 || type == 6     ? "fighters"
                 : (type == 0 || type == 2) ? "size"
                                            : "capacity",
                 265, SORT_NUMBER});
    c.push_back({53, "AA guns", 320, SORT_NUMBER});
    c.push_back({54, "balloons", 375, SORT_NUMBER});
    c.push_back({55, "last photo", 425, SORT_NUMBER});
    if (type == 27 || type == 28) c.push_back({56, "type", 475, SORT_TEXT});
    return c;
}

constexpr int32_t TargetHeaderX(int32_t id, int32_t type) {
    if (id == 50) return 50;
    if (id == 51) return 200;
    if (id == 52) return (type == 0 || type == 2) ? 265 : 250;
    if (id == 53) return 308;
    if (id == 54) return 360;
    if (id == 55) return 410;
    return 475;
}

void Collect(PlaceListState& s) {
    s.places.clear();
    std::vector<std::pair<int32_t, int16_t>> keyed;
    for (int32_t i = 0; i < kLocationSlots; i++) {
        const int32_t key = PlaceListKey(i, s.type, s.targets);
        if (key == 0) continue;
        if (gLocation[i].groupCount < 0) gLocation[i].groupCount = 0;
        keyed.push_back({key, int16_t(i)});
    }
    // Every listed place, by key from the highest, ties in index order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& k : keyed)
        s.places.push_back(k.second);
}

const char* SelectHelp() {
    if (gPickMode == 2) return "select %s as destination base";
    if (gPickMode == 98) return "select %s as destination";
    if (gPickMode == 1 || gPickMode == 99) return "select %s";
    return "select %s to move flak";
}

bool PickModeOn() {
    return gPickMode >= 1 || gFlakMoveMode >= 1;
}

void AddPlaceRow(int32_t n, int32_t y) {
    const PlaceListState& s = *gList;
    const int16_t p = s.places[size_t(n)];
    const Location& l = gLocation[p];
    const bool selected = p == gSelectedItem;
    SetFontColor(&gFontNormal, selected ? 7 : 4);
    char name[24];
    Sprintf(name, "%.20s", l.name);
    AddListRadioRow(kPane, kShowId + p, 30, y, kRowArt, 50, name);
    SetHelpText(kShowId + p, "show %s on map", l.name);
    if (selected) SetButtonState(kShowId + p, CTRL_STATE_SELECTED, false, 0);
    if (s.targets) {
        ListPrint(kPane, 210, y, "%-3d", ReportedDamageValue(l, s.type));
        if (s.type == 5 || s.type == 6)
            ListPrint(kPane, 265, y, "%-3d", int32_t(l.reportedFighters));
        else if (s.type == 0 || s.type == 2)
            ListPrint(kPane, 265, y, "%-2d", l.size / 5);
        else
            ListPrint(kPane, 265, y, "%-3d", int32_t(l.reportedCapacity));
        ListPrint(kPane, 320, y, "%-3d", l.reportedHeavyFlak + l.reportedLightFlak);
        ListPrint(kPane, 375, y, "%-3d", int32_t(l.reportedBalloons));
        if (l.reconAge < 1000 && l.reportedCapacity > 0)
            ListPrint(kPane, 425, y, "%-3d", int32_t(l.reconAge));
        else
            ListPrintLiteral(kPane, 425, y, "none");
        if ((s.type == 27 || s.type == 28) && l.type >= 0 && l.type < kLocationTypeCount)
            ListPrint(kPane, 475, y, "%s", kLocationTypeCodes[l.type]);
        if (gTargetPickMode > 0) {
            AddListTextButton(kPane, kTargetId + p, 550, y, selected ? 7 : 4, "target");
            SetHelpText(kTargetId + p, "set %s as a target for raid %d", l.name, int32_t(gPlannedRaid));
        }
        return;
    }
    if (l.delay != 0) ListPrintLiteral(kPane, 190, y, "*");
    if (s.type == 5 || s.type == 6) {
        ListPrint(kPane, 190, y, "%-3d", int32_t(l.groupCount));
        ListPrint(kPane, 245, y, "%-3d", int32_t(l.damage));
        ListPrint(kPane, 280, y, "%-3d", int32_t(l.commDamage));
        ListPrint(kPane, 315, y, "%-3d", int32_t(l.serviceDamage));
    } else if (s.type == 2) {
        ListPrint(kPane, 190, y, "%-2d", l.size / 5);
        ListPrint(kPane, 245, y, "%-3d", int32_t(l.damage));
        ListPrint(kPane, 295, y, "%-3d", int32_t(l.commDamage));
    } else {
        if (s.type == 0)
            ListPrint(kPane, 190, y, "%-2d", l.size / 5);
        else
            ListPrint(kPane, 190, y, "%-3d", int32_t(l.capacity));
        ListPrint(kPane, 275, y, "%-3d", DamageValue(l, s.type));
    }
    ListPrint(kPane, 355, y, "%-3d", int32_t(l.aaGuns));
    if (l.aaGunsMoving > 0 && s.type != LOC_AA_SITE)
        ListPrint(kPane, 385, y, "(%d)", int32_t(l.aaGunsMoving));
    ListPrint(kPane, 420, y, "%-3d", int32_t(l.balloons));
    if (IsAirfieldType(l.type) && IsLocationIndex(l.parent) && l.parent > 0)
        ListPrint(kPane, 465, y, "%.20s", gLocation[l.parent].name);
    // The select button stands left of the show button, where a click finds it.
    if (PickModeOn()) {
        ListButton(kPane, kSelectId + p, 8, y, kRowArt);
        SetHelpText(kSelectId + p, SelectHelp(), l.name);
    }
    if (s.frame.panelSize <= 1) {
        AddListTextButton(kPane, kDetailId + p, 620, y, selected ? 7 : 4, "details");
        SetHelpText(kDetailId + p, "show the details of %s", l.name);
    }
}

void BuildPlaceList() {
    PlaceListState& s = *gList;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t top = SideTabTop(size);
    const char* type = s.type >= 0 && s.type < kLocationTypeCount ? kLocationTypeNames[s.type] : "";
    if (s.targets) {
        if (gTargetPickMode == 1)
            PrintAt(20, top, "PICK PRIMARY TARGET:  %s", type);
        else if (gTargetPickMode == 2)
            PrintAt(20, top, "PICK SECONDARY TARGET:  %s", type);
        else
            PrintAt(20, top, "%s", type);
    } else {
        const char* title = gPickMode == 1    ? "PICK A BASE"
                            : gPickMode == 2  ? "PICK DESTINATION BASE"
                            : gPickMode == 99 ? "PICK A RAIL-FLAK UNIT"
                            : gPickMode == 98 ? "PICK DESTINATION LOCATION"
                                              : type;
        PrintAt(20, top, "%s", title);
        if (PickModeOn()) PrintAt(200, top, "Operations Remaining: %d", int32_t(gOperationsLeft[1]));
        AddStripButton(kShowDetailsId, 0, 0, 101050, "Show Details", 0, nullptr, "show item detail");
        AddStripButton(kTypesListId, 0, 16, 101051, "Types List", 0, nullptr, "back to types list");
    }
    if (s.mask)
        AddStripButton(kMaskOffId, 296, 0, 101052, "Turn Mask Off", 0, nullptr, "show all locations");
    else
        AddStripButton(kMaskOnId, 296, 0, 101052, "Turn Mask On", 0, nullptr, "mask out unrelated locations");
    AddStripExitButton("exit this menu");
    std::vector<int32_t> headerX;
    for (const SortColumn& c : s.columns)
        headerX.push_back(s.targets ? TargetHeaderX(c.id, s.type) : HeaderX(c.id, s.type));
    AddSortHeadersAt(s.columns.data(), headerX.data(), int32_t(s.columns.size()), top + 15);
    static constexpr EngRect kPlaceRects[3] = {{0, 550, 862, 735}, {0, 560, 862, 735}, {0, 105, 621, 725}};
    static constexpr EngRect kTargetRects[3] = {{0, 550, 862, 750}, {0, 560, 862, 750}, {0, 105, 621, 740}};
    const EngRect& rect = (s.targets ? kTargetRects : kPlaceRects)[size <= 2 ? size : 0];
    FillSortedPane(kPane, rect, int32_t(s.places.size()), AddPlaceRow, kRowStep, s.sort, s.columns.data(),
                   int32_t(s.columns.size()));
    SetFontColor(&gFontNormal, 4);
    if (!s.targets)
        PrintAt(50, size == 2 ? 725 : 735, "total: %d (%d)", gTargetTypeValue[s.type],
                gTargetTypeReference[s.type]);
    RefreshScreen();
}

void MarkAndCentre(int16_t p) {
    MarkPlaceFromNearestAirfield(p);
    CenterMap(gCurrentSide, 0, gLocation[p].x, gLocation[p].y);
    gList->frame.panelSize = 1;
}

void Select(PlaceListState& s, int16_t p) {
    MarkAndCentre(p);
    if (gPickMode == 2 || gPickMode == 98) {
        gPickedLocation = p;
        s.close = true;
        return;
    }
    if (gPickMode == 99) {
        gSelectedItem = p;
        s.close = true;
        return;
    }
    if (gPickMode == 1) gSelectedItem = SelectTransferGroup(p);
    if (gFlakMoveMode > 0) TransferAAGuns(p);
    if (gPickMode >= 1 && gSelectedItem > 0) s.close = true;
    s.frame.panelSize = 1;
}

void ShowDetails(PlaceListState& s) {
    if (gSelectedItem <= 0) return;
    if (gPickMode == 99) {
        const int16_t kept = gSelectedItem;
        ShowLocationDetail(gSelectedItem);
        gSelectedItem = kept;
        return;
    }
    CloseListPanes();
    ShowLocationDetail(gSelectedItem);
    if (gSelectedItem < 1) s.close = true;
}

void SetMask(const PlaceListState& s) {
    if (s.type == LOC_AREA) return;
    if (!s.targets && (gPickMode == 1 || gPickMode == 2))
        ShowOnlyAirfields();
    else if (s.targets && gPickMode > 0)
        return; // every place stays shown
    else
        HighlightTargetsOfType(s.type);
}

void RunPlaceList(int16_t type, bool targets) {
    PlaceListState s;
    PlaceListState* const outer = gList;
    gList = &s;
    s.type = type;
    s.targets = targets;
    s.columns = targets ? TargetColumns(type) : PlaceColumns(type);
    gShowUrbanAreas = type == LOC_AREA ? 1 : 0;
    SetMask(s);
    gPanelSize = 1;
    if (targets) {
        for (int32_t i = 0; i < kLocationSlots; i++) {
            Location& l = gLocation[i];
            if ((l.size == 102 || l.size == 103) && (l.altType > 0 || gLocationPos[i].iconType > 0)) {
                l.altType = 0;
                gLocationPos[i].iconType = 0;
            }
        }
    } else {
        RecountPlaceDefences();
    }
    Collect(s);
    s.frame.side = gCurrentSide;
    s.frame.panelSize = 1;
    s.frame.onMapClick = OnListMapClick;
    bool rebuild = true;
    while (gScreenExit != 1 && !s.close) {
        const int32_t id = StepListScreen(s.frame, rebuild, BuildPlaceList);
        if (id == -1) continue;
        if (id == ID_ESCAPE) {
            if (gPickMode == 99) gSelectedItem = -1;
            if (gPickMode == 98) gPickedLocation = -1;
            break;
        }
        if (id == kTabCloseId) break;
        if (!targets && id == kTypesListId) break;
        if (!targets && id == kShowDetailsId) {
            ShowDetails(s);
        } else if (id == kMaskOffId) {
            ClearLocationHighlights();
            s.mask = false;
        } else if (id == kMaskOnId) {
            if (s.type != LOC_AREA) HighlightTargetsOfType(s.type);
            s.mask = true;
        } else if (id >= kShowId && id < kShowId + kLocationSlots && IsLocationIndex(id - kShowId) &&
                   id < kDetailId) {
            gSelectedItem = int16_t(id - kShowId);
            MarkAndCentre(gSelectedItem);
        } else if (targets && id >= kTargetId && id < kTargetId + kLocationSlots) {
            const int16_t p = int16_t(id - kTargetId);
            ClearMapLines();
            ClearMapBoxes();
            CenterMap(gCurrentSide, 0, gLocation[p].x, gLocation[p].y);
            gPanelSize = 1;
            gPickedLocation = p;
            break;
        } else if (!targets && id >= kDetailId && id < kSelectId) {
            const int16_t p = int16_t(id - kDetailId);
            MarkAndCentre(p);
            ShowLocationDetail(p);
        } else if (!targets && id >= kSelectId && id < kSelectId + kLocationSlots && PickModeOn()) {
            Select(s, int16_t(id - kSelectId));
        } else if (PickSortColumn(s.sort, s.columns.data(), int32_t(s.columns.size()), id)) {
        }
        if (!targets && !s.close) Collect(s);
    }
    CloseListPanes();
    gShowUrbanAreas = 0;
    gShowRadarRanges = 0;
    ClearLocationHighlights();
    ClearMapBoxes();
    ClearMapLines();
    gList = outer;
}

} // namespace

int32_t PlaceListKey(int32_t i, int32_t type, bool reported) {
    if (!IsLocationIndex(i)) return 0;
    const Location& l = gLocation[i];
    if (!InMapBounds(gLocationPos[i].x, gLocationPos[i].y)) return 0;
    bool listed = IsTargetOfType(i, type) && l.size != 102 && l.size != 103 && l.y > 0 && l.side == 1;
    if (reported) {
        listed = listed && l.delay < 100;
    } else if (!listed) {
        listed = (gPickMode == 1 || gPickMode == 2) && IsAirfieldType(l.type) && l.delay == 0 && l.side == 1;
    }
    if (!listed) return 0;
    // Every listed place gets a key of at least 1, however odd its figures.
    const int32_t key =
        type == LOC_AREA ? l.size / 100 + 1 : (reported ? l.reportedCapacity : l.capacity) + 1;
    return std::max(key, 1);
}

void LocationTypeList() {
    PushDStack("in LocationTypeList");
    TypeListState s;
    TypeListState* const outer = gTypes;
    gTypes = &s;
    gPanelSize = 1;
    s.frame.side = gCurrentSide;
    s.frame.panelSize = 1;
    s.frame.onMapClick = OnListMapClick;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(s.frame, rebuild, BuildTypeList);
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id >= kTypeRowId && id <= kTypeRowId + 30) {
            const int16_t t = int16_t(id - kTypeRowId);
            if (gCurrentSide == 0)
                PickTargetList(t);
            else
                PickLocationList(t);
            if (gTargetPickMode > 0 && gPickedLocation > 0) break;
            if (gPickedLocation > 0 && gPickMode == 98) break;
        } else if (id == kProductionId && gCurrentSide == 1) {
            FactoryList();
        }
    }
    gPanelSize = 0;
    gTypes = outer;
    PopDStack();
}

void PickLocationList(int16_t type) {
    PushDStack("in PickLocationList");
    RunPlaceList(type, false);
    PopDStack();
}

void PickTargetList(int16_t type) {
    PushDStack("in PickTargetList");
    RunPlaceList(type, true);
    PopDStack();
}
