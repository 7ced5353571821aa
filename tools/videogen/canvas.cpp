/*
 * Draws in software onto a grid of floating-point RGB pixels and sets text through FreeType.
 * Shapes and glyphs work out a coverage for each pixel and pass it as alpha to Blend, which clips,
 * so callers may draw partly off the canvas. Colours keep their fractions until ToBytes clamps and
 * rounds them to 8 bits. A pen needs a successful Load before it draws, and holds its FreeType
 * handles until it is destroyed.
 */
#include "tools/videogen/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace videogen {

void Canvas::Blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    a = std::min(a, 1.0);
    Rgb& p = At(x, y);
    // Moves each channel the fraction a of the way to c: from 0.2 towards 1.0 with a = 0.25 gives
    // 0.4.
    p.r += (c.r - p.r) * a, p.g += (c.g - p.g) * a, p.b += (c.b - p.b) * a;
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgb c, double a) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); y++)
        for (int x = std::max(0, x0); x < std::min(w_, x1); x++)
            Blend(x, y, c, a);
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c, double a) {
    if (pts.size() < 3) return;
    double top = pts[0].second, bottom = top;
    for (auto& p : pts)
        top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    int y0 = std::max(0, int(std::floor(top))), y1 = std::min(h_ - 1, int(std::ceil(bottom)));
    std::vector<double> cover(static_cast<size_t>(w_));
    for (int y = y0; y <= y1; y++) {
        std::fill(cover.begin(), cover.end(), 0.0);
        for (int sub = 0; sub < 4; sub++) {
            double sy = y + (sub + 0.5) / 4.0;
            std::vector<double> xs;
            for (size_t i = 0; i < pts.size(); i++) {
                auto [ax, ay] = pts[i];
                auto [bx, by] = pts[(i + 1) % pts.size()];
                // A vertex exactly on the scan line counts once where the outline passes through
                // it and zero or two times at a tip, so crossings come in pairs. Horizontal edges
                // never match, which keeps by - ay from being zero.
                if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                    xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                int xa = std::max(0, int(std::lround(xs[i]))), xb = std::min(w_, int(std::lround(xs[i + 1])));
                for (int x = xa; x < xb; x++)
                    cover[size_t(x)] += 0.25;
            }
        }
        // Blending once with the summed coverage matters: four blends at a quarter each would
        // compound to about 0.68 instead of 1 for an opaque colour.
        for (int x = 0; x < w_; x++)
            if (cover[size_t(x)] > 0) Blend(x, y, c, a * cover[size_t(x)]);
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Rgb c, double a) {
    double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the next step would divide by zero.
    if (len < 1e-9) return;
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    FillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, a);
}

void Canvas::Disc(double cx, double cy, double r, Rgb c, double a) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); y++)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); x++) {
            double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            // The rim is softened over one pixel: full at d = r - 0.5, half at d = r, nothing from
            // r + 0.5 on.
            Blend(x, y, c, a * std::clamp(r - d + 0.5, 0.0, 1.0));
        }
}

void Canvas::Darken(double k) {
    for (Rgb& p : px_)
        p.r *= k, p.g *= k, p.b *= k;
}

void Canvas::ToBytes(std::vector<uint8_t>* out) const {
    out->resize(px_.size() * 3);
    for (size_t i = 0; i < px_.size(); i++) {
        (*out)[i * 3] = uint8_t(std::clamp(std::lround(px_[i].r * 255.0), 0L, 255L));
        (*out)[i * 3 + 1] = uint8_t(std::clamp(std::lround(px_[i].g * 255.0), 0L, 255L));
        (*out)[i * 3 + 2] = uint8_t(std::clamp(std::lround(px_[i].b * 255.0), 0L, 255L));
    }
}

TextPen::~TextPen() {
    // The face goes first, because FT_Done_FreeType also destroys the faces its library still
    // holds.
    if (face_) FT_Done_Face(FT_Face(face_));
    if (lib_) FT_Done_FreeType(FT_Library(lib_));
}

bool TextPen::Load(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return false;
    // Stored before the face is opened, so the destructor frees the library even when the font
    // fails to load.
    lib_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) return false;
    face_ = face;
    return true;
}

int TextPen::Centred(Canvas& c, const std::string& text, int size, double cx, double y, Rgb colour,
                     double alpha, double spacing) {
    FT_Face face = FT_Face(face_);
    if (!face || alpha <= 0) return 0;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    double width = 0;
    // The first pass only measures, so that the second can start half the width left of cx. Each
    // byte is taken as one character code. Advances come in 1/64 pixel.
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) continue;
        width += face->glyph->advance.x / 64.0 + spacing;
    }
    // No spacing belongs after the last letter.
    width -= spacing;
    double pen = cx - width / 2;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
        // minus.
        int left = int(std::lround(pen)) + g->bitmap_left, top = int(std::lround(y)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; row++)
            for (unsigned col = 0; col < g->bitmap.width; col++) {
                double cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col] / 255.0;
                c.Blend(left + int(col), top + int(row), colour, alpha * cover);
            }
        pen += g->advance.x / 64.0 + spacing;
    }
    return int(width);
}

} // namespace videogen
