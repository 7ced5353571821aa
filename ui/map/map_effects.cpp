/*
 * Plays bursts of explosions over the map and returns only when the last one has finished. The
 * public calls differ in spread, frame time and sheet, and all go through Burst, which scatters
 * the explosions, steps each on its own clock and repaints the map layers inside one clip
 * rectangle whenever a frame changes. Afterwards the map cache key is reset.
 */
#include "ui/map/map_effects.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

ExplosionFrameHook gExplosionFrameHook = nullptr;

// AnimateFlights compares this key with gViewX, so it too declines to animate until the key
// matches the view again.
void RequestMapRedraw() {
    gMapCacheKey = 0xFFFFFFFFu;
}

namespace {
constexpr int32_t kPrefShowExplosions = 27;
constexpr int32_t kMaxExplosions = 30;
constexpr int32_t kFrames = 16;

struct Explosion {
    int32_t x, y;   // top-left on the screen
    int32_t frame;  // -1 before the first
    int32_t waitMs; // until the next frame
};

struct Sheet {
    const char* file;
    int32_t id, cell, firstFrame;
};
// The large sheet's frames start 16 cells in, at image 122016, and the small sheet's at 124000.
constexpr Sheet kLarge{"explo_8.bmp", 122000, 40, 16};
constexpr Sheet kSmall{"explo_4.bmp", 124000, 20, 0};

// The scatter is decoration: it has its own generator so that showing
// explosions never changes the game's draws.
uint32_t gScatterState = 0x2545f491u;
// Yields 0 to n - 1, or 0 when n is not positive. The state must not be set to zero, because these
// shifts would then return zero for good.
int32_t Scatter(int32_t n) {
    gScatterState ^= gScatterState << 13;
    gScatterState ^= gScatterState >> 17;
    gScatterState ^= gScatterState << 5;
    return n > 0 ? int32_t(gScatterState % uint32_t(n)) : 0;
}

// Looks for the first frame before loading, so a sheet already present is not read again; the
// second look tells whether the load worked.
bool LoadSheet(const Sheet& s) {
    if (FindImage(s.id + s.firstFrame) > 0) return true;
    LoadImageCells(s.file, s.id, s.cell, s.cell, int32_t(RGB_MAGENTA));
    return FindImage(s.id + s.firstFrame) > 0;
}

void DrawFrames(const Explosion* e, int32_t n, const Sheet& s, int32_t scale) {
    for (int32_t i = 0; i < n; i++) {
        if (e[i].frame < 0 || e[i].frame >= kFrames) continue;
        int32_t slot = FindImage(s.id + s.firstFrame + e[i].frame);
        if (slot > 0) DrawImageEx(&gImage[slot], e[i].x, e[i].y, gMapClip, 0, scale, false, nullptr);
    }
}

void Burst(int32_t mx, int32_t my, int32_t count, int32_t r, int32_t stepMs, const Sheet& sheet) {
    if (gPrefs.word[kPrefShowExplosions] == 0 || !gMapArtReady || !gBackBuffer) return;
    const int32_t n = std::min(count, kMaxExplosions);
    if (n <= 0 || !LoadSheet(sheet)) return;
    const int32_t scale = GetMapScale() / 8;
    const int32_t half = Scale(sheet.cell, scale) / 2;
    const bool small = &sheet == &kSmall;
    DrawMap(gCurrentSide, 1, 0);
    Explosion e[kMaxExplosions];
    for (int32_t i = 0; i < n; i++) {
        // Each explosion waits 0 to 332 ms at frame -1, which DrawFrames skips, so they do not all
        // start together.
        const int32_t delay = Scatter(333);
        const int32_t dx = Scatter(MapToScreen(2 * r));
        const int32_t dy = Scatter(MapToScreen(2 * r));
        // Centres the scatter on the target: if MapToScreen gives 10 for r and 20 for 2 * r, dx is
        // 0 to 19 and the offset runs from +10 to -9. Taking off half turns the centre into the
        // top-left corner.
        e[i] = Explosion{MapToWindowX(mx) - dx + MapToScreen(r) - half,
                         MapToWindowY(my) - dy + MapToScreen(r) - half, -1, delay};
    }
    uint32_t last = GetTickMs();
    for (;;) {
        const uint32_t now = GetTickMs();
        const int32_t elapsed = int32_t(now - last);
        last = now;
        bool changed = false, running = false;
        EngRect box{0, 0, 0, 0};
        for (int32_t i = 0; i < n; i++) {
            if (e[i].frame >= kFrames - 1 && e[i].waitMs <= 0) continue;
            e[i].waitMs -= elapsed;
            // At most one frame is advanced per pass, so slow drawing stretches an explosion
            // instead of skipping its frames.
            if (e[i].waitMs <= 0 && e[i].frame < kFrames - 1) {
                e[i].frame++;
                e[i].waitMs = stepMs;
                changed = true;
            }
            running = running || e[i].frame < kFrames - 1 || e[i].waitMs > 0;
        }
        if (changed) {
            bool first = true;
            for (int32_t i = 0; i < n; i++) {
                // Finished and waiting explosions count too, so the box stays the same through the
                // burst and covers every place a frame was drawn.
                EngRect r1{e[i].x, e[i].y, e[i].x + 2 * half, e[i].y + 2 * half};
                if (first)
                    box = r1;
                else
                    UnionRect(&box, &r1);
                first = false;
            }
            ClipRect(nullptr, &gMapWindow, &box);
            EngRect clip = box;
            if (clip.left < clip.right && clip.top < clip.bottom) {
                // gMapClip points at a local variable, so it must be null again before this block
                // ends.
                gMapClip = &clip;
                DrawMapBackground(0);
                DrawPlaces(gCurrentSide);
                // Large explosions lie beneath the clouds and flights, small ones on top of all
                // the map layers.
                if (!small) DrawFrames(e, n, sheet, scale);
                DrawClouds();
                DrawFlights(gCurrentSide, 0);
                DrawMapLines();
                DrawMapBoxes();
                if (small) DrawFrames(e, n, sheet, scale);
                gMapClip = nullptr;
                RedrawButtons(&clip);
                UpdateScreen();
            }
            if (gExplosionFrameHook) {
                int32_t f[kMaxExplosions];
                for (int32_t i = 0; i < n; i++)
                    f[i] = e[i].frame;
                gExplosionFrameHook(f, n);
            }
        }
        if (!running) break;
        int32_t wait = stepMs;
        for (int32_t i = 0; i < n; i++)
            if (e[i].waitMs > 0) wait = std::min(wait, e[i].waitMs);
        // Sleeps until the nearest frame is due, and at least 1 ms so that the loop does not spin.
        SleepMs(std::max(wait, 1));
    }
    gMapCacheKey = 0xFFFFFFFFu;
}
} // namespace

void ShowExplosions(int32_t x, int32_t y, int32_t count) {
    Burst(x, y, count, 5, 20, kLarge);
}
// Sixteen frames of 40 ms take at least 640 ms after the start delay, twice as long as
// ShowExplosions.
void ShowExplosionsSpread(int32_t x, int32_t y, int32_t count, int32_t spread) {
    Burst(x, y, count, spread, 40, kLarge);
}
void ShowSmallExplosions(int32_t x, int32_t y, int32_t count, int32_t spread) {
    Burst(x, y, count, spread, 40, kSmall);
}
