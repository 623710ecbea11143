// SPDX-License-Identifier: GPL-3.0-or-later
// The check of flight logs, away from the page: a worker of its own runs the engine's module,
// reads the chosen files here (they are never sent anywhere), one at a time, and checks them,
// telling the page how far it is, so that a contest day of hundreds of logs leaves the page free
// to scroll and type, and only one log at a time is in memory. The page posts {id, input,
// settings, files}; the worker answers {id, progress: {done, total}} as it goes and {id, answer}
// (Engine.checkEnd's, or checkBegin's refusal) at the end, or {id, error}. A check asked while
// another runs replaces it.
"use strict";

// The build named in this worker's address, so that the module is this build's (and is the one
// the offline cache keeps).
const build = new URLSearchParams(self.location.search).get("v");
const suffix = build ? "?v=" + build : "";
importScripts("vantorel-engine.js" + suffix, "engine.js" + suffix);

const ready = self.createVantorelModule({ locateFile: (file) => file + suffix }).then((module) => new self.VantorelEngine.Engine(module));

// The page hears of the progress at most this often, so that its messages do not pile up.
const PROGRESS_MS = 100;

// The check asked last: an earlier one stops at its next log.
let latest = 0;

self.addEventListener("message", async (event) => {
  const { id, input, settings, files } = event.data;
  latest = id;
  let told = 0;
  const tell = (done, total) => {
    const now = Date.now();
    if (done === total || now - told >= PROGRESS_MS) {
      told = now;
      self.postMessage({ id, progress: { done, total } });
    }
  };
  try {
    const engine = await ready;
    if (id !== latest) {
      return;
    }
    const begun = engine.checkBegin(input, settings);
    if (!begun.ok) {
      self.postMessage({ id, answer: begun });
      return;
    }
    for (let i = 0; i < files.length; i++) {
      const bytes = new Uint8Array(await files[i].arrayBuffer());
      if (id !== latest) {
        return;
      }
      engine.checkLog(files[i].name, bytes);
      tell(i + 1, files.length);
    }
    self.postMessage({ id, answer: engine.checkEnd() });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
});
