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
constexpr uint32_t kRiver = 0x5F8FAE;

// Rings written as "<tag> N" followed by N lines of two numbers.
bool ReadRings(const std::string& path, const char* tag, double unit, bool lonFirst,
               std::vector<std::vector<LatLon>>* out, std::string* err) {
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

} // namespace

bool LoadGeoData(const std::string& dir, GeoData* geo, std::string* err) {
    *geo = GeoData{};
    return ReadRings(dir + "/coast.txt", "ring", 1e-6, true, &geo->land, err) &&
           ReadRings(dir + "/lakes.txt", "lake", 1.0, false, &geo->lakes, err) &&
           ReadRings(dir + "/rivers.txt", "river", 1.0, false, &geo->rivers, err);
}

Canvas RenderMap(const GeoData& geo, const MapView& v) {
    const int w = v.width, h = v.height;
    std::vector<uint8_t> land = PolygonMask(w, h, Project(geo.land, v));
    std::vector<uint8_t> lake = PolygonMask(w, h, Project(geo.lakes, v));
    for (size_t i = 0; i < land.size(); ++i)
        if (lake[i]) land[i] = 0;
    std::vector<float> dist = EdgeDistance(land, w, h);

    // Pixels per mile decide line widths and the shading bands.
    double ppm = std::sqrt(v.scaleX * v.scaleY) / (v.kind == MapKind::Map43 ? 1.058 : 1.0);
    float coastW = float(std::clamp(ppm * 0.35, 0.6, 1.6));
    float seaBand = float(std::clamp(ppm * 6.0, 3.0, 18.0));
    float landBand = float(std::clamp(ppm * 4.0, 2.0, 12.0));

    Canvas c(w, h, kSeaDeep);
    for (size_t i = 0; i < land.size(); ++i) {
        float d = dist[i];
        if (land[i]) {
            if (d < coastW)
                c.px[i] = kCoastLine;
            else
                c.px[i] = Mix(kLandEdge, kLandInner, int(std::min(1.0f, (d - coastW) / landBand) * 256));
        } else {
            int t = int(std::min(1.0f, d / seaBand) * 256);
            c.px[i] = Mix(kSeaShore, kSeaDeep, t);
            if (d < coastW * 0.6f) c.px[i] = Mix(c.px[i], kCoastLine, 128);
        }
    }
    double riverW = std::clamp(ppm * 0.45, 1.0, 2.5);
    for (const auto& r : Project(geo.rivers, v))
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            // Upstream thinner: the first third of a course is drawn narrower.
            double wdt = (i * 3 < r.size()) ? std::max(1.0, riverW * 0.7) : riverW;
            Line(c, r[i].x, r[i].y, r[i + 1].x, r[i + 1].y, kRiver, wdt);
        }
    return c;
}
