/*
 * Carries gBackBuffer to gPrimary and on to the platform. gPrimaryChanged links the steps: code
 * that alters the primary sets it, and PresentPrimary hands the pixels over only while it is set,
 * then clears it. Windowed updates let the layers draw on the primary itself, while full-screen
 * ones with layers compose on gComposeSurface and copy the result across in one go.
 */
#include "engine/present.h"

#include <utility>

#include "engine/display.h"
#include "engine/image_table.h"
#include "engine/overlay_layers.h"
#include "engine/timer_thread.h"
#include "platform/platform.h"

Surface* gPrimary = nullptr;

namespace {
bool gPrimaryChanged = false;
}

bool EnsurePrimary() {
    if (gPrimary && gPrimary->width == gScreenWidth && gPrimary->height == gScreenHeight) return true;
    // PlatPresent was given a raw pointer to these pixels, so the back end lets go of the frame
    // before the surface is freed.
    if (gPrimary) PlatReleaseFrame();
    ReleaseSurface(gPrimary);
    gPrimary = CreateSurface(gScreenWidth, gScreenHeight);
    gPrimaryChanged = true;
    return gPrimary != nullptr;
}

void TouchPrimary() {
    gPrimaryChanged = true;
}

void PresentPrimary() {
    if (!gGraphicsActive || !gPrimary || !gPrimaryChanged) return;
    gPrimaryChanged = false;
    PlatPresent(gPrimary->pixels, gPrimary->width, gPrimary->height, gPrimary->pitch);
}

void PaintFromBackBuffer() {
    if (!gGraphicsActive || !gBackBuffer || !EnsurePrimary()) return;
    if (BltSurface(gBackBuffer, gPrimary, nullptr, nullptr, 0)) TouchPrimary();
}

void FlipPrimaryPages() {
    if (!gPrimary || !gComposeSurface) return;
    // Swapping pages of different sizes would leave gPrimary unequal to the screen size that
    // EnsurePrimary set up.
    if (gPrimary->width != gComposeSurface->width || gPrimary->height != gComposeSurface->height) return;
    // The shown page becomes the one drawn on next.
    PlatReleaseFrame();
    std::swap(gPrimary, gComposeSurface);
    TouchPrimary();
    PresentPrimary();
}

void ReleasePrimary() {
    if (gPrimary) PlatReleaseFrame();
    ReleaseSurface(gPrimary);
    gPrimary = nullptr;
}

void UpdateScreen() {
    if (!gGraphicsActive || !gBackBuffer || !EnsurePrimary()) return;
    if (!gFullScreen) {
        ReleaseLayerSurfaces();
        PaintFromBackBuffer();
        ComposeLayers(false);
        PresentPrimary();
        return;
    }
    PauseTimerThread();
    if (CountShownLayers() == 0) {
        PaintFromBackBuffer();
    } else if (gComposeSurface && CopySurface(gBackBuffer, gComposeSurface, nullptr, nullptr)) {
        ReleaseLayerSurfaces();
        ComposeLayers(true);
        if (CopySurface(gComposeSurface, gPrimary, nullptr, nullptr)) TouchPrimary();
    }
    PresentPrimary();
    ResumeTimerThread();
}
