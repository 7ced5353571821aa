/*
 * Draws prioritised overlays, images or outlines, over the screen and takes them off again without
 * redrawing what lies beneath. Each drawn layer keeps a copy of the pixels it covered;
 * ComposeLayers puts those copies back, then saves and draws the visible layers afresh. Layers are
 * found by id, stay at a fixed index in gLayer and are drawn in the order held by gLayerOrder. The
 * drag rectangle is one such layer, moved by TrackDragRect from the mouse state at each poll.
 */
#include "engine/overlay_layers.h"

#include <algorithm>

#include "engine/display.h"
#include "engine/draw_primitives.h"
#include "engine/image_draw.h"
#include "engine/input_state.h"
#include "engine/present.h"
#include "engine/tile_list.h"
#include "engine/timer_thread.h"

OverlayLayer gLayer[LAYER_MAX];
int32_t gLayerCount = 0;
// Indices into gLayer by ascending priority, so the last entry is drawn on top; only the first
// gLayerCount are valid.
int32_t gLayerOrder[LAYER_MAX];
int32_t gDragLayer = -1;
uint8_t gDragEnabled = 0;
uint8_t gScrollDragging = 0;

namespace {

int32_t gDragAnchorX = 0, gDragAnchorY = 0; // map coordinates of the press

EngRect ClampToScreen(EngRect r) {
    EngRect screen{0, 0, gScreenWidth, gScreenHeight};
    ClipRect(nullptr, &screen, &r);
    return r;
}

bool Empty(const EngRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

void ReleaseSaved(OverlayLayer& l) {
    ReleaseSurface(l.saved.surface);
    l.saved.surface = nullptr;
}

} // namespace

// Surfaces go first, because ReleaseLayerSurfaces walks gLayerCount entries.
void ResetLayers() {
    ReleaseLayerSurfaces();
    for (auto& l : gLayer)
        l = OverlayLayer{};
    gLayerCount = 0;
    gDragLayer = -1;
}

int32_t FindLayer(int32_t id) {
    for (int32_t i = 0; i < gLayerCount; i++)
        if (gLayer[i].id == id) return i;
    return -1;
}

// Returns the new index, or -1 when the table is full or the id is taken. With priorities 10, 20,
// 20 in order, a new 20 ends at lo = 1 and is drawn beneath both older ones.
int32_t CreateLayer(int32_t id, int32_t priority) {
    if (gLayerCount >= LAYER_MAX || FindLayer(id) >= 0) return -1;
    int32_t index = gLayerCount++;
    gLayer[index] = OverlayLayer{};
    gLayer[index].id = id;
    gLayer[index].priority = priority;
    // Before the layers of equal priority: binary search for the count of lower ones.
    int32_t lo = 0, hi = index;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if (gLayer[gLayerOrder[mid]].priority < priority)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int32_t i = index; i > lo; i--)
        gLayerOrder[i] = gLayerOrder[i - 1];
    gLayerOrder[lo] = index;
    return index;
}

// Keeps only the pointer, so the image must outlive its use here. A null image leaves visibility
// alone and makes the layer an outline.
bool SetLayerImage(int32_t id, const Image* image) {
    int32_t i = FindLayer(id);
    if (i < 0) return false;
    gLayer[i].image = image;
    if (image) gLayer[i].visible = 1;
    return true;
}

namespace {
int32_t SetVisible(int32_t id, uint8_t visible, bool recompose) {
    int32_t i = FindLayer(id);
    if (i < 0) return -1;
    gLayer[i].visible = visible;
    // Inactive, nothing is composed: spare the timer thread's gate.
    if (recompose && gGraphicsActive) {
        PauseTimerThread();
        ComposeLayers(false);
        ResumeTimerThread();
    }
    return i;
}
} // namespace

int32_t ShowLayer(int32_t id, bool recompose) {
    return SetVisible(id, 1, recompose);
}
int32_t HideLayer(int32_t id, bool recompose) {
    return SetVisible(id, 0, recompose);
}

// Counts layers that are drawn now: one shown without recomposing has no saved surface yet.
int32_t CountShownLayers() {
    int32_t n = 0;
    for (int32_t i = 0; i < gLayerCount; i++)
        if (gLayer[i].visible && gLayer[i].saved.surface) n++;
    return n;
}

void ReleaseLayerSurfaces() {
    for (int32_t i = 0; i < gLayerCount; i++)
        ReleaseSaved(gLayer[i]);
}

// With direct set, layers are drawn on what the compose surface already holds: old saved pixels
// are dropped, not restored, and nothing is copied to the primary or presented.
void ComposeLayers(bool direct) {
    if (!gGraphicsActive || !gComposeSurface) return;
    if (!direct && !EnsurePrimary()) return;
    PauseTimerThread();
    EngRect u{-1, 0, 0, 0};
    if (!direct) {
        for (int32_t i = 0; i < gLayerCount; i++) {
            const OverlayLayer& l = gLayer[i];
            if (l.visible) {
                EngRect r = ClampToScreen(l.rect);
                if (!Empty(r)) UnionRect(&u, &r);
            }
            // A layer hidden since the last pass still has pixels to erase, so its old area counts
            // too.
            if (l.saved.surface) UnionRect(&u, &l.savedRect);
        }
        if (u.left < 0 || Empty(u)) {
            ResumeTimerThread();
            return;
        }
        CopySurface(gPrimary, gComposeSurface, &u, &u);
    }
    // Undo runs from top to bottom: an upper layer's saved pixels include the lower layer it
    // overlapped, and restoring them last would bring that one back.
    for (int32_t k = gLayerCount - 1; k >= 0; k--) {
        OverlayLayer& l = gLayer[gLayerOrder[k]];
        if (!l.saved.surface) continue;
        if (!direct) {
            EngRect whole{0, 0, l.saved.surface->width, l.saved.surface->height};
            CopySurface(l.saved.surface, gComposeSurface, &whole, &l.savedRect);
        }
        ReleaseSaved(l);
    }
    for (int32_t k = 0; k < gLayerCount; k++) {
        OverlayLayer& l = gLayer[gLayerOrder[k]];
        if (!l.visible) continue;
        EngRect r = ClampToScreen(l.rect);
        if (!CreateImageSurface(&l.saved, &r, RGB_MAGENTA, 0, true)) continue;
        EngRect whole{0, 0, l.saved.surface->width, l.saved.surface->height};
        CopySurface(gComposeSurface, l.saved.surface, &r, &whole);
        if (l.image) {
            DrawImageEx(l.image, r.left, r.top, nullptr, 0, 4000, false, gComposeSurface);
        } else {
            // Uses the unclipped rectangle, so an edge beyond the screen isn't drawn along the
            // border. The right and bottom of l.rect are exclusive, hence the -1.
            EngRect o{l.rect.left, l.rect.top, l.rect.right - 1, l.rect.bottom - 1};
            DrawRectangle(&o, l.outlineColour, nullptr, gComposeSurface);
        }
        l.savedRect = r;
    }
    if (!direct) {
        if (CopySurface(gComposeSurface, gPrimary, &u, &u)) TouchPrimary();
        PresentPrimary();
    }
    ResumeTimerThread();
}

bool CreateDragLayer(uint32_t rgb) {
    int32_t i = CreateLayer(DRAG_LAYER_ID, 99);
    if (i < 0) return false;
    gLayer[i].outlineColour = rgb;
    gDragLayer = i;
    return true;
}

// Returns ID_DRAG_DONE_RESULT once when a drag ends, otherwise -1. Zeroing gLeftClickTime stops a
// second report, and gDragRect keeps the final corners.
int32_t TrackDragRect() {
    if (!gDragEnabled || gDragLayer < 0 || gScrollDragging) return -1;
    OverlayLayer& l = gLayer[gDragLayer];
    if (gLeftHeld) {
        if (gClickX == -1 && gClickY == -1) {
            // A press something else took ends the drag once, not every
            // poll while the button stays down.
            if (gLeftClickTime == 0) return -1;
            HideLayer(DRAG_LAYER_ID, true);
            gLeftClickTime = 0;
            return ID_DRAG_DONE_RESULT;
        }
        // A press held under 250 ms is still a click and starts no rectangle.
        if (GetTickMs() - gLeftClickTime < 250) return -1;
        if (gDragRect.left == -1) {
            gDragAnchorX = gClickX + gViewX;
            gDragAnchorY = gClickY + gViewY;
            gLeftClick = 0;
        }
        // The anchor stays on the map while the view scrolls: pressed at x 100 with gViewX 50 it
        // is 150, and at gViewX 80 it is drawn from x 70.
        int32_t ax = gDragAnchorX - gViewX, ay = gDragAnchorY - gViewY;
        gDragRect = EngRect{std::min(gMouseX, ax), std::min(gMouseY, ay), std::max(gMouseX, ax),
                            std::max(gMouseY, ay)};
        EngRect want{gDragRect.left, gDragRect.top, gDragRect.right + 1, gDragRect.bottom + 1};
        if (l.rect.left == want.left && l.rect.top == want.top && l.rect.right == want.right &&
            l.rect.bottom == want.bottom)
            return -1;
        HideLayer(DRAG_LAYER_ID, true);
        l.rect = want;
        ShowLayer(DRAG_LAYER_ID, true);
        return -1;
    }
    if (gDragRect.left != -1 && gLeftClickTime != 0) {
        HideLayer(DRAG_LAYER_ID, true);
        gLeftClickTime = 0;
        return ID_DRAG_DONE_RESULT;
    }
    return -1;
}
