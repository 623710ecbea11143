// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the texts the page shows before its module has loaded (the fields' captions, the
// heading's caption in each mode, the sample line) as the module's Texts gives them, for
// assemble_page.cmake to put into the page. So the page keeps no copy of them: they are the
// engine's (solver/line_fields.h, solver/line_messages.h), read through the page's engine.js.
//
// node page_texts.js vantorel-engine.js engine.js page-texts.json
"use strict";

const fs = require("node:fs");
const path = require("node:path");

async function main() {
  const [moduleFile, engineFile, out] = process.argv.slice(2).map((file) => path.resolve(file));
  const { load } = require(engineFile);
  const factory = require(moduleFile);
  const wasm = fs.readFileSync(moduleFile.replace(/\.js$/, ".wasm"));
  const engine = await load(factory, { wasmBinary: wasm });
  const texts = engine.texts();
  // No "<" in the page's JSON, which stands in a script element.
  fs.writeFileSync(out, JSON.stringify(texts).replace(/</g, "\\u003c") + "\n");
}

main().catch((error) => {
  process.stderr.write(`page_texts.js: ${error.stack || error}\n`);
  process.exit(1);
});
