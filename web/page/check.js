// SPDX-License-Identifier: GPL-3.0-or-later
// Check flight logs: IGC files chosen or dropped in the page, judged against the line shown by
// the engine's own check, in a worker (check-worker.js) so that a contest day of hundreds of
// logs leaves the page free; the table of `vantorel-cli check --format csv`, the picture of
// `check --picture`, and both as downloads. The files are read in the page and never sent
// anywhere. Every setting is read, and refused, by the module; this file moves texts.
(function () {
  "use strict";

  const $ = (id) => document.getElementById(id);
  const page = globalThis.VantorelPage;
  const BOX = "check-message";
  // The settings' fields by the names the module gives them in a refusal; a refusal of the
  // line names the line's own fields.
  const FIELDS = { direction: "CheckDirection", bound: "CheckBound", fieldElevation: "CheckFieldElevation",
                   base: "CheckBase", tops: "CheckTops" };
  const BOUND_CAPTION = { finish: "After (UTC HH:MM:SS, or task)", start: "Before (UTC HH:MM:SS, or task)" };
  const KEPT = ["CheckDirection", "CheckKind", "CheckBound", "CheckAltitude", "CheckFieldElevation", "CheckJudge",
                "CheckBase", "CheckTops"];
  const STORAGE_KEY = "vantorel-check";

  let files = [];
  let worker = null;
  let asked = 0;
  // The last check shown: {csv, svg}.
  let shown = null;
  let pictureUrl = null;

  function settingsNow() {
    return {
      direction: $("CheckDirection").value.trim(),
      kind: $("CheckKind").value,
      bound: $("CheckBound").value.trim(),
      altitude: $("CheckAltitude").value,
      fieldElevation: $("CheckFieldElevation").value.trim(),
      judge: $("CheckJudge").value,
      base: $("CheckBase").value.trim(),
      tops: $("CheckTops").value.trim(),
    };
  }

  function showChosen() {
    const igc = files.length === 1 ? "1 flight log chosen: " + files[0].name : files.length + " flight logs chosen";
    $("check-chosen").textContent = files.length ? igc + "." : "No log chosen yet; choose .igc files or drop them here.";
  }

  function choose(list) {
    files = [...list].filter((file) => /\.igc$/i.test(file.name)).sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    showChosen();
    if (list.length && !files.length) {
      page.say(BOX, "None of the files dropped is an IGC file (.igc): nothing was checked.", true);
    } else if (files.length) {
      check();
    }
  }

  // The table: the CSV's records as the engine read them back (answer.columns, answer.rows).
  function showTable(header, rows) {
    const head = document.createElement("tr");
    for (const name of header) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = name;
      head.append(th);
    }
    $("check-table").tHead.replaceChildren(head);
    $("check-table").tBodies[0].replaceChildren(...rows.map((fields) => {
      const tr = document.createElement("tr");
      fields.forEach((text, i) => {
        const cell = document.createElement(i === 0 ? "th" : "td");
        if (i === 0) {
          cell.scope = "row";
        }
        cell.textContent = text;
        tr.append(cell);
      });
      return tr;
    }));
    $("check-table-box").hidden = false;
  }

  function progress(done, total) {
    const bar = $("check-progress");
    bar.hidden = false;
    bar.max = Math.max(1, total);
    bar.value = done;
    page.say(BOX, "Checking " + done + " of " + total + " flight logs…");
  }

  function done(answer) {
    $("check-progress").hidden = true;
    $("CheckLogs").disabled = false;
    if (!answer.ok) {
      page.refuse(BOX, answer.message, FIELDS[answer.field] || answer.field);
      return;
    }
    shown = { csv: answer.csv, svg: answer.svg };
    showTable(answer.columns, answer.rows);
    // An image of its own, not the SVG put into the page: its clip paths' names are then its own,
    // beside those of the line's picture.
    const image = new Image();
    if (pictureUrl) {
      URL.revokeObjectURL(pictureUrl);
    }
    pictureUrl = URL.createObjectURL(new Blob([answer.svg], { type: "image/svg+xml" }));
    image.src = pictureUrl;
    image.alt = "Picture of the tracks at the line, with the crossings marked and labelled with their times";
    $("check-picture").replaceChildren(image);
    $("check-picture-panel").hidden = false;
    $("CheckCsv").disabled = false;
    $("CheckSvg").disabled = false;
    const logs = answer.logs === 1 ? "1 flight log" : answer.logs + " flight logs";
    page.say(BOX, answer.failed === 0 ? "Checked " + logs + "."
      : answer.failed + " of " + answer.logs + " logs could not be read: the error column says why.", answer.failed > 0);
  }

  function failed(why) {
    $("check-progress").hidden = true;
    $("CheckLogs").disabled = false;
    page.say(BOX, "The check could not be run in this browser: " + why, true);
  }

  function check() {
    page.clearFaults();
    if (!files.length) {
      page.refuse(BOX, "Choose the flight logs (.igc files) to check first.", "CheckFiles");
      return;
    }
    if (!page.lineShownIsCurrent("Check", BOX)) {
      return;
    }
    if (!worker) {
      const build = document.documentElement.dataset.build;
      worker = new Worker("check-worker.js" + (build && !build.startsWith("@") ? "?v=" + build : ""));
      worker.addEventListener("message", (event) => {
        const { id, progress: step, answer, error } = event.data;
        if (id !== asked) {
          return;  // a check asked again since
        }
        if (step) {
          progress(step.done, step.total);
        } else if (answer) {
          done(answer);
        } else {
          failed(error);
        }
      });
      // A worker that could not start (its script or the module not loaded) says so once.
      worker.addEventListener("error", (event) => {
        event.preventDefault();
        worker = null;
        failed(event.message || "the checker could not be started");
      });
    }
    asked += 1;
    $("CheckLogs").disabled = true;
    progress(0, files.length);
    worker.postMessage({ id: asked, input: page.inputNow(), settings: settingsNow(), files });
  }

  function save(text, name, type) {
    if (!shown) {
      return;
    }
    page.download(new TextEncoder().encode(text), name, { mimeType: type }, BOX);
  }

  function keep() {
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(Object.fromEntries(KEPT.map((id) => [id, $(id).value]))));
    } catch {
      // A browser that keeps nothing: the fields start empty next time.
    }
  }

  function restore() {
    try {
      const kept = JSON.parse(localStorage.getItem(STORAGE_KEY) || "{}");
      for (const id of KEPT) {
        if (typeof kept[id] === "string") {
          $(id).value = kept[id];
        }
      }
    } catch {
      // Nothing kept.
    }
  }

  function showBound() {
    $("CheckBoundLabel").textContent = BOUND_CAPTION[$("CheckKind").value];
  }

  function start() {
    restore();
    showBound();
    $("CheckFiles").addEventListener("change", (event) => choose(event.target.files));
    const drop = $("check");
    drop.addEventListener("dragover", (event) => {
      event.preventDefault();
      drop.classList.add("dropping");
    });
    drop.addEventListener("dragleave", () => drop.classList.remove("dropping"));
    drop.addEventListener("drop", (event) => {
      event.preventDefault();
      drop.classList.remove("dropping");
      choose(event.dataTransfer.files);
    });
    $("CheckKind").addEventListener("change", showBound);
    VantorelPicture.fullSizeButton($("check-picture-size"), $("check-picture"));
    $("check-settings").addEventListener("submit", (event) => {
      event.preventDefault();
      check();
    });
    $("check-settings").addEventListener("change", keep);
    $("check-settings").addEventListener("input", keep);
    $("CheckCsv").addEventListener("click", () => save(shown.csv, "check.csv", "text/csv"));
    $("CheckSvg").addEventListener("click", () => save(shown.svg, "check.svg", "image/svg+xml"));
  }

  start();
})();
