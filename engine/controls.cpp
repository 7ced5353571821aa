#include "engine/controls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/draw_primitives.h"
#include "engine/heap.h"
#include "engine/image_draw.h"
#include "engine/input_loop.h"
#include "engine/list_pane.h"
#include "engine/popup_panel.h"
#include "engine/present.h"
#include "engine/text_draw.h"
#include "engine/window_manager.h"

ControlTable* gControlTable = nullptr;
int32_t gMinTextWidth = 90;
void (*gResetHook)() = nullptr;

namespace {

constexpr uint32_t kLabelColour[5] = {0x101010, 0xFFFFFF, 0x00E000, 0x00FF00, 0x0000FF};
constexpr uint32_t kBoxColour[5] = {0xA0A0A0, 0xB0B0B0, 0xA0A0A0, 0xB0B0B0, 0x909090};

int32_t CurrentWindowSlot() {
    return gCurrentWinId;
}

// Runs a redirected keyed button into the pane with the pane's table current.
template <typename F> int32_t IntoPane(F make) {
    ControlTable* saved = gControlTable;
    if (gRedirectTable) gControlTable = gRedirectTable;
    int32_t r = make();
    gControlTable = saved;
    return r;
}

int32_t AddImageControl(int32_t id, int32_t x, int32_t y, int32_t imageId, EngRect* clip,
                        void (*onClick)(int32_t), int32_t hotKey) {
    if (id == 0) id = NextControlId();
    Control c = MakeControl(id, x, y, imageId, nullptr, false, false);
    c.clip = clip;
    c.onClick = onClick;
    c.hotKey = hotKey;
    RegisterControl(c, true, nullptr);
    return id;
}

bool AddTextControl(int32_t id, int32_t x, int32_t y, int32_t hotKey, void (*onClick)(int32_t),
                    const char* text, bool box) {
    if (id == 0) id = NextControlId();
    Control c = MakeControl(id, x, y, 0, text, box, box);
    c.hotKey = hotKey;
    c.onClick = onClick;
    RegisterControl(c, true, nullptr);
    return true;
}

} // namespace

bool CreateControlTable(ControlTable* table, int32_t n) {
    if (!table || gControlTable || n < 1) return false;
    table->count = 0;
    auto* records = static_cast<Control*>(HeapCalloc(uint32_t(n), sizeof(Control)));
    if (!records) return false;
    table->records = records;
    table->capacity = n;
    table->cursorX = table->cursorY = 0;
    gControlTable = table;
    return true;
}

void FreeControlTable(ControlTable* table) {
    if (!table) return;
    HeapRelease(table->records);
    table->records = nullptr;
    table->capacity = 0;
    table->count = 0;
    if (gControlTable == table) gControlTable = nullptr;
}

Control* AllocControlSlot(int32_t* index) {
    ControlTable* t = gControlTable;
    int32_t slot = -1;
    if (t && t->count < t->capacity) {
        slot = t->count;
    } else if (t) {
        for (int32_t i = 0; i < t->capacity; i++)
            if (t->records[i].id == 0) {
                slot = i;
                break;
            }
    }
    if (index) *index = slot;
    if (slot < 0) return nullptr;
    if (slot >= t->count) t->count = slot + 1;
    return &t->records[slot];
}

void ClearControls(int32_t id, int32_t window) {
    ControlTable* t = gControlTable;
    if (!t) return;
    for (int32_t i = 0; i < t->count; i++) {
        Control& c = t->records[i];
        if ((id == 0 || c.id == id) && (window < 0 || c.window == window)) c.id = 0;
    }
    // Every slot at or past the count is free: slots are handed out below it.
    int32_t n = 0;
    for (int32_t i = std::min(t->count, t->capacity) - 1; i >= 0; i--)
        if (t->records[i].id != 0) {
            n = i + 1;
            break;
        }
    t->count = n;
}

int32_t NextControlId() {
    ControlTable* t = gControlTable;
    int32_t high = 0;
    if (t)
        for (int32_t i = 0; i < t->count; i++)
            if (t->records[i].id > high) high = t->records[i].id;
    return high + 1;
}

int32_t FindControl(int32_t id, int32_t window) {
    ControlTable* t = gControlTable;
    if (!t) return -1;
    int32_t unowned = -1;
    for (int32_t i = 0; i < t->count; i++) {
        const Control& c = t->records[i];
        if (c.id != id) continue;
        if (window == 0 || c.window == window) return i;
        // A control made before any window belongs to every window.
        if (c.window == 0 && unowned < 0) unowned = i;
    }
    return unowned;
}

int32_t HotKeyControl(int32_t key, int32_t window, Control** control) {
    ControlTable* t = gControlTable;
    if (control) *control = nullptr;
    if (!t || key == 0) return -1;
    int32_t upper = (key >= 'a' && key <= 'z') ? key - 32 : key;
    int32_t lower = (key >= 'A' && key <= 'Z') ? key + 32 : key;
    for (int32_t i = 0; i < t->count; i++) {
        Control& c = t->records[i];
        if (c.id <= 0 || (c.window != 0 && c.window != window)) continue;
        bool hit = c.hotKey != 0 && (c.hotKey == key || c.hotKey == upper || c.hotKey == lower);
        if (hit || (key == 27 && c.id == ID_ESCAPE)) {
            if (control) *control = &c;
            return c.id;
        }
    }
    return -1;
}

Control MakeControl(int32_t id, int32_t x, int32_t y, int32_t imageId, const char* text, bool box,
                    bool minWidth) {
    Control c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.id = id;
    if (x == -1 && gControlTable) {
        x = gControlTable->cursorX;
        y = gControlTable->cursorY;
    }
    c.x = c.textX = x;
    c.y = c.textY = y;
    for (int k = 0; k < 5; k++) {
        int32_t slot = imageId > 0 ? FindImage(imageId + k) : -1;
        c.imageId[k] = slot >= 0 ? imageId + k : 0;
        c.imageSlot[k] = slot >= 0 ? slot : -1;
        c.textColour[k][0] = kLabelColour[k];
        c.boxColour[k] = kBoxColour[k];
    }
    c.state = id < 1 ? CTRL_STATE_INACTIVE : CTRL_STATE_NORMAL;
    if (c.imageId[0]) {
        const Image& img = gImage[c.imageSlot[0]];
        c.isImage = 1;
        c.right = x + img.width;
        c.bottom = y + img.height;
    } else if (text && *text) {
        c.hasBox = box;
        int32_t right =
            x + TextWidth(text) +
            (gCurrentFont && gCurrentFont->glyphCount > ' ' ? gCurrentFont->glyph[int(' ')].width : 0);
        if (minWidth && right < x + gMinTextWidth) right = x + gMinTextWidth;
        c.right = right;
        c.bottom = y + (gCurrentFont ? gCurrentFont->height : 0);
    }
    c.font = gCurrentFont;
    if (text) {
        std::strncpy(c.text, text, sizeof c.text - 1);
        c.text[sizeof c.text - 1] = 0;
    }
    return c;
}

int32_t RegisterControl(const Control& tmpl, bool draw, int32_t* index) {
    int32_t slot = -1;
    Control* c = AllocControlSlot(&slot);
    if (index) *index = slot;
    if (!c) return tmpl.id;
    *c = tmpl;
    c->window = CurrentWindowSlot();
    gControlTable->cursorX = c->x;
    gControlTable->cursorY = c->bottom + 1;
    if (draw) DrawControl(c, false, nullptr);
    return tmpl.id;
}

int32_t AddButton(int32_t id, int32_t x, int32_t y, int32_t imageId) {
    return AddImageControl(id, x, y, imageId, nullptr, nullptr, 0);
}

int32_t AddButtonKey(int32_t id, int32_t x, int32_t y, int32_t imageId, int32_t hotKey) {
    if (ListPaneRedirected())
        return IntoPane([&] {
            return ListButtonKey(gRedirectPane, id, x - gRedirectX, y - gRedirectY, imageId, hotKey);
        });
    return AddImageControl(id, x, y, imageId, nullptr, nullptr, hotKey);
}

int32_t AddButtonCallback(int32_t id, int32_t x, int32_t y, int32_t imageId, void (*onClick)(int32_t)) {
    return AddImageControl(id, x, y, imageId, nullptr, onClick, 0);
}

int32_t AddButtonCallbackKey(int32_t id, int32_t x, int32_t y, int32_t imageId, void (*onClick)(int32_t),
                             int32_t hotKey) {
    if (ListPaneRedirected())
        return IntoPane([&] {
            return ListButtonCallbackKey(gRedirectPane, id, x - gRedirectX, y - gRedirectY, imageId, onClick,
                                         hotKey);
        });
    return AddImageControl(id, x, y, imageId, nullptr, onClick, hotKey);
}

int32_t AddClippedButton(int32_t id, int32_t x, int32_t y, EngRect* clip, int32_t imageId) {
    return AddImageControl(id, x, y, imageId, clip, nullptr, 0);
}

int32_t AddClippedButtonCallback(int32_t id, int32_t x, int32_t y, EngRect* clip, int32_t imageId,
                                 void (*onClick)(int32_t)) {
    return AddImageControl(id, x, y, imageId, clip, onClick, 0);
}

int32_t AddClippedButtonCallbackKey(int32_t id, int32_t x, int32_t y, EngRect* clip, int32_t imageId,
                                    void (*onClick)(int32_t), int32_t hotKey) {
    return AddImageControl(id, x, y, imageId, clip, onClick, hotKey);
}

bool AddTextButtonKeyLiteral(int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* text) {
    return AddTextControl(id, x, y, hotKey, nullptr, text, true);
}

bool AddTextButtonCallbackKeyLiteral(int32_t id, int32_t x, int32_t y, int32_t hotKey,
                                     void (*onClick)(int32_t), const char* text) {
    return AddTextControl(id, x, y, hotKey, onClick, text, true);
}

bool AddTextButtonLiteral(int32_t id, int32_t x, int32_t y, int32_t hotKey, const char* text) {
    return AddTextControl(id, x, y, hotKey, nullptr, text, false);
}

void SetButtonState(int32_t id, int32_t state, bool redraw, int32_t window) {
    int32_t i = FindControl(id, window);
    if (i < 0 || state < 0 || state > 4) return;
    Control& c = gControlTable->records[i];
    c.state = state;
    DrawControl(&c, redraw, nullptr);
}

void ClearButtonState(int32_t id, int32_t state, bool redraw) {
    SetButtonState(id, state, redraw, 0);
}

void DrawControl(Control* c, bool redraw, const EngRect* clipArg) {
    if (!c || c->hidden || c->id == 0 || c->x >= 99999) return;
    if (c->window > 0 && gWinTable && GetWinLevel(c->window) <= 0) return;
    if (c->onDraw) c->onDraw(c);
    EngRect clip;
    if (clipArg) {
        clip = *clipArg;
    } else {
        GetWinRect(c->window, &clip);
        if (c->clip) {
            // The caller's rectangle is cut to the window in place.
            ClipRect(nullptr, &clip, c->clip);
            clip = *c->clip;
        }
    }
    int32_t st = c->state < 0 || c->state > 4 ? 0 : c->state;
    int32_t slot = c->imageSlot[st];
    if (slot >= 0 && slot < gImageCapacity && gImage[slot].id == c->imageId[st]) {
        bool inside = !c->clip || (c->y >= clip.top && c->bottom <= clip.bottom && c->bottom > clip.top);
        if (inside) DrawImageEx(&gImage[slot], c->x, c->y, &clip, 0, 4000, false, nullptr);
    }
    if (c->hasBox) {
        EngRect box{c->x, c->y, c->right, c->bottom};
        FillRectColour(&box, c->boxColour[st], false, nullptr, &clip);
    }
    if (c->text[0] && c->font) {
        Font* savedFont = gCurrentFont;
        Font* font = c->font;
        uint32_t savedSlots[4];
        std::memcpy(savedSlots, font->colourSlot, sizeof savedSlots);
        gCurrentFont = font;
        std::memcpy(font->colourSlot, c->textColour[st], sizeof savedSlots);
        if (c->isImage)
            PrintCentredClippedLiteral(c->x, c->y, c->right, c->bottom, &clip, c->text);
        else
            DrawString(c->textX, c->textY, c->text, nullptr, &clip);
        std::memcpy(font->colourSlot, savedSlots, sizeof savedSlots);
        gCurrentFont = savedFont;
    }
    if (redraw) UpdateScreen();
}

void RedrawButtons(const EngRect* clip) {
    ControlTable* t = gControlTable;
    if (!t) return;
    for (int32_t i = 0; i < t->count; i++)
        DrawControl(&t->records[i], false, clip);
}

void ResetButtonsEx(int32_t x, int32_t y, int32_t id, const char* text, bool hidePanels) {
    if (hidePanels) CloseAllPanels();
    ControlTable* t = gControlTable;
    if (!t) return;
    if (gResetHook) gResetHook();
    if (t->count > 0) ClearControls(0, gCurrentWinId > 0 ? gCurrentWinId : 0);
    t->cursorX = t->cursorY = 0;
    gHoverId = -1;
    if (gWinTable)
        for (int32_t s = 1; s < gWinTable->capacity; s++)
            gWinTable->windows[s].hoverId = -1;
    FlushMessages();
    AddTextButtonKeyLiteral(id, x, y, 0, text);
}

void ResetButtons(int32_t x, int32_t y, int32_t id, const char* text) {
    ResetButtonsEx(x, y, id, text, true);
}
