// The image table: every picture of the game is a record here, found by the
// id its screen chose. Also the colour conversion into the surface format,
// direct pixel access and the small surface and rectangle operations shared
// by the drawing code.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/surface.h"

// A colour in the display's pixel format (also the current drawing colour).
struct ColourRecord {
    uint32_t pixel32 = 0;
    uint32_t rgb = 0; // 0x00BBGGRR as converted
    uint32_t red = 0, green = 0, blue = 0;
    uint16_t pixel16 = 0;
    uint8_t pixel8 = 0;
    uint8_t pixel24[3] = {0, 0, 0};
};

// Per-pixel weights (0..255) for the translucent draw.
struct AlphaTable {
    int32_t width = 0, height = 0;
    const uint8_t* weights = nullptr; // width x height, row by row
};

struct Image {
    int32_t id = 0; // 0 free, 99999999 retired
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0; // the point placed at the drawing position
    int32_t hotY = 0;
    const AlphaTable* alphaTable = nullptr;
    Surface* surface = nullptr; // null: nothing to draw
    ColourRecord keyColour;
    // Non-zero while the pixels wait for the window's next activation (image_load.h).
    uint32_t artTicket = 0;
};

constexpr int32_t IMAGE_TABLE_SIZE = 10000;
constexpr int32_t IMAGE_RETIRED = 99999999;
constexpr uint32_t RGB_MAGENTA = 0xFF00FF;

extern Image* gImage;
extern int32_t gImageCapacity;
extern int32_t gImageCount; // one past the highest slot that may be in use
extern ColourRecord gCurrentColour;
extern ColourRecord gKeyColourRecord; // magenta, the key of the engine's scratch images
extern Image gColourProbe;

// Takes the table from the engine heap when it does not exist yet; false when
// the heap cannot supply it.
bool CreateImageTable();
// Frees every slot's surface (slot 0 excepted) and forgets it.
void FreeAllImageSlots();

// The lowest slot below gImageCount with the id, or -1 (never for id 0).
int32_t FindImage(int32_t id);
// Every change of a table slot's id goes through here, which keeps FindImage's
// index; code that rewrites the table wholesale calls ForgetImageIds after.
void SetImageId(int32_t slot, int32_t id);
void ForgetImageIds();
int32_t AllocImageSlot();
void FreeImageSlot(int32_t slot, bool forget);
void FreeImage(int32_t id, bool forget);
bool ValidateImageSlot(int32_t* slot, int32_t id);
// caps is kept for callers; every surface here is plain engine memory.
bool CreateImageSurface(Image* image, const EngRect* rect, uint32_t keyRgb, uint32_t caps, bool clipToScreen);
bool CreateBlankImage(Image* image, int32_t width, int32_t height);
// The two above with the pixels left unset, for a caller that writes every one of them.
bool CreateImageSurfaceToFill(Image* image, const EngRect* rect, uint32_t keyRgb, bool clipToScreen);
bool CreateBlankImageToFill(Image* image, int32_t width, int32_t height);

// Colours are 0x00BBGGRR.
uint32_t ColourToPixel(uint32_t rgb);
void MatchColour(uint32_t rgb, ColourRecord* out);
void SetDrawColour(uint32_t rgb);
void ColourKeyValue(const ColourRecord* colour, uint32_t* key);
void SplitColour(ColourRecord* colour);
bool SameColour(const ColourRecord* a, const ColourRecord* b);
// Forgets the colour cache and the current colour (engine start, tests).
void ResetColourCache();

// What LockSurface gives access to.
struct SurfaceLock {
    Surface* surface = nullptr;
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    int32_t pitch = 0; // pixels
};
extern SurfaceLock gLockRecord;

bool LockSurface(Surface* surface);
void UnlockSurface();
bool GetPixelColour(Surface* surface, int32_t x, int32_t y, ColourRecord* out, bool lockNow);
bool SetPixelColour(Surface* surface, int32_t x, int32_t y, const ColourRecord* colour, bool lockNow,
                    const SurfaceLock* desc);
bool GetSurfacePixel(Surface* surface, int32_t x, int32_t y, ColourRecord* out);

bool GetSurfaceRect(const Surface* surface, EngRect* out);
bool PointInRect(int32_t x, int32_t y, const EngRect* rect);
void ClipRect(EngRect* companion, const EngRect* bounds, EngRect* rect);
void UnionRect(EngRect* accumulator, const EngRect* rect);

enum BlitFlags : uint32_t {
    BLT_KEYSRC = 1, // skip source pixels equal to the source's colour key
    BLT_WAIT = 2,
};
// Copies (stretching when the rectangles differ in size). Null rectangles
// mean the whole surface.
bool BltSurface(Surface* source, Surface* dest, const EngRect* sourceRect, const EngRect* destRect,
                uint32_t flags);
bool CopySurface(Surface* source, Surface* dest, const EngRect* sourceRect, const EngRect* destRect);

// A decoded picture file: RGB565 pixels, top row first.
struct Bitmap {
    int32_t width = 0, height = 0;
    uint16_t* pixels = nullptr; // width x height
};
// Stretches the part (x, y, w, h) of the bitmap onto the whole surface; w or
// h of 0 take the bitmap's. 0 on success, -1 for a missing surface or bitmap.
int32_t CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int32_t x, int32_t y, int32_t w,
                            int32_t h);

// The blit behind every copy and image draw, on rectangles already clipped
// by the caller: restores a lost destination (and, with restoreSource, a lost
// source) and gives up. Exposed for the drawing code.
bool BlitRects(Surface* source, Surface* dest, const EngRect& sr, const EngRect& dr, uint32_t flags,
               bool restoreSource);
