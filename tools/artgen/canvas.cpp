#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/font5x7.h"

namespace {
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

void Canvas::Blend(int x, int y, uint32_t c, int a) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint32_t& p = px[size_t(y) * w + x];
    p = (p == kKey) ? c : Mix(p, c, a);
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

void Line(Canvas& c, double x0, double y0, double x1, double y1, uint32_t col, double width) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    int steps = std::max(1, int(std::ceil(len * 2)));
    double r = width / 2;
    for (int i = 0; i <= steps; ++i) {
        double x = x0 + dx * i / steps, y = y0 + dy * i / steps;
        if (width <= 1.0) {
            c.Set(int(std::floor(x)), int(std::floor(y)), col);
        } else {
            for (int yy = int(std::floor(y - r)); yy <= int(std::ceil(y + r)); ++yy)
                for (int xx = int(std::floor(x - r)); xx <= int(std::ceil(x + r)); ++xx)
                    if ((xx + 0.5 - x) * (xx + 0.5 - x) + (yy + 0.5 - y) * (yy + 0.5 - y) <= r * r)
                        c.Set(xx, yy, col);
        }
    }
}

void FillCircle(Canvas& c, double cx, double cy, double r, uint32_t col) {
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x)
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) c.Set(x, y, col);
}

void Ring(Canvas& c, double cx, double cy, double r, double width, uint32_t col) {
    double ri = std::max(0.0, r - width);
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
            double d = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
            if (d <= r * r && d >= ri * ri) c.Set(x, y, col);
        }
}

std::vector<uint8_t> PolygonMask(int w, int h, const std::vector<std::vector<PointF>>& rings) {
    std::vector<uint8_t> mask(size_t(w) * h, 0);
    struct Edge {
        double yTop, yBot, x0, slope;
    };
    std::vector<Edge> edges;
    for (const auto& r : rings) {
        size_t n = r.size();
        for (size_t i = 0; i < n; ++i) {
            PointF a = r[i], b = r[(i + 1) % n];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (b.y < 0 || a.y > h) continue;
            edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    std::vector<const Edge*> active;
    std::vector<double> xs;
    size_t next = 0;
    for (int y = 0; y < h; ++y) {
        double sy = y + 0.5;
        while (next < edges.size() && edges[next].yTop <= sy)
            active.push_back(&edges[next++]);
        active.erase(
            std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->yBot <= sy; }),
            active.end());
        xs.clear();
        for (const Edge* e : active)
            if (e->yTop <= sy) xs.push_back(e->x0 + (sy - e->yTop) * e->slope);
        std::sort(xs.begin(), xs.end());
        uint8_t* row = &mask[size_t(y) * w];
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int x0 = std::max(0, int(std::ceil(xs[i] - 0.5))),
                x1 = std::min(w - 1, int(std::ceil(xs[i + 1] - 0.5)) - 1);
            for (int x = x0; x <= x1; ++x)
                row[x] = 1;
        }
    }
    return mask;
}

void FillPolygons(Canvas& c, const std::vector<std::vector<PointF>>& rings, uint32_t col) {
    std::vector<uint8_t> m = PolygonMask(c.w, c.h, rings);
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i]) c.px[i] = col;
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
const Glyph5x7* FindGlyph(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    for (int i = 0; i < kFont5x7Count; ++i)
        if (kFont5x7[i].ch == ch) return &kFont5x7[i];
    return nullptr;
}
} // namespace

int TextWidth(const std::string& s, int scale) {
    return s.empty() ? 0 : int(s.size()) * 6 * scale - scale;
}

void DrawText(Canvas& c, int x, int y, const std::string& s, uint32_t col, int scale) {
    for (size_t i = 0; i < s.size(); ++i) {
        const Glyph5x7* g = FindGlyph(s[i]);
        if (!g) continue;
        int gx = x + int(i) * 6 * scale;
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 5; ++b)
                if (g->rows[r] & (1 << (4 - b)))
                    FillRect(c, gx + b * scale, y + r * scale, scale, scale, col);
    }
}

void DrawTextCentred(Canvas& c, int cx, int y, const std::string& s, uint32_t col, int scale) {
    DrawText(c, cx - TextWidth(s, scale) / 2, y, s, col, scale);
}

void DrawTextShadow(Canvas& c, int x, int y, const std::string& s, uint32_t col, uint32_t shadow, int scale) {
    int d = std::max(1, scale / 2);
    DrawText(c, x + d, y + d, s, shadow, scale);
    DrawText(c, x, y, s, col, scale);
}
