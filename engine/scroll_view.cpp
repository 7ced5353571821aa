/*
 * Lays out a tree of items in a scrolling pane, works out its bars, draws it and answers the
 * mouse. LayoutScrollView places the items in content pixels; UpdateViewBars turns window
 * position, content size and scroll offsets into the screen rectangles that drawing and hit tests
 * read, so it runs before either. ScrollViewInput first carries on a thumb drag or held arrow, and
 * only without one looks for a new press. Arrows, track and thumb all scroll through ScrollTo, and
 * gViewOwnsPress remembers that the current press belongs to a view.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/image_draw.h"
#include "engine/image_effects.h"
#include "engine/input_loop.h"
#include "engine/present.h"
#include "engine/text_draw.h"
#include "engine/window_manager.h"

ScrollView* gViewList = nullptr;

namespace {

constexpr int32_t kExpanderSize = 10;
constexpr uint32_t kArrowRepeatMs = 125;

// A press the views took: the left button stays theirs until it is let go,
// so the drag rectangle never sees it.
bool gViewOwnsPress = false;

// The right and bottom edges are outside, so a pane and the bar beside it never both claim a
// pixel.
bool In(const EngRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Screen position of content point (0, 0).
void ContentOrigin(const ScrollView& v, int32_t* ox, int32_t* oy) {
    *ox = v.inner.left + kViewIndent - v.scrollX;
    *oy = v.inner.top - v.scrollY;
}

// Content to screen: with inner.left 100, scrollX 30 and an item at x 20, the box starts at 100 +
// kViewIndent - 30 + 20, which is 90 + kViewIndent.
EngRect ItemBox(const ScrollView& v, const ViewItem& it) {
    int32_t ox, oy;
    ContentOrigin(v, &ox, &oy);
    return {ox + it.x, oy + it.y, ox + it.x + it.width, oy + it.y + it.height};
}

// The square lies in the strip that ContentOrigin keeps free left of the items, so a root item's
// expander starts exactly at the content's left edge.
EngRect ExpanderBox(const ScrollView& v, const ViewItem& it) {
    int32_t ox, oy;
    ContentOrigin(v, &ox, &oy);
    int32_t left = ox + it.x - kViewIndent, top = oy + it.y;
    return {left, top, left + kExpanderSize, top + kExpanderSize};
}

bool HasChildren(const ScrollView& v, const ViewItem& it) {
    return it.firstChild >= 0 && it.firstChild < v.itemCount;
}

// contentWidth is measured from the items' own x 0, so the expander strip is added before it is
// compared with the pane's width.
int32_t ContentW(const ScrollView& v) {
    return v.contentWidth + kViewIndent;
}

const ViewBarArt& Art(const ScrollView& v, bool vert) {
    return v.barArt[vert ? 0 : 1];
}

// Along measures an image in the direction the bar runs and Across over its thickness, so one set
// of routines serves both bars. A missing image counts as 0.
int32_t Along(const Image* img, bool vert) {
    return img ? (vert ? img->height : img->width) : 0;
}
int32_t Across(const Image* img, bool vert) {
    return img ? (vert ? img->width : img->height) : 0;
}

// A bar's thickness and the length of each of its arrows, from its art.
int32_t BarThickness(const ScrollView& v, bool vert) {
    const ViewBarArt& a = Art(v, vert);
    int32_t t = std::max({Across(a.track, vert), Across(a.arrowBack, vert), Across(a.arrowForward, vert)});
    return t > 0 ? t : kViewBarSize;
}

int32_t ArrowLength(const ScrollView& v, bool vert) {
    const ViewBarArt& a = Art(v, vert);
    // Both arrows get the longer one's length, which keeps the track the same distance from either
    // end.
    int32_t n = std::max(Along(a.arrowBack, vert), Along(a.arrowForward, vert));
    return n > 0 ? n : kViewBarSize;
}

// The shortest thumb: room for its two end pieces.
int32_t MinThumb(const ScrollView& v, bool vert) {
    const ViewBarArt& a = Art(v, vert);
    return std::max(ArrowLength(v, vert), Along(a.thumbStart, vert) + Along(a.thumbEnd, vert));
}

// Draws img with its top left corner at (x, y).
void DrawAt(const Image* img, int32_t x, int32_t y, const EngRect* clip) {
    // Adding the hot spot cancels the shift DrawImage makes for it, which leaves the corner at (x,
    // y).
    DrawImage(img, x + img->hotX, y + img->hotY, clip, 4000, nullptr);
}

// Repeats img along a bar from the start to the end of span, cut to it.
void Repeat(const Image* img, const EngRect& span, bool vert) {
    const int32_t step = Along(img, vert);
    // A missing or empty image has no length, and a step of 0 would never end the loop.
    if (step <= 0) return;
    // A span of 100 with a 30 pixel piece is drawn at 0, 30, 60 and 90, the last piece cut to 10
    // pixels.
    for (int32_t at = vert ? span.top : span.left; at < (vert ? span.bottom : span.right); at += step)
        DrawAt(img, vert ? span.left : at, vert ? at : span.top, &span);
}

void DrawBar(const ScrollView& v, bool vert, const EngRect& whole, const EngRect& thumb) {
    const ViewBarArt& a = Art(v, vert);
    const int32_t arrow = ArrowLength(v, vert);
    EngRect back = whole, forward = whole, track = whole;
    if (vert) {
        back.bottom = track.top = whole.top + arrow;
        forward.top = track.bottom = whole.bottom - arrow;
    } else {
        back.right = track.left = whole.left + arrow;
        forward.left = track.right = whole.right - arrow;
    }
    if (a.track)
        Repeat(a.track, track, vert);
    else
        FillRectColour(&track, 0x600000, false, nullptr, nullptr);
    if (a.arrowBack)
        DrawAt(a.arrowBack, back.left, back.top, &back);
    else
        FillRectColour(&back, 0x006000, false, nullptr, nullptr);
    if (a.arrowForward)
        DrawAt(a.arrowForward, forward.left, forward.top, &forward);
    else
        FillRectColour(&forward, 0x006000, false, nullptr, nullptr);
    // UpdateViewBars leaves the thumb empty when the arrows use up the whole bar; arrows and track
    // are still drawn.
    if (thumb.right <= thumb.left || thumb.bottom <= thumb.top) return;
    if (!a.thumbStart && !a.thumbMiddle && !a.thumbEnd) {
        EngRect t = thumb;
        FillRectColour(&t, 0x007070, false, nullptr, nullptr);
        return;
    }
    // The middle is tiled over the whole thumb first, and the end pieces then cover its two ends.
    if (a.thumbMiddle) Repeat(a.thumbMiddle, thumb, vert);
    if (a.thumbStart) DrawAt(a.thumbStart, thumb.left, thumb.top, &thumb);
    if (a.thumbEnd) {
        const int32_t n = Along(a.thumbEnd, vert);
        DrawAt(a.thumbEnd, vert ? thumb.left : thumb.right - n, vert ? thumb.bottom - n : thumb.top, &thumb);
    }
}

void DrawLayer(const ViewLayer& l, const EngRect& box, const EngRect& clip) {
    const int32_t x = box.left + l.x, y = box.top + l.y;
    if (l.kind == VIEW_LAYER_IMAGE && l.image) {
        const Image* img = l.image;
        // Only opacities 1 to 127 are blended. 0 is drawn like 128 and above, at full strength, so
        // it does not hide a layer.
        if (l.opacity > 0 && l.opacity < 128)
            DrawImageBlended(img, x + img->hotX, y + img->hotY, l.opacity, &clip, 0, l.scale, false, nullptr,
                             nullptr);
        else
            DrawImageEx(img, x + img->hotX, y + img->hotY, &clip, 0, l.scale, false, nullptr);
    } else if (l.kind == VIEW_LAYER_TEXT) {
        // A text filled to its last byte still ends inside its array.
        char text[kViewTextLength + 1];
        std::memcpy(text, l.text, kViewTextLength);
        text[kViewTextLength] = 0;
        DrawStringIn(l.font, l.colour, x, y, text, &clip);
    }
}

void RedrawView(ScrollView* v) {
    UpdateViewBars(v);
    EngWindow* w = WinSlot(v->window);
    // A window with its own onDraw is redrawn over its whole rectangle by the window manager.
    // Without one, the view is drawn here and the screen updated at once.
    if (w && w->onDraw) {
        EngRect r;
        GetWinRect(v->window, &r);
        RedrawWins(1, true, v->window, &r, false);
    } else {
        DrawScrollView(v);
        UpdateScreen();
    }
}

// Scrolls to (x, y) within the content; true when anything moved.
bool ScrollTo(ScrollView* v, int32_t x, int32_t y) {
    int32_t oldX = v->scrollX, oldY = v->scrollY;
    v->scrollX = x;
    v->scrollY = y;
    // The wanted offsets were stored unchecked and are clamped here, so the comparison below sees
    // the offsets really reached. A step down at the very bottom ends where it began, returns
    // false and costs no redraw.
    UpdateViewBars(v);
    if (v->scrollX == oldX && v->scrollY == oldY) return false;
    RedrawView(v);
    return true;
}

int32_t WindowId(const ScrollView& v) {
    EngWindow* w = WinSlot(v.window);
    return w ? w->id : 0;
}

// Track length and thumb length of one bar (vertical when vert).
void TrackOf(const ScrollView& v, bool vert, int32_t* start, int32_t* length, int32_t* thumb) {
    const EngRect& bar = vert ? v.vBar : v.hBar;
    const EngRect& th = vert ? v.vThumb : v.hThumb;
    const int32_t arrow = ArrowLength(v, vert);
    *start = (vert ? bar.top : bar.left) + arrow;
    *length = (vert ? bar.bottom - bar.top : bar.right - bar.left) - 2 * arrow;
    *thumb = vert ? th.bottom - th.top : th.right - th.left;
}

// The arrow's sign gives the direction and its size the axis: -1 up, 1 down, -2 left, 2 right.
// heldArrow uses the same code.
bool StepArrow(ScrollView* v, int32_t arrow) {
    int32_t d = (arrow < 0 ? -1 : 1) * kViewStep;
    if (arrow == -1 || arrow == 1) return ScrollTo(v, v->scrollX, v->scrollY + d);
    return ScrollTo(v, v->scrollX + d, v->scrollY);
}

// A new press on a bar: arrow, thumb or track.
int32_t PressBar(ScrollView* v, bool vert, int32_t px, int32_t py) {
    const EngRect& bar = vert ? v->vBar : v->hBar;
    const EngRect& thumb = vert ? v->vThumb : v->hThumb;
    int32_t p = vert ? py : px;
    int32_t lo = vert ? bar.top : bar.left, hi = vert ? bar.bottom : bar.right;
    int32_t id = vert ? ID_VIEW_VBAR : ID_VIEW_HBAR;
    int32_t axis = vert ? 1 : 2;
    const int32_t arrow = ArrowLength(*v, vert);
    if (p < lo + arrow || p >= hi - arrow) {
        v->heldArrow = p < lo + arrow ? -axis : axis;
        StepArrow(v, v->heldArrow);
        // The first step is made at once; ScrollViewInput makes the later ones from this time on
        // while the button is held.
        v->nextRepeat = GetTickMs() + kArrowRepeatMs;
        return id;
    }
    if (!In(thumb, px, py)) {
        // The track: bring the content under the press into the middle.
        int32_t start, length, th;
        TrackOf(*v, vert, &start, &length, &th);
        if (length > 0) {
            int64_t content = vert ? v->contentHeight : ContentW(*v);
            int32_t shown = vert ? v->inner.bottom - v->inner.top : v->inner.right - v->inner.left;
            // With a track of 100, content of 500 and 140 shown, a press 40 into the track means
            // content point 200, and 200 - 70 = 130 puts that point mid-pane. The product is taken
            // in 64 bits so that long content cannot overflow it. ScrollTo clamps results near
            // either end.
            int32_t at = int32_t(int64_t(p - start) * content / length) - shown / 2;
            if (vert)
                ScrollTo(v, v->scrollX, at);
            else
                ScrollTo(v, at, v->scrollY);
        }
    }
    // thumb refers to the view's own rectangle, which ScrollTo may just have moved. Testing again
    // lets a track press that brought the thumb under the pointer carry on as a drag.
    if (In(thumb, px, py)) {
        v->dragBar = axis;
        // Remembers how far into the thumb it was gripped, so it does not jump to put its edge
        // under the pointer.
        v->dragGrab = p - (vert ? thumb.top : thumb.left);
    }
    return id;
}

int32_t FollowThumb(ScrollView* v) {
    bool vert = v->dragBar == 1;
    int32_t start, length, th;
    TrackOf(*v, vert, &start, &length, &th);
    int32_t free = length - th;
    // A thumb that fills its track has nowhere to go, and the division below needs a free length
    // above 0.
    if (free <= 0) return -1;
    int32_t p = (vert ? gMouseY : gMouseX) - v->dragGrab - start;
    int32_t range = vert ? v->contentHeight - (v->inner.bottom - v->inner.top)
                         : ContentW(*v) - (v->inner.right - v->inner.left);
    // Reverses the thumb placement in UpdateViewBars: with a track of 100, a thumb of 28 and a
    // range of 360, a thumb 36 along gives 36 * 360 / 72 = 180. A pointer beyond the track gives a
    // value out of range, which ScrollTo clamps.
    int32_t at = int32_t(int64_t(p) * range / free);
    bool moved = vert ? ScrollTo(v, v->scrollX, at) : ScrollTo(v, at, v->scrollY);
    return moved ? (vert ? ID_VIEW_VBAR : ID_VIEW_HBAR) : -1;
}

// Clears the click so that it is not handled a second time, and claims the button until
// ScrollViewInput sees it released.
void Consume() {
    gClickX = gClickY = -1;
    gLeftClick = 0;
    gViewOwnsPress = true;
}

// Selects every item of value, replacing the last plain selection, and
// registers their bounding box (content pixels) with the view's window.
void SelectValue(ScrollView* v, int32_t value) {
    int32_t win = WindowId(*v);
    for (int32_t i = 0; i < v->itemCount; i++) {
        ViewItem& it = v->items[i];
        // Only a selection of 1 is dropped. Items that ChangeViewSelection raised to 2 stay
        // selected beside the new choice.
        if (it.selection == 1 && it.value != value) {
            it.selection = 0;
            RemoveSubRects(win, it.value);
        }
    }
    bool any = false;
    EngRect box{};
    for (int32_t i = 0; i < v->itemCount; i++) {
        ViewItem& it = v->items[i];
        if (it.value != value) continue;
        if (it.selection == 0) it.selection = 1;
        // Items in closed branches are selected too, but their coordinates may be left from an
        // earlier layout, so they stay out of the box.
        if (!it.placed) continue;
        EngRect r{it.x, it.y, it.x + it.width, it.y + it.height};
        if (!any) box = r;
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
        any = true;
    }
    // The value's earlier rectangle goes first, so selecting it again does not add a second one,
    // and a value with no placed item is left with none.
    RemoveSubRects(win, value);
    if (any) AddSubRect(win, value, box);
    RedrawView(v);
}

int32_t PressInside(ScrollView* v, int32_t px, int32_t py) {
    // Expanders are tried before item boxes, so where the two overlap the press opens or closes
    // the branch.
    for (int32_t i = 0; i < v->itemCount; i++) {
        ViewItem& it = v->items[i];
        if (!it.placed || !HasChildren(*v, it) || !In(ExpanderBox(*v, it), px, py)) continue;
        Consume();
        it.open = !it.open;
        // Opening or closing shifts the items below it and changes the content size, so positions
        // are worked out anew before drawing.
        LayoutScrollView(v);
        RedrawView(v);
        return ID_VIEW_EXPANDER;
    }
    for (int32_t i = 0; i < v->itemCount; i++) {
        ViewItem& it = v->items[i];
        if (!it.placed || !In(ItemBox(*v, it), px, py)) continue;
        Consume();
        if (void (*onClick)(int32_t) = it.onClick) {
            // The handler and id are copied out before other code runs, and the item is not
            // touched after the call, since the handler may change the view's items.
            int32_t id = it.id;
            FlushMessages();
            onClick(id);
            return ID_HANDLED;
        }
        SelectValue(v, it.value);
        // A selection reports no id, but Consume has claimed the press, so the caller still learns
        // of it through busy.
        return -1;
    }
    return -1;
}

} // namespace

void LayoutScrollView(ScrollView* view) {
    if (!view || !view->items) return;
    view->contentWidth = view->contentHeight = 0;
    // Only items reached by the walk below are marked again. Those in closed branches stay
    // unplaced, which keeps them out of drawing and hit tests.
    for (int32_t i = 0; i < view->itemCount; i++)
        view->items[i].placed = 0;
    struct Step {
        int32_t item, indent;
    };
    std::vector<Step> stack;
    int32_t y = 0;
    // Depth first with an explicit stack: siblings after the subtree of each item.
    auto pushSiblings = [&](int32_t first, int32_t indent) {
        std::vector<int32_t> chain;
        // The size test ends the walk when nextSibling links run in a circle; an index outside the
        // table ends it as well.
        for (int32_t i = first; i >= 0 && i < view->itemCount && chain.size() <= size_t(view->itemCount);
             i = view->items[i].nextSibling)
            chain.push_back(i);
        // Pushed last to first, so the first sibling is popped first. Its children are pushed on
        // top of the remaining siblings and so come out before them.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            stack.push_back({*it, indent});
    };
    pushSiblings(view->firstRoot, 0);
    size_t guard = 0;
    // The count bounds the walk when child links lead back to an ancestor: with 3 items it stops
    // after 8 steps.
    while (!stack.empty() && guard++ <= size_t(view->itemCount) * 2 + 1) {
        Step s = stack.back();
        stack.pop_back();
        ViewItem& it = view->items[s.item];
        // An x of -999 leaves the item out together with its subtree. The mark survives each
        // layout, because x is written only after this test.
        if (it.x == -999) continue;
        it.x = s.indent;
        it.y = y;
        it.placed = 1;
        // Items of height 20 and 30 land at y 0 and 25. The next would go to 60, while
        // contentHeight is 55, so the gap after the last item is not counted.
        y = it.y + it.height + 5;
        if (it.x + it.width > view->contentWidth) view->contentWidth = it.x + it.width;
        if (it.y + it.height > view->contentHeight) view->contentHeight = it.y + it.height;
        if (it.open && it.firstChild >= 0) pushSiblings(it.firstChild, s.indent + 20);
    }
    UpdateViewBars(view);
}

void UpdateViewBars(ScrollView* view) {
    if (!view) return;
    ScrollView& v = *view;
    int32_t wx = 0, wy = 0;
    if (EngWindow* w = WinSlot(v.window)) {
        wx = w->x;
        wy = w->y;
    }
    EngRect s{wx + v.rect.left, wy + v.rect.top, wx + v.rect.right, wy + v.rect.bottom};
    int32_t w = std::max(0, s.right - s.left), h = std::max(0, s.bottom - s.top);
    int32_t cw = ContentW(v), ch = v.contentHeight;
    const int32_t vThick = BarThickness(v, true), hThick = BarThickness(v, false);
    // A bar takes room from the pane and can thereby make the other one necessary, so the order of
    // these tests matters. In a 100 by 100 pane with bars 10 thick, content 95 wide (indent
    // included) and 120 high needs the vertical bar; that leaves a width of 90, so the horizontal
    // one appears too.
    bool vert = (v.allowBars & VIEW_BAR_V) && ch > h;
    if (vert) w = std::max(0, w - vThick);
    bool horz = (v.allowBars & VIEW_BAR_H) && cw > w;
    if (horz) h = std::max(0, h - hThick);
    // The horizontal bar may take the room the vertical one needed.
    if (!vert && (v.allowBars & VIEW_BAR_V) && ch > h) {
        vert = true;
        w = std::max(0, w - vThick);
    }
    v.shownBars = (vert ? uint32_t(VIEW_BAR_V) : 0u) | (horz ? uint32_t(VIEW_BAR_H) : 0u);
    v.inner = {s.left, s.top, s.left + w, s.top + h};
    // Clamped only once the pane has its final size. This also pulls the view back when closing a
    // branch has made the content shorter than the old offset.
    v.scrollX = std::clamp(v.scrollX, 0, std::max(0, cw - w));
    v.scrollY = std::clamp(v.scrollY, 0, std::max(0, ch - h));
    // Bars that are not shown keep empty rectangles, which no point can hit.
    v.vBar = v.hBar = v.vThumb = v.hThumb = EngRect{};
    // The thumb is to the track as the pane is to the content, but no shorter than MinThumb and no
    // longer than the track. A track of 100 with 140 of 500 shown gives 28, and scroll 180 of 360
    // puts it at 180 * 72 / 360 = 36. Called only when content exceeds the pane, so the divisor is
    // above 0.
    auto thumb = [&v](bool vertical, int32_t length, int32_t shown, int32_t content, int32_t scroll,
                      int32_t* at, int32_t* size) {
        *size = std::min(length, std::max(MinThumb(v, vertical), int32_t(int64_t(length) * shown / content)));
        int32_t range = content - shown;
        *at = range > 0 ? int32_t(int64_t(scroll) * (length - *size) / range) : 0;
    };
    if (vert) {
        // Each bar stops at the edge of the inner pane, so with both shown the corner between them
        // belongs to neither.
        v.vBar = {v.inner.right, s.top, v.inner.right + vThick, v.inner.bottom};
        const int32_t arrow = ArrowLength(v, true);
        int32_t length = h - 2 * arrow, at, size;
        if (length > 0) {
            thumb(true, length, h, ch, v.scrollY, &at, &size);
            int32_t top = v.vBar.top + arrow + at;
            v.vThumb = {v.vBar.left, top, v.vBar.right, top + size};
        }
    }
    if (horz) {
        v.hBar = {s.left, v.inner.bottom, v.inner.right, v.inner.bottom + hThick};
        const int32_t arrow = ArrowLength(v, false);
        int32_t length = w - 2 * arrow, at, size;
        if (length > 0) {
            thumb(false, length, w, cw, v.scrollX, &at, &size);
            int32_t left = v.hBar.left + arrow + at;
            v.hThumb = {left, v.hBar.top, left + size, v.hBar.bottom};
        }
    }
}

void DrawScrollView(ScrollView* view) {
    if (!view) return;
    ScrollView& v = *view;
    UpdateViewBars(&v);
    EngRect all{v.inner.left, v.inner.top,
                v.inner.right + ((v.shownBars & VIEW_BAR_V) ? v.vBar.right - v.vBar.left : 0),
                v.inner.bottom + ((v.shownBars & VIEW_BAR_H) ? v.hBar.bottom - v.hBar.top : 0)};
    // The fill reaches under the shown bars, which also covers the corner square that neither bar
    // paints.
    FillRectColour(&all, v.background, false, nullptr, nullptr);
    if (v.backgroundImage) DrawAt(v.backgroundImage, v.inner.left, v.inner.top, &v.inner);
    for (int32_t i = 0; i < v.itemCount; i++) {
        const ViewItem& it = v.items[i];
        if (!it.placed) continue;
        const EngRect b = ItemBox(v, it);
        for (const ViewLayer& l : it.layers)
            DrawLayer(l, b, v.inner);
        if (it.frameColour) {
            EngRect edge{b.left, b.top, b.right - 1, b.bottom - 1};
            DrawRectangle(&edge, it.frameColour, &v.inner, nullptr);
        }
        if (HasChildren(v, it)) {
            EngRect e = ExpanderBox(v, it);
            FillRectColour(&e, it.open ? 0x00E000 : 0x0000E0, false, nullptr, &v.inner);
        }
    }
    if (v.shownBars & VIEW_BAR_V) DrawBar(v, true, v.vBar, v.vThumb);
    if (v.shownBars & VIEW_BAR_H) DrawBar(v, false, v.hBar, v.hThumb);
}

int32_t ScrollViewInput(bool* busy) {
    if (busy) *busy = false;
    if (!gViewList) return -1;
    if (!gLeftHeld) gViewOwnsPress = false;
    int32_t result = -1;
    bool handled = false;
    // A drag or held arrow carries on wherever the pointer has gone, and the first view that has
    // one takes this pass, so no new press is looked at.
    for (ScrollView* v = gViewList; v && !handled; v = v->next) {
        if (!v->dragBar && !v->heldArrow) continue;
        if (!gLeftHeld) {
            v->dragBar = v->heldArrow = 0;
            continue;
        }
        handled = true;
        UpdateViewBars(v);
        if (v->dragBar) {
            // Taking the signed difference keeps the test right when the tick counter wraps round
            // to 0.
            result = FollowThumb(v);
        } else if (int32_t(GetTickMs() - v->nextRepeat) >= 0) {
            if (StepArrow(v, v->heldArrow))
                result = v->heldArrow == -1 || v->heldArrow == 1 ? ID_VIEW_VBAR : ID_VIEW_HBAR;
            // Counted from now, not from the missed time, so a slow pass gives one step and not a
            // burst of them.
            v->nextRepeat = GetTickMs() + kArrowRepeatMs;
        }
    }
    if (!handled && gLeftClick && gClickX != -1) {
        int32_t px = gClickX, py = gClickY;
        int32_t window = WinAt(px, py, 3, 0);
        for (ScrollView* v = gViewList; v; v = v->next) {
            // Only views of the window found under the press can take it, so a view in a window
            // behind stays untouched.
            if (v->window != window || GetWinLevel(v->window) <= 0) continue;
            UpdateViewBars(v);
            if ((v->shownBars & VIEW_BAR_V) && In(v->vBar, px, py)) {
                Consume();
                result = PressBar(v, true, px, py);
                break;
            }
            if ((v->shownBars & VIEW_BAR_H) && In(v->hBar, px, py)) {
                Consume();
                result = PressBar(v, false, px, py);
                break;
            }
            if (In(v->inner, px, py)) {
                result = PressInside(v, px, py);
                break;
            }
        }
    }
    // Stays true for as long as the button is held after a press the views took, even on passes
    // that return -1.
    if (busy) *busy = gViewOwnsPress;
    return result;
}

void ChangeViewSelection(ScrollView* view, int32_t mode) {
    // Mode 1 clears every selection, mode 2 turns 1 into 2 so that it outlasts the next choice,
    // and mode 3 clears only the 2s.
    if (!view || mode < 1 || mode > 3) return;
    int32_t win = WindowId(*view);
    bool changed = false;
    for (int32_t i = 0; i < view->itemCount; i++) {
        ViewItem& it = view->items[i];
        uint8_t was = it.selection;
        if (mode == 1)
            it.selection = 0;
        else if (mode == 2 && was == 1)
            it.selection = 2;
        else if (mode == 3 && was == 2)
            it.selection = 0;
        if (it.selection == was) continue;
        // The rectangle goes on any change, from 1 to 2 as well, so a kept item remains selected
        // without one.
        RemoveSubRects(win, it.value);
        changed = true;
    }
    if (changed) RedrawView(view);
}

void FlushScrollViews() {
    // A flushed press no longer repeats an arrow step.
    for (ScrollView* v = gViewList; v; v = v->next)
        v->heldArrow = 0;
}
