#include "ui/info/aircraft_type_lists.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/economy/defender_moves.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kPane = 0;
constexpr int32_t kSortiesBottom = 725;
constexpr uint32_t kWhite = 0xffffff;
constexpr int32_t kTypeRowId = 100;

bool TypeExists(int32_t t) {
    return IsPlaneTypeIndex(t) && gPlaneType[t].speed > 0;
}

int32_t BaseLine(uint32_t size) {
    static constexpr int32_t kY0[4] = {654, 529, 75, 0};
    return kY0[size <= 3 ? size : 0];
}

// The frame the three lists share: the side tab, the map and the exit button.
void BeginTypeList(MapFrame& frame) {
    BeginListScreenBuild(frame);
    AddStripExitButton("exit this menu");
}

// The loop the lists share; build is run on entry and at every redraw.
// Returns the id that ended a pass for the caller, or -1 when it leaves.
template <typename Build, typename Choose> void RunTypeList(MapFrame& frame, Build build, Choose choose) {
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(frame, rebuild, build);
        if (id == -1 || id == ID_HANDLED) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (!choose(id)) break;
    }
}

const char* const kSideCaptions[2][4] = {
    {"RAF SORTIES", "RAF LOSSES", "LUFTWAFFE SORTIES", "LUFTWAFFE LOSSES"},
    {"AXIS SORTIES", "AXIS LOSSES", "ALLIED SORTIES", "ALLIED LOSSES"},
};

void BuildSortiesLosses(MapFrame& frame) {
    BeginTypeList(frame);
    const int32_t y0 = BaseLine(frame.panelSize);
    for (const int32_t x : {50, 285}) {
        PrintAtLiteral(x, y0, "Aircraft");
        PrintAtLiteral(x + 135, y0, "total");
        PrintAtLiteral(x + 185, y0, "today");
    }
    const SortiesLossesLayout layout = LayOutSortiesLosses();
    if (OpenListPane(kPane, EngRect{0, 90, 621, 640}, -1)) {
        for (const SortiesLossesRow& r : layout.rows) {
            ListPrint(kPane, r.x - 135, r.y, "%.20s", gPlaneType[r.type].name);
            ListPrint(kPane, r.x, r.y, "%d", gTypeLosses[r.type]);
            ListPrint(kPane, r.x + 50, r.y, "%d", gTypeLossesToday[r.type]);
        }
        ResetListPane(kPane);
        DrawListPane(kPane, false);
    }
    const int32_t set = gGameSelect == 1 ? 1 : 0;
    const int32_t y1 = kSortiesBottom;
    // Sorties: the defender's count is kept in slot 1, the attacker's in 0.
    const struct {
        int32_t x, sortiesToday, sorties, lossesToday, losses;
        const char* sortiesCaption;
        const char* lossesCaption;
    } kSides[2] = {
        {100, gSortiesToday[1], gSorties[1], layout.defenderToday, layout.defenderCampaign,
         kSideCaptions[set][0], kSideCaptions[set][1]},
        {335, gSortiesToday[0], gSorties[0], layout.attackerToday, layout.attackerCampaign,
         kSideCaptions[set][2], kSideCaptions[set][3]},
    };
    for (const auto& s : kSides) {
        SetFont(&gFontBold);
        SetFontColor(&gFontBold, 4);
        PrintAtLiteral(s.x, y1 - 82, s.sortiesCaption);
        PrintAtLiteral(s.x, y1 - 30, s.lossesCaption);
        SetFont(&gFontNormal);
        SetFontColor(&gFontNormal, 4);
        PrintAt(s.x, y1 - 66, "today:    %d", s.sortiesToday);
        PrintAt(s.x, y1 - 52, "campaign: %d", s.sorties);
        PrintAt(s.x, y1 - 14, "today:    %d", s.lossesToday);
        PrintAt(s.x, y1, "campaign: %d", s.losses);
    }
    RefreshScreen();
}

void BuildTotals(MapFrame& frame, int16_t side) {
    BeginTypeList(frame);
    const uint32_t size = frame.panelSize;
    const int32_t y0 = BaseLine(size);
    SetFont(&gFontBold);
    SetFontColor(&gFontBold, 4);
    for (const int32_t x : {0, 240}) {
        PrintAtLiteral(x + 30, y0 + 5, "Aircraft");
        PrintAtLiteral(x + 168, y0 + 5, "total");
        PrintAtLiteral(x + 208, y0 + 5, "pool");
        DrawLine(x + 27, y0 + 20, x + 240, y0 + 20, kWhite, nullptr, nullptr);
    }
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    const int32_t first = side == 1 ? 1 : 201, last = side == 1 ? 199 : 399;
    const int32_t perColumn = size == 1 ? 10 : 52;
    int32_t x = 0, n = 0;
    for (int32_t t = first; t <= last; t++) {
        if (!TypeExists(t)) continue;
        const int32_t y = y0 + 23 + 12 * n;
        PrintAt(x + 30, y, "%.20s", gPlaneType[t].name);
        PrintAt(x + 170, y, "%d", gPlanesReceived[t]);
        PrintAt(x + 210, y, "%d", gPlanePool[t]);
        if (++n > perColumn) {
            n = 0;
            x += 240;
        }
    }
    RefreshScreen();
}

struct ChangeState {
    MapFrame frame;
    int16_t group = 0;
    std::vector<int16_t> offered;
};

void BuildChange(ChangeState& s) {
    BeginTypeList(s.frame);
    const uint32_t size = s.frame.panelSize;
    const int32_t y0 = BaseLine(size);
    SetTextColor(6);
    auto headers = [&](int32_t x) {
        PrintAtLiteral(x + 50, y0, "Aircraft");
        PrintAtLiteral(x + 180, y0, "units");
        PrintAtLiteral(x + 225, y0, "pool");
    };
    headers(0);
    int32_t units[kPlaneTypeSlots] = {};
    for (int32_t g = 1; g < kGroupSlots; g++)
        if (gGroup[g].arrivalDelay == 0 && IsPlaneTypeIndex(gGroup[g].planeType))
            units[gGroup[g].planeType]++;
    int32_t x = 0, n = 0;
    for (const int16_t t : s.offered) {
        const int32_t y = y0 + 20 + 14 * n;
        char name[24];
        Sprintf(name, "%.20s", gPlaneType[t].name);
        AddRadioRow(kTypeRowId + t, x + 30, y, 101100, x + 50, name);
        SetHelpText(kTypeRowId + t, "change %.20s to %.20s", gGroup[s.group].name, gPlaneType[t].name);
        PrintAt(x + 190, y, "%d", units[t]);
        PrintAt(x + 230, y, "%d", gPlanePool[t]);
        if (++n > 45 && size == 2) {
            n = 0;
            x += 220;
            headers(x);
        }
    }
    SetFontColor(&gFontNormal, 4);
    RefreshScreen();
}

bool InFamily(int32_t t, int32_t low, int32_t high) {
    return t >= low && t <= high;
}

} // namespace

SortiesLossesLayout LayOutSortiesLosses() {
    SortiesLossesLayout out;
    int32_t n = 0;
    for (int32_t t = 1; t <= 399; t++)
        if (TypeExists(t) && gTypeLosses[t] != 0) n++;
    const int32_t half = n / 2;
    int32_t counter = 0, x = 185;
    for (int32_t t = 1; t <= 399; t++) {
        if (t == 200) counter++;
        if (counter > half) {
            x += 235;
            counter = 0;
        }
        if (!TypeExists(t) || gTypeLosses[t] == 0) continue;
        out.rows.push_back({int16_t(t), x, 12 * counter});
        counter++;
        if (t < 200) {
            out.defenderToday += gTypeLossesToday[t];
            out.defenderCampaign += gTypeLosses[t];
        } else {
            out.attackerToday += gTypeLossesToday[t];
            out.attackerCampaign += gTypeLosses[t];
        }
    }
    return out;
}

std::vector<int16_t> GroupTypeChoices(int16_t group) {
    std::vector<int16_t> out;
    if (!IsGroupIndex(group)) return out;
    const int32_t c = gGroup[group].planeType;
    if (!IsPlaneTypeIndex(c)) return out;
    const int32_t cls = gPlaneType[c].planeClass;
    const bool defender = gGroup[group].side == 1;
    const int32_t first = defender ? 1 : 201, last = defender ? 199 : 399;
    for (int32_t t = first; t <= last; t++) {
        const int32_t pool = gPlanePool[t];
        const bool jet =
            pool > 0 && gPlaneType[t].planeClass == CLASS_JET_FIGHTER && cls != CLASS_NIGHT_FIGHTER;
        bool same = TypeExists(t) && t != c && gPlaneType[t].planeClass == uint16_t(cls);
        if (same) {
            if (InFamily(c, 71, 80))
                same = (InFamily(t, 71, 80) && pool > 0) || (!InFamily(t, 81, 85) && pool >= 500);
            else if (InFamily(c, 81, 85))
                same = (InFamily(t, 81, 85) && pool > 0) || (!InFamily(t, 71, 80) && pool >= 500);
            else
                same = (t < 70 || t > 85) && pool > 0;
        }
        if (jet || same) out.push_back(int16_t(t));
    }
    return out;
}

void ChangeGroupTypeTo(int16_t group, int16_t type) {
    Group& g = gGroup[group];
    ReleaseGroupPlanes(group);
    g.planeType = type;
    g.typeChosen = 1;
    SetGroupDefaultDevices(group);
    g.specialLoad = g.tankSlot = 0;
    g.savedDevice = g.savedSlot = g.savedCount = 0;
    IndexGroupDevices(group);
    TallyGroupPlanes(group);
}

void ShowSortiesLosses() {
    PushDStack("in ShowSortiesLosses");
    MapFrame frame;
    frame.side = gCurrentSide;
    frame.panelSize = 2;
    gPanelSize = 2;
    RunTypeList(
        frame, [&] { BuildSortiesLosses(frame); }, [](int32_t) { return true; });
    CloseListPanes();
    gPanelSize = 0;
    PopDStack();
}

void ShowAircraftTotals(int16_t side) {
    PushDStack("in ShowAircraftTotals");
    MapFrame frame;
    frame.side = gCurrentSide;
    frame.panelSize = 2;
    gPanelSize = 2;
    RunTypeList(
        frame, [&] { BuildTotals(frame, side); }, [](int32_t) { return true; });
    CloseListPanes();
    gPanelSize = 0;
    PopDStack();
}

void ChangeGroupType(int16_t group) {
    if (!IsGroupIndex(group)) return;
    PushDStack("in ChangeGroupType");
    ChangeState s;
    s.group = group;
    s.offered = GroupTypeChoices(group);
    s.frame.side = gCurrentSide;
    if (gGameSelect == 1) gPanelSize = 2;
    s.frame.panelSize = gPanelSize <= 2 ? gPanelSize : 2;
    RunTypeList(
        s.frame, [&] { BuildChange(s); },
        [&](int32_t id) {
            const int32_t t = id - kTypeRowId;
            if (!IsPlaneTypeIndex(t)) return true;
            bool listed = false;
            for (const int16_t o : s.offered)
                listed = listed || o == t;
            if (!listed) return true;
            if (!AskYesNo("Change to %.20s", gPlaneType[t].name)) return true;
            ChangeGroupTypeTo(group, int16_t(t));
            return false;
        });
    CloseListPanes();
    gPanelSize = 2;
    PopDStack();
}
