// Shared look of the screens and helpers used by several writers.
#include <cmath>

#include "tools/artgen/art_set.h"
#include "tools/artgen/bmp_writer.h"

void SaveArt(ArtContext& ctx, const std::string& name, const Canvas& c) {
    if (!ctx.ok) return;
    if (!WriteBmp(ctx.artDir + "/" + name, c)) {
        ctx.ok = false;
        ctx.error = "cannot write " + ctx.artDir + "/" + name;
    }
}

Theme ThemeFor(bool game43, bool allied) {
    if (!game43)
        return allied ? Theme{0x2C3846, 0x1A222C, 0x6A7C90, 0xD8C48A, 0xF0F0F0}
                      : Theme{0x3A3C34, 0x23241F, 0x767868, 0xD0C8A0, 0xF0F0F0};
    return allied ? Theme{0x3B3E2C, 0x24261A, 0x7A7C5C, 0xD8C078, 0xF0F0F0}
                  : Theme{0x3A3636, 0x221F1F, 0x7A7070, 0xC8B8A0, 0xF0F0F0};
}

void PanelBackground(Canvas& c, const Theme& t, int x, int y, int w, int h) {
    // Brushed metal: a faint vertical grain over the base colour.
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            int grain = int(((xx * 7919) ^ (xx * 31)) % 9) - 4;
            int band = ((yy - y) % 96 == 0) ? -14 : 0;
            c.Set(xx, yy, Shade(t.base, grain + band));
        }
}

void Inset(Canvas& c, const Theme& t, int x, int y, int w, int h) {
    Bevel(c, x, y, w, h, t.dark, true, 2);
    FillRect(c, x + 2, y + 2, w - 4, h - 4, Mix(t.dark, 0x000000, 90));
}

void Rivets(Canvas& c, const Theme& t, int x, int y, int w, int h, int step) {
    for (int xx = x + 6; xx < x + w - 4; xx += step) {
        FillCircle(c, xx, y + 6, 2, t.light);
        FillCircle(c, xx, y + h - 6, 2, t.light);
    }
}

const AircraftLayout& LayoutFor(const ArtContext& ctx, const std::string& sheet, int picture) {
    static const AircraftLayout kFallback{};
    auto it = ctx.scenarioPictures.find({sheet, picture});
    if (it != ctx.scenarioPictures.end()) return it->second;
    const AircraftLayout* first = nullptr;
    int count = 0;
    for (const AircraftLayout& a : ctx.aircraft)
        if (a.sheet == sheet) {
            if (a.picture == picture) return a;
            if (!first) first = &a;
            ++count;
        }
    if (!count) return kFallback;
    int want = (picture - 1) % count, i = 0;
    for (const AircraftLayout& a : ctx.aircraft)
        if (a.sheet == sheet && i++ == want) return a;
    return *first;
}

const AircraftLayout& LayoutNamed(const ArtContext& ctx, const std::string& name) {
    static const AircraftLayout kFallback{};
    for (const AircraftLayout& a : ctx.aircraft)
        if (a.name == name || a.name.rfind(name + "|", 0) == 0) return a;
    return ctx.aircraft.empty() ? kFallback : ctx.aircraft.front();
}

void Overlay(Canvas& dst, const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            uint32_t p = src.Get(x, y);
            if (p != kKey) dst.Set(dx + x, dy + y, p);
        }
}

void DrawRoundel(Canvas& c, int nat, double cx, double cy, double r) {
    // By the game's nationality codes, which pick the sheet's cell: Axis 0-4,
    // Allied 5 and up. The Commonwealth and the exiled air forces flying
    // with the RAF wear its roundel.
    switch (nat) {
    case 0: // German: black cross edged white
    case 4: {
        FillRect(c, int(cx - r), int(cy - r * 0.32), int(2 * r), int(r * 0.64), 0xF0F0F0);
        FillRect(c, int(cx - r * 0.32), int(cy - r), int(r * 0.64), int(2 * r), 0xF0F0F0);
        FillRect(c, int(cx - r * 0.9), int(cy - r * 0.2), int(1.8 * r), int(r * 0.4), 0x141414);
        FillRect(c, int(cx - r * 0.2), int(cy - r * 0.9), int(r * 0.4), int(1.8 * r), 0x141414);
        break;
    }
    case 1: // Italian: white disc with three dark fasces
        FillCircle(c, cx, cy, r, 0x141414);
        FillCircle(c, cx, cy, r * 0.9, 0xF0F0F0);
        for (int i = -1; i <= 1; ++i)
            FillRect(c, int(cx + i * r * 0.35 - r * 0.1), int(cy - r * 0.55), int(r * 0.2), int(r * 1.1),
                     0x141414);
        break;
    case 3: // Hungarian: red, white and green chevrons in a white square
        FillRect(c, int(cx - r * 0.8), int(cy - r * 0.8), int(r * 1.6), int(r * 1.6), 0xF0F0F0);
        FillPolygon(c,
                    {{cx - r * 0.7, cy - r * 0.5},
                     {cx, cy + r * 0.7},
                     {cx + r * 0.7, cy - r * 0.5},
                     {cx, cy + r * 0.1}},
                    0x141414);
        break;
    case 2: // Romanian: blue, yellow and red rings
        FillCircle(c, cx, cy, r, 0x1A3A8C);
        FillCircle(c, cx, cy, r * 0.66, 0xE8C818);
        FillCircle(c, cx, cy, r * 0.33, 0xC02020);
        break;
    case 10: // American: white star on a blue disc with side bars
    case 16: {
        FillRect(c, int(cx - r), int(cy - r * 0.25), int(2 * r), int(r * 0.5), 0xF0F0F0);
        FillCircle(c, cx, cy, r * 0.7, 0x1A2E6C);
        std::vector<PointF> star;
        for (int i = 0; i < 10; ++i) {
            double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5, rr = (i % 2) ? r * 0.27 : r * 0.68;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        FillPolygon(c, star, 0xF0F0F0);
        break;
    }
    case 17: // Soviet: red star edged white
    {
        std::vector<PointF> star;
        for (int i = 0; i < 10; ++i) {
            double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5, rr = (i % 2) ? r * 0.4 : r;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        FillPolygon(c, star, 0xF0F0F0);
        for (PointF& p : star)
            p = {cx + (p.x - cx) * 0.85, cy + (p.y - cy) * 0.85};
        FillPolygon(c, star, 0xC02020);
        break;
    }
    case 9: // French: blue, white and red rings
        FillCircle(c, cx, cy, r, 0xC02020);
        FillCircle(c, cx, cy, r * 0.66, 0xF0F0F0);
        FillCircle(c, cx, cy, r * 0.33, 0x1A3A8C);
        break;
    case 18: // Italian co-belligerent: green, white and red rings
        FillCircle(c, cx, cy, r, 0x208040);
        FillCircle(c, cx, cy, r * 0.66, 0xF0F0F0);
        FillCircle(c, cx, cy, r * 0.33, 0xC02020);
        break;
    case 7: // Polish: red and white chequer
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                FillRect(c, int(cx - r * 0.7 + i * r * 0.35), int(cy - r * 0.7 + j * r * 0.35),
                         int(r * 0.35) + 1, int(r * 0.35) + 1, ((i + j) % 2) ? 0xF0F0F0 : 0xC02020);
        break;
    default: // British and Commonwealth: blue, white and red rings, yellow edge
        FillCircle(c, cx, cy, r, 0xE8C818);
        FillCircle(c, cx, cy, r * 0.88, 0x1A3A8C);
        FillCircle(c, cx, cy, r * 0.6, 0xF0F0F0);
        FillCircle(c, cx, cy, r * 0.3, 0xC02020);
        break;
    }
}
