// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an OpenAir file with openAIP's strict parser in its default mode and prints one JSON
// object: {"success": true, "features": [...GeoJSON features]} or {"success": false,
// "error": "message"}.
// Usage: node openair_read.mjs NODE_PREFIX FILE [VERSION] (NODE_PREFIX holds node_modules;
// VERSION is the format's, "2.0" unless given: "1.0" reads the older form, AC CTR without AY).
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [prefix, file, version] = process.argv.slice(2);
const entry = path.join(prefix, 'node_modules', '@openaip', 'openair-parser', 'dist', 'index.js');
const { Parser } = await import(pathToFileURL(entry).href);
const parser = new Parser(version ? { version } : {});
const { success, error } = parser.parse(file);
if (success) {
    console.log(JSON.stringify({ success: true, features: parser.toGeojson().features }));
} else {
    console.log(JSON.stringify({ success: false, error: error.errorMessage }));
}
