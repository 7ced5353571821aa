/*
 * Builds the controls that map screens share and handles one pass of input at a time. A rebuild
 * request travels as a flag: the step sees it, returns ID_HANDLED before polling input, and relies
 * on the caller to run BuildMapFrame, which clears it. Otherwise a pass ends at the first match: a
 * control's id, a scroll at the screen edge, a click on the overview map, or a click on the map
 * itself, passed on in map units.
 */
#include "ui/map/map_frame.h"

#include "engine/engine.h"
#include "ui/kit/screen_art.h"
#include "game/screen_state/game_fonts.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/hover_help.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/map/tab_buttons.h"

uint8_t gScreenExit = 0;
uint8_t gRedrawScreen = 0;

namespace {

void OnZoomIn(int32_t) {
    ZoomMapIn(1);
}
void OnZoomOut(int32_t) {
    ZoomMapOut(1);
}

} // namespace

void BuildMapFrame(MapFrame& frame) {
    frame.rebuild = false;
    gRedrawScreen = 0;
    SetPanelSize(frame.panelSize);
    EnsureMapView();
    const EngRect& w = gMapWindow;
    if (w.left >= 0 && FindImage(kZoomInArt) > 0) {
        const int32_t x = w.right - 26, y = w.top + 1;
        AddButtonCallbackKey(kZoomInId, x, y, kZoomInArt, OnZoomIn, 'z');
        SetHelpText(kZoomInId, "Zoom in the map currently at %d. (Z)", int32_t(gZoomLevel));
        AddButtonCallbackKey(kZoomOutId, x, y + 25, kZoomOutArt, OnZoomOut, 'x');
        SetHelpText(kZoomOutId, "Unzoom in the map currently at %d. (X)", int32_t(gZoomLevel));
    }
    if (frame.tabButtons && frame.panelSize <= 2) AddTabButtons(frame.panelSize);
    DrawMap(frame.side, 1, 0);
}

int32_t StepMapFrame(MapFrame& frame) {
    // gZoomArtChanged is spent here, so this return is its only notice. frame.rebuild stays set,
    // and a caller that skips the build gets ID_HANDLED at every step.
    if (frame.rebuild || gRedrawScreen || gZoomArtChanged) {
        gZoomArtChanged = 0;
        return ID_HANDLED; // the screen rebuilds: it calls BuildMapFrame again
    }
    const int32_t id = GetInput(true, true, 10);
    LiveMouse();
    switch (id) {
    case kTabCloseId:
        gScreenExit = 1;
        return id;
    case kTabHalfId:
    case kTabFullId: {
        const uint32_t size = id == kTabHalfId ? 1u : 2u;
        // The button of the size already shown folds the tab: at size 2, full gives 0 and half
        // gives 1.
        frame.panelSize = frame.panelSize == size ? 0u : size;
        frame.rebuild = true;
        return ID_HANDLED;
    }
    case -1:
        break;
    default:
        return id;
    }
    if (EdgeScrollMap()) {
        DrawMap(frame.side, 1, 0);
        return -1;
    }
    // A press that no control or list pane took is a click on the map.
    if (gClickX != -1 && !PendingClickOnControl() && !HandPressToListPane()) {
        const int32_t x = gClickX, y = gClickY;
        // The press is taken before it is handled, so the next step cannot act on it again.
        gClickX = gClickY = -1;
        if (gStratMapShown && ClickMiniMap(&gStratMap, x, y, 0)) {
            ClickMiniMap(&gStratMap, x, y, 1);
            DrawMap(frame.side, 1, 0);
            return -1;
        }
        int32_t mx = -1, my = -1;
        ScreenToMap(x, y, &mx, &my);
        if (mx >= 0 && frame.onMapClick) frame.onMapClick(mx, my);
    }
    return -1;
}

void BeginListScreenBuild(MapFrame& frame) {
    CloseListPanes();
    ResetButtons(-500, 330, -1, "");
    ClearHelpTexts();
    ClampMapScroll();
    BuildMapFrame(frame);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
}
