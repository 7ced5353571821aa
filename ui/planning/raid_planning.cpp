#include "ui/planning/raid_planning.h"

#include <algorithm>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "engine/input_state.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/escort_assignment.h"
#include "ui/kit/hover_help.h"
#include "ui/planning/lead_selection.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick.h"
#include "ui/planning/mission_overlays.h"
#include "game/ai/mission_schedule.h"
#include "ui/planning/raid_routes.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/planning/turn_menu.h"
#include "ui/planning/waypoint_drag.h"
#include "ui/info/location_lists.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

uint8_t gTargetPickMode;

namespace {

enum class Pick {
    None,
    Primary,
    Secondary,
    TargetPoint,
    Patrol,
    Inbound1,
    Inbound2,
    Inbound3,
    Initial,
    Exit,
    Outbound1,
    Outbound2,
    Outbound3,
    Shuttle,
};

constexpr int32_t kHalfId = 32, kFullId = 33;
constexpr int32_t kPane = 0, kEscortRowId = 1000, kRowArt = 101100;
constexpr int32_t kShowAllPathsId = 17, kCancelId = 44, kNewMissionId = 77, kTargetedSitesId = 78;
constexpr int32_t kPrimaryId = 3, kSecondaryId = 4, kTargetPointId = 7, kPatrolId = 20;
constexpr int32_t kFollowId = 9, kShuttleId = 8, kListTargetsId = 22, kLeadId = 84, kBombersId = 85,
                  kEscortsId = 86, kToSingleId = 133, kToMultipleId = 134;
constexpr int32_t kSpecialHq = 2514, kSouthHq = 2506;
constexpr int32_t kNoRoom = 9999;
constexpr const char* kNoAirfield = "No airfield of ours can form up a raid there: no route is laid";

uint8_t sTargetedSites;

const MapToggle kToggles[] = {
    {50, 50, 116010, 116010, "Highlight target damage (%s)", nullptr, 7, nullptr},
    {52, 75, 116050, 116065, "Highlight German airfields with aircraft (%s)",
     "Highlight Allied airfields with aircraft (%s)", 10, nullptr},
    {51, 100, 116060, 116060, "Highlight target damage with current photos (1-2 days old) ~ (%s)", nullptr, 9,
     nullptr},
    {63, 125, 116070, 116070, "Show Airfields (%s)", nullptr, 11, nullptr},
    {64, 150, 116075, 116075, "Show Factories (%s)", nullptr, 12, nullptr},
    {66, 175, 116080, 116080, "Show Ports (%s)", nullptr, 14, nullptr},
    {65, 200, 116085, 116085, "Show Radar Ranges (%s)", nullptr, -1, &gShowRadarRanges},
    {56, 225, 116090, 116090, "Toggle on/off urban areas (%s)", nullptr, -1, &gShowUrbanAreas},
    {57, 250, 116100, 116100, "Toggle on/off clouds (%s)", nullptr, 24, nullptr},
    {kTargetedSitesId, 275, 116095, 116095, "Toggle on/off targeted sites (%s)", nullptr, -1,
     &sTargetedSites},
    {58, 300, 116105, 116105, "Toggle on/off sound effects (%s)", nullptr, 25, nullptr},
    {59, 325, 116110, 116110, "Toggle on/off music (%s)", nullptr, 22, nullptr},
};
constexpr int32_t kToggleCount = int32_t(sizeof kToggles / sizeof kToggles[0]);

struct PlanState {
    MapFrame frame;
    int16_t raid = 0;
    int32_t mode = 1; // 1 a raid on a place, 2 a mission to a map point
    Pick pick = Pick::Primary;
    int16_t selected = 0; // the escort whose rendezvous shows
    int16_t formUp = -1;  // the form-up airfield, -1 none yet
    int32_t length = kNoRoom;
    uint16_t totHour = 0, totMinute = 0;
    bool follow = false;
    bool allPaths = false;
    bool picked = false;     // a map click picked something: rebuild
    bool openTab = false;    // a pick was applied: the tab opens on it
    bool noAirfield = false; // the last route could not be laid: no airfield of ours to form up over
    MapPickRecord pickRecord{};
};
PlanState* gPlan = nullptr;

int32_t TitleRow(uint32_t size) {
    return size == 2 ? 75 : size == 1 ? 529 : 654;
}
int32_t FootRow(uint32_t size) {
    return size == 2 ? 725 : 735;
}

Raid& CurrentRaid() {
    return gRaid[gPlan->raid];
}

bool HasLead(const Raid& r) {
    return r.leadGroup >= 1 && IsGroupIndex(r.leadGroup);
}

bool HasTargetPoint(const Raid& r) {
    return r.targetX > 0 && r.targetY > 0;
}

void UpdateTimes(bool overTarget = true) {
    PlanState& s = *gPlan;
    s.length = RaidRouteLength(s.raid);
    if (!overTarget) return;
    if (HasTargetPoint(CurrentRaid())) {
        CalcOverTargetTime(s.raid, &s.totHour, &s.totMinute);
    } else {
        s.totHour = uint16_t(CurrentRaid().startHour);
        s.totMinute = uint16_t(CurrentRaid().startMinuteOfHour);
    }
}

void DrawPath() {
    DrawMissionPath(gPlan->raid, gPlan->selected);
}

void CentreOnInbound2() {
    const Raid& r = CurrentRaid();
    if (r.inbound2X > 0 && r.inbound2Y > 0) CenterMap(gCurrentSide, 0, r.inbound2X, r.inbound2Y);
}

// The route from the form-up airfield a; without one the screen says why.
void LayRoute(int16_t a, int32_t dx, int32_t dy) {
    PlanState& s = *gPlan;
    s.noAirfield = !IsLocationIndex(a);
    if (s.noAirfield) {
        s.formUp = -1;
        ShowMessage(1, "%s", kNoAirfield);
        return;
    }
    s.formUp = a;
    if (!s.follow) LayDefaultRoute(CurrentRaid(), gLocation[a].x, gLocation[a].y, dx, dy);
}

void SetPrimary(int16_t p, bool fromMap) {
    PlanState& s = *gPlan;
    Raid& r = CurrentRaid();
    if (fromMap && gCurrentHQ >= 1 && IsLocationIndex(gCurrentHQ)) {
        const Location& hq = gLocation[gCurrentHQ];
        const int32_t type = hq.mandatoryTargetType;
        if (!IsTargetOfType(p, type)) {
            ShowMessage(1, "%.20s may ONLY attack %s targets", hq.name,
                        type >= 0 && type < kLocationTypeCount ? kLocationTypeNames[type] : "");
            return;
        }
    }
    r.primaryTarget = p;
    r.targetX = gLocation[p].x;
    r.targetY = gLocation[p].y;
    int16_t a;
    if (gCurrentHQ >= 1) {
        const int32_t h = gYear < 43 && gCurrentHQ == kSpecialHq ? kSouthHq : gCurrentHQ;
        a = FindNearestAttackerAirfield(r.targetX, r.targetY, h);
    } else {
        a = FindNearestAirfield(r.targetX, r.targetY);
    }
    LayRoute(a, 2, -2);
    CentreOnInbound2();
    DrawPath();
    UpdateTimes();
    s.pick = Pick::None;
}

void SetPoint(int32_t& x, int32_t& y, int32_t cx, int32_t cy) {
    x = cx;
    y = cy;
    gAiKeepRoute = 1;
}

// The pick applied by the pick mode; false when the mode ignores it.
bool ApplyPick(const MapPickRecord& pick) {
    PlanState& s = *gPlan;
    Raid& r = CurrentRaid();
    const int32_t p = pick.location, cx = pick.mapX, cy = pick.mapY;
    const bool place = p >= 0 && IsLocationIndex(p);
    const bool point = cx > 0 && cy > 0;
    switch (s.pick) {
    case Pick::None:
        return false;
    case Pick::Primary:
        if (!place) return false;
        SetPrimary(int16_t(p), true);
        return s.pick == Pick::None;
    case Pick::Secondary:
        if (!place) return false;
        r.secondaryTarget = int16_t(p);
        r.secondaryX = gLocation[p].x;
        r.secondaryY = gLocation[p].y;
        DrawPath();
        break;
    case Pick::Shuttle: {
        if (!place) return false;
        const Location& l = gLocation[p];
        if ((l.type != LOC_PRIMARY_AIRFIELD && l.type != LOC_SECONDARY_AIRFIELD) || l.side != 0) return false;
        SetShuttleBase(r, int16_t(p));
        CenterMap(gCurrentSide, 0, r.outbound3X, r.outbound3Y);
        DrawPath();
        UpdateTimes();
        break;
    }
    default:
        if (!point) return false;
        switch (s.pick) {
        case Pick::TargetPoint:
            r.targetX = cx;
            r.targetY = cy;
            if (!s.follow)
                LayRoute(FindNearestAirfield(cx, cy), 2, 2);
            else
                s.formUp = FindNearestAirfield(cx, cy);
            UpdateTimes();
            break;
        case Pick::Patrol:
            r.patrolX = cx;
            r.patrolY = cy;
            break;
        case Pick::Inbound1: {
            gAiKeepRoute = 1;
            s.formUp = SetFirstInbound(r, cx, cy);
            s.noAirfield = s.formUp < 0;
            if (s.noAirfield) ShowMessage(1, "%s", kNoAirfield);
            UpdateTimes();
            break;
        }
        case Pick::Inbound2:
            SetPoint(r.inbound2X, r.inbound2Y, cx, cy);
            UpdateTimes();
            break;
        case Pick::Inbound3:
            SetPoint(r.inbound3X, r.inbound3Y, cx, cy);
            UpdateTimes();
            break;
        case Pick::Initial:
            SetPoint(r.initialX, r.initialY, cx, cy);
            UpdateTimes();
            break;
        case Pick::Outbound1:
            SetPoint(r.outbound1X, r.outbound1Y, cx, cy);
            UpdateTimes();
            break;
        case Pick::Outbound2:
            SetPoint(r.outbound2X, r.outbound2Y, cx, cy);
            UpdateTimes();
            break;
        case Pick::Exit:
            SetPoint(r.exitX, r.exitY, cx, cy);
            UpdateTimes(false);
            break;
        case Pick::Outbound3:
            SetFinalOutbound(r, cx, cy);
            gAiKeepRoute = 1;
            UpdateTimes(false);
            break;
        default:
            return false;
        }
        DrawPath();
        break;
    }
    s.pick = Pick::None;
    return true;
}

void SetPickMode(Pick mode, bool point) {
    gPlan->pick = mode;
    gPickMapPoint = point ? 1 : 0;
}

// Entry, and again for each new mission.
void Enter(int16_t r) {
    PlanState& s = *gPlan;
    s.raid = r;
    gPlannedRaid = r;
    s.selected = 0;
    ClearMapLines();
    ClearMapBoxes();
    gAiKeepAltitude = 0;
    gAiKeepRoute = 0;
    s.follow = false;
    gPickLocationsOn = 1;
    gTargetPickMode = 1;
    s.formUp = -1;
    s.length = kNoRoom;
    if (CurrentRaid().targetX > 0) {
        DrawPath();
        UpdateTimes();
        CenterMap(gCurrentSide, 0, CurrentRaid().targetX, CurrentRaid().targetY);
        // A raid reopened has its route: its form-up airfield is known again.
        const int16_t a = FindNearestAirfield(CurrentRaid().formUpX, CurrentRaid().formUpY);
        if (CurrentRaid().formUpX > 0 && IsLocationIndex(a)) s.formUp = a;
    } else {
        UpdateTimes();
    }
    if (s.mode == 2)
        SetPickMode(Pick::TargetPoint, true);
    else
        gPickMapPoint = 0;
    s.frame.panelSize = gReviewingMission ? 1 : 0;
    gPanelSize = s.frame.panelSize;
}

const char* PickTitle(Pick p) {
    switch (p) {
    case Pick::Primary:
        return "SET PRIMARY TARGET";
    case Pick::Secondary:
        return "SET SECONDARY TARGET";
    case Pick::Inbound1:
        return "SET INBOUND WAY-POINT 1";
    case Pick::Inbound2:
        return "SET INBOUND WAY-POINT 2";
    case Pick::Inbound3:
        return "SET INBOUND WAY-POINT 3";
    case Pick::Outbound1:
        return "SET OUTBOUND WAY-POINT 1";
    case Pick::Outbound2:
        return "SET OUTBOUND WAY-POINT 2";
    case Pick::Outbound3:
        return "SET OUTBOUND WAY-POINT 3";
    case Pick::TargetPoint:
        return "SET TARGET POINT";
    case Pick::Shuttle:
        return "SET SHUTTLE BASE";
    case Pick::Initial:
        return "SET INITIAL POINT";
    case Pick::Exit:
        return "SET EXIT POINT";
    case Pick::Patrol:
        return "SET PATROL POINT";
    default:
        return "SET MISSION PATHS & TARGETS";
    }
}

const char* PlaceCode(int32_t p, const Raid& r) {
    const Location& l = gLocation[p];
    if (l.type == LOC_AREA && gRaidKind != 2) return kLocationTypeCodes[LOC_RAILYARD];
    return l.type >= 0 && l.type < kLocationTypeCount ? kLocationTypeCodes[l.type] : "";
    (void)r;
}

void PrintPoint(int32_t x, int32_t y, int32_t px, int32_t py) {
    PrintAt(x, y, "%d,%d", px, py);
}

// The summary's second column starts here; its first must end short of it.
constexpr int32_t kWaypointColumn = 300;

// "name : CODE", whole (in the light face if need be), or with the name
// shortened so that the code stays whole.
void PrintTargetName(int32_t y, int32_t place, const Raid& r) {
    char code[40], name[kFormatLimit], whole[kFormatLimit];
    Sprintf(code, sizeof code, " : %s", PlaceCode(place, r));
    Sprintf(name, sizeof name, "%.20s", gLocation[place].name);
    Sprintf(whole, sizeof whole, "%s%s", name, code);
    const int32_t room = kWaypointColumn - kTextGap - 130;
    if (TextWidth(whole) <= room || (gNarrowFont && FontTextWidth(whole, gNarrowFont) <= room)) {
        PrintFitted(130, y, kWaypointColumn, "%s", whole);
        return;
    }
    char fitted[kFormatLimit];
    FitText(name, nullptr, room - TextWidth(code), fitted, sizeof fitted);
    PrintAt(130, y, "%s%s", fitted, code);
}

void AddSummary(uint32_t size) {
    const PlanState& s = *gPlan;
    const Raid& r = CurrentRaid();
    const int32_t b = FootRow(size);
    if (s.mode == 1) {
        PrintAtLiteral(20, b - 36, "Primary Target:");
        if (r.primaryTarget >= 1 && IsLocationIndex(r.primaryTarget))
            PrintTargetName(b - 36, r.primaryTarget, r);
        PrintAtLiteral(20, b - 24, "Secondary Target:");
        if (r.secondaryTarget >= 1 && IsLocationIndex(r.secondaryTarget))
            PrintTargetName(b - 24, r.secondaryTarget, r);
        if (r.shuttleBase >= 1 && IsLocationIndex(r.shuttleBase)) {
            PrintAtLiteral(20, b, "Shuttle Base");
            PrintFitted(130, b, kWaypointColumn, "%.20s", gLocation[r.shuttleBase].name);
        }
    } else {
        PrintAtLiteral(20, b - 36, "Target:");
        if (r.targetX >= 0) PrintPoint(130, b - 36, r.targetX, r.targetY);
        if (r.patrolX > 0) {
            PrintAtLiteral(20, b - 24, "Patrol Point:");
            PrintPoint(130, b - 24, r.patrolX, r.patrolY);
        }
    }
    if (s.formUp >= 0) {
        PrintAtLiteral(20, b - 12, "form up:");
        PrintFitted(130, b - 12, kWaypointColumn, "%.20s", gLocation[s.formUp].name);
    } else if (s.noAirfield) {
        // Said for as long as it holds, whatever the message level.
        PrintAtLiteral(20, b - 12, "form up:");
        PrintAtLiteral(130, b - 12, "none: no route");
    }
    const struct {
        const char* label;
        int32_t x, y, px, py;
        bool shown;
    } points[] = {
        {"Inbound WP 1:", 300, b - 36, r.inbound1X, r.inbound1Y, r.inbound1X >= 0},
        {"Inbound WP 2:", 300, b - 24, r.inbound2X, r.inbound2Y, r.inbound2X >= 0},
        {"Inbound WP 3:", 300, b - 12, r.inbound3X, r.inbound3Y, r.inbound3X >= 0},
        {"Initial Point:", 300, b, r.initialX, r.initialY, r.initialX > 0},
        {"Exit Point:", 480, b - 36, r.exitX, r.exitY, r.exitX > 0},
        {"Outbound WP 1:", 480, b - 24, r.outbound1X, r.outbound1Y, r.outbound1X >= 0},
        {"Outbound WP 2:", 480, b - 12, r.outbound2X, r.outbound2Y, r.outbound2X >= 0},
        {"Outbound WP 3:", 480, b, r.outbound3X, r.outbound3Y, r.outbound3X >= 0},
    };
    for (const auto& p : points) {
        PrintAtLiteral(p.x, p.y, p.label);
        if (p.shown) PrintPoint(p.x + (p.x == 300 ? 100 : 105), p.y, p.px, p.py);
    }
    PrintAtLiteral(660, b - 36, "Altitude:");
    PrintAt(750, b - 36, "%u", uint32_t(r.altitude));
    PrintAtLiteral(660, b - 24, "Start Time:");
    PrintAt(750, b - 24, "%-2.2d:%-2.2d", int32_t(r.startHour), int32_t(r.startMinuteOfHour));
    if (HasTargetPoint(r)) {
        PrintAtLiteral(660, b - 12, "Over Target:");
        PrintAt(750, b - 12, "%-2.2d:%-2.2d", int32_t(s.totHour), int32_t(s.totMinute));
    }
    if (s.formUp >= 0) {
        PrintAtLiteral(660, b, "Total Range:");
        PrintAt(750, b, "%u", uint32_t(s.length));
    }
}

void AddLeadLines(uint32_t size) {
    const Raid& r = CurrentRaid();
    if (!HasLead(r) || size < 1) return;
    const int32_t y = TitleRow(size);
    const Group& g = gGroup[r.leadGroup];
    PrintAtLiteral(20, y + 25, "Lead group:");
    if (r.singlePlane)
        PrintAt(140, y + 25, "%.20s", g.name);
    else if (IsPlaneTypeIndex(g.planeType))
        PrintAt(200, y + 25, "%.20s: %3d x %.20s", g.name, PlanesByStatus(g, PLANE_ASSIGNED),
                gPlaneType[g.planeType].name);
    int32_t line = y + 45;
    const int32_t step = (gFontNormal.height > 0 ? gFontNormal.height : 14);
    for (int32_t t = 1; t < kPlaneTypeSlots && line < 705; t++) {
        const int32_t n = int16_t(r.committedByType[t]);
        if (n <= 0) continue;
        PrintAt(20, line, "%-3d", n);
        PrintAt(45, line, " x  %.20s", gPlaneType[t].name);
        const uint32_t cls = gPlaneType[t].planeClass;
        PrintAt(200, line, "%s", cls < 8 ? kPlaneClassNames[cls] : "");
        line += step;
    }
}

void AddEscortList(uint32_t size) {
    const PlanState& s = *gPlan;
    if (size < 1) return;
    const int32_t w = size == 2 ? 621 : 862, y = TitleRow(size);
    if (!OpenListPane(kPane, {w / 2, y + 20, w, 705}, -1)) return;
    const int32_t step = (gFontNormal.height > 0 ? gFontNormal.height : 14);
    int32_t row = 0;
    for (int32_t i = 1; i < kGroupSlots; i++) {
        const Group& g = gGroup[i];
        for (int32_t slot = 0; slot < 2; slot++) {
            if (g.raid[slot] != s.raid || (g.raidRole[slot] != 6 && g.raidRole[slot] != 7)) continue;
            const int32_t id = kEscortRowId + i, ry = row * step;
            ListButton(kPane, id, 10, ry, kRowArt);
            SetHelpText(id, "show the rendezvous of %s", g.name);
            if (i == s.selected) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
            ListPrint(kPane, 30, ry, "%-3d",
                      PlanesByStatus(g, PLANE_ASSIGNED) + PlanesByStatus(g, PLANE_READY));
            if (IsPlaneTypeIndex(g.planeType))
                ListPrint(kPane, 60, ry, "x %.20s", gPlaneType[g.planeType].name);
            ListPrint(kPane, 220, ry, "%.20s", g.name);
            ListPrint(kPane, 350, ry, "delay %-3d", int32_t(g.raidDelay[slot]));
            row++;
            break;
        }
    }
    ResetListPane(kPane);
    if (s.selected > 0) CentreOnControl(kPane, kEscortRowId + s.selected);
    DrawListPane(kPane, false);
}

void AddSteppers() {
    const Raid& r = CurrentRaid();
    DrawStripIcon(101066, 592, 0);
    DrawStripIcon(101066, 592, 32);
    PrintAt(612, 1, "Altitude:    %u", uint32_t(r.altitude));
    PrintAt(612, 33, "Start Time:  %-2.2d:%-2.2d", int32_t(r.startHour), int32_t(r.startMinuteOfHour));
    struct Stepper {
        int32_t id, x, y, art;
        const char* help;
    };
    static constexpr Stepper kSteppers[] = {
        {15, 608, 16, 101210, "reduce altitude by 10000 feet"},
        {11, 628, 16, 101205, "reduce altitude by 1000 feet"},
        {12, 648, 16, 101200, "reduce altitude by 100 feet"},
        {13, 680, 16, 101215, "increase altitude by 100 feet"},
        {14, 700, 16, 101220, "increase altitude by 1000 feet"},
        {16, 720, 16, 101225, "increase altitude by 10000 feet"},
        {123, 608, 48, 101210, "subtract 1 hour from take off time"},
        {122, 628, 48, 101205, "subtract 10 minutes from take off time"},
        {121, 648, 48, 101200, "subtract 1 minute from take off time"},
        {111, 680, 48, 101215, "add 1 minute to take off time"},
        {112, 700, 48, 101220, "add 10 minutes to take off time"},
        {113, 720, 48, 101225, "add 1 hour to take off time"},
    };
    for (const Stepper& st : kSteppers) {
        AddButton(st.id, st.x, st.y, st.art);
        SetHelpText(st.id, "%s", st.help);
    }
}

bool LeadButtonsShown(const Raid& r) {
    if (r.primaryTarget >= 1) return true;
    return HasTargetPoint(r) && (gRaidKind == 4 || gRaidKind == 5) && !gTargetOnlyPlanning;
}

void AddCommands() {
    const PlanState& s = *gPlan;
    const Raid& r = CurrentRaid();
    auto slot = [](int32_t id, int32_t col, int32_t row, int32_t icon, const char* label, const char* help) {
        AddStripButton(id, col * 148, row * 16, icon, label, 0, nullptr, help);
    };
    if (s.mode == 1) {
        slot(kPrimaryId, 0, 0, 101050, "Primary", "set the primary target for this raid");
        slot(kSecondaryId, 0, 1, 101051, "Secondary", "set the secondary target for this raid");
    } else {
        slot(kTargetPointId, 0, 0, 101050, "Target Point", "set the target point for this mission");
        if (gRaidKind == 4)
            slot(kPatrolId, 0, 1, 101051, "Set Patrol Point", "set the patrol point for this mission");
    }
    slot(5, 1, 0, 101054, "Inbound 1", "set the first inbound way-point for this raid");
    slot(151, 1, 1, 101055, "Inbound 2", "set the second inbound way-point for this raid");
    slot(152, 1, 2, 101056, "Inbound 3", "set the third inbound way-point for this raid");
    slot(25, 1, 3, 101057, "Initial Point", "set the initial point for this raid");
    slot(26, 2, 0, 101061, "Exit Point", "set the exit point for this raid");
    slot(6, 2, 1, 101058, "Outbound 1", "set the first outbound way-point for this raid");
    slot(153, 2, 2, 101059, "Outbound 2", "set the second outbound way-point for this raid");
    slot(154, 2, 3, 101060, "Outbound 3", "set the final outbound way-point for this raid");
    slot(kFollowId, 0, 2, 101052, "Follow", "follow the same path as the previous raid");
    slot(kShuttleId, 0, 3, 101053, "Shuttle", "set a shuttle base for this raid");
    slot(kListTargetsId, 3, 0, 101062, "List Targets", "list targets");
    if (LeadButtonsShown(r)) {
        slot(kLeadId, 3, 1, 101062, "Pick Lead Unit", "pick a unit to lead the mission");
        if (HasLead(r)) {
            const int32_t cls = EffectiveGroupClass(gGroup[r.leadGroup]);
            if (cls != CLASS_FIGHTER && (gRaidKind == 1 || gRaidKind == 2))
                slot(kBombersId, 3, 2, 101064, "Add Bomber Units", "add bomber units to the raid");
            if (gRaidKind != 2 && gRaidKind != 5)
                slot(kEscortsId, 3, 3, 101065, "Add Fighter Escorts", "add fighter units to escort the raid");
            if (gRaidKind == 5 && gYear > 42) {
                if (r.singlePlane == 1)
                    slot(kToMultipleId, 3, 3, 101065, "Single Plane", "switch to multiple planes");
                else
                    slot(kToSingleId, 3, 3, 101065, "Multiple Planes", "switch to single plane");
            }
        }
    }
    slot(kShowAllPathsId, 5, 3, 101073, "Show All Paths", "show all raid targets and paths");
    if (s.allPaths) SetButtonState(kShowAllPathsId, CTRL_STATE_SELECTED, false, 0);
    slot(kCancelId, 5, 2, 101072, "Cancel", "cancel the current mission");
    slot(kNewMissionId, 5, 1, 101071, "New Mission", "current mission is complete ~ plan another mission");
    slot(ID_ESCAPE, 5, 0, 101070, "Done", "exit target menu");
}

void Build() {
    PlanState& s = *gPlan;
    CloseListPanes();
    ResetButtons(-500, 330, -1, "");
    ClearHelpTexts();
    ClampMapScroll();
    gMapCacheKey = uint32_t(-1);
    s.frame.tabButtons = false;
    BuildMapFrame(s.frame);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    const uint32_t size = s.frame.panelSize;
    const int32_t y = TitleRow(size);
    PrintAtLiteral(20, y, PickTitle(s.pick));
    // Clear of the longest title.
    PrintAt(260, y, "Mission  %d", int32_t(s.raid));
    AddButton(kHalfId, 820, y, 101305);
    SetHelpText(kHalfId, "minimize/maximize tab by half");
    AddButton(kFullId, 840, y, 101310);
    SetHelpText(kFullId, "maximize tab fully");
    AddMapToggleColumn(kToggles, kToggleCount, "Zoom in the map currently at %d. (Z)",
                       "Unzoom in the map currently at %d. (X)");
    AddLeadLines(size);
    AddEscortList(size);
    AddCommands();
    AddSteppers();
    AddSummary(size);
    gTargetPickMode = s.pick == Pick::Primary ? 1 : s.pick == Pick::Secondary ? 2 : 0;
    RefreshScreen();
}

void OnMapClick(int32_t mapX, int32_t mapY) {
    // The frame took the click; the pick looks at it again on the screen.
    gClickX = MapToWindowX(mapX);
    gClickY = MapToWindowY(mapY);
    gLeftClick = 1;
    MapPickRecord pick{};
    if (PickMapObject(gCurrentSide, &pick, 1, 1)) {
        // Point picks take the map point clicked, not a place's.
        pick.mapX = mapX;
        pick.mapY = mapY;
        // The tab opens on what the pick set; it also covers where a list of
        // several places under the click stood.
        if (ApplyPick(pick)) gPlan->openTab = true;
        if (gPlan->pick == Pick::None) gPickMapPoint = 0;
        gPlan->picked = true;
    }
    gLeftClick = 0;
    gClickX = gClickY = -1;
}

void PickLead() {
    PlanState& s = *gPlan;
    static constexpr int32_t kLeadKinds[6] = {2, 2, 2, 1, 0, 0};
    PickLeadGroup(s.raid, kLeadKinds[gRaidKind <= 5 ? gRaidKind : 1]);
    s.frame.panelSize = 1;
    Raid& r = CurrentRaid();
    if (HasLead(r)) {
        r.raidKind = uint8_t(gRaidKind);
        const int32_t type = gGroup[r.leadGroup].planeType;
        if (IsPlaneTypeIndex(type) && r.altitude > gPlaneType[type].maxAltitude)
            r.altitude = gPlaneType[type].maxAltitude;
        UpdateTimes();
    }
}

// Schedules the raid planned and takes a new one; false when none is free.
bool NewMission() {
    PlanState& s = *gPlan;
    SetMissionSchedule(s.raid);
    const int16_t n = AllocRaid();
    if (n < 1 || !IsRaidIndex(n)) {
        gScreenExit = 1;
        return false;
    }
    const Raid& old = gRaid[s.raid];
    Raid& next = gRaid[n];
    if (old.altitude == 0) {
        PresetRaidDefaults(n);
    } else {
        next.altitude = old.altitude;
        next.night = old.night;
        next.singlePlane = old.singlePlane;
        next.startHour = old.startHour;
        next.startMinuteOfHour = old.startMinuteOfHour;
        next.leadGroup = -1;
        if (gRaidKind == 5) next.singlePlane = 1;
    }
    s.pick = Pick::Primary;
    Enter(n);
    return true;
}

void ToggleAllPaths() {
    PlanState& s = *gPlan;
    s.allPaths = !s.allPaths;
    if (s.allPaths)
        DrawMissionPaths(s.raid);
    else
        DrawPath();
    s.pick = Pick::None;
}

// The place lists hand their pick back in gPickedLocation: it is taken by
// the pick mode as a map pick would be, without the HQ's type check.
void ListTargets() {
    PlanState& s = *gPlan;
    gPickedLocation = -1;
    gPlannedRaid = s.raid;
    if (gCurrentHQ >= 1 && IsLocationIndex(gCurrentHQ) && gLocation[gCurrentHQ].mandatoryTargetType >= 0)
        PickTargetList(gLocation[gCurrentHQ].mandatoryTargetType);
    else
        LocationTypeList();
    // The lists leave the map window of their own tab: this screen's comes back
    // before the pick centres and draws the map.
    SetPanelSize(s.frame.panelSize);
    gMapCacheKey = uint32_t(-1);
    s.frame.rebuild = true;
    const int16_t p = gPickedLocation;
    if (p <= 0 || !IsLocationIndex(p)) {
        // The place lists clear the map's lines as they close: the route
        // comes back though nothing was picked.
        DrawPath();
        return;
    }
    if (s.pick == Pick::Primary) {
        SetPrimary(p, false);
    } else if (s.pick == Pick::Secondary) {
        Raid& r = CurrentRaid();
        CentreOnInbound2();
        r.secondaryTarget = p;
        r.secondaryX = gLocation[p].x;
        r.secondaryY = gLocation[p].y;
        DrawPath();
    }
}

// Runs a control; true when the screen is left.
bool RunCommand(int32_t id) {
    PlanState& s = *gPlan;
    Raid& r = CurrentRaid();
    if (StepRaidAltitude(s.raid, id)) {
        s.pick = Pick::None;
        return false;
    }
    if (StepRaidStartTime(s.raid, id)) {
        if (HasTargetPoint(r)) UpdateTimes();
        return false;
    }
    if (id >= kEscortRowId && id < kEscortRowId + kGroupSlots) {
        s.selected = int16_t(id - kEscortRowId);
        DrawPath();
        return false;
    }
    if (const MapToggle* t = FindMapToggle(kToggles, kToggleCount, id)) {
        RunTurnMenuToggle(kToggles, kToggleCount, id, 81, 1);
        if (t->id == kTargetedSitesId) {
            if (sTargetedSites)
                HideTargetedPlaces();
            else
                ShowAllPlaces();
            gMapCacheKey = uint32_t(-1);
        }
        return false;
    }
    switch (id) {
    case kPrimaryId:
        if (s.mode == 1) {
            SetPickMode(Pick::Primary, false);
            gTargetPickMode = 1;
        }
        break;
    case kSecondaryId:
        if (s.mode == 1 && gRaidKind != 2 && (gCurrentHQ < 1 || gReviewingMission)) {
            SetPickMode(Pick::Secondary, false);
            gTargetPickMode = 2;
        }
        break;
    case kTargetPointId:
        if (s.mode == 2) SetPickMode(Pick::TargetPoint, true);
        break;
    case kPatrolId:
        if (s.mode == 2 && gRaidKind == 4) SetPickMode(Pick::Patrol, true);
        break;
    case 5:
        SetPickMode(Pick::Inbound1, true);
        break;
    case 151:
        SetPickMode(Pick::Inbound2, true);
        break;
    case 152:
        SetPickMode(Pick::Inbound3, true);
        break;
    case 25:
        SetPickMode(Pick::Initial, true);
        break;
    case 26:
        SetPickMode(Pick::Exit, true);
        break;
    case 6:
        SetPickMode(Pick::Outbound1, true);
        break;
    case 153:
        SetPickMode(Pick::Outbound2, true);
        break;
    case 154:
        SetPickMode(Pick::Outbound3, true);
        break;
    case kShuttleId:
        if (r.night == 0) SetPickMode(Pick::Shuttle, false);
        break;
    case kFollowId:
        if (FollowPreviousRaid(s.raid)) {
            s.follow = true;
            CentreOnInbound2();
            DrawPath();
            UpdateTimes();
        }
        break;
    case kListTargetsId:
        ListTargets();
        break;
    case kLeadId:
        if (LeadButtonsShown(r)) PickLead();
        break;
    case kBombersId:
        if (HasLead(r)) {
            const int32_t type = gGroup[r.leadGroup].planeType;
            AssignGroupsToMission(s.raid, IsPlaneTypeIndex(type) ? int32_t(gPlaneType[type].planeClass) : 0);
            s.frame.panelSize = 1;
            DrawPath();
        }
        break;
    case kEscortsId:
        if (HasLead(r)) {
            AssignGroupsToMission(s.raid, 0);
            s.frame.panelSize = 1;
            DrawPath();
        }
        break;
    case kToSingleId:
        SetSinglePlane(s.raid, true);
        break;
    case kToMultipleId:
        SetSinglePlane(s.raid, false);
        break;
    case kShowAllPathsId:
        ToggleAllPaths();
        break;
    case kHalfId:
        s.frame.panelSize = 0;
        break;
    case kFullId:
        s.frame.panelSize = 1;
        break;
    case kCancelId:
        if (HasLead(r)) {
            CancelRaid(s.raid);
            ClearMapLines();
            ClearMapBoxes();
            gPanelSize = 0;
            return true;
        }
        break;
    case kNewMissionId:
        if (gCurrentHQ < 1) return !NewMission();
        break;
    default:
        break;
    }
    return false;
}

// The frame handles its tab ids itself; this screen's own meaning wins.
int32_t Step() {
    PlanState& s = *gPlan;
    const uint32_t before = s.frame.panelSize;
    const int32_t id = StepMapFrame(s.frame);
    if (s.frame.panelSize != before) {
        s.frame.panelSize = s.frame.panelSize == 2 ? 1u : 0u;
        s.frame.rebuild = true;
    }
    if (s.openTab && s.frame.panelSize == 0) s.frame.panelSize = 1;
    s.openTab = false;
    return id;
}

struct Preset {
    uint16_t kind;
    uint8_t night, singlePlane;
};

// The start hour a kind of mission may keep: day missions fly from 6 to 17,
// night missions leave from 18 to 4.
void Prepare(int16_t r, const Preset& p) {
    if (r < 1 || r >= kRaidSlots) return;
    gRaidKind = p.kind;
    Raid& raid = gRaid[r];
    raid.night = p.night;
    raid.singlePlane = p.singlePlane;
    if (p.night) {
        if (raid.startHour >= 5 && raid.startHour <= 17) raid.startHour = 19;
    } else if (raid.startHour < 6 || raid.startHour > 17) {
        raid.startHour = 6;
        raid.startMinuteOfHour = 0;
    }
    SetMissionPaths(r);
}

// A start time held in the mission's window; minutes after a minute step.
void HoldInWindow(Raid& r, bool minuteStep) {
    bool moved = false;
    if (r.night == 1) {
        if (r.startHour >= 2 && r.startHour <= 17) r.startHour = 18, moved = true;
    } else if (r.startHour < 6 || r.startHour > 17) {
        r.startHour = 6, moved = true;
    }
    if (moved && minuteStep) r.startMinuteOfHour = 0;
}

} // namespace

void PresetRaidDefaults(int16_t r) {
    if (r < 1 || !IsRaidIndex(r)) return;
    static constexpr uint16_t kAltitude[6] = {0, 20000, 20000, 20000, 20000, 100};
    static constexpr int16_t kHour[6] = {0, 7, 19, 7, 7, 19};
    static constexpr uint8_t kNight[6] = {0, 0, 1, 0, 0, 1}, kSingle[6] = {0, 0, 0, 1, 0, 1};
    const int32_t k = gRaidKind <= 5 ? gRaidKind : 0;
    Raid& raid = gRaid[r];
    raid.leadGroup = -1;
    raid.altitude = kAltitude[k];
    raid.startHour = kHour[k];
    raid.startMinuteOfHour = 0;
    raid.night = kNight[k];
    raid.singlePlane = kSingle[k];
}

bool StepRaidAltitude(int16_t r, int32_t id) {
    if (r < 1 || !IsRaidIndex(r)) return false;
    int32_t a = gRaid[r].altitude;
    switch (id) {
    case 15:
        a = a < 10000 ? 100 : std::max(a - 10000, 100);
        break;
    case 11:
        if (a < 2000) return false;
        a -= 1000;
        break;
    case 12:
        if (a < 200) return false;
        a -= 100;
        break;
    case 13:
    case 14:
    case 16:
        a = std::min(a + (id == 13 ? 100 : id == 14 ? 1000 : 10000), 50000);
        break;
    default:
        return false;
    }
    gRaid[r].altitude = uint16_t(a);
    gAiKeepAltitude = 1;
    return true;
}

bool StepRaidStartTime(int16_t r, int32_t id) {
    if (r < 1 || !IsRaidIndex(r)) return false;
    Raid& raid = gRaid[r];
    int32_t h = raid.startHour, m = raid.startMinuteOfHour;
    bool minuteStep = true;
    switch (id) {
    case 123:
    case 113:
        h += id == 113 ? 1 : -1;
        minuteStep = false;
        break;
    case 122:
    case 121:
    case 111:
    case 112:
        m += id == 122 ? -10 : id == 121 ? -1 : id == 111 ? 1 : 10;
        break;
    default:
        return false;
    }
    if (m < 0) m += 60, h -= 1;
    if (m > 59) m -= 60, h += 1;
    if (h < 0) h = 23;
    if (h > 23) h -= 24;
    raid.startHour = int16_t(h);
    raid.startMinuteOfHour = int16_t(m);
    HoldInWindow(raid, minuteStep);
    gAiKeepRaidTime = 1;
    return true;
}

void SetSinglePlane(int16_t r, bool single) {
    if (r < 1 || !IsRaidIndex(r)) return;
    Raid& raid = gRaid[r];
    raid.singlePlane = single ? 1 : 0;
    if (!HasLead(raid)) return;
    Group& lead = gGroup[raid.leadGroup];
    if (!IsPlaneTypeIndex(lead.planeType)) return;
    uint16_t& committed = raid.committedByType[lead.planeType];
    uint8_t* ready = PlanesByStatusRef(lead, PLANE_READY);
    uint8_t* assigned = PlanesByStatusRef(lead, PLANE_ASSIGNED);
    if (single) {
        const int32_t back = std::max(int32_t(int16_t(committed)) - 1, 0);
        *ready = uint8_t(std::min(*ready + back, 255));
        *assigned = 1;
        committed = 1;
    } else {
        const int32_t n = *ready + 1;
        const int32_t flying = n <= 4 ? n : n / 2;
        *assigned = uint8_t(flying);
        *ready = uint8_t(n - flying);
        committed = uint16_t(flying);
    }
}

void SetMissionPaths(int16_t r) {
    if (r < 1 || !IsRaidIndex(r)) return;
    PushDStack("in SetMissionPaths");
    PlanState state;
    PlanState* const outer = gPlan;
    gPlan = &state;
    state.mode = gRaidKind == 4 || gRaidKind == 5 ? 2 : 1;
    state.frame.side = gCurrentSide;
    state.frame.onMapClick = OnMapClick;
    Enter(r);
    bool cancelled = false;
    while (gScreenExit != 1) {
        if (state.frame.rebuild || gRedrawScreen || gZoomArtChanged) {
            gZoomArtChanged = 0;
            gPanelSize = state.frame.panelSize;
            Build();
        }
        const int32_t id = Step();
        if (id == ID_ESCAPE) break;
        if (id == -1) {
            if (state.picked) {
                state.picked = false;
                state.frame.rebuild = true;
            } else if (gRightHeld && DragMissionWaypoint(state.raid, state.selected)) {
                state.length = RaidRouteLength(state.raid);
                UpdateTimes();
                gAiKeepRoute = 1;
                DrawPath();
                state.frame.rebuild = true;
            } else if (ViewZoneChanged()) {
                state.frame.rebuild = true;
            }
            continue;
        }
        state.frame.rebuild = true;
        if (id == ID_HANDLED) continue;
        if (RunCommand(id)) {
            cancelled = true;
            break;
        }
    }
    if (gCurrentHQ < 1 && !cancelled) SetMissionSchedule(state.raid);
    ShowAllPlaces();
    gPlannedRaid = -1;
    gPickMapPoint = 0;
    gTargetPickMode = 0;
    gPanelSize = 0;
    CloseListPanes();
    gPlan = outer;
    PopDStack();
}

void PlanDayRaid(int16_t r) {
    Prepare(r, {1, 0, 0});
}
void PlanNightRaid(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {2, 1, 0});
}
void PlanReconMission(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {3, 0, 1});
}
void PlanFighterSweep(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {4, 0, 0});
}
void PlanNightIntruder(int16_t r) {
    gCurrentHQ = 0;
    Prepare(r, {5, 1, 1});
}
