// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's fields, Calculate, the mode switch, Copy Line, the picture and the
// downloads, around the engine's module. Every text is read, refused and written by the
// module; this file only moves texts between the fields and the module.
(function () {
  "use strict";

  const $ = (id) => document.getElementById(id);

  // The sample line: endpoint 1 and, to the shown precision, its centre.
  const SAMPLE = {
    endpoint: ["42:07.173N", "076:54.106W"],
    center: ["42:07.037N", "076:54.423W"],
  };
  const HEADING_CAPTION = {
    endpoint: "Heading to other end of line (degrees True)",
    center: "Heading to either end of line (degrees True)",
  };
  // The given point's fields, and the outputs in the order they are shown, for each mode.
  const GIVEN = { endpoint: ["Elat1", "Elon1"], center: ["CenterLat", "CenterLon"] };
  const OUTPUTS = {
    endpoint: ["NSlat1", "NSlon1", "CenterLat", "CenterLon", "NSlat2", "NSlon2", "Elat2", "Elon2"],
    center: ["Elat1", "Elon1", "NSlat1", "NSlon1", "NSlat2", "NSlon2", "Elat2", "Elon2"],
  };
  // The export's fields by the names the module gives them in a refusal.
  const EXPORT_FIELDS = { minimum: "MinimumHeight", maximum: "MaximumHeight", corridor: "CorridorWidth", name: "LineName" };
  const MIME = { txt: "text/plain", air: "text/plain", geojson: "application/geo+json", kml: "application/vnd.google-earth.kml+xml",
                 gpx: "application/gpx+xml", cup: "text/csv", svg: "image/svg+xml", png: "image/png" };

  let engine = null;
  // The line shown: the inputs it was calculated from (as the fields then held them) and its
  // texts; none before a Calculate, after a mode switch and after a refused Calculate.
  let shown = null;
  // The texts of the last line calculated, kept through mode switches: the switch fills the
  // chosen mode's point from it.
  let lastLine = null;

  function mode() {
    return $("Kpoint0").checked ? "endpoint" : "center";
  }

  function inputNow() {
    const m = mode();
    const [lat, lon] = GIVEN[m];
    return { mode: m, lat: $(lat).value, lon: $(lon).value, heading: $("FTdir").value, length: $("Lwidth").value };
  }

  function say(text, refused) {
    const box = $("message");
    box.classList.toggle("refused", Boolean(refused));
    // A new node each time, so that the same message said twice is announced twice.
    const line = document.createElement("p");
    line.textContent = text;
    box.replaceChildren(line);
  }

  function clearFaults() {
    for (const box of document.querySelectorAll("[aria-invalid]")) {
      box.removeAttribute("aria-invalid");
    }
  }

  function markFault(id) {
    const box = id ? $(id) : null;
    if (box && !box.readOnly) {
      box.setAttribute("aria-invalid", "true");
      box.focus();
      box.select();
    }
  }

  // The given point's fields above Calculate, the rest among the outputs, in the mode's order.
  function arrange(m) {
    // Every row found before any moves: a row taken out of one place is in the document again
    // only once it is put in the other.
    const rows = new Map([...document.querySelectorAll("[data-field]")].map((row) => [row.dataset.field, row]));
    const row = (id) => rows.get(id);
    $("given").replaceChildren(...GIVEN[m].map(row));
    $("computed").replaceChildren(...OUTPUTS[m].map(row));
    for (const id of GIVEN[m]) {
      $(id).readOnly = false;
    }
    for (const id of OUTPUTS[m]) {
      $(id).readOnly = true;
    }
    $("Headlabel").textContent = HEADING_CAPTION[m];
  }

  // Where on earth the line shown lies, in words, under the picture.
  function showPlace() {
    $("picture-place").textContent = shown ? shown.place : "";
  }

  function showPicture() {
    showPlace();
    const figure = $("picture");
    if (!shown) {
      VantorelPicture.showPlaceholder(figure, "Press Calculate to draw the line");
      return;
    }
    const picture = engine.picture(shown.input);
    if (!picture.ok) {
      VantorelPicture.showPlaceholder(figure, picture.message);
      return;
    }
    const t = shown.texts;
    VantorelPicture.show(figure, picture.svg,
      `Picture of the line from endpoint 1 ${t.Elat1} ${t.Elon1} through the centre ${t.CenterLat} ${t.CenterLon} ` +
      `to endpoint 2 ${t.Elat2} ${t.Elon2}, with the whole-second points ${t.NSlat1} ${t.NSlon1} and ${t.NSlat2} ${t.NSlon2}`);
  }

  // The mode switch: the outputs emptied, the chosen mode's point filled from the line last
  // calculated (its centre, or its endpoint 1), or with the sample point before any line.
  function switchMode() {
    const m = mode();
    const point = lastLine ? (m === "endpoint" ? [lastLine.Elat1, lastLine.Elon1] : [lastLine.CenterLat, lastLine.CenterLon]) : SAMPLE[m];
    arrange(m);
    [$(GIVEN[m][0]).value, $(GIVEN[m][1]).value] = point;
    for (const id of OUTPUTS[m]) {
      $(id).value = "";
    }
    clearFaults();
    shown = null;
    showPicture();
    say("");
  }

  function calculate() {
    if (!engine) {
      say("The calculator is still loading; press Calculate again in a moment.", true);
      return;
    }
    const m = mode();
    const result = engine.calculate(inputNow());
    // The inputs as they were read: another notation is replaced by the plain text it was read
    // as. A refused input leaves every input as typed.
    for (const id of [...GIVEN[m], "FTdir", "Lwidth"]) {
      if ($(id).value !== result.texts[id]) {
        $(id).value = result.texts[id];
      }
    }
    // Every output of the mode; after a refusal only what was computed before the fault.
    for (const id of OUTPUTS[m]) {
      $(id).value = result.texts[id];
    }
    clearFaults();
    if (result.ok) {
      shown = { input: inputNow(), texts: result.texts, place: result.place };
      lastLine = result.texts;
      showPicture();
      say(`Calculated: whole seconds ${result.texts.NSlat1} ${result.texts.NSlon1} and ` +
          `${result.texts.NSlat2} ${result.texts.NSlon2}.`);
      // In one column (a phone) the outputs are below the fields: bring the message and them
      // into view.
      const panel = $("outputs").getBoundingClientRect();
      if (window.matchMedia("(max-width: 55.99rem)").matches && (panel.bottom > window.innerHeight || panel.top < 0)) {
        $("message").scrollIntoView({ block: "start" });
      }
    } else {
      shown = null;
      showPicture();
      say(result.message, true);
      markFault(result.field);
    }
  }

  // Whether the line shown may be written or copied: one is shown and the inputs are still
  // those it was calculated from. Otherwise says why, naming the command to press after
  // Calculate.
  function lineShownIsCurrent(command) {
    if (!shown) {
      say("Press Calculate first", true);
      return false;
    }
    const now = inputNow();
    if (["mode", "lat", "lon", "heading", "length"].some((key) => now[key] !== shown.input[key])) {
      say("The inputs changed since the last Calculate: press Calculate, then " + command, true);
      return false;
    }
    return true;
  }

  async function copyLine() {
    if (!lineShownIsCurrent("Copy Line")) {
      return;
    }
    const text = VantorelEngine.copyLineText(shown.texts);
    try {
      await navigator.clipboard.writeText(text);
      say("The line is on the clipboard.");
    } catch (error) {
      say("The browser let the page put nothing on the clipboard: " + error.message, true);
    }
  }

  // The keyword file's name is the one typed with ".txt" added, as Export names it; any other
  // format keeps an extension of its own and gets its first one otherwise.
  function fileNameFor(row, name) {
    if (row.name === "tnp") {
      return name + ".txt";
    }
    const dot = name.lastIndexOf(".");
    const extension = dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
    return row.extensions.includes(extension) ? name : name + "." + row.extensions[0];
  }

  function download(bytes, fileName, extension) {
    const url = URL.createObjectURL(new Blob([bytes], { type: MIME[extension] || "application/octet-stream" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    say("File written as " + fileName + " (in your downloads)");
  }

  async function exportRow(row) {
    if (!engine || !lineShownIsCurrent("Export")) {
      return;
    }
    clearFaults();
    const name = $("FileName").value;
    if (name.trim() === "") {
      say("File Name: type a name for the file; nothing was written.", true);
      markFault("FileName");
      return;
    }
    const fileName = fileNameFor(row, name);
    if (row.picture) {
      const picture = engine.picture(shown.input, $("LineName").value);
      if (!picture.ok) {
        say(picture.message, true);
        markFault(EXPORT_FIELDS[picture.field]);
        return;
      }
      const bytes = row.name === "svg" ? new TextEncoder().encode(picture.svg) : await VantorelPicture.png(picture.svg);
      download(bytes, fileName, row.name);
      return;
    }
    const minimum = $("MinimumHeight").value;
    const maximum = $("MaximumHeight").value;
    const width = $("CorridorWidth").value;
    const file = engine.exportFile(row, shown.input, minimum, maximum, row.corridor ? width : "", $("LineName").value);
    if (!file.ok) {
      say(file.message, true);
      markFault(EXPORT_FIELDS[file.field]);
      return;
    }
    // The answers as they were read, as Calculate rewrites the inputs.
    const heights = engine.heights(minimum, maximum);
    $("MinimumHeight").value = heights.minimumText;
    $("MaximumHeight").value = heights.maximumText;
    if (row.corridor) {
      $("CorridorWidth").value = engine.corridor(width).text;
    }
    download(file.bytes, fileName, row.extensions[0]);
  }

  function addDownloads(formats) {
    const group = $("downloads");
    for (const row of formats) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.format = row.name + (row.corridor ? "-corridor" : "");
      button.textContent = row.name === "tnp" ? "Export Airspace File" : `${row.fileType} (.${row.extensions[0]})`;
      if (row.name === "tnp") {
        button.className = "primary";
      }
      button.addEventListener("click", () => exportRow(row));
      group.append(button);
    }
  }

  function start() {
    $("line").addEventListener("submit", (event) => {
      event.preventDefault();
      calculate();
    });
    for (const option of document.querySelectorAll('input[name="Kpoint"]')) {
      option.addEventListener("change", switchMode);
    }
    $("CopyLine").addEventListener("click", copyLine);
    $("picture-size").addEventListener("click", () => {
      const full = $("picture").classList.toggle("full");
      $("picture-size").setAttribute("aria-pressed", String(full));
      // A box that scrolls takes the focus, so that the arrow keys scroll it.
      if (full) {
        $("picture").tabIndex = 0;
      } else {
        $("picture").removeAttribute("tabindex");
      }
    });
    // Enter in an export field writes nothing: the downloads are chosen by their buttons.
    $("export").addEventListener("submit", (event) => event.preventDefault());
    $("help-open").addEventListener("click", () => $("help").showModal());
    $("help-close").addEventListener("click", () => $("help").close());
    arrange(mode());
    performance.mark("vantorel-page-ready");

    createVantorelModule()
      .then((module) => {
        engine = new VantorelEngine.Engine(module);
        addDownloads(engine.formats().formats);
        document.documentElement.dataset.engine = "ready";
        performance.mark("vantorel-engine-ready");
      })
      .catch((error) => {
        document.documentElement.dataset.engine = "failed";
        say("The calculator could not be started in this browser: " + error.message, true);
      });

    if ("serviceWorker" in navigator && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    }
  }

  start();
})();
