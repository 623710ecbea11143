// SPDX-License-Identifier: GPL-3.0-or-later
// bench/web's measurements; see bench/web. Usage: node bench/web.js LINES.csv ROUNDS
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { spawnSync } = require("node:child_process");
const { dist, cli, loadEngine, serve, launchChromium } = require("../web/tests/support.js");

const [csvPath, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 5);
const best = (values) => Math.min(...values);
const kb = (bytes) => (bytes / 1000).toFixed(1) + " KB";

function sizes() {
  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        walk(full);
      } else {
        const bytes = fs.readFileSync(full);
        files.push({ name: path.relative(dist, full), raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
      }
    }
  };
  walk(dist);
  files.sort((a, b) => b.gzip - a.gzip);
  console.log("== transfer size (build-web/dist; gzip -9 as a web host would send it)");
  for (const f of files) {
    console.log(`  ${f.name.padEnd(24)} ${kb(f.raw).padStart(10)} ${kb(f.gzip).padStart(10)} gzip`);
  }
  const raw = files.reduce((n, f) => n + f.raw, 0);
  const gzip = files.reduce((n, f) => n + f.gzip, 0);
  console.log(`  ${"everything".padEnd(24)} ${kb(raw).padStart(10)} ${kb(gzip).padStart(10)} gzip (goal: under 350 KB)`);
}

async function startTimes() {
  const server = await serve();
  const browser = await launchChromium();
  const withModule = [];
  const withoutModule = [];
  const pageWithModule = [];
  try {
    for (let round = 0; round < rounds; round++) {
      for (const refuseModule of [false, true]) {
        const context = await browser.newContext({ serviceWorkers: "block" });
        if (refuseModule) {
          await context.route(/vantorel-engine\.(js|wasm)$/, (route) => route.abort());
        }
        const page = await context.newPage();
        await page.goto(server.url);
        await page.waitForFunction(() => performance.getEntriesByName(
          document.documentElement.dataset.engine === "ready" || !window.createVantorelModule ? "vantorel-page-ready" : "none").length > 0
          && (document.documentElement.dataset.engine === "ready" || !window.createVantorelModule));
        const marks = await page.evaluate(() => ({
          page: performance.getEntriesByName("vantorel-page-ready")[0]?.startTime,
          engine: performance.getEntriesByName("vantorel-engine-ready")[0]?.startTime,
        }));
        if (refuseModule) {
          withoutModule.push(marks.page);
        } else {
          withModule.push(marks.engine);
          pageWithModule.push(marks.page);
        }
        await context.close();
      }
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`== start (headless Chromium, 127.0.0.1, no cache, no service worker; best and median of ${rounds})`);
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  const ms = (v) => `${best(v).toFixed(0)} ms (median ${median(v).toFixed(0)} ms)`;
  console.log(`  navigation to the engine ready:               ${ms(withModule)}`);
  console.log(`  navigation to the page ready, same load:      ${ms(pageWithModule)}`);
  console.log(`  navigation to the page ready, module refused: ${ms(withoutModule)}`);
  console.log(`  ratio: the engine ready in ${(median(withModule) / median(withoutModule)).toFixed(2)} times the time of the ` +
              `page with its module refused (medians; best ${(best(withModule) / best(withoutModule)).toFixed(2)}; goal: at most 1.5)`);
}

async function batchSpeed() {
  const csv = fs.readFileSync(csvPath);
  const rows = csv.toString("latin1").split("\n").length - 2;
  const native = [];
  let nativeOut;
  const engine = await loadEngine();
  // The module's own call, timed apart from copying the rows in and out (installed after a
  // first call, which binds the export for good).
  engine.batch(new Uint8Array(0));
  const raw = engine.module._vantorel_call;
  let inside = 0;
  engine.module._vantorel_call = (...args) => {
    const start = process.hrtime.bigint();
    const status = raw(...args);
    inside = Number(process.hrtime.bigint() - start) / 1e9;
    return status;
  };
  const wasm = [];
  const wasmInside = [];
  let wasmOut;
  const outPath = csvPath + ".out";
  for (let round = 0; round < rounds; round++) {
    // Into a file, as `solve --batch lines.csv >rows.csv` writes it: a pipe to this process
    // would time Node.js's reading too.
    const out = fs.openSync(outPath, "w");
    let start = process.hrtime.bigint();
    spawnSync(cli, ["solve", "--batch", csvPath, "--jobs", "1"], { stdio: ["ignore", out, "ignore"] });
    native.push(Number(process.hrtime.bigint() - start) / 1e9);
    fs.closeSync(out);
    nativeOut = fs.readFileSync(outPath);
    start = process.hrtime.bigint();
    const result = engine.batch(csv);
    wasm.push(Number(process.hrtime.bigint() - start) / 1e9);
    wasmInside.push(inside);
    wasmOut = result.out;
  }
  const same = Buffer.from(wasmOut).equals(nativeOut);
  console.log(`== batch of ${rows} lines (bench/random_lines), best of ${rounds}`);
  const rate = (seconds) => `${(rows / seconds / 1000).toFixed(0)},000 lines/s (${seconds.toFixed(2)} s)`;
  console.log(`  native vantorel-cli solve --batch --jobs 1 (the whole process): ${rate(best(native))}`);
  console.log(`  the module under Node.js ${process.versions.node}, engine.batch (rows copied in and out): ${rate(best(wasm))}`);
  console.log(`  the module's call alone (reading, solving and writing the rows):     ${rate(best(wasmInside))}`);
  console.log(`  ratio: ${(best(native) / best(wasm)).toFixed(2)} of the native speed with the copies, ` +
              `${(best(native) / best(wasmInside)).toFixed(2)} for the call alone (goal: at least 0.6); ` +
              `the same bytes: ${same ? "yes" : "NO"}`);
}

// The check of a made-up contest day (bench/check_logs.py), a log at a time as the page's worker
// gives them: the module's memory at the end beside the day's size, and the table beside the
// native `check --format csv`'s.
async function checkMemory() {
  const logs = 100;
  const fixes = 18000;
  const folder = fs.mkdtempSync(path.join(path.dirname(csvPath), "day-"));
  spawnSync("python3", [path.join(__dirname, "check_logs.py"), folder, String(logs), String(fixes)], { stdio: "inherit" });
  const files = fs.readdirSync(folder).filter((name) => name.endsWith(".igc")).sort();
  const engine = await loadEngine();
  const start = engine.module.HEAPU8.length;
  const input = { mode: "endpoint", lat: "42:07.173N", lon: "076:54.106W", heading: "240", length: "3300" };
  const settings = { direction: "330", base: "1500", tops: "3000" };
  let day = 0;
  let largest = 0;
  if (!engine.checkBegin(input, settings).ok) {
    throw new Error("the check's settings were refused");
  }
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(folder, name));
    day += bytes.length;
    largest = Math.max(largest, bytes.length);
    engine.checkLog(name, bytes);
  }
  const answer = engine.checkEnd();
  const native = spawnSync(cli, ["check", "--lat", input.lat, "--lon", input.lon, "--heading", input.heading, "--length",
                                 input.length, "--direction", "330", "--base", "1500", "--tops", "3000", "--format", "csv",
                                 ...files], { cwd: folder }).stdout;
  const mb = (bytes) => (bytes / 1e6).toFixed(1) + " MB";
  console.log(`== check of ${logs} made-up logs of ${fixes} fixes (${mb(day)}, the largest ${mb(largest)}), a log at a time`);
  console.log(`  the module's memory: ${mb(start)} at the start, ${mb(engine.module.HEAPU8.length)} at the end ` +
              `(${(engine.module.HEAPU8.length / day).toFixed(2)} of the day's size); the same table as the native check: ` +
              `${Buffer.from(answer.csv).equals(native) ? "yes" : "NO"}`);
  fs.rmSync(folder, { recursive: true });
}

(async () => {
  sizes();
  await startTimes();
  await batchSpeed();
  await checkMemory();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
