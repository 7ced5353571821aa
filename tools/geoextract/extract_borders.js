// One-time extraction of the land borders in data/geo/ from the Natural
// Earth country polygons (TopoJSON) and the hand-traced frontiers of the war
// years. Not run by the build.
// Usage: node extract_borders.js countries-10m.json ../../data/geo/wartime_borders.txt ../../data/geo/borders.txt
'use strict';
const fs = require('fs');
const { argPaths, readTopology, simplify, writeExtract } = require('./topo_common');

const [inPath, wartimePath, outPath] =
  argPaths('node extract_borders.js COUNTRIES.json WARTIME_BORDERS.txt OUT.txt', 3);
// Only borders between countries whose frontiers of the time ran where they
// run now, or are traced in the wartime file; the eastern frontiers of the
// war years differ too far to be drawn.
const COUNTRIES = new Set([
  'United Kingdom', 'Ireland', 'France', 'Belgium', 'Netherlands', 'Luxembourg', 'Germany',
  'Switzerland', 'Liechtenstein', 'Austria', 'Italy', 'San Marino', 'Vatican', 'Monaco',
  'Spain', 'Portugal', 'Andorra', 'Denmark',
]);
const TOLERANCE = 0.003; // degrees, as the coastline

// "border A|B N" then N lines of latitude and longitude in degrees;
// "maps 40|43 A|B": that pair's frontier is drawn on those maps alone.
function readWartime(path) {
  const lines = fs.readFileSync(path, 'utf8').split('\n');
  const out = [];
  const maps = new Map();
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    if (!line || line.startsWith('#')) continue;
    const only = /^maps (40|43) (\S+)$/.exec(line);
    if (only) {
      maps.set(`border ${only[2]}`, only[1]);
      continue;
    }
    const m = /^border (\S+) (\d+)$/.exec(line);
    if (!m) throw new Error(`${path}:${i + 1}: expected 'border A|B N' or 'maps 40|43 A|B'`);
    const pts = [];
    for (let k = 0; k < Number(m[2]); k++) {
      const [lat, lon] = (lines[++i] || '').trim().split(/\s+/).map(Number);
      if (!Number.isFinite(lat) || !Number.isFinite(lon)) throw new Error(`${path}:${i + 1}: bad point`);
      pts.push([lon, lat]);
    }
    out.push({ heading: `border ${m[1]}`, pts });
  }
  for (const w of out) if (maps.has(w.heading)) w.tail = maps.get(w.heading);
  return { lines: out, maps };
}

const { topo, arcs } = readTopology(inPath);
const { lines: wartime, maps } = readWartime(wartimePath);
const replaced = new Set(wartime.map((w) => w.heading));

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

const borders = [];
for (const a of [...users.keys()].sort((p, q) => p - q)) {
  const names = [...users.get(a)].sort();
  if (names.length !== 2) continue;
  // Austria was joined to Germany through both games.
  if (names[0] === 'Austria' && names[1] === 'Germany') continue;
  const heading = `border ${names.join('|').replace(/ /g, '_')}`;
  if (replaced.has(heading)) continue;
  const pts = simplify(arcs[a], TOLERANCE);
  if (pts.length < 2) continue;
  borders.push({ heading, pts, tail: maps.get(heading) });
}
borders.push(...wartime);
writeExtract(outPath, [
  '# Land borders between the western European countries, from Natural',
  '# Earth 1:10m admin 0 countries (public domain) and the wartime frontiers',
  '# of wartime_borders.txt, see README.md. Each line: "border A|B N" then',
  '# N lines of longitude and latitude in millionths of a degree; a 40 or 43',
  '# after N: the frontier is drawn on the 1940/41 or the 1943/44 maps alone.',
], borders);
console.log(`${borders.length} borders, ${borders.reduce((n, b) => n + b.pts.length, 0)} points`);
