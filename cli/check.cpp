// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli check: flight logs judged against the line. The line comes from the same
// options as solve, or from an airspace file Vantorel wrote; every log is read and judged by
// the engine's checkFlight, and its report printed as text, CSV or JSON.

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/csv.h"
#include "batch/line_output.h"
#include "batch/solve_batch.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/joined.h"
#include "edge/file_output.h"
#include "export/airspace_file.h"
#include "export/text_positions.h"
#include "flight/check_settings.h"
#include "flight/check_table.h"
#include "flight/crossing.h"
#include "flight/line_file.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"
#include "picture/check_drawing.h"
#include "picture/line_drawing.h"
#include "picture/line_picture.h"
#include "solver/line_solution.h"
#include "typed/typed_text.h"

namespace vantorel::cli {

namespace {

using namespace vantorel::flight;

// The options of check, each with its help.
constexpr OptionSpec kCheckOptions[] = {
    {"mode", true, "endpoint|center", "which point --lat and --lon give, as for solve"},
    {"lat", true, "TEXT", "latitude of that point, as for solve"},
    {"lon", true, "TEXT", "longitude of that point, as for solve"},
    {"heading", true, "TEXT", "degrees true, from endpoint 1 toward endpoint 2, as for solve"},
    {"length", true, "TEXT", "feet, end to end, as for solve"},
    {"line-file", true, "FILE",
     "the line from an airspace file Vantorel wrote (keyword file or OpenAir,\none line or a contest's), "
     "instead of the five options above"},
    {"title", true, "NAME", "with --line-file: the name of the line to judge (TITLE=, AN)"},
    {"base", true, "TEXT",
     "minimum finish height, feet MSL, read as export reads it (with --line-file:\nthe file's BASE= or AL "
     "unless given)"},
    {"tops", true, "TEXT", "maximum finish height, feet MSL (with --line-file: TOPS= or AH)"},
    {"direction", true, "DEG|task",
     "the true course of a finish (or start): a crossing toward the side it points\nto is \"with\"; task: each "
     "log's declared last leg (first leg for a start);\nrefused within 10 degrees of the line's heading"},
    {"kind", true, "finish|start",
     "finish (the default): the first crossing with the direction counts; start:\nthe last one"},
    {"after", true, "TIME|task",
     "finish: look from this UTC time (HH:MM:SS) or from the closest approach to\nthe declared last turn point"},
    {"before", true, "TIME|task",
     "start: look up to this UTC time or the closest approach to the declared\nfirst turn point"},
    {"altitude", true, "gnss|pressure",
     "the height judged: the GNSS altitude as recorded (the default), or the\npressure altitude corrected to "
     "the take-off field (needs --field-elevation)"},
    {"field-elevation", true, "TEXT",
     "the take-off field's elevation, feet (or m) above sea level; 0 and below allowed"},
    {"judge", true, "published|computed",
     "the line judged: the whole-second endpoints the files carry (the default), or\nthe computed endpoints"},
    {"format", true, "text|csv|json", "the report: for a person (the default), one CSV row per flight, or JSON"},
    {"picture", true, "PATH",
     "also draw the line and every track near it, the crossings marked, as SVG or\nPNG (PATH ends in .svg or "
     ".png)"},
    {"width", true, "PX", "with --picture: its width in pixels (default 1200)"},
    {"jobs", true, "N", "read the logs on N threads, 1 to 1024 (default: every core); the output is\nthe same"},
    {"help", false},
};

// A refused value, thrown from where it is read to runCheck: exit status 1 with its message.
struct Refused {
    Refusal refusal;
};

// Being noreturn, it lets callers dereference a Result straight after testing it. It is for the
// main thread only: an exception that leaves a std::thread ends the program, so checkOne, which
// runs on the workers, puts its failures in the report instead.
[[noreturn]] void refuseValue(const Refusal& refusal) { throw Refused{refusal}; }

// std::to_chars ignores the locale, so the decimal point stays a point, as JSON numbers require.
std::string fixed(double value, int decimals) {
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string out(text, done.ptr);
    // A small negative can round to zero and keep its sign: -0.04 at one decimal gives "-0.0",
    // which holds nothing but minus, zeros and point, so the minus goes. "-0.1" holds a 1 and
    // keeps it.
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);  // no "-0.00"
    }
    return out;
}

// Feet as a person reads them: "7,550".
std::string groupedFeet(double feet) {
    // Rounding comes first and the sign is set aside, so the grouping below sees digits only.
    const auto whole = static_cast<long long>(std::llround(feet));
    std::string digits = std::to_string(std::llabs(whole));
    // Working from the right keeps the positions still to come valid: "1234567" becomes "1234,567"
    // at 7, then "1,234,567" at 4, and stops at 1. The test for more than 3 keeps "550" from
    // becoming ",550".
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    // The sign is taken from the rounded number, not from feet, so -0.4 reads "0" and not "-0".
    return (whole < 0 ? "-" : "") + digits;
}

// The line judged and what the output says of it.
struct Line {
    // Every checkOne call reads this same object, from several threads at once, so it must not
    // change once the workers start.
    JudgedLine judged;
    // Built by lineOf whatever the format, but used by checkAll for JSON alone.
    std::string json;  // the "line" object
    // What the picture says of it.
    bool computed = false;
    // Filled only for a line from --line-file; a line computed from the options leaves it empty.
    std::string name;
    std::string end1Text, end2Text;
};

std::size_t jobsOf(const ParsedOptions& options) {
    Result<std::size_t> jobs = readJobs(options);
    if (!jobs) {
        refuseValue(jobs.refusal());
    }
    return *jobs;
}

// The text in what opens both messages, so the person sees which input was refused.
std::string fileBytes(const std::string& path, std::string_view what) {
    std::error_code ignored;
    // The folder test comes before the open because on some platforms a folder opens like a file
    // and then gives no bytes. With the error_code form a missing path does not throw; it counts
    // as no folder and is reported by the open below.
    if (std::filesystem::is_directory(path, ignored)) {
        refuseValue(refused(joined({what, ": ", vantorel::quoted(path), ": it is a folder; give a file."})));
    }
    // Binary mode hands the bytes on as they are, without line-end translation on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        refuseValue(refused(joined(
            {what, ": ", vantorel::quoted(path), ": it cannot be read (", std::strerror(errno), "); give a file."})));
    }
    std::ostringstream bytes;
    // An empty file inserts nothing and leaves the result empty; judging that is left to the
    // reader of the line file.
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes one flat object in a fixed order: mode, the solver's columns, error, judged, then the
// pairs in more. Keys and values that vary go through appendJsonString, so quotes and backslashes
// in a path or title cannot break the JSON.
std::string lineJson(const LineTexts& texts, std::string_view mode, std::string_view judged,
                     const std::vector<std::pair<std::string_view, std::string>>& more) {
    std::string out = "{\"mode\": ";
    appendJsonString(out, mode);
    for (const batch::Column& column : batch::kColumns) {
        out += ", ";
        appendJsonString(out, column.name);
        out += ": ";
        // column.text is a pointer to a member of LineTexts, so the table in batch decides both
        // the key and the field read; a column added there appears here too.
        appendJsonString(out, texts.*column.text);
    }
    // The error is a constant empty text because lineOf throws on a refused line before it gets
    // here.
    out += ", \"error\": \"\", \"judged\": ";
    appendJsonString(out, judged);
    for (const auto& [key, value] : more) {
        out += ", ";
        appendJsonString(out, key);
        out += ": ";
        appendJsonString(out, value);
    }
    out += "}";
    return out;
}

// The settings' options as typed, for the engine's reader of them.
CheckTexts textsOf(const ParsedOptions& options) {
    // A missing option becomes nullopt, which keeps it distinct from an option given with an empty
    // text.
    const auto text = [&options](std::string_view name) -> std::optional<std::string> {
        const std::string* value = options.value(name);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    };
    // These fill CheckTexts by position, and they all have the same type, so a swapped pair would
    // still compile. Keep the order equal to the order of the members in CheckTexts.
    return {text("direction"),       text("kind"),  text("after"), text("before"), text("altitude"),
            text("field-elevation"), text("judge"), text("base"),  text("tops")};
}

// The settings read by the engine. The options that cannot go together are the command line's
// own grammar (exit 2); every value is refused by the engine's reader (exit 1).
CheckSetup settingsOf(const CheckTexts& texts) {
    // The kind is read here only to test which options go together. A text that cannot be read
    // makes the condition false, so the tests are passed over and the value is left to
    // readCheckSettings. For example, --kind start with --after 14:00:00 stops here as a usage
    // error.
    if (const Result<LineKind> kind = readLineKind(texts.kind)) {
        if (*kind == LineKind::Finish && texts.before) {
            throw UsageError("--before bounds a start (--kind start); a finish is looked for --after");
        }
        if (*kind == LineKind::Start && texts.after) {
            throw UsageError("--after bounds a finish; a start (--kind start) is looked for --before");
        }
    }
    // The altitude is dereferenced only after the Result is known to hold a value; an unreadable
    // one falls through to the reader below, as with the kind.
    if (const Result<AltitudeSource> altitude = readAltitude(texts.altitude);
        altitude && *altitude == AltitudeSource::Gnss && texts.fieldElevation) {
        throw UsageError("--field-elevation is for --altitude pressure");
    }
    Result<CheckSetup> setup = readCheckSettings(texts);
    if (!setup) {
        refuseValue(setup.refusal());
    }
    return *setup;
}

// Takes setup by reference because a line file may supply the finish heights. It therefore has to
// run after settingsOf has filled setup and before any worker reads the settings.
Line lineOf(const ParsedOptions& options, const CheckTexts& texts, CheckSetup& setup) {
    CheckSettings& settings = setup.settings;
    const bool computed = setup.ends == JudgedEnds::Computed;
    // The struct needs some valid JudgedLine to start with; both branches replace it before
    // directionAcross reads it.
    Line out{JudgedLine::between({0, 0}, {0, 1}).value(), "", false, "", "", ""};
    if (const std::string* path = options.value("line-file")) {
        // Any option that describes a line conflicts with the file, and the message names the
        // first one found. Going through kLineOptions means an option added to that table is
        // covered here without a change.
        for (const OptionSpec& o : kLineOptions) {
            if (options.has(o.name)) {
                throw UsageError("--line-file gives the line; --" + std::string(o.name) + " cannot go with it");
            }
        }
        if (computed) {
            throw UsageError(
                "--judge computed cannot go with --line-file: the file carries only the published line (its "
                "whole-second endpoints)");
        }
        const std::string bytes = fileBytes(*path, "Line file");
        const Result<std::vector<FileLine>> lines = readLineFile(bytes, *path);
        if (!lines) {
            refuseValue(lines.refusal());
        }
        // Without --title the choice is left to pickLine, which gets nullopt rather than an empty
        // name.
        const std::string* title = options.value("title");
        const Result<FileLine> picked =
            pickLine(*lines, title ? std::optional<std::string>(*title) : std::nullopt, *path);
        if (!picked) {
            refuseValue(picked.refusal());
        }
        const Result<JudgedLine> judged = JudgedLine::between(picked->second1, picked->second2);
        if (!judged) {
            refuseValue(judged.refusal());
        }
        // A height typed on the command line wins over the file's, and each height is decided on
        // its own: with --tops given but not --base, the base comes from the file and the top from
        // the command line. A height the file lacks leaves the setting as it was.
        if (!options.has("base") && picked->baseFt) {
            settings.baseFt = picked->baseFt;
        }
        if (!options.has("tops") && picked->topsFt) {
            settings.topsFt = picked->topsFt;
        }
        // The file's texts are put into the solver's own struct so that lineJson and
        // judgedEndTexts serve both branches.
        LineTexts lineTexts;
        lineTexts.Elat1 = picked->end1Lat;
        lineTexts.Elon1 = picked->end1Lon;
        lineTexts.CenterLat = picked->centreLat;
        lineTexts.CenterLon = picked->centreLon;
        lineTexts.Elat2 = picked->end2Lat;
        lineTexts.Elon2 = picked->end2Lon;
        lineTexts.NSlat1 = picked->second1Lat;
        lineTexts.NSlon1 = picked->second1Lon;
        lineTexts.NSlat2 = picked->second2Lat;
        lineTexts.NSlon2 = picked->second2Lon;
        out.judged = *judged;
        // The mode is fixed as "endpoint", and only this branch adds line_file and title to the
        // object.
        out.json = lineJson(lineTexts, "endpoint", judgedEndsName(JudgedEnds::Published),
                            {{"line_file", *path}, {"title", picked->name}});
        out.name = picked->name;
        const JudgedEndTexts ends = judgedEndTexts(lineTexts, JudgedEnds::Published);
        out.end1Text = ends.end1;
        out.end2Text = ends.end2;
    } else {
        if (options.has("title")) {
            throw UsageError("--title picks a line of --line-file");
        }
        const Result<LineInput> given = lineInputFrom(options);
        if (!given) {
            refuseValue(given.refusal());
        }
        const LineInput& input = *given;
        LineState state;
        // The state is a fresh one and must have its Pi before calculateLine is called.
        state.Pi = kPi;
        const LineResult line = calculateLine(input, state);
        if (!line.ok()) {
            refuseValue(line.refusal());
        }
        // setup.ends picks which endpoints become the line; the same value goes to judgedEndsName
        // and judgedEndTexts below, so the line, the JSON and the picture's texts agree.
        const Result<JudgedLine> judged = judgedLineOf(line, setup.ends);
        if (!judged) {
            refuseValue(judged.refusal());
        }
        out.judged = *judged;
        out.json = lineJson(line.texts, solveModeName(input.mode), judgedEndsName(setup.ends), {});
        out.computed = computed;
        const JudgedEndTexts ends = judgedEndTexts(line.texts, setup.ends);
        out.end1Text = ends.end1;
        out.end2Text = ends.end2;
    }
    // The direction can be tested only now, because the ten-degree rule compares it with the
    // heading of the finished line. Both branches come through here.
    if (const Result<void> across = directionAcross(out.judged, texts, settings); !across) {
        refuseValue(across.refusal());
    }
    return out;
}

// The logs named on the command line: files, the .igc files of folders (sorted by name, not
// recursive), or - for standard input.
std::vector<std::string> flightsOf(const ParsedOptions& options) {
    // Holds the logs in the order of the command line, which becomes the order of the report.
    // Duplicates are kept: a log named by itself and found again in its folder is judged twice.
    std::vector<std::string> flights;
    for (const std::string_view word : options.positional) {
        const std::string path(word);
        std::error_code error;
        // The "-" is tested first, so it means standard input even where a folder has that name.
        if (path != "-" && std::filesystem::is_directory(path, error)) {
            std::vector<std::string> inFolder;
            // A folder that cannot be opened sets error and gives an empty range, so the loop does
            // not run and the test after it reports the reason.
            for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
                std::string extension = entry.path().extension().string();
                // Lowering the case lets "FLIGHT.IGC" match. The unsigned char matters because
                // std::tolower is undefined for negative char values.
                std::transform(extension.begin(), extension.end(), extension.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                std::error_code ignored;
                // A subfolder that happens to be called something.igc is left out.
                if (extension == ".igc" && !entry.is_directory(ignored)) {
                    inFolder.push_back(entry.path().string());
                }
            }
            if (error) {
                refuseValue(refused(joined({"Flight logs: the folder ", vantorel::quoted(path), " cannot be read (",
                                            error.message(), "); give a folder of .igc files."})));
            }
            // Folder listings come in no promised order, so sorting makes the output repeatable.
            // Only this folder's logs are sorted, by plain string comparison: "B.igc" comes before
            // "a.igc".
            std::sort(inFolder.begin(), inFolder.end());
            flights.insert(flights.end(), inFolder.begin(), inFolder.end());
        } else {
            // A named file is taken as it stands, whatever its extension and even if it does not
            // exist; checkOne then reports it without stopping the other logs.
            flights.push_back(path);
        }
    }
    // A folder without any .igc file also ends here if nothing else was named.
    if (flights.empty()) {
        throw UsageError(
            "check needs at least one flight log (a file, a folder of .igc files, or - for standard input)");
    }
    return flights;
}

// Runs on the worker threads, sharing line and settings read-only. A log that cannot be opened
// comes back as a report with error set, so the remaining logs are still judged.
FlightReport checkOne(const std::string& path, const Line& line, const CheckSettings& settings) {
    if (path == "-") {
        // One thread at most reads std::cin, because checkAll refuses a second "-".
        return checkFlight(std::cin, "standard input", line.judged, settings);
    }
    std::error_code ignored;
    FlightReport report;
    // flightsOf has already replaced folders by their logs, so this mostly catches a path that
    // became a folder since then.
    if (std::filesystem::is_directory(path, ignored)) {
        report.error = joined({"Flight log ", vantorel::quoted(path), ": it is a folder; give an IGC file."});
        return report;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.error = joined({"Flight log ", vantorel::quoted(path), ": it cannot be read (", std::strerror(errno),
                               "); give an IGC file."});
        return report;
    }
    return checkFlight(in, path, line.judged, settings);
}

// An unknown height is written as a bare null, so a reader can tell it from a real 0.0.
std::string optionalFeet(const std::optional<double>& feet) { return feet ? fixed(*feet, 1) : "null"; }

// Appends one flight as an object without a separator after it; checkAll puts the commas between
// flights. A log with an error gets the same keys as any other, so the shape of the output does
// not depend on success.
void appendJson(std::string& out, const std::string& path, const FlightReport& r) {
    const auto key = [&out](std::string_view name) {
        appendJsonString(out, name);
        out += ": ";
    };
    out += "{";
    key("file");
    appendJsonString(out, path);
    out += ", ";
    key("error");
    appendJsonString(out, r.error);
    out += ", ";
    key("date");
    appendJsonString(out, r.date ? dateText(*r.date) : "");
    // The list holds pointers so that the four texts are not copied just to loop over them.
    for (const auto& [name, value] : {std::pair<std::string_view, const std::string*>{"pilot", &r.pilot},
                                      {"competition_id", &r.competitionId},
                                      {"glider_id", &r.gliderId},
                                      {"glider_type", &r.gliderType}}) {
        out += ", ";
        key(name);
        appendJsonString(out, *value);
    }
    out += ", ";
    key("fixes");
    out += std::to_string(r.fixes);
    out += ", ";
    key("skipped");
    out += "[";
    for (std::size_t i = 0; i < r.skipped.size(); ++i) {
        // The comma belongs to the opening of each item after the first, which leaves none after
        // the last.
        out += i == 0 ? "{" : ", {";
        key("line");
        out += std::to_string(r.skipped[i].line) + ", ";
        key("reason");
        appendJsonString(out, r.skipped[i].reason);
        out += "}";
    }
    out += "], ";
    key("skipped_total");
    out += std::to_string(r.skippedCount) + ", ";
    key("notes");
    out += "[";
    for (std::size_t i = 0; i < r.notes.size(); ++i) {
        out += i == 0 ? "" : ", ";
        appendJsonString(out, r.notes[i]);
    }
    out += "], ";
    key("crossings");
    out += "[";
    for (std::size_t i = 0; i < r.crossings.size(); ++i) {
        const Crossing& c = r.crossings[i];
        out += i == 0 ? "{" : ", {";
        key("time");
        appendJsonString(out, centisecondText(c.centiseconds));
        out += ", ";
        key("day");
        // Whole days since the midnight the times count from. A crossing at 24:12:30.50 is
        // 8,715,050 centiseconds; divided by 8,640,000 that gives day 1.
        out += std::to_string(c.centiseconds / (kSecondsPerDay * 100)) + ", ";
        key("seconds");
        // Counts on across midnight and does not restart with the day: the same crossing gives
        // 87150.50.
        out += fixed(static_cast<double>(c.centiseconds) / 100.0, 2) + ", ";
        key("direction");
        appendJsonString(out, directionName(c.direction));
        out += ", ";
        key("course_deg");
        out += fixed(c.courseDeg, 1) + ", ";
        key("along_ft");
        out += fixed(c.alongFt, 1) + ", ";
        key("end_margin_ft");
        out += fixed(c.endMarginFt, 1) + ", ";
        key("pressure_alt_ft");
        out += fixed(c.pressureAltFt, 1) + ", ";
        key("gnss_alt_ft");
        out += optionalFeet(c.gnssAltFt) + ", ";
        key("height_ft");
        out += optionalFeet(c.heightFt) + ", ";
        key("window");
        appendJsonString(out, windowName(c.window));
        out += ", ";
        key("fix_before");
        appendJsonString(out, clockText(c.fixBefore));
        out += ", ";
        key("fix_after");
        appendJsonString(out, clockText(c.fixAfter));
        out += ", ";
        key("gap_s");
        out += std::to_string(c.fixAfter - c.fixBefore) + "}";
    }
    out += "], ";
    key("counts");
    // A zero-based index into the crossings array above, or null when none counts. The text report
    // shows the same crossing one higher.
    out += r.counts ? std::to_string(*r.counts) : "null";
    out += ", ";
    key("why");
    appendJsonString(out, r.why);
    out += "}";
}

std::string crossingLine(const Crossing& c) {
    // Crossings on the first day carry no note; from 8,640,000 centiseconds on the text gains "
    // (day +1)" and so forth.
    std::string dayNote = c.centiseconds >= kSecondsPerDay * 100
                              ? " (day +" + std::to_string(c.centiseconds / (kSecondsPerDay * 100)) + ")"
                              : "";
    // The name can be empty, and then the comma before it and the words after it are left out as
    // well.
    std::string direction(directionName(c.direction));
    // alongFt is signed from the centre: -320 prints as "320 ft from the centre toward endpoint
    // 1", while 0 and above name endpoint 2. A height that is missing prints as "unknown", and the
    // window is named only when there is one.
    return joined({centisecondText(c.centiseconds),
                   " UTC",
                   dayNote,
                   direction.empty() ? "" : ", ",
                   direction,
                   direction.empty() ? "" : " the direction",
                   ", course ",
                   fixed(c.courseDeg, 0),
                   ", height ",
                   c.heightFt ? groupedFeet(*c.heightFt) + " ft" : "unknown",
                   c.window == Window::None ? "" : " (" + std::string(windowName(c.window)) + ")",
                   ", ",
                   groupedFeet(std::abs(c.alongFt)),
                   " ft from the centre toward endpoint ",
                   c.alongFt >= 0 ? "2" : "1",
                   ", ",
                   groupedFeet(c.endMarginFt),
                   " ft inside the nearer end; fixes ",
                   clockText(c.fixBefore),
                   "-",
                   clockText(c.fixAfter),
                   " (",
                   std::to_string(c.fixAfter - c.fixBefore),
                   " s apart)"});
}

// Each flight's block ends in a blank line, on the early return as well, which keeps the blocks
// apart.
void appendText(std::string& out, const std::string& path, const FlightReport& r) {
    out += path + "\n";
    if (!r.error.empty()) {
        out += "  not read: " + r.error + "\n\n";
        return;
    }
    std::string who = r.pilot.empty() ? "pilot unknown" : r.pilot;
    if (!r.competitionId.empty()) {
        who += " (" + r.competitionId + ")";
    }
    if (!r.gliderType.empty() || !r.gliderId.empty()) {
        // The space goes in only when both type and id are known, so one alone has no stray blank.
        who += ", " + r.gliderType + (r.gliderType.empty() || r.gliderId.empty() ? "" : " ") + r.gliderId;
    }
    out += joined({"  ", who, ", ", r.date ? dateText(*r.date) : "date unknown", ", ", std::to_string(r.fixes),
                   " fixes", r.skippedCount == 0 ? "" : ", " + std::to_string(r.skippedCount) + " left out", "\n"});
    if (r.counts) {
        // counts is zero-based, so index 0 prints as "crossing 1", the number the same crossing
        // has in the list below.
        out += "  counts: crossing " + std::to_string(*r.counts + 1) + " at " + crossingLine(r.crossings[*r.counts]) +
               "\n";
    }
    out += (r.counts ? "  picked as " : "  none counts: ") + r.why + "\n";
    if (r.crossings.empty()) {
        out += "  no crossing of the line";
        if (r.closest) {
            out += joined({"; closest approach ", groupedFeet(r.closest->distanceFt), " ft ", r.closest->bearingWord,
                           " of the centre at ", clockText(r.closest->time)});
        }
        out += "\n";
    }
    for (std::size_t i = 0; i < r.crossings.size(); ++i) {
        out += "  " + std::to_string(i + 1) + ". " + crossingLine(r.crossings[i]) + "\n";
    }
    for (const std::string& note : r.notes) {
        out += "  note: " + note + "\n";
    }
    // Keeps a badly damaged log from flooding the screen: with 13 lines left out, ten are shown
    // and the last line says "3 more".
    constexpr std::size_t kShownSkips = 10;
    for (std::size_t i = 0; i < r.skipped.size() && i < kShownSkips; ++i) {
        out += "  left out: line " + std::to_string(r.skipped[i].line) + ": " + r.skipped[i].reason + "\n";
    }
    if (r.skippedCount > kShownSkips) {
        out += "  left out: " + std::to_string(r.skippedCount - kShownSkips) + " more (--format json lists them)\n";
    }
    out += "\n";
}

// --picture PATH and --width PX: where the picture goes, and how wide it is.
struct PictureChoice {
    // Kept as typed, case included, since the file is written under this name.
    std::string path;
    bool png = false;
    int widthPx = picture::kDefaultWidthPx;
};

// Gives nullopt when no picture is wanted. checkAll calls it before reading any log, so a wrong
// ending or width costs no waiting.
std::optional<PictureChoice> pictureOf(const ParsedOptions& options) {
    const std::string* path = options.value("picture");
    const std::string* width = options.value("width");
    if (path == nullptr) {
        if (width != nullptr) {
            throw UsageError("--width is for --picture");
        }
        return std::nullopt;
    }
    // The lowered copy serves only the test of the ending: "Finish.PNG" is drawn as PNG and still
    // written as "Finish.PNG".
    std::string lower = *path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    PictureChoice choice;
    choice.path = *path;
    choice.png = lower.ends_with(".png");
    if (!choice.png && !lower.ends_with(".svg")) {
        throw UsageError("--picture PATH ends in .svg or .png, not \"" + *path + "\"");
    }
    if (width != nullptr) {
        const Result<int> px = picture::readWidthPx(*width);
        if (!px) {
            refuseValue(px.refusal());
        }
        choice.widthPx = *px;
    }
    return choice;
}

// Drops Qt's debug, info and warning messages while the PNG is painted, so they do not mix with
// the command's own messages on stderr.
void quietUnlessCritical(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "vantorel-cli: %s\n", message.toUtf8().constData());
    }
}

// The picture of the check written to its file; false, with the message, when it could not be.
bool writePicture(const PictureChoice& choice, const Line& line, const std::vector<std::string>& flights,
                  const std::vector<FlightReport>& reports, const CheckSettings& settings) {
    picture::CheckPicture what;
    // Only the address is kept, so line must outlive what; it does, as the caller holds it for the
    // whole call.
    what.line = &line.judged;
    what.computed = line.computed;
    what.lineName = line.name;
    what.end1Text = line.end1Text;
    what.end2Text = line.end2Text;
    what.baseFt = settings.baseFt;
    what.topsFt = settings.topsFt;
    // The name at index i belongs to the report at index i, so both lists must keep the order of
    // flights.
    for (std::size_t i = 0; i < flights.size(); ++i) {
        what.names.push_back(picture::trackName(flights[i], reports[i]));
    }
    what.reports = reports;
    // Starts as a refusal only because a Result must hold something; both branches below assign
    // it.
    Result<std::string> bytes = refused("no picture was drawn");
    if (!choice.png) {
        bytes = picture::buildCheckSvg(what, choice.widthPx);
    } else {
        // Painting needs fonts and so a QGuiApplication; a command line has no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            // Has to happen before the application object is made, since Qt picks its platform
            // then. A platform set by the user is left alone.
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
        // static. The name is an array and not a literal because argv points to writable chars.
        static int argc = 1;
        static char name[] = "vantorel-cli";
        static char* argv[] = {name, nullptr};
        // Installed before the application exists, so messages from its start are filtered too,
        // and put back after the inner block has destroyed it.
        const QtMessageHandler previous = qInstallMessageHandler(quietUnlessCritical);
        {
            // The application must live until both the drawing and the PNG bytes are done; bytes
            // is declared outside the block so that it survives.
            const QGuiApplication application(argc, argv);
            const picture::Drawing drawing = picture::checkDrawing(what);
            // The height follows from the drawing at the chosen width, so --width is the only size
            // a person gives.
            bytes = picture::buildDrawingPng(drawing, choice.widthPx,
                                             picture::checkPictureHeightFor(drawing, choice.widthPx));
        }
        qInstallMessageHandler(previous);
    }
    if (!bytes) {
        // Prints through refuse instead of throwing: by now the report is out, and the caller only
        // has to turn false into exit status 1.
        refuse(refused("Picture: " + bytes.refusal().message + "."));
        return false;
    }
    if (const Result<void> written = writeFileWhole(QString::fromStdString(choice.path), *bytes); !written) {
        refuse(written.refusal());
        return false;
    }
    return true;
}

// fwrite may merely fill the buffer, so a full disk or a closed pipe can show up first at the
// flush; both results are needed to know the report got out.
bool writeAll(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// Options, settings and line are all checked before a log is read, and the report goes out in one
// piece at the end. A refused value or a usage error therefore leaves standard output empty.
int checkAll(const ParsedOptions& options) {
    const std::string* format = options.value("format");
    const std::string formatName = format != nullptr ? *format : "text";
    if (formatName != "text" && formatName != "csv" && formatName != "json") {
        throw UsageError("--format is text, csv or json, not \"" + formatName + "\"");
    }
    const std::vector<std::string> flights = flightsOf(options);
    // A second reader would find the input already used up, and two workers could be reading
    // std::cin at the same time.
    if (std::count(flights.begin(), flights.end(), "-") > 1) {
        throw UsageError("standard input (-) can be given once");
    }
    // More threads than logs would have nothing to do: --jobs 8 with 3 logs gives 3.
    const std::size_t jobs = std::min(jobsOf(options), flights.size());
    const std::optional<PictureChoice> pictureChoice = pictureOf(options);
    const CheckTexts texts = textsOf(options);
    // The order matters: lineOf tests the direction against these settings and may fill in heights
    // from the line file, and after that setup stays unchanged while the workers read it.
    CheckSetup setup = settingsOf(texts);
    const Line line = lineOf(options, texts, setup);
    const CheckSettings& settings = setup.settings;

    // Sized in full before the threads start, so the vector never moves and each worker writes
    // only the elements whose index it drew. That is why no lock is needed.
    std::vector<FlightReport> reports(flights.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one thread, and a thread with a short
        // log simply draws again. Every thread draws one index past the end before it stops: 3
        // logs on 2 threads leave next at 5.
        for (std::size_t i = next++; i < flights.size(); i = next++) {
            reports[i] = checkOne(flights[i], line, settings);
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread also works; with one job no thread is started.
    for (std::size_t j = 1; j < jobs; ++j) {
        threads.emplace_back(work);
    }
    work();
    // The joins make every worker's writes to reports visible here, so nothing may read reports
    // before this loop is done.
    for (std::thread& t : threads) {
        t.join();
    }

    std::string out;
    int status = 0;
    if (formatName == "json") {
        out = "{\"line\": " + line.json + ", \"flights\": [";
    } else if (formatName == "csv") {
        out = checkCsvHeader();
    }
    // Goes by the order of flights, not by which log finished first, so the output is the same for
    // any number of jobs.
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const FlightReport& r = reports[i];
        if (!r.error.empty()) {
            // The error goes to stderr as well as into the report, so it is seen when the output
            // is piped to a file. The loop goes on to the other logs, and only the exit status
            // remembers the failure.
            std::fprintf(stderr, "vantorel-cli: %s\n", r.error.c_str());
            status = 1;
        }
        if (formatName == "json") {
            if (i > 0) {
                out += ", ";
            }
            appendJson(out, flights[i], r);
        } else if (formatName == "csv") {
            appendCheckCsvRow(out, flights[i], r);
        } else {
            appendText(out, flights[i], r);
        }
    }
    if (formatName == "json") {
        out += "]}\n";
    }
    if (!writeAll(out)) {
        std::fprintf(stderr, "vantorel-cli: writing the output failed: %s\n", std::strerror(errno));
        status = 1;
    }
    // Drawn after the report has been written, so a picture that fails costs the exit status but
    // not the report.
    if (pictureChoice && !writePicture(*pictureChoice, line, flights, reports, settings)) {
        status = 1;
    }
    return status;
}

// Only Refused is caught here and becomes its exit status. UsageError, from parseOptions or from
// checkAll, passes through to the caller.
int runCheck(std::span<const std::string_view> args) {
    const ParsedOptions options = parseOptions(args, kCheckOptions);
    // Answered before anything else is asked for, so --help works without a line or a flight log.
    if (options.has("help")) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    try {
        return checkAll(options);
    } catch (const Refused& refused) {
        return refuse(refused.refusal);
    }
}

}  // namespace

// The option table given here is the same one runCheck parses with, so the help and the accepted
// options cannot drift apart.
const Command kCheckCommand{
    "check",
    runCheck,
    "  vantorel-cli check [LINE OPTIONS | --line-file FILE [--title NAME]] [OPTIONS] FLIGHT...\n",
    "check reads flight logs (IGC files; a FLIGHT is a file, a folder of .igc files or - for\n"
    "standard input) and lists every crossing of the line, its time, direction and height, and\n"
    "which crossing counts:\n",
    kCheckOptions,
    "Exit status of check: 0 every log was read (whether or not it crossed); 1 a value was refused\n"
    "or a log could not be read (the others are still reported); 2 the command line is wrong.\n\n",
};

}  // namespace vantorel::cli
