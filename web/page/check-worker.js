// SPDX-License-Identifier: GPL-3.0-or-later
// The check of flight logs, away from the page: a worker of its own runs the engine's module,
// reads the chosen files here (they are never sent anywhere) and checks them, telling the page
// how far it is, so that a contest day of hundreds of logs leaves the page free to scroll and
// type. The page posts {id, input, settings, files}; the worker answers {id, progress: {stage,
// done, total}} as it goes and {id, answer} (Engine.check's) at the end, or {id, error}.
"use strict";

// The build named in this worker's address, so that the module is this build's (and is the one
// the offline cache keeps).
const build = new URLSearchParams(self.location.search).get("v");
const suffix = build ? "?v=" + build : "";
importScripts("vantorel-engine.js" + suffix, "engine.js" + suffix);

const ready = self.createVantorelModule({ locateFile: (file) => file + suffix }).then((module) => new self.VantorelEngine.Engine(module));

// The page hears of the progress at most this often, so that its messages do not pile up.
const PROGRESS_MS = 100;

self.addEventListener("message", async (event) => {
  const { id, input, settings, files } = event.data;
  let told = 0;
  const tell = (stage, done, total) => {
    const now = Date.now();
    if (done === total || now - told >= PROGRESS_MS) {
      told = now;
      self.postMessage({ id, progress: { stage, done, total } });
    }
  };
  try {
    const engine = await ready;
    const logs = [];
    for (const file of files) {
      logs.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
      tell("read", logs.length, files.length);
    }
    const answer = engine.check(input, settings, logs, (done, total) => tell("checked", done, total));
    self.postMessage({ id, answer });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
});
