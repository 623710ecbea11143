// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module's calls, in the page's terms. The same file serves the page (a plain
// script: it defines VantorelEngine) and Node.js (the tests require it). Texts go to the module
// as UTF-8 and come back as bytes; a file's bytes are handed on untouched, since the keyword
// file is 8-bit text and not UTF-8.
(function (root) {
  "use strict";

  const Operation = { formats: 0, calculate: 1, heights: 2, corridor: 3, export: 4, picture: 5, batch: 6, exportBatch: 7, listRows: 8,
                      texts: 9, copyLine: 10, checkBegin: 11, checkLog: 12, checkEnd: 13 };
  const Status = { done: 0, refused: 1, wrongCall: 2 };

  // The names the module gives the modes; the page's radio values are the same.
  const Modes = ["endpoint", "center"];

  class Engine {
    constructor(module) {
      this.module = module;
      this.encoder = new TextEncoder();
      this.decoder = new TextDecoder();
    }

    // One call: the arguments (texts or bytes) in, the status and the parts (bytes) out.
    call(operation, args) {
      const encoded = args.map((arg) => (typeof arg === "string" ? this.encoder.encode(arg) : arg));
      const size = encoded.reduce((sum, arg) => sum + 4 + arg.length, 0);
      const m = this.module;
      const data = m._vantorel_alloc(size) >>> 0;
      let status;
      try {
        const heap = m.HEAPU8;
        let at = data;
        for (const arg of encoded) {
          const n = arg.length;
          heap[at] = n & 0xff;
          heap[at + 1] = (n >>> 8) & 0xff;
          heap[at + 2] = (n >>> 16) & 0xff;
          heap[at + 3] = (n >>> 24) & 0xff;
          heap.set(arg, at + 4);
          at += 4 + n;
        }
        status = m._vantorel_call(operation, data, size);
      } finally {
        m._vantorel_free(data);
      }
      const parts = [];
      const count = m._vantorel_part_count() >>> 0;
      for (let i = 0; i < count; i++) {
        const at = m._vantorel_part_data(i) >>> 0;
        const n = m._vantorel_part_size(i) >>> 0;
        // Read after the call: the memory may have grown, and HEAPU8 is then a new view.
        parts.push(m.HEAPU8.slice(at, at + n));
      }
      if (status === Status.wrongCall) {
        throw new Error("the engine could not take the call: " + (parts.length ? this.text(parts[0]) : "no answer"));
      }
      return { status, parts };
    }

    text(bytes) {
      return this.decoder.decode(bytes);
    }

    json(bytes) {
      return JSON.parse(this.text(bytes));
    }

    lineArgs(input) {
      if (!Modes.includes(input.mode)) {
        throw new Error("no such mode: " + input.mode);
      }
      return [input.mode, input.lat, input.lon, input.heading, input.length];
    }

    // The table of formats: [{name, fileType, extensions, corridor, mimeType, exportCommand, picture}], and the widest
    // corridor.
    formats() {
      return this.json(this.call(Operation.formats, []).parts[0]);
    }

    // {ok, texts: {Elat1, ..., FTdir, Lwidth}, place, message, field}: the window's Calculate,
    // and where on earth the centre lies ("The centre lies in Kyrgyzstan.").
    calculate(input) {
      const { status, parts } = this.call(Operation.calculate, this.lineArgs(input));
      const answer = this.json(parts[0]);
      return { ok: status === Status.done, texts: answer.texts, place: answer.place || "", message: answer.message || "",
               field: answer.field || null, headingCaption: answer.headingCaption || "" };
    }

    // {ok, minimumText, maximumText, minimumFt, maximumFt} or {ok: false, message, field}
    // ("minimum" or "maximum").
    heights(minimum, maximum) {
      const { status, parts } = this.call(Operation.heights, [minimum, maximum]);
      return { ok: status === Status.done, ...this.json(parts[0]) };
    }

    // {ok, text, feet} or {ok: false, message}.
    corridor(width) {
      const { status, parts } = this.call(Operation.corridor, [width]);
      return { ok: status === Status.done, ...this.json(parts[0]) };
    }

    // A file of a format row ({name, corridor}) for the line of `input`, with the heights, the
    // corridor's width and the line's name as typed (no name: VANTOREL, as a line nobody
    // named): {ok, bytes} or {ok: false, message, field}.
    exportFile(row, input, minimum, maximum, width, name = "VANTOREL") {
      const args = [row.name, row.corridor ? "1" : "0", ...this.lineArgs(input), minimum, maximum, width || "", name];
      const { status, parts } = this.call(Operation.export, args);
      if (status === Status.done) {
        return { ok: true, bytes: parts[0] };
      }
      return { ok: false, ...this.json(parts[0]) };
    }

    // The picture of the line as SVG text, the bytes of `vantorel-cli export --format svg`;
    // `name` titles it, none or VANTOREL giving the title of a line nobody named.
    picture(input, name = "") {
      const { status, parts } = this.call(Operation.picture, [...this.lineArgs(input), name]);
      if (status === Status.done) {
        return { ok: true, svg: this.text(parts[0]) };
      }
      return { ok: false, ...this.json(parts[0]) };
    }

    // The texts the window shows in the same words: {samples: {endpoint: [lat, lon], center},
    // sampleHeading, sampleLength, fields: the field names in the engine's order, captions:
    // {Elat1: caption, ...}, headingCaptions: {endpoint, center}, prompts and offered: the
    // export's questions and offered answers by the page's field names ({FileName, ...}),
    // noLineShown, inputsChanged}
    // with the message for `command` ("Copy Line", "Export"). The page's build writes them into
    // the page (web/page_texts.js), so that they are there before the module is.
    texts(command = "") {
      return this.json(this.call(Operation.texts, [command]).parts[0]);
    }

    // Copy Line's text of a line's texts ({Elat1, ..., FTdir, Lwidth}), as the window copies it.
    copyLineText(t) {
      const { parts } = this.call(Operation.copyLine, this.texts().fields.map((name) => t[name]));
      return this.text(parts[0]);
    }

    // `vantorel-cli solve --batch --jobs 1` on the CSV's bytes: {out, err} bytes and the exit
    // status.
    batch(csv) {
      const { parts } = this.call(Operation.batch, [csv]);
      return { out: parts[0], err: parts[1], status: Number(this.text(parts[2])) };
    }

    // Flight logs checked against the line of `input`, as `vantorel-cli check` checks them, a
    // log at a time, so that the logs need not all be in memory at once. checkBegin takes
    // `settings`, the texts {direction, kind (finish or start), bound (after a finish, before a
    // start), altitude (gnss or pressure), fieldElevation, judge (published or computed), base,
    // tops}, and gives {ok: true}, or {ok: false, message, field}, the field by its key in
    // `settings` or the line's; it starts the check anew. Then checkLog for each log, named by
    // its file's name. checkEnd gives {ok, csv, svg, logs, failed, columns, rows}: the CSV of
    // `check --format csv`, the SVG of `check --picture` (texts) and the CSV's records read back.
    checkBegin(input, settings) {
      const args = [...this.lineArgs(input), settings.direction || "", settings.kind || "finish", settings.bound || "",
                    settings.altitude || "gnss", settings.fieldElevation || "", settings.judge || "published",
                    settings.base || "", settings.tops || ""];
      const { status, parts } = this.call(Operation.checkBegin, args);
      return status === Status.done ? { ok: true } : { ok: false, ...this.json(parts[0]) };
    }

    checkLog(name, bytes) {
      this.call(Operation.checkLog, [name, bytes]);
    }

    checkEnd() {
      const { status, parts } = this.call(Operation.checkEnd, []);
      if (status !== Status.done) {
        return { ok: false, ...this.json(parts[0]) };
      }
      return { ok: true, csv: this.text(parts[0]), svg: this.text(parts[1]), ...this.json(parts[2]) };
    }

    // The list of lines.

    // `vantorel-cli export --batch --format F` on the CSV's bytes (headed by
    // ListColumns), the KML document named `documentName`: {out, err} bytes and the exit status.
    exportBatch(format, documentName, csv) {
      const { parts } = this.call(Operation.exportBatch, [format, documentName, csv]);
      return { out: parts[0], err: parts[1], status: Number(this.text(parts[2])) };
    }

    // The rows of such a CSV as texts, [{name, mode, lat, lon, heading, length, base, tops,
    // corridor}], or {ok: false, message} when its header is not the batch's.
    listRows(csv) {
      const { status, parts } = this.call(Operation.listRows, [csv]);
      return { ok: status === Status.done, ...this.json(parts[0]) };
    }
  }

  // Starts the module made by `factory` (createVantorelModule) and gives its Engine.
  async function load(factory, options) {
    return new Engine(await factory(options || {}));
  }

  // An export batch's CSV of rows {name, mode, lat, lon, heading, length, base, tops,
  // corridor}: the corridor column only when a row has a corridor. Every field is quoted, so
  // that any text reaches the module as it is.
  const ListColumns = ["name", "mode", "lat", "lon", "heading", "length", "base", "tops"];
  function listCsv(rows) {
    const corridor = rows.some((row) => row.corridor);
    const columns = corridor ? [...ListColumns, "corridor"] : ListColumns;
    const quoted = (text) => '"' + String(text ?? "").replace(/"/g, '""') + '"';
    return [columns.join(","), ...rows.map((row) => columns.map((key) => quoted(row[key])).join(","))].join("\n") + "\n";
  }

  const api = { load, Engine, Modes, listCsv };
  if (typeof module === "object" && module.exports) {
    module.exports = api;
  } else {
    root.VantorelEngine = api;
  }
})(typeof globalThis !== "undefined" ? globalThis : this);
