// Place icons, target pictures, clouds, roundels, explosions and the
// unknown-raid symbol.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artgen/art_set.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each place type's symbol colour, so types can be told apart at a glance.
uint32_t TypeColour(int t) {
    static const uint32_t k[32] = {0x8A6A4A, 0x6A5A5A, 0x2A6AAA, 0x6A6A2A, 0xAA2A2A, 0x2A7A2A, 0x4A8A4A,
                                   0x9AA0AA, 0x8A8A8A, 0x6A4A2A, 0x3A3A3A, 0x8A3A8A, 0x5A3A1A, 0x4A6A8A,
                                   0xD0A020, 0x5A5A6A, 0x3A5A3A, 0x2A4A6A, 0x4A4A6A, 0x2A8A8A, 0x7A5A2A,
                                   0x2A3A5A, 0x8A2A5A, 0x4A5A6A, 0x9A3A3A, 0x5A4A3A, 0x2A5A7A, 0x7A7A3A,
                                   0x3A6A3A, 0x5A6A2A, 0x6A3A6A, 0x6A6A6A};
    return k[t & 31];
}

// The smallest sheet serves the widest zoom, where places lie closest
// together on the screen: its symbols keep a margin in their cells.
double SymbolRadius(int s) {
    return s * (s <= 16 ? 0.3 : 0.42);
}

// The symbol of one place type in a square of side s.
void PlaceSymbol(Canvas& c, int type, int x, int y, int s) {
    double cx = x + s / 2.0, cy = y + s / 2.0, r = SymbolRadius(s);
    uint32_t col = TypeColour(type), edge = 0x141414;
    switch (type) {
    case 0: // area: hatched ring
        Ring(c, cx, cy, r, std::max(1.0, s * 0.1), col);
        break;
    case 2: // radar site: mast and dish
        FillRect(c, int(cx - s * 0.05), int(cy - r * 0.2), std::max(1, int(s * 0.1)), int(r * 1.2), edge);
        Ring(c, cx, cy - r * 0.35, r * 0.6, std::max(1.0, s * 0.08), col);
        break;
    case 3: // flak: dot with a barrel
        FillCircle(c, cx, cy + r * 0.2, r * 0.55, edge);
        FillCircle(c, cx, cy + r * 0.2, r * 0.42, col);
        Line(c, cx, cy, cx + r * 0.8, cy - r * 0.8, edge, std::max(1.0, s * 0.1));
        break;
    case 4: // headquarters: flag square
        FillRect(c, int(cx - r), int(cy - r), int(2 * r), int(2 * r), edge);
        FillRect(c, int(cx - r + 1), int(cy - r + 1), int(2 * r) - 2, int(2 * r) - 2, col);
        Line(c, cx - r * 0.6, cy + r * 0.7, cx - r * 0.6, cy - r * 0.7, 0xF0F0F0, std::max(1.0, s * 0.06));
        FillRect(c, int(cx - r * 0.6), int(cy - r * 0.7), int(r), int(r * 0.6), 0xF0F0F0);
        break;
    case 5: // airfields: runway cross in a circle
    case 6:
        FillCircle(c, cx, cy, r, edge);
        FillCircle(c, cx, cy, r - std::max(1.0, s * 0.08), col);
        Line(c, cx - r * 0.7, cy + r * 0.4, cx + r * 0.7, cy - r * 0.4, 0xE0E0D0, std::max(1.0, s * 0.1));
        if (type == 5)
            Line(c, cx - r * 0.7, cy - r * 0.4, cx + r * 0.7, cy + r * 0.4, 0xE0E0D0, std::max(1.0, s * 0.1));
        break;
    case 8: // decoy: dashed square
        for (int i = 0; i < 8; i += 2) {
            double a = i / 8.0;
            FillRect(c, int(cx - r + a * 2 * r), int(cy - r), std::max(1, int(r * 0.25)),
                     std::max(1, int(s * 0.08)), col);
            FillRect(c, int(cx - r + a * 2 * r), int(cy + r - 1), std::max(1, int(r * 0.25)),
                     std::max(1, int(s * 0.08)), col);
        }
        break;
    case 9: // oil storage: tanks
    case 10:
    case 12:
        FillCircle(c, cx - r * 0.45, cy + r * 0.2, r * 0.45, edge);
        FillCircle(c, cx - r * 0.45, cy + r * 0.2, r * 0.36, col);
        FillCircle(c, cx + r * 0.45, cy + r * 0.2, r * 0.45, edge);
        FillCircle(c, cx + r * 0.45, cy + r * 0.2, r * 0.36, col);
        if (type != 9) FillRect(c, int(cx - s * 0.06), int(cy - r), std::max(1, int(s * 0.12)), int(r), edge);
        if (type == 12) FillCircle(c, cx, cy - r, r * 0.25, 0xD0D0D0);
        break;
    case 23: // U-boat pen: long low bunker on water
        FillRect(c, int(cx - r), int(cy - r * 0.3), int(2 * r), int(r * 0.9), edge);
        FillRect(c, int(cx - r + 1), int(cy - r * 0.3 + 1), int(2 * r) - 2, int(r * 0.9) - 2, col);
        FillRect(c, int(cx - r), int(cy + r * 0.7), int(2 * r), std::max(1, int(s * 0.1)), 0x2A5A8A);
        break;
    case 24: // V-weapon site: ramp
        Line(c, cx - r, cy + r * 0.7, cx + r, cy - r * 0.7, edge, std::max(1.5, s * 0.16));
        Line(c, cx - r, cy + r * 0.7, cx + r, cy - r * 0.7, col, std::max(1.0, s * 0.08));
        break;
    case 25: // railyard: tracks
        for (int i = -1; i <= 1; ++i)
            FillRect(c, int(cx - r), int(cy + i * r * 0.5), int(2 * r), std::max(1, int(s * 0.08)), col);
        for (int i = -2; i <= 2; ++i)
            FillRect(c, int(cx + i * r * 0.4), int(cy - r * 0.7), 1, int(r * 1.4), edge);
        break;
    case 26: // port: anchor
        Ring(c, cx, cy - r * 0.65, r * 0.25, std::max(1.0, s * 0.07), edge);
        Line(c, cx, cy - r * 0.4, cx, cy + r * 0.8, edge, std::max(1.0, s * 0.1));
        Line(c, cx - r * 0.7, cy + r * 0.3, cx, cy + r * 0.8, edge, std::max(1.0, s * 0.1));
        Line(c, cx + r * 0.7, cy + r * 0.3, cx, cy + r * 0.8, edge, std::max(1.0, s * 0.1));
        break;
    case 29: // troops: the map symbol of a unit
        FillRect(c, int(cx - r), int(cy - r * 0.6), int(2 * r), int(r * 1.2), edge);
        FillRect(c, int(cx - r + 1), int(cy - r * 0.6 + 1), int(2 * r) - 2, int(r * 1.2) - 2, col);
        Line(c, cx - r, cy - r * 0.6, cx + r, cy + r * 0.6, edge, 1);
        Line(c, cx - r, cy + r * 0.6, cx + r, cy - r * 0.6, edge, 1);
        break;
    default: { // factories and industry: saw-tooth roof with a chimney
        FillRect(c, int(cx - r), int(cy - r * 0.1), int(2 * r), int(r * 1.0), edge);
        std::vector<PointF> roof;
        roof.push_back({cx - r, cy - r * 0.1});
        for (int i = 0; i < 3; ++i) {
            roof.push_back({cx - r + i * r * 2 / 3, cy - r * 0.6});
            roof.push_back({cx - r + (i + 1) * r * 2 / 3, cy - r * 0.1});
        }
        FillPolygon(c, roof, edge);
        FillRect(c, int(cx - r + 1), int(cy - r * 0.1 + 1), int(2 * r) - 2, int(r * 1.0) - 2, col);
        FillRect(c, int(cx + r * 0.55), int(cy - r), std::max(1, int(s * 0.1)), int(r * 0.9), edge);
        // A letter marks the industry at the larger sizes.
        if (s >= 55) {
            static const char* codes = "-F--HPS-ADOCFBPSRAECAUV--RP---B-";
            std::string t(1, codes[type & 31]);
            DrawTextCentred(c, int(cx), int(cy + r * 0.05), t, 0xF0F0F0, std::max(1, s / 55));
        }
        break;
    }
    }
}

void DamageMarks(Canvas& c, int state, int x, int y, int s) {
    if (state == 0) return;
    double cx = x + s / 2.0, cy = y + s / 2.0;
    uint32_t fire = state == 1 ? 0xF09020 : 0xE02010;
    int n = state == 1 ? 2 : 4;
    for (int i = 0; i < n; ++i) {
        double a = i * 2.1 + 0.5, d = std::min(s * 0.22, SymbolRadius(s) * 0.7);
        FillCircle(c, cx + std::cos(a) * d, cy + std::sin(a) * d, std::max(1.0, s * 0.1), fire);
    }
    if (state == 2) {
        double k = std::min(s * 0.35, SymbolRadius(s) * 1.05);
        Line(c, cx - k, cy - k, cx + k, cy + k, 0x101010, std::max(1.0, s * 0.07));
        FillCircle(c, cx - s * 0.1, cy - k * 0.9, std::max(1.0, s * 0.12), 0x404040);
    }
}

// Icon type 8 is the attacker's airfield on the 1943/44 map. Dozens lie a
// few miles apart in East Anglia, so at the widest zooms the symbol is a
// small disc that still reads as one colour where fields touch; a field not
// yet in use is an open ring rather than a damaged one.
void AttackerField(Canvas& c, int state, int x, int y, int s) {
    const uint32_t col = 0x2A4A9A, edge = 0x101830, runway = 0xE8E8F0;
    const double cx = x + s / 2.0, cy = y + s / 2.0;
    const double r = s <= 16 ? 2.6 : SymbolRadius(s) * 0.8;
    if (state == 1) {
        Ring(c, cx, cy, r - 0.4, std::max(1.0, s * 0.06), col);
        return;
    }
    FillCircle(c, cx, cy, r, edge);
    FillCircle(c, cx, cy, r - std::max(0.8, s * 0.06), col);
    if (s > 16) {
        Line(c, cx - r * 0.65, cy + r * 0.35, cx + r * 0.65, cy - r * 0.35, runway, std::max(1.0, s * 0.08));
        Line(c, cx - r * 0.65, cy - r * 0.35, cx + r * 0.65, cy + r * 0.35, runway, std::max(1.0, s * 0.08));
    }
    if (state == 2) Line(c, cx - r, cy - r, cx + r, cy + r, 0xE02010, std::max(1.0, s * 0.1));
}

Canvas BuildSheet(int s) {
    const int cols = 12; // four place types a row, three states each
    Canvas c(cols * s, 8 * s, kKey);
    for (int t = 0; t < 32; ++t)
        for (int st = 0; st < 3; ++st) {
            int i = t * 3 + st, x = (i % cols) * s, y = (i / cols) * s;
            if (t == 8) {
                AttackerField(c, st, x, y, s);
                continue;
            }
            PlaceSymbol(c, t, x, y, s);
            DamageMarks(c, st, x, y, s);
        }
    return c;
}

Canvas TargetPicture(int type) {
    static const char* names[31] = {"AREA",   "FAC",  "RADAR", "FLAK", "HQ",   "PRI AF", "SEC AF", "ALUM",
                                    "DECOY",  "OILS", "OILR",  "CHEM", "FUEL", "BBFAC",  "POWER",  "STEEL",
                                    "RUBBER", "AFAC", "EFAC",  "CFAC", "ARM",  "UFAC",   "VFAC",   "UPEN",
                                    "VSITE",  "RAIL", "PORT",  "AVAL", "OVER", "TRP",    "BALK"};
    Canvas c(165, 165, 0);
    VGradient(c, 0, 0, 165, 120, 0x9AB0C0, 0xD8D8C8);
    FillRect(c, 0, 120, 165, 45, 0x6A6A4A);
    Canvas sym(120, 120, kKey);
    PlaceSymbol(sym, type, 0, 0, 120);
    Overlay(c, sym, 22, 8);
    FillRect(c, 0, 140, 165, 25, 0x202020);
    DrawTextCentred(c, 82, 146, names[type], 0xF0E8C8, 2);
    FrameRect(c, 0, 0, 165, 165, 0x303030);
    return c;
}

// A soft cloud: overlapping puffs, lit from above.
void Cloud(Canvas& c, int ox, int oy, int idx) {
    double scale = 0.35 + 0.65 * (idx % 13) / 12.0;
    int puffs = 3 + idx % 5;
    uint32_t seed = uint32_t(idx) * 2654435761u + 12345u;
    auto rnd = [&]() {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < puffs; ++i) {
        double px = ox + 80 + (rnd() - 0.5) * 90 * scale, py = oy + 80 + (rnd() - 0.5) * 50 * scale;
        double r = (20 + rnd() * 26) * scale;
        PaintLayer(c, ox, oy, ox + 160, oy + 160, [&](cairo_t* cr) {
            cairo_rectangle(cr, ox, oy, 160, 160);
            cairo_clip(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, py - r, 0, py + r);
            cairo_pattern_add_color_stop_rgb(g, 0, 0xFA / 255.0, 0xFA / 255.0, 0xFA / 255.0);
            uint32_t low = Mix(0xFAFAFA, 0xB8BCC4, 150);
            cairo_pattern_add_color_stop_rgb(g, 1, ((low >> 16) & 255) / 255.0, ((low >> 8) & 255) / 255.0,
                                             (low & 255) / 255.0);
            cairo_set_source(cr, g);
            cairo_arc(cr, px, py, r, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        });
    }
}

void Explosion(Canvas& c, int ox, int oy, int s, int frame, bool ground) {
    double t = frame / 15.0, cx = ox + s / 2.0, cy = oy + s / 2.0;
    double r = s * 0.45 * std::min(1.0, 0.25 + t * 1.3);
    if (t < 0.55) {
        uint32_t core = Mix(0xFFF0A0, 0xF06010, int(t / 0.55 * 256));
        FillCircle(c, cx, cy, r, Mix(core, 0x802010, 60));
        FillCircle(c, cx, cy, r * 0.6, core);
    } else {
        uint32_t smoke = Mix(0x505050, 0x9A9A9A, int((t - 0.55) / 0.45 * 256));
        for (int i = 0; i < 5; ++i) {
            double a = i * 1.26 + frame * 0.2;
            FillCircle(c, cx + std::cos(a) * r * 0.4,
                       cy + std::sin(a) * r * 0.4 - (ground ? (t - 0.55) * s * 0.3 : 0),
                       r * 0.45 * (1.2 - t * 0.5), smoke);
        }
    }
}

} // namespace

void WriteSymbolArt(ArtContext& ctx) {
    const int sizes[5] = {16, 16, 28, 55, 110};
    const int zooms[5] = {0, 1, 2, 4, 8};
    for (int k = 0; k < 5; ++k)
        SaveArt(ctx, "build" + std::to_string(zooms[k]) + ".bmp", BuildSheet(sizes[k]));
    {
        // One row of 31 pictures, so the sheet holds exactly one cell per target type.
        Canvas out(165 * 31, 165, 0);
        for (int t = 0; t < 31; ++t)
            Blit(out, TargetPicture(t), 0, 0, 165, 165, t * 165, 0);
        SaveArt(ctx, "plaintargets.bmp", out);
    }
    {
        Canvas s(160 * 13, 160 * 3, kKey);
        for (int i = 0; i < 39; ++i)
            Cloud(s, (i % 13) * 160, (i / 13) * 160, i);
        SaveArt(ctx, "clouds8.bmp", s);
    }
    {
        Canvas s(180 * 8, 180 * 3, kKey);
        for (int n = 0; n < 24; ++n)
            DrawRoundel(s, n, (n % 8) * 180 + 90, (n / 8) * 180 + 90, 64);
        SaveArt(ctx, "vel_roundels.bmp", s);
        SaveArt(ctx, "ksv_roundels.bmp", s);
    }
    {
        // Two explosions of 16 frames: an air burst, then a ground hit.
        Canvas s(40 * 16, 40 * 2, kKey);
        for (int k = 0; k < 2; ++k)
            for (int f = 0; f < 16; ++f)
                Explosion(s, f * 40, k * 40, 40, f, k == 1);
        SaveArt(ctx, "explo_8.bmp", s);
        Canvas m(20 * 16, 20, kKey);
        for (int f = 0; f < 16; ++f)
            Explosion(m, f * 20, 0, 20, f, false);
        SaveArt(ctx, "explo_4.bmp", m);
    }
    {
        // Unknown raid: a plot marker with a question mark; cell 0 for the
        // 1943/44 game, cell 1 for the 1940/41 game, then both highlighted.
        Canvas s(32 * 4, 32, kKey);
        const uint32_t cols[4] = {0xC03020, 0xD0A020, 0xF05040, 0xF0D040};
        for (int i = 0; i < 4; ++i) {
            FillCircle(s, i * 32 + 16, 16, 14, 0x141414);
            FillCircle(s, i * 32 + 16, 16, 12, cols[i]);
            DrawTextCentred(s, i * 32 + 16, 9, "?", 0x141414, 2);
        }
        SaveArt(ctx, "paxon_unkraid.bmp", s);
    }
}
