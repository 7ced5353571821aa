// Buttons (five states: normal, hover, pressed, pressed + hover, disabled),
// strip plates, steppers, scroll bar, toggles and small blocks.
#include <cmath>
#include <functional>

#include "tools/artgen/art_set.h"

namespace {

using GlyphFn = std::function<void(Canvas&, int x, int y, int w, int h, uint32_t ink)>;

Canvas Sheet(int cellW, int cellH, int cols, int cells) {
    int rows = (cells + cols - 1) / cols;
    return Canvas(cellW * cols, cellH * rows, kKey);
}
void CellPos(int cellW, int cellH, int cols, int i, int* x, int* y) {
    *x = (i % cols) * cellW;
    *y = (i / cols) * cellH;
}

// One button face in a state; the glyph shifts by a pixel when pressed.
void ButtonFace(Canvas& c, int x, int y, int w, int h, int state, uint32_t face, const GlyphFn& glyph) {
    bool pressed = state == 2 || state == 3, hover = state == 1 || state == 3, disabled = state == 4;
    uint32_t f = disabled  ? Mix(face, 0x808080, 160)
                 : hover   ? Shade(face, 28)
                 : pressed ? Shade(face, -18)
                           : face;
    Bevel(c, x, y, w, h, f, pressed, 1);
    if (hover) FrameRect(c, x, y, w, h, 0xE8D070);
    uint32_t ink = disabled ? Shade(f, 30) : pressed ? 0xF8E8A0 : 0xF0F0F0;
    if (glyph) glyph(c, x + (pressed ? 1 : 0), y + (pressed ? 1 : 0), w, h, ink);
}

void Arrow(Canvas& c, int x, int y, int w, int h, uint32_t ink, int dir) {
    double cx = x + w / 2.0, cy = y + h / 2.0, s = std::min(w, h) * 0.32;
    std::vector<PointF> t;
    if (dir == 0) t = {{cx - s, cy}, {cx + s * 0.6, cy - s}, {cx + s * 0.6, cy + s}}; // left
    if (dir == 1) t = {{cx + s, cy}, {cx - s * 0.6, cy - s}, {cx - s * 0.6, cy + s}}; // right
    if (dir == 2) t = {{cx, cy - s}, {cx - s, cy + s * 0.6}, {cx + s, cy + s * 0.6}}; // up
    if (dir == 3) t = {{cx, cy + s}, {cx - s, cy - s * 0.6}, {cx + s, cy - s * 0.6}}; // down
    FillPolygon(c, t, ink);
}
void Minus(Canvas& c, int x, int y, int w, int h, uint32_t ink) {
    FillRect(c, x + w / 4, y + h / 2 - 1, w / 2, 2, ink);
}
void Plus(Canvas& c, int x, int y, int w, int h, uint32_t ink) {
    Minus(c, x, y, w, h, ink);
    FillRect(c, x + w / 2 - 1, y + h / 4, 2, h / 2, ink);
}

// Twenty-odd distinct pictograms for toggles, tools and strip plates.
void Pictogram(Canvas& c, int n, int x, int y, int w, int h, uint32_t ink) {
    double cx = x + w / 2.0, cy = y + h / 2.0, r = std::min(w, h) * 0.36;
    switch (n % 28) {
    case 0:
        Ring(c, cx - 1, cy - 1, r * 0.8, 1.5, ink);
        Line(c, cx + r * 0.4, cy + r * 0.4, cx + r, cy + r, ink, 2);
        Minus(c, int(cx - r), int(cy - r), int(r * 1.6), int(r * 1.6), ink);
        break;
    case 1:
        Ring(c, cx - 1, cy - 1, r * 0.8, 1.5, ink);
        Line(c, cx + r * 0.4, cy + r * 0.4, cx + r, cy + r, ink, 2);
        Plus(c, int(cx - r), int(cy - r), int(r * 1.6), int(r * 1.6), ink);
        break;
    case 2:
        FillCircle(c, cx - r * 0.4, cy, r * 0.5, ink);
        FillCircle(c, cx + r * 0.3, cy - r * 0.2, r * 0.6, ink);
        FillRect(c, int(cx - r * 0.8), int(cy), int(r * 1.6), int(r * 0.5), ink);
        break; // cloud
    case 3:
        FillRect(c, int(cx - r), int(cy - 1), int(2 * r), 2, ink);
        FillRect(c, int(cx - 1), int(cy - r), 2, int(2 * r), ink);
        FillRect(c, int(cx - r * 0.5), int(cy + r * 0.7), int(r), 2, ink);
        break; // aircraft
    case 4:
        Ring(c, cx, cy, r, 1.5, ink);
        FillCircle(c, cx, cy, r * 0.35, ink);
        break; // target
    case 5:
        Line(c, cx - r, cy + r, cx + r, cy - r, ink, 1.5);
        FillCircle(c, cx - r, cy + r, 1.5, ink);
        FillCircle(c, cx + r, cy - r, 1.5, ink);
        break; // line
    case 6:
        FrameRect(c, int(cx - r), int(cy - r), int(2 * r), int(2 * r), ink);
        break; // box
    case 7:
        Line(c, cx, cy + r, cx, cy - r * 0.3, ink, 1.5);
        Ring(c, cx, cy - r * 0.3, r * 0.7, 1.2, ink);
        break; // radar
    case 8:
        Line(c, cx - r, cy + r, cx + r * 0.6, cy - r, ink, 2);
        FillCircle(c, cx - r * 0.5, cy + r * 0.6, r * 0.4, ink);
        break; // flak
    case 9:
        FillCircle(c, cx, cy, r, ink);
        FillCircle(c, cx + r * 0.4, cy - r * 0.2, r * 0.85, 0x202020);
        break; // night
    case 10:
        Line(c, cx - r * 0.6, cy + r, cx - r * 0.6, cy - r, ink, 1.5);
        FillRect(c, int(cx - r * 0.6), int(cy - r), int(r * 1.4), int(r * 0.8), ink);
        break; // HQ flag
    case 11:
        Line(c, cx - r, cy + r * 0.5, cx + r, cy - r * 0.5, ink, 2);
        Line(c, cx - r, cy - r * 0.5, cx + r, cy + r * 0.5, ink, 2);
        break; // airfield
    case 12:
        FillPolygon(c,
                    {{cx - r, cy + r},
                     {cx - r, cy - r * 0.2},
                     {cx - r * 0.3, cy + r * 0.2},
                     {cx - r * 0.3, cy - r * 0.2},
                     {cx + r * 0.4, cy + r * 0.2},
                     {cx + r * 0.4, cy - r},
                     {cx + r, cy - r},
                     {cx + r, cy + r}},
                    ink);
        break; // factory
    case 13:
        Ring(c, cx, cy, r, 1.0, ink);
        Ring(c, cx, cy, r * 0.5, 1.0, ink);
        break; // range
    case 14:
        for (int i = -1; i <= 1; ++i) {
            Line(c, cx + i * r * 0.6, cy - r, cx + i * r * 0.6, cy + r, ink, 1);
            Line(c, cx - r, cy + i * r * 0.6, cx + r, cy + i * r * 0.6, ink, 1);
        }
        break; // grid
    case 15:
        DrawTextCentred(c, int(cx), int(cy - 3), "AB", ink, 1);
        break; // labels
    case 16:
        FillCircle(c, cx - r * 0.4, cy + r * 0.6, r * 0.35, ink);
        Line(c, cx - r * 0.1, cy + r * 0.6, cx - r * 0.1, cy - r, ink, 1.5);
        Line(c, cx - r * 0.1, cy - r, cx + r * 0.7, cy - r * 0.6, ink, 1.5);
        break; // music
    case 17:
        FillPolygon(c,
                    {{cx - r, cy - r * 0.4},
                     {cx - r * 0.4, cy - r * 0.4},
                     {cx + r * 0.2, cy - r},
                     {cx + r * 0.2, cy + r},
                     {cx - r * 0.4, cy + r * 0.4},
                     {cx - r, cy + r * 0.4}},
                    ink);
        break; // sound
    case 18:
        Arrow(c, x - int(r * 0.4), y, w, h, ink, 1);
        Arrow(c, x + int(r * 0.4), y, w, h, ink, 1);
        break; // speed
    case 19:
        FillRect(c, int(cx - r * 0.6), int(cy - r), int(r * 0.45), int(2 * r), ink);
        FillRect(c, int(cx + r * 0.15), int(cy - r), int(r * 0.45), int(2 * r), ink);
        break; // pause
    case 20:
        FillCircle(c, cx, cy - r * 0.7, 1.5, ink);
        FillRect(c, int(cx - 1), int(cy - r * 0.2), 2, int(r * 1.2), ink);
        break; // info
    case 21:
        FillRect(c, int(cx - r), int(cy - r), int(r), int(2 * r), ink);
        FrameRect(c, int(cx - r), int(cy - r), int(2 * r), int(2 * r), ink);
        break; // mask
    case 22:
        FillCircle(c, cx, cy, r * 0.5, ink);
        for (int i = 0; i < 8; ++i) {
            double a = i * 0.785;
            Line(c, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7, cx + std::cos(a) * r,
                 cy + std::sin(a) * r, ink, 1);
        }
        break; // weather
    case 23:
        Ring(c, cx, cy - r * 0.75, r * 0.22, 1.2, ink);
        Line(c, cx, cy - r * 0.5, cx, cy + r, ink, 1.5);
        Line(c, cx - r * 0.5, cy - r * 0.2, cx + r * 0.5, cy - r * 0.2, ink, 1.2);
        Line(c, cx - r, cy + r * 0.3, cx, cy + r, ink, 1.5);
        Line(c, cx + r, cy + r * 0.3, cx, cy + r, ink, 1.5);
        break; // port: an anchor
    case 24:
        FillCircle(c, cx, cy - r * 0.35, r * 0.6, ink);
        Line(c, cx, cy + r * 0.2, cx + r * 0.3, cy + r, ink, 1);
        break; // balloon on its cable
    case 25:
        FrameRect(c, int(cx - r), int(cy - r * 0.6), int(2 * r), int(r * 1.5), ink);
        Ring(c, cx, cy + r * 0.15, r * 0.45, 1.2, ink);
        FillRect(c, int(cx - r * 0.6), int(cy - r * 0.9), int(r * 0.5), int(r * 0.3) + 1, ink);
        break; // photographs: a camera
    case 26:
        FillRect(c, int(cx), int(cy - 1), int(r), 2, ink);
        FillRect(c, int(cx + r * 0.4), int(cy - r * 0.6), 2, int(r * 1.2), ink);
        for (int i = 1; i <= 3; ++i)
            FillCircle(c, cx - i * r * 0.4, cy, 1.0, ink);
        break; // a straggler trailing behind
    case 27:
        Arrow(c, x - int(r * 0.4), y - int(r * 0.4), w, h, ink, 1);
        Arrow(c, x + int(r * 0.4), y + int(r * 0.4), w, h, ink, 1);
        break; // a unit following another
    default:
        DrawTextCentred(c, int(cx), int(cy - 3), "?", ink, 1);
        break;
    }
}

// The picture of each map toggle (art 116000 + 5 x group): what the button
// shows and what its help says it does.
constexpr int kToggleGlyph[23] = {
    0,  // zoom out
    1,  // zoom in
    4,  // target damage
    3,  // the defender's planes
    3,  // the attacker's planes
    5,  // flight lines
    26, // stragglers
    3,  // (unused)
    8,  // AA guns
    24, // balloons
    11, // the defender's airfields with aircraft
    27, // following units
    25, // target damage on current photos
    11, // the attacker's airfields with squadrons
    11, // airfields
    12, // factories
    23, // ports
    13, // radar ranges
    14, // urban areas
    10, // targeted sites
    2,  // clouds
    17, // sound effects
    16, // music
};

Canvas ButtonSheet(int w, int h, int groups, int cols, uint32_t face,
                   const std::function<GlyphFn(int)>& glyphOf) {
    Canvas s = Sheet(w, h, cols, groups * 5);
    for (int g = 0; g < groups; ++g) {
        GlyphFn gl = glyphOf(g);
        for (int st = 0; st < 5; ++st) {
            int x, y;
            CellPos(w, h, cols, g * 5 + st, &x, &y);
            ButtonFace(s, x, y, w, h, st, face, gl);
        }
    }
    return s;
}

// A round frame on a key background. The centre stays key so that the icon
// drawn under a strip button shows through; the ring's colour and weight
// tell the states apart.
Canvas LampSheet(uint32_t lit) {
    Canvas s(15 * 5, 16, kKey);
    for (int st = 0; st < 5; ++st) {
        double cx = st * 15 + 7.5, cy = 8;
        bool pressed = st == 2 || st == 3, hover = st == 1 || st == 3, disabled = st == 4;
        if (disabled) {
            Ring(s, cx, cy, 6.5, 1.5, 0x707070);
            continue;
        }
        Ring(s, cx, cy, 7.0, 1.2, hover ? 0xF0DC80 : 0x141414);
        Ring(s, cx, cy, 5.9, pressed ? 2.2 : 1.2,
             pressed ? (hover ? Shade(lit, 40) : lit) : (hover ? 0xB0B0B0 : 0x8A8A8A));
    }
    return s;
}

// A label plate; with an icon, the icon sits in the 15 x 16 slot at the left
// that the round button frame surrounds.
Canvas Plate(int w, int h, uint32_t face, uint32_t stripe, int pict) {
    Canvas c(w, h, kKey);
    Bevel(c, 0, 0, w, h, face, false, 1);
    if (pict >= 0) {
        FillCircle(c, 7.5, 8, 5.8, stripe);
        Pictogram(c, pict, 2, 3, 11, 11, 0xF0F0F0);
    }
    return c;
}

} // namespace

void WriteControlArt(ArtContext& ctx) {
    SaveArt(ctx, "radiobutton.bmp", LampSheet(0xF0B030));
    SaveArt(ctx, "radiobuttonbl.bmp", LampSheet(0x50A0F0));
    SaveArt(ctx, "radiobuttongr.bmp", LampSheet(0x50D060));

    const uint32_t face = 0x3C4650;
    {
        // Strip plates: 24 cells, each with its own stripe colour and pictogram.
        Canvas s(148, 16 * 24, kKey);
        for (int i = 0; i < 24; ++i) {
            uint32_t stripe = Mix(0x28323C,
                                  (i % 3 == 0)   ? 0x8C6A2A
                                  : (i % 3 == 1) ? 0x2A5A8C
                                                 : 0x3A7A3A,
                                  120);
            Blit(s, Plate(148, 16, face, stripe, i + 2), 0, 0, 148, 16, 0, i * 16);
        }
        SaveArt(ctx, "radiopanels.bmp", s);
    }
    SaveArt(ctx, "radiopangs.bmp", Plate(120, 16, face, 0x34404C, -1));
    SaveArt(ctx, "radiopangl.bmp", Plate(149, 16, face, 0x34404C, -1));
    {
        // Game buttons: quit, load, save, about.
        Canvas s(120, 64, kKey);
        const int picts[4] = {21, 18, 17, 20};
        for (int i = 0; i < 4; ++i)
            Blit(s, Plate(120, 16, 0x46403A, 0x5A3A2A, picts[i]), 0, 0, 120, 16, 0, i * 16);
        SaveArt(ctx, "radiopanex.bmp", s);
    }
    {
        // Cells 0-4 up arrow, 5-9 down arrow, 10 track, 11-13 thumb middle, top, bottom.
        Canvas s(16, 20 * 14, kKey);
        for (int st = 0; st < 5; ++st) {
            ButtonFace(
                s, 0, st * 20, 16, 20, st, face,
                [](Canvas& c, int x, int y, int w, int h, uint32_t ink) { Arrow(c, x, y, w, h, ink, 2); });
            ButtonFace(
                s, 0, (5 + st) * 20, 16, 20, st, face,
                [](Canvas& c, int x, int y, int w, int h, uint32_t ink) { Arrow(c, x, y, w, h, ink, 3); });
        }
        FillRect(s, 0, 200, 16, 20, 0x1A2026);
        FillRect(s, 7, 200, 2, 20, 0x2C343C);
        FillRect(s, 1, 220, 14, 20, 0x8090A0);
        FillRect(s, 1, 220, 1, 20, 0xB0C0D0);
        FillRect(s, 14, 220, 1, 20, 0x506070);
        for (int y = 226; y < 234; y += 3)
            FillRect(s, 4, y, 8, 1, 0x506070);
        Bevel(s, 1, 240, 14, 20, 0x8090A0, false, 1);
        FillRect(s, 2, 250, 12, 10, 0x8090A0);
        Bevel(s, 1, 260, 14, 20, 0x8090A0, false, 1);
        FillRect(s, 2, 260, 12, 10, 0x8090A0);
        SaveArt(ctx, "scrollbar.bmp", s);
    }
    auto stepGlyph = [](int kind) -> GlyphFn {
        return [kind](Canvas& c, int x, int y, int w, int h, uint32_t ink) {
            if (kind < 4)
                Arrow(c, x, y, w, h, ink, kind);
            else if (kind == 4)
                Minus(c, x, y, w, h, ink);
            else
                Plus(c, x, y, w, h, ink);
        };
    };
    // Steppers: left, right, up, down, minus, plus.
    SaveArt(ctx, "arrowbut.bmp", ButtonSheet(20, 15, 6, 5, face, [&](int g) { return stepGlyph(g); }));
    // Blue steppers: minus at the base, plus three groups on (101265).
    const int blue[6] = {4, 0, 1, 5, 2, 3};
    SaveArt(ctx, "arrowbutbl.bmp",
            ButtonSheet(20, 15, 6, 5, 0x2A4A78, [&](int g) { return stepGlyph(blue[g]); }));
    // Tab size buttons: close the tab, half tab, full tab.
    SaveArt(ctx, "winbut.bmp", ButtonSheet(20, 15, 3, 5, face, [](int g) -> GlyphFn {
                return [g](Canvas& c, int x, int y, int w, int h, uint32_t ink) {
                    int top = g == 0 ? h - 5 : g == 1 ? h / 2 - 1 : 3;
                    FrameRect(c, x + 4, y + top, w - 8, h - 3 - top, ink);
                    FillRect(c, x + 4, y + top, w - 8, 2, ink);
                };
            }));
    // Map toggles: 23 groups of five states; group 0 zoom out, 1 zoom in.
    // Sheets loaded with the engine's default key get a key pixel in the top-left
    // corner, so a key taken from that pixel is magenta as well.
    {
        Canvas s = ButtonSheet(25, 25, 23, 5, face, [](int g) -> GlyphFn {
            return [g](Canvas& c, int x, int y, int w, int h, uint32_t ink) {
                Pictogram(c, kToggleGlyph[g], x, y, w, h, ink);
            };
        });
        s.Set(0, 0, kKey);
        SaveArt(ctx, "pref_but.bmp", s);
        Canvas t = ButtonSheet(25, 25, 6, 5, face, [](int g) -> GlyphFn {
            return [g](Canvas& c, int x, int y, int w, int h, uint32_t ink) {
                Pictogram(c, 10 + g, x, y, w, h, ink);
            };
        });
        t.Set(0, 0, kKey);
        SaveArt(ctx, "toolbut.bmp", t);
    }
    {
        Canvas s(18, 9, kKey);
        Bevel(s, 0, 0, 9, 9, 0x2A2E30, true, 1);
        Bevel(s, 9, 0, 9, 9, 0x60D070, false, 1);
        s.Set(0, 0, kKey);
        SaveArt(ctx, "radioact.bmp", s);
    }
    {
        // Radio activity: quiet to heavy.
        const uint32_t cols[8] = {0x2A2E30, 0x3A6A3A, 0x5AA04A, 0xA0C040,
                                  0xE0C030, 0xE09030, 0xE05030, 0xF02020};
        Canvas s(72, 9, kKey);
        for (int i = 0; i < 8; ++i)
            Bevel(s, i * 9, 0, 9, 9, cols[i], false, 1);
        s.Set(0, 0, kKey);
        SaveArt(ctx, "radio_ac.bmp", s);
    }
    {
        // Start-up menu plates, eleven cells.
        Canvas s(133, 16 * 11, kKey);
        for (int i = 0; i < 11; ++i) {
            // The menu texts start three pixels into the plate: no icon here.
            Canvas plate(133, 16, kKey);
            VGradient(plate, 0, 0, 133, 16, (i % 2) ? 0x4A3A3A : 0x3A4250, 0x22262C);
            FrameRect(plate, 0, 0, 133, 16, 0x707880);
            Blit(s, plate, 0, 0, 133, 16, 0, i * 16);
        }
        SaveArt(ctx, "PAXON_IntroPan.bmp", s);
    }
    // Doctrine pictures 1-4: more aircraft committed with each step.
    for (int g = 0; g < 2; ++g) {
        Canvas s(230, 98 * 4, 0);
        const char* type = g ? "Fw190A" : "Hurricane_I";
        for (int d = 0; d < 4; ++d) {
            VGradient(s, 0, d * 98, 230, 98, 0x5C7896, 0xC8D0D0);
            FrameRect(s, 0, d * 98, 230, 98, 0x202020);
            int n = 1 << d;
            for (int i = 0; i < n; ++i) {
                Canvas v = DrawTopView(LayoutNamed(ctx, type), 40, 40, 45, true, 0.9);
                Overlay(s, v, 10 + (i % 4) * 52, d * 98 + 6 + (i / 4) * 44);
            }
        }
        SaveArt(ctx, g ? "ksv_doctrine.bmp" : "vel_doctrine.bmp", s);
    }
}
