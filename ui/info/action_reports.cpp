#include "ui/info/action_reports.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/kit/raid_report_queries.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kPane = 0;
constexpr int32_t kRowStep = 14;
constexpr int32_t kTargetRowId = 1000;
constexpr int32_t kMaskOffId = 88, kMaskOnId = 89;
constexpr uint32_t kWhite = 0xffffff;

const SortColumn kDefenderHeaders[] = {
    {50, "R#", 40, SORT_NUMBER},      {51, "mission", 60, SORT_TEXT},   {52, "ftr", 110, SORT_NUMBER},
    {53, "bmr", 140, SORT_NUMBER},    {54, "f/lost", 175, SORT_NUMBER}, {55, "b/lost", 210, SORT_NUMBER},
    {56, "i/lost", 245, SORT_NUMBER}, {57, "tgt type", 285, SORT_TEXT}, {58, "target", 345, SORT_TEXT},
    {59, "rdam", 480, SORT_NUMBER},   {60, "cdam", 520, SORT_NUMBER},   {61, "sdam", 560, SORT_NUMBER},
};
const SortColumn kDefenderCells[] = {
    {50, "", 40, SORT_NUMBER},  {51, "", 60, SORT_TEXT},    {52, "", 110, SORT_NUMBER},
    {53, "", 140, SORT_NUMBER}, {54, "", 180, SORT_NUMBER}, {55, "", 215, SORT_NUMBER},
    {56, "", 250, SORT_NUMBER}, {57, "", 285, SORT_TEXT},   {58, "", 345, SORT_TEXT},
    {59, "", 485, SORT_NUMBER}, {60, "", 525, SORT_NUMBER}, {61, "", 565, SORT_NUMBER},
};
// "aircraft" and "total AA" stand a little right of their columns, clear
// of the longer header before each.
const SortColumn kBriefingHeaders[] = {
    {50, "R#", 40, SORT_NUMBER},        {51, "mission", 60, SORT_TEXT},     {52, "ftr", 105, SORT_NUMBER},
    {53, "bmr", 135, SORT_NUMBER},      {54, "f/lost", 170, SORT_NUMBER},   {55, "b/lost", 205, SORT_NUMBER},
    {56, "i/lost", 240, SORT_NUMBER},   {57, "tgt type", 280, SORT_TEXT},   {58, "damage", 330, SORT_NUMBER},
    {59, "aircraft", 375, SORT_NUMBER}, {60, "total AA", 420, SORT_NUMBER}, {61, "target", 470, SORT_TEXT},
};
const SortColumn kBriefingCells[] = {
    {50, "", 40, SORT_NUMBER},  {51, "", 65, SORT_TEXT},    {52, "", 105, SORT_NUMBER},
    {53, "", 135, SORT_NUMBER}, {54, "", 170, SORT_NUMBER}, {55, "", 205, SORT_NUMBER},
    {56, "", 240, SORT_NUMBER}, {57, "", 280, SORT_TEXT},   {58, "", 340, SORT_NUMBER},
    {59, "", 380, SORT_NUMBER}, {60, "", 420, SORT_NUMBER}, {61, "", 470, SORT_TEXT},
};
constexpr int32_t kColumnCount = 12;

const char* MissionWord(int32_t kind, bool briefing) {
    switch (kind) {
    case 1:
    case 2:
        return briefing ? "BOMB%3760@" : "BOMB%3733@";
    case 3:
        return briefing ? "REC%3759@" : "REC%3732@";
    case 4:
        return briefing ? "FS%3758@" : "FS%3731@";
    case 5:
        return briefing ? "NI%3761@" : "NI%3734@";
    default:
        return nullptr;
    }
}

struct ReportState {
    MapFrame frame;
    SortState sort;
    bool briefing = false;
    bool masked = true;
};
ReportState* gReports = nullptr;

void MaskOn(bool briefing) {
    // A mask over a mask would need two clears: start from none.
    ClearLocationHighlights();
    if (briefing)
        MaskForBriefingRaidReports();
    else
        MaskForDefenderRaidList();
    gMapCacheKey = uint32_t(-1);
}

void MaskOff() {
    ClearLocationHighlights();
    gMapCacheKey = uint32_t(-1);
}

void AddRow(int32_t n, int32_t y) {
    const bool briefing = gReports->briefing;
    const int16_t r = int16_t(n + 1);
    const Raid& raid = gRaid[r];
    const int32_t fighters = CountRaidTypePlanes(r, 0), bombers = CountRaidTypePlanes(r, 1);
    int16_t destroyed[3], damaged[3];
    SumRaidFateTally(r, &destroyed[0], &destroyed[1], &destroyed[2]);
    SumRaidLossTally(r, &damaged[0], &damaged[1], &damaged[2]);
    const int16_t* attackers = briefing ? destroyed : damaged;
    const int16_t* defenders = briefing ? damaged : destroyed;
    const SortColumn* c = briefing ? kBriefingCells : kDefenderCells;
    ListPrint(kPane, c[0].x, y, "%-3d", int32_t(r));
    if (fighters + bombers > 0)
        if (const char* word = MissionWord(raid.raidKind, briefing))
            ListPrint(kPane, c[1].x, y, "%.4s", word);
    ListPrint(kPane, c[2].x, y, "%-3d", fighters);
    ListPrint(kPane, c[3].x, y, "%-3d", bombers);
    ListPrint(kPane, c[4].x, y, "%-3d", int32_t(attackers[0]));
    ListPrint(kPane, c[5].x, y, "%-3d", int32_t(attackers[1]));
    ListPrint(kPane, c[6].x, y, "%-3d", int32_t(defenders[2]));

    int32_t target = briefing ? raid.aimTarget : (raid.primaryTarget >= 1 ? raid.attackTarget : 0);
    bool own = target >= 1 && target < kLocationSlots;
    if (!own) {
        target = raid.targetX > 0 ? FindNearestAnyLocation(raid.targetX, raid.targetY) : -1;
        if (target < 0) return;
    }
    const Location& l = gLocation[target];
    int32_t type = l.type;
    const bool day = raid.night == 0;
    if (type == LOC_AREA && day && (!briefing || l.capacity > 1)) type = LOC_RAILYARD;
    const char* word = type >= 0 && type < kLocationTypeCount ? kLocationTypeCodes[type] : "";
    const int32_t nameX = briefing ? c[11].x : c[8].x;
    if (own) {
        char name[24];
        Sprintf(name, sizeof name, "%.20s", l.name);
        AddListTextButton(kPane, kTargetRowId + r, nameX, y, 4, name);
        SetHelpText(kTargetRowId + r, "show the course of raid %d", int32_t(r));
    } else if (!briefing) {
        ListPrint(kPane, nameX, y, "%.20s", l.name);
        return;
    } else {
        ListPrint(kPane, c[7].x, y, "%-6.6s", word);
        ListPrint(kPane, nameX, y, "%.20s", l.name);
        return;
    }
    if (briefing) {
        ListPrint(kPane, c[7].x, y, "%-6.6s", word);
        ListPrint(kPane, c[8].x, y, "%-3d",
                  int32_t(type == LOC_RAILYARD ? l.reportedRailDamage : l.reportedDamage));
        if (l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD)
            ListPrint(kPane, c[9].x, y, "%-3d", int32_t(l.reportedFighters));
        else
            ListPrint(kPane, c[9].x, y, "-");
        ListPrint(kPane, c[10].x, y, "%-3d",
                  int32_t(l.reportedHeavyFlak) + int32_t(l.reportedLightFlak) + int32_t(l.reportedBalloons));
    } else {
        ListPrint(kPane, c[7].x, y, "%s", word);
        ListPrint(kPane, c[9].x, y, "%-3d", int32_t(l.damage));
        ListPrint(kPane, c[10].x, y, "%-3d", int32_t(l.commDamage));
        ListPrint(kPane, c[11].x, y, "%-3d", int32_t(l.type == LOC_AREA ? l.railDamage : l.serviceDamage));
    }
}

void Build() {
    ReportState& s = *gReports;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t y0 = size == 2 ? 75 : size == 1 ? 529 : 654;
    SetTextColor(6);
    if (s.briefing)
        PrintAt(40, y0, "REPORTS%3765@");
    else
        PrintAt(50, y0, "%.30s", gScenarioTitle);
    SetFontColor(&gFontNormal, 4);
    AddStripButton(s.masked ? kMaskOffId : kMaskOnId, 296, 0, 101058,
                   s.masked ? "Turn Mask Off" : "Turn Mask On", 0, nullptr,
                   s.masked ? "show all locations" : "mask out unrelated locations");
    AddStripExitButton("exit this menu");
    const SortColumn* headers = s.briefing ? kBriefingHeaders : kDefenderHeaders;
    // The light face keeps the narrow loss headers apart.
    SetFont(&gFontThin);
    SetFontColor(&gFontThin, 4);
    AddSortHeaders(headers, kColumnCount, y0 + 15);
    SetFont(&gFontNormal);
    static constexpr EngRect kRects[3] = {{0, 550, 862, 750}, {0, 560, 862, 750}, {0, 105, 621, 740}};
    FillSortedPane(kPane, kRects[size <= 2 ? size : 1], RaidReportRows(), AddRow, kRowStep, s.sort,
                   s.briefing ? kBriefingCells : kDefenderCells, kColumnCount);
    RefreshScreen();
}

void ShowRaidCourse(int16_t r) {
    const Raid& raid = gRaid[r];
    const int32_t target = gReports->briefing ? raid.aimTarget : raid.attackTarget;
    if (target < 1 || target >= kLocationSlots) return;
    ClearMapBoxes();
    ClearMapLines();
    gReports->frame.panelSize = 1;
    const Location& l = gLocation[target];
    AddMapLine(raid.formUpX, raid.formUpY, l.x, l.y, int32_t(kWhite));
    AddMapSpot(l.x, l.y, kWhite);
    CenterMap(gCurrentSide, 1, l.x, l.y);
}

void RunReports(bool briefing) {
    ReportState s;
    ReportState* const outer = gReports;
    gReports = &s;
    s.briefing = briefing;
    s.frame.side = gCurrentSide;
    s.frame.panelSize = 1;
    gPanelSize = 1;
    MaskOn(briefing);
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(s.frame, rebuild, Build);
        if (id == -1 || id == ID_HANDLED) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id == kMaskOffId) {
            MaskOff();
            s.masked = false;
        } else if (id == kMaskOnId) {
            MaskOn(briefing);
            s.masked = true;
        } else if (id > kTargetRowId && id < kTargetRowId + kRaidSlots) {
            ShowRaidCourse(int16_t(id - kTargetRowId));
        } else {
            PickSortColumn(s.sort, briefing ? kBriefingHeaders : kDefenderHeaders, kColumnCount, id);
        }
    }
    MaskOff();
    ClearMapBoxes();
    ClearMapLines();
    CloseListPanes();
    gPanelSize = 0;
    gReports = outer;
}

} // namespace

int32_t RaidReportRows() {
    int32_t highest = 0;
    for (int32_t r = 1; r < kRaidSlots; r++)
        if (gRaid[r].leadGroup > 0) highest = r;
    return highest;
}

void DefenderRaidList() {
    PushDStack("in DefenderRaidList");
    RunReports(false);
    PopDStack();
}

void BriefingRaidReports() {
    PushDStack("in BriefingRaidReports");
    RunReports(true);
    PopDStack();
}
