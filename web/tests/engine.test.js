// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module under Node.js against the native vantorel-cli: the same batch rows,
// the same line texts and refusals, the same files and pictures byte for byte.
"use strict";

const { test, before } = require("node:test");
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const path = require("node:path");
const fs = require("node:fs");
const { root, dist, runCli, loadEngine } = require("./support.js");

let engine;
before(async () => {
  engine = await loadEngine();
});

const enc = (text) => Buffer.from(text, "utf8");

function sameBatch(csv, what) {
  const wasm = engine.batch(csv);
  const native = runCli(["solve", "--batch", "-", "--jobs", "1"], csv);
  assert.equal(wasm.status, native.status, what + ": exit status");
  assert.ok(Buffer.from(wasm.out).equals(native.out), what + ": the output rows differ");
  assert.ok(Buffer.from(wasm.err).equals(native.err), what + ": the messages differ");
  return native;
}

test("a batch of 100,000 random lines and the edge rows gives the native batch's bytes", () => {
  const made = spawnSync(path.join(root, "bench", "random_lines"), ["100000", "20261217"], { maxBuffer: 1 << 28 });
  assert.equal(made.status, 0);
  const native = sameBatch(made.stdout, "random lines");
  // Every row came back, the refused ones among them.
  assert.equal(native.out.toString().split("\n").length - 2, 100000 + 26);
  assert.match(native.err.toString(), /rows could not be solved/);
});

test("batch input forms: byte order mark, CR LF, quotes, typed notations, bad rows, a bad header", () => {
  const cases = [
    ["byte order mark and CR LF", "\uFEFFmode,lat,lon,heading,length\r\nendpoint,42:07.173N,076:54.106W,240,3300\r\n"],
    ["header in capitals, no last line break", "Mode,Lat,Lon,Heading,Length\ncenter,42:07.037N,076:54.423W,240,3300"],
    ["quoted fields", 'mode,lat,lon,heading,length\n"endpoint","42°07\'10.4""N",W76 54.106,"240°T","1 km"\n'],
    ["a line break inside quotes", 'mode,lat,lon,heading,length\nendpoint,"42:07.173N\n",076:54.106W,240,3300\n'],
    ["refusals and rows of the wrong shape",
     "mode,lat,lon,heading,length\nendpoint,42:07.173N,076:54.106W,240M,3300\n\nsideways,1,2,3,4\n" +
     'endpoint,42:07.173N,076:54.106W,240,"3,300"\nendpoint,42:07.173N\nendpoint,"42:07,076:54.106W,240,3300\n'],
    ["bytes that are not UTF-8", "mode,lat,lon,heading,length\nendpoint,42:07.173N\xff,076:54.106W,240,3300\n"],
    ["a wrong header", "mode,lat,lon,length,heading\nendpoint,42:07.173N,076:54.106W,240,3300\n"],
    ["nothing at all", ""],
  ];
  for (const [what, text] of cases) {
    sameBatch(Buffer.from(text, what === "bytes that are not UTF-8" ? "latin1" : "utf8"), what);
  }
});

// Lines of every kind: the samples, other notations, across the 180th meridian and the equator,
// long and short, and lines that cannot be made.
const LINES = [
  ["endpoint", "42:07.173N", "076:54.106W", "240", "3300"],
  ["center", "42:07.037N", "076:54.423W", "240", "3300"],
  ["endpoint", "42 07 10.4 N", "W76 54.106", "240°T", "1 km"],
  ["endpoint", "10:00.000S", "179:59.900E", "90", "5000"],
  ["center", "00:00.010S", "179:59.990W", "45", "12000"],
  ["endpoint", "-33.8333333", "151:12.500E", "-60", "0.54 NM"],
  ["endpoint", "42:07.173N", "076:54.106W", "240", "500000"],
  ["endpoint", "42:07.173N", "076:54.106W", "240", "10"],
  ["endpoint", "42:07.173N", "076:54.106W", "240M", "3300"],
  ["endpoint", "95:00.000N", "076:54.106W", "240", "3300"],
  ["center", "42:07.037N", "076:54.423", "240", "3300"],
  ["endpoint", "42:07.173N", "076:54.106W", "240", "3,300"],
  ["endpoint", "42:07.173N", "076:54.106W", "", "3300"],
  ["endpoint", "89:59.999N", "000:00.000E", "90", "3300"],
];
const lineArgs = ([mode, lat, lon, heading, length]) => [`--mode=${mode}`, `--lat=${lat}`, `--lon=${lon}`,
  `--heading=${heading}`, `--length=${length}`];
const input = ([mode, lat, lon, heading, length]) => ({ mode, lat, lon, heading, length });

test("Calculate gives the command line's texts and refusals", () => {
  const columns = { endpoint1_lat: "Elat1", endpoint1_lon: "Elon1", center_lat: "CenterLat", center_lon: "CenterLon",
                    endpoint2_lat: "Elat2", endpoint2_lon: "Elon2", nearest1_lat: "NSlat1", nearest1_lon: "NSlon1",
                    nearest2_lat: "NSlat2", nearest2_lon: "NSlon2" };
  for (const line of LINES) {
    const native = JSON.parse(runCli(["solve", "--json", ...lineArgs(line)]).out.toString());
    const wasm = engine.calculate(input(line));
    for (const [column, field] of Object.entries(columns)) {
      assert.equal(wasm.texts[field], native[column], `${line.join(",")}: ${field}`);
    }
    assert.equal(wasm.ok, native.error === "", line.join(","));
    assert.equal(wasm.message, native.error, line.join(","));
  }
});

const SOLVED = LINES.slice(0, 7);
const FORMATS = [
  ["tnp"], ["openair"], ["openair", "100"], ["openair", "250 ft"], ["geojson"], ["kml"], ["gpx"], ["cup"],
];
const HEIGHTS = [["1500", "3000"], ["500 m", "1 km"], ["250.5", "3000.5"], ["-200", "1500 ft MSL"]];

test("every format of a handful of lines is the command line's file, byte for byte", () => {
  const rows = engine.formats().formats;
  let compared = 0;
  for (const line of SOLVED) {
    for (const [format, corridor] of FORMATS) {
      for (const [base, tops] of HEIGHTS) {
        const row = rows.find((r) => r.name === format && r.corridor === Boolean(corridor));
        const wasm = engine.exportFile(row, input(line), base, tops, corridor);
        const native = runCli(["export", ...lineArgs(line), `--base=${base}`, `--tops=${tops}`, `--format=${format}`,
                               ...(corridor ? [`--corridor=${corridor}`] : [])]);
        const what = `${line.join(",")} ${format} ${corridor || ""} ${base}..${tops}`;
        assert.equal(wasm.ok, native.status === 0, what + ": " + (wasm.message || native.err.toString()));
        if (wasm.ok) {
          assert.ok(Buffer.from(wasm.bytes).equals(native.out), what + ": other bytes");
          compared++;
        } else {
          // A refusal of the file (OpenAir below sea level) is worded as the command line words it.
          assert.equal("vantorel-cli: " + wasm.message + "\n", native.err.toString(), what);
        }
      }
    }
  }
  assert.ok(compared >= 150, `only ${compared} files compared`);
});

test("a line's name is read and written as the command line's --title, in every format", () => {
  const rows = engine.formats().formats.filter((r) => !r.picture);
  const names = ["VANTOREL", "  Finish A  ", "Zürich Süd", "Łódź start", "", "a\tb", "x".repeat(41), "x".repeat(40)];
  for (const row of rows) {
    for (const name of names) {
      const wasm = engine.exportFile(row, input(LINES[0]), "1500", "3000", row.corridor ? "100" : "", name);
      const native = runCli(["export", ...lineArgs(LINES[0]), "--base=1500", "--tops=3000", `--format=${row.name}`,
                             ...(row.corridor ? ["--corridor=100"] : []), `--title=${name}`]);
      const what = `${row.name}${row.corridor ? " corridor" : ""} "${name}"`;
      assert.equal(wasm.ok, native.status === 0, what + ": " + (wasm.message || native.err.toString()));
      if (wasm.ok) {
        assert.ok(Buffer.from(wasm.bytes).equals(native.out), what + ": other bytes");
      } else {
        assert.equal(wasm.field, "name", what);
        assert.equal(`vantorel-cli: ${wasm.message}\n`, native.err.toString(), what);
      }
    }
  }
  // The picture is titled by the name, the one nobody changed keeping the picture's own title.
  const title = (svg) => svg.match(/<title>([^<]*)<\/title>/)[1];
  assert.equal(title(engine.picture(input(LINES[0]), "Finish A").svg), "Finish A finish line");
  assert.equal(title(engine.picture(input(LINES[0]), "VANTOREL").svg), "Vantorel finish line");
  const native = runCli(["export", ...lineArgs(LINES[0]), "--format=svg", "--title=Finish A"]);
  assert.equal(engine.picture(input(LINES[0]), "Finish A").svg, native.out.toString());
  assert.equal(engine.picture(input(LINES[0]), "a\nb").field, "name");
});

test("heights are read and refused as the command line reads --base and --tops", () => {
  const cases = [
    ["1500", "3000"], ["1500 ft", "3000 ft"], ["1500 MSL", "3000ft AMSL"], ["500 m", "1 km"], ["-200", "1500"],
    ["1500", "1500"], ["1500", "1500.4"], ["1500.6", "1500.4"], ["3000", "1500"], ["1500 AGL", "3000"],
    ["1500", "FL55"], ["1,500", "3000"], ["500 yd", "3000"], ["500 M", "3000"], ["GND", "3000"], ["1500", "40000"],
    ["1500 high", "3000"],
  ];
  for (const [base, tops] of cases) {
    const wasm = engine.heights(base, tops);
    const native = runCli(["export", ...lineArgs(LINES[0]), `--base=${base}`, `--tops=${tops}`]);
    assert.equal(wasm.ok, native.status === 0, `${base}..${tops}: ${wasm.message}`);
    if (!wasm.ok) {
      assert.equal(`vantorel-cli: ${wasm.message}\n`, native.err.toString(), `${base}..${tops}`);
    }
  }
  // The plain texts the fields are rewritten to.
  assert.deepEqual(engine.heights("500 m", "3000 ft"), { ok: true, minimumText: "1640.4", maximumText: "3000",
                                                         minimumFt: 1640.4, maximumFt: 3000 });
  // A height that reads as 0 cannot be asked again here: it is refused with the reason.
  for (const [base, tops, field] of [["", "3000", "minimum"], ["0", "3000", "minimum"], ["1500", "0.4", "maximum"]]) {
    const read = engine.heights(base, tops);
    assert.equal(read.ok, false);
    assert.equal(read.field, field);
    assert.match(read.message, /give a height other than 0/);
  }
});

test("the corridor's width is read as a length, more than 0 and at most 10000 feet", () => {
  assert.deepEqual(engine.corridor("250 ft"), { ok: true, text: "250", feet: 250 });
  assert.deepEqual(engine.corridor("30m"), { ok: true, text: "98.424", feet: 98.424 });
  for (const width of ["", "1,000", "0", "20000", "wide"]) {
    const read = engine.corridor(width);
    assert.equal(read.ok, false, width);
    assert.match(read.message, /^Corridor width: /, width);
    // The command line refuses it with the same words (an empty answer is the page's to ask for).
    if (width === "") {
      continue;
    }
    const native = runCli(["export", ...lineArgs(LINES[0]), "--base=1500", "--tops=3000", "--format=openair",
                           `--corridor=${width}`]);
    assert.equal(native.status, 1, width);
    assert.equal(native.err.toString(), `vantorel-cli: ${read.message}\n`, width);
  }
});

// The lines whose pictures the page, the command line and the window draw alike
// (tests/ui/export_as_test.cpp and tests/cli/cli_picture_test.cpp hold the same table).
const PICTURE_LINES = [
  ["the sample", ["endpoint", "42:07.173N", "076:54.106W", "240", "3300"]],
  ["the centre known", ["center", "42:07.037N", "076:54.423W", "240", "3300"]],
  ["south and east", ["endpoint", "33:51.200S", "151:12.500E", "30", "5000.5"]],
  ["across the 180th meridian", ["center", "10:00.000S", "180:00.000W", "270", "3300"]],
  ["across the equator", ["endpoint", "00:00.010S", "010:00.000E", "0", "3300"]],
  ["a long line", ["endpoint", "42:07.173N", "076:54.106W", "240", "500000"]],
];

test("Calculate says where on earth the centre lies, as the picture's locator does", () => {
  const places = [
    [["endpoint", "42:07.173N", "076:54.106W", "240", "3300"], "in the United States of America"],
    [["endpoint", "42.11955", "76.90177", "240", "3300"], "in Kyrgyzstan"],
    [["center", "33:52.128S", "151:12.558E", "0", "3300"], "near the coast of Australia"],
    [["center", "30:00.000N", "040:00.000W", "0", "3300"], "at sea"],
    [["center", "16:36.000S", "180:00.000W", "90", "3300"], "near the coast of Fiji"],
    [["center", "89:00.000S", "000:00.000E", "90", "3300"], "in Antarctica"],
    [["center", "89:00.000N", "000:00.000E", "90", "3300"], "at sea"],
  ];
  for (const [line, words] of places) {
    const calculated = engine.calculate(input(line));
    assert.equal(calculated.place, `The centre lies ${words}.`, line.join(","));
    assert.ok(engine.picture(input(line)).svg.includes(`>The centre lies ${words}.</text>`), line.join(","));
  }
});

test("the page's picture is the bytes of export --format svg, for a table of lines and every notation", () => {
  const lines = [...PICTURE_LINES.map(([, line]) => line), ...SOLVED,
                 ["endpoint", "42:07.173N", "076:54.106W", "450", "3000000"]];
  for (const line of lines) {
    const picture = engine.picture(input(line));
    assert.ok(picture.ok, line.join(","));
    const native = runCli(["export", ...lineArgs(line), "--format=svg"]);
    assert.equal(native.status, 0, native.err.toString());
    assert.equal(picture.svg, native.out.toString(), line.join(","));
    assert.match(picture.svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg width="1200" height="900" viewBox="0 0 1200 900"/);
  }
  // Whole seconds too close to draw leave the grid out and say so.
  const long = engine.picture(input(["endpoint", "42:07.173N", "076:54.106W", "240", "500000"])).svg;
  assert.doesNotMatch(long, /<circle[^>]* r="3"/);
  assert.match(long, /too fine to show at this scale/);
  const short = engine.picture(input(LINES[0])).svg;
  assert.equal([...short.matchAll(/<circle[^>]* r="3"/g)].length, 8);
  // A line that cannot be made draws nothing.
  assert.equal(engine.picture(input(LINES[8])).ok, false);
});

test("a wrong call is an error, not an answer", () => {
  assert.throws(() => engine.calculate({ mode: "sideways", lat: "", lon: "", heading: "", length: "" }), /no such mode/);
  assert.throws(() => engine.call(99, []), /could not take the call/);
  assert.throws(() => engine.call(1, ["endpoint"]), /could not take the call/);
});

test("the list's file: export --batch's bytes and messages for the same rows, and its rows read back", () => {
  const { listCsv } = require(path.join(require("./support.js").dist, "engine.js"));
  const row = (name, mode, lat, lon, heading, length, base, tops, corridor = "") =>
    ({ name, mode, lat, lon, heading, length, base, tops, corridor });
  const lists = [
    ["three lines", [row("Finish A", "endpoint", "42:07.173N", "076:54.106W", "240", "3300", "1500", "3000"),
                     row("B, \"east\"", "center", "42.11955", "-76.90177", "60", "1 km", "500 m", "3000"),
                     row("C", "endpoint", "10:00.000S", "179:59.900E", "90", "5000", "1500", "3000")]],
    ["corridors", [row("A", "endpoint", "42:07.173N", "076:54.106W", "240", "3300", "1500", "3000", "250"),
                   row("B", "endpoint", "43:00.000N", "077:30.000W", "100", "5000", "1500", "3000")]],
    ["refused rows", [row("A", "endpoint", "42:07.173N", "076:54.106W", "240M", "3300", "1500", "3000"),
                      row("A", "endpoint", "42:07.173N", "076:54.106W", "240", "3300", "-200", "3000"),
                      row("Łódź", "centre", "42:07.173N", "076:54.106W", "240", "3300", "1500", "1000")]],
  ];
  for (const [what, rows] of lists) {
    const csv = listCsv(rows);
    for (const format of ["tnp", "openair", "geojson", "kml", "gpx", "cup"]) {
      const wasm = engine.exportBatch(format, "VANTOREL", enc(csv));
      const native = runCli(["export", "--batch", "-", `--format=${format}`], enc(csv));
      const case_ = `${what}, ${format}`;
      assert.equal(wasm.status, native.status, case_);
      assert.ok(Buffer.from(wasm.out).equals(native.out), case_ + ": the file differs");
      assert.equal(Buffer.from(wasm.err).toString(), native.err.toString().replaceAll("standard input", "the list"), case_);
    }
    const read = engine.listRows(enc(csv));
    assert.equal(read.ok, true, what);
    assert.deepEqual(read.rows, rows, what);
  }
  // A header export --batch refuses is refused with its reason.
  const wrong = engine.listRows(enc("mode,lat,lon,heading,length\nendpoint,42:07.173N,076:54.106W,240,3300\n"));
  assert.equal(wrong.ok, false);
  const native = runCli(["export", "--batch", "-"], enc("mode,lat,lon,heading,length\n"));
  assert.equal("vantorel-cli: " + wrong.message + "\n", native.err.toString().replace("standard input", "the file"));
  // A row of another length than the header's is refused where it stands.
  assert.deepEqual(engine.listRows(enc("name,mode,lat,lon,heading,length,base,tops\na,endpoint,1,2,3,4,5,6,7\n")),
                   { ok: false, field: null, message: "line 2: The row has 9 fields; a row needs 8: name,mode,lat,lon,heading,length,base,tops." });
});

test("the downloads' types and names are the rows' own, as the command line's table has them", () => {
  const rows = engine.formats().formats;
  const types = Object.fromEntries(rows.map((r) => [r.name, r.mimeType]));
  assert.deepEqual(types, { tnp: "text/plain", openair: "text/plain", geojson: "application/geo+json",
                            kml: "application/vnd.google-earth.kml+xml", gpx: "application/gpx+xml", cup: "text/csv",
                            svg: "image/svg+xml", png: "image/png" });
  assert.deepEqual(rows.filter((r) => r.exportCommand).map((r) => [r.name, r.exportCommand]),
                   [["tnp", "Export Airspace File"]]);
});

test("the answers every face asks are refused in the command line's words", () => {
  const cases = [
    [["1500", "3000"], "abc", ["--format=openair", "--corridor=abc"]],
    [["1500", "3000"], "0", ["--format=openair", "--corridor=0"]],
    [["0", "3000"], "", ["--base=0", "--tops=3000"]],
    [["1500", "0.4"], "", ["--base=1500", "--tops=0.4"]],
    [["1500", "abc"], "", ["--base=1500", "--tops=abc"]],
  ];
  const openair = engine.formats().formats.find((r) => r.name === "openair" && r.corridor);
  const tnp = engine.formats().formats.find((r) => r.name === "tnp");
  for (const [[base, tops], corridor, args] of cases) {
    const wasm = engine.exportFile(corridor ? openair : tnp, input(LINES[0]), base, tops, corridor);
    assert.equal(wasm.ok, false, args.join(" "));
    const native = runCli(["export", ...lineArgs(LINES[0]), ...(corridor ? ["--base=1500", "--tops=3000"] : []),
                           ...args]);
    // The command line prints the page's message once, after its name, with nothing before it.
    assert.equal(native.status, 1, args.join(" "));
    assert.equal(native.err.toString(), "vantorel-cli: " + wasm.message + "\n", args.join(" "));
  }
});

// The page's captions, its sample line and the export's questions are the engine's, written
// into the page by its build from the module; the page's own files keep no copy of them.
test("the page's captions, sample line and export questions are the module's texts, kept nowhere else", () => {
  const texts = engine.texts();
  const page = fs.readFileSync(path.join(dist, "index.html"), "utf8");
  const unescaped = (html) => html.replace(/&quot;/g, '"').replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&");
  for (const name of texts.fields) {
    const label = new RegExp(`<label for="${name}"[^>]*>([^<]*)</label>`).exec(page);
    assert.ok(label, `the page has a caption for ${name}`);
    assert.equal(unescaped(label[1]), texts.captions[name], name);
  }
  const value = (id) => unescaped(new RegExp(`<input id="${id}"[^>]* value="([^"]*)"`).exec(page)?.[1] ?? "");
  assert.deepEqual([value("Elat1"), value("Elon1")], texts.samples.endpoint);
  assert.equal(value("FTdir"), texts.sampleHeading);
  assert.equal(value("Lwidth"), texts.sampleLength);
  assert.equal(texts.captions.FTdir, texts.headingCaptions.endpoint);
  for (const [id, prompt] of Object.entries(texts.prompts)) {
    const label = new RegExp(`<label for="${id}"[^>]*>([^<]*)</label>`).exec(page);
    assert.ok(label && unescaped(label[1]).startsWith(prompt), `${id}: ${label?.[1]}`);
  }
  for (const [id, offered] of Object.entries(texts.offered)) {
    assert.equal(value(id), offered, id);
  }
  // What app.js reads before the module has loaded.
  const block = /<script type="application\/json" id="page-texts">([^<]*)<\/script>/.exec(page);
  assert.ok(block, "the page holds the module's texts for app.js");
  assert.deepEqual(JSON.parse(block[1]), texts);

  const sources = ["index.html", "app.js"].map((file) => fs.readFileSync(path.join(root, "web", "page", file), "utf8"));
  const engineTexts = [...Object.values(texts.captions), ...Object.values(texts.headingCaptions),
                       ...texts.samples.endpoint, ...texts.samples.center, ...Object.values(texts.prompts),
                       texts.offered.LineName];
  for (const text of engineTexts) {
    for (const [i, source] of sources.entries()) {
      assert.ok(!source.includes(text), `web/page/${["index.html", "app.js"][i]} keeps a copy of "${text}"`);
    }
  }
});
