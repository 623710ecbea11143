// SPDX-License-Identifier: GPL-3.0-or-later
// The first script of the page, before anything else is read: starts fetching and compiling
// the engine's module, so that it is compiled while the rest of the page loads. app.js
// instantiates what this compiled.
(function () {
  "use strict";
  const build = document.documentElement.dataset.build;
  const url = "vantorel-engine.wasm" + (build && !build.startsWith("@") ? "?v=" + build : "");
  if (typeof WebAssembly === "object" && typeof WebAssembly.compileStreaming === "function") {
    const compiled = WebAssembly.compileStreaming(fetch(url, { credentials: "same-origin" }));
    // Seen by app.js, which reports a failure; none unseen meanwhile.
    compiled.catch(() => {});
    globalThis.VantorelStart = { compiled };
  }
})();
