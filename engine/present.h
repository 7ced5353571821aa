// Screen presentation: the finished gBackBuffer, with the visible overlay
// layers on top, becomes the picture on the display.
#pragma once

#include <cstdint>

#include "engine/surface.h"

// The picture on the display. Presenting shows it through the back end.
extern Surface* gPrimary;

// Presents gBackBuffer with the visible layers on top.
void UpdateScreen();
// Makes gPrimary match the screen size; false when it cannot be made.
bool EnsurePrimary();
// Hands gPrimary to the back end when it changed since it was last shown.
void PresentPrimary();
// Marks gPrimary changed.
void TouchPrimary();
// Window repaint: gBackBuffer becomes the picture (no layers).
void PaintFromBackBuffer();
// Full screen flip: the compose page becomes the visible one.
void FlipPrimaryPages();
void ReleasePrimary();
