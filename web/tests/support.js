// SPDX-License-Identifier: GPL-3.0-or-later
// What the web tests share: where the page, the module and the native command line are, the
// command line run as a child, the page served by scripts/serve-web, and Chromium started as
// the tests need it (Debian's, never a downloaded one).
"use strict";

const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

const root = path.resolve(__dirname, "..", "..");
const dist = process.env.VANTOREL_WEB_DIST || path.join(root, "build-web", "dist");
const npmModules = process.env.VANTOREL_WEB_NPM || path.join(root, "build-web", "npm", "node_modules");
const cli = process.env.VANTOREL_CLI || path.join(root, "build", "cli", "vantorel-cli");

// The native command line (in the folder `cwd`, or this one): its standard output and error as
// bytes, and its exit status.
function runCli(args, input, cwd) {
  const run = spawnSync(cli, args, { input: input || Buffer.alloc(0), maxBuffer: 1 << 30, cwd });
  if (run.error) {
    throw run.error;
  }
  return { out: run.stdout, err: run.stderr, status: run.status };
}

// The module under Node.js, through the page's own engine.js. The module's bytes are handed
// over directly, so that the loader fetches nothing.
async function loadEngine() {
  const { load } = require(path.join(dist, "engine.js"));
  const factory = require(path.join(dist, "vantorel-engine.js"));
  return load(factory, { wasmBinary: fs.readFileSync(path.join(dist, "vantorel-engine.wasm")) });
}

// The servers started here that are still running: however this test file ends (an exception,
// process.exit, a signal), they are stopped with it.
const servers = new Set();
function stopServers() {
  for (const server of servers) {
    try {
      server.kill("SIGTERM");
    } catch {
      // already gone
    }
  }
  servers.clear();
}
// A test file ends when it has nothing left to do (the event loop runs out, "beforeExit"). One
// that calls process.exit(0) before that, a driver that gives up for instance, would pass with
// its tests unrun: it fails instead, and says so.
let ranOut = false;
process.on("beforeExit", () => {
  ranOut = true;
});
process.on("exit", (code) => {
  stopServers();
  if (code === 0 && !ranOut) {
    process.stderr.write(path.basename(process.argv[1] || "a test file") + " ended before its tests did (process.exit)\n");
    process.exitCode = 1;
  }
});
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.once(signal, () => {
    stopServers();
    process.kill(process.pid, signal);
  });
}

// scripts/serve-web on a free port, serving `folder` (the page built): its address, and a stop
// that ends it. The server holds none of this process's output (its messages are passed on), so
// that a server left behind cannot keep the test runner waiting for this file's output to end;
// it stays in the test run's process group, which scripts/test-web stops whole at the end.
async function serve(folder = dist) {
  const server = spawn(path.join(root, "scripts", "serve-web"), ["0"], {
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, VANTOREL_WEB_DIST: folder },
  });
  servers.add(server);
  server.stderr.on("data", (chunk) => process.stderr.write(chunk));
  server.on("exit", () => servers.delete(server));
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(seen);
      if (address) {
        resolve(address[0]);
      }
    });
    server.on("exit", (code) => reject(new Error("scripts/serve-web ended with " + code + ": " + seen)));
  });
  const stop = () =>
    new Promise((resolve) => {
      if (server.exitCode !== null || server.signalCode !== null) {
        resolve();
        return;
      }
      server.once("exit", () => resolve());
      server.kill("SIGTERM");
    });
  return { url, stop };
}

function chromiumPath() {
  if (process.env.VANTOREL_CHROMIUM) {
    return process.env.VANTOREL_CHROMIUM;
  }
  for (const name of ["chromium", "chromium-browser"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) {
      return found;
    }
  }
  throw new Error("no chromium on PATH: scripts/build-web installs it, or set VANTOREL_CHROMIUM");
}

// Headless Chromium that talks to nothing but the page: no background traffic of its own.
async function launchChromium() {
  const { chromium } = require(path.join(npmModules, "playwright-core"));
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic"],
  });
}

// The screens the page is driven on, and the line's fields with the command line's columns
// for them (solve --json), in the same order.
const PHONE = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 900 } };
const LINE_FIELDS = ["Elat1", "Elon1", "CenterLat", "CenterLon", "Elat2", "Elon2", "NSlat1", "NSlon1", "NSlat2", "NSlon2"];
const LINE_COLUMNS = ["endpoint1_lat", "endpoint1_lon", "center_lat", "center_lon", "endpoint2_lat", "endpoint2_lon",
                      "nearest1_lat", "nearest1_lon", "nearest2_lat", "nearest2_lon"];

// The page served and Chromium started before a test file's tests, both stopped after them:
// {browser, server} once started, and openPage, which opens a page of its own (in `context`,
// or a new one on the desktop's screen with `options`), the engine ready, every request it
// makes kept in `requests` and every error it throws in `errors`.
function pageSession() {
  const { before, after } = require("node:test");
  const session = {
    browser: null,
    server: null,
    async openPage(options = {}, url = session.server.url, context = null) {
      context = context || (await session.browser.newContext({ acceptDownloads: true, ...DESKTOP, ...options }));
      const page = await context.newPage();
      const requests = [];
      context.on("request", (request) => requests.push(request.url()));
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(url);
      await page.waitForSelector('html[data-engine="ready"]');
      return { context, page, requests, errors };
    },
  };
  before(async () => {
    session.server = await serve();
    session.browser = await launchChromium();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.stop();
  });
  return session;
}

// axe-core put into `page` (a page opened with bypassCSP: the page's policy would refuse its
// script), and a run of its rules: the violations, each as "rule: the elements".
async function addAxe(page) {
  await page.addScriptTag({ content: fs.readFileSync(path.join(npmModules, "axe-core", "axe.min.js"), "utf8") });
}

async function axeViolations(page) {
  return page.evaluate(async () =>
    (await axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
}

module.exports = { root, dist, npmModules, cli, runCli, loadEngine, serve, launchChromium, pageSession, PHONE, DESKTOP,
                   LINE_FIELDS, LINE_COLUMNS, addAxe, axeViolations };
