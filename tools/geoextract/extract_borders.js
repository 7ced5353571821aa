// One-time extraction of the land borders in data/geo/ from the Natural
// Earth country polygons (TopoJSON). Not run by the build.
// Usage: node extract_borders.js countries-10m.json ../../data/geo/borders.txt
'use strict';
const fs = require('fs');

const [, , inPath, outPath] = process.argv;
if (!inPath || !outPath) {
  console.error('usage: node extract_borders.js COUNTRIES.json OUT.txt');
  process.exit(2);
}
// Only borders between countries whose frontiers of the time ran where they
// run now; the eastern frontiers of the war years differ too far to be drawn.
const COUNTRIES = new Set([
  'United Kingdom', 'Ireland', 'France', 'Belgium', 'Netherlands', 'Luxembourg', 'Germany',
  'Switzerland', 'Liechtenstein', 'Austria', 'Italy', 'San Marino', 'Vatican', 'Monaco',
  'Spain', 'Portugal', 'Andorra', 'Denmark',
]);
const TOLERANCE = 0.003; // degrees, as the coastline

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

// An arc shared by two countries of the set is a border between them.
const users = new Map();
for (const geom of topo.objects.countries.geometries) {
  const name = geom.properties && geom.properties.name;
  if (!COUNTRIES.has(name)) continue;
  const polys = geom.type === 'Polygon' ? [geom.arcs] : geom.type === 'MultiPolygon' ? geom.arcs : [];
  for (const poly of polys)
    for (const ring of poly)
      for (const i of ring) {
        const a = i >= 0 ? i : ~i;
        if (!users.has(a)) users.set(a, new Set());
        users.get(a).add(name);
      }
}

function simplify(pts) {
  if (pts.length < 3) return pts;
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
  '# Land borders between the western European countries, from Natural',
  '# Earth 1:10m admin 0 countries (public domain), see README.md. Each',
  '# line: "border A|B N" then N lines of longitude and latitude in',
  '# millionths of a degree.',
];
let count = 0, points = 0;
for (const a of [...users.keys()].sort((p, q) => p - q)) {
  const names = [...users.get(a)].sort();
  if (names.length !== 2) continue;
  // Austria was joined to Germany through both games.
  if (names[0] === 'Austria' && names[1] === 'Germany') continue;
  const pts = simplify(arcs[a]);
  if (pts.length < 2) continue;
  lines.push(`border ${names.join('|').replace(/ /g, '_')} ${pts.length}`);
  for (const [lon, lat] of pts) lines.push(`${Math.round(lon * 1e6)} ${Math.round(lat * 1e6)}`);
  count++;
  points += pts.length;
}
fs.writeFileSync(outPath, lines.join('\n') + '\n');
console.log(`${count} borders, ${points} points`);
