// What the geography extracts share: the command line, reading a TopoJSON
// file's arcs, simplifying a line and writing the extract.
'use strict';
const fs = require('fs');

// The paths named on the command line; a usage message without them.
function argPaths(usage, count) {
  const paths = process.argv.slice(2, 2 + count);
  if (paths.length < count || paths.some((p) => !p)) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  return paths;
}

// The topology and its arcs as absolute [longitude, latitude] points.
function readTopology(path) {
  const topo = JSON.parse(fs.readFileSync(path, 'utf8'));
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
  return { topo, arcs };
}

// Douglas-Peucker: drops the points closer than tolerance (degrees) to the
// line through the points kept on either side.
function simplify(pts, tolerance) {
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
    if (best >= 0 && bestD > tolerance) {
      keep[best] = 1;
      stack.push([a, best], [best, b]);
    }
  }
  return pts.filter((_, i) => keep[i]);
}

// The header's comment lines, then each line's heading, its point count
// and any tail, and its points as longitude and latitude in millionths of a
// degree.
function writeExtract(path, header, lines) {
  const out = [...header];
  for (const { heading, pts, tail } of lines) {
    out.push(tail ? `${heading} ${pts.length} ${tail}` : `${heading} ${pts.length}`);
    for (const [lon, lat] of pts) out.push(`${Math.round(lon * 1e6)} ${Math.round(lat * 1e6)}`);
  }
  fs.writeFileSync(path, out.join('\n') + '\n');
}

module.exports = { argPaths, readTopology, simplify, writeExtract };
