// SPDX-License-Identifier: GPL-3.0-or-later
// Parses every file given with npm's igc-parser (lenient), as a scorer's script would, and
// prints the number of fixes: the peer of vantorel-cli check in bench/check.
// Usage: node check_igc_parser.mjs NPM_PREFIX FILE...
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const [prefix, ...files] = process.argv.slice(2);
const IGCParser = createRequire(prefix + '/')('igc-parser');
let fixes = 0;
for (const file of files) {
    fixes += IGCParser.parse(readFileSync(file, 'latin1'), { lenient: true }).fixes.length;
}
console.log(fixes);
