// Putting image records on a surface: placed by the hot spot, scaled by a
// factor in 1/4000, clipped, keyed by the surface's colour key, and (DrawImageEx)
// turned by whole degrees clockwise.
#pragma once

#include <cstdint>

#include "engine/image_table.h"

// Target null: gBackBuffer. Clip null: gScreenRect on gBackBuffer, else the whole target.
bool DrawImage(const Image* image, int32_t x, int32_t y, const EngRect* clip, int32_t scale, Surface* target);
bool DrawImageEx(const Image* image, int32_t x, int32_t y, const EngRect* clip, int32_t angle, int32_t scale,
                 bool update, Surface* target);
// The clip a draw on t keeps to: clip (or gScreenRect on gBackBuffer, else
// the whole target), cut to the target's bounds. False when t has no size.
bool DrawClip(const EngRect* clip, const Surface* t, EngRect* out);
// The engine's rotation scratch image holding the turned picture; valid until
// the next rotation. Null while inactive or on failure.
Image* RotateImage(const Image* image, int32_t angle);
// Makes image an engine scratch image of width x height keyed magenta, hot
// spot at its corner, keeping its surface while the size stays.
bool PrepareScratchImage(Image* image, int32_t width, int32_t height);
// Releases the engine's scratch images (engine close).
void ReleaseDrawScratch();
