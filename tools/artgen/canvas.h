// A plain RGB drawing surface for the art generator. Shapes and lettering
// are drawn anti-aliased through Cairo; rectangles stay pixel-exact.
// Colours are 0xRRGGBB.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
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
// Even-odd mask of the rings, one byte a pixel: 1 inside (pixel centre
// covered), or with coverage the anti-aliased share 0..255.
std::vector<uint8_t> PolygonMask(int w, int h, const std::vector<std::vector<PointF>>& rings,
                                 bool coverage = false);

// Cairo drawing straight onto an opaque canvas (one without key pixels),
// for large pictures such as the maps.
class CanvasPainter {
  public:
    explicit CanvasPainter(Canvas& c);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;
    cairo_t* cr() const { return cr_; }

  private:
    Canvas& canvas_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
void SetColour(cairo_t* cr, uint32_t col, double alpha = 1.0);
// Runs draw on a transparent Cairo layer over the box (x0, y0)-(x1, y1) of
// the canvas (canvas coordinates) and lays the result over it: blended over
// opaque pixels, and over the key only where it covers at least half a
// pixel, so sprites keep a clean edge against their transparent background.
void PaintLayer(Canvas& c, double x0, double y0, double x1, double y1,
                const std::function<void(cairo_t*)>& draw);
// Adds the rings as closed sub-paths (or open lines) to the current path.
void AddRings(cairo_t* cr, const std::vector<std::vector<PointF>>& rings, bool closed);
// Copies a part of src to dst at (dx, dy).
void Blit(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
Canvas Crop(const Canvas& src, int x, int y, int w, int h);
// Box-filtered scale to the given size.
Canvas ScaleDown(const Canvas& src, int w, int h);

// Lettering in the shipped serif (data/fonts), read once through FreeType;
// false with a message when a font file cannot be read. Without the fonts
// no text is drawn.
bool LoadArtFonts(const std::string& fontDir, std::string* err);
// Text whose capitals stand 7 x scale pixels high from y (the top of the
// line); scale 2 and more letters in the semibold weight.
int TextWidth(const std::string& s, int scale);
// Centres s on (cx, baseline) in the current colour of cr, px pixels to
// the em, with extra spacing between letters (a share of the em).
void ShowTextCentred(cairo_t* cr, const std::string& s, double cx, double baseline, double px, bool semibold,
                     double spacing);
void DrawText(Canvas& c, int x, int y, const std::string& s, uint32_t col, int scale = 1);
void DrawTextCentred(Canvas& c, int cx, int y, const std::string& s, uint32_t col, int scale = 1);
// Text with a dark drop shadow one scale unit down and right.
void DrawTextShadow(Canvas& c, int x, int y, const std::string& s, uint32_t col, uint32_t shadow,
                    int scale = 1);
