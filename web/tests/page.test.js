// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, driven as a person drives it: the sample lines calculated,
// refused forms and their messages, every download against vantorel-cli's bytes, Copy Line,
// the keyboard alone, a phone's screen, offline after the first visit, and axe-core's rules.
// Also takes the README's two screenshots (docs/web-phone.png, docs/web-desktop.png).
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { root, runCli, serve, pageSession, PHONE, DESKTOP, LINE_FIELDS, LINE_COLUMNS, addAxe, axeViolations } = require("./support.js");

const session = pageSession();
const openPage = session.openPage;

async function outputs(page) {
  const texts = {};
  for (const id of [...LINE_FIELDS, "FTdir", "Lwidth"]) {
    texts[id] = await page.inputValue("#" + id);
  }
  return texts;
}

// vantorel-cli solve's columns and message for a line.
function solved(mode, lat, lon, heading, length) {
  const run = runCli(["solve", "--json", `--mode=${mode}`, `--lat=${lat}`, `--lon=${lon}`, `--heading=${heading}`,
                      `--length=${length}`]);
  const json = JSON.parse(run.out.toString());
  const texts = {};
  LINE_COLUMNS.forEach((column, i) => (texts[LINE_FIELDS[i]] = json[column]));
  return { texts, error: json.error };
}

// The message beside Calculate, or in the box `box` beside another control.
async function message(page, box = "message") {
  return (await page.textContent("#" + box)).trim();
}

async function fill(page, values) {
  for (const [id, text] of Object.entries(values)) {
    await page.fill("#" + id, text);
  }
}

test("the sample line and the centre's sample give the command line's points", async () => {
  const { context, page, errors } = await openPage();
  assert.equal(await page.isChecked("#Kpoint0"), true);
  assert.equal(await page.textContent("#Headlabel"), "Heading to other end of line (degrees True)");
  await page.click("#Calculate");
  const endpoint = solved("endpoint", "42:07.173N", "076:54.106W", "240", "3300");
  assert.deepEqual(await outputs(page), { ...endpoint.texts, FTdir: "240", Lwidth: "3300" });

  // Center Known before any other line: the sample centre, endpoint 1 emptied and locked.
  const fresh = await openPage();
  await fresh.page.check("#Kpoint1");
  assert.equal(await fresh.page.inputValue("#CenterLat"), "42:07.037N");
  assert.equal(await fresh.page.inputValue("#CenterLon"), "076:54.423W");
  assert.equal(await fresh.page.inputValue("#Elat1"), "");
  assert.equal(await fresh.page.getAttribute("#Elat1", "readonly"), "");
  assert.equal(await fresh.page.textContent("#Headlabel"), "Heading to either end of line (degrees True)");
  await fresh.page.click("#Calculate");
  const center = solved("center", "42:07.037N", "076:54.423W", "240", "3300");
  assert.deepEqual(await outputs(fresh.page), { ...center.texts, FTdir: "240", Lwidth: "3300" });
  assert.match(await fresh.page.innerHTML("#picture"), /<svg/);
  // Where on earth, under the picture; the same line with the minus forgotten lies elsewhere.
  assert.equal(await fresh.page.textContent("#picture-place"), "The centre lies in the United States of America.");
  await fresh.page.fill("#CenterLon", "76.90177");
  await fresh.page.click("#Calculate");
  assert.equal(await fresh.page.textContent("#picture-place"), "The centre lies in Kyrgyzstan.");
  assert.deepEqual([...errors, ...fresh.errors], []);
  await fresh.context.close();
  await context.close();
});

test("the mode switch empties the outputs and fills the chosen point from the line last calculated", async () => {
  const { context, page } = await openPage();
  await fill(page, { Elat1: "43:00.000N", Elon1: "077:30.000W", FTdir: "100", Lwidth: "5000" });
  await page.click("#Calculate");
  const line = solved("endpoint", "43:00.000N", "077:30.000W", "100", "5000").texts;
  await page.check("#Kpoint1");
  // The centre of the line just calculated, not the sample over a typed airfield.
  assert.equal(await page.inputValue("#CenterLat"), line.CenterLat);
  assert.equal(await page.inputValue("#CenterLon"), line.CenterLon);
  for (const id of ["Elat1", "Elon1", "Elat2", "Elon2", "NSlat1", "NSlon1", "NSlat2", "NSlon2"]) {
    assert.equal(await page.inputValue("#" + id), "", id);
  }
  assert.equal(await page.inputValue("#FTdir"), "100");
  assert.equal(await page.inputValue("#Lwidth"), "5000");
  assert.match(await page.textContent("#picture"), /Press Calculate to draw the line/);
  // A Calculate after the switch lays out the line from its centre: the same line to the
  // thousandth of a minute the centre's texts hold.
  await page.click("#Calculate");
  assert.deepEqual(await outputs(page), { ...solved("center", line.CenterLat, line.CenterLon, "100", "5000").texts,
                                          FTdir: "100", Lwidth: "5000" });
  assert.equal(await page.inputValue("#Elat1"), line.Elat1);
  // And back: endpoint 1 of the line last calculated.
  await page.fill("#CenterLat", "43:01.000N");
  await page.click("#Calculate");
  const moved = solved("center", "43:01.000N", line.CenterLon, "100", "5000").texts;
  await page.check("#Kpoint0");
  assert.equal(await page.inputValue("#Elat1"), moved.Elat1);
  assert.equal(await page.inputValue("#Elon1"), moved.Elon1);
  assert.equal(await page.inputValue("#CenterLat"), "");
  assert.equal(await page.getAttribute("#CenterLat", "readonly"), "");
  await context.close();
});

test("other notations are read as the window reads them and the fields show the plain texts", async () => {
  const { context, page } = await openPage();
  await fill(page, { Elat1: "42 07 10.4 N", Elon1: "W76 54.106", FTdir: "240°T", Lwidth: "1 km" });
  await page.press("#Lwidth", "Enter");  // Enter in a field runs Calculate
  const line = solved("endpoint", "42 07 10.4 N", "W76 54.106", "240°T", "1 km").texts;
  assert.deepEqual(await outputs(page), { ...line, FTdir: "240", Lwidth: "3280.8" });
  assert.equal(line.Elat1, "42:07.173N");
  await context.close();
});

test("refused forms bring the command line's message, leave the inputs as typed and focus the field", async () => {
  const { context, page } = await openPage();
  const cases = [
    ["endpoint", "FTdir", "240M"],
    ["endpoint", "Elat1", "95:00.000N"],
    ["endpoint", "Elon1", "076:54.106"],
    ["endpoint", "Lwidth", "3,300"],
    ["endpoint", "Lwidth", "0"],
    ["endpoint", "Lwidth", "10"],
    ["endpoint", "FTdir", ""],
    ["center", "CenterLat", "42:75.000N"],
    ["center", "CenterLon", "181:00.000E"],
  ];
  for (const [mode, field, typed] of cases) {
    await page.check(mode === "endpoint" ? "#Kpoint0" : "#Kpoint1");
    const sample = mode === "endpoint" ? { Elat1: "42:07.173N", Elon1: "076:54.106W" } : { CenterLat: "42:07.037N", CenterLon: "076:54.423W" };
    const typedIn = { ...sample, FTdir: "240", Lwidth: "3300", [field]: typed };
    await fill(page, typedIn);
    await page.click("#Calculate");
    const [lat, lon] = mode === "endpoint" ? [typedIn.Elat1, typedIn.Elon1] : [typedIn.CenterLat, typedIn.CenterLon];
    const native = solved(mode, lat, lon, typedIn.FTdir, typedIn.Lwidth);
    const what = `${field} "${typed}"`;
    assert.notEqual(native.error, "", what);
    assert.equal(await message(page), native.error, what);
    assert.equal(await page.evaluate(() => document.activeElement.id), field, what);
    assert.equal(await page.getAttribute("#" + field, "aria-invalid"), "true", what);
    for (const [id, text] of Object.entries(typedIn)) {
      assert.equal(await page.inputValue("#" + id), text, `${what}: ${id} as typed`);
    }
    // Only what was computed before the fault.
    for (const id of ["Elat2", "Elon2", "NSlat1", "NSlon2"]) {
      assert.equal(await page.inputValue("#" + id), native.texts[id], `${what}: ${id}`);
    }
    assert.match(await page.textContent("#picture"), /Press Calculate to draw the line/);
  }
  await context.close();
});

test("Export and Copy Line write only the line shown, while the inputs are those it came from", async () => {
  const { context, page } = await openPage();
  const downloads = [];
  page.on("download", (download) => downloads.push(download));
  await page.click('[data-format="tnp"]');
  assert.equal(await message(page, "export-message"), "Press Calculate first");
  await page.click("#CopyLine");
  assert.equal(await message(page, "line-message"), "Press Calculate first");
  await page.click("#Calculate");
  await page.fill("#Lwidth", "3400");
  await page.fill("#MinimumHeight", "1500");
  await page.fill("#MaximumHeight", "3000");
  await page.click('[data-format="kml"]');
  assert.equal(await message(page, "export-message"), "The inputs changed since the last Calculate: press Calculate, then Export");
  await page.click("#CopyLine");
  assert.equal(await message(page, "line-message"), "The inputs changed since the last Calculate: press Calculate, then Copy Line");
  await page.click("#Calculate");
  await page.check("#Kpoint1");
  await page.click('[data-format="gpx"]');
  assert.equal(await message(page, "export-message"), "Press Calculate first");
  assert.equal(downloads.length, 0);
  await context.close();
});

// The command line's file for the sample line and these answers.
function cliFile(format, base, tops, corridor, title) {
  const run = runCli(["export", "--lat=42:07.173N", "--lon=076:54.106W", "--heading=240", "--length=3300",
                      `--base=${base}`, `--tops=${tops}`, `--format=${format}`, ...(corridor ? [`--corridor=${corridor}`] : []),
                      ...(title ? [`--title=${title}`] : [])]);
  assert.equal(run.status, 0, run.err.toString());
  return run.out;
}

async function downloadOf(page, format) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(`[data-format="${format}"]`)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

test("every format downloads with the command line's bytes; the answers are read as the window reads them", async () => {
  const { context, page } = await openPage();
  await page.click("#Calculate");
  await fill(page, { MinimumHeight: "1500 ft", MaximumHeight: "1 km", CorridorWidth: "250 ft" });
  const expected = [
    ["tnp", "Vantorel.txt", cliFile("tnp", "1500", "3281")],
    ["openair", "Vantorel.air", cliFile("openair", "1500", "3281")],
    ["openair-corridor", "Vantorel-corridor.air", cliFile("openair", "1500", "3281", "250")],
    ["geojson", "Vantorel.geojson", cliFile("geojson", "1500", "3281")],
    ["kml", "Vantorel.kml", cliFile("kml", "1500", "3281")],
    ["gpx", "Vantorel.gpx", cliFile("gpx", "1500", "3281")],
    ["cup", "Vantorel.cup", cliFile("cup", "1500", "3281")],
  ];
  for (const [format, name, bytes] of expected) {
    const file = await downloadOf(page, format);
    assert.equal(file.name, name, format);
    assert.ok(file.bytes.equals(bytes), `${format}: not the command line's bytes`);
    assert.equal(await message(page, "export-message"), `File written as ${name} (in your downloads)`);
  }
  // The answers rewritten to the plain texts they were read as.
  assert.equal(await page.inputValue("#MinimumHeight"), "1500");
  assert.equal(await page.inputValue("#MaximumHeight"), "3280.8");
  assert.equal(await page.inputValue("#CorridorWidth"), "250");

  // The name as the window takes it: ".txt" added to the keyword file whatever the name holds.
  await page.fill("#FileName", "finish.txt");
  assert.equal((await downloadOf(page, "tnp")).name, "finish.txt.txt");
  await page.fill("#FileName", "finish");

  // The pictures: the page's SVG, and the same drawn as a PNG of the picture's size.
  const svg = await downloadOf(page, "svg");
  assert.equal(svg.name, "finish.svg");
  assert.match(svg.bytes.toString(), /<title>Vantorel finish line<\/title>/);
  const parsed = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, "image/svg+xml");
    return { error: doc.querySelector("parsererror") !== null, texts: doc.querySelectorAll("text").length };
  }, svg.bytes.toString());
  // The title, the caption, the north arrow, the scale, the legend, ten label lines and the
  // locator's sentence; the bytes of the command line's picture.
  assert.deepEqual(parsed, { error: false, texts: 19 });
  const native = runCli(["export", "--lat=42:07.173N", "--lon=076:54.106W", "--heading=240", "--length=3300",
                         "--format=svg"]);
  assert.ok(svg.bytes.equals(native.out), "the page's SVG is not the command line's");
  const png = await downloadOf(page, "png");
  assert.equal(png.name, "finish.png");
  assert.equal(png.bytes.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], [1200, 900]);
  await context.close();
});

test("the line's name goes into the file and the picture's title", async () => {
  const { context, page } = await openPage();
  await page.click("#Calculate");
  await fill(page, { MinimumHeight: "1500", MaximumHeight: "3000", LineName: "Finish A" });
  const named = await downloadOf(page, "tnp");
  assert.ok(named.bytes.equals(cliFile("tnp", "1500", "3000", "", "Finish A")), "not the command line's bytes");
  assert.match(named.bytes.toString("latin1"), /\r\nTITLE=Finish A\r\n/);
  assert.match((await downloadOf(page, "svg")).bytes.toString(), /<title>Finish A finish line<\/title>/);
  await context.close();
});

test("refused answers are not written: the message, and the field at fault takes the focus", async () => {
  const { context, page } = await openPage();
  const downloads = [];
  page.on("download", (download) => downloads.push(download));
  await page.click("#Calculate");
  const native = (base, tops, format = "tnp") =>
    runCli(["export", "--lat=42:07.173N", "--lon=076:54.106W", "--heading=240", "--length=3300", `--base=${base}`,
            `--tops=${tops}`, `--format=${format}`]).err.toString().replace(/^vantorel-cli: (--base: |--tops: )?/, "").trim();
  const cases = [
    ["tnp", "", "3000", "MinimumHeight", /^Minimum finish height: "" reads as 0 feet; give a height other than 0\.$/],
    ["tnp", "1500 AGL", "3000", "MinimumHeight", native("1500 AGL", "3000")],
    ["kml", "1,500", "3000", "MinimumHeight", native("1,500", "3000")],
    ["tnp", "3000", "1500", "MaximumHeight", native("3000", "1500")],
    ["gpx", "1500.6", "1500.4", "MaximumHeight", native("1500.6", "1500.4")],
    ["cup", "1500", "FL55", "MaximumHeight", native("1500", "FL55")],
    ["openair", "-200", "1500", "MinimumHeight", native("-200", "1500", "openair")],
  ];
  for (const [format, base, tops, field, expected] of cases) {
    await fill(page, { MinimumHeight: base, MaximumHeight: tops });
    await page.click(`[data-format="${format}"]`);
    const said = await message(page, "export-message");
    if (expected instanceof RegExp) {
      assert.match(said, expected);
    } else {
      assert.equal(said, expected, `${base}..${tops}`);
    }
    if (field) {
      assert.equal(await page.evaluate(() => document.activeElement.id), field, `${base}..${tops}`);
    }
    // Refused answers stay as typed.
    assert.equal(await page.inputValue("#MinimumHeight"), base);
  }
  await fill(page, { MinimumHeight: "1500", MaximumHeight: "3000", CorridorWidth: "1,000" });
  await page.click('[data-format="openair-corridor"]');
  assert.match(await message(page, "export-message"), /^Corridor width: "1,000" uses digit grouping/);
  assert.equal(await page.evaluate(() => document.activeElement.id), "CorridorWidth");
  await fill(page, { CorridorWidth: "100", LineName: "Łódź" });
  await page.click('[data-format="tnp"]');
  assert.match(await message(page, "export-message"), /^Name of the line: the name "Łódź" holds the character /);
  assert.equal(await page.evaluate(() => document.activeElement.id), "LineName");
  await page.fill("#LineName", "VANTOREL");
  await page.fill("#FileName", "");
  await page.click('[data-format="tnp"]');
  assert.match(await message(page, "export-message"), /^File Name: /);
  assert.equal(downloads.length, 0);
  await context.close();
});

test("Copy Line puts the window's text on the clipboard", async () => {
  const { context, page } = await openPage();
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: session.server.url });
  await page.fill("#Lwidth", "3300 ft");
  await page.click("#Calculate");
  await page.click("#CopyLine");
  assert.equal(await message(page, "line-message"), "The line is on the clipboard.");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    "Heading (degrees true)\t240\nLength (feet)\t3300\nEndpoint 1\t42:07.173N\t076:54.106W\n" +
    "Endpoint 1 whole second\tN420710\tW0765407\nCenter\t42:07.037N\t076:54.423W\n" +
    "Endpoint 2\t42:06.902N\t076:54.740W\nEndpoint 2 whole second\tN420655\tW0765444\n");
  await context.close();
});

test("the keyboard alone: Tab through the fields, Enter calculates, What You Can Type opens and closes", async () => {
  const { context, page } = await openPage();
  await page.focus("#Elat1");
  const order = [];
  for (let i = 0; i < 6; i++) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ["Elon1", "FTdir", "Lwidth", "Calculate", "NSlat1", "NSlon1"]);
  await page.fill("#Lwidth", "33000");
  await page.focus("#Lwidth");
  await page.keyboard.press("Enter");
  assert.equal(await page.inputValue("#Elat2"), solved("endpoint", "42:07.173N", "076:54.106W", "240", "33000").texts.Elat2);
  await page.focus("#help-open");
  await page.keyboard.press("Enter");
  assert.equal(await page.isVisible("#help"), true);
  assert.match(await page.textContent("#help dl"), /42:07\.173N/);
  assert.match((await page.textContent("#help")).replace(/\s+/g, " "), /Heights above ground \(AGL\), flight levels \(FL55\) and yards stay refused/);
  await page.keyboard.press("Escape");
  assert.equal(await page.isVisible("#help"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "help-open");
  await context.close();
});

test("on a phone (360 x 740): no sideways scrolling, fields to touch, the keyboards that help", async () => {
  const { context, page } = await openPage(PHONE);
  const fits = () => page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth);
  assert.equal(await fits(), true, "before Calculate");
  await page.click("#Calculate");
  assert.equal(await fits(), true, "after Calculate");
  await page.check("#Kpoint1");
  await page.click("#Calculate");
  assert.equal(await fits(), true, "centre known");
  await page.click("#picture-size");
  assert.equal(await fits(), true, "the picture at full size");
  assert.equal(await page.evaluate(() => document.querySelector("#picture svg").getBoundingClientRect().width), 1200);
  await page.click("#picture-size");
  await page.click("#help-open");
  assert.equal(await fits(), true, "What You Can Type open");
  assert.equal(await page.evaluate(() => {
    const help = document.querySelector(".help-body");
    return help.scrollWidth <= help.clientWidth;
  }), true, "What You Can Type fits the screen");
  // No word broken across lines: every example on one line, and every line of text breaks
  // between words only.
  assert.deepEqual(await page.evaluate(() =>
    [...document.querySelectorAll(".help-body code")].filter((code) => code.getClientRects().length > 1).map((code) => code.textContent)), []);
  assert.deepEqual(await page.evaluate(() => {
    const help = document.querySelector(".help-body");
    return ["overflowWrap", "wordBreak", "hyphens"].map((property) => getComputedStyle(help)[property]);
  }), ["normal", "normal", "manual"]);
  await page.click("#help-close");
  const small = await page.evaluate(() =>
    // A radio button is touched by its caption, which is the option's label.
    // A file chooser is touched by its caption, which looks like a button.
    [...document.querySelectorAll('input:not([type="radio"]):not([type="file"]), button, select, a.button, label.option, label.button')]
      .filter((e) => e.offsetParent !== null)
      .map((e) => ({ id: e.id || e.textContent, box: e.getBoundingClientRect() }))
      .filter(({ box }) => box.height < 24 || (box.height < 44 && box.width < 44))
      .map(({ id }) => id));
  assert.deepEqual(small, []);
  assert.equal(await page.getAttribute("#Lwidth", "inputmode"), "decimal");
  assert.equal(await page.getAttribute("#FTdir", "inputmode"), "decimal");
  assert.equal(await page.getAttribute("#MinimumHeight", "inputmode"), "decimal");
  assert.equal(await page.getAttribute("#Elat1", "autocapitalize"), "characters");
  await context.close();
});

test("offline after the first visit: the network off and the server gone, the page reloads and calculates", async () => {
  const own = await serve();
  const { context, page } = await openPage({}, own.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  const cache = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith("vantorel-")));
  assert.equal(cache.length, 1);
  assert.match(cache[0], /^vantorel-\d+\.\d+\.\d+-[0-9a-f]{12}$/);
  await own.stop();
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('html[data-engine="ready"]');
  await fill(page, { Elat1: "10:00.000S", Elon1: "179:59.900E", FTdir: "90", Lwidth: "5000" });
  await page.click("#Calculate");
  assert.deepEqual(await outputs(page), { ...solved("endpoint", "10:00.000S", "179:59.900E", "90", "5000").texts,
                                          FTdir: "90", Lwidth: "5000" });
  await fill(page, { MinimumHeight: "1500", MaximumHeight: "3000" });
  const file = await downloadOf(page, "tnp");
  const native = runCli(["export", "--lat=10:00.000S", "--lon=179:59.900E", "--heading=90", "--length=5000",
                         "--base=1500", "--tops=3000"]);
  assert.ok(file.bytes.equals(native.out));
  await context.close();
});

test("it can be installed: a manifest with the name, a start, standalone, and icons that load", async () => {
  const { context, page } = await openPage();
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const answer = await fetch(link.href);
    const json = await answer.json();
    const icons = await Promise.all(json.icons.map(async (icon) => {
      const image = await fetch(new URL(icon.src, link.href));
      return { sizes: icon.sizes, ok: image.ok, type: image.headers.get("content-type") };
    }));
    return { type: answer.headers.get("content-type"), json, icons };
  });
  assert.equal(manifest.json.name, "Vantorel");
  assert.equal(manifest.json.display, "standalone");
  assert.equal(manifest.json.start_url, "./");
  assert.deepEqual(manifest.icons.map((icon) => [icon.sizes, icon.ok]), [["192x192", true], ["512x512", true], ["any", true]]);
  assert.deepEqual(manifest.icons.map((icon) => icon.type), ["image/png", "image/png", "image/svg+xml"]);
  await context.close();
});

test("the page asks nothing of any other host and runs no inline script", async () => {
  const { context, page, requests } = await openPage();
  await page.click("#Calculate");
  await page.click("#help-open");
  const origin = new URL(session.server.url).origin;
  const elsewhere = requests.filter((url) => !url.startsWith(origin + "/") && !url.startsWith("blob:") && !url.startsWith("data:"));
  assert.deepEqual(elsewhere, []);
  const csp = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', "content");
  assert.match(csp, /default-src 'self'/);
  assert.doesNotMatch(csp, /unsafe-inline/);
  await context.close();
});

test("axe-core reports no violation: before and after Calculate, after a refusal, with the help open, phone and desktop", async () => {
  for (const size of [PHONE, DESKTOP]) {
    // axe is put into the page as a script of its own, which the page's policy would refuse.
    const { context, page } = await openPage({ ...size, bypassCSP: true });
    await addAxe(page);
    const check = async (state) => {
      const violations = await axeViolations(page);
      assert.deepEqual(violations, [], `${size.viewport.width} px, ${state}`);
    };
    await check("at the start");
    await page.click("#Calculate");
    await check("after Calculate");
    await page.fill("#FTdir", "240M");
    await page.click("#Calculate");
    await check("after a refusal");
    await page.fill("#FTdir", "240");
    await page.click("#Calculate");
    await page.click("#picture-size");
    await check("with the picture at full size");
    await page.click("#help-open");
    await check("with What You Can Type open");
    await context.close();
  }
});

test("the README's screenshots: a phone and a desktop after Calculate", async () => {
  for (const [size, file] of [[PHONE, "web-phone.png"], [DESKTOP, "web-desktop.png"]]) {
    const { context, page } = await openPage(size);
    await page.click("#Calculate");
    await page.waitForSelector("#picture svg");
    await page.evaluate(() => document.activeElement.blur());
    await page.mouse.move(0, 0);
    await page.screenshot({ path: path.join(root, "docs", file) });
    await context.close();
  }
});
