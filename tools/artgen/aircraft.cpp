#include "tools/artgen/aircraft.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Paint {
    uint32_t upper, mottle, lower, glass, mark1, mark2, mark3;
};

Paint PaintOf(const std::string& p) {
    if (p == "raf") return {0x4A5634, 0x735F3E, 0xB8C2A6, 0x9FBCCB, 0x243C8C, 0xF0F0F0, 0xB02020};
    if (p == "rafn") return {0x4A5634, 0x735F3E, 0x1C1C1C, 0x9FBCCB, 0x243C8C, 0xF0F0F0, 0xB02020};
    if (p == "lw") return {0x5E6662, 0x74797A, 0x9FB2BF, 0x9FBCCB, 0x151515, 0xF0F0F0, 0x151515};
    if (p == "lwn") return {0x8E969A, 0x60686A, 0xA8B4BC, 0x9FBCCB, 0x151515, 0xF0F0F0, 0x151515};
    if (p == "it") return {0xB39A62, 0x5E6840, 0xA8AFA8, 0x9FBCCB, 0xF0F0F0, 0x151515, 0xF0F0F0};
    if (p == "usod") return {0x5B5B3A, 0x53532F, 0x8C9290, 0x9FBCCB, 0x243C8C, 0xF0F0F0, 0x243C8C};
    return {0xB8BEC3, 0xA6ACB1, 0xB8BEC3, 0x7F9FB3, 0x243C8C, 0xF0F0F0, 0x243C8C};  // usnm
}

// Shapes in metres: u across (right wing positive), v forward.
using Shape = std::vector<PointF>;

Shape Mirror(const std::vector<PointF>& half) {
    Shape s(half.begin(), half.end());
    for (auto it = half.rbegin(); it != half.rend(); ++it) s.push_back({-it->x, it->y});
    return s;
}

struct TopParts {
    Shape fuselage, wingL, wingR, tail;
    std::vector<Shape> nacelles, booms, fins, props;
    Shape canopy;
    std::vector<PointF> markAt;
    double markR = 0;
};

TopParts BuildTop(const AircraftLayout& a) {
    TopParts t;
    const double S = a.span, L = a.length;
    const bool bomber = a.role == "b";
    const bool boom = a.tail == "boom";
    const double fw = std::max(0.9, L * (bomber ? 0.12 : 0.10));
    const double nose = L / 2, tailEnd = -L / 2;
    double fusTail = boom ? -L * 0.10 : tailEnd;
    t.fuselage = Mirror({{0, nose}, {fw * 0.35, nose - 0.04 * L}, {fw * 0.5, nose - 0.18 * L}, {fw * 0.5, 0.0},
                         {fw * 0.28, fusTail + 0.12 * L}, {0.12, fusTail}});

    const bool tailless = a.wing == "tailless";
    double root = tailless ? L * 0.55 : std::clamp(S * 0.19, L * 0.16, L * 0.33);
    double le = tailless ? L * 0.12 : (bomber ? L * 0.16 : L * 0.13);  // leading edge at the root
    double half = S / 2;
    Shape wing;
    double markV = le - root * 0.45;  // the roundels sit mid-chord at 70 per cent of the half span
    if (a.wing == "ellipse") {
        for (int i = 0; i <= 12; ++i) {
            double f = i / 12.0, u = half * f, c = root * std::sqrt(std::max(0.0, 1 - f * f));
            wing.push_back({u, le - (root - c) * 0.25});
        }
        for (int i = 12; i >= 0; --i) {
            double f = i / 12.0, u = half * f, c = root * std::sqrt(std::max(0.0, 1 - f * f));
            wing.push_back({u, le - (root - c) * 0.25 - c});
        }
    } else {
        double tip = root * (a.wing == "straight" ? 0.72 : a.wing == "biplane" ? 1.0 : 0.45);
        double sweep = a.wing == "swept" ? half * 0.33 : tailless ? half * 0.45 : (tip < root ? (root - tip) * 0.3 : 0);
        wing = {{0, le}, {half, le - sweep}, {half, le - sweep - tip}, {0, le - root}};
        markV = le - sweep * 0.7 - (root + (tip - root) * 0.7) * 0.5;
    }
    t.wingR = wing;
    for (const PointF& p : wing) t.wingL.push_back({-p.x, p.y});

    if (!tailless) {
        double ts = std::min(S * 0.36, L * 0.45), tc = L * 0.11, tv = tailEnd + 0.02 * L;
        if (boom) ts = S * 0.36;
        t.tail = Mirror({{0, tv + tc}, {ts / 2, tv + tc * 0.6}, {ts / 2, tv}, {0, tv - 0.01}});
        if (a.tail == "twin" || boom) {
            for (int s = -1; s <= 1; s += 2)
                t.fins.push_back({{s * ts / 2 - 0.15, tv + tc * 0.9}, {s * ts / 2 + 0.15, tv + tc * 0.9},
                                  {s * ts / 2 + 0.15, tv - 0.2}, {s * ts / 2 - 0.15, tv - 0.2}});
        }
    }

    std::vector<double> eu;
    if (a.engines == 2) eu = {S * 0.17, -S * 0.17};
    if (a.engines == 4) eu = {S * 0.14, -S * 0.14, S * 0.29, -S * 0.29};
    if (a.power == "jet" && a.engines == 2 && S < 15) eu = {S * 0.22, -S * 0.22};
    double nl = L * (a.power == "jet" ? 0.30 : 0.24), nw = std::max(0.8, S * (a.engines == 4 ? 0.045 : 0.06));
    for (double u : eu) {
        // Nacelles stand out ahead of the leading edge and end near the trailing edge.
        double front = le + nl * 0.35, back = std::max(front - nl, le - root * 0.95);
        t.nacelles.push_back({{u - nw / 2, front - 0.1}, {u, front + 0.2}, {u + nw / 2, front - 0.1},
                              {u + nw / 2, back}, {u - nw / 2, back}});
        if (a.power == "prop") t.props.push_back({{u - nw * 1.4, front + 0.25}, {u + nw * 1.4, front + 0.25}});
        if (boom) {
            double bw = nw * 0.7;
            t.booms.push_back({{u - bw / 2, back}, {u + bw / 2, back}, {u + bw / 2, tailEnd + 0.05 * L},
                               {u - bw / 2, tailEnd + 0.05 * L}});
        }
    }
    if (a.power == "jet" && a.engines == 1) {
        double w2 = fw * 0.45;
        t.nacelles.push_back({{-w2, le}, {w2, le}, {w2, tailEnd + 0.3 * L}, {-w2, tailEnd + 0.3 * L}});
    }
    if (a.power == "prop" && (a.engines == 1 || boom)) {
        double pd = std::min(S * 0.3, 3.4) / 2;
        t.props.push_back({{-pd, nose + 0.15}, {pd, nose + 0.15}});
    }
    double cv = bomber ? nose - 0.05 * L : le + 0.05 * L;
    double cw = fw * 0.3, cl = bomber ? 0.12 * L : 0.14 * L;
    t.canopy = Mirror({{0, cv + cl * 0.5}, {cw, cv + cl * 0.2}, {cw, cv - cl * 0.5}, {0, cv - cl * 0.6}});
    t.markR = std::clamp(S * 0.045, 0.45, 1.4);
    t.markAt = {{half * 0.7, markV}, {-half * 0.7, markV}};
    return t;
}

struct Xform {
    double cx, cy, sc, ca, sa;
    PointF operator()(PointF p) const {
        double x = p.x, y = -p.y;
        return {cx + (x * ca - y * sa) * sc, cy + (x * sa + y * ca) * sc};
    }
    Shape operator()(const Shape& s) const {
        Shape o;
        for (const PointF& p : s) o.push_back((*this)(p));
        return o;
    }
};

void FillShape(Canvas& c, const Xform& x, const Shape& s, uint32_t col) {
    if (s.size() >= 3) FillPolygon(c, x(s), col);
}

void DrawMark(Canvas& c, const AircraftLayout& a, const Paint& p, double x, double y, double r) {
    if (r < 1.2) {
        c.Set(int(x), int(y), p.mark1);
        return;
    }
    if (a.paint == "lw" || a.paint == "lwn") {
        FillRect(c, int(x - r), int(y - r * 0.3), int(2 * r), std::max(1, int(r * 0.6)), p.mark1);
        FillRect(c, int(x - r * 0.3), int(y - r), std::max(1, int(r * 0.6)), int(2 * r), p.mark1);
    } else if (a.paint == "it") {
        FillCircle(c, x, y, r, p.mark2);
        FillCircle(c, x, y, r * 0.5, p.mark1);
    } else if (a.paint == "usod" || a.paint == "usnm") {
        FillCircle(c, x, y, r, p.mark1);
        FillCircle(c, x, y, r * 0.55, p.mark2);
    } else {
        FillCircle(c, x, y, r, p.mark1);
        if (a.paint == "raf") FillCircle(c, x, y, r * 0.66, p.mark2);
        FillCircle(c, x, y, r * 0.36, p.mark3);
    }
}

// The top view's outline colour keeps the silhouette readable on any map.
constexpr uint32_t kEdge = 0x202020;

void DrawTopParts(Canvas& c, const AircraftLayout& a, const TopParts& t, const Xform& x) {
    Paint p = PaintOf(a.paint);
    uint32_t body = p.upper, wing = Mix(p.upper, p.mottle, 110);
    // Outline pass: every part grown by one pixel in the edge colour.
    auto outline = [&](const Shape& s) {
        if (s.size() < 3) return;
        Shape o = x(s);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                Shape m = o;
                for (PointF& q : m) q = {q.x + dx, q.y + dy};
                FillPolygon(c, m, kEdge);
            }
    };
    outline(t.wingL);
    outline(t.wingR);
    outline(t.tail);
    outline(t.fuselage);
    for (const auto& s : t.nacelles) outline(s);
    for (const auto& s : t.booms) outline(s);
    FillShape(c, x, t.wingL, wing);
    FillShape(c, x, t.wingR, wing);
    FillShape(c, x, t.tail, wing);
    for (const auto& s : t.booms) FillShape(c, x, s, body);
    FillShape(c, x, t.fuselage, body);
    for (const auto& s : t.nacelles) FillShape(c, x, s, Shade(body, -18));
    for (const auto& s : t.fins) FillShape(c, x, s, Shade(body, -40));
    FillShape(c, x, t.canopy, p.glass);
    for (const auto& s : t.props) {
        PointF a0 = x(s[0]), a1 = x(s[1]);
        Line(c, a0.x, a0.y, a1.x, a1.y, 0x505050, 1.0);
    }
    for (const PointF& m : t.markAt) {
        PointF q = x(m);
        DrawMark(c, a, p, q.x, q.y, t.markR * x.sc);
    }
}

}  // namespace

bool LoadAircraftTable(const std::string& path, std::vector<AircraftLayout>* out, std::string* err) {
    std::ifstream in(path);
    if (!in) {
        *err = "cannot open " + path;
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        AircraftLayout a;
        if (!(ls >> a.sheet >> a.picture >> a.span >> a.length >> a.engines >> a.wing >> a.tail >> a.power >> a.paint >>
              a.role >> a.name) ||
            a.picture < 1 || a.picture > 199 || a.span < 3 || a.span > 60 || a.length < 3 || a.length > 40 ||
            a.engines < 0 || a.engines > 4) {
            *err = path + ":" + std::to_string(n) + ": bad aircraft line";
            return false;
        }
        out->push_back(a);
    }
    return true;
}

Canvas DrawTopView(const AircraftLayout& a, int w, int h, double headingDeg, bool keyed, double fill) {
    Canvas c(w, h, keyed ? kKey : 0xD9DCCF);
    if (!keyed) {
        VGradient(c, 0, 0, w, h, 0xE4E6DA, 0xC9CDBE);
        FrameRect(c, 0, 0, w, h, 0x8A8F80);
    }
    TopParts t = BuildTop(a);
    double ang = headingDeg * kPi / 180.0;
    // Size from the rotated bounding box so every heading fits its cell.
    double ca = std::fabs(std::cos(ang)), sa = std::fabs(std::sin(ang));
    double bw = a.span * ca + a.length * sa, bh = a.span * sa + a.length * ca;
    double sc = std::min((w - 4) * fill / bw, (h - 4) * fill / bh);
    Xform x{w / 2.0, h / 2.0, sc, std::cos(ang), std::sin(ang)};
    DrawTopParts(c, a, t, x);
    return c;
}

Canvas DrawSideView(const AircraftLayout& a, int w, int h) {
    Canvas c(w, h, 0);
    VGradient(c, 0, 0, w, h, 0xAFC6D6, 0xDCE4E4);
    FrameRect(c, 0, 0, w, h, 0x7B8C96);
    Paint p = PaintOf(a.paint);
    const double L = a.length;
    const bool bomber = a.role == "b";
    const double sc = std::min((w - 12) / L, (h - 10) / (L * 0.42));
    const double x0 = w / 2.0 + L * sc / 2;  // nose at the right
    const double yAxis = h * 0.55;
    auto X = [&](double f) { return x0 - f * L * sc; };  // f = 0 nose .. 1 tail
    double fd = L * (bomber ? 0.15 : 0.13) * sc;
    bool tailless = a.wing == "tailless", boom = a.tail == "boom";
    uint32_t lower = p.lower, upper = p.upper;

    // Fin and rudder.
    double finH = L * (tailless ? 0.22 : 0.19) * sc;
    double finX = tailless ? X(0.95) : X(1.0);
    Shape fin = {{finX, yAxis - fd * 0.2}, {finX + L * 0.02 * sc, yAxis - fd * 0.2 - finH},
                 {finX + L * 0.10 * sc, yAxis - fd * 0.2 - finH * 0.85}, {finX + L * 0.17 * sc, yAxis - fd * 0.3}};
    if (a.tail == "twin" || boom) {
        Shape fin2 = fin;
        for (PointF& q : fin2) q.x += 3;
        FillPolygon(c, fin2, Shade(upper, -30));
    }
    // Fuselage (a pod for twin-boom types, with the boom behind it).
    double tailF = boom ? 0.55 : 1.0;
    Shape fus;
    for (int i = 0; i <= 20; ++i) {
        double f = i / 20.0 * tailF;
        double g = f / tailF;
        double d = fd * (g < 0.25 ? std::sqrt(g / 0.25) : 1.0 - 0.75 * std::pow((g - 0.25) / 0.75, 1.3));
        fus.push_back({X(f), yAxis - d * 0.5});
    }
    for (int i = 20; i >= 0; --i) {
        double f = i / 20.0 * tailF;
        double g = f / tailF;
        double d = fd * (g < 0.25 ? std::sqrt(g / 0.25) : 1.0 - 0.75 * std::pow((g - 0.25) / 0.75, 1.3));
        fus.push_back({X(f), yAxis + d * 0.5});
    }
    if (boom) FillRect(c, int(X(1.0)), int(yAxis - fd * 0.15), int(X(0.3) - X(1.0)), std::max(2, int(fd * 0.3)), upper);
    if (!tailless) {
        // Tailplane seen edge-on.
        FillRect(c, int(X(1.0)), int(yAxis - fd * 0.25), int(L * 0.14 * sc), std::max(2, int(fd * 0.12)),
                 Shade(upper, -20));
    }
    FillPolygon(c, fin, upper);
    FillPolygon(c, fus, upper);
    // Lower half in the under colour.
    for (int y = int(yAxis + fd * 0.1); y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t q = c.Get(x, y);
            if (q == upper) c.Set(x, y, lower);
        }
    // Wing section.
    double wingY = yAxis + (a.wing == "gull" ? fd * 0.35 : bomber ? 0.0 : fd * 0.25);
    double root = std::clamp(a.span * 0.19, L * 0.16, L * 0.33) / L;
    if (tailless) root = 0.55;
    double wle = bomber ? 0.34 : 0.37;
    FillRect(c, int(X(wle + root)), int(wingY - 1), int(root * L * sc), std::max(2, int(fd * 0.16)), Shade(upper, -25));
    if (a.wing == "biplane") {
        FillRect(c, int(X(wle + root - 0.04)), int(yAxis - fd * 1.1), int(root * L * sc), 2, Shade(upper, -25));
        Line(c, X(wle + 0.05), yAxis - fd * 1.1, X(wle + 0.07), wingY, 0x303030, 1.0);
        Line(c, X(wle + root - 0.05), yAxis - fd * 1.1, X(wle + root - 0.03), wingY, 0x303030, 1.0);
    }
    // Engines: nacelles under the wing, jet pods, and propellers.
    if (a.engines >= 2) {
        double nf = wle - 0.10, nl = (a.power == "jet") ? 0.30 : 0.24;
        Shape nac = {{X(nf), wingY - fd * 0.2}, {X(nf + nl), wingY - fd * 0.15}, {X(nf + nl), wingY + fd * 0.35},
                     {X(nf), wingY + fd * 0.4}};
        if (a.power == "jet") {
            for (PointF& q : nac) q.y += fd * 0.25;
        }
        FillPolygon(c, nac, Shade(lower, -25));
        if (a.power == "prop") Line(c, X(nf) + 1, wingY - fd * 0.8, X(nf) + 1, wingY + fd * 0.9, 0x404040, 1.0);
    }
    if (a.power == "jet" && a.engines == 1)
        FillRect(c, int(X(0.75)), int(yAxis - fd * 0.9), int(L * 0.3 * sc), std::max(2, int(fd * 0.4)), 0x505050);
    if (a.power == "prop" && (a.engines == 1 || boom))
        Line(c, X(0) + 1, yAxis - fd * 1.0, X(0) + 1, yAxis + fd * 1.0, 0x404040, 1.0);
    // Canopy or glazed nose.
    if (bomber) {
        Shape nose = {{X(0.0), yAxis}, {X(0.07), yAxis - fd * 0.45}, {X(0.07), yAxis + fd * 0.2}};
        FillPolygon(c, nose, p.glass);
        FillPolygon(c, {{X(0.14), yAxis - fd * 0.5}, {X(0.2), yAxis - fd * 0.72}, {X(0.27), yAxis - fd * 0.5}}, p.glass);
    } else {
        double cf = boom ? 0.18 : (a.engines == 2 ? 0.25 : 0.33);
        FillPolygon(c, {{X(cf - 0.05), yAxis - fd * 0.5}, {X(cf + 0.02), yAxis - fd * 0.85},
                        {X(cf + 0.12), yAxis - fd * 0.8}, {X(cf + 0.16), yAxis - fd * 0.5}},
                    p.glass);
    }
    // National marking on the fuselage side.
    double mr = std::max(1.5, fd * 0.32);
    DrawMark(c, a, p, X(0.62 * tailF), yAxis, mr);
    return c;
}
