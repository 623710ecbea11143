// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built vantorel-cli on real command lines and inputs and checks what it prints
// and its exit status.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/csv.h"
#include "tests/cli/cli_run.h"

namespace {

// Runs the built program and compares its plain, JSON and CSV output, its messages and its exit
// status with expected texts. The constants below describe one sample line, entered once by an end
// and once by its centre, and the tests vary it. engineErrorCases is shared: each refusal is tried
// as a single solve and again as a batch row among good ones. csvRow builds batch input and
// parseCsv takes batch output apart with the project's own CSV reader, so a few tests also look at
// the raw bytes. The last test compares whole outputs across thread counts.
std::vector<std::vector<std::string>> parseCsv(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    using vantorel::csv::readRecord;
    // One record is read ahead and tested for the end before it is used, so the end itself adds no
    // row. A refused record fails the test but the loop goes on, which lets the row counts in the
    // callers report as well.
    for (vantorel::Result<vantorel::csv::Record> read = readRecord(in, fields); !vantorel::csv::atEnd(read);
         read = readRecord(in, fields)) {
        EXPECT_TRUE(read.ok()) << read.refusal().message;
        // push_back copies, which is needed because the next read goes into the same vector.
        rows.push_back(fields);
    }
    return rows;
}

// Quotes every field, so that any text can go into a batch row.
std::string csvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (const std::string& field : fields) {
        // An empty `row` marks the first field. That holds even when the first field is empty,
        // since its two quotes are already in `row` by the second pass.
        row += row.empty() ? "\"" : ",\"";
        for (const char c : field) {
            // A quote inside a field is doubled, so a\"b becomes \"a\"\"b\"; commas and line
            // breaks need nothing more than the surrounding quotes.
            row += c == '"' ? "\"\"" : std::string(1, c);
        }
        row += '"';
    }
    return row + "\n";
}

// The line given by its first end. Several tests append options to this list, so it has to remain
// a complete command line that solves.
const QStringList kSample{"solve",     "--lat", "42:07.173N", "--lon", "076:54.106W",
                          "--heading", "240",   "--length",   "3300"};
// The same line given by its centre, using the centre that kSamplePlain prints.
const QStringList kSampleCentre{"solve",       "--mode",    "center", "--lat",    "42:07.037N", "--lon",
                                "076:54.423W", "--heading", "240",    "--length", "3300"};

// The last line is "error: " with the blank kept and nothing after it: a solved line still prints
// the field.
const std::string kSamplePlain =
    "endpoint1_lat: 42:07.173N\n"
    "endpoint1_lon: 076:54.106W\n"
    "center_lat: 42:07.037N\n"
    "center_lon: 076:54.423W\n"
    "endpoint2_lat: 42:06.902N\n"
    "endpoint2_lon: 076:54.740W\n"
    "nearest1_lat: N420710\n"
    "nearest1_lon: W0765407\n"
    "nearest2_lat: N420655\n"
    "nearest2_lon: W0765444\n"
    "error: \n";

// All on one line, ended by a line break. Unlike the plain form it also names the mode.
const std::string kSampleCentreJson =
    "{\"mode\": \"center\", \"endpoint1_lat\": \"42:07.173N\", \"endpoint1_lon\": \"076:54.106W\", "
    "\"center_lat\": \"42:07.037N\", \"center_lon\": \"076:54.423W\", \"endpoint2_lat\": \"42:06.901N\", "
    "\"endpoint2_lon\": \"076:54.740W\", \"nearest1_lat\": \"N420710\", \"nearest1_lon\": \"W0765407\", "
    "\"nearest2_lat\": \"N420655\", \"nearest2_lon\": \"W0765444\", \"error\": \"\"}\n";

// Eleven columns. The tests below index into them: 0 and 1 are the first end, 2 and 3 the centre,
// 9 is the last whole-second longitude and 10 the error.
const std::string kOutputHeader =
    "endpoint1_lat,endpoint1_lon,center_lat,center_lon,endpoint2_lat,endpoint2_lon,nearest1_lat,nearest1_lon,"
    "nearest2_lat,nearest2_lon,error\n";
// The trailing comma is the empty error field; without it the row would have ten fields.
const std::string kSampleRow =
    "42:07.173N,076:54.106W,42:07.037N,076:54.423W,42:06.902N,076:54.740W,N420710,W0765407,N420655,W0765444,\n";
// Not a copy of kSampleRow: endpoint 2's latitude is 42:06.901N here and 42:06.902N there. The
// centre typed in has three decimals of a minute, so the solve does not start from quite the same
// point.
const std::string kSampleCentreRow =
    "42:07.173N,076:54.106W,42:07.037N,076:54.423W,42:06.901N,076:54.740W,N420710,W0765407,N420655,W0765444,\n";

// The plain form is checked with the line given by an end and JSON with it given by the centre, so
// two runs cover both output forms and both modes.
TEST(CliSolve, SampleLinePlainAndJson) {
    const CliRun plain = runCli(kSample);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, kSamplePlain);
    EXPECT_EQ(plain.err, "");

    const CliRun json = runCli(kSampleCentre + QStringList{"--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, kSampleCentreJson);
}

// Option spellings that must all reach the engine as the same texts.
TEST(CliSolve, OptionFormsGiveTheSameLine) {
    // `sameAs` is a second command line, not an expected text: both are run and their outputs
    // compared.
    struct Case {
        const char* what;
        QStringList args;
        QStringList sameAs;
    };
    // A heading of -60 equals 300 because -60 + 360 = 300. The output holds no heading, so the two
    // spellings can agree byte for byte. The last case shows that a dash followed by a number is
    // taken as a value, even though -j is refused as an unknown option elsewhere.
    const Case cases[] = {
        {"every option as --opt=VALUE",
         {"solve", "--mode=center", "--lat=42:07.037N", "--lon=076:54.423W", "--heading=240", "--length=3300"},
         kSampleCentre},
        {"options in another order",
         {"solve", "--length", "3300", "--heading", "240", "--lon", "076:54.106W", "--lat", "42:07.173N"},
         kSample},
        {"--mode endpoint is the default", kSample + QStringList{"--mode", "endpoint"}, kSample},
        {"--heading=-60 is a value, same as 300",
         {"solve", "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading=-60", "--length", "3300"},
         {"solve", "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "300", "--length", "3300"}},
        {"--heading -60 with a blank is a value too",
         {"solve", "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "-60", "--length", "3300"},
         {"solve", "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "300", "--length", "3300"}},
    };
    for (const Case& c : cases) {
        const CliRun got = runCli(c.args);
        const CliRun want = runCli(c.sameAs);
        // Success is required of the run under test, so two command lines that fail alike cannot
        // pass as equal.
        EXPECT_EQ(got.status, 0) << c.what << "\n" << got.err;
        EXPECT_EQ(got.out, want.out) << c.what;
    }
}

// Looks at the echo alone. The one-digit minutes, the minus sign beside an N and the blank after
// the W all have to come back as typed, and the line break in the searched text is what pins that
// final blank.
TEST(CliSolve, GivenTextsAreEchoedUnchanged) {
    const CliRun run =
        runCli({"solve", "--lat=-42:7.173N", "--lon", "076:54.106W ", "--heading", "240", "--length", "3300"});
    EXPECT_TRUE(contains(run.out, "endpoint1_lat: -42:7.173N\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "endpoint1_lon: 076:54.106W \n")) << run.out;
}

TEST(CliSolve, HelpAndVersion) {
    // The help is asked for by itself and after a command; both must print the same key parts,
    // including those of export.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"solve", "--help"}}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 0);
        // The two comma-separated entries are the header rows of the solve and export batches,
        // which a user has to type exactly.
        for (const char* part : {"solve", "--mode", "--lat", "--lon", "--heading", "--length", "--json", "--batch",
                                 "mode,lat,lon,heading,length", "--title", "--into",
                                 "name,mode,lat,lon,heading,length,base,tops", "Exit status"}) {
            EXPECT_TRUE(contains(run.out, part)) << part;
        }
    }
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("vantorel-cli ")) << version.out;
    // The licence on a line of its own.
    EXPECT_TRUE(contains(version.out, "\nLicence GPL-3.0-or-later: GNU General Public License version 3 or later"))
        << version.out;
}

// --help is built from the commands' option tables; the manual page names every option the
// help names, and every option the manual page describes is in the help.
TEST(CliSolve, HelpAndTheManualPageNameTheSameOptions) {
    const CliRun help = runCli({"--help"});
    ASSERT_EQ(help.status, 0);
    QFile pageFile(QStringLiteral(VANTOREL_MAN_PAGE));
    ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
    // The page's source writes a hyphen as a backslash and a hyphen. Turning these into plain
    // hyphens first lets one scanner read both texts.
    const std::string page = QString::fromUtf8(pageFile.readAll()).replace(QStringLiteral("\\-"), "-").toStdString();
    // Collects the distinct options that directly follow `before`. An empty `before` finds them
    // anywhere in the text; a line break and a macro such as .BI finds just those that open an
    // entry.
    const auto optionsIn = [](const std::string& text, const std::string& before) {
        std::set<std::string> options;
        for (std::size_t at = text.find(before + "--"); at != std::string::npos;
             at = text.find(before + "--", at + 1)) {
            // Starts past `before` and the two hyphens, then takes lower-case letters and hyphens.
            // A blank, an equals sign or a capital ends the name, so --base=FEET gives --base. An
            // option with a digit in its name would be cut short here.
            std::size_t end = at + before.size() + 2;
            while (end < text.size() &&
                   (std::islower(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-')) {
                ++end;
            }
            // Cuts `before` off again, so that the sets from differently anchored searches can be
            // compared.
            const std::string option = text.substr(at + before.size(), end - at - before.size());
            // "--opt VALUE" is how any option is written, not an option.
            if (option.size() > 2 && option != "--opt") {
                options.insert(option);
            }
        }
        return options;
    };
    const std::set<std::string> inHelp = optionsIn(help.out, "");
    const std::set<std::string> inPage = optionsIn(page, "");
    // Without a lower bound, a scanner that found nothing would let the loop below pass with no
    // comparisons made.
    EXPECT_GT(inHelp.size(), 15U);
    for (const std::string& option : inHelp) {
        EXPECT_TRUE(inPage.count(option) != 0) << option << " is in --help but not in the manual page";
    }
    // The manual page's entries: ".BI --base " TEXT"", ".B --json".
    for (const char* const entry : {".BI ", ".B "}) {
        for (const std::string& option : optionsIn(page, std::string("\n") + entry)) {
            EXPECT_TRUE(inHelp.count(option) != 0) << option << " is in the manual page but not in --help";
        }
    }
}

// Every input that the engine refuses: its message in a single solve and in a batch row.
struct EngineErrorCase {
    // Names the case in a failure's trace; it is not passed to the program.
    const char* what;
    const char* mode;
    // Strings and not char pointers, because two cases build their digits at run time.
    std::string lat, lon, heading, length;
    // A fragment of the message, searched for in the output, so a case may leave out the field's
    // name or the advice at the end.
    const char* message;
};

const std::vector<EngineErrorCase>& engineErrorCases() {
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // stays valid. The two long numbers probe different limits: a 1 with 400 zeros is beyond a
    // double, whose largest value is about 1.8e308, while a 1 with 50 zeros fits a double but not
    // a 32-bit float, which ends near 3.4e38.
    static const std::vector<EngineErrorCase> cases = {
        {"empty endpoint latitude", "endpoint", "", "076:54.106W", "240", "3300",
         "Endpoint 1 latitude: the text is empty"},
        {"empty centre longitude", "center", "42:07.037N", "", "240", "3300", "Center longitude: the text is empty"},
        {"length 0", "endpoint", "42:07.173N", "076:54.106W", "240", "0", "Line length: the length reads as 0 feet"},
        {"empty length", "center", "42:07.037N", "076:54.423W", "240", "", "Line length: the length is empty"},
        {"grouped length", "endpoint", "42:07.173N", "076:54.106W", "240", "3,300",
         "Line length: \"3,300\" uses digit grouping; type 3300"},
        {"length in yards", "endpoint", "42:07.173N", "076:54.106W", "240", "1000 yd",
         "\"yd\" after the number is not a unit of length"},
        {"magnetic heading", "center", "42:07.037N", "076:54.423W", "240M", "3300", "Heading: \"240M\" is magnetic"},
        {"latitude beyond 90", "endpoint", "95:00.000N", "076:54.106W", "240", "3300",
         "Endpoint 1 latitude: \"95:00.000N\": the degrees lie beyond 90"},
        {"other axis letter", "endpoint", "42:07.173E", "076:54.106W", "240", "3300",
         "\"E\" is a longitude's hemisphere"},
        {"length too short", "endpoint", "42:07.173N", "076:54.106W", "240", "0.0000001",
         "Line length: \"0.0000001\" feet is too short"},
        {"length infinite", "endpoint", "42:07.173N", "076:54.106W", "240", "1" + std::string(400, '0'),
         "is too large a number"},
        {"heading infinite as a 32-bit turn", "endpoint", "42:07.173N", "076:54.106W", "1" + std::string(50, '0'),
         "3300", "is too large a number for a heading"},
        {"north pole", "endpoint", "90:00.000N", "076:54.106W", "240", "3300",
         "Endpoint 1 latitude: the point is too close to a pole"},
        {"next to the south pole", "center", "89:59.999S", "000:00.000E", "240", "3300",
         "Center latitude: the point is too close to a pole"},
        {"longitude beyond 180", "endpoint", "42:07.173N", "999:59.999W", "270", "3300",
         "Endpoint 1 longitude: \"999:59.999W\": the degrees lie beyond 180"},
        {"no whole seconds inside so short a line", "center", "42:07.037N", "076:54.423W", "240", "10",
         "Line length: a line of \"10\" feet is too short for whole-second ends inside it"},
        {"a longitude without its hemisphere", "endpoint", "42:07.173N", "076:54.106", "240", "3300",
         "Endpoint 1 longitude: \"076:54.106\" gives no hemisphere: add E or W, as in 076:54.106W"},
        {"a capital M after the length", "endpoint", "42:07.173N", "076:54.106W", "240", "1 M",
         "Line length: \"1 M\": a capital M could mean metres or nautical miles"},
    };
    return cases;
}

TEST(CliSolve, EngineErrorsExitOneWithTheMessage) {
    for (const EngineErrorCase& c : engineErrorCases()) {
        SCOPED_TRACE(c.what);
        // The form with an equals sign keeps an empty text as a value: "--lat=" passes nothing as
        // the latitude, and the engine gets to refuse it.
        const QStringList args{"solve",
                               "--mode=" + QString(c.mode),
                               "--lat=" + QString::fromStdString(c.lat),
                               "--lon=" + QString::fromStdString(c.lon),
                               "--heading=" + QString::fromStdString(c.heading),
                               "--length=" + QString::fromStdString(c.length)};
        const CliRun plain = runCli(args);
        // A refused value still prints the full set of fields, with the message in `error`, and
        // repeats the message on standard error. That differs from a wrong command line, which
        // exits 2 and leaves standard output empty.
        EXPECT_EQ(plain.status, 1);
        EXPECT_TRUE(contains(plain.err, c.message)) << plain.err;
        EXPECT_TRUE(contains(plain.out, "error: ")) << plain.out;
        EXPECT_TRUE(contains(plain.out, c.message)) << plain.out;
        // The echo stands in the columns of the point that was given, so the mode decides which
        // label to look for. An empty latitude gives the label followed directly by the line
        // break.
        const std::string givenLat = std::string(c.mode) == "center" ? "center_lat: " : "endpoint1_lat: ";
        EXPECT_TRUE(contains(plain.out, givenLat + c.lat + "\n")) << plain.out;

        const CliRun json = runCli(args + QStringList{"--json"});
        EXPECT_EQ(json.status, 1);
        // The first check finds the field and the second rules out an empty one. The message is
        // not compared, since JSON puts a backslash before each quote in it and the table holds
        // plain text.
        EXPECT_TRUE(contains(json.out, "\"error\": \"")) << json.out;
        EXPECT_FALSE(contains(json.out, "\"error\": \"\"")) << json.out;
    }
}

TEST(CliSolve, JsonErrorEscapesTheEchoedTexts) {
    // The latitude is 4, a quote, 2, a backslash, a tab and :07, which needs three different
    // escapes. The longitude is empty and so wrong as well, but the latitude's message is the one
    // expected.
    const CliRun run =
        runCli({"solve", "--lat", "4\"2\\\t:07", "--lon=", "--heading", "240", "--length", "3300", "--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.out, "\"endpoint1_lat\": \"4\\\"2\\\\\\t:07\"")) << run.out;
    // The message quotes the typed text in quotes of its own, so these have to be escaped along
    // with the ones inside it.
    EXPECT_TRUE(contains(run.out, "\"error\": \"Endpoint 1 latitude: \\\"4\\\"2\\\\\\t:07\\\"")) << run.out;
}

// Other notations are printed in the given point's columns as the plain text they were
// read as, in plain, JSON and batch output alike.
TEST(CliSolve, TypedNotationsPrintThePlainTextTheyWereReadAs) {
    // 10.4 seconds are 10.4 / 60 = 0.1733 minutes, so the latitude reads as 42:07.173N. The true
    // heading and the length in feet are the sample's too, which is why its nearest seconds are
    // expected.
    const CliRun run =
        runCli({"solve", "--lat", "42 07 10.4 N", "--lon", "W76°54.106'", "--heading", "240T", "--length", "3300 ft"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "endpoint1_lat: 42:07.173N\nendpoint1_lon: 076:54.106W\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "nearest2_lat: N420655\nnearest2_lon: W0765444\n")) << run.out;

    // 0.11728333 of a degree is 7.037 minutes and 0.90705 is 54.423, the sample's centre. The
    // minus sign on the longitude becomes a W.
    const CliRun json = runCli({"solve", "--mode", "center", "--lat=42.11728333", "--lon=-76.90705", "--heading", "240",
                                "--length", "3300", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(contains(json.out, "\"center_lat\": \"42:07.037N\", \"center_lon\": \"076:54.423W\"")) << json.out;

    // The hemisphere in front of the latitude and a signed decimal longitude, mixed in one row:
    // 0.9017667 of a degree is 54.106 minutes. The result is again the sample's first end.
    const CliRun batch =
        runCli({"solve", "--batch", "-"}, "mode,lat,lon,heading,length\nendpoint,N42:07.173,-76.9017667,240,3300\n");
    EXPECT_EQ(batch.status, 0) << batch.err;
    const std::vector<std::vector<std::string>> rows = parseCsv(batch.out);
    ASSERT_EQ(rows.size(), 2U) << batch.out;
    EXPECT_EQ(rows[1][0], "42:07.173N");
    EXPECT_EQ(rows[1][1], "076:54.106W");
    EXPECT_EQ(rows[1][9], "W0765444");
}

// These are mistakes in the command line itself, caught before anything is solved.
TEST(CliSolve, WrongCommandLinesExitTwoAndPrintNothing) {
    struct Case {
        const char* what;
        QStringList args;
        const char* message;
    };
    // A missing value is tried in two places because they are recognised differently: at the end
    // nothing follows the option, while before --lon something does, and it must not be swallowed
    // as the latitude. --batch without a file is the same mistake for an option that stands by
    // itself.
    const Case cases[] = {
        {"no command", {}, "no command"},
        {"unknown command", {"solv"}, "unknown command"},
        {"unknown option", kSample + QStringList{"--bogus"}, "unknown option --bogus"},
        {"unknown option with a value", kSample + QStringList{"--bogus=1"}, "unknown option --bogus"},
        {"single-dash option", kSample + QStringList{"-j"}, "unknown option -j"},
        {"missing value at the end",
         {"solve", "--lon", "076:54.106W", "--heading", "240", "--length", "3300", "--lat"},
         "--lat needs a value"},
        {"missing value before an option",
         {"solve", "--lat", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"},
         "--lat needs a value"},
        {"missing option",
         {"solve", "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240"},
         "--length is missing"},
        {"value given to a flag", kSample + QStringList{"--json=yes"}, "--json takes no value"},
        {"option given twice", kSample + QStringList{"--lat", "42:07.000N"}, "--lat is given more than once"},
        {"stray argument", kSample + QStringList{"extra"}, "unexpected argument \"extra\""},
        {"batch with line options", {"solve", "--batch", "-", "--json"}, "--batch takes no other option"},
        {"batch without a file", {"solve", "--batch"}, "--batch needs a value"},
        {"batch file missing", {"solve", "--batch", "/nonexistent/rows.csv"}, "cannot read the batch file"},
        {"batch file is a folder", {"solve", "--batch", QDir::tempPath()}, "it is a folder"},
        {"export without its options", {"export"}, "--lat is missing"},
        {"jobs without a batch", kSample + QStringList{"--jobs", "2"}, "--jobs is for --batch only"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2) << c.what;
        // Even the output's field names must not appear, so a script reading standard output gets
        // nothing to mistake for a result.
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_TRUE(contains(run.err, c.message)) << c.what << "\n" << run.err;
    }
}

TEST(CliBatch, BadHeaderExitsTwoAndWritesNothing) {
    struct Case {
        const char* what;
        std::string input;
        const char* message;
    };
    // Fields are counted from 1 in the messages. A blank beside a name makes it another name, and
    // data without a header is refused as a whole: its first row is not taken for a header and
    // dropped.
    const Case cases[] = {
        {"empty input", "", "the input is empty"},
        {"a column missing", "mode,lat,lon,heading\n", "it has 4 fields"},
        {"a column extra", "mode,lat,lon,heading,length,name\n", "it has 6 fields"},
        {"another name", "mode,latitude,lon,heading,length\n", "field 2 is \"latitude\""},
        {"blank around a name", "mode, lat,lon,heading,length\n", "field 2 is \" lat\""},
        {"no header, data first", "endpoint,42:07.173N,076:54.106W,240,3300\n", "field 1 is \"endpoint\""},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli({"solve", "--batch", "-"}, c.input);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        // Whatever is wrong, the message recites the full header that was expected.
        EXPECT_TRUE(contains(run.err, "mode,lat,lon,heading,length")) << c.what << "\n" << run.err;
        EXPECT_TRUE(contains(run.err, c.message)) << c.what << "\n" << run.err;
    }
}

TEST(CliBatch, SolvesRowsInOrderFromStdinOrAFile) {
    // CR LF in, a quoted header in capitals as a spreadsheet writes it, a byte order mark and
    // no final line break: all accepted.
    const std::string input =
        "\xEF\xBB\xBF\"Mode\",Lat,Lon,HEADING,length\r\n"
        "endpoint,42:07.173N,076:54.106W,240,3300\r\n"
        "center,\"42:07.037N\",\"076:54.423W\",\"240\",\"3300\"\r\n"
        "endpoint,42:07.173N,076:54.106W,240,3300";
    // The expected bytes end their rows with a bare line feed and use the output's own header,
    // although the input has CR LF and a header in mixed case. The last row, which lacks a line
    // break in the input, gets one.
    const std::string expected = kOutputHeader + kSampleRow + kSampleCentreRow + kSampleRow;

    const CliRun piped = runCli({"solve", "--batch", "-"}, input);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, expected);
    EXPECT_EQ(piped.err, "");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("rows.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(input.data(), static_cast<qint64>(input.size()));
    file.close();
    // The path is given as --batch=PATH here, while the piped run has the value as an argument of
    // its own, so both spellings are covered.
    const CliRun fromFile = runCli({"solve", "--batch=" + path});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, expected);
}

TEST(CliBatch, QuotedTextsComeBackQuotedAndUnchanged) {
    const std::string odd = "a,\"b\"\nc";  // a comma, quotes and a line break in one latitude text
    const CliRun run = runCli({"solve", "--batch", "-"}, "mode,lat,lon,heading,length\n" +
                                                             csvRow({"endpoint", odd, "076:54.106W", "240", "3300"}));
    const std::vector<std::vector<std::string>> rows = parseCsv(run.out);
    // Two rows, the header and one record: the line break inside the latitude must not split the
    // record.
    ASSERT_EQ(rows.size(), 2U) << run.out;
    EXPECT_EQ(rows[1][0], odd);
    // parseCsv shares its reader with the project, so the raw bytes are checked too: quotes around
    // the field, inner quotes doubled and the line break left as it is.
    EXPECT_TRUE(contains(run.out, "\"a,\"\"b\"\"\nc\"")) << run.out;
}

TEST(CliBatch, BadRowsGetTheirErrorAndTheBatchGoesOn) {
    std::string input = "mode,lat,lon,heading,length\n";
    std::vector<std::string> expectedMessages;
    std::vector<std::string> expectedGivenLat;
    // Adds the input row and what is expected of it together, which keeps the three in step. An
    // empty `message` means the row must solve; an empty `givenLat` means its echo is not checked.
    const auto addRow = [&](const std::string& row, const std::string& message, const std::string& givenLat) {
        input += row;
        expectedMessages.push_back(message);
        expectedGivenLat.push_back(givenLat);
    };
    // Each refused row is followed by the good sample row, so anything a failure left behind would
    // show in the next result.
    for (const EngineErrorCase& c : engineErrorCases()) {
        addRow(csvRow({c.mode, c.lat, c.lon, c.heading, c.length}), c.message, c.lat);
        addRow("endpoint,42:07.173N,076:54.106W,240,3300\n", "", "42:07.173N");
    }
    // An unknown mode does not say which point was given, so no latitude is expected in the
    // output. The next row shows that a batch also reads the spelling centre.
    addRow("middle,42:07.037N,076:54.423W,240,3300\n", "Mode: \"middle\" is not a mode", "");
    addRow("centre,42:07.037N,076:54.423W,240,3300\n", "", "42:07.037N");
    addRow("endpoint,42:07.173N,076:54.106W,240\n", "The row has 4 fields", "");
    // An empty line is a row: it is reported and counted, not skipped, so the output rows stay
    // level with the input rows.
    addRow("\n", "The row is empty", "");
    addRow("endpoint,\"42:07\"173N,076:54.106W,240,3300\n", "text follows the closing quote", "");
    addRow("center,42:07.037N,076:54.423W,240,3300\n", "", "42:07.037N");
    // Has to be the last row: a quote that is not closed takes in the rest of the input, and any
    // row added after it would vanish into this field.
    addRow("endpoint,\"42:07.173N,076:54.106W,240,3300\n", "not closed before the end of the input", "");

    const CliRun run = runCli({"solve", "--batch", "-"}, input);
    // One refused row is enough for status 1, even though the good rows are solved and printed.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    const std::vector<std::vector<std::string>> rows = parseCsv(run.out);
    // One more than the input's data rows, for the header. The test stops on a mismatch because
    // the loop below indexes by row.
    ASSERT_EQ(rows.size(), expectedMessages.size() + 1) << run.out;
    EXPECT_EQ(run.out.substr(0, kOutputHeader.size()), kOutputHeader);
    std::size_t failures = 0;
    for (std::size_t i = 0; i < expectedMessages.size(); ++i) {
        const std::vector<std::string>& row = rows[i + 1];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        ASSERT_EQ(row.size(), 11U);
        const std::string& error = row[10];
        if (expectedMessages[i].empty()) {
            EXPECT_EQ(error, "");
            EXPECT_NE(row[9], "");  // solved to the last whole second
        } else {
            ++failures;
            EXPECT_TRUE(contains(error, expectedMessages[i])) << error;
            // The blank after the number matters: without it, a search for row 1 would be
            // satisfied by row 10.
            EXPECT_TRUE(contains(run.err, "row " + std::to_string(i + 1) + " ")) << run.err;
            // The message goes to standard error as well, up to its first line break.
            EXPECT_TRUE(contains(run.err, expectedMessages[i])) << run.err;
        }
        if (!expectedGivenLat[i].empty()) {
            // An endpoint row echoes its latitude in column 0 and a centre row in column 2; either
            // will do here, so the mode need not be recorded.
            EXPECT_TRUE(row[0] == expectedGivenLat[i] || row[2] == expectedGivenLat[i]);
        }
    }
    // With the present tables there are 18 refusals, each followed by a good row, and 7 rows added
    // by hand, 5 of them bad: the summary reads 23 of 43 rows.
    EXPECT_TRUE(
        contains(run.err, std::to_string(failures) + " of " + std::to_string(expectedMessages.size()) + " rows"))
        << run.err;
    // Every good row is the sample line solved from scratch, whatever failed before it.
    EXPECT_TRUE(contains(run.out, kSampleRow));
}

// The rows are solved on several threads: the output and the messages are the same bytes in
// the same order whatever the number, for good rows, failing rows, malformed and empty rows,
// a row of almost 1 MiB that solves and a longer one that is refused, across many chunks.
TEST(CliBatch, JobsGiveTheSameBytes) {
    std::string input = "mode,lat,lon,heading,length\n";
    for (int i = 0; i < 3000; ++i) {
        const std::string heading = std::to_string(i % 360);
        // The two long rows are tested first because 1500 and 2500 would otherwise fall through to
        // the ordinary row. This one has 1048512 blanks and 40 other characters, 1048552 in all,
        // 24 short of 1 MiB.
        if (i == 1500) {
            // Blanks before the latitude are read past: this row solves.
            input += "endpoint," + std::string((1 << 20) - 64, ' ') + "42:07.173N,076:54.106W,240,3300\n";
        } else if (i == 2500) {
            // The blanks alone, 1048577 of them, already exceed 1 MiB.
            input += "endpoint," + std::string((1 << 20) + 1, ' ') + "42:07.173N,076:54.106W,240,3300\n";
        } else if (i % 10 == 3) {
            input += "endpoint,42:07.173N,076:54.106W," + heading + ",abc\n";
        } else if (i % 10 == 7) {
            input += "endpoint,\"42:07\"173N,076:54.106W,240,3300\n";
        } else if (i % 250 == 5) {
            // Comes up at 5, 255, 505 and so on, all ending in 5, so the tests for 3 and 7 above
            // do not take any of these rows.
            input += "\n";
        } else {
            input +=
                (i % 2 == 0 ? "endpoint,42:07.173N,076:54.106W," : "center,42 07 10.4 S,5.5,") + heading + ",3300\n";
        }
    }
    input += "endpoint,\"42:07.173N,076:54.106W,240,3300\n";  // a quote never closed ends the input

    // The run with one thread is the reference. It is checked for itself first, since equal
    // outputs would prove little if they were equally wrong.
    const CliRun one = runCli({"solve", "--batch", "-", "--jobs", "1"}, input);
    EXPECT_EQ(one.status, 1);
    const std::vector<std::vector<std::string>> rows = parseCsv(one.out);
    // The header, the 3000 rows of the loop and the one with the open quote.
    ASSERT_EQ(rows.size(), 3002U);
    // rows[0] is the header, so the row made at i = 1500 is rows[1501], and the one made at i =
    // 2500 is rows[2501].
    EXPECT_EQ(rows[1501][10], "");
    EXPECT_EQ(rows[1501][0], "42:07.173N");
    // The refusal names the limit, 1048576, which is 1 << 20.
    EXPECT_TRUE(contains(rows[2501][10], "1048576")) << rows[2501][10];
    EXPECT_TRUE(contains(one.err, "row 4 (line 5): ")) << one.err.substr(0, 400);
    EXPECT_TRUE(contains(one.err, "row 3001 (line 3002): ")) << one.err.substr(one.err.size() - 400);
    for (const char* jobs : {"2", "7"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const CliRun many = runCli({"solve", "--batch", "-", "--jobs", jobs}, input);
        EXPECT_EQ(many.status, one.status);
        // Compared inside EXPECT_TRUE so that a mismatch reports false and does not print outputs
        // that run to more than a megabyte.
        EXPECT_TRUE(many.out == one.out);
        EXPECT_TRUE(many.err == one.err);
    }
    // Without --jobs, every core the process may use: the same bytes again.
    const CliRun all = runCli({"solve", "--batch", "-"}, input);
    EXPECT_TRUE(all.out == one.out);
    EXPECT_TRUE(all.err == one.err);
    // Both streams into one (2>&1): the rows and the messages are interleaved alike too.
    const auto merged = [&](const char* jobs) {
        // The last argument merges the streams, so `out` holds rows and messages in the order in
        // which they arrived in the one pipe.
        return runCli({"solve", "--batch", "-", "--jobs", jobs}, input, QProcessEnvironment::systemEnvironment(), true)
            .out;
    };
    const std::string oneMerged = merged("1");
    // The lengths add up, so merging neither loses nor adds a byte. Just the order is left to
    // compare, which the loop below does.
    EXPECT_EQ(oneMerged.size(), one.out.size() + one.err.size());
    for (const char* jobs : {"2", "7"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs + ", merged");
        EXPECT_TRUE(merged(jobs) == oneMerged);
    }
}

}  // namespace
