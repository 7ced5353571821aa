#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
constexpr double kPi = 3.14159265358979323846;

int Clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
} // namespace

uint32_t Mix(uint32_t a, uint32_t b, int t) {
    auto ch = [&](int s) {
        int ca = int((a >> s) & 255), cb = int((b >> s) & 255);
        return uint32_t(Clamp255(ca + ((cb - ca) * t) / 256)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

uint32_t Shade(uint32_t c, int d) {
    return (uint32_t(Clamp255(int((c >> 16) & 255) + d)) << 16) |
           (uint32_t(Clamp255(int((c >> 8) & 255) + d)) << 8) | uint32_t(Clamp255(int(c & 255) + d));
}

void FillRect(Canvas& c, int x, int y, int w, int h, uint32_t col) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, c.w), y1 = std::min(y + h, c.h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            c.px[size_t(yy) * c.w + xx] = col;
}

void FrameRect(Canvas& c, int x, int y, int w, int h, uint32_t col) {
    FillRect(c, x, y, w, 1, col);
    FillRect(c, x, y + h - 1, w, 1, col);
    FillRect(c, x, y, 1, h, col);
    FillRect(c, x + w - 1, y, 1, h, col);
}

void Bevel(Canvas& c, int x, int y, int w, int h, uint32_t face, bool sunken, int depth) {
    FillRect(c, x, y, w, h, face);
    uint32_t light = Shade(face, 60), dark = Shade(face, -70);
    if (sunken) std::swap(light, dark);
    for (int i = 0; i < depth; ++i) {
        FillRect(c, x + i, y + i, w - 2 * i, 1, light);
        FillRect(c, x + i, y + i, 1, h - 2 * i, light);
        FillRect(c, x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        FillRect(c, x + w - 1 - i, y + i, 1, h - 2 * i, dark);
    }
}

void VGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    for (int i = 0; i < h; ++i)
        FillRect(c, x, y + i, w, 1, Mix(top, bottom, h > 1 ? i * 256 / (h - 1) : 0));
}

namespace {

// The transparent surface behind PaintLayer.
class Layer {
  public:
    Layer(Canvas& c, double x0, double y0, double x1, double y1) : c_(c) {
        x_ = std::max(0, int(std::floor(x0)) - 1);
        y_ = std::max(0, int(std::floor(y0)) - 1);
        w_ = std::min(c.w, int(std::ceil(x1)) + 2) - x_;
        h_ = std::min(c.h, int(std::ceil(y1)) + 2) - y_;
        if (w_ <= 0 || h_ <= 0) return;
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
        cr_ = cairo_create(surface_);
        cairo_translate(cr_, -x_, -y_);
    }
    ~Layer() {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
    }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    cairo_t* cr() const { return cr_; }

    void Commit() {
        if (!cr_) return;
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < h_; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < w_; ++x) {
                uint32_t p = row[x];
                uint32_t a = p >> 24;
                if (a == 0) continue;
                uint32_t& d = c_.px[size_t(y_ + y) * c_.w + x_ + x];
                uint32_t out = 0;
                for (int sh = 0; sh <= 16; sh += 8) {
                    uint32_t sc = (p >> sh) & 255, dc = (d >> sh) & 255;
                    uint32_t v = d == kKey ? (sc * 255 + a / 2) / a : (sc * 255 + dc * (255 - a) + 127) / 255;
                    out |= std::min(v, 255u) << sh;
                }
                if (d != kKey || a >= 128) d = out;
            }
        }
    }

  private:
    Canvas& c_;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

} // namespace

void PaintLayer(Canvas& c, double x0, double y0, double x1, double y1,
                const std::function<void(cairo_t*)>& draw) {
    Layer l(c, x0, y0, x1, y1);
    if (!l.cr()) return;
    draw(l.cr());
    l.Commit();
}

void SetColour(cairo_t* cr, uint32_t col, double alpha) {
    cairo_set_source_rgba(cr, ((col >> 16) & 255) / 255.0, ((col >> 8) & 255) / 255.0, (col & 255) / 255.0,
                          alpha);
}

void AddRings(cairo_t* cr, const std::vector<std::vector<PointF>>& rings, bool closed) {
    for (const auto& r : rings) {
        if (r.size() < 2) continue;
        cairo_move_to(cr, r[0].x, r[0].y);
        for (size_t i = 1; i < r.size(); ++i)
            cairo_line_to(cr, r[i].x, r[i].y);
        if (closed) cairo_close_path(cr);
    }
}

CanvasPainter::CanvasPainter(Canvas& c) : canvas_(c) {
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(c.px.data()),
                                                   CAIRO_FORMAT_RGB24, c.w, c.h, c.w * 4);
    cr_ = cairo_create(surface_);
}

CanvasPainter::~CanvasPainter() {
    cairo_destroy(cr_);
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    // Cairo leaves the unused top byte as it likes; the canvas holds 0xRRGGBB.
    for (uint32_t& p : canvas_.px)
        p &= 0xFFFFFF;
}

void Line(Canvas& c, double x0, double y0, double x1, double y1, uint32_t col, double width) {
    double r = width / 2 + 1;
    PaintLayer(c, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
               [&](cairo_t* cr) {
                   SetColour(cr, col);
                   cairo_set_line_width(cr, width);
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   cairo_move_to(cr, x0, y0);
                   cairo_line_to(cr, x1, y1);
                   cairo_stroke(cr);
               });
}

void FillCircle(Canvas& c, double cx, double cy, double r, uint32_t col) {
    if (r <= 0) return;
    PaintLayer(c, cx - r, cy - r, cx + r, cy + r, [&](cairo_t* cr) {
        SetColour(cr, col);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

void Ring(Canvas& c, double cx, double cy, double r, double width, uint32_t col) {
    width = std::min(width, r);
    if (width <= 0) return;
    PaintLayer(c, cx - r, cy - r, cx + r, cy + r, [&](cairo_t* cr) {
        SetColour(cr, col);
        cairo_set_line_width(cr, width);
        cairo_arc(cr, cx, cy, r - width / 2, 0, 2 * kPi);
        cairo_stroke(cr);
    });
}

std::vector<uint8_t> PolygonMask(int w, int h, const std::vector<std::vector<PointF>>& rings, bool coverage) {
    std::vector<uint8_t> mask(size_t(w) * h, 0);
    if (w <= 0 || h <= 0) return mask;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, coverage ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    AddRings(cr, rings, true);
    cairo_fill(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char v = data[size_t(y) * stride + x];
            mask[size_t(y) * w + x] = coverage ? v : (v >= 128 ? 1 : 0);
        }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return mask;
}

void FillPolygons(Canvas& c, const std::vector<std::vector<PointF>>& rings, uint32_t col) {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const auto& r : rings)
        for (const PointF& p : r) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    if (x1 < x0) return;
    PaintLayer(c, x0, y0, x1, y1, [&](cairo_t* cr) {
        SetColour(cr, col);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        AddRings(cr, rings, true);
        cairo_fill(cr);
    });
}

void FillPolygon(Canvas& c, const std::vector<PointF>& ring, uint32_t col) {
    FillPolygons(c, {ring}, col);
}

void Blit(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int X = sx + x, Y = sy + y;
            if (X < 0 || Y < 0 || X >= src.w || Y >= src.h) continue;
            dst.Set(dx + x, dy + y, src.Get(X, Y));
        }
}

Canvas Crop(const Canvas& src, int x, int y, int w, int h) {
    Canvas out(w, h, kKey);
    Blit(out, src, x, y, w, h, 0, 0);
    return out;
}

Canvas ScaleDown(const Canvas& src, int w, int h) {
    Canvas out(w, h, 0);
    for (int y = 0; y < h; ++y) {
        int y0 = int(int64_t(y) * src.h / h), y1 = std::max(y0 + 1, int(int64_t(y + 1) * src.h / h));
        for (int x = 0; x < w; ++x) {
            int x0 = int(int64_t(x) * src.w / w), x1 = std::max(x0 + 1, int(int64_t(x + 1) * src.w / w));
            uint64_t r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    uint32_t p = src.Get(xx, yy);
                    r += (p >> 16) & 255;
                    g += (p >> 8) & 255;
                    b += p & 255;
                    ++n;
                }
            out.Set(x, y, uint32_t((r / n) << 16 | (g / n) << 8 | (b / n)));
        }
    }
    return out;
}

namespace {

// The two weights of the serif; kept for the life of the program.
struct ArtFonts {
    FT_Library lib = nullptr;
    cairo_font_face_t* face[2] = {nullptr, nullptr};
};
ArtFonts& Fonts() {
    static ArtFonts f;
    return f;
}

cairo_font_face_t* FaceFor(int scale) {
    return Fonts().face[scale >= 2 ? 1 : 0];
}

void SetFontOptions(cairo_t* cr) {
    // No hinting, so glyph shapes and advances never depend on the host's settings.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// Pixel size whose capitals stand 7 x scale high, and the baseline below
// the line's top.
double FontPixels(int scale) {
    return 10.0 * scale;
}

void SetFont(cairo_t* cr, int scale) {
    cairo_set_font_face(cr, FaceFor(scale));
    cairo_set_font_size(cr, FontPixels(scale));
    SetFontOptions(cr);
}

} // namespace

bool LoadArtFonts(const std::string& dir, std::string* err) {
    ArtFonts& f = Fonts();
    if (f.face[0] && f.face[1]) return true;
    if (!f.lib && FT_Init_FreeType(&f.lib) != 0) {
        *err = "cannot start FreeType";
        return false;
    }
    const char* files[2] = {"gelasio-regular.woff", "gelasio-semibold.woff"};
    for (int i = 0; i < 2; ++i) {
        if (f.face[i]) continue;
        std::string path = dir + "/" + files[i];
        FT_Face face = nullptr;
        if (FT_New_Face(f.lib, path.c_str(), 0, &face) != 0) {
            *err = "cannot read the font " + path;
            return false;
        }
        f.face[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return true;
}

int TextWidth(const std::string& s, int scale) {
    if (s.empty() || !FaceFor(scale)) return 0;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surf);
    SetFont(cr, scale);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    return int(std::ceil(e.x_advance));
}

void ShowTextCentred(cairo_t* cr, const std::string& s, double cx, double baseline, double px, bool semibold,
                     double spacing) {
    cairo_font_face_t* face = Fonts().face[semibold ? 1 : 0];
    if (s.empty() || !face) return;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, px);
    SetFontOptions(cr);
    std::vector<double> adv;
    double total = 0;
    for (char ch : s) {
        char one[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        adv.push_back(e.x_advance + spacing * px);
        total += adv.back();
    }
    total -= spacing * px;
    double x = cx - total / 2;
    for (size_t i = 0; i < s.size(); ++i) {
        char one[2] = {s[i], 0};
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, one);
        x += adv[i];
    }
}

void DrawText(Canvas& c, int x, int y, const std::string& s, uint32_t col, int scale) {
    if (s.empty() || !FaceFor(scale)) return;
    double px = FontPixels(scale);
    PaintLayer(c, x - px * 0.3, y - px * 0.4, x + TextWidth(s, scale) + px * 0.3, y + px * 1.1,
               [&](cairo_t* cr) {
                   SetFont(cr, scale);
                   SetColour(cr, col);
                   cairo_move_to(cr, x, y + 7.0 * scale);
                   cairo_show_text(cr, s.c_str());
               });
}

void DrawTextCentred(Canvas& c, int cx, int y, const std::string& s, uint32_t col, int scale) {
    DrawText(c, cx - TextWidth(s, scale) / 2, y, s, col, scale);
}

void DrawTextShadow(Canvas& c, int x, int y, const std::string& s, uint32_t col, uint32_t shadow, int scale) {
    int d = std::max(1, scale / 2);
    DrawText(c, x + d, y + d, s, shadow, scale);
    DrawText(c, x, y, s, col, scale);
}
