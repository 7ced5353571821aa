// Up to ten small pictures floating above the finished screen (popup panels,
// the map's drag rectangle). Each saves the screen area under it and puts it
// back when it is moved, hidden or redrawn.
#pragma once

#include <cstdint>

#include "engine/image_table.h"

constexpr int32_t LAYER_MAX = 10;
constexpr int32_t DRAG_LAYER_ID = 1000;
constexpr int32_t ID_DRAG_DONE_RESULT = 100000002;

struct OverlayLayer {
    int32_t id = 0;
    int32_t priority = 0;         // higher is drawn later, on top
    const Image* image = nullptr; // null: drawn as an outline of rect
    Image saved;                  // what lay under it; null surface: nothing saved
    EngRect rect;
    EngRect savedRect;
    uint32_t outlineColour = 0;
    uint8_t visible = 0;
};

extern OverlayLayer gLayer[LAYER_MAX];
extern int32_t gLayerCount;
extern int32_t gLayerOrder[LAYER_MAX]; // layer indexes by ascending priority
extern int32_t gDragLayer;             // index of layer 1000, -1 none
extern uint8_t gDragEnabled;           // the game shows drag rectangles
extern uint8_t gScrollDragging;        // a list-pane thumb is being dragged

// direct: draw on gComposeSurface only (full-screen UpdateScreen); else
// incremental, on the visible screen, restoring what the layers covered.
void ComposeLayers(bool direct);
int32_t CreateLayer(int32_t id, int32_t priority);
bool SetLayerImage(int32_t id, const Image* image);
int32_t ShowLayer(int32_t id, bool recompose);
int32_t HideLayer(int32_t id, bool recompose);
int32_t FindLayer(int32_t id);
int32_t CountShownLayers();
void ReleaseLayerSurfaces();
bool CreateDragLayer(uint32_t rgb);
int32_t TrackDragRect();
// Forgets every layer (engine close, tests).
void ResetLayers();
