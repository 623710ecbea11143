// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an organiser uses it at the airfield, in headless Chromium: messages beside the
// control that caused them on a phone's screen, the work kept through a reload, a link that
// opens the same line (offline too), the list of a contest's lines against vantorel-cli export
// --batch, a pasted pair, a new build on the next reload, a Calculate pressed while the module
// loads, print and dark (docs/web-print.png, docs/web-dark.png), and axe-core in both themes.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { root, dist, runCli, serve, pageSession, PHONE, DESKTOP, LINE_FIELDS, LINE_COLUMNS, addAxe, axeViolations } = require("./support.js");

const session = pageSession();
const openPage = session.openPage;

async function fill(page, values) {
  for (const [id, text] of Object.entries(values)) {
    await page.fill("#" + id, text);
  }
}

async function said(page, box) {
  return (await page.textContent("#" + box)).trim();
}

// A file chosen for Load a CSV: the list's message once the file is read.
async function load(page, file) {
  const before = await said(page, "list-message");
  await page.setInputFiles("#LoadList", file);
  await page.waitForFunction((text) => document.querySelector("#list-message").textContent.trim() !== text, before);
  return said(page, "list-message");
}

async function outputs(page) {
  const texts = {};
  for (const id of LINE_FIELDS) {
    texts[id] = await page.inputValue("#" + id);
  }
  return texts;
}

function solved(mode, lat, lon, heading, length) {
  const run = runCli(["solve", "--json", `--mode=${mode}`, `--lat=${lat}`, `--lon=${lon}`, `--heading=${heading}`,
                      `--length=${length}`]);
  const json = JSON.parse(run.out.toString());
  const texts = {};
  LINE_COLUMNS.forEach((column, i) => (texts[LINE_FIELDS[i]] = json[column]));
  return { texts, error: json.error };
}

async function downloadOf(page, selector) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

// Whether the element lies wholly on the screen.
function inView(page, selector) {
  return page.evaluate((s) => {
    const box = document.querySelector(s).getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
  }, selector);
}

test("on a phone every export refusal stands on the screen beside the downloads and names its field", async () => {
  const { context, page } = await openPage(PHONE);
  const downloads = [];
  page.on("download", (download) => downloads.push(download));
  // [what is typed, the download, the field at fault, the words that name it]
  const cases = [
    [{}, "tnp", "Calculate", /^Press Calculate first$/],
    ["calculate", null],
    [{ Lwidth: "3400" }, "kml", "Calculate", /press Calculate, then Export$/],
    ["calculate", null],
    [{ MinimumHeight: "", MaximumHeight: "3000" }, "tnp", "MinimumHeight", /^Minimum finish height: /],
    [{ MinimumHeight: "1500 AGL" }, "gpx", "MinimumHeight", /^Minimum finish height: /],
    [{ MinimumHeight: "3000", MaximumHeight: "1500" }, "cup", "MaximumHeight", /maximum finish height/i],
    [{ MinimumHeight: "1500", MaximumHeight: "FL55" }, "geojson", "MaximumHeight", /^Maximum finish height: /],
    [{ MinimumHeight: "-200", MaximumHeight: "1500" }, "openair", "MinimumHeight", /^Minimum finish height: "-200" lies below sea level/],
    [{ MinimumHeight: "1500", CorridorWidth: "1,000" }, "openair-corridor", "CorridorWidth", /^Corridor width: /],
    [{ CorridorWidth: "100", LineName: "Łódź" }, "tnp", "LineName", /^Name of the line: /],
    [{ LineName: "VANTOREL", FileName: "" }, "svg", "FileName", /^File Name: /],
  ];
  for (const [typed, format, field, words] of cases) {
    if (typed === "calculate") {
      await page.click("#Calculate");
      continue;
    }
    await fill(page, typed);
    await page.click(`[data-format="${format}"]`);
    const what = `${format} ${JSON.stringify(typed)}`;
    assert.match(await said(page, "export-message"), words, what);
    assert.equal(await inView(page, "#export-message"), true, `${what}: the message is off the screen`);
    if (field === "Calculate") {
      assert.equal(await page.getAttribute("#Calculate", "aria-describedby"), "export-message", what);
    } else {
      assert.equal(await page.evaluate(() => document.activeElement.id), field, what);
      assert.equal(await page.getAttribute("#" + field, "aria-invalid"), "true", what);
      assert.equal(await page.getAttribute("#" + field, "aria-describedby"), "export-message", what);
    }
  }
  assert.equal(downloads.length, 0);
  // And a confirmation stands there too.
  await fill(page, { FileName: "Vantorel", MinimumHeight: "1500", MaximumHeight: "3000" });
  await downloadOf(page, '[data-format="kml"]');
  assert.equal(await said(page, "export-message"), "File written as Vantorel.kml (in your downloads)");
  assert.equal(await inView(page, "#export-message"), true);
  assert.equal(await page.getAttribute("#MinimumHeight", "aria-invalid"), null);
  await context.close();
});

test("a reload keeps the fields, the mode, the answers and the list, and shows the line again", async () => {
  const { context, page } = await openPage(PHONE);
  await page.check("#Kpoint1");
  await fill(page, { CenterLat: "33:50.000S", CenterLon: "151:12.000E", FTdir: "100", Lwidth: "1 km" });
  await page.click("#Calculate");
  await fill(page, { MinimumHeight: "1500", MaximumHeight: "3000", LineName: "Finish A", FileName: "Day 1" });
  await page.click("#AddToList");
  await fill(page, { LineName: "Finish B", MaximumHeight: "4000" });
  await page.click("#AddToList");
  await page.fill("#list-name-0", "Finish A1");
  await page.press("#list-name-0", "Enter");
  const before = await outputs(page);
  await page.reload();
  await page.waitForSelector('html[data-engine="ready"]');
  await page.waitForFunction(() => document.querySelector("#Elat2").value !== "");
  assert.equal(await page.isChecked("#Kpoint1"), true);
  assert.deepEqual(await outputs(page), before);
  assert.deepEqual(before, solved("center", "33:50.000S", "151:12.000E", "100", "1 km").texts);
  for (const [id, text] of [["FTdir", "100"], ["Lwidth", "3280.8"], ["MinimumHeight", "1500"], ["MaximumHeight", "4000"],
                            ["LineName", "Finish B"], ["FileName", "Day 1"]]) {
    assert.equal(await page.inputValue("#" + id), text, id);
  }
  assert.deepEqual(await page.$$eval("#list input", (names) => names.map((name) => name.value)), ["Finish A1", "Finish B"]);
  assert.match(await page.innerHTML("#picture"), /<svg/);
  // Remove takes a line out for good.
  await page.click('button[aria-label^="Remove line 1"]');
  await page.reload();
  await page.waitForSelector('html[data-engine="ready"]');
  assert.deepEqual(await page.$$eval("#list input", (names) => names.map((name) => name.value)), ["Finish B"]);
  await context.close();
});

test("a copied link opens the same line calculated, online and offline, and a refused one is refused as typed", async () => {
  const own = await serve();
  const { context, page } = await openPage({}, own.url);
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: own.url });
  await page.check("#Kpoint1");
  await fill(page, { CenterLat: "42 07 02.2 N", CenterLon: "W76 54.423", FTdir: "250°T", Lwidth: "3300 ft",
                     LineName: "Finish & Co", MinimumHeight: "1500", MaximumHeight: "3000" });
  await page.click("#Calculate");
  await page.click("#CopyLink");
  assert.equal(await said(page, "line-message"), "A link that opens this line is on the clipboard.");
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(link.startsWith(own.url + "#"), link);
  const expected = solved("center", "42:07.037N", "076:54.423W", "250", "3300").texts;

  const opened = async (where) => {
    await where.waitForFunction(() => document.querySelector("#NSlat2").value !== "");
    assert.equal(await where.isChecked("#Kpoint1"), true);
    assert.deepEqual(await outputs(where), expected);
    assert.equal(await where.inputValue("#LineName"), "Finish & Co");
    assert.equal(await where.inputValue("#MaximumHeight"), "3000");
    // The fragment is read once: the address is the page's again.
    assert.equal(await where.evaluate(() => location.hash), "");
  };
  const online = await openPage({}, link);
  await opened(online.page);
  await online.context.close();

  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await own.stop();
  await context.setOffline(true);
  const offline = await context.newPage();
  await offline.goto(link);
  await offline.waitForSelector('html[data-engine="ready"]');
  await opened(offline);
  await offline.waitForSelector("#map-link", { state: "hidden", timeout: 5000 });

  // A link's texts are read as typed ones: the same message, the field at fault focused.
  const refused = await context.newPage();
  await refused.goto(own.url + "#mode=endpoint&lat=95%3A00.000N&lon=076%3A54.106W&heading=240&length=3300");
  await refused.waitForFunction(() => document.querySelector("#message").textContent.trim() !== "");
  assert.equal(await said(refused, "message"), solved("endpoint", "95:00.000N", "076:54.106W", "240", "3300").error);
  assert.equal(await refused.evaluate(() => document.activeElement.id), "Elat1");
  assert.equal(await refused.inputValue("#Elat1"), "95:00.000N");
  await context.close();
});

test("the list's file is vantorel-cli export --batch's for the same rows, in every format it writes", async () => {
  const { context, page } = await openPage();
  const rows = [
    ["Finish A", "endpoint", "42:07.173N", "076:54.106W", "240", "3300", "1500", "3000"],
    ["Finish B", "center", "42:10.000N", "076:50.000W", "100", "5000", "1200", "2500"],
    ["Finish C", "endpoint", "10:00.000S", "179:59.900E", "90", "5000", "500", "1000"],
  ];
  for (const [name, mode, lat, lon, heading, length, base, tops] of rows) {
    await page.check(mode === "endpoint" ? "#Kpoint0" : "#Kpoint1");
    const [latId, lonId] = mode === "endpoint" ? ["Elat1", "Elon1"] : ["CenterLat", "CenterLon"];
    await fill(page, { [latId]: lat, [lonId]: lon, FTdir: heading, Lwidth: length });
    await page.click("#Calculate");
    await fill(page, { LineName: name, MinimumHeight: base, MaximumHeight: tops });
    await page.click("#AddToList");
  }
  assert.equal(await said(page, "list-message"), "Finish C is line 3 of the list.");
  // A name the list holds already is refused, as export --batch refuses it.
  await page.click("#AddToList");
  assert.match(await said(page, "list-message"), /^Name of the line: "Finish C" names a line of the list already/);
  assert.equal(await page.evaluate(() => document.activeElement.id), "LineName");

  const work = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-list-"));
  try {
    const csv = path.join(work, "Day 1.csv");
    fs.writeFileSync(csv, ["name,mode,lat,lon,heading,length,base,tops", ...rows.map((row) => row.join(","))].join("\n") + "\n");
    await page.fill("#FileName", "Day 1");
    const formats = await page.$$eval("#ListFormat option", (options) => options.map((option) => option.value));
    assert.deepEqual(formats, ["tnp", "openair", "geojson", "kml", "gpx", "cup"]);
    for (const format of formats) {
      await page.selectOption("#ListFormat", format);
      const file = await downloadOf(page, "#DownloadList");
      const native = runCli(["export", "--batch", csv, `--format=${format}`]);
      assert.equal(native.status, 0, native.err.toString());
      assert.ok(file.bytes.equals(native.out), `${format}: not export --batch's bytes`);
      assert.equal(file.name, format === "tnp" ? "Day 1.txt" : `Day 1.${{ openair: "air", geojson: "geojson", kml: "kml", gpx: "gpx", cup: "cup" }[format]}`);
      assert.equal(await said(page, "list-message"), `File written as ${file.name} (in your downloads)`);
    }

    // A CSV in the batch's columns, with corridors, loaded into the list: the same file again.
    const loaded = path.join(work, "Day 2.csv");
    fs.writeFileSync(loaded, "\uFEFFName,Mode,Lat,Lon,Heading,Length,Base,Tops,Corridor\r\n" +
      "\"Finish, east\",endpoint,42.11955,-76.90177,240,1 km,1500 ft,3000,250\r\n" +
      "West,center,42:07.037N,076:54.423W,60,3300,1500,3000,\r\n");
    await page.click('button[aria-label^="Remove line 3"]');
    await page.click('button[aria-label^="Remove line 2"]');
    await page.click('button[aria-label^="Remove line 1"]');
    assert.equal(await page.isVisible("#list-empty"), true);
    assert.equal(await load(page, loaded), "2 lines of Day 2.csv added to the list.");
    await page.fill("#FileName", "Day 2");
    await page.selectOption("#ListFormat", "openair");
    const file = await downloadOf(page, "#DownloadList");
    const native = runCli(["export", "--batch", loaded, "--format=openair"]);
    assert.equal(native.status, 0, native.err.toString());
    assert.ok(file.bytes.equals(native.out), "OpenAir with corridors: not export --batch's bytes");

    // A row export --batch refuses is refused with its message, and nothing is written.
    await page.fill("#list-name-1", "Finish, east");
    await page.press("#list-name-1", "Enter");
    await page.click("#DownloadList");
    const renamed = path.join(work, "renamed.csv");
    fs.writeFileSync(renamed, fs.readFileSync(loaded, "utf8").replace("West,", '"Finish, east",'));
    const refusal = runCli(["export", "--batch", renamed, "--format=openair"]);
    assert.equal(refusal.status, 1);
    const why = /: row 2 \(line 3\): (.*)\n/.exec(refusal.err.toString())[1];
    assert.equal(await said(page, "list-message"),
                 `Line 2 of the list: ${why} 1 of 2 rows could not be written; nothing was written`);
    assert.equal(await page.isVisible("#list-message .refused, #list-message.refused"), true);
    // A file that is no batch is refused with export --batch's reason.
    const wrong = path.join(work, "wrong.csv");
    fs.writeFileSync(wrong, "mode,lat,lon,heading,length\nendpoint,42:07.173N,076:54.106W,240,3300\n");
    assert.match(await load(page, wrong), /^wrong\.csv: the first row must be name,mode,lat,lon,heading,length,base,tops, .*; nothing was loaded\.$/);
    assert.equal(await page.$$eval("#list li", (items) => items.length), 2);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  await context.close();
});

test("a pair pasted from a phone's map is split into the two fields and read as typed", async () => {
  const { context, page } = await openPage();
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: session.server.url });
  const paste = async (id, text) => {
    await page.fill("#" + id, "");
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.focus("#" + id);
    await page.keyboard.press("Control+V");
  };
  const cases = [
    ["42.11955, -76.90177", "42.11955", "-76.90177"],
    ["42.11955,-76.90177", "42.11955", "-76.90177"],
    ["42.11955° N, 76.90177° W", "42.11955° N", "76.90177° W"],
    ["42:07.173N;076:54.106W", "42:07.173N", "076:54.106W"],
  ];
  for (const [text, lat, lon] of cases) {
    await paste("Elat1", text);
    assert.deepEqual([await page.inputValue("#Elat1"), await page.inputValue("#Elon1")], [lat, lon], text);
    await page.click("#Calculate");
    assert.deepEqual(await outputs(page), solved("endpoint", lat, lon, "240", "3300").texts, text);
  }
  // One position, or a decimal comma, stays in the field for the reader to judge.
  await page.fill("#Elon1", "076:54.106W");
  for (const text of ["42,5", "42:07.173N"]) {
    await paste("Elat1", text);
    assert.equal(await page.inputValue("#Elat1"), text);
    assert.equal(await page.inputValue("#Elon1"), "076:54.106W");
  }
  // A pair the reader refuses is refused as typed.
  await paste("Elat1", "95.5, -76.9");
  await page.click("#Calculate");
  assert.equal(await said(page, "message"), solved("endpoint", "95.5", "-76.9", "240", "3300").error);
  assert.equal(await page.evaluate(() => document.activeElement.id), "Elat1");
  await context.close();
});

test("the smaller things: file names as written, the preview's title, the heading as read, the map", async () => {
  const { context, page } = await openPage();
  await page.click("#Calculate");
  await fill(page, { MinimumHeight: "1500", MaximumHeight: "3000" });
  for (const [typed, written] of [["a/b", "a_b.gpx"], ["day: 1?", "day_ 1_.gpx"], [" .hidden", "hidden.gpx"]]) {
    await page.fill("#FileName", typed);
    const file = await downloadOf(page, '[data-format="gpx"]');
    assert.equal(file.name, written);
    assert.equal(await said(page, "export-message"), `File written as ${written} (in your downloads)`);
  }
  await page.fill("#FileName", "finish");
  assert.equal((await downloadOf(page, '[data-format="openair"]')).name, "finish.air");
  assert.equal((await downloadOf(page, '[data-format="openair-corridor"]')).name, "finish-corridor.air");

  await page.fill("#LineName", "Finish A");
  await page.waitForFunction(() => /Finish A finish line/.test(document.querySelector("#picture svg")?.textContent || ""));
  await page.fill("#LineName", "Łódź");  // refused by the keyword file, drawn in the picture
  await page.waitForFunction(() => /Łódź finish line/.test(document.querySelector("#picture svg")?.textContent || ""));

  const map = await page.getAttribute("#map-link", "href");
  assert.equal(map, "https://www.openstreetmap.org/?mlat=42.11728&mlon=-76.90705#map=16/42.11728/-76.90705");
  assert.equal(await page.getAttribute("#map-link", "target"), "_blank");
  await context.setOffline(true);
  await page.waitForSelector("#map-link", { state: "hidden", timeout: 5000 });
  await context.setOffline(false);
  await page.waitForSelector("#map-link", { state: "visible", timeout: 5000 });

  assert.equal(await page.isVisible("#FTdir-read"), false);
  await page.fill("#FTdir", "9999999");
  await page.click("#Calculate");
  assert.equal(await page.textContent("#FTdir-read"), "Read as 279° true");
  assert.match(await page.textContent("#picture svg"), /Heading 279° true/);
  await context.close();
});

test("while the module loads the page says so, and a Calculate pressed then runs when it is ready", async () => {
  const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await context.route(/vantorel-engine\.wasm/, async (route) => {
    await held;
    await route.continue();
  });
  const page = await context.newPage();
  await page.goto(session.server.url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => performance.getEntriesByName("vantorel-page-ready").length > 0);
  assert.equal(await page.isVisible("#engine-state"), true);
  assert.match(await page.textContent("#engine-state"), /Loading the calculator/);
  await page.click("#Calculate");
  assert.match(await said(page, "message"), /still loading; the line is calculated as soon as it is ready/);
  release();
  await page.waitForSelector('html[data-engine="ready"]');
  await page.waitForFunction(() => document.querySelector("#NSlat1").value !== "");
  assert.match(await said(page, "message"), /^Calculated: /);
  assert.equal(await page.isVisible("#engine-state"), false);
  assert.deepEqual(await outputs(page), solved("endpoint", "42:07.173N", "076:54.106W", "240", "3300").texts);
  await context.close();
});

test("a new build is taken on the next reload, and a page of the old one offers it at once", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-dist-"));
  fs.cpSync(dist, folder, { recursive: true });
  const own = await serve(folder);
  try {
    const { context, page } = await openPage({}, own.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const old = await page.evaluate(() => document.documentElement.dataset.build);
    const second = await context.newPage();
    await second.goto(own.url);
    await second.waitForSelector('html[data-engine="ready"]');

    // The next build: every name of the build and the cache replaced, and the page's words.
    const build = old.replace(/./g, (digit) => "0123456789abcdef"[(parseInt(digit, 16) + 1) % 16]);
    for (const name of ["index.html", "sw.js"]) {
      const file = path.join(folder, name);
      fs.writeFileSync(file, fs.readFileSync(file, "utf8").replaceAll(old, build).replace(/vantorel-(\d+\.\d+\.\d+)-[0-9a-f]{12}/, `vantorel-$1-${build}`)
        .replace("Free software under", "The next build. Free software under"));
    }
    await page.reload();
    await page.waitForSelector('html[data-engine="ready"]');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.build), build);
    assert.match(await page.textContent("footer"), /The next build\./);
    await page.click("#Calculate");
    assert.equal(await page.inputValue("#NSlat1"), "N420710");

    // The new worker takes over and keeps the new build alone; the page of the old build says so.
    await page.waitForFunction((b) => caches.keys().then((names) => names.length === 1 && names[0].endsWith(b)), build,
                               { timeout: 20000 });
    await second.waitForSelector("#update:not([hidden])", { timeout: 20000 });
    assert.match(await second.textContent("#update"), /A new version of Vantorel is ready/);
    await Promise.all([second.waitForNavigation(), second.click("#update-now")]);
    await second.waitForSelector('html[data-engine="ready"]');
    assert.equal(await second.evaluate(() => document.documentElement.dataset.build), build);
    assert.equal(await second.isVisible("#update"), false);
    await context.close();
  } finally {
    await own.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("printed on one page with the line's texts and its picture; the dark theme; both saved in docs/", async () => {
  const { context, page } = await openPage({ viewport: { width: 1280, height: 900 }, colorScheme: "dark" });
  await page.click("#Calculate");
  await page.waitForSelector("#picture svg");
  assert.equal(await page.evaluate(() => matchMedia("(prefers-color-scheme: dark)").matches), true);
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor), "rgb(16, 21, 28)");
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: path.join(root, "docs", "web-dark.png") });

  await page.emulateMedia({ media: "print", colorScheme: "light" });
  for (const id of ["Elat1", "Elon1", "CenterLat", "NSlon2", "Elon2", "picture"]) {
    assert.equal(await page.isVisible("#" + id), true, id);
  }
  for (const id of ["Calculate", "downloads", "list-panel", "help-open", "CopyLine"]) {
    assert.equal(await page.isVisible("#" + id), false, id);
  }
  await page.setViewportSize({ width: 794, height: 1123 });  // A4 at 96 px per inch
  await page.screenshot({ path: path.join(root, "docs", "web-print.png"), fullPage: true });
  const pdf = await page.pdf({ format: "A4" });
  assert.equal((pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g) || []).length, 1, "one printed page");
  await context.close();
});

test("axe-core reports no violation in the light and the dark theme, with messages and the list", async () => {
  for (const colorScheme of ["light", "dark"]) {
    for (const size of [PHONE, DESKTOP]) {
      const { context, page } = await openPage({ ...size, colorScheme, bypassCSP: true });
      await addAxe(page);
      const check = async (state) => {
        const violations = await axeViolations(page);
        assert.deepEqual(violations, [], `${colorScheme}, ${size.viewport.width} px, ${state}`);
      };
      await check("at the start");
      await page.click("#Calculate");
      await fill(page, { MinimumHeight: "1500", MaximumHeight: "3000" });
      await page.click("#AddToList");
      await check("after Calculate and Add to List");
      await page.fill("#MinimumHeight", "1500 AGL");
      await page.click('[data-format="kml"]');
      await page.fill("#FTdir", "240M");
      await page.click("#Calculate");
      await page.click("#CopyLine");
      await check("after refusals beside Calculate, Copy Line and the export");
      await page.evaluate(() => (document.querySelector("#update").hidden = false));
      await check("with the Update notice");
      await page.click("#help-open");
      await check("with What You Can Type open");
      await context.close();
    }
  }
});
