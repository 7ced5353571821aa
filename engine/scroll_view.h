// Scroll views: trees of items inside an engine window with two scroll bars.
// No screen creates one; the input loop consults the (empty) view chain.
#pragma once

#include <cstdint>

#include "engine/display.h"

struct Font;
struct Image;

// One drawing layer of an item, placed at (x, y) in the item's box: a picture
// (at a scale, 4000 natural, and blended when opacity is 1..127) or a text in
// a font and colour.
enum : uint8_t { VIEW_LAYER_NONE = 0, VIEW_LAYER_IMAGE = 1, VIEW_LAYER_TEXT = 2 };
constexpr int32_t kViewItemLayers = 4;
constexpr int32_t kViewTextLength = 64;
struct ViewLayer {
    uint8_t kind = VIEW_LAYER_NONE;
    int32_t x = 0, y = 0;
    const Image* image = nullptr;
    int32_t scale = 4000;
    int32_t opacity = 0;  // 0 or 128 and above: drawn solid
    Font* font = nullptr; // null: the current font
    uint32_t colour = 0xFFFFFF;
    char text[kViewTextLength] = {};
};

struct ViewItem {
    int32_t id = 0;
    int32_t value = 0;
    int32_t x = 0, y = 0; // layout position; -999 in x skips the item
    int32_t width = 0, height = 0;
    int32_t parent = -1, nextSibling = -1, firstChild = -1;
    uint8_t open = 0;
    uint8_t selection = 0;             // 0 none, 1 selected, 2 held
    uint8_t placed = 0;                // set by the layout: the item is shown
    uint32_t frameColour = 0;          // outline of the item's box, 0 none
    ViewLayer layers[kViewItemLayers]; // drawn in order, clipped to the view
    void (*onClick)(int32_t id) = nullptr;
};

// Pictures of one scroll bar; a bar without a track picture is drawn in plain
// fills. The arrows set the bar's thickness and their own length along it;
// the thumb is its start and end pieces with the middle repeated between.
struct ViewBarArt {
    const Image* track = nullptr;        // repeated along the bar
    const Image* arrowBack = nullptr;    // up or left
    const Image* arrowForward = nullptr; // down or right
    const Image* thumbStart = nullptr;
    const Image* thumbMiddle = nullptr;
    const Image* thumbEnd = nullptr;
};

enum : uint32_t { VIEW_BAR_V = 1, VIEW_BAR_H = 2 };
constexpr int32_t kViewBarSize = 16; // bar thickness and arrow length without art
constexpr int32_t kViewIndent = 20;  // room left of the roots for their expanders
constexpr int32_t kViewStep = 20;    // scroll of one arrow step

struct ScrollView {
    int32_t window = 0; // engine window slot
    EngRect rect;       // in the window
    int32_t contentWidth = 0, contentHeight = 0;
    int32_t scrollX = 0, scrollY = 0;
    ViewItem* items = nullptr;
    int32_t itemCount = 0;
    int32_t firstRoot = -1;
    uint32_t allowBars = VIEW_BAR_V | VIEW_BAR_H;
    uint32_t background = 0;
    const Image* backgroundImage = nullptr; // over the colour, at the view's top left
    ViewBarArt barArt[2];                   // vertical, horizontal
    // Worked out from the above by UpdateViewBars, in screen pixels.
    uint32_t shownBars = 0;
    EngRect inner;      // the part that shows items
    EngRect vBar, hBar; // whole bars, arrows included
    EngRect vThumb, hThumb;
    // Mouse state: the bar whose thumb is dragged (0 none) and the grab
    // point inside it; the arrow held down (0 none) and its next repeat.
    int32_t dragBar = 0, dragGrab = 0;
    int32_t heldArrow = 0; // -1/+1 vertical, -2/+2 horizontal
    uint32_t nextRepeat = 0;
    ScrollView* next = nullptr;
};

extern ScrollView* gViewList;

// Places the items from the roots down: each below the previous one (its
// bottom + 5), the children of an open item 20 pixels further right.
void LayoutScrollView(ScrollView* view);
// Works out which bars show, the shown part and the thumbs, and clamps the
// scroll offsets to the content.
void UpdateViewBars(ScrollView* view);
// A view's window draws its views in its own draw handler; the input's
// redraws call this directly only for a window without one.
void DrawScrollView(ScrollView* view);
// The views' part of a poll: ID_VIEW_VBAR / ID_VIEW_HBAR for work on a bar,
// ID_VIEW_EXPANDER for a node opened or closed, ID_HANDLED for an item
// callback, else -1. *busy tells that a view owns the left button.
int32_t ScrollViewInput(bool* busy);
// Selection change: 1 clears every selection, 2 turns selected items into
// held ones, 3 clears held items.
void ChangeViewSelection(ScrollView* view, int32_t mode);
void FlushScrollViews();
