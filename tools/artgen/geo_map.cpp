#include "tools/artgen/geo_map.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/common/text_lines.h"

namespace {

constexpr uint32_t kSeaDeep = 0xA9C9D6;
constexpr uint32_t kSeaShore = 0xCFE2E6;
constexpr uint32_t kLandEdge = 0xD8CFA4;
constexpr uint32_t kLandInner = 0xEDE4C6;
constexpr uint32_t kCoastLine = 0x5E5038;
constexpr uint32_t kRiver = 0x4F86B0;
constexpr uint32_t kBorder = 0x8A3A52;
constexpr uint32_t kBorderBand = 0xC08A8A;
constexpr uint32_t kLandName = 0x6E5A3C;
constexpr uint32_t kSeaName = 0x3F6A8A;

// Rings written as "<tag> N" followed by N lines of two numbers; with tails
// given, the word after N of each ring ("" when none) goes there.
bool ReadRings(const std::string& path, const char* tag, double unit, bool lonFirst,
               std::vector<std::vector<LatLon>>* out, std::string* err,
               std::vector<std::string>* tails = nullptr) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, &lines)) {
        *err = "cannot open " + path;
        return false;
    }
    size_t next = 0;
    while (next < lines.size()) {
        const std::string& line = lines[next++];
        int lineNo = int(next);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string word;
        long n = 0;
        if (!(ls >> word) || word != tag) {
            // "river NAME N" and "lake NAME N" carry a name before the count.
            *err = path + ":" + std::to_string(lineNo) + ": expected '" + tag + "'";
            return false;
        }
        std::string name;
        if (!(ls >> n)) {
            ls.clear();
            if (!(ls >> name >> n)) n = -1;
        }
        if (n < 2 || n > 1000000) {
            *err = path + ":" + std::to_string(lineNo) + ": bad point count";
            return false;
        }
        if (tails) {
            std::string tail;
            ls >> tail;
            tails->push_back(tail);
        }
        std::vector<LatLon> ring;
        ring.reserve(size_t(n));
        for (long i = 0; i < n; ++i) {
            double a = 0, b = 0;
            if (next == lines.size()) {
                *err = path + ": ring cut short";
                return false;
            }
            std::istringstream ps(lines[next++]);
            lineNo = int(next);
            if (!(ps >> a >> b)) {
                *err = path + ":" + std::to_string(lineNo) + ": bad point";
                return false;
            }
            a *= unit;
            b *= unit;
            if (lonFirst) std::swap(a, b);
            if (a < -90 || a > 90 || b < -180 || b > 180) {
                *err = path + ":" + std::to_string(lineNo) + ": point out of range";
                return false;
            }
            ring.push_back({a, b});
        }
        out->push_back(std::move(ring));
    }
    return true;
}

bool ReadLabels(const std::string& path, std::vector<GeoLabel>* out, std::string* err) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, &lines)) {
        *err = "cannot open " + path;
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string kind, map;
        GeoLabel l;
        std::string where = path + ":" + std::to_string(i + 1) + ": ";
        if (!(ls >> kind >> map >> l.size >> l.at.lat >> l.at.lon) || (kind != "land" && kind != "sea") ||
            (map != "40" && map != "43" && map != "both")) {
            *err = where + "expected 'land|sea 40|43|both SIZE LAT LON TEXT'";
            return false;
        }
        std::getline(ls >> std::ws, l.text);
        if (l.text.empty() || l.size <= 0 || l.size > 100 || std::fabs(l.at.lat) > 90 ||
            std::fabs(l.at.lon) > 180) {
            *err = where + "bad label";
            return false;
        }
        l.sea = kind == "sea";
        l.map40 = map != "43";
        l.map43 = map != "40";
        out->push_back(l);
    }
    return true;
}

std::vector<std::vector<PointF>> Project(const std::vector<std::vector<LatLon>>& rings, const MapView& v) {
    std::vector<std::vector<PointF>> out;
    out.reserve(rings.size());
    for (const auto& r : rings) {
        std::vector<PointF> pr;
        pr.reserve(r.size());
        for (const LatLon& p : r) {
            MapPoint m = ProjectLatLon(v.kind, p.lat, p.lon);
            pr.push_back({(m.x - v.originX) * v.scaleX, (m.y - v.originY) * v.scaleY});
        }
        out.push_back(std::move(pr));
    }
    return out;
}

// Catmull-Rom curve through the points, as a polyline of eight steps a
// span; a closed ring wraps round.
std::vector<PointF> Smooth(const std::vector<PointF>& p, bool closed) {
    const size_t n = p.size();
    if (n < 3) return p;
    auto at = [&](long i) -> const PointF& {
        if (closed) return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    const int kSteps = 8;
    std::vector<PointF> out;
    long spans = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < spans; ++i) {
        const PointF &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
        for (int k = 0; k < kSteps; ++k) {
            double t = double(k) / kSteps, t2 = t * t, t3 = t2 * t;
            auto f = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (3 * b - a - 3 * c + d) * t3);
            };
            out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    if (!closed) out.push_back(p[n - 1]);
    return out;
}

// Two-pass chamfer distance (in pixels) from every pixel to the nearest
// pixel whose mask value differs from its own.
std::vector<float> EdgeDistance(const std::vector<uint8_t>& m, int w, int h) {
    const float kBig = 1e9f, a = 1.0f, d = 1.4142f;
    std::vector<float> dist(m.size(), kBig);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            uint8_t v = m[i];
            if ((x > 0 && m[i - 1] != v) || (x + 1 < w && m[i + 1] != v) || (y > 0 && m[i - w] != v) ||
                (y + 1 < h && m[i + w] != v))
                dist[i] = 0.5f;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            float best = dist[i];
            if (x > 0) best = std::min(best, dist[i - 1] + a);
            if (y > 0) {
                best = std::min(best, dist[i - w] + a);
                if (x > 0) best = std::min(best, dist[i - w - 1] + d);
                if (x + 1 < w) best = std::min(best, dist[i - w + 1] + d);
            }
            dist[i] = best;
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            size_t i = size_t(y) * w + x;
            float best = dist[i];
            if (x + 1 < w) best = std::min(best, dist[i + 1] + a);
            if (y + 1 < h) {
                best = std::min(best, dist[i + w] + a);
                if (x + 1 < w) best = std::min(best, dist[i + w + 1] + d);
                if (x > 0) best = std::min(best, dist[i + w - 1] + d);
            }
            dist[i] = best;
        }
    return dist;
}

// "border A|B N" with an optional 40 or 43 after N: the only map drawing it.
bool ReadBorders(const std::string& path, std::vector<GeoBorder>* out, std::string* err) {
    std::vector<std::vector<LatLon>> lines;
    std::vector<std::string> maps;
    if (!ReadRings(path, "border", 1e-6, true, &lines, err, &maps)) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!maps[i].empty() && maps[i] != "40" && maps[i] != "43") {
            *err = path + ": border " + std::to_string(i + 1) + ": the map must be 40 or 43, not '" +
                   maps[i] + "'";
            return false;
        }
        out->push_back(GeoBorder{maps[i] != "43", maps[i] != "40", std::move(lines[i])});
    }
    return true;
}

} // namespace

bool LoadGeoData(const std::string& dir, GeoData* geo, std::string* err) {
    *geo = GeoData{};
    return ReadRings(dir + "/coast.txt", "ring", 1e-6, true, &geo->land, err) &&
           ReadRings(dir + "/lakes.txt", "lake", 1.0, false, &geo->lakes, err) &&
           ReadRings(dir + "/rivers.txt", "river", 1.0, false, &geo->rivers, err) &&
           ReadBorders(dir + "/borders.txt", &geo->borders, err) &&
           ReadLabels(dir + "/labels.txt", &geo->labels, err);
}

std::vector<std::vector<LatLon>> BordersOn(const GeoData& geo, MapKind kind) {
    std::vector<std::vector<LatLon>> out;
    for (const GeoBorder& b : geo.borders)
        if (kind == MapKind::Map40 ? b.map40 : b.map43) out.push_back(b.line);
    return out;
}

Canvas RenderMap(const GeoData& geo, const MapView& v) {
    const int w = v.width, h = v.height;
    const auto land = Project(geo.land, v);
    // The lakes and rivers are traced through a few points each: drawn as
    // smooth curves through them rather than as corners.
    std::vector<std::vector<PointF>> lakes;
    for (const auto& r : Project(geo.lakes, v))
        lakes.push_back(Smooth(r, true));
    // Sea and land shading follow the distance to the coast; the coast
    // itself is blended by how much of each pixel the land covers.
    std::vector<uint8_t> inside = PolygonMask(w, h, land);
    std::vector<uint8_t> landCover = PolygonMask(w, h, land, true);
    {
        std::vector<uint8_t> lakeInside = PolygonMask(w, h, lakes);
        std::vector<uint8_t> lakeCover = PolygonMask(w, h, lakes, true);
        for (size_t i = 0; i < inside.size(); ++i) {
            if (lakeInside[i]) inside[i] = 0;
            landCover[i] = uint8_t(landCover[i] * (255 - lakeCover[i]) / 255);
        }
    }
    std::vector<float> dist = EdgeDistance(inside, w, h);

    // Pixels per mile decide line widths and the shading bands.
    double ppm = std::sqrt(v.scaleX * v.scaleY) / (v.kind == MapKind::Map43 ? 1.058 : 1.0);
    float seaBand = float(std::clamp(ppm * 6.0, 3.0, 18.0));
    float landBand = float(std::clamp(ppm * 4.0, 2.0, 12.0));

    Canvas c(w, h, kSeaDeep);
    for (size_t i = 0; i < c.px.size(); ++i) {
        float d = dist[i];
        uint32_t sea =
            inside[i] ? kSeaShore : Mix(kSeaShore, kSeaDeep, int(std::min(1.0f, d / seaBand) * 256));
        uint32_t ground =
            inside[i] ? Mix(kLandEdge, kLandInner, int(std::min(1.0f, d / landBand) * 256)) : kLandEdge;
        c.px[i] = Mix(sea, ground, (landCover[i] * 256 + 127) / 255);
    }

    CanvasPainter paint(c);
    cairo_t* cr = paint.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Borders: a soft band under a dashed line, as on a printed map; the
    // small overview maps keep only a fine plain line.
    const bool overview = ppm < 0.5;
    double borderW = overview ? 0.6 : std::clamp(ppm * 0.5, 0.9, 2.0);
    AddRings(cr, Project(BordersOn(geo, v.kind), v), false);
    if (!overview) {
        SetColour(cr, kBorderBand, 0.35);
        cairo_set_line_width(cr, borderW * 3.5);
        cairo_stroke_preserve(cr);
        const double dash[2] = {borderW * 4, borderW * 2.5};
        cairo_set_dash(cr, dash, 2, 0);
    }
    SetColour(cr, kBorder, overview ? 0.6 : 1.0);
    cairo_set_line_width(cr, borderW);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Rivers, narrower upstream (the first third of a course).
    double riverW = overview ? 0.5 : std::clamp(ppm * 0.55, 1.0, 2.6);
    SetColour(cr, kRiver, overview ? 0.6 : 1.0);
    for (const auto& course : Project(geo.rivers, v)) {
        // Eight points a span of the course; the upper third ends at its town.
        std::vector<PointF> r = Smooth(course, false);
        size_t third = std::min(r.size() - 1, course.size() < 3 ? 1 : 8 * ((course.size() + 2) / 3));
        for (int part = 0; part < 2; ++part) {
            size_t from = part ? third : 0, to = part ? r.size() - 1 : third;
            if (from >= to) continue;
            AddRings(cr, {{r.begin() + long(from), r.begin() + long(to) + 1}}, false);
            cairo_set_line_width(cr, part ? riverW : std::max(overview ? 0.4 : 0.8, riverW * 0.7));
            cairo_stroke(cr);
        }
    }
    // The coast and the lake shores last, over the river mouths.
    double coastW = std::clamp(ppm * 0.35, 0.5, 1.6);
    AddRings(cr, land, true);
    AddRings(cr, lakes, true);
    SetColour(cr, kCoastLine, overview ? 0.55 : 0.9);
    cairo_set_line_width(cr, coastW);
    cairo_stroke(cr);
    // Country and sea names, where the letters are large enough to read.
    for (const GeoLabel& l : geo.labels) {
        if (!(v.kind == MapKind::Map40 ? l.map40 : l.map43)) continue;
        double px = l.size * ppm * 1.4; // capitals stand about 0.7 of the em
        if (px < 9 || px > 140) continue;
        MapPoint m = ProjectLatLon(v.kind, l.at.lat, l.at.lon);
        double x = (m.x - v.originX) * v.scaleX, y = (m.y - v.originY) * v.scaleY;
        SetColour(cr, l.sea ? kSeaName : kLandName, l.sea ? 0.75 : 0.6);
        ShowTextCentred(cr, l.text, x, y + px * 0.35, px, !l.sea, l.sea ? 0.18 : 0.3);
    }
    return c;
}
