#include "ui/planning/waypoint_drag.h"

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input_state.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/mission_overlays.h"
#include "game/ai/mission_schedule.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

uint32_t gDragTarget = 0;
uint32_t gDragLastTime = 0;

namespace {

constexpr int32_t kRendezvous = 8;
constexpr int32_t kBlankArt = 143999;

// The dragged point's coordinates in the raid, by gDragTarget 0-7.
int32_t* PointOf(Raid& r, int32_t target, int32_t axis) {
    int32_t* const xs[8] = {&r.initialX,   &r.inbound1X,  &r.inbound2X,  &r.inbound3X,
                            &r.outbound3X, &r.outbound2X, &r.outbound1X, &r.exitX};
    int32_t* const ys[8] = {&r.initialY,   &r.inbound1Y,  &r.inbound2Y,  &r.inbound3Y,
                            &r.outbound3Y, &r.outbound2Y, &r.outbound1Y, &r.exitY};
    return axis == 0 ? xs[target] : ys[target];
}

} // namespace

int32_t DragPickTolerance() {
    return gMapScale >= 32000 ? 3 : gMapScale >= 16000 ? 4 : 6;
}

int32_t WaypointAt(int16_t raid, int32_t mx, int32_t my) {
    if (!IsRaidIndex(raid)) return -1;
    Raid& r = gRaid[raid];
    const int32_t tol = DragPickTolerance();
    for (int32_t t = 0; t < 8; t++) {
        const int32_t dx = *PointOf(r, t, 0) - mx, dy = *PointOf(r, t, 1) - my;
        if (dx > -tol && dx < tol && dy > -tol && dy < tol) return t;
    }
    return -1;
}

bool MoveDragTarget(int16_t raid, int16_t g, int32_t mx, int32_t my) {
    if (!IsRaidIndex(raid)) return false;
    if (mx < 5) mx = 5;
    if (my < 5) my = 5;
    if (gDragTarget == kRendezvous) {
        SetEscortRendezvous(raid, g, mx, my);
        return true;
    }
    if (gDragTarget > 7) return false;
    Raid& r = gRaid[raid];
    *PointOf(r, int32_t(gDragTarget), 0) = mx;
    *PointOf(r, int32_t(gDragTarget), 1) = my;
    if (gDragTarget != 1) return true;
    // The raid forms up over the airfield nearest its first way-point.
    const int16_t a = FindNearestAirfield(mx, my);
    if (!IsLocationIndex(a)) return false;
    r.formUpX = gLocation[a].x;
    r.formUpY = gLocation[a].y;
    return true;
}

bool DragMissionWaypoint(int16_t r, int16_t g) {
    if (!gRightHeld) return false;
    if (gRightClick) {
        gRightClick = 0;
        int32_t mx = -1, my = -1;
        // The map frame may have taken the press position already: the cursor still stands there.
        if (gClickX >= 0)
            ScreenToMap(gClickX, gClickY, &mx, &my);
        else
            ScreenToMap(gMouseX, gMouseY, &mx, &my);
        if (g >= 1) {
            gDragTarget = kRendezvous;
        } else {
            const int32_t t = WaypointAt(r, mx, my);
            if (t < 0) {
                gRightHeld = 0;
                gDragLastTime = GetTickMs();
                return false;
            }
            gDragTarget = uint32_t(t);
        }
        return false;
    }
    const uint32_t now = GetTickMs();
    if (now - gDragLastTime <= kDragInterval) return false;
    int32_t mx = -1, my = -1;
    ScreenToMap(gMouseX, gMouseY, &mx, &my);
    if (mx < 0 || my < 0) return false;
    MoveDragTarget(r, g, mx, my);
    DrawMissionPath(r, g);
    const int32_t length = RaidRouteLength(r);
    DrawMap(gCurrentSide, 0, 0);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    const int32_t b = gPanelSize == 2 ? 725 : 735;
    DrawStripIcon(kBlankArt, 660, b);
    PrintAtLiteral(660, b, "Total Range:");
    PrintAt(750, b, "%u", uint32_t(length));
    gDragLastTime = now;
    return true;
}
