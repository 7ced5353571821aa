#include "tools/artgen/aircraft.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "tools/common/text_lines.h"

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
    return {0xB8BEC3, 0xA6ACB1, 0xB8BEC3, 0x7F9FB3, 0x243C8C, 0xF0F0F0, 0x243C8C}; // usnm
}

// Shapes in metres: u across (right wing positive), v forward.
using Shape = std::vector<PointF>;

Shape Mirror(const std::vector<PointF>& half) {
    Shape s(half.begin(), half.end());
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        s.push_back({-it->x, it->y});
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
    t.fuselage = Mirror({{0, nose},
                         {fw * 0.35, nose - 0.04 * L},
                         {fw * 0.5, nose - 0.18 * L},
                         {fw * 0.5, 0.0},
                         {fw * 0.28, fusTail + 0.12 * L},
                         {0.12, fusTail}});

    const bool tailless = a.wing == "tailless";
    double root = tailless ? L * 0.55 : std::clamp(S * 0.19, L * 0.16, L * 0.33);
    double le = tailless ? L * 0.12 : (bomber ? L * 0.16 : L * 0.13); // leading edge at the root
    double half = S / 2;
    Shape wing;
    double markV = le - root * 0.45; // the roundels sit mid-chord at 70 per cent of the half span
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
        double sweep = a.wing == "swept" ? half * 0.33
                       : tailless        ? half * 0.45
                                         : (tip < root ? (root - tip) * 0.3 : 0);
        wing = {{0, le}, {half, le - sweep}, {half, le - sweep - tip}, {0, le - root}};
        markV = le - sweep * 0.7 - (root + (tip - root) * 0.7) * 0.5;
    }
    t.wingR = wing;
    for (const PointF& p : wing)
        t.wingL.push_back({-p.x, p.y});

    if (!tailless) {
        double ts = std::min(S * 0.36, L * 0.45), tc = L * 0.11, tv = tailEnd + 0.02 * L;
        if (boom) ts = S * 0.36;
        t.tail = Mirror({{0, tv + tc}, {ts / 2, tv + tc * 0.6}, {ts / 2, tv}, {0, tv - 0.01}});
        if (a.tail == "twin" || boom) {
            for (int s = -1; s <= 1; s += 2)
                t.fins.push_back({{s * ts / 2 - 0.15, tv + tc * 0.9},
                                  {s * ts / 2 + 0.15, tv + tc * 0.9},
                                  {s * ts / 2 + 0.15, tv - 0.2},
                                  {s * ts / 2 - 0.15, tv - 0.2}});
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
        t.nacelles.push_back({{u - nw / 2, front - 0.1},
                              {u, front + 0.2},
                              {u + nw / 2, front - 0.1},
                              {u + nw / 2, back},
                              {u - nw / 2, back}});
        if (a.power == "prop")
            t.props.push_back({{u - nw * 1.4, front + 0.25}, {u + nw * 1.4, front + 0.25}});
        if (boom) {
            double bw = nw * 0.7;
            t.booms.push_back({{u - bw / 2, back},
                               {u + bw / 2, back},
                               {u + bw / 2, tailEnd + 0.05 * L},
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
        for (const PointF& p : s)
            o.push_back((*this)(p));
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
                for (PointF& q : m)
                    q = {q.x + dx, q.y + dy};
                FillPolygon(c, m, kEdge);
            }
    };
    outline(t.wingL);
    outline(t.wingR);
    outline(t.tail);
    outline(t.fuselage);
    for (const auto& s : t.nacelles)
        outline(s);
    for (const auto& s : t.booms)
        outline(s);
    FillShape(c, x, t.wingL, wing);
    FillShape(c, x, t.wingR, wing);
    FillShape(c, x, t.tail, wing);
    for (const auto& s : t.booms)
        FillShape(c, x, s, body);
    FillShape(c, x, t.fuselage, body);
    for (const auto& s : t.nacelles)
        FillShape(c, x, s, Shade(body, -18));
    for (const auto& s : t.fins)
        FillShape(c, x, s, Shade(body, -40));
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

// The words each column of the layout table may hold; any other would fall
// through to a default drawing without a word.
bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// Empty when the words of a layout are known, else the first that is not.
std::string UnknownWord(const AircraftLayout& a) {
    if (!OneOf(a.sheet, {"vel_ai", "vel_ax", "ksv_ai", "ksv_ax"})) return "sheet " + a.sheet;
    if (!OneOf(a.wing, {"straight", "ellipse", "taper", "swept", "gull", "biplane", "tailless"}))
        return "wing " + a.wing;
    if (!OneOf(a.tail, {"single", "twin", "boom"})) return "tail " + a.tail;
    if (!OneOf(a.power, {"prop", "jet", "rocket"})) return "power " + a.power;
    if (!OneOf(a.paint, {"raf", "rafn", "it", "usod", "usnm", "lw", "lwn"})) return "paint " + a.paint;
    if (!OneOf(a.role, {"f", "t", "b"})) return "role " + a.role;
    if (!OneOf(a.cowl, {"none", "radial", "inline"})) return "cowl " + a.cowl;
    if (!OneOf(a.wingpos, {"low", "mid", "high"})) return "wing position " + a.wingpos;
    return "";
}

} // namespace

bool LoadAircraftTable(const std::string& path, std::vector<AircraftLayout>* out, std::string* err) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, &lines)) {
        *err = "cannot open " + path;
        return false;
    }
    int n = 0;
    for (const std::string& line : lines) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        AircraftLayout a;
        if (!(ls >> a.sheet >> a.picture >> a.span >> a.length >> a.engines >> a.wing >> a.tail >> a.power >>
              a.paint >> a.role >> a.cowl >> a.wingpos >> a.name) ||
            a.picture < 1 || a.picture > 199 || a.span < 3 || a.span > 60 || a.length < 3 || a.length > 40 ||
            a.engines < 0 || a.engines > 4) {
            *err = path + ":" + std::to_string(n) + ": bad aircraft line";
            return false;
        }
        if (std::string word = UnknownWord(a); !word.empty()) {
            *err = path + ":" + std::to_string(n) + ": unknown " + word;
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
    Paint p = PaintOf(a.paint);
    const double L = a.length;
    const bool bomber = a.role == "b", tailless = a.wing == "tailless", boom = a.tail == "boom";
    // Types shorter than 14 m share one scale, so fighters look smaller than bombers.
    const double sc = std::min((w - 14) / std::max(L, 14.0), (h - 8) / (L * 0.42));
    const double x0 = w / 2.0 + L * sc / 2;             // nose at the right
    auto X = [&](double f) { return x0 - f * L * sc; }; // f = 0 nose .. 1 tail
    const double fd = std::max(1.0, L * (bomber ? 0.14 : 0.12)) * sc;
    const double yc = h * 0.56;
    const double tailF = boom ? 0.55 : (tailless ? 0.85 : 1.0);
    auto centre = [&](double f) { return yc - fd * 0.22 * std::max(0.0, (f / tailF - 0.5) * 2); };
    auto depth = [&](double f) {
        double g = f / tailF;
        double nose = a.cowl == "radial" ? 0.85 : bomber ? 0.55 : a.cowl == "inline" ? 0.3 : 0.45;
        if (g < 0.22) return fd * (nose + (1 - nose) * std::sqrt(g / 0.22));
        return fd * (1.0 - 0.78 * std::pow((g - 0.22) / 0.78, 1.2));
    };
    Canvas art(w, h, kKey);
    uint32_t upper = p.upper, lower = p.lower, dark = Shade(p.upper, -35);

    // Fin and rudder, behind the fuselage; twin fins show as a pair.
    double finH = L * (bomber ? 0.2 : 0.17) * sc, fx = X(tailF), fy = centre(tailF) - depth(tailF) * 0.3;
    double fl = L * (a.tail == "twin" ? 0.10 : 0.16) * sc;
    std::vector<PointF> fin;
    if (a.wing == "ellipse" || a.tail == "twin") {
        for (int i = 0; i <= 12; ++i) {
            double t = kPi * i / 12;
            fin.push_back({fx + fl * 0.5 - std::cos(t) * fl * 0.5, fy - std::sin(t) * finH});
        }
    } else {
        fin = {{fx, fy}, {fx + fl * 0.1, fy - finH}, {fx + fl * 0.55, fy - finH}, {fx + fl, fy}};
    }
    if (a.tail == "twin" || boom) {
        std::vector<PointF> back = fin;
        for (PointF& q : back)
            q.x += std::max(2.0, fl * 0.3);
        FillPolygon(art, back, dark);
    }
    FillPolygon(art, fin, upper);
    if (boom)
        FillRect(art, int(X(1.0)), int(yc - fd * 0.3), int(X(0.35) - X(1.0)), std::max(2, int(fd * 0.3)),
                 upper);

    // Fuselage, upper colour above the centre line and under colour below.
    std::vector<PointF> top, bottom;
    for (int i = 0; i <= 24; ++i) {
        double f = tailF * i / 24.0;
        top.push_back({X(f), centre(f) - depth(f) * 0.5});
        bottom.push_back({X(f), centre(f) + depth(f) * 0.5});
    }
    std::vector<PointF> hull = top;
    hull.insert(hull.end(), bottom.rbegin(), bottom.rend());
    FillPolygon(art, hull, upper);
    std::vector<PointF> belly;
    for (int i = 0; i <= 24; ++i)
        belly.push_back({X(tailF * i / 24.0), centre(tailF * i / 24.0) + depth(tailF * i / 24.0) * 0.1});
    belly.insert(belly.end(), bottom.rbegin(), bottom.rend());
    FillPolygon(art, belly, lower);
    if (!tailless) {
        FillRect(art, int(X(1.0) - 1), int(centre(1.0) - 1), int(L * 0.13 * sc), std::max(2, int(fd * 0.14)),
                 dark);
    }

    // Wing section at its height on the fuselage, and the engines on it.
    double root = tailless ? 0.5 : std::clamp(a.span * 0.19, L * 0.16, L * 0.33) / L;
    double wle = tailless ? 0.3 : bomber ? 0.3 : (a.engines >= 2 ? 0.28 : 0.33);
    double wy = a.wingpos == "high"  ? centre(wle) - depth(wle) * 0.38
                : a.wingpos == "mid" ? centre(wle) + depth(wle) * 0.05
                                     : centre(wle) + depth(wle) * 0.38;
    if (a.wing == "gull") wy = centre(wle) + depth(wle) * 0.5;
    double wt = std::max(2.0, root * L * sc * 0.12);
    std::vector<PointF> aerofoil = {
        {X(wle), wy},        {X(wle + 0.03), wy - wt * 0.6},       {X(wle + root * 0.4), wy - wt * 0.6},
        {X(wle + root), wy}, {X(wle + root * 0.4), wy + wt * 0.4}, {X(wle + 0.03), wy + wt * 0.4}};
    FillPolygon(art, aerofoil, Shade(lower, -30));
    if (a.wing == "biplane") {
        double uy = centre(wle) - depth(wle) * 1.05;
        FillRect(art, int(X(wle + root - 0.02)), int(uy - 1), int(root * L * sc), 3, Shade(upper, -10));
        Line(art, X(wle + 0.06), uy, X(wle + 0.08), wy, 0x303030, 1.0);
        Line(art, X(wle + root - 0.06), uy, X(wle + root - 0.04), wy, 0x303030, 1.0);
    }
    double propR = std::min(L * 0.17, 1.8) * sc;
    if (a.engines >= 2 && a.power != "jet") {
        double nf = wle - 0.12, nb = wle + root * 0.75, nd = fd * (a.engines == 4 ? 0.45 : 0.55);
        double ny = wy;
        std::vector<PointF> nac = {{X(nf), ny - nd * (a.cowl == "radial" ? 0.45 : 0.3)},
                                   {X(nf + 0.05), ny - nd * 0.5},
                                   {X(nb), ny - nd * 0.2},
                                   {X(nb), ny + nd * 0.2},
                                   {X(nf + 0.05), ny + nd * 0.5},
                                   {X(nf), ny + nd * (a.cowl == "radial" ? 0.45 : 0.3)}};
        FillPolygon(art, nac, Shade(upper, -15));
        Line(art, X(nf) + 1, ny - propR, X(nf) + 1, ny + propR, 0x404040, 1.0);
    }
    if (a.power == "jet" && a.engines >= 2) {
        double nf = wle - 0.08, nb = wle + root * 0.9, ny = wy + fd * 0.35;
        FillPolygon(art,
                    {{X(nf), ny - fd * 0.22},
                     {X(nb), ny - fd * 0.15},
                     {X(nb), ny + fd * 0.15},
                     {X(nf), ny + fd * 0.22}},
                    0x505050);
        FillRect(art, int(X(nf)) - 1, int(ny - fd * 0.15), 2, std::max(2, int(fd * 0.3)), 0x202020);
    }
    if (a.power == "jet" && a.engines == 1) {
        double ty = centre(0.5) - depth(0.5) * 0.5;
        FillPolygon(art, {{X(0.45), ty}, {X(0.47), ty - fd * 0.4}, {X(0.8), ty - fd * 0.35}, {X(0.82), ty}},
                    0x505050);
    }
    if (a.power == "prop" && (a.engines == 1 || boom)) {
        FillCircle(art, X(0) + 1, centre(0), std::max(1.5, fd * 0.12), 0x303030);
        Line(art, X(0) + 1, centre(0) - propR, X(0) + 1, centre(0) + propR, 0x404040, 1.0);
    }
    if (a.cowl == "radial" && a.engines == 1)
        FillRect(art, int(X(0.06)), int(centre(0.06) - depth(0.06) * 0.5), 2, int(depth(0.06)),
                 Shade(upper, -45));

    // Glazing: glazed noses and turrets for bombers, canopies for fighters.
    if (bomber) {
        std::vector<PointF> nose;
        for (int i = 0; i <= 8; ++i) {
            double f = 0.1 * i / 8;
            nose.push_back({X(f), centre(f) - depth(f) * 0.5});
        }
        nose.push_back({X(0.1), centre(0.1)});
        nose.push_back({X(0.0), centre(0.0)});
        FillPolygon(art, nose, p.glass);
        double cf = 0.16;
        FillPolygon(art,
                    {{X(cf), centre(cf) - depth(cf) * 0.5},
                     {X(cf + 0.03), centre(cf) - depth(cf) * 0.78},
                     {X(cf + 0.1), centre(cf) - depth(cf) * 0.75},
                     {X(cf + 0.12), centre(cf) - depth(cf) * 0.5}},
                    p.glass);
        FillCircle(art, X(0.45), centre(0.45) - depth(0.45) * 0.5, std::max(1.5, fd * 0.18), p.glass);
    } else {
        double cf = boom ? 0.12 : a.engines >= 2 ? 0.22 : (a.power == "jet" ? 0.3 : 0.38);
        if (tailless) cf = 0.25;
        double cl = (a.engines >= 2 && !boom) ? 0.18 : 0.13;
        double ty = centre(cf) - depth(cf) * 0.5;
        std::vector<PointF> can;
        for (int i = 0; i <= 10; ++i) {
            double t = kPi * i / 10;
            can.push_back({X(cf) - (1 - std::cos(t)) * 0.5 * cl * L * sc, ty + 1 - std::sin(t) * fd * 0.42});
        }
        FillPolygon(art, can, p.glass);
        if (a.role == "t") FillCircle(art, X(cf + 0.2), ty, std::max(2.0, fd * 0.3), p.glass);
    }
    DrawMark(art, a, p, X(0.63 * tailF), centre(0.63 * tailF), std::max(1.5, fd * 0.3));

    // Dark edge round the silhouette, then the picture over a sky gradient.
    Canvas c(w, h, 0);
    VGradient(c, 0, 0, w, h, 0xAFC6D6, 0xDCE4E4);
    FrameRect(c, 0, 0, w, h, 0x7B8C96);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            uint32_t q = art.Get(x, y);
            if (q != kKey) {
                c.Set(x, y, q);
            } else if (art.Get(x - 1, y) != kKey || art.Get(x + 1, y) != kKey || art.Get(x, y - 1) != kKey ||
                       art.Get(x, y + 1) != kKey) {
                c.Set(x, y, 0x303030);
            }
        }
    return c;
}
