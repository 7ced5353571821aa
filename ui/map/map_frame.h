// The frame that every map screen shares: the side tab with its size, the
// zoom buttons, the tab buttons, edge scrolling, map clicks handed to the
// screen, the overview map and the close-every-screen word. A screen builds
// the frame, adds its own panels, and runs one frame step per loop.
#pragma once

#include <cstdint>

#include "engine/input_loop.h"
#include "ui/map/map_view.h"

extern uint8_t gScreenExit;   // a tab's close button asks every open screen to close
extern uint8_t gRedrawScreen; // every screen rebuilds its layout at its next frame

constexpr int32_t kZoomInId = 1, kZoomOutId = 2;
constexpr int32_t kTabCloseId = 31, kTabHalfId = 32, kTabFullId = 33;

struct MapFrame {
    int32_t side = 0;       // the side whose view is drawn
    uint32_t panelSize = 0; // the side tab: 0 small, 1 half, 2 full, 3 none
    bool tabButtons = true; // close, half and full buttons on the tab
    // A click on the map (map units) that no control took; null: none.
    void (*onMapClick)(int32_t mapX, int32_t mapY) = nullptr;
    bool rebuild = true; // the layout is built again at the next step
};

// Sets the panel size and map window, draws the map and adds the zoom and
// tab controls. The screen adds its own controls after it.
void BuildMapFrame(MapFrame& frame);
// One frame of a map screen's loop: polls input once, runs the hover help,
// handles the frame's own controls, scrolls at the screen edges and hands
// map clicks to the screen. Returns the id chosen for the screen to handle,
// or -1.
int32_t StepMapFrame(MapFrame& frame);
// The start of a list screen's rebuild over the map: list panes closed,
// controls and help texts cleared, the view clamped, the frame built, the
// normal font in the normal colour.
void BeginListScreenBuild(MapFrame& frame);
// One pass of a list screen's loop over the map: the screen is built when
// rebuild, the frame or gRedrawScreen asks, then the frame steps. Returns the
// id chosen (rebuild is then set), or -1 (rebuild then says whether the
// weather zone under the view changed), also for a finished drag rectangle.
template <typename Build> int32_t StepListScreen(MapFrame& frame, bool& rebuild, Build&& build) {
    if (rebuild || frame.rebuild || gRedrawScreen) {
        gRedrawScreen = 0;
        build();
        rebuild = false;
    }
    const int32_t id = StepMapFrame(frame);
    // A press held over no control ends a drag rectangle that no list screen
    // reads: building again would reset a list that a scroll arrow is moving.
    if (id == ID_DRAG_DONE) {
        rebuild = ViewZoneChanged();
        return -1;
    }
    rebuild = id == -1 ? ViewZoneChanged() : true;
    return id;
}
