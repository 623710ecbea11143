// SPDX-License-Identifier: GPL-3.0-or-later
// Check flight logs in the page, in headless Chromium, against `vantorel-cli check` run on the
// same made-up logs (tests/flight/logs) with the same settings: the table and its CSV download
// are check --format csv's, the SVG download is check --picture's; refusals name their field; a
// day of 200 logs with its progress; offline after the first visit; a phone's 360 px; axe-core;
// logs dropped on the section; a checker that cannot start.
// Also takes the README's screenshots of the section (docs/web-check-desktop.png,
// docs/web-check-phone.png).
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { root, dist, runCli, serve, pageSession, PHONE, DESKTOP, addAxe, axeViolations } = require("./support.js");

const session = pageSession();
const LOGS = path.join(root, "tests", "flight", "logs");
// The sample line, as the page opens with it.
const LINE = ["--mode=endpoint", "--lat=42:07.173N", "--lon=076:54.106W", "--heading=240", "--length=3300"];
// The page's fields of the check's settings, and the command line's options for them.
const SETTINGS = { direction: ["CheckDirection", "--direction"], bound: ["CheckBound", null],
                   fieldElevation: ["CheckFieldElevation", "--field-elevation"], base: ["CheckBase", "--base"],
                   tops: ["CheckTops", "--tops"] };
const CHOICES = { kind: ["CheckKind", "--kind"], altitude: ["CheckAltitude", "--altitude"], judge: ["CheckJudge", "--judge"] };

// `vantorel-cli check` on `files` (names in `folder`, named as the page names them) with the
// page's settings: the CSV and the picture's SVG.
function checked(folder, files, settings) {
  const args = ["check", ...LINE, "--format=csv", "--picture=" + path.join(os.tmpdir(), `vantorel-check-${process.pid}.svg`)];
  for (const [key, [, option]] of Object.entries({ ...SETTINGS, ...CHOICES })) {
    if (settings[key]) {
      args.push(`${option || (settings.kind === "start" ? "--before" : "--after")}=${settings[key]}`);
    }
  }
  const run = runCli([...args, ...files], null, folder);
  const picture = args.find((arg) => arg.startsWith("--picture=")).slice("--picture=".length);
  const svg = fs.readFileSync(picture);
  fs.rmSync(picture);
  return { csv: run.out, svg };
}

// The records of a CSV, as arrays of texts.
function records(csv) {
  const rows = [];
  for (const line of csv.toString("utf8").split("\n").filter(Boolean)) {
    const fields = [];
    for (const match of line.matchAll(/(?:^|,)(?:"((?:[^"]|"")*)"|([^,]*))/g)) {
      fields.push(match[1] !== undefined ? match[1].replace(/""/g, '"') : match[2]);
    }
    rows.push(fields);
  }
  return rows;
}

// The sample line calculated, the settings typed and the files chosen: the page's answer once
// the check is done.
async function checkInPage(page, folder, files, settings) {
  await page.click("#Calculate");
  for (const [key, [id]] of Object.entries(SETTINGS)) {
    await page.fill("#" + id, settings[key] || "");
  }
  for (const [key, [id]] of Object.entries(CHOICES)) {
    if (settings[key]) {
      await page.selectOption("#" + id, settings[key]);
    }
  }
  await page.evaluate(() => (document.querySelector("#check-message").textContent = ""));
  await page.setInputFiles("#CheckFiles", files.map((file) => path.join(folder, file)));
  await page.waitForFunction(() => /^(Checked|\d+ of \d+ logs could not)/.test(document.querySelector("#check-message").textContent.trim()) ||
                                     document.querySelector("#check-message.refused"), null, { timeout: 60000 });
  return (await page.textContent("#check-message")).trim();
}

async function tableOf(page) {
  return page.evaluate(() => [...document.querySelectorAll("#check-table tr")].map((tr) => [...tr.cells].map((cell) => cell.textContent)));
}

async function downloadOf(page, button) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#" + button)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

const ALL = ["empty.igc", "midnight.igc", "no-gnss.igc", "quirks.igc", "sample-finish.igc"];
const CASES = [
  { name: "a finish on GNSS heights, every log (one empty)", files: ALL, settings: { direction: "330" },
    message: "1 of 5 logs could not be read: the error column says why." },
  { name: "a finish after a time, in a window of heights", files: ALL.slice(1),
    settings: { direction: "330", bound: "12:00:00", base: "1500", tops: "4000" }, message: "Checked 4 flight logs." },
  { name: "one start on pressure heights, the computed line, before a time", files: ["quirks.igc"],
    settings: { direction: "150", kind: "start", bound: "11:00", altitude: "pressure", fieldElevation: "250m",
                judge: "computed", tops: "5000" }, message: "Checked 1 flight log." },
];

test("the table, the CSV and the SVG are vantorel-cli check's for the same logs and settings", async () => {
  const { context, page, errors } = await session.openPage();
  for (const c of CASES) {
    const message = await checkInPage(page, LOGS, c.files, c.settings);
    assert.equal(message, c.message, c.name);
    const native = checked(LOGS, c.files, c.settings);
    assert.deepEqual(await tableOf(page), records(native.csv), c.name);
    const csv = await downloadOf(page, "CheckCsv");
    assert.equal(csv.name, "check.csv");
    assert.ok(csv.bytes.equals(native.csv), c.name);
    const svg = await downloadOf(page, "CheckSvg");
    assert.equal(svg.name, "check.svg");
    assert.ok(svg.bytes.equals(native.svg), c.name);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("a refused setting names its field, which takes the focus; no line shown is Export's message", async () => {
  const { context, page } = await session.openPage();
  await page.setInputFiles("#CheckFiles", [path.join(LOGS, "sample-finish.igc")]);
  await page.waitForFunction(() => document.querySelector("#check-message.refused"));
  assert.equal((await page.textContent("#check-message")).trim(), "Press Calculate first");
  const refusals = [
    { settings: { direction: "245" }, field: "CheckDirection", message: /^Direction: "245" lies within 10 degrees/ },
    { settings: { direction: "north-ish" }, field: "CheckDirection", message: /^Direction: / },
    { settings: { direction: "330", bound: "25:00:00" }, field: "CheckBound", message: /^After: "25:00:00" is neither/ },
    { settings: { direction: "330", kind: "start", bound: "soon" }, field: "CheckBound", message: /^Before: "soon"/ },
    { settings: { direction: "330", altitude: "pressure" }, field: "CheckFieldElevation", message: /^Field elevation: the pressure altitude is a height/ },
    { settings: { direction: "330", altitude: "pressure", fieldElevation: "FL50" }, field: "CheckFieldElevation", message: /^Field elevation: / },
    { settings: { direction: "330", base: "5000", tops: "4000" }, field: "CheckTops", message: /^Maximum finish height: "4000" lies below/ },
    { settings: { direction: "330", base: "lots" }, field: "CheckBase", message: /minimum finish height/i },
    { settings: { direction: "330", tops: "40000" }, field: "CheckTops", message: /maximum finish height/i },
  ];
  for (const r of refusals) {
    await page.reload();
    await page.waitForSelector('html[data-engine="ready"]');
    await page.selectOption("#CheckKind", "finish");
    await page.selectOption("#CheckAltitude", "gnss");
    const message = await checkInPage(page, LOGS, ["sample-finish.igc"], r.settings);
    assert.match(message, r.message, JSON.stringify(r.settings));
    assert.equal(await page.evaluate(() => document.activeElement.id), r.field, JSON.stringify(r.settings));
    assert.equal(await page.getAttribute("#" + r.field, "aria-invalid"), "true");
  }
  await context.close();
});

test("a day of 200 logs is checked away from the page, with its progress said, as the command line checks it", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-day-"));
  const readable = ALL.slice(1);
  const files = [];
  for (let i = 0; i < 200; i++) {
    const name = `day-${String(i).padStart(3, "0")}.igc`;
    fs.copyFileSync(path.join(LOGS, readable[i % readable.length]), path.join(folder, name));
    files.push(name);
  }
  const { context, page } = await session.openPage();
  await page.evaluate(() => {
    globalThis.said = [];
    new MutationObserver(() => said.push(document.querySelector("#check-message").textContent)).observe(
      document.querySelector("#check-message"), { childList: true, subtree: true, characterData: true });
  });
  const settings = { direction: "330" };
  assert.equal(await checkInPage(page, folder, files, settings), "Checked 200 flight logs.");
  const said = await page.evaluate(() => globalThis.said);
  assert.ok(said.some((text) => /^Checking \d+ of 200 flight logs/.test(text)), said.join(" | "));
  const native = checked(folder, files, settings);
  assert.ok((await downloadOf(page, "CheckCsv")).bytes.equals(native.csv));
  assert.equal((await tableOf(page)).length, 201);
  await context.close();
  fs.rmSync(folder, { recursive: true });
});

test("offline after the first visit: the check runs with the network off and the server gone", async () => {
  const own = await serve();
  const { context, page } = await session.openPage({}, own.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await own.stop();
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('html[data-engine="ready"]');
  const settings = { direction: "330" };
  assert.equal(await checkInPage(page, LOGS, ["sample-finish.igc"], settings), "Checked 1 flight log.");
  assert.deepEqual(await tableOf(page), records(checked(LOGS, ["sample-finish.igc"], settings).csv));
  await context.close();
});

test("at 360 px nothing overflows the page: the table scrolls in its own box; axe-core finds nothing; the screenshots", async () => {
  for (const [size, file] of [[PHONE, "web-check-phone.png"], [DESKTOP, "web-check-desktop.png"]]) {
    const { context, page } = await session.openPage({ ...size, bypassCSP: true });
    await addAxe(page);
    const violations = async (state) => {
      const found = await axeViolations(page);
      assert.deepEqual(found, [], `${size.viewport.width} px, ${state}`);
    };
    await violations("before a check");
    await checkInPage(page, LOGS, ALL, { direction: "330", base: "1500", tops: "4000" });
    await violations("after a check");
    await page.click("#check-picture-size");
    await violations("with the picture at full size");
    await page.click("#check-picture-size");
    const widths = await page.evaluate(() => {
      const box = document.querySelector("#check-table-box");
      return { page: document.documentElement.scrollWidth, screen: window.innerWidth, box: box.clientWidth, table: box.scrollWidth,
               wider: [...document.querySelectorAll("#check *")].filter((e) => !e.closest("#check-table-box") &&
                                                                    e.getBoundingClientRect().right > window.innerWidth + 0.5).length };
    });
    assert.equal(widths.page, widths.screen, `${size.viewport.width} px`);
    assert.equal(widths.wider, 0);
    if (size === PHONE) {
      assert.ok(widths.table > widths.box, "the table scrolls inside its box");
    }
    await page.evaluate(() => document.activeElement.blur());
    await page.locator("#check").screenshot({ path: path.join(root, "docs", file) });
    await context.close();
  }
});

test("a checker that cannot start says so, and the page goes on", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-dist-"));
  fs.cpSync(dist, folder, { recursive: true });
  fs.rmSync(path.join(folder, "check-worker.js"));
  const own = await serve(folder);
  const { context, page } = await session.openPage({ serviceWorkers: "block" }, own.url);
  const message = await checkInPage(page, LOGS, ["sample-finish.igc"], { direction: "330" });
  assert.match(message, /^The check could not be run in this browser: /);
  assert.equal(await page.isDisabled("#CheckLogs"), false);
  await page.click("#Calculate");
  assert.match(await page.textContent("#message"), /^Calculated: /);
  await context.close();
  await own.stop();
  fs.rmSync(folder, { recursive: true });
});

test("logs dropped on the section are checked; a drop without an .igc file says so", async () => {
  const { context, page } = await session.openPage();
  await page.click("#Calculate");
  await page.fill("#CheckDirection", "330");
  const drop = (files) => page.evaluate((files) => {
    const data = new DataTransfer();
    for (const [name, bytes] of files) {
      data.items.add(new File([new Uint8Array(bytes)], name));
    }
    document.querySelector("#check").dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, files);
  const notes = ["notes.txt", [...Buffer.from("not a log")]];
  await drop([notes]);
  assert.equal((await page.textContent("#check-message")).trim(), "None of the files dropped is an IGC file (.igc): nothing was checked.");
  await drop([["sample-finish.igc", [...fs.readFileSync(path.join(LOGS, "sample-finish.igc"))]], notes]);
  await page.waitForFunction(() => document.querySelector("#check-message").textContent.trim() === "Checked 1 flight log.");
  assert.deepEqual(await tableOf(page), records(checked(LOGS, ["sample-finish.igc"], { direction: "330" }).csv));
  await context.close();
});
