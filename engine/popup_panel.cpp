/*
 * Keeps a table of text panels and renders each into an image that its overlay layer shows. A
 * panel is first allocated and given its limits, font and colours; ShowPopupLiteral then wraps the
 * text, sizes and places the box, paints the image and hands it to the layer. The panel id doubles
 * as the layer id, and gPanel and gPanelCount are shared by all the functions. Closing a panel
 * hides its layer but keeps the record, so it can be shown again.
 */
#include "engine/popup_panel.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw_primitives.h"
#include "engine/heap.h"
#include "engine/overlay_layers.h"
#include "engine/timer_thread.h"
#include "engine/text_draw.h"

PopupPanel* gPanel = nullptr;
int32_t gPanelCount = 0;

namespace {

constexpr int32_t kMaxPanelLines = 50;

PopupPanel* PanelOf(int32_t id) {
    int32_t i = FindPanel(id);
    return i < 0 ? nullptr : &gPanel[i];
}

// Holds the timer thread at the gate for a scope.
struct GateHold {
    GateHold() { PauseTimerThread(); }
    ~GateHold() { ResumeTimerThread(); }
};

// Makes f the current font for a scope and puts the old one back on every way out. A null f keeps
// the current font.
struct FontSwap {
    Font* saved;
    explicit FontSwap(Font* f) : saved(gCurrentFont) {
        if (f) gCurrentFont = f;
    }
    ~FontSwap() { gCurrentFont = saved; }
};

}  // namespace

bool CreatePanelTable(int32_t n) {
    if (n < 1) return false;
    auto* p = static_cast<PopupPanel*>(HeapCalloc(uint32_t(n), sizeof(PopupPanel)));
    if (!p) return false;
    for (int32_t i = 0; i < n; i++) p[i] = PopupPanel{};
    // The old table goes only after the new one is allocated and initialised, so a failed
    // allocation leaves the existing panels as they were.
    FreePanelTable();
    gPanel = p;
    gPanelCount = n;
    return true;
}

void FreePanelTable() {
    for (int32_t i = 0; i < gPanelCount; i++) {
        if (gPanel[i].layer >= 0) HideLayer(gPanel[i].id, false);
        ReleaseSurface(gPanel[i].image.surface);
    }
    HeapRelease(gPanel);
    gPanel = nullptr;
    gPanelCount = 0;
}

int32_t FindPanel(int32_t id) {
    for (int32_t i = 0; i < gPanelCount; i++)
        if (gPanel[i].inUse && gPanel[i].id == id) return i;
    return -1;
}

int32_t AllocPanel(int32_t id) {
    if (FindPanel(id) >= 0) return -1;
    for (int32_t i = 0; i < gPanelCount; i++) {
        PopupPanel& p = gPanel[i];
        if (p.inUse) continue;
        int32_t layer = CreateLayer(id, 10);
        if (layer < 0) continue;
        p = PopupPanel{};
        p.inUse = 1;
        p.id = id;
        p.wrapWidth = 100;
        p.layer = layer;
        p.maxLines = 20;
        // The layer gets the address of the image inside the table record, so the record has to
        // stay where it is while the layer uses it.
        SetLayerImage(id, &p.image);
        HideLayer(id, false);
        return i;
    }
    return -1;
}

bool OpenPanel(int32_t id, const EngRect* bounds) {
    int32_t i = AllocPanel(id);
    // The pointer itself is kept, not a copy of the rectangle. The caller's rectangle must outlive
    // the panel, and later changes to it take effect at the next show.
    if (i >= 0) gPanel[i].bounds = bounds;
    return true;
}

bool SetPanelMinSize(int32_t id, int32_t minWidth, int32_t minHeight) {
    PopupPanel* p = PanelOf(id);
    if (!p) return false;
    p->minWidth = minWidth;
    p->minHeight = minHeight;
    return true;
}

bool SetPanelMaxLines(int32_t id, int32_t lines) {
    PopupPanel* p = PanelOf(id);
    if (!p) return false;
    p->maxLines = lines > kMaxPanelLines ? kMaxPanelLines : lines;
    return true;
}

bool SetPanelStyle(int32_t id, const uint32_t colours[4], Font* font, uint32_t backColour, int32_t wrapWidth,
                   int32_t maxChars) {
    PopupPanel* p = PanelOf(id);
    if (!p) return false;
    if (colours) std::memcpy(p->textColours, colours, sizeof p->textColours);
    p->font = font;
    p->backColour = backColour;
    p->wrapWidth = wrapWidth;
    p->maxChars = maxChars;
    return true;
}

bool ShowPopupLiteral(int32_t id, int32_t x, int32_t y, bool centreX, bool centreY, bool centreLines,
                      int32_t background, const char* text) {
    PopupPanel* p = PanelOf(id);
    if (!gGraphicsActive || !p) return false;
    GateHold gate;
    int32_t maxChars = p->maxChars > 0 ? p->maxChars : 0;
    std::string body(text ? text : "");
    // The limit counts bytes, and a maxChars of 0 or less cuts the text to nothing, so
    // SetPanelStyle has to give a limit before any text appears.
    if (int32_t(body.size()) > maxChars) body.resize(size_t(maxChars));
    // The old picture is taken off while the layer still holds its old rectangle, which is
    // overwritten further down.
    HideLayer(p->id, false);
    FontSwap fontSwap(p->font);
    Font* font = gCurrentFont;

    int32_t lineCap = p->maxLines > kMaxPanelLines ? kMaxPanelLines : (p->maxLines > 0 ? p->maxLines : 0);
    int32_t starts[kMaxPanelLines], lengths[kMaxPanelLines];
    int32_t n = WrapText(body.c_str(), starts, lengths, lineCap, int32_t(body.size()), p->wrapWidth);
    std::string lines[kMaxPanelLines];
    int32_t w = 0;
    for (int32_t i = 0; i < n; i++) {
        // The extra byte leaves room for the terminator. Stripping can shorten the line, so it is
        // then cut to its real length before it is measured.
        std::string line(size_t(lengths[i]) + 1, '\0');
        StripControlChars(body.c_str() + starts[i], lengths[i], line.data());
        line.resize(std::strlen(line.c_str()));
        lines[i] = line;
        int32_t lw = TextWidth(line.c_str());
        if (lw > w) w = lw;
    }
    if (w < p->minWidth) w = p->minWidth;
    int32_t h = font ? font->height : 0;

    EngRect limit = p->bounds ? *p->bounds : EngRect{0, 0, gScreenWidth, gScreenHeight};
    int32_t left = centreX ? x - w / 2 : x;
    int32_t top = centreY ? y - h / 2 : y;
    // Slides the box sideways to fit: w 200 centred on x 600 starts at 500 and would end at 700,
    // so with limit.right 640 it moves to 440. There is no such shift vertically; the clipping
    // below cuts what sticks out.
    if (left < 0) left = 0;
    else if (left + w > limit.right) left = limit.right - w;
    EngRect box{left, top, left + w, top + n * h};
    ClipRect(nullptr, &limit, &box);
    // A box wholly outside the limit becomes the zero rectangle, so no negative size reaches the
    // image.
    if (box.left >= box.right || box.top >= box.bottom) box = {0, 0, 0, 0};
    p->rect = box;

    if (!CreateBlankImage(&p->image, box.right - box.left, box.bottom - box.top)) return false;
    Surface* s = p->image.surface;
    // Backgrounds 0 and 1 leave this fill as it is behind the text; the other values paint over
    // it.
    FillRectColour(nullptr, RGB_MAGENTA, false, s, nullptr);
    gLayer[p->layer].rect = box;

    if (background == PANEL_BACK_TINTED) {
        EngRect whole{0, 0, s->width, s->height};
        CopySurface(gBackBuffer, s, &box, &whole);
        TintRect(nullptr, 57, false, s);
    } else if (background != 0 && background != 1) {
        FillRectColour(nullptr, p->backColour, false, s, nullptr);
    }
    int32_t boxWidth = box.right - box.left;
    for (int32_t i = 0; i < n; i++) {
        int32_t lx = centreLines ? (boxWidth - TextWidth(lines[i].c_str())) >> 1 : 0;
        PrintOnSurfaceLiteral(lx, i * h, s, lines[i].c_str());
    }
    SetLayerImage(p->id, &p->image);
    ShowLayer(p->id, true);
    return true;
}

void ClosePanel(int32_t id) {
    if (PanelOf(id)) HideLayer(id, true);
}

void CloseAllPanels() {
    for (int32_t i = 0; i < gPanelCount; i++)
        if (gPanel[i].inUse) HideLayer(gPanel[i].id, true);
}
