// Scroll views: trees of items inside an engine window with two scroll bars.
// No screen creates one; the input loop consults the (empty) view chain.
#pragma once

#include <cstdint>

#include "engine/display.h"

struct ViewItem {
    int32_t id = 0;
    int32_t value = 0;
    int32_t x = 0, y = 0;  // layout position; -999 in x skips the item
    int32_t width = 0, height = 0;
    int32_t parent = -1, nextSibling = -1, firstChild = -1;
    uint8_t open = 0;
    uint8_t selection = 0;  // 0 none, 1 selected, 2 held
    void (*onClick)(int32_t id) = nullptr;
};

struct ScrollView {
    int32_t window = 0;
    EngRect rect;
    int32_t contentWidth = 0, contentHeight = 0;
    int32_t scrollX = 0, scrollY = 0;
    ViewItem* items = nullptr;
    int32_t itemCount = 0;
    int32_t firstRoot = -1;
    ScrollView* next = nullptr;
};

extern ScrollView* gViewList;

// Places the items from the roots down: each below the previous one (its
// bottom + 5), the children of an open item 20 pixels further right.
void LayoutScrollView(ScrollView* view);
// The views' part of a poll: a reserved id, or -1 (always -1 with no view).
int32_t ScrollViewInput();
void FlushScrollViews();
