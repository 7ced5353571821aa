#include "ui/info/pilot_lists.h"

#include <algorithm>
#include <vector>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/economy/pilots_morale.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kPane = 0;
// Rows as far apart as the other lists' rows: closer, one row's letters met the next's.
constexpr int32_t kRowStep = 14;
// The leading pilots' headers stand ten pixels above the full tab's pane,
// less than their own height: the rows begin lower, or the first touches them.
constexpr int32_t kLeadingFirstY = 4;
constexpr uint32_t kWhite = 0xffffff;

const char* const kFateWords[5] = {"", "---", "WIA%3180@", "MIA%3181@", "KIA%3182@"};
const char* const kHonourStatus[5] = {"KIA", "---", "WIA", "MIA", "KIA"};
const char* const kMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Headers and the x of the cells they sort, which stand a little apart.
const SortColumn kLeadingHeaders[] = {
    {50, "rank", 24, SORT_TEXT},   {51, "name", 75, SORT_TEXT},     {52, "exp", 200, SORT_NUMBER},
    {54, "mis", 227, SORT_NUMBER}, {55, "kills", 252, SORT_NUMBER}, {56, "fate", 286, SORT_TEXT},
    {57, "unit", 318, SORT_TEXT},  {58, "nat", 421, SORT_TEXT},     {59, "type", 482, SORT_TEXT},
};
const SortColumn kLeadingCells[] = {
    {50, "", 24, SORT_TEXT},    {51, "", 75, SORT_TEXT},    {52, "", 203, SORT_NUMBER},
    {54, "", 229, SORT_NUMBER}, {55, "", 258, SORT_NUMBER}, {56, "", 286, SORT_TEXT},
    {57, "", 318, SORT_TEXT},   {58, "", 421, SORT_TEXT},   {59, "", 482, SORT_TEXT},
};
const SortColumn kUnitHeaders[] = {
    {50, "rank", 50, SORT_TEXT},   {51, "name", 160, SORT_TEXT},  {52, "exp", 290, SORT_NUMBER},
    {53, "fat", 320, SORT_NUMBER}, {54, "mis", 350, SORT_NUMBER}, {55, "kills", 380, SORT_NUMBER},
    {56, "grd", 411, SORT_NUMBER}, {57, "nat", 481, SORT_TEXT},
};
const SortColumn kUnitCells[] = {
    {50, "", 50, SORT_TEXT},    {51, "", 160, SORT_TEXT},   {52, "", 291, SORT_NUMBER},
    {53, "", 321, SORT_NUMBER}, {54, "", 351, SORT_NUMBER}, {55, "", 381, SORT_NUMBER},
    {56, "", 411, SORT_NUMBER}, {57, "", 481, SORT_TEXT},
};
const SortColumn kHonourHeaders[] = {
    {50, "rank", 30, SORT_NUMBER},   {51, "name", 140, SORT_TEXT},  {52, "status", 270, SORT_TEXT},
    {53, "date", 320, SORT_NUMBER},  {54, "mis", 400, SORT_NUMBER}, {55, "exp", 440, SORT_NUMBER},
    {56, "kills", 480, SORT_NUMBER}, {57, "grd", 520, SORT_NUMBER},
};
// Rank and date sort by keys written beyond the visible pane: the rank's
// number and the campaign turn of the fate.
const SortColumn kHonourCells[] = {
    {50, "", 4100, SORT_NUMBER}, {51, "", 140, SORT_TEXT},   {52, "", 270, SORT_TEXT},
    {53, "", 4200, SORT_NUMBER}, {54, "", 403, SORT_NUMBER}, {55, "", 440, SORT_NUMBER},
    {56, "", 484, SORT_NUMBER},  {57, "", 522, SORT_NUMBER},
};
template <size_t N> constexpr int32_t Count(const SortColumn (&)[N]) {
    return int32_t(N);
}

struct PilotListState {
    MapFrame frame;
    SortState sort;
    std::vector<int32_t> pilots;
    int16_t side = 0;
    int16_t group = 0;
};
PilotListState* gList = nullptr;

int32_t TabTop(uint32_t size) {
    return size == 2 ? 75 : size == 1 ? 529 : 654;
}

EngRect PaneRect(uint32_t size, int32_t bottomHalf, int32_t bottomFull) {
    if (size == 2) return {0, 105, 621, bottomFull};
    return {0, size == 1 ? 560 : 550, 862, bottomHalf};
}

const char* RankTitle(int32_t rank) {
    return rank >= 0 && rank < 36 ? kPilotRankTitles[rank] : "";
}
const char* RankShort(int32_t rank) {
    return rank >= 0 && rank < 36 ? kPilotRankShort[rank] : "";
}
const char* NationName(int32_t n) {
    return n >= 0 && n < kNationalityCount && kNationalityNames[n] ? kNationalityNames[n] : "";
}

void SetRowFont(Font* f) {
    SetFont(f);
    SetFontColor(f, 4);
}

// Negative tallies are damage in the record; large ones are real scores.
int32_t Tally(int32_t v) {
    return v < 0 ? 0 : v;
}

bool LeadingPilotShown(int32_t p, int16_t side) {
    const Pilot& pl = gPilot[p];
    return pl.group >= 1 && pl.group < kGroupSlots && gGroup[pl.group].side == uint16_t(side) &&
           pl.status <= 4 && Tally(pl.kills) > 0;
}

void AddLeadingRow(int32_t n, int32_t y) {
    const int32_t p = gList->pilots[size_t(n)];
    if (!LeadingPilotShown(p, gList->side)) return;
    const Pilot& pl = gPilot[p];
    SetRowFont(&gFontThin);
    ListPrint(kPane, 24, y, "%s", RankShort(pl.rank));
    ListPrint(kPane, 75, y, "%.20s", pl.name);
    SetRowFont(&gFontNormal);
    ListPrint(kPane, 203, y, "%d", int32_t(pl.skill));
    ListPrint(kPane, 229, y, "%d", int32_t(pl.sorties));
    ListPrint(kPane, 258, y, "%d", Tally(pl.kills));
    SetRowFont(&gFontThin);
    if (pl.status <= 4 && pl.status > 0) ListPrint(kPane, 286, y, kFateWords[pl.status]);
    ListPrint(kPane, 318, y, "%.17s", gGroup[pl.group].name);
    ListPrint(kPane, 421, y, "%s", NationName(pl.nationality));
    if (pl.planeType > 0 && IsPlaneTypeIndex(pl.planeType))
        ListPrint(kPane, 482, y, "%.20s", gPlaneType[pl.planeType].name);
    SetRowFont(&gFontNormal);
}

void BuildLeading() {
    PilotListState& s = *gList;
    BeginListScreenBuild(s.frame);
    const int32_t top = TabTop(s.frame.panelSize);
    SetRowFont(&gFontBold);
    PrintAtLiteral(30, top + 2, "Leading Pilots");
    DrawLine(30, top + 18, 625, top + 18, kWhite, nullptr, nullptr);
    SetRowFont(&gFontNormal);
    AddSortHeaders(kLeadingHeaders, Count(kLeadingHeaders), top + 20);
    FillSortedPane(kPane, PaneRect(s.frame.panelSize, 750, 740), int32_t(s.pilots.size()), AddLeadingRow,
                   kRowStep, s.sort, kLeadingCells, Count(kLeadingCells), kLeadingFirstY);
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

void AddUnitRow(int32_t n, int32_t y) {
    const Pilot& pl = gPilot[gList->pilots[size_t(n)]];
    ListPrint(kPane, 50, y, RankTitle(pl.rank));
    ListPrint(kPane, 160, y, "%.20s", pl.name);
    ListPrint(kPane, 291, y, "%d", int32_t(pl.skill));
    ListPrint(kPane, 321, y, "%d", int32_t(pl.fatigue));
    ListPrint(kPane, 351, y, "%d", int32_t(pl.sorties));
    ListPrint(kPane, 381, y, "%d", Tally(pl.kills));
    ListPrint(kPane, 411, y, "%d", int32_t(pl.groundKills));
    ListPrint(kPane, 481, y, "%s", NationName(pl.nationality));
}

void BuildUnit() {
    PilotListState& s = *gList;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t top = TabTop(size);
    PrintAt(50, top, "%.20s", gGroup[s.group].name);
    AddSortHeaders(kUnitHeaders, Count(kUnitHeaders), top + 15);
    FillSortedPane(kPane, PaneRect(size, 735, 725), int32_t(s.pilots.size()), AddUnitRow, kRowStep, s.sort,
                   kUnitCells, Count(kUnitCells));
    PrintAt(500, size == 2 ? 725 : 735, "pilots: %d", int32_t(s.pilots.size()));
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

void AddHonourRow(int32_t n, int32_t y) {
    const Pilot& pl = gPilot[gList->pilots[size_t(n)]];
    ListPrint(kPane, 30, y, RankTitle(pl.rank));
    ListPrint(kPane, 140, y, "%.20s", pl.name);
    ListPrint(kPane, 270, y, "%s", kHonourStatus[pl.status <= 4 ? pl.status : 0]);
    ListPrint(kPane, 320, y, "%d %s %d", int32_t(pl.fateDay), kMonths[pl.fateMonth <= 12 ? pl.fateMonth : 0],
              int32_t(pl.fateYear));
    ListPrint(kPane, 403, y, "%d", int32_t(pl.sorties));
    ListPrint(kPane, 440, y, "%d", int32_t(pl.skill));
    ListPrint(kPane, 484, y, "%d", Tally(pl.kills));
    ListPrint(kPane, 522, y, "%d", int32_t(pl.groundKills));
    ListPrint(kPane, 4100, y, "%d", int32_t(pl.rank));
    ListPrint(kPane, 4200, y, "%d", int32_t(pl.fateTurn));
}

void BuildHonour() {
    PilotListState& s = *gList;
    BeginListScreenBuild(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t top = TabTop(size);
    SetRowFont(&gFontBold);
    PrintAt(30, top, "%.20s Honour Roll", gGroup[s.group].name);
    SetRowFont(&gFontNormal);
    DrawLine(25, top + 15, 550, top + 15, kWhite, nullptr, nullptr);
    AddSortHeaders(kHonourHeaders, Count(kHonourHeaders), top + 17);
    FillSortedPane(kPane, PaneRect(size, 735, 725), int32_t(s.pilots.size()), AddHonourRow, kRowStep, s.sort,
                   kHonourCells, Count(kHonourCells));
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

// The list's loop: headers sort, the tab buttons size the tab, exit and the
// close-every-screen word leave.
void RunPilotList(PilotListState& s, void (*build)(), const SortColumn* headers, int32_t count) {
    PilotListState* const outer = gList;
    gList = &s;
    s.frame.side = gCurrentSide;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(s.frame, rebuild, build);
        if (id == -1 || id == ID_HANDLED) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        PickSortColumn(s.sort, headers, count, id);
    }
    CloseListPanes();
    gList = outer;
}

} // namespace

std::vector<int32_t> CollectLeadingPilots(int16_t side) {
    std::vector<int32_t> pilots;
    if (!gPilot) return pilots;
    for (int32_t i = 0; i < kPilotSlots; i++) {
        const Pilot& p = gPilot[i];
        if (p.status == 0 || p.group < 1 || p.group >= kGroupSlots) continue;
        if (p.sorties > 0 && Tally(p.kills) > 0 && gGroup[p.group].side == uint16_t(side))
            pilots.push_back(i);
    }
    // Most victories first; at equal kills the lower index.
    std::stable_sort(pilots.begin(), pilots.end(),
                     [](int32_t a, int32_t b) { return Tally(gPilot[a].kills) > Tally(gPilot[b].kills); });
    return pilots;
}

std::vector<int32_t> CollectUnitPilots(int16_t group) {
    std::vector<int32_t> pilots;
    if (!gPilot || !IsGroupIndex(group)) return pilots;
    for (int32_t i = 0; i < kPilotSlots && pilots.size() < 200; i++) {
        if (gPilot[i].group != group || gPilot[i].status != 1 || gPilot[i].unavailable != 0) continue;
        ValidatePilot(i);
        if (gPilot[i].status == 1) pilots.push_back(i);
    }
    return pilots;
}

std::vector<int32_t> CollectHonourRoll(int16_t group) {
    std::vector<int32_t> pilots;
    if (!gPilot || !IsGroupIndex(group)) return pilots;
    for (int32_t i = 0; i < kPilotSlots; i++) {
        if (gPilot[i].group != group || gPilot[i].status == 1) continue;
        ValidatePilot(i);
        if (gPilot[i].group == group && gPilot[i].status != 1) pilots.push_back(i);
    }
    return pilots;
}

void LeadingPilots(int16_t side) {
    PushDStack("in LeadingPilots");
    PilotListState s;
    s.side = side;
    s.pilots = CollectLeadingPilots(side);
    for (const int32_t p : s.pilots)
        ValidatePilot(p);
    s.frame.panelSize = 2;
    gPanelSize = 2;
    RunPilotList(s, BuildLeading, kLeadingHeaders, Count(kLeadingHeaders));
    gPanelSize = 0;
    PopDStack();
}

void UnitPilotList(int16_t group) {
    if (!IsGroupIndex(group)) return;
    PushDStack("in UnitPilotList");
    PilotListState s;
    s.group = group;
    s.pilots = CollectUnitPilots(group);
    s.frame.panelSize = 2;
    gPanelSize = 2;
    RunPilotList(s, BuildUnit, kUnitHeaders, Count(kUnitHeaders));
    gPanelSize = 2;
    PopDStack();
}

void HonourRoll(int16_t group) {
    if (!IsGroupIndex(group)) return;
    PushDStack("in HonourRoll");
    PilotListState s;
    s.group = group;
    s.pilots = CollectHonourRoll(group);
    s.sort.descending = 1;
    s.frame.panelSize = 2;
    gPanelSize = 2;
    RunPilotList(s, BuildHonour, kHonourHeaders, Count(kHonourHeaders));
    gPanelSize = 1;
    PopDStack();
}
