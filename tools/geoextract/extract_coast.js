// One-time extraction of the coastline extract in data/geo/ from the
// Natural Earth land polygons (TopoJSON). Not run by the build.
// Usage: node extract_coast.js land-10m.json ../../data/geo/coast.txt
'use strict';
const fs = require('fs');

const [, , inPath, outPath] = process.argv;
if (!inPath || !outPath) {
  console.error('usage: node extract_coast.js LAND.json OUT.txt');
  process.exit(2);
}
// Wide enough for both maps and their corners.
const BOX = { lonMin: -13, lonMax: 42, latMin: 27, latMax: 63 };
const TOLERANCE = 0.003; // degrees; well under a pixel of the largest art

const topo = JSON.parse(fs.readFileSync(inPath, 'utf8'));
const [sx, sy] = topo.transform.scale;
const [tx, ty] = topo.transform.translate;
const arcs = topo.arcs.map((arc) => {
  let x = 0, y = 0;
  return arc.map(([dx, dy]) => {
    x += dx;
    y += dy;
    return [x * sx + tx, y * sy + ty];
  });
});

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

function simplify(pts) {
  if (pts.length < 4) return pts;
  const keep = new Uint8Array(pts.length);
  keep[0] = keep[pts.length - 1] = 1;
  const stack = [[0, pts.length - 1]];
  while (stack.length) {
    const [a, b] = stack.pop();
    const [ax, ay] = pts[a], [bx, by] = pts[b];
    const dx = bx - ax, dy = by - ay, len = Math.hypot(dx, dy);
    let best = -1, bestD = 0;
    for (let i = a + 1; i < b; i++) {
      const [px, py] = pts[i];
      const d = len > 0 ? Math.abs(dy * (px - ax) - dx * (py - ay)) / len : Math.hypot(px - ax, py - ay);
      if (d > bestD) { bestD = d; best = i; }
    }
    if (best >= 0 && bestD > TOLERANCE) {
      keep[best] = 1;
      stack.push([a, best], [best, b]);
    }
  }
  return pts.filter((_, i) => keep[i]);
}

const lines = [
  '# Land polygons for both game maps, cut from Natural Earth 1:10m land',
  '# (public domain), see README.md. Each ring: "ring N" then N lines of',
  '# longitude and latitude in millionths of a degree. Fill even-odd.',
];
let rings = 0, points = 0;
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
      pts = simplify(pts.concat([pts[0]])).slice(0, -1);
      if (pts.length < 3) continue;
      lines.push(`ring ${pts.length}`);
      for (const [lon, lat] of pts) lines.push(`${Math.round(lon * 1e6)} ${Math.round(lat * 1e6)}`);
      rings++;
      points += pts.length;
    }
  }
}
fs.writeFileSync(outPath, lines.join('\n') + '\n');
console.log(`${rings} rings, ${points} points`);
