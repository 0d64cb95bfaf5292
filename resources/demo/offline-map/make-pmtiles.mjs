// Makes the demo offline map: the hand-drawn Puget Sound features of a GeoJSON
// file cut into vector tiles (zoom 5 to 13) and written as a PMTiles v3 archive,
// then read back with the pmtiles library before it is put in place.
//
//   node make-pmtiles.mjs SOURCE.geojson OUTPUT.pmtiles
//
// Each feature names its tile layer in the property "layer" (earth, water,
// landuse, roads, places, pois: the layers and the kind/kind_detail/name
// properties of the protomaps basemap, which the map page's style draws). A
// feature with "min_zoom" goes only into tiles of that zoom and deeper, so the
// lesser names come in as the map zooms in. The libraries come from the map
// page's npm folder (resources/mappage, pinned in its lock file); VTL_MAPPAGE_DIR
// names another.

import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import zlib from "node:zlib";

const MIN_ZOOM = 5;
const MAX_ZOOM = 13;
const EXTENT = 4096;
const LAYERS = ["earth", "landuse", "water", "roads", "places", "pois"];
// The root directory must lie in the first 16 KiB a reader fetches, after the header.
const HEADER_BYTES = 127;
const ROOT_LIMIT = 16384 - HEADER_BYTES;
const MAX_FILE_BYTES = 2 * 1024 * 1024;
const GZIP = 2;
const MVT = 1;

function fail(message) {
    console.error(`make-pmtiles: ${message}`);
    process.exit(1);
}

const [sourcePath, outputPath] = process.argv.slice(2);
if (!sourcePath || !outputPath) {
    fail("usage: node make-pmtiles.mjs SOURCE.geojson OUTPUT.pmtiles");
}

const here = path.dirname(fileURLToPath(import.meta.url));
const modulesDir = process.env.VTL_MAPPAGE_DIR || path.resolve(here, "../../mappage");
const require = createRequire(path.join(modulesDir, "package.json"));

function resolveModule(name) {
    try {
        return require.resolve(name);
    } catch (e) {
        return fail(
            `${name} is missing from ${modulesDir}/node_modules: run tools/install-deps.sh ` +
                "(it runs `npm ci` in resources/mappage) and build again."
        );
    }
}

const GeoJSONVT = (await import(pathToFileURL(resolveModule("geojson-vt")).href)).default;
const vtpbf = require(resolveModule("vt-pbf"));
const { PMTiles } = require(resolveModule("pmtiles"));
const { VectorTile } = await import(pathToFileURL(resolveModule("@mapbox/vector-tile")).href);
const Pbf = (await import(pathToFileURL(resolveModule("pbf")).href)).default;

// --- the source features ---------------------------------------------------------

function ringArea(ring) {
    let sum = 0;
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
        sum += (ring[j][0] - ring[i][0]) * (ring[j][1] + ring[i][1]);
    }
    return sum / 2; // > 0: counter-clockwise with y up
}

function segmentsCross(a, b, c, d) {
    const side = (p, q, r) =>
        Math.sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// A hand-edited shoreline goes wrong easily: rings must be closed and may not
// cross themselves or each other, or the fill turns inside out.
function checkPolygon(rings, name) {
    const segments = [];
    rings.forEach((ring, r) => {
        const first = ring[0];
        const last = ring[ring.length - 1];
        if (ring.length < 4 || first[0] !== last[0] || first[1] !== last[1]) {
            fail(`${name}: ring ${r} is not closed`);
        }
        for (let i = 0; i + 1 < ring.length; i++) {
            segments.push({ a: ring[i], b: ring[i + 1], where: `ring ${r} point ${i}` });
        }
    });
    for (let i = 0; i < segments.length; i++) {
        for (let j = i + 1; j < segments.length; j++) {
            const s = segments[i];
            const t = segments[j];
            if (segmentsCross(s.a, s.b, t.a, t.b)) {
                fail(`${name}: ${s.where} crosses ${t.where}`);
            }
        }
    }
}

// Outer rings counter-clockwise and holes clockwise (RFC 7946), which come out
// as the vector tile's exterior and interior rings once y points down.
function rewound(rings) {
    return rings.map((ring, r) => {
        const outer = r === 0;
        return (ringArea(ring) > 0) === outer ? ring : ring.slice().reverse();
    });
}

function readLayers(file) {
    let collection;
    try {
        collection = JSON.parse(fs.readFileSync(file, "utf8"));
    } catch (e) {
        return fail(`cannot read ${file}: ${e.message}`);
    }
    const layers = new Map(LAYERS.map((name) => [name, []]));
    const bounds = { west: 180, south: 90, east: -180, north: -90 };
    (collection.features || []).forEach((feature, index) => {
        const { layer, ...properties } = feature.properties || {};
        const name = `feature ${index} (${properties.name || properties.kind || "unnamed"})`;
        if (!layers.has(layer)) {
            fail(`${name}: unknown layer ${JSON.stringify(layer)}`);
        }
        const geometry = feature.geometry;
        if (geometry.type === "Polygon") {
            checkPolygon(geometry.coordinates, name);
            geometry.coordinates = rewound(geometry.coordinates);
        }
        JSON.stringify(geometry.coordinates, (key, value) => {
            if (Array.isArray(value) && typeof value[0] === "number") {
                bounds.west = Math.min(bounds.west, value[0]);
                bounds.east = Math.max(bounds.east, value[0]);
                bounds.south = Math.min(bounds.south, value[1]);
                bounds.north = Math.max(bounds.north, value[1]);
            }
            return value;
        });
        layers.get(layer).push({ type: "Feature", properties, geometry });
    });
    return { layers, bounds };
}

// --- tiles -----------------------------------------------------------------------

function tileX(lon, z) {
    return Math.floor(((lon + 180) / 360) * 2 ** z);
}

function tileY(lat, z) {
    const r = (lat * Math.PI) / 180;
    return Math.floor(((1 - Math.log(Math.tan(r) + 1 / Math.cos(r)) / Math.PI) / 2) * 2 ** z);
}

// The Hilbert-curve tile id of PMTiles v3: all tiles of lower zooms first.
function zxyToTileId(z, x, y) {
    let id = (4 ** z - 1) / 3;
    let tx = x;
    let ty = y;
    for (let s = 2 ** (z - 1); s >= 1; s /= 2) {
        const rx = (tx & s) > 0 ? 1 : 0;
        const ry = (ty & s) > 0 ? 1 : 0;
        id += s * s * ((3 * rx) ^ ry);
        if (ry === 0) {
            if (rx === 1) {
                tx = s - 1 - (tx % s);
                ty = s - 1 - (ty % s);
            }
            [tx, ty] = [ty, tx];
        }
    }
    return id;
}

function makeTiles(layers, bounds) {
    const indexes = new Map();
    for (const [name, features] of layers) {
        if (features.length > 0) {
            indexes.set(
                name,
                new GeoJSONVT(
                    { type: "FeatureCollection", features },
                    { maxZoom: MAX_ZOOM, extent: EXTENT, buffer: 64, tolerance: 3 }
                )
            );
        }
    }
    const tiles = [];
    for (let z = MIN_ZOOM; z <= MAX_ZOOM; z++) {
        for (let x = tileX(bounds.west, z); x <= tileX(bounds.east, z); x++) {
            for (let y = tileY(bounds.north, z); y <= tileY(bounds.south, z); y++) {
                const content = {};
                for (const [name, index] of indexes) {
                    const tile = index.getTile(z, x, y);
                    const features = tile
                        ? tile.features.filter((f) => !(f.tags.min_zoom > z))
                        : [];
                    if (features.length > 0) {
                        content[name] = { features };
                    }
                }
                if (Object.keys(content).length > 0) {
                    const encoded = vtpbf.fromGeojsonVt(content, { version: 2, extent: EXTENT });
                    const data = Buffer.from(encoded);
                    tiles.push({ z, x, y, id: zxyToTileId(z, x, y), data });
                }
            }
        }
    }
    return tiles.sort((a, b) => a.id - b.id);
}

// --- the archive -------------------------------------------------------------------

function gzip(bytes) {
    return zlib.gzipSync(bytes, { level: 9 });
}

function writeVarint(out, value) {
    let v = value;
    while (v >= 0x80) {
        out.push((v % 0x80) | 0x80);
        v = Math.floor(v / 0x80);
    }
    out.push(v);
}

function serializeDirectory(entries) {
    const out = [];
    writeVarint(out, entries.length);
    let lastId = 0;
    for (const e of entries) {
        writeVarint(out, e.tileId - lastId);
        lastId = e.tileId;
    }
    entries.forEach((e) => writeVarint(out, e.runLength));
    entries.forEach((e) => writeVarint(out, e.length));
    entries.forEach((e, i) => {
        const follows = i > 0 && e.offset === entries[i - 1].offset + entries[i - 1].length;
        writeVarint(out, follows ? 0 : e.offset + 1);
    });
    return gzip(Buffer.from(out));
}

// The root directory alone when it fits, otherwise leaves of entries that the
// root points to, made larger until the root fits.
function directories(entries) {
    const root = serializeDirectory(entries);
    if (root.length <= ROOT_LIMIT) {
        return { root, leaves: Buffer.alloc(0) };
    }
    for (let leafSize = 4096; ; leafSize *= 2) {
        const rootEntries = [];
        const leaves = [];
        let offset = 0;
        for (let i = 0; i < entries.length; i += leafSize) {
            const leaf = serializeDirectory(entries.slice(i, i + leafSize));
            const tileId = entries[i].tileId;
            rootEntries.push({ tileId, offset, length: leaf.length, runLength: 0 });
            leaves.push(leaf);
            offset += leaf.length;
        }
        const bigRoot = serializeDirectory(rootEntries);
        if (bigRoot.length <= ROOT_LIMIT) {
            return { root: bigRoot, leaves: Buffer.concat(leaves) };
        }
    }
}

function buildArchive(tiles, bounds, layerNames) {
    // Equal tiles (open water, bare land) are stored once; runs of them in
    // tile-id order become one directory entry.
    const entries = [];
    const chunks = [];
    const stored = new Map();
    let dataLength = 0;
    for (const tile of tiles) {
        const compressed = gzip(tile.data);
        const key = compressed.toString("base64");
        let place = stored.get(key);
        if (!place) {
            place = { offset: dataLength, length: compressed.length };
            stored.set(key, place);
            chunks.push(compressed);
            dataLength += compressed.length;
        }
        const last = entries[entries.length - 1];
        if (last && last.offset === place.offset && last.tileId + last.runLength === tile.id) {
            last.runLength++;
        } else {
            entries.push({ tileId: tile.id, runLength: 1, ...place });
        }
    }
    const tileData = Buffer.concat(chunks);
    const { root, leaves } = directories(entries);
    const metadata = gzip(
        Buffer.from(
            JSON.stringify({
                name: "Puget Sound (demo)",
                description: "A simplified demo map of Puget Sound and Seattle, drawn by hand",
                attribution: "Vantrelle demo map",
                type: "baselayer",
                format: "pbf",
                vector_layers: layerNames.map((id) => ({
                    id,
                    fields: {},
                    minzoom: MIN_ZOOM,
                    maxzoom: MAX_ZOOM,
                })),
            })
        )
    );

    const header = Buffer.alloc(HEADER_BYTES);
    header.write("PMTiles", 0, "latin1");
    header.writeUInt8(3, 7);
    const rootOffset = HEADER_BYTES;
    const metadataOffset = rootOffset + root.length;
    const leavesOffset = metadataOffset + metadata.length;
    const dataOffset = leavesOffset + leaves.length;
    const u64 = [
        rootOffset, root.length, metadataOffset, metadata.length, leavesOffset, leaves.length,
        dataOffset, tileData.length, tiles.length, entries.length, stored.size,
    ];
    u64.forEach((value, i) => header.writeBigUInt64LE(BigInt(value), 8 + 8 * i));
    header.writeUInt8(1, 96); // clustered: tile data in tile-id order
    header.writeUInt8(GZIP, 97); // directories and metadata
    header.writeUInt8(GZIP, 98); // tiles
    header.writeUInt8(MVT, 99);
    header.writeUInt8(MIN_ZOOM, 100);
    header.writeUInt8(MAX_ZOOM, 101);
    const e7 = (degrees) => Math.round(degrees * 1e7);
    header.writeInt32LE(e7(bounds.west), 102);
    header.writeInt32LE(e7(bounds.south), 106);
    header.writeInt32LE(e7(bounds.east), 110);
    header.writeInt32LE(e7(bounds.north), 114);
    header.writeUInt8(10, 118); // centre: Seattle
    header.writeInt32LE(e7(-122.33), 119);
    header.writeInt32LE(e7(47.6), 123);
    return Buffer.concat([header, root, metadata, leaves, tileData]);
}

// --- the check ---------------------------------------------------------------------

// Reads the written file back through the pmtiles library, as the map page
// does: the header, every tile's bytes and, over Seattle, what the style needs.
async function checkArchive(file, tiles, bounds) {
    const fd = fs.openSync(file, "r");
    try {
        const source = {
            getKey: () => file,
            getBytes: async (offset, length) => {
                const buffer = Buffer.alloc(length);
                const read = fs.readSync(fd, buffer, 0, length, offset);
                const bytes = buffer.subarray(0, read);
                return { data: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + read) };
            },
        };
        const archive = new PMTiles(source);
        const header = await archive.getHeader();
        const expect = (condition, message) => {
            if (!condition) {
                throw new Error(message);
            }
        };
        expect(header.specVersion === 3, `PMTiles version ${header.specVersion}`);
        expect(header.tileType === MVT, `tile type ${header.tileType}`);
        expect(header.minZoom === MIN_ZOOM && header.maxZoom === MAX_ZOOM, "zoom range");
        const near = (a, b) => Math.abs(a - b) < 1e-6;
        expect(near(header.minLon, bounds.west) && near(header.maxLat, bounds.north), "bounds");
        expect(header.numAddressedTiles === tiles.length, "addressed tile count");
        for (const tile of tiles) {
            const answer = await archive.getZxy(tile.z, tile.x, tile.y);
            const same = answer && Buffer.from(answer.data).equals(tile.data);
            expect(same, `tile ${tile.z}/${tile.x}/${tile.y} reads back wrong`);
        }
        const farAway = await archive.getZxy(MAX_ZOOM, 0, 0);
        expect(farAway === undefined, "a tile far outside the map is there");

        // The tile under Seattle at zoom 9, which the page draws at zoom 10.
        const z = 9;
        const answer = await archive.getZxy(z, tileX(-122.33, z), tileY(47.6, z));
        expect(answer, "no tile over Seattle");
        const vt = new VectorTile(new Pbf(new Uint8Array(answer.data)));
        for (const name of ["earth", "water", "roads", "places", "pois"]) {
            const layer = vt.layers[name];
            expect(layer && layer.length > 0, `layer ${name} is empty over Seattle`);
        }
        const names = (layer) => {
            const found = [];
            for (let i = 0; i < layer.length; i++) {
                found.push(layer.feature(i).properties.name);
            }
            return found;
        };
        expect(names(vt.layers.places).includes("Seattle"), "Seattle is not in the places layer");
        expect(names(vt.layers.water).includes("Lake Washington"), "Lake Washington is missing");
        const water = vt.layers.water.feature(names(vt.layers.water).indexOf("Puget Sound"));
        expect(water.type === 3, "Puget Sound is not a polygon");
        return header;
    } finally {
        fs.closeSync(fd);
    }
}

// --- main ----------------------------------------------------------------------------

const { layers, bounds } = readLayers(sourcePath);
const tiles = makeTiles(layers, bounds);
const layerNames = LAYERS.filter((name) => layers.get(name).length > 0);
const archive = buildArchive(tiles, bounds, layerNames);
if (archive.length > MAX_FILE_BYTES) {
    fail(`the archive has ${archive.length} bytes, more than a demo file's ${MAX_FILE_BYTES}`);
}

// Written beside the target and moved into place once it reads back right, so a
// failed run never leaves a file that looks up to date.
fs.mkdirSync(path.dirname(path.resolve(outputPath)), { recursive: true });
const partial = `${outputPath}.partial`;
fs.writeFileSync(partial, archive);
try {
    await checkArchive(partial, tiles, bounds);
} catch (e) {
    fs.rmSync(partial, { force: true });
    fail(`the archive does not read back: ${e.message}`);
}
fs.renameSync(partial, outputPath);
console.log(`make-pmtiles: ${outputPath}: ${tiles.length} tiles, ${archive.length} bytes`);
