// Turns the Natural Earth data of world-atlas into the page's built-in world
// map: each line (a coast, a ring of land, a border between two countries) as
// points in the unit square of Web Mercator, made continuous across the
// antimeridian, stored as base64 Float32 pairs so the page reads them without
// building an object per point.
//
//   node make-world.mjs <node_modules folder> <output folder>
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";

const [modules, output] = process.argv.slice(2);
if (!modules || !output) {
    console.error("usage: node make-world.mjs <node_modules folder> <output folder>");
    process.exit(2);
}
const require = createRequire(join(resolve(modules), "noop.js"));
const topojson = require("topojson-client");
const MAX_LAT = 85.0511287798;

function read(name) {
    return JSON.parse(readFileSync(join(modules, "world-atlas", name), "utf8"));
}

// A line that jumps from one edge of the world to the other would be drawn
// across the whole map; it continues past the edge instead (179, 181, ...).
function unwrap(points) {
    let offset = 0;
    let previous = null;
    return points.map(([lon, lat]) => {
        let x = lon + offset;
        if (previous !== null && x - previous > 180) {
            offset -= 360;
            x -= 360;
        } else if (previous !== null && previous - x > 180) {
            offset += 360;
            x += 360;
        }
        previous = x;
        return [x, lat];
    });
}

function linesOf(geometry) {
    const c = geometry.coordinates;
    switch (geometry.type) {
        case "LineString":
            return [c];
        case "MultiLineString":
        case "Polygon":
            return c;
        case "MultiPolygon":
            return c.flat();
        default:
            return [];
    }
}

// { points: base64 of Float32 x, y pairs, lengths: points per line }.
function encode(lines) {
    const kept = lines.filter((line) => line.length > 1).map(unwrap);
    const total = kept.reduce((sum, line) => sum + line.length, 0);
    const xy = new Float32Array(total * 2);
    let at = 0;
    for (const line of kept) {
        for (const [lon, lat] of line) {
            const clamped = Math.max(-MAX_LAT, Math.min(MAX_LAT, lat));
            const s = Math.sin((clamped * Math.PI) / 180);
            xy[at++] = (lon + 180) / 360;
            xy[at++] = 0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI);
        }
    }
    return {
        points: Buffer.from(xy.buffer).toString("base64"),
        lengths: kept.map((line) => line.length)
    };
}

function land(name) {
    const topology = read(name);
    const feature = topojson.feature(topology, topology.objects.land);
    const geometries = feature.features ? feature.features.map((f) => f.geometry) : [feature.geometry];
    return encode(geometries.flatMap(linesOf));
}

function borders(name) {
    const topology = read(name);
    // Only the lines between two countries: coasts are the land's outline.
    const mesh = topojson.mesh(topology, topology.objects.countries, (a, b) => a !== b);
    return encode(linesOf(mesh));
}

function write(file, variable, value) {
    writeFileSync(join(output, file), `window.${variable} = ${JSON.stringify(value)};\n`);
}

// The finer coastline is read by the page as plain bytes, so it holds no script
// text or decoded string besides the numbers: "VWL1", the number of lines, the
// points per line (uint32), then the x, y pairs (float32), little-endian.
function writeBinary(file, encoded) {
    const xy = Buffer.from(encoded.points, "base64");
    const header = Buffer.alloc(8 + 4 * encoded.lengths.length);
    header.write("VWL1", 0, "latin1");
    header.writeUInt32LE(encoded.lengths.length, 4);
    encoded.lengths.forEach((length, i) => header.writeUInt32LE(length, 8 + 4 * i));
    writeFileSync(join(output, file), Buffer.concat([header, xy]));
}

mkdirSync(output, { recursive: true });
write("world-50m.js", "vtlWorldShapes", { land: land("land-50m.json"), borders: borders("countries-50m.json") });
writeBinary("land-10m.bin", land("land-10m.json"));
