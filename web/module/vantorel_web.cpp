// SPDX-License-Identifier: GPL-3.0-or-later
// The engine, the export and the batch as one WebAssembly module for the web page (and for
// Node.js, where the tests run it): one C entry point that takes an operation and its texts and
// leaves its answer in parts of bytes for the JavaScript side to copy out. No state is kept from
// one call to the next: every call that needs the line calculates it again from the inputs, as
// `vantorel-cli export` does, which costs a few microseconds.
//
// The arguments: a sequence of texts, each a 4-byte little-endian length and that many bytes
// (UTF-8). The answer: vantorel_call's status (0 done, 1 refused, 2 a wrong call), and the
// parts, read with vantorel_part_data and vantorel_part_size.

#include <emscripten/emscripten.h>
#include <sys/types.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_reader.h"
#include "batch/contest_rows.h"
#include "batch/csv.h"
#include "batch/solve_batch.h"
#include "core/field.h"
#include "core/joined.h"
#include "export/airspace_file.h"
#include "export/export_prompts.h"
#include "export/formats.h"
#include "export/json_writer.h"
#include "export/line_name.h"
#include "flight/check_settings.h"
#include "flight/check_table.h"
#include "flight/crossing.h"
#include "geodesy/constants.h"
#include "picture/check_drawing.h"
#include "picture/line_svg.h"
#include "picture/picture_texts.h"
#include "picture/world_outline.h"
#include "solver/line_fields.h"
#include "solver/line_messages.h"
#include "solver/line_shapes.h"
#include "solver/line_solution.h"
#include "typed/typed_text.h"

namespace vantorel::web {

namespace {

// What the page asks of the module.
enum class Operation : int {
    Formats = 0,    // (): the table of formats, JSON
    Calculate = 1,  // (mode, lat, lon, heading, length): the line's texts and place, or the refusal, JSON
    Heights = 2,    // (minimum, maximum): both heights read, or the refusal, JSON
    Corridor = 3,   // (width): the corridor's width read, or the refusal, JSON
    Export = 4,     // (format, corridor, mode, lat, lon, heading, length, minimum, maximum, width, name):
                    // the file
    Picture = 5,    // (mode, lat, lon, heading, length, name): the SVG picture
    Batch = 6,      // (csv): the output CSV, then the messages, as `solve --batch --jobs 1` writes them
    // The page's list of lines (see "The list of lines" below).
    ExportBatch = 7,  // (format, document name, csv): the file, the messages and the status of export --batch
    ListRows = 8,     // (csv): the rows of an export batch's CSV as texts, or why its header is refused, JSON
    Texts = 9,        // (command): the sample line's inputs, the fields in order with their captions,
                      // the heading's caption in each mode, the export's questions and offered
                      // answers, the guards' messages for the command, JSON
    CopyLine = 10,    // (the twelve texts, in the order Texts gives the fields): Copy Line's text
    // Flight logs checked against the line, one log to a call (see "The check" below).
    CheckBegin = 11,  // (mode, lat, lon, heading, length, the check's settings): nothing, or the refusal, JSON
    CheckLog = 12,    // (name, bytes): the log checked; nothing
    CheckEnd = 13,    // (): the CSV of `check --format csv`, the SVG of `check --picture`, and a summary, JSON
};

enum Status : int { kDone = 0, kRefused = 1, kWrongCall = 2 };

std::vector<std::string> parts;

std::string fieldName(Field field) { return std::string(fieldRow(field).name); }

// The answer as one JSON document; texts the writer refuses (none of the engine's: every text
// it gives is UTF-8, and the page's texts come from TextEncoder) make a wrong call.
int answerJson(const JsonObject& object, int status) {
    Result<std::string> document = jsonDocumentBytes(JsonValue(object));
    if (!document) {
        parts.push_back(std::move(document).refusal().message);
        return kWrongCall;
    }
    parts.push_back(std::move(document).value());
    return status;
}

// A refusal: the message, and the field at fault when the page has one by that name.
int answerRefusal(const std::string& message, const std::string& field) {
    return answerJson(JsonObject{{"message", message}, {"field", field.empty() ? JsonValue() : JsonValue(field)}},
                      kRefused);
}

// args[at..at+4]: mode, lat, lon, heading, length.
std::optional<LineInput> lineInput(const std::vector<std::string_view>& args, std::size_t at) {
    if (args.size() < at + 5) {
        return std::nullopt;
    }
    const std::optional<SolveMode> mode = solveModeNamed(args[at]);
    if (!mode) {
        return std::nullopt;
    }
    return LineInput{*mode, std::string(args[at + 1]), std::string(args[at + 2]), std::string(args[at + 3]),
                     std::string(args[at + 4])};
}

LineResult solve(const LineInput& input) {
    LineState state;
    state.Pi = kPi;
    return calculateLine(input, state);
}

int formats() {
    JsonArray rows;
    for (const FormatRow& row : formatRows()) {
        JsonArray extensions;
        for (const std::string_view extension : row.extensions) {
            if (!extension.empty()) {
                extensions.emplace_back(extension);
            }
        }
        rows.emplace_back(JsonObject{{"name", row.name},
                                     {"fileType", row.fileType},
                                     {"extensions", std::move(extensions)},
                                     {"corridor", row.corridor},
                                     {"mimeType", row.mimeType},
                                     {"exportCommand", row.exportCommand},
                                     {"picture", row.isPicture()}});
    }
    return answerJson(JsonObject{{"formats", std::move(rows)}, {"maxCorridorFt", kMaxCorridorWidthFt}}, kDone);
}

int calculate(const LineInput& input) {
    const LineResult result = solve(input);
    const LineTexts& t = result.texts;
    JsonObject texts;
    for (const FieldRow& row : kFieldRows) {
        texts.insert(std::string(row.name), t.*row.text);
    }
    if (result.ok()) {
        // Where on earth the centre lies, in words ("The centre lies in Kyrgyzstan."), and the
        // heading as it was read, as the picture states it.
        return answerJson(JsonObject{{"texts", std::move(texts)},
                                     {"place", picture::centrePlaceSentence(result)},
                                     {"headingCaption", picture::headingCaption(t.FTdir)}},
                          kDone);
    }
    return answerJson(JsonObject{{"texts", std::move(texts)},
                                 {"message", result.refusal().message},
                                 {"field", fieldName(result.fieldAtFault())}},
                      kRefused);
}

// The plain text a height was read as, for the field to show; the text itself when refused.
std::string plainHeight(std::string_view typed) {
    const Result<std::string> plain = readHeightText(typed);
    return plain ? *plain : std::string(typed);
}

// The page's name for the answer a refusal is about, or none.
std::string answerName(const Refusal& refusal) {
    if (!refusal.answer) {
        return "";
    }
    constexpr std::pair<Answer, std::string_view> kNames[] = {{Answer::MinimumHeight, "minimum"},
                                                              {Answer::MaximumHeight, "maximum"},
                                                              {Answer::CorridorWidth, "corridor"},
                                                              {Answer::LineName, "name"}};
    for (const auto& [answer, name] : kNames) {
        if (answer == *refusal.answer) {
            return std::string(name);
        }
    }
    return "";
}

int heights(std::string_view minimumText, std::string_view maximumText) {
    const Result<Heights> read = readGivenHeights(minimumText, maximumText);
    if (!read) {
        return answerRefusal(read.refusal().message, answerName(read.refusal()));
    }
    return answerJson(JsonObject{{"minimumText", plainHeight(minimumText)},
                                 {"maximumText", plainHeight(maximumText)},
                                 {"minimumFt", read->minimumFt},
                                 {"maximumFt", static_cast<int>(read->maximumFt)}},
                      kDone);
}

int corridor(std::string_view typed) {
    const Result<double> width = readCorridorWidth(typed);
    if (!width) {
        return answerRefusal(width.refusal().message, answerName(width.refusal()));
    }
    const Result<std::string> plain = readWidthText(typed);
    return answerJson(JsonObject{{"text", plain ? *plain : std::string(typed)}, {"feet", *width}}, kDone);
}

int exportFile(const std::vector<std::string_view>& args) {
    if (args.size() != 11) {
        return kWrongCall;
    }
    const FormatRow* row = nullptr;
    for (const FormatRow& candidate : formatRows()) {
        if (candidate.name == args[0] && candidate.corridor == (args[1] == "1")) {
            row = &candidate;
        }
    }
    const std::optional<LineInput> input = lineInput(args, 2);
    if (row == nullptr || row->isPicture() || !input) {
        return kWrongCall;
    }
    const LineResult line = solve(*input);
    if (!line.ok()) {
        return answerRefusal(line.refusal().message, fieldName(line.fieldAtFault()));
    }
    const LineTexts& fields = line.texts;
    // The keyword file's own checks come before its questions, as in the window.
    if (row->format == ExportFormat::KeywordFile) {
        if (const Result<void> checked = checkFields(fields); !checked) {
            return answerRefusal(checked.refusal().message, "");
        }
    }
    const Result<Heights> read = readGivenHeights(args[7], args[8]);
    if (!read) {
        return answerRefusal(read.refusal().message, answerName(read.refusal()));
    }
    std::optional<double> corridorWidthFt;
    if (row->corridor) {
        const Result<double> width = readCorridorWidth(args[9]);
        if (!width) {
            return answerRefusal(width.refusal().message, answerName(width.refusal()));
        }
        corridorWidthFt = *width;
    }
    Result<std::string> name = readLineNameAnswer(args[10], row->latin1Only);
    if (!name) {
        return answerRefusal(name.refusal().message, answerName(name.refusal()));
    }
    Result<std::string> file =
        buildAirspaceExport(row->format, fields, *read, ExportOptions{std::move(name).value(), corridorWidthFt});
    if (!file) {
        return answerRefusal(file.refusal().message, answerName(file.refusal()));
    }
    parts.push_back(std::move(file).value());
    return kDone;
}

int pictureOf(const std::vector<std::string_view>& args) {
    const std::optional<LineInput> input = lineInput(args, 0);
    if (!input || args.size() != 6) {
        return kWrongCall;
    }
    const LineResult line = solve(*input);
    if (!line.ok()) {
        return answerRefusal(line.refusal().message, fieldName(line.fieldAtFault()));
    }
    // An empty name draws the picture of a line nobody named, as does the name nobody changed.
    std::string title;
    if (!args[5].empty()) {
        Result<std::string> name = readLineNameAnswer(args[5], holdsLatin1Only(ExportFormat::Svg));
        if (!name) {
            return answerRefusal(name.refusal().message, answerName(name.refusal()));
        }
        if (*name != kDefaultLineName) {
            title = std::move(name).value();
        }
    }
    Result<std::string> svg = picture::buildLineSvg(line, picture::kDefaultWidthPx, title);
    if (!svg) {
        return answerRefusal(svg.refusal().message, "");
    }
    parts.push_back(std::move(svg).value());
    return kDone;
}

int texts(std::string_view command) {
    JsonObject samples;
    JsonObject headingCaptions;
    for (const SolveMode mode : {SolveMode::EndpointKnown, SolveMode::CenterKnown}) {
        const SamplePoint point = samplePoint(mode);
        samples.insert(std::string(solveModeName(mode)), JsonArray{point.lat, point.lon});
        headingCaptions.insert(std::string(solveModeName(mode)), headingCaption(mode));
    }
    JsonArray fields;
    JsonObject captions;
    for (const FieldRow& row : kFieldRows) {
        fields.emplace_back(row.name);
        captions.insert(std::string(row.name), row.caption);
    }
    return answerJson(JsonObject{{"samples", std::move(samples)},
                                 {"sampleHeading", kSampleHeading},
                                 {"sampleLength", kSampleLength},
                                 {"fields", std::move(fields)},
                                 {"captions", std::move(captions)},
                                 {"headingCaptions", std::move(headingCaptions)},
                                 {"prompts", JsonObject{{"FileName", kFileNamePrompt},
                                                        {"LineName", kLineNamePrompt},
                                                        {"MinimumHeight", kMinimumHeightPrompt},
                                                        {"MaximumHeight", kMaximumHeightPrompt},
                                                        {"CorridorWidth", kCorridorPrompt}}},
                                 {"offered", JsonObject{{"FileName", kOfferedFileName},
                                                        {"LineName", kDefaultLineName},
                                                        {"CorridorWidth", kOfferedCorridorFeet}}},
                                 {"noLineShown", kNoLineShown},
                                 {"inputsChanged", inputsChangedMessage(command)}},
                      kDone);
}

int copyLine(const std::vector<std::string_view>& args) {
    if (args.size() != kFieldRows.size()) {
        return kWrongCall;
    }
    LineTexts t;
    for (std::size_t i = 0; i < kFieldRows.size(); ++i) {
        t.*kFieldRows[i].text = std::string(args[i]);
    }
    parts.push_back(copyLineText(t));
    return kDone;
}

// An input stream over bytes that stay where they are.
class BytesBuffer : public std::streambuf {
   public:
    BytesBuffer(const char* data, std::size_t size) {
        char* begin = const_cast<char*>(data);  // read only: the buffer never writes
        setg(begin, begin, begin + size);
    }
};

// A FILE that appends to a string, for the batch's output and messages: the string can be
// given room for the whole output at once, which a memory stream cannot.
ssize_t appendToString(void* cookie, const char* data, std::size_t size) {
    static_cast<std::string*>(cookie)->append(data, size);
    return static_cast<ssize_t>(size);
}

std::FILE* stringFile(std::string& bytes) {
    return fopencookie(&bytes, "w", cookie_io_functions_t{nullptr, appendToString, nullptr, nullptr});
}

int batch(std::string_view csv) {
    BytesBuffer buffer(csv.data(), csv.size());
    std::istream in(&buffer);
    // An output row is about three and a half times its input row, a refused row's message about
    // as much: room for them at once, so that the texts are not copied as they grow.
    std::string out;
    out.reserve(csv.size() * 4 + 4096);
    std::string err;
    err.reserve(csv.size() * 2 + 4096);
    std::FILE* outFile = stringFile(out);
    std::FILE* errFile = stringFile(err);
    if (outFile == nullptr || errFile == nullptr) {
        return kWrongCall;
    }
    // One thread: the page's module has no workers, and the rows are the same for any number.
    const int status = batch::runBatch(in, "standard input", outFile, errFile, 1);
    std::fclose(outFile);
    std::fclose(errFile);
    parts.push_back(std::move(out));
    parts.push_back(std::move(err));
    parts.push_back(std::to_string(status));
    return kDone;
}

// The list of lines: the page keeps a contest's lines as the rows of an export batch and writes
// them with the command line's own rows, so that its file is `vantorel-cli export --batch`'s.

int exportBatch(const std::vector<std::string_view>& args) {
    if (args.size() != 3) {
        return kWrongCall;
    }
    const FormatRow* row = nullptr;
    for (const FormatRow& candidate : formatRows()) {
        if (candidate.name == args[0] && !candidate.corridor && !candidate.isPicture()) {
            row = &candidate;
        }
    }
    if (row == nullptr) {
        return kWrongCall;
    }
    BytesBuffer buffer(args[2].data(), args[2].size());
    std::istream in(&buffer);
    std::string out;
    std::string err;
    std::FILE* errFile = stringFile(err);
    if (errFile == nullptr) {
        return kWrongCall;
    }
    const int status = batch::writeContestRows(
        in, "the list", row->format, std::string(args[1]), [] { return 0; },
        [&out](std::string_view bytes) { out += bytes; }, errFile);
    std::fclose(errFile);
    parts.push_back(status == 0 ? std::move(out) : std::string());
    parts.push_back(std::move(err));
    parts.push_back(std::to_string(status));
    return kDone;
}

// The rows of an export batch's CSV as they are typed, each {name, mode, lat, lon, heading,
// length, base, tops, corridor}; the header is checked as export --batch checks it, the rows are
// read when they are calculated or written.
int listRows(std::string_view csv) {
    {
        BytesBuffer buffer(csv.data(), csv.size());
        std::istream in(&buffer);
        std::string err;
        std::FILE* errFile = stringFile(err);
        if (errFile == nullptr) {
            return kWrongCall;
        }
        // Stops once the header is read: 3 then says that it was the header export --batch wants.
        constexpr int kHeaderRead = 3;
        const int status = batch::writeContestRows(
            in, "the file", ExportFormat::GeoJson, std::string(), [] { return kHeaderRead; }, [](std::string_view) {},
            errFile);
        std::fclose(errFile);
        if (status != kHeaderRead) {
            constexpr std::string_view kPrefix = "vantorel-cli: ";
            std::string message = err.starts_with(kPrefix) ? err.substr(kPrefix.size()) : err;
            while (!message.empty() && message.back() == '\n') {
                message.pop_back();
            }
            return answerRefusal(message, "");
        }
    }
    BytesBuffer buffer(csv.data(), csv.size());
    std::istream in(&buffer);
    batch::BatchReader reader(in);
    const Result<std::size_t> header = reader.readHeader(batch::kExportColumns);
    if (!header) {
        return answerRefusal(header.refusal().message, "");
    }
    const std::size_t columns = *header;  // 8, or 9 with the corridor
    static constexpr std::string_view kKeys[] = {"name",   "mode", "lat",  "lon",     "heading",
                                                 "length", "base", "tops", "corridor"};
    JsonArray rows;
    std::vector<std::string> fields;
    for (Result<csv::Record> read = reader.next(fields); !csv::atEnd(read); read = reader.next(fields)) {
        if (read && fields.size() == 1 && fields.front().empty()) {
            continue;  // an empty line, as at the end of a file
        }
        Result<void> shape = read ? batch::checkRowShape(fields, columns,
                                                         columns == 8 ? batch::kExportHeader
                                                                      : "name,mode,lat,lon,heading,"
                                                                        "length,base,tops,corridor")
                                  : std::move(read).refusal();
        if (!shape) {
            return answerRefusal(joined({"line ", std::to_string(reader.line()), ": ", shape.refusal().message}), "");
        }
        JsonObject row;
        for (std::size_t i = 0; i < std::size(kKeys); ++i) {
            row.insert(std::string(kKeys[i]), i < fields.size() ? fields[i] : std::string());
        }
        rows.emplace_back(std::move(row));
    }
    return answerJson(JsonObject{{"rows", std::move(rows)}}, kDone);
}

// The check: flight logs judged against the line, as `vantorel-cli check` judges them, each log
// named by its file's name; the table and the picture are the command line's bytes. The page
// gives the logs one to a call, so that a day of logs need not all be in memory at once: the
// line and the settings first, then each log, then the end, which writes the table and the
// picture of all of them.

// The check's settings, in the order the page gives them after the line.
enum CheckArg : std::size_t {
    kDirection = 5,
    kKind,
    kBound,  // after (a finish) or before (a start)
    kAltitude,
    kFieldElevation,
    kJudge,
    kBase,
    kTops,
    kCheckArgs
};

// The page's name of the setting a refusal of readCheckSettings or directionAcross is about, by
// the answer the refusal names.
std::string settingAtFault(const Refusal& refusal) {
    if (!refusal.answer) {
        return "";
    }
    constexpr std::pair<Answer, std::string_view> kNames[] = {
        {Answer::MinimumHeight, "base"}, {Answer::MaximumHeight, "tops"}, {Answer::Direction, "direction"},
        {Answer::After, "bound"},        {Answer::Before, "bound"},       {Answer::FieldElevation, "fieldElevation"},
        {Answer::Kind, "kind"},          {Answer::Altitude, "altitude"},  {Answer::LineJudged, "judge"}};
    for (const auto& [answer, name] : kNames) {
        if (answer == *refusal.answer) {
            return std::string(name);
        }
    }
    return "";
}

// A check under way: what CheckBegin read, and a report for each log since.
struct CheckSession {
    flight::JudgedLine line;
    flight::CheckSetup setup;
    flight::JudgedEndTexts ends;
    std::vector<std::string> files;
    std::vector<flight::FlightReport> reports;
};

std::optional<CheckSession> session;

int checkBegin(const std::vector<std::string_view>& args) {
    using namespace vantorel::flight;
    session.reset();
    const std::optional<LineInput> input = lineInput(args, 0);
    if (!input || args.size() != kCheckArgs) {
        return kWrongCall;
    }
    const LineResult line = solve(*input);
    if (!line.ok()) {
        return answerRefusal(line.refusal().message, fieldName(line.fieldAtFault()));
    }
    // The settings as the page's fields hold them, an empty field not given; the bound is an
    // after or a before by the kind, and the field elevation is asked only for the pressure
    // altitude, as in the window.
    const auto typed = [&args](std::size_t at) {
        return args[at].empty() ? std::nullopt : std::optional<std::string>(args[at]);
    };
    CheckTexts texts;
    texts.direction = typed(kDirection);
    texts.kind = typed(kKind);
    (args[kKind] == "start" ? texts.before : texts.after) = typed(kBound);
    texts.altitude = typed(kAltitude);
    if (args[kAltitude] == "pressure") {
        texts.fieldElevation = typed(kFieldElevation);
    }
    texts.judge = typed(kJudge);
    texts.base = typed(kBase);
    texts.tops = typed(kTops);
    const Result<CheckSetup> setup = readCheckSettings(texts);
    if (!setup) {
        return answerRefusal(setup.refusal().message, settingAtFault(setup.refusal()));
    }
    Result<JudgedLine> judged = judgedLineOf(line, setup->ends);
    if (!judged) {
        return answerRefusal(judged.refusal().message, "");
    }
    if (const Result<void> across = directionAcross(*judged, texts, setup->settings); !across) {
        return answerRefusal(across.refusal().message, settingAtFault(across.refusal()));
    }
    session = CheckSession{std::move(judged).value(), *setup, judgedEndTexts(line.texts, setup->ends), {}, {}};
    return answerJson(JsonObject{}, kDone);
}

int checkLog(const std::vector<std::string_view>& args) {
    if (!session || args.size() != 2) {
        return kWrongCall;
    }
    session->files.emplace_back(args[0]);
    session->reports.push_back(
        flight::checkFlight(args[1], session->files.back(), session->line, session->setup.settings));
    return kDone;
}

int checkEnd(const std::vector<std::string_view>& args) {
    if (!session || !args.empty()) {
        return kWrongCall;
    }
    // The session ends here, whatever the answer.
    const CheckSession done = std::move(*session);
    session.reset();
    const std::size_t count = done.reports.size();
    std::size_t failed = 0;
    picture::CheckPicture what;
    what.line = &done.line;
    what.computed = done.setup.ends == flight::JudgedEnds::Computed;
    what.end1Text = done.ends.end1;
    what.end2Text = done.ends.end2;
    what.baseFt = done.setup.settings.baseFt;
    what.topsFt = done.setup.settings.topsFt;
    for (std::size_t i = 0; i < count; ++i) {
        what.names.push_back(picture::trackName(done.files[i], done.reports[i]));
        failed += done.reports[i].error.empty() ? 0 : 1;
    }
    what.reports = done.reports;
    Result<std::string> svg = picture::buildCheckSvg(what, picture::kDefaultWidthPx);
    if (!svg) {
        return answerRefusal("Picture: " + svg.refusal().message + ".", "");
    }
    std::string table = flight::checkCsv(done.files, done.reports);
    // The table's records read back, for the page to show as they are.
    JsonArray columns;
    JsonArray rows;
    {
        BytesBuffer buffer(table.data(), table.size());
        std::istream in(&buffer);
        std::vector<std::string> fields;
        for (Result<csv::Record> record = csv::readRecord(in, fields); record && !csv::atEnd(record);
             record = csv::readRecord(in, fields)) {
            JsonArray row(fields.begin(), fields.end());
            if (columns.empty()) {
                columns = std::move(row);
            } else {
                rows.emplace_back(std::move(row));
            }
        }
    }
    parts.push_back(std::move(table));
    parts.push_back(std::move(svg).value());
    return answerJson(JsonObject{{"logs", static_cast<std::int64_t>(count)},
                                 {"failed", static_cast<std::int64_t>(failed)},
                                 {"columns", std::move(columns)},
                                 {"rows", std::move(rows)}},
                      kDone);
}

std::optional<std::vector<std::string_view>> splitArguments(const unsigned char* data, std::size_t size) {
    std::vector<std::string_view> args;
    std::size_t at = 0;
    while (at < size) {
        if (size - at < 4) {
            return std::nullopt;
        }
        const std::size_t length = std::size_t{data[at]} | (std::size_t{data[at + 1]} << 8) |
                                   (std::size_t{data[at + 2]} << 16) | (std::size_t{data[at + 3]} << 24);
        at += 4;
        if (length > size - at) {
            return std::nullopt;
        }
        args.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    return args;
}

int call(int operation, const unsigned char* data, std::size_t size) {
    parts.clear();
    const std::optional<std::vector<std::string_view>> read = splitArguments(data, size);
    if (!read) {
        return kWrongCall;
    }
    const std::vector<std::string_view>& args = *read;
    switch (static_cast<Operation>(operation)) {
        case Operation::Formats: return formats();
        case Operation::Calculate: {
            const std::optional<LineInput> input = lineInput(args, 0);
            return input && args.size() == 5 ? calculate(*input) : kWrongCall;
        }
        case Operation::Heights: return args.size() == 2 ? heights(args[0], args[1]) : kWrongCall;
        case Operation::Corridor: return args.size() == 1 ? corridor(args[0]) : kWrongCall;
        case Operation::Export: return exportFile(args);
        case Operation::Picture: return pictureOf(args);
        case Operation::Batch: return args.size() == 1 ? batch(args[0]) : kWrongCall;
        case Operation::ExportBatch: return exportBatch(args);
        case Operation::ListRows: return args.size() == 1 ? listRows(args[0]) : kWrongCall;
        case Operation::Texts: return args.size() == 1 ? texts(args[0]) : kWrongCall;
        case Operation::CopyLine: return copyLine(args);
        case Operation::CheckBegin: return checkBegin(args);
        case Operation::CheckLog: return checkLog(args);
        case Operation::CheckEnd: return checkEnd(args);
    }
    return kWrongCall;
}

}  // namespace

}  // namespace vantorel::web

extern "C" {

EMSCRIPTEN_KEEPALIVE int vantorel_call(int operation, const unsigned char* data, std::size_t size) {
    return vantorel::web::call(operation, data, size);
}

EMSCRIPTEN_KEEPALIVE std::size_t vantorel_part_count() { return vantorel::web::parts.size(); }

EMSCRIPTEN_KEEPALIVE const char* vantorel_part_data(std::size_t index) {
    return index < vantorel::web::parts.size() ? vantorel::web::parts[index].data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t vantorel_part_size(std::size_t index) {
    return index < vantorel::web::parts.size() ? vantorel::web::parts[index].size() : 0;
}

// Memory for the arguments, which the JavaScript side fills and gives back.
EMSCRIPTEN_KEEPALIVE unsigned char* vantorel_alloc(std::size_t size) {
    return static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
}

EMSCRIPTEN_KEEPALIVE void vantorel_free(unsigned char* data) { std::free(data); }

}  // extern "C"
