// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a flight log with npm's igc-parser (lenient) and prints its date and fixes as JSON.
// Usage: node igc_read.mjs NPM_PREFIX FILE
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const [prefix, path] = process.argv.slice(2);
const require = createRequire(prefix + '/');
const IGCParser = require('igc-parser');
try {
    const log = IGCParser.parse(readFileSync(path, 'latin1'), { lenient: true });
    const fixes = log.fixes.map((f) => ({
        timestamp: f.timestamp,
        latitude: f.latitude,
        longitude: f.longitude,
        valid: f.valid,
        pressureAltitude: f.pressureAltitude,
        gpsAltitude: f.gpsAltitude,
    }));
    console.log(JSON.stringify({ date: log.date, fixes }));
} catch (error) {
    console.log(JSON.stringify({ error: String(error.message) }));
}
