// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's fields, Calculate, the mode switch, Copy Line, the picture and the
// downloads, around the engine's module; and what a page on a phone needs besides: messages
// beside the control that caused them, the work kept in the browser, a link that opens the
// same line, a list of a contest's lines, and an update that shows. Every text is read,
// refused and written by the module; this file only moves texts between the fields and the
// module.
(function () {
  "use strict";

  const $ = (id) => document.getElementById(id);

  // The engine's texts that the page needs before the module has loaded, as the module's Texts
  // gives them, written into the page by its build: the sample points of each mode (samples),
  // the heading's caption in each (headingCaptions), and the export's offered answers (offered).
  const TEXTS = JSON.parse($("page-texts").textContent);
  // The given point's fields, and the outputs in the order they are shown, for each mode.
  const GIVEN = { endpoint: ["Elat1", "Elon1"], center: ["CenterLat", "CenterLon"] };
  const OUTPUTS = {
    endpoint: ["NSlat1", "NSlon1", "CenterLat", "CenterLon", "NSlat2", "NSlon2", "Elat2", "Elon2"],
    center: ["Elat1", "Elon1", "NSlat1", "NSlon1", "NSlat2", "NSlon2", "Elat2", "Elon2"],
  };
  // The export's fields by the names the module gives them in a refusal.
  const EXPORT_FIELDS = { minimum: "MinimumHeight", maximum: "MaximumHeight", corridor: "CorridorWidth", name: "LineName" };
  // The answers kept in the browser besides the line's inputs.
  const KEPT_FIELDS = ["FileName", "LineName", "MinimumHeight", "MaximumHeight", "CorridorWidth"];
  const STORAGE_KEY = "vantorel-page";

  let engine = null;
  let formats = [];
  // The line shown: the inputs it was calculated from (as the fields then held them) and its
  // texts; none before a Calculate, after a mode switch and after a refused Calculate.
  let shown = null;
  // The texts of the last line calculated, kept through mode switches: the switch fills the
  // chosen mode's point from it.
  let lastLine = null;
  // A Calculate pressed while the module loads, run when it is ready.
  let calculateWhenReady = false;
  // The contest's lines: export batch rows {name, mode, lat, lon, heading, length, base, tops,
  // corridor}.
  let list = [];

  function mode() {
    return $("Kpoint0").checked ? "endpoint" : "center";
  }

  function inputNow() {
    const m = mode();
    const [lat, lon] = GIVEN[m];
    return { mode: m, lat: $(lat).value, lon: $(lon).value, heading: $("FTdir").value, length: $("Lwidth").value };
  }

  // --- Messages beside the action -----------------------------------------------------------

  // Says `text` in the message box `boxId` (the one beside the control that caused it),
  // brought into view when it is off the screen, as on a phone whose other box is a screen
  // away.
  function say(boxId, text, refused) {
    const box = $(boxId);
    box.classList.toggle("refused", Boolean(refused));
    // A new node each time, so that the same message said twice is announced twice.
    if (text) {
      const line = document.createElement("p");
      line.textContent = text;
      box.replaceChildren(line);
      reveal(box);
    } else {
      box.replaceChildren();
    }
  }

  function reveal(element) {
    const box = element.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight) {
      element.scrollIntoView({ block: "nearest" });
    }
  }

  function clearFaults() {
    for (const box of document.querySelectorAll("[aria-invalid]")) {
      box.removeAttribute("aria-invalid");
      box.removeAttribute("aria-describedby");
    }
  }

  // The field at fault: marked, described by the message that says why, and focused, with the
  // message kept in view.
  function markFault(id, boxId) {
    const field = id ? $(id) : null;
    if (field && !field.readOnly) {
      field.setAttribute("aria-invalid", "true");
      field.setAttribute("aria-describedby", boxId);
      field.focus({ preventScroll: true });
      field.select();
      reveal(field);
      reveal($(boxId));
    }
  }

  function refuse(boxId, text, field) {
    say(boxId, text, true);
    markFault(field, boxId);
  }

  // --- The line --------------------------------------------------------------------------------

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
    $("Headlabel").textContent = TEXTS.headingCaptions[m];
  }

  // Where on earth the line shown lies, in words, under the picture.
  function showPlace() {
    $("picture-place").textContent = shown ? shown.place : "";
  }

  // The picture's title: the line's name when the module takes it, that of a line nobody named
  // otherwise (Export says what is wrong with the name).
  function pictureOfShown() {
    const named = engine.picture(shown.input, $("LineName").value);
    return named.ok || named.field !== "name" ? named : engine.picture(shown.input);
  }

  function showPicture() {
    showPlace();
    const figure = $("picture");
    if (!shown) {
      VantorelPicture.showPlaceholder(figure, "Press Calculate to draw the line");
      return;
    }
    const picture = pictureOfShown();
    if (!picture.ok) {
      VantorelPicture.showPlaceholder(figure, picture.message);
      return;
    }
    const t = shown.texts;
    VantorelPicture.show(figure, picture.svg,
      `Picture of the line from endpoint 1 ${t.Elat1} ${t.Elon1} through the centre ${t.CenterLat} ${t.CenterLon} ` +
      `to endpoint 2 ${t.Elat2} ${t.Elon2}, with the whole-second points ${t.NSlat1} ${t.NSlon1} and ${t.NSlat2} ${t.NSlon2}`);
  }

  // Decimal degrees of a position text as the module writes it ("10:00.000N", "179:59.900E").
  function degreesOf(text) {
    const parts = /^(\d+):(\d+(?:\.\d+)?)([NSEW])$/.exec(text);
    if (!parts) {
      return null;
    }
    const value = Number(parts[1]) + Number(parts[2]) / 60;
    return parts[3] === "S" || parts[3] === "W" ? -value : value;
  }

  // Show on a map: the centre of the line shown on OpenStreetMap, offered while online.
  function showMapLink() {
    const link = $("map-link");
    const lat = shown ? degreesOf(shown.texts.CenterLat) : null;
    const lon = shown ? degreesOf(shown.texts.CenterLon) : null;
    if (lat === null || lon === null || !navigator.onLine) {
      link.hidden = true;
      return;
    }
    const at = `${lat.toFixed(5)}/${lon.toFixed(5)}`;
    link.href = `https://www.openstreetmap.org/?mlat=${lat.toFixed(5)}&mlon=${lon.toFixed(5)}#map=16/${at}`;
    link.hidden = false;
  }

  // The heading as it was read, beside the field when it is not the text typed (9999999 is
  // 279 degrees).
  function showHeadingRead(caption) {
    const note = $("FTdir-read");
    const degrees = /^Heading (.+)\u00B0 true$/.exec(caption || "");
    if (!shown || !degrees || degrees[1] === shown.texts.FTdir) {
      note.hidden = true;
      return;
    }
    note.textContent = `Read as ${degrees[1]}\u00B0 true`;
    note.hidden = false;
  }

  function showLine(caption) {
    showPicture();
    showMapLink();
    showHeadingRead(caption);
  }

  // The mode switch: the outputs emptied, the chosen mode's point filled from the line last
  // calculated (its centre, or its endpoint 1), or with the sample point before any line.
  function switchMode() {
    const m = mode();
    const point = lastLine ? (m === "endpoint" ? [lastLine.Elat1, lastLine.Elon1] : [lastLine.CenterLat, lastLine.CenterLon]) : TEXTS.samples[m];
    arrange(m);
    [$(GIVEN[m][0]).value, $(GIVEN[m][1]).value] = point;
    for (const id of OUTPUTS[m]) {
      $(id).value = "";
    }
    clearFaults();
    shown = null;
    showLine();
    say("message", "");
    keep();
  }

  function calculate() {
    if (!engine) {
      calculateWhenReady = true;
      say("message", "The calculator is still loading; the line is calculated as soon as it is ready.");
      return;
    }
    calculateWhenReady = false;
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
      showLine(result.headingCaption);
      say("message", `Calculated: whole seconds ${result.texts.NSlat1} ${result.texts.NSlon1} and ` +
          `${result.texts.NSlat2} ${result.texts.NSlon2}.`);
      // In one column (a phone) the outputs are below the fields: bring the message and them
      // into view.
      const panel = $("outputs").getBoundingClientRect();
      if (window.matchMedia("(max-width: 55.99rem)").matches && (panel.bottom > window.innerHeight || panel.top < 0)) {
        $("message").scrollIntoView({ block: "start" });
      }
    } else {
      shown = null;
      showLine();
      refuse("message", result.message, result.field);
    }
    keep();
  }

  // Whether the line shown may be written or copied: one is shown and the inputs are still
  // those it was calculated from. Otherwise says why in `boxId`, naming the command to press
  // after Calculate, and points at Calculate.
  function lineShownIsCurrent(command, boxId) {
    let why = null;
    // The guards' messages are the window's, from the module.
    const texts = engine ? engine.texts(command) : null;
    if (!engine) {
      why = "The calculator is still loading; press " + command + " again in a moment.";
    } else if (!shown) {
      why = texts.noLineShown;
    } else {
      const now = inputNow();
      if (["mode", "lat", "lon", "heading", "length"].some((key) => now[key] !== shown.input[key])) {
        why = texts.inputsChanged;
      }
    }
    if (why) {
      clearFaults();
      say(boxId, why, true);
      $("Calculate").setAttribute("aria-describedby", boxId);
      return false;
    }
    $("Calculate").removeAttribute("aria-describedby");
    return true;
  }

  async function toClipboard(text, done) {
    try {
      await navigator.clipboard.writeText(text);
      say("line-message", done);
    } catch (error) {
      say("line-message", "The browser let the page put nothing on the clipboard: " + error.message, true);
    }
  }

  async function copyLine() {
    if (lineShownIsCurrent("Copy Line", "line-message")) {
      await toClipboard(engine.copyLineText(shown.texts), "The line is on the clipboard.");
    }
  }

  // --- A link that opens the line ------------------------------------------------------------

  // The line's inputs in a fragment (never sent to the host): mode, lat, lon, heading, length,
  // and the name and heights when given.
  function linkOf(input) {
    const parameters = new URLSearchParams({ mode: input.mode, lat: input.lat, lon: input.lon, heading: input.heading,
                                             length: input.length });
    for (const [key, id] of [["name", "LineName"], ["base", "MinimumHeight"], ["tops", "MaximumHeight"]]) {
      if ($(id).value !== "" && !(key === "name" && $(id).value === TEXTS.offered.LineName)) {
        parameters.set(key, $(id).value);
      }
    }
    return location.origin + location.pathname + "#" + parameters.toString();
  }

  async function copyLink() {
    if (lineShownIsCurrent("Copy Link", "line-message")) {
      await toClipboard(linkOf(shown.input), "A link that opens this line is on the clipboard.");
    }
  }

  // The line of a link's fragment put into the fields, to be calculated as if typed: true when
  // the fragment holds one.
  function openLink(fragment) {
    const parameters = new URLSearchParams(fragment.replace(/^#/, ""));
    if (!parameters.has("lat") && !parameters.has("lon")) {
      return false;
    }
    const m = parameters.get("mode") === "center" ? "center" : "endpoint";
    $(m === "endpoint" ? "Kpoint0" : "Kpoint1").checked = true;
    arrange(m);
    [$(GIVEN[m][0]).value, $(GIVEN[m][1]).value] = [parameters.get("lat") || "", parameters.get("lon") || ""];
    $("FTdir").value = parameters.get("heading") || "";
    $("Lwidth").value = parameters.get("length") || "";
    for (const [key, id] of [["name", "LineName"], ["base", "MinimumHeight"], ["tops", "MaximumHeight"]]) {
      if (parameters.has(key)) {
        $(id).value = parameters.get(key);
      }
    }
    if (parameters.has("mode") && !["endpoint", "center"].includes(parameters.get("mode"))) {
      say("message", `The link's mode "${parameters.get("mode")}" is not a mode (endpoint or center); the endpoint is taken.`, true);
    }
    return true;
  }

  // --- A pasted pair -------------------------------------------------------------------------

  // "42.11955, -76.90177" as a phone's map copies it: the latitude's and the longitude's texts;
  // none for a text of one position. A comma between two whole numbers with no blank after it
  // ("42,5") is a decimal comma or digit grouping, which the reader judges.
  function splitPair(text) {
    const trimmed = text.trim();
    let parts = trimmed.split(/\s*[;\t]\s*/);
    if (parts.length !== 2) {
      parts = trimmed.split(",");
      if (parts.length !== 2 || (!/,\s/.test(trimmed) && /^[+-]?\d+$/.test(parts[0].trim()) && /^\d+/.test(parts[1]))) {
        return null;
      }
    }
    parts = parts.map((part) => part.trim());
    return parts.every((part) => /\d/.test(part)) ? parts : null;
  }

  function pastePair(event) {
    const field = event.target;
    const m = mode();
    if (field.readOnly || !GIVEN[m].includes(field.id)) {
      return;
    }
    const pair = splitPair(event.clipboardData ? event.clipboardData.getData("text") : "");
    if (!pair) {
      return;
    }
    event.preventDefault();
    [$(GIVEN[m][0]).value, $(GIVEN[m][1]).value] = pair;
    $(GIVEN[m][1]).focus();
    say("message", `The pasted pair is in the two fields: latitude ${pair[0]}, longitude ${pair[1]}. Press Calculate.`);
    keep();
  }

  // --- The downloads -------------------------------------------------------------------------

  // A file name as the browser writes it: the characters no file system takes (and controls)
  // as "_", no blanks or dots at its ends; the message then names the file that was written.
  function safeFileName(name) {
    // eslint-disable-next-line no-control-regex
    return name.replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, "_").replace(/^[\s.]+|[\s.]+$/g, "");
  }

  // The file of the window's Export (its row's exportCommand, the keyword file) is named by the
  // name typed with its extension added, as Export names it; any other format keeps an
  // extension of its own and gets its first one otherwise. The OpenAir corridor's name says so,
  // beside the OpenAir file of the same line.
  function fileNameFor(row, name) {
    if (row.exportCommand) {
      return name + "." + row.extensions[0];
    }
    const dot = name.lastIndexOf(".");
    const extension = dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
    const stem = row.extensions.includes(extension) ? name.slice(0, dot) : name;
    return stem + (row.corridor ? "-corridor" : "") + "." + (row.extensions.includes(extension) ? name.slice(dot + 1) : row.extensions[0]);
  }

  function download(bytes, fileName, row, boxId) {
    const url = URL.createObjectURL(new Blob([bytes], { type: row.mimeType }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    say(boxId, "File written as " + fileName + " (in your downloads)");
  }

  // The file name typed, made safe, or a refusal in `boxId`.
  function fileNameTyped(boxId) {
    const name = safeFileName($("FileName").value);
    if (name === "") {
      refuse(boxId, "File Name: type a name for the file; nothing was written.", "FileName");
      return null;
    }
    return name;
  }

  // The heights as read, the fields rewritten to the plain texts they were read as; a refusal
  // in `boxId` otherwise.
  function heightsRead(boxId) {
    const heights = engine.heights($("MinimumHeight").value, $("MaximumHeight").value);
    if (!heights.ok) {
      refuse(boxId, heights.message, EXPORT_FIELDS[heights.field]);
      return null;
    }
    $("MinimumHeight").value = heights.minimumText;
    $("MaximumHeight").value = heights.maximumText;
    return heights;
  }

  async function exportRow(row) {
    const box = "export-message";
    if (!engine || !lineShownIsCurrent("Export", box)) {
      return;
    }
    clearFaults();
    const name = fileNameTyped(box);
    if (name === null) {
      return;
    }
    const fileName = fileNameFor(row, name);
    if (row.picture) {
      const picture = engine.picture(shown.input, $("LineName").value);
      if (!picture.ok) {
        refuse(box, picture.message, EXPORT_FIELDS[picture.field]);
        return;
      }
      const bytes = row.name === "svg" ? new TextEncoder().encode(picture.svg) : await VantorelPicture.png(picture.svg);
      download(bytes, fileName, row, box);
      return;
    }
    const minimum = $("MinimumHeight").value;
    const maximum = $("MaximumHeight").value;
    const width = $("CorridorWidth").value;
    const file = engine.exportFile(row, shown.input, minimum, maximum, row.corridor ? width : "", $("LineName").value);
    if (!file.ok) {
      refuse(box, file.message, EXPORT_FIELDS[file.field]);
      return;
    }
    // The answers as they were read, as Calculate rewrites the inputs.
    heightsRead(box);
    if (row.corridor) {
      $("CorridorWidth").value = engine.corridor(width).text;
    }
    download(file.bytes, fileName, row, box);
    keep();
  }

  function addDownloads() {
    const group = $("downloads");
    for (const row of formats) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.format = row.name + (row.corridor ? "-corridor" : "");
      button.textContent = row.exportCommand || `${row.fileType} (.${row.extensions[0]})`;
      if (row.exportCommand) {
        button.className = "primary";
      }
      button.addEventListener("click", () => exportRow(row));
      group.append(button);
    }
  }

  // --- The list of lines ---------------------------------------------------------------------

  // The formats a list is written in: those of export --batch (no pictures, the corridor as a
  // column of the rows).
  function listFormats() {
    return formats.filter((row) => !row.picture && !row.corridor);
  }

  function showList() {
    const items = list.map((row, i) => {
      const item = document.createElement("li");
      const label = document.createElement("label");
      label.htmlFor = `list-name-${i}`;
      label.className = "visually-hidden";
      label.textContent = `Name of line ${i + 1} of the list`;
      const name = document.createElement("input");
      name.type = "text";
      name.id = `list-name-${i}`;
      name.value = row.name;
      name.autocomplete = "off";
      name.spellcheck = false;
      name.addEventListener("change", () => {
        list[i].name = name.value;
        keep();
        say("list-message", `Line ${i + 1} is named ${name.value}.`);
      });
      const facts = document.createElement("p");
      facts.className = "facts";
      const from = row.mode === "center" ? "centre" : "endpoint 1";
      facts.textContent = `${from} ${row.lat} ${row.lon}, heading ${row.heading}, ${row.length} ft, ` +
        `${row.base} to ${row.tops} ft` + (row.corridor ? `, corridor ${row.corridor} ft` : "");
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.setAttribute("aria-label", `Remove line ${i + 1}, ${row.name}`);
      remove.addEventListener("click", () => {
        list.splice(i, 1);
        showList();
        keep();
        say("list-message", `${row.name} was taken out of the list.`);
        $(list.length ? `list-name-${Math.min(i, list.length - 1)}` : "AddToList").focus();
      });
      const number = document.createElement("span");
      number.className = "number";
      number.textContent = `${i + 1}.`;
      number.setAttribute("aria-hidden", "true");
      item.append(number, label, name, remove, facts);
      return item;
    });
    $("list").replaceChildren(...items);
    $("list-empty").hidden = list.length > 0;
  }

  function addToList() {
    const box = "list-message";
    if (!engine || !lineShownIsCurrent("Add to List", box)) {
      return;
    }
    clearFaults();
    const heights = heightsRead(box);
    if (!heights) {
      return;
    }
    const name = $("LineName").value;
    const checked = engine.exportFile(formats.find((row) => row.name === "geojson"), shown.input, heights.minimumText,
                                      heights.maximumText, "", name);
    if (!checked.ok) {
      refuse(box, checked.message, EXPORT_FIELDS[checked.field]);
      return;
    }
    if (list.some((row) => row.name === name)) {
      refuse(box, `Name of the line: "${name}" names a line of the list already; every line needs a name of its own.`, "LineName");
      return;
    }
    const input = shown.input;
    list.push({ name, mode: input.mode, lat: input.lat, lon: input.lon, heading: input.heading, length: input.length,
                base: heights.minimumText, tops: heights.maximumText, corridor: "" });
    showList();
    keep();
    say(box, `${name} is line ${list.length} of the list.`);
  }

  // export --batch's messages in the page's words: the rows are the list's lines.
  function listMessage(err) {
    return new TextDecoder().decode(err).trim().split("\n")
      .map((line) => line.replace(/^vantorel-cli: the list: /, "").replace(/^row (\d+) \(line \d+\): /, "Line $1 of the list: "))
      .join(" ");
  }

  function downloadList() {
    const box = "list-message";
    if (!engine) {
      return;
    }
    clearFaults();
    if (list.length === 0) {
      say(box, "The list is empty: press Add to List after a Calculate, or load a CSV.", true);
      $("AddToList").focus();
      return;
    }
    const name = fileNameTyped(box);
    if (name === null) {
      return;
    }
    const row = listFormats().find((candidate) => candidate.name === $("ListFormat").value);
    // A corridor is a column of the OpenAir rows; the other formats have none.
    const rows = row.name === "openair" ? list : list.map((line) => ({ ...line, corridor: "" }));
    const dot = name.lastIndexOf(".");
    const stem = dot > 0 && row.extensions.includes(name.slice(dot + 1).toLowerCase()) ? name.slice(0, dot) : name;
    const file = engine.exportBatch(row.name, stem, VantorelEngine.listCsv(rows));
    if (file.status !== 0) {
      say(box, listMessage(file.err), true);
      return;
    }
    download(file.out, fileNameFor(row, name), row, box);
  }

  async function loadList(event) {
    const box = "list-message";
    const chosen = event.target.files[0];
    event.target.value = "";
    if (!chosen || !engine) {
      return;
    }
    let read;
    try {
      read = engine.listRows(new Uint8Array(await chosen.arrayBuffer()));
    } catch (error) {
      say(box, `${chosen.name}: the file cannot be read as UTF-8 text; nothing was loaded.`, true);
      return;
    }
    if (!read.ok) {
      say(box, `${chosen.name}: ${read.message.replace(/^the file: /, "")}; nothing was loaded.`, true);
      return;
    }
    list.push(...read.rows.map((row) => ({ ...row, mode: row.mode.toLowerCase() === "centre" ? "center" : row.mode })));
    showList();
    keep();
    say(box, `${read.rows.length} ${read.rows.length === 1 ? "line" : "lines"} of ${chosen.name} added to the list.`);
  }

  // --- Work that lasts -----------------------------------------------------------------------

  // Everything typed, whether a line was shown, and the list, in the browser's storage.
  function keep() {
    const m = mode();
    const kept = { mode: m, lat: $(GIVEN[m][0]).value, lon: $(GIVEN[m][1]).value, heading: $("FTdir").value,
                   length: $("Lwidth").value, calculated: shown !== null, list, listFormat: $("ListFormat").value };
    for (const id of KEPT_FIELDS) {
      kept[id] = $(id).value;
    }
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(kept));
    } catch (error) {
      // A browser that keeps nothing (a private window, storage full): the page works on.
    }
  }

  // What was kept, put back: true when a line was shown then, to be calculated again.
  function restore() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(STORAGE_KEY) || "null");
    } catch (error) {
      kept = null;
    }
    if (!kept || typeof kept !== "object") {
      return false;
    }
    const m = kept.mode === "center" ? "center" : "endpoint";
    $(m === "endpoint" ? "Kpoint0" : "Kpoint1").checked = true;
    arrange(m);
    const text = (value) => (typeof value === "string" ? value : "");
    [$(GIVEN[m][0]).value, $(GIVEN[m][1]).value] = [text(kept.lat), text(kept.lon)];
    $("FTdir").value = text(kept.heading);
    $("Lwidth").value = text(kept.length);
    for (const id of KEPT_FIELDS) {
      if (typeof kept[id] === "string") {
        $(id).value = kept[id];
      }
    }
    if (Array.isArray(kept.list)) {
      const keys = ["name", "mode", "lat", "lon", "heading", "length", "base", "tops", "corridor"];
      list = kept.list.filter((row) => row && typeof row === "object")
        .map((row) => Object.fromEntries(keys.map((key) => [key, text(row[key])])));
    }
    $("ListFormat").dataset.kept = text(kept.listFormat);
    return kept.calculated === true;
  }

  // --- Updates -------------------------------------------------------------------------------

  // The worker keeps the page offline and brings a new release: when the worker that serves
  // the page is of another build than the page, the Update notice offers it at once.
  function watchUpdates() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
      return;
    }
    const build = document.documentElement.dataset.build;
    navigator.serviceWorker.addEventListener("message", (event) => {
      if (event.data && event.data.build && event.data.build !== build) {
        $("update").hidden = false;
      }
    });
    const ask = () => navigator.serviceWorker.controller?.postMessage("build");
    navigator.serviceWorker.addEventListener("controllerchange", ask);
    navigator.serviceWorker.register("sw.js").then((registration) => {
      ask();
      // A tab a phone kept for hours looks again when it is shown.
      document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "visible") {
          registration.update().catch(() => {});
        }
      });
    }).catch(() => {});
    $("update-now").addEventListener("click", () => location.reload());
  }

  // --- Start ---------------------------------------------------------------------------------

  function engineReady(module) {
    engine = new VantorelEngine.Engine(module);
    formats = engine.formats().formats;
    addDownloads();
    const select = $("ListFormat");
    select.replaceChildren(...listFormats().map((row) => new Option(`${row.fileType} (.${row.extensions[0]})`, row.name)));
    if (listFormats().some((row) => row.name === select.dataset.kept)) {
      select.value = select.dataset.kept;
    }
    $("engine-state").hidden = true;
    document.documentElement.dataset.engine = "ready";
    performance.mark("vantorel-engine-ready");
    if (calculateWhenReady) {
      calculate();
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
    $("CopyLink").addEventListener("click", copyLink);
    VantorelPicture.fullSizeButton($("picture-size"), $("picture"));
    // Enter in an export field writes nothing: the downloads are chosen by their buttons.
    $("export").addEventListener("submit", (event) => event.preventDefault());
    $("help-open").addEventListener("click", () => $("help").showModal());
    $("help-close").addEventListener("click", () => $("help").close());
    for (const id of ["Elat1", "Elon1", "CenterLat", "CenterLon"]) {
      $(id).addEventListener("paste", pastePair);
    }
    document.addEventListener("input", keep);
    document.addEventListener("change", keep);
    // The preview's title follows the name as it is typed.
    let redraw = 0;
    $("LineName").addEventListener("input", () => {
      clearTimeout(redraw);
      redraw = setTimeout(() => shown && engine && showPicture(), 250);
    });
    window.addEventListener("online", showMapLink);
    window.addEventListener("offline", showMapLink);
    $("AddToList").addEventListener("click", addToList);
    $("DownloadList").addEventListener("click", downloadList);
    $("LoadList").addEventListener("change", loadList);

    calculateWhenReady = restore();
    if (openLink(location.hash)) {
      calculateWhenReady = true;
      // The link's line is now the page's: a reload keeps what is typed after it.
      history.replaceState(null, "", location.pathname + location.search);
    }
    arrange(mode());
    showList();
    performance.mark("vantorel-page-ready");

    const failed = (error) => {
      document.documentElement.dataset.engine = "failed";
      $("engine-state").hidden = true;
      say("message", "The calculator could not be started in this browser: " + error.message, true);
    };
    const build = document.documentElement.dataset.build;
    const options = { locateFile: (file) => file + (build && !build.startsWith("@") ? "?v=" + build : "") };
    // The module start.js compiled while the page loaded, instantiated here.
    const compiled = globalThis.VantorelStart?.compiled;
    if (compiled) {
      options.instantiateWasm = (imports, receive) => {
        compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance)).catch(failed);
        return {};
      };
    }
    createVantorelModule(options).then(engineReady).catch(failed);
    watchUpdates();
  }

  // What the check of flight logs (check.js) shares with the rest of the page.
  globalThis.VantorelPage = { inputNow, lineShownIsCurrent, say, refuse, clearFaults, download };

  start();
})();
