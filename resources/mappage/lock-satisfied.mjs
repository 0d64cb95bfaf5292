// Exits 0 when node_modules holds every package the lock file names, at the
// version it names, so the install step can skip `npm ci` (which would wait on
// the network for minutes without one). Exits 1 otherwise, saying what differs.
//
//   node lock-satisfied.mjs <folder with package-lock.json>
import { readFileSync } from "node:fs";
import { join } from "node:path";

const folder = process.argv[2] ?? ".";
let lock;
try {
    lock = JSON.parse(readFileSync(join(folder, "package-lock.json"), "utf8"));
} catch (error) {
    console.error(`cannot read the lock file: ${error.message}`);
    process.exit(1);
}
for (const [path, entry] of Object.entries(lock.packages ?? {})) {
    if (path === "" || entry.link) {
        continue;
    }
    let installed;
    try {
        installed = JSON.parse(readFileSync(join(folder, path, "package.json"), "utf8")).version;
    } catch {
        // npm leaves out optional packages meant for other systems.
        if (entry.optional) {
            continue;
        }
        console.error(`${path} is not installed`);
        process.exit(1);
    }
    if (installed !== entry.version) {
        console.error(`${path} is ${installed}, the lock file names ${entry.version}`);
        process.exit(1);
    }
}
