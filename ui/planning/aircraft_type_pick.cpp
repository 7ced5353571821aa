#include "ui/planning/aircraft_type_pick.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/screen_art.h"
#include "ui/info/unit_list.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kFirstTypeId = 100;
constexpr int32_t kTypeArt = 101100;
constexpr int32_t kColumnWidth = 240;
constexpr int32_t kRowStep = 16;

struct TypeRange {
    int32_t first, last;
};

TypeRange RangeOf(int16_t side) {
    return side == 0 ? TypeRange{201, 399} : TypeRange{1, 200};
}

int32_t TitleRow(uint32_t size) {
    static constexpr int32_t kRows[3] = {654, 529, 75};
    return kRows[size <= 2 ? size : 0];
}

// Units in the map that have arrived, per aircraft type.
void CountUnits(const TypeRange& range, int32_t (&units)[kPlaneTypeSlots]) {
    for (int32_t& n : units)
        n = 0;
    for (int32_t g = 0; g < kGroupSlots; g++) {
        const Group& grp = gGroup[g];
        const int32_t t = grp.planeType;
        if (t < range.first || t > range.last || grp.arrivalDelay != 0) continue;
        const int32_t base = grp.base;
        if (base < 1 || !IsLocationIndex(base)) continue;
        if (!InMapBounds(gLocation[base].x, gLocation[base].y)) continue;
        units[t]++;
    }
}

// A type first available this very month is not yet in service.
bool NotInService(const PlaneType& p) {
    return p.availYear > gYear || (p.availYear == gYear && gMonth <= p.availMonth);
}

void Build(MapFrame& frame, const TypeRange& range) {
    ResetButtons(-500, 330, -1, "");
    ClearHelpTexts();
    BuildMapFrame(frame);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    const uint32_t size = frame.panelSize;
    const int32_t title = TitleRow(size);
    if (size <= 2) PrintAtLiteral(30, title, "Pick Type of Aircraft");
    int32_t units[kPlaneTypeSlots];
    CountUnits(range, units);
    const int32_t rows = size == 2 ? 40 : 10;
    int32_t k = 0;
    for (int32_t t = range.first; t <= range.last && size <= 2; t++) {
        const PlaneType& p = gPlaneType[t];
        if (p.speed <= 0 || units[t] < 1) continue;
        const int32_t column = k / rows, x = kColumnWidth * column, y = title + 20 + kRowStep * (k % rows);
        const int32_t id = kFirstTypeId + t;
        char name[24];
        Sprintf(name, "%.20s", p.name);
        AddRadioRow(id, 30 + x, y, kTypeArt, 50 + x, name);
        SetHelpText(id, "pick %s", p.name);
        if (NotInService(p)) PrintAt(190 + x, y, "(%d/%d)", int32_t(p.availMonth), int32_t(p.availYear));
        k++;
    }
    AddStripExitButton("exit this menu");
    RefreshScreen();
}

} // namespace

void PickAircraftType(int16_t side) {
    PushDStack("in PickAircraftType");
    const TypeRange range = RangeOf(side);
    MapFrame frame;
    frame.side = gCurrentSide;
    frame.panelSize = 2;
    gPanelSize = 2;
    while (gScreenExit != 1) {
        if (frame.rebuild || gRedrawScreen || gZoomArtChanged) {
            gZoomArtChanged = 0;
            Build(frame, range);
        }
        const int32_t id = StepMapFrame(frame);
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id > kFirstTypeId + range.first - 1 && id <= kFirstTypeId + range.last) {
            const uint32_t size = frame.panelSize;
            UnitList(int16_t(id - kFirstTypeId));
            frame.panelSize = size;
            frame.rebuild = true;
        } else if (id == ID_HANDLED) {
            frame.rebuild = true;
        }
    }
    gPanelSize = 0;
    PopDStack();
}
