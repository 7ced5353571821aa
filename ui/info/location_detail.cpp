#include "ui/info/location_detail.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/side_tab_rows.h"
#include "ui/info/unit_detail.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

uint8_t gDetailFromMap;

namespace {

constexpr int32_t kGroupRowId = 100;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kWhite = 0xffffff;

const char* NameOf(int32_t place) {
    return IsLocationIndex(place) ? gLocation[place].name : "";
}

bool HasPosition(int32_t place) {
    return IsLocationIndex(place) && gLocation[place].x > 1 && gLocation[place].y > 1;
}

// The attacker looks at an enemy place it clicked: the range from its base.
void ShowRange(int16_t place) {
    ClearMapLines();
    ClearMapBoxes();
    const Location& l = gLocation[place];
    int16_t base;
    if (gHQSelected == 1 && gCurrentHQ > 0) {
        base = FindNearestAttackerAirfield(l.x, l.y, gCurrentHQ);
        gSelectedItem = base;
    } else {
        base = FindNearestAirfield(l.x, l.y);
        gSelectedItem = 0;
        gCurrentHQ = 0;
    }
    // No airfield found (-1): no line and no range to announce.
    if (HasPosition(base)) {
        AddMapLine(gLocation[base].x, gLocation[base].y, l.x, l.y, kWhite);
        AddMapBox(l.x, l.y, kWhite, 20);
    }
    gMapCacheKey = uint32_t(-1);
    DrawMap(gCurrentSide, 1, 0);
    RefreshScreen();
    PauseFor(999);
    if (HasPosition(base))
        ShowMessage(0, "----------------------- ~ %.20s ~ range %d miles ~ -----------------------%4178@",
                    l.name, MapDistance(gLocation[base].x, gLocation[base].y, l.x, l.y));
    PauseFor(2999);
    gSelectedItem = -1;
}

void PrintDevices(const Location& l, int32_t top) {
    int32_t y = top + 70;
    int32_t lastKind = -1;
    bool printed = false;
    for (int32_t d = 1; d < kDeviceSlots; d++)
        for (int32_t s = 0; s < 10; s++) {
            if (l.deviceSlot[s] != d || l.deviceCount[s] == 0) continue;
            const int32_t kind = gDevice[d].kind;
            // A new kind of device starts after an empty row, except after guns.
            if (printed && kind != lastKind && lastKind != DEV_GUN) y += 14;
            PrintAt(50, y, "%.20s", gDevice[d].name);
            PrintAt(180, y, "x %d", int32_t(l.deviceCount[s]));
            y += 14;
            lastKind = kind;
            printed = true;
        }
}

void Build(MapFrame& frame, int16_t place) {
    BeginListScreenBuild(frame);
    const Location& l = gLocation[place];
    const int32_t top = SideTabTop(frame.panelSize);
    const char* type = l.type >= 0 && l.type < kLocationTypeCount ? kLocationTypeNames[l.type] : "";
    PrintAt(50, top, "%.20s :  %s", l.name, type);
    if (l.parent > 0) PrintAt(320, top, "attached to:  %.20s", NameOf(l.parent));
    const auto figure = [](int32_t x, int32_t valueX, int32_t y, const char* label, int32_t value) {
        PrintAtLiteral(x, y, label);
        PrintAt(valueX, y, "%u", uint32_t(uint16_t(value)));
    };
    figure(50, 120, top + 25, "size", l.size);
    figure(50, 120, top + 39, "capacity", l.capacity);
    figure(50, 120, top + 53, "com-delay", GetReactionDelay(place));
    figure(320, 420, top + 25, "damage", l.damage);
    figure(320, 420, top + 39, "com-damage", l.commDamage);
    if (l.type == LOC_AREA) figure(320, 420, top + 53, "rail-damage", l.railDamage);
    if (IsAirfieldType(l.type)) figure(320, 420, top + 53, "serv-damage", l.serviceDamage);
    PrintDevices(l, top);
    if (IsAirfieldType(l.type)) {
        int32_t y = top + 70;
        for (int32_t g = 0; g < kGroupSlots; g++) {
            const Group& group = gGroup[g];
            if (group.base != place) continue;
            AddButton(kGroupRowId + g, 320, y, kRowArt);
            SetHelpText(kGroupRowId + g, "Pick %s", group.name);
            PrintAt(340, y, "%.20s", group.name);
            if (IsPlaneTypeIndex(group.planeType)) PrintAt(470, y, "%.20s", gPlaneType[group.planeType].name);
            y += 14;
        }
    }
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

} // namespace

void MarkPlaceFromNearestAirfield(int32_t place) {
    if (!IsLocationIndex(place)) return;
    ClearMapLines();
    ClearMapBoxes();
    const Location& l = gLocation[place];
    const int16_t base = FindNearestAirfield(l.x, l.y);
    if (HasPosition(base)) AddMapLine(gLocation[base].x, gLocation[base].y, l.x, l.y, kWhite);
    AddMapBox(l.x, l.y, kWhite, 20);
}

void ShowLocationDetail(int16_t place) {
    if (!IsLocationIndex(place)) return;
    const Location& l = gLocation[place];
    if (l.side != int16_t(gCurrentSide)) {
        if (gDetailFromMap == 1 && gCurrentSide == 0) ShowRange(place);
        return;
    }
    if (l.type == LOC_TROOPS) return;
    PushDStack("in ShowLocationDetail");
    MapFrame frame;
    frame.side = gCurrentSide;
    frame.panelSize = 1;
    frame.tabButtons = false;
    gPanelSize = 1;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(frame, rebuild, [&] { Build(frame, place); });
        if (id == -1) continue;
        if (id == ID_ESCAPE) break;
        if (id >= kGroupRowId && id < kGroupRowId + kGroupSlots) ShowUnitDetail(int16_t(id - kGroupRowId));
    }
    CloseListPanes();
    gPanelSize = 0;
    PopDStack();
}
