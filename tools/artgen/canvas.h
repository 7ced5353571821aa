// A plain RGB drawing surface for the art generator, with the few
// primitives the art needs. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kKey = 0xFF00FF;

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint32_t> px;

    Canvas() = default;
    Canvas(int width, int height, uint32_t fill = kKey)
        : w(width), h(height), px(size_t(width) * height, fill) {}
    uint32_t Get(int x, int y) const { return px[size_t(y) * w + x]; }
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void Blend(int x, int y, uint32_t c, int alpha256);
};

struct PointF {
    double x, y;
};

uint32_t Mix(uint32_t a, uint32_t b, int t256); // t256 = 0 gives a, 256 gives b
uint32_t Shade(uint32_t c, int delta);          // add delta to each channel, clamped

void FillRect(Canvas& c, int x, int y, int w, int h, uint32_t col);
void FrameRect(Canvas& c, int x, int y, int w, int h, uint32_t col);
// Raised (or, with sunken, pressed) plate with a one-pixel bevel.
void Bevel(Canvas& c, int x, int y, int w, int h, uint32_t face, bool sunken, int depth = 1);
void VGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom);
void Line(Canvas& c, double x0, double y0, double x1, double y1, uint32_t col, double width = 1.0);
void FillCircle(Canvas& c, double cx, double cy, double r, uint32_t col);
void Ring(Canvas& c, double cx, double cy, double r, double width, uint32_t col);
// Even-odd fill of any number of closed rings.
void FillPolygons(Canvas& c, const std::vector<std::vector<PointF>>& rings, uint32_t col);
void FillPolygon(Canvas& c, const std::vector<PointF>& ring, uint32_t col);
// Even-odd coverage mask (1 = inside) of the rings, for large maps.
std::vector<uint8_t> PolygonMask(int w, int h, const std::vector<std::vector<PointF>>& rings);
// Copies a part of src to dst at (dx, dy).
void Blit(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
Canvas Crop(const Canvas& src, int x, int y, int w, int h);
// Box-filtered scale to the given size.
Canvas ScaleDown(const Canvas& src, int w, int h);

// Block capitals from a 5 x 7 pixel font; scale multiplies the pixel size.
int TextWidth(const std::string& s, int scale);
void DrawText(Canvas& c, int x, int y, const std::string& s, uint32_t col, int scale = 1);
void DrawTextCentred(Canvas& c, int cx, int y, const std::string& s, uint32_t col, int scale = 1);
// Text with a dark drop shadow one scale unit down and right.
void DrawTextShadow(Canvas& c, int x, int y, const std::string& s, uint32_t col, uint32_t shadow,
                    int scale = 1);
