#include "engine/window_manager.h"

#include <cstdlib>

#include "engine/heap.h"
#include "engine/input_loop.h"
#include "engine/list_pane.h"
#include "engine/overlay_layers.h"
#include "engine/present.h"
#include "engine/timer_thread.h"

EngWindowTable* gWinTable = nullptr;
int32_t gCurrentWinId = 0;
EngRect gCurrentWinRect;
int32_t gWinDragSlot = 0;

namespace {
int32_t gWinDragGrabX = 0, gWinDragGrabY = 0;  // press point inside the dragged window
}  // namespace

namespace {

EngWindow* SlotOf(int32_t slot) {
    if (!gWinTable || slot < 1 || slot >= gWinTable->capacity) return nullptr;
    return &gWinTable->windows[slot];
}

void RebuildLevelIndex() {
    EngWindowTable& t = *gWinTable;
    t.levelCount = 0;
    for (int32_t s = 1; s < t.highWater; s++) {
        const EngWindow& w = t.windows[s];
        if (w.id == 0 || w.level <= 0) continue;
        // Before the first entry of equal or higher level: the lower slot of
        // two equal levels ends up on top.
        int32_t lo = 0, hi = t.levelCount;
        while (lo < hi) {
            int32_t mid = (lo + hi) / 2;
            if (t.windows[t.levelIndex[mid]].level < w.level) lo = mid + 1;
            else hi = mid;
        }
        for (int32_t k = t.levelCount; k > lo; k--) t.levelIndex[k] = t.levelIndex[k - 1];
        t.levelIndex[lo] = s;
        t.levelCount++;
    }
}

void StoreLevel(int32_t slot, int32_t level) {
    EngWindow& w = gWinTable->windows[slot];
    int32_t old = w.level;
    w.level = level;
    if (level <= 0) w.hoverId = level;
    if (!w.onOpen) {
        if (w.onMessage) w.onMessage(slot, level > 0 ? WIN_MSG_SHOWN : WIN_MSG_HIDDEN, level);
    } else if (old <= 0 && level > 0) {
        w.onOpen(slot);
    } else if (old > 0 && level <= 0 && w.onClose) {
        w.onClose(slot);
    }
    w.redrawLevel = 1;
}

}  // namespace

EngWindow* WinSlot(int32_t slot) { return SlotOf(slot); }

bool InitWinSystem(int32_t count, EngWindowTable* table) {
    if (gWinTable || !table || count < 1) return false;
    auto* windows = static_cast<EngWindow*>(HeapCalloc(uint32_t(count), sizeof(EngWindow)));
    auto* index = static_cast<int32_t*>(HeapCalloc(uint32_t(count), sizeof(int32_t)));
    if (!windows || !index) {
        HeapRelease(windows);
        HeapRelease(index);
        return false;
    }
    for (int32_t i = 0; i < count; i++) windows[i] = EngWindow{};
    *table = EngWindowTable{};
    table->capacity = count;
    table->windows = windows;
    table->levelIndex = index;
    gWinTable = table;
    return true;
}

void CloseWinSystem() {
    if (!gWinTable) return;
    for (int32_t s = 0; s < gWinTable->capacity; s++) {
        WinSubRect* n = gWinTable->windows[s].subRects;
        while (n) {
            WinSubRect* next = n->next;
            delete n;
            n = next;
        }
    }
    HeapRelease(gWinTable->windows);
    HeapRelease(gWinTable->levelIndex);
    *gWinTable = EngWindowTable{};
    gWinTable = nullptr;
    gCurrentWinId = 0;
    gWinDragSlot = 0;
}

int32_t AddWinEx(int32_t id, void (*onDraw)(int32_t, int32_t), uint32_t userA, uint32_t userB,
                 void (*onMessage)(int32_t, int32_t, int32_t)) {
    if (!gWinTable || gWinTable->capacity < 2) return -1;
    if (FindWin(id) >= 0) return -1;
    for (int32_t s = 1; s < gWinTable->capacity; s++) {
        EngWindow& w = gWinTable->windows[s];
        if (w.id != 0) continue;
        w = EngWindow{};
        w.id = id;
        w.onDraw = onDraw;
        w.userA = userA;
        w.userB = userB;
        w.onMessage = onMessage;
        w.redrawLevel = -1;
        if (s + 1 > gWinTable->highWater) gWinTable->highWater = s + 1;
        return s;
    }
    return -1;
}

int32_t AddWin(int32_t id, void (*onDraw)(int32_t, int32_t), uint32_t userA, uint32_t userB) {
    return AddWinEx(id, onDraw, userA, userB, nullptr);
}

int32_t FindWin(int32_t id) {
    if (!gWinTable) return -1;
    for (int32_t s = 1; s < gWinTable->highWater; s++)
        if (gWinTable->windows[s].id == id && id != 0) return s;
    return -1;
}

bool SetWinPos(int32_t id, int32_t x, int32_t y) {
    EngWindow* w = SlotOf(FindWin(id));
    if (!w) return false;
    w->x = x;
    w->y = y;
    return true;
}

bool SetWinSize(int32_t id, int32_t width, int32_t height) {
    EngWindow* w = SlotOf(FindWin(id));
    if (!w) return false;
    w->width = width;
    w->height = height;
    return true;
}

int32_t SetWinLevel(int32_t id, int32_t level) {
    int32_t slot = FindWin(id);
    if (slot < 0) return -1;
    StoreLevel(slot, level);
    RebuildLevelIndex();
    return slot;
}

int32_t SetWinLevelLinked(int32_t slot, int32_t level, bool links) {
    EngWindow* w = SlotOf(slot);
    if (!w) return -1;
    StoreLevel(slot, level);
    if (links) {
        for (int32_t id : w->links) {
            int32_t ls = FindWin(id);
            if (ls < 0 || ls == slot) continue;
            StoreLevel(ls, level > 0 ? gWinTable->windows[ls].savedLevel : 0);
        }
    }
    RebuildLevelIndex();
    RedrawWins(1, true, 0, nullptr, false);
    return slot;
}

bool SwitchWin(int32_t fromId, int32_t toId) {
    int32_t from = FindWin(fromId), to = FindWin(toId);
    if (from < 0 || to < 0) return false;
    SetWinLevelLinked(from, 0, true);
    SetWinLevelLinked(to, gWinTable->windows[to].savedLevel, true);
    return true;
}

void GetWinRect(int32_t slot, EngRect* rect) {
    EngRect r{0, 0, gScreenWidth, gScreenHeight};
    if (EngWindow* w = SlotOf(slot)) {
        r = {w->x, w->y, w->x + w->width, w->y + w->height};
        if (r.left < 0) r.left = 0;
        if (r.top < 0) r.top = 0;
        if (r.right > gScreenWidth) r.right = gScreenWidth;
        if (r.bottom > gScreenHeight) r.bottom = gScreenHeight;
    }
    if (rect) *rect = r;
    else gCurrentWinRect = r;
}

int32_t SelectWin(int32_t id) {
    int32_t slot = FindWin(id);
    if (slot >= 0) {
        gCurrentWinId = slot;
        GetWinRect(slot, nullptr);
    }
    return gCurrentWinId;
}

int32_t GetWinLevel(int32_t slot) {
    if (slot < 0) return -1;
    EngWindow* w = SlotOf(slot);
    return w ? w->level : 0;
}

uint32_t WinFlags(int32_t slot, uint32_t mask) {
    EngWindow* w = SlotOf(slot);
    return w ? (w->flags & mask) : 0;
}

int32_t WinAtHover(int32_t x, int32_t y, uint32_t mask, int32_t start, int32_t* hoverId) {
    if (!gWinTable) return 0;
    const EngWindowTable& t = *gWinTable;
    int32_t k = t.levelCount - 1;
    if (start != 0) {
        int32_t at = -1;
        for (int32_t i = 0; i < t.levelCount; i++)
            if (t.levelIndex[i] == start) at = i;
        if (at >= 0) {
            if (x >= 0 && (t.windows[start].flags & WIN_FLAG_NO_FALLTHROUGH)) return 0;
            k = at - 1;
        }
    }
    for (; k >= 0; k--) {
        int32_t s = t.levelIndex[k];
        const EngWindow& w = t.windows[s];
        if (x >= 0 && !(x >= w.x && x < w.x + w.width && y >= w.y && y < w.y + w.height)) continue;
        if (w.flags & mask & WIN_FLAG_IGNORE_HITS) continue;
        if (hoverId) *hoverId = w.hoverId;
        return s;
    }
    return 0;
}

int32_t WinAt(int32_t x, int32_t y, uint32_t mask, int32_t start) { return WinAtHover(x, y, mask, start, nullptr); }

void RedrawWins(int32_t level, bool redraw, int32_t onlySlot, const EngRect* rect, bool markOnly) {
    if (!gWinTable) return;
    EngWindowTable& t = *gWinTable;
    bool covered = false;
    for (int32_t k = t.levelCount - 1; k >= 0; k--) {
        EngWindow& w = t.windows[t.levelIndex[k]];
        w.onScreen = !covered;
        if ((w.flags & WIN_FLAG_FULL_SCREEN) && w.x <= 0 && w.y <= 0 && w.x + w.width >= gScreenWidth &&
            w.y + w.height >= gScreenHeight)
            covered = true;
    }
    for (int32_t k = 0; k < t.levelCount; k++) {
        int32_t s = t.levelIndex[k];
        EngWindow& w = t.windows[s];
        if (!w.onScreen || !w.onDraw) continue;
        if (rect && (rect->right <= w.x || rect->left >= w.x + w.width || rect->bottom <= w.y ||
                     rect->top >= w.y + w.height))
            continue;
        if (markOnly) {
            if (level > w.redrawLevel) w.redrawLevel = level;
            continue;
        }
        int32_t lv = (onlySlot == 0 || onlySlot == s) ? level : 0;
        if (w.redrawLevel > lv) lv = w.redrawLevel;
        w.onDraw(s, lv);
        w.redrawLevel = -1;
    }
    PauseTimerThread();
    AnimationUpdate(false);
    ResumeTimerThread();
    if (level > 0) {
        for (int32_t s = 1; s < t.highWater; s++) t.windows[s].hoverId = -1;
        gHoverId = -1;
        gScrollDragging = 0;
    }
    if (redraw) UpdateScreen();
}

bool AddSubRect(int32_t id, int32_t value, const EngRect& rect) {
    EngWindow* w = SlotOf(FindWin(id));
    if (!w) return false;
    w->subRects = new WinSubRect{rect, value, w->subRects};
    return true;
}

void RemoveSubRects(int32_t id, int32_t value) {
    EngWindow* w = SlotOf(FindWin(id));
    if (!w) return;
    WinSubRect** p = &w->subRects;
    while (*p) {
        if (value < 0 || (*p)->value == value) {
            WinSubRect* dead = *p;
            *p = dead->next;
            delete dead;
        } else {
            p = &(*p)->next;
        }
    }
}

bool BeginWinDrag(int32_t x, int32_t y) {
    int32_t slot = WinAt(x, y, 3, 0);
    EngWindow* w = SlotOf(slot);
    if (!w) return false;
    // The screen-sized window holds every screen of the game: it never moves.
    if (w->x <= 0 && w->y <= 0 && w->x + w->width >= gScreenWidth && w->y + w->height >= gScreenHeight)
        return false;
    gWinDragSlot = slot;
    gWinDragGrabX = x - w->x;
    gWinDragGrabY = y - w->y;
    return true;
}

bool TrackWinDrag() {
    if (gWinDragSlot == 0) return false;
    EngWindow* w = SlotOf(gWinDragSlot);
    if (!gRightHeld || !w || w->id == 0 || w->level <= 0) {
        gWinDragSlot = 0;
        return false;
    }
    int32_t x = gMouseX - gWinDragGrabX, y = gMouseY - gWinDragGrabY;
    if (x != w->x || y != w->y) {
        w->x = x;
        w->y = y;
        if (gCurrentWinId == gWinDragSlot) GetWinRect(gCurrentWinId, nullptr);
        RedrawWins(1, true, 0, nullptr, false);
    }
    return true;
}
