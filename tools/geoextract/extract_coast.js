// One-time extraction of the coastline extract in data/geo/ from the
// Natural Earth land polygons (TopoJSON). Not run by the build.
// Usage: node extract_coast.js land-10m.json ../../data/geo/coast.txt
'use strict';
const { argPaths, readTopology, simplify, writeExtract } = require('./topo_common');

const [inPath, outPath] = argPaths('node extract_coast.js LAND.json OUT.txt', 2);
// Wide enough for both maps and their corners.
const BOX = { lonMin: -13, lonMax: 42, latMin: 27, latMax: 63 };
const TOLERANCE = 0.003; // degrees; well under a pixel of the largest art

const { topo, arcs } = readTopology(inPath);

function arcPoints(i) {
  const a = i >= 0 ? arcs[i] : arcs[~i].slice().reverse();
  return a;
}
function ringPoints(ring) {
  const out = [];
  for (const i of ring) {
    const pts = arcPoints(i);
    for (let k = out.length ? 1 : 0; k < pts.length; k++) out.push(pts[k]);
  }
  return out;
}

// Sutherland-Hodgman against one box edge; keeps the even-odd fill right.
function clipEdge(pts, inside, cross) {
  const out = [];
  for (let i = 0; i < pts.length; i++) {
    const cur = pts[i], prev = pts[(i + pts.length - 1) % pts.length];
    const ci = inside(cur), pi = inside(prev);
    if (ci) {
      if (!pi) out.push(cross(prev, cur));
      out.push(cur);
    } else if (pi) {
      out.push(cross(prev, cur));
    }
  }
  return out;
}
function lerpAtX(a, b, x) { return [x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0])]; }
function lerpAtY(a, b, y) { return [a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y]; }
function clipBox(pts) {
  pts = clipEdge(pts, (p) => p[0] >= BOX.lonMin, (a, b) => lerpAtX(a, b, BOX.lonMin));
  pts = clipEdge(pts, (p) => p[0] <= BOX.lonMax, (a, b) => lerpAtX(a, b, BOX.lonMax));
  pts = clipEdge(pts, (p) => p[1] >= BOX.latMin, (a, b) => lerpAtY(a, b, BOX.latMin));
  pts = clipEdge(pts, (p) => p[1] <= BOX.latMax, (a, b) => lerpAtY(a, b, BOX.latMax));
  return pts;
}

const rings = [];
for (const geom of topo.objects.land.geometries) {
  const polys = geom.type === 'Polygon' ? [geom.arcs] : geom.arcs;
  for (const poly of polys) {
    for (const ring of poly) {
      let pts = ringPoints(ring);
      const inBox = pts.some((p) => p[0] >= BOX.lonMin - 1 && p[0] <= BOX.lonMax + 1 &&
                                    p[1] >= BOX.latMin - 1 && p[1] <= BOX.latMax + 1);
      if (!inBox) continue;
      pts = clipBox(pts);
      if (pts.length < 3) continue;
      pts = simplify(pts.concat([pts[0]]), TOLERANCE).slice(0, -1);
      if (pts.length < 3) continue;
      rings.push({ heading: 'ring', pts });
    }
  }
}
writeExtract(outPath, [
  '# Land polygons for both game maps, cut from Natural Earth 1:10m land',
  '# (public domain), see README.md. Each ring: "ring N" then N lines of',
  '# longitude and latitude in millionths of a degree. Fill even-odd.',
], rings);
console.log(`${rings.length} rings, ${rings.reduce((n, r) => n + r.pts.length, 0)} points`);
