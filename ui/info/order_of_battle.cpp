#include "ui/info/order_of_battle.h"

#include <cstdio>
#include <memory>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "engine/list_pane.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/list_text_button.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/info/location_detail.h"
#include "ui/info/unit_detail.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kFirstEntryId = 10000;
constexpr int32_t kUnitDetailId = 23;
constexpr int32_t kRowStep = 14;
constexpr int32_t kMaxArrivalDelay = 700;
constexpr uint32_t kWhite = 0xffffff;

struct Screen {
    std::unique_ptr<BattleEntry[]> entries{new BattleEntry[kBattleEntries]};
    int32_t count = 0;
    int32_t expanded = 0;
    int32_t lastChosen = 0;
    MapFrame frame;
    bool rebuild = true;
};

bool IsHq(int32_t i, int32_t side) {
    const Location& l = gLocation[i];
    return l.type == 4 && l.side == side;
}

bool UnitUnder(const Group& g, int32_t q) {
    if (g.arrivalDelay >= 1 && g.arrivalDelay <= kMaxArrivalDelay) return g.hq == q;
    if (g.arrivalDelay != 0) return false;
    if (g.base < 1 || g.base > 5999) return false;
    if (g.planeType < 1 || g.planeType > 498 || gPlaneType[g.planeType].speed < 1) return false;
    return g.hq == q || gLocation[g.base].parent == q || FindLocationHQ(g.base) == q;
}

struct Builder {
    BattleEntry* entries;
    int32_t count = 0;
    void Add(uint8_t kind, int32_t index, int32_t owner, int32_t indent) {
        // A unit may stand under several HQs: the list is full before the
        // stop is checked again, and what does not fit is left out.
        if (count >= kBattleEntries) return;
        entries[count++] = BattleEntry{kind, int16_t(index), int16_t(owner), int16_t(indent)};
    }
    void Units(int32_t q) {
        for (int32_t g = 1; g < kGroupSlots; ++g)
            if (UnitUnder(gGroup[g], q)) Add(1, g, q, 110);
    }
};

bool NavMark(uint8_t device) {
    return device == 55 || device == 56 || device == 60 || device == 90 || device == 91 || device == 92;
}

int32_t TabTop() {
    static constexpr int32_t kTop[3] = {654, 529, 75};
    return kTop[gPanelSize <= 2 ? gPanelSize : 0];
}

EngRect ListRect() {
    static constexpr EngRect kRects[3] = {{0, 545, 860, 750}, {0, 555, 860, 750}, {0, 90, 620, 730}};
    return kRects[gPanelSize <= 2 ? gPanelSize : 0];
}

bool UnitShown(const Screen& s, const BattleEntry& e) {
    if (gYear < 43) return true;
    const int32_t owner = e.owner;
    return s.expanded == owner || (s.expanded != 0 && (GetLocationCommand(owner) == s.expanded ||
                                                       gLocation[owner].parent == s.expanded));
}

void Build(Screen& s) {
    CloseListPanes();
    if (gPanelSize < 1) gPanelSize = 1;
    s.frame.side = gCurrentSide;
    s.frame.panelSize = gPanelSize;
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    BuildMapFrame(s.frame);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    PrintAtLiteral(50, TabTop(), "Order of Battle");
    AddStripExitButton("exit this menu");
    if (gSelectedItem > 0 && IsGroupIndex(gSelectedItem)) {
        char help[48];
        Sprintf(help, "show detail for %.20s", gGroup[gSelectedItem].name);
        AddStripButton(kUnitDetailId, 0, 0, 101050, "Show Unit Detail", 0, nullptr, help);
    }
    if (OpenListPane(0, ListRect(), -1)) {
        int32_t row = 0;
        for (int32_t k = 0; k < s.count; ++k) {
            const BattleEntry& e = s.entries[k];
            const int32_t id = kFirstEntryId + k;
            if (e.kind == 0) {
                if (e.indent == 50 && row > 0) ++row;
                char name[24];
                std::snprintf(name, sizeof name, "%.20s", gLocation[e.index].name);
                const bool chosen = gHQSelected && gCurrentHQ == e.index && s.lastChosen == k;
                AddListTextButton(0, id, e.indent, row * kRowStep, chosen ? 7 : 4, name);
                SetHelpText(id, "find %.20s on map", gLocation[e.index].name);
                if (chosen) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
                ++row;
                continue;
            }
            if (!UnitShown(s, e)) continue;
            const Group& g = gGroup[e.index];
            const bool selected = gSelectedItem == e.index;
            SetFontColor(&gFontNormal, selected ? 7 : 4);
            const int32_t y = row * kRowStep;
            char name[24];
            std::snprintf(name, sizeof name, "%.20s", g.name);
            AddListTextButton(0, id, 110, y, selected ? 7 : 4, name);
            SetHelpText(id, "find %.20s on map%438@", g.name);
            if (selected) SetButtonState(id, CTRL_STATE_SELECTED, false, 0);
            if (g.planeType > 0 && g.planeType < kPlaneTypeSlots)
                ListPrint(0, 250, y, "%.20s", gPlaneType[g.planeType].name);
            if (NavMark(g.navDevice))
                ListPrint(0, 350, y, "*");
            else if (g.radarDevice == 194)
                ListPrint(0, 350, y, "e");
            if (g.arrivalDelay == 0) {
                ListPrint(0, 390, y, "R:%d", int32_t(CountReadyPlanes(e.index)));
                ListPrint(0, 430, y, "U:%d", int32_t(CountUnavailablePlanes(e.index)));
            } else {
                char text[40];
                ArrivalText(text, sizeof text, g.arrivalDelay);
                // In the thin face: the normal one runs into the base column.
                SetFont(&gFontThin);
                SetFontColor(&gFontThin, selected ? 7 : 4);
                ListPrint(0, 390, y, "%s", text);
                SetFont(&gFontNormal);
            }
            if (g.base >= 1 && g.base <= 5999) ListPrint(0, 500, y, "%.20s", gLocation[g.base].name);
            SetFontColor(&gFontNormal, 4);
            ++row;
            if (k + 1 < s.count && s.entries[k + 1].kind == 0) ++row;
        }
        ScrollToControl(0, kFirstEntryId + s.lastChosen);
        RefreshListPane(0, false);
    }
    RefreshScreen();
    s.rebuild = false;
}

void MarkPoint(int32_t side, int32_t x, int32_t y) {
    ClearMapLines();
    ClearMapBoxes();
    if (side == 1) {
        const int16_t field = FindNearestAirfield(x, y);
        if (IsLocationIndex(field)) AddMapLine(gLocation[field].x, gLocation[field].y, x, y, int32_t(kWhite));
    } else if (side == 0) {
        const int16_t place = FindLocationAtPoint(x, y);
        if (IsLocationIndex(place) && gLocation[place].x > 0 && gLocation[place].y > 0)
            AddMapLine(gLocation[place].x, gLocation[place].y, x, y, int32_t(kWhite));
    }
    AddMapBox(x, y, kWhite, 3);
    gPanelSize = 1;
    CenterMap(gCurrentSide, 0, x, y);
}

void Choose(Screen& s, int32_t k) {
    const BattleEntry& e = s.entries[k];
    s.lastChosen = k;
    int32_t x, y, side;
    if (e.kind == 1) {
        gHQSelected = 0;
        gCurrentHQ = 0;
        gSelectedItem = e.index;
        const Group& g = gGroup[e.index];
        const int32_t base = IsLocationIndex(g.base) ? g.base : 0;
        x = gLocation[base].x;
        y = gLocation[base].y;
        side = g.side;
    } else {
        gHQSelected = 1;
        s.expanded = e.index;
        gCurrentHQ = uint16_t(e.index);
        gSelectedItem = 0;
        x = gLocation[e.index].x;
        y = gLocation[e.index].y;
        side = gLocation[e.index].side;
    }
    MarkPoint(side, x, y);
}

Screen* gOpenScreen = nullptr;

void OnMapClick(int32_t mx, int32_t my) {
    const int16_t place = FindLocationAtPoint(mx, my);
    if (!IsLocationIndex(place) || !gOpenScreen) return;
    gDetailFromMap = 1;
    ShowLocationDetail(place);
    gDetailFromMap = 0;
    gSelectedItem = 0;
    gOpenScreen->rebuild = true;
}

} // namespace

void ArrivalText(char* out, int32_t size, int32_t days) {
    if (days == 1)
        std::snprintf(out, size_t(size), "arrives in 1 day");
    else
        std::snprintf(out, size_t(size), "arrives in %d days", days);
}

int32_t BuildBattleEntries(BattleEntry* entries) {
    Builder b{entries};
    const int32_t side = gCurrentSide;
    const int32_t first = side == 0 ? 2500 : 500;
    for (int32_t t = first; t < first + 50; ++t) {
        const Location& l = gLocation[t];
        if (IsHq(t, side) && l.parent == t && InMapBounds(gLocationPos[t].x, gLocationPos[t].y) &&
            l.delay == 0) {
            b.Add(0, t, t, 50);
            b.Units(t);
            for (int32_t h = first; h < first + 50; ++h) {
                if (h == t || !IsHq(h, side) || gLocation[h].parent != t) continue;
                b.Add(0, h, t, 80);
                b.Units(h);
                for (int32_t s = first; s < first + 50; ++s) {
                    if (s == t || !IsHq(s, side) || gLocation[s].parent != h) continue;
                    b.Add(0, s, h, 95);
                    b.Units(s);
                }
            }
        }
        if (b.count > kBattleEntryStop) break;
    }
    return b.count;
}

void ShowOrderOfBattle() {
    PushDStack("in ShowOrderOfBattle");
    const std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    Screen& s = *screen;
    Screen* outer = gOpenScreen;
    gOpenScreen = &s;
    const int32_t flightLines = gPrefs.word[PREF_FLIGHT_LINES];
    gPrefs.word[PREF_FLIGHT_LINES] = 0;
    TallyGroupPlanes(-1);
    gPanelSize = 1;
    gSelectedItem = 0;
    s.count = BuildBattleEntries(s.entries.get());
    s.frame.onMapClick = OnMapClick;
    gScreenExit = 0;
    // The pane keeps the row of the last list it showed: this list opens at
    // its top, and keeps its own place from one rebuild to the next.
    CloseListPanes();
    ResetListPane(0);
    for (;;) {
        if (s.rebuild || gRedrawScreen) Build(s);
        const int32_t id = StepMapFrame(s.frame);
        if (id == ID_HANDLED) {
            gPanelSize = s.frame.panelSize;
            s.rebuild = true;
            continue;
        }
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id >= kFirstEntryId && id < kFirstEntryId + s.count) Choose(s, id - kFirstEntryId);
        if (id == kUnitDetailId && gSelectedItem > 0) {
            CloseListPanes();
            ShowUnitDetail(gSelectedItem);
        }
        s.rebuild = true;
        if (gScreenExit == 1) break;
    }
    gCurrentHQ = 0;
    gSelectedItem = 0;
    gPrefs.word[PREF_FLIGHT_LINES] = flightLines;
    gPanelSize = 2;
    ClearMapBoxes();
    ClearMapLines();
    CloseListPanes();
    gOpenScreen = outer;
    PopDStack();
}
