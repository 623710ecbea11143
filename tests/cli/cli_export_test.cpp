// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli export run end to end: every format, the heights as the window reads
// them, and files written whole or not at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "tests/cli/cli_run.h"

namespace {

// Runs the export command through runCli and checks its exit status, standard output and standard
// error, or the file it was told to write. Tests start from the argument list below, where each
// option and its value are separate entries, and withArgs makes a changed copy of it, so no test
// alters what another one sees. As the tests expect it, status 0 means the export was written, 1
// that a value or the output file was refused, and 2 that the command line itself was wrong. Tests
// that write files use a temporary folder of their own, so they can run in any order.
const QStringList kSampleExport{"export",   "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240",
                                "--length", "3300",  "--base",     "1500",  "--tops",      "3000"};

// The exact bytes for the sample line, CR LF included. The width is 3300 / 5280 = 0.625 miles. The
// POINT seconds are rounded towards the other endpoint, not to the nearest: endpoint 1's longitude
// 54.106' is 54' 6.36" and becomes 07, while endpoint 2's latitude 06.902' is 6' 54.12" and
// becomes 55.
const std::string kSampleFile =
    "INCLUDE = YES\r\n"
    "TYPE=CTA/CTR\r\n"
    "#\r\n"
    "TITLE=VANTOREL\r\n"
    "#     IS CENTERED ON 42:07.037N 076:54.423W\r\n"
    "#     Endpoint 1 is 42:07.173N 076:54.106W\r\n"
    "#     Endpoint 2 is 42:06.902N 076:54.740W\r\n"
    "#     IS 0.625 MILES WIDE\r\n"
    "#     AND HAS AN END TO END BEARING OF 240 DEGREES TRUE\r\n"
    "#     THE APPROXIMATE ENDPOINTS ARE BELOW\r\n"
    "#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS\r\n"
    "#\r\n"
    "BASE=1500\r\n"
    "TOPS=3000\r\n"
    "POINT=N420710 W0765407\r\n"
    "POINT=N420655 W0765444\r\n"
    "End\r\n";

// Takes the argument list by value, so the caller's list stays as it was. An option the sample
// does not have, such as --format, is simply added at the end.
QStringList withArgs(QStringList args, const QStringList& more) {
    // A later --opt=VALUE replaces the sample's value of that option.
    for (const QString& extra : more) {
        // Without a '=' the section is the whole text, so a pair such as "--output" and its path
        // passes through unchanged. indexOf matches whole entries, so it finds the sample's
        // "--base" but not an earlier "--base=500 m".
        const QString option = extra.section('=', 0, 0);
        const qsizetype at = args.indexOf(option);
        if (extra.contains('=') && at >= 0) {
            // Removes the option and the value after it. With only "--base" gone, its "1500" would
            // stay behind as a stray argument, and a stray argument makes the command exit 2.
            args.remove(at, 2);
        }
        args << extra;
    }
    return args;
}

std::string readAll(const QString& path) {
    // Opened without the Text flag, so CR LF reaches the comparison unchanged on every platform. A
    // file that cannot be opened yields a marker text that matches no expected file, so the
    // comparison fails visibly instead of passing on two empty strings.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
}

TEST(CliExport, KeywordFileOfTheSampleLine) {
    // No --format is given here, while the centre run below names tnp and expects the same text
    // but for one digit, so this also pins tnp as the default format.
    const CliRun run = runCli(kSampleExport);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kSampleFile);
    EXPECT_EQ(run.err, "");
    // From the centre the same file results, but for endpoint 2's last digit.
    const CliRun centre =
        runCli({"export", "--mode", "center", "--lat", "42:07.037N", "--lon", "076:54.423W", "--heading", "240",
                "--length", "3300", "--base", "1500", "--tops", "3000", "--format", "tnp"});
    EXPECT_EQ(centre.status, 0);
    std::string expected = kSampleFile;
    // Both texts are 10 characters long, so nothing else in the file shifts. If the sample no
    // longer held this latitude, find would return npos and replace would throw rather than leave
    // the expectation unchanged.
    expected.replace(expected.find("42:06.902N"), 10, "42:06.901N");
    EXPECT_EQ(centre.out, expected);
}

TEST(CliExport, NumberTextsHaveAFullStopInEveryLocale) {
    // A decimal comma is read in every locale; every file writes its numbers with a full stop,
    // since its readers take a comma for the end of the number (BASE=1640,4 is read as 4 ft).
    const QStringList heights{"--base=500 m", "--tops=3000", "--length=3300,5"};
    const struct {
        const char* format;
        const char* meant;  // a number the file must hold as meant, or none for a picture
    } formats[] = {
        {"tnp", "BASE=1640.4\r\n"},
        {"openair", "AL 1640.4ft AMSL"},
        {"geojson", "\"base_ft_msl\": 1640.4"},
        {"kml", "from 1640.4 ft"},
        {"gpx", "from 1640.4 ft"},
        {"cup", "from 1640.4 ft"},
        {"svg", nullptr},
        {"png", nullptr},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        std::string inC;
        // C has to stay first: its output becomes the reference that the other locales are
        // compared with.
        for (const char* locale : {"C", "de_DE.UTF-8", "ps_AF.UTF-8"}) {
            SCOPED_TRACE(locale);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // LC_ALL overrides LANG and the separate LC_ variables, so a setting inherited from
            // the machine running the tests cannot change the locale under test.
            environment.insert("LC_ALL", locale);
            environment.insert("LANG", locale);
            const CliRun run = runCli(
                withArgs(kSampleExport, QStringList(heights) << QString("--format=%1").arg(f.format)), {}, environment);
            ASSERT_EQ(run.status, 0) << run.err;
            if (f.meant != nullptr) {
                EXPECT_TRUE(contains(run.out, f.meant)) << run.out;
                EXPECT_FALSE(contains(run.out, "1640,4")) << run.out;
            }
            if (inC.empty()) {
                inC = run.out;
            }
            // Compares with == inside EXPECT_TRUE so that a mismatch in a png does not print the
            // picture's bytes. For svg and png this equality is the only check on the content.
            EXPECT_TRUE(run.out == inC) << "differs from the C locale's file";
        }
        if (std::string(f.format) == "tnp") {
            // 3300.5 / 5280 to fifteen significant digits, which shows that the fraction after the
            // comma was used and not cut off.
            EXPECT_TRUE(contains(inC, "#     IS 0.625094696969697 MILES WIDE\r\n")) << inC;
        }
    }
}

TEST(CliExport, HeightsAreReadAsTheWindowReadsThem) {
    const struct {
        const char* what;
        QStringList args;
        // Text that must occur in the output, with its line end, so that TOPS=2 cannot match
        // TOPS=2.5. The last case uses this field for the width line instead of a BASE line.
        const char* baseLine;
        const char* topsLine;
    } cases[] = {
        {"fraction of a foot", {"--base=0.4", "--tops=2.5"}, "BASE=0.4\r\n", "TOPS=2\r\n"},
        {"half rounds to even", {"--base=2.5", "--tops=3.5"}, "BASE=2.5\r\n", "TOPS=4\r\n"},
        {"metres and kilometres", {"--base=500 m", "--tops=1 km"}, "BASE=1640.4\r\n", "TOPS=3281\r\n"},
        {"equal heights", {"--base=1500", "--tops=1500"}, "BASE=1500\r\n", "TOPS=1500\r\n"},
        {"feet and MSL", {"--base=1500 ft MSL", "--tops=3000 ft"}, "BASE=1500\r\n", "TOPS=3000\r\n"},
        {"negative heights", {"--base=-200", "--tops=-100"}, "BASE=-200\r\n", "TOPS=-100\r\n"},
        {"fifteen digits", {"--length=1000"}, "#     IS 0.189393939393939 MILES WIDE\r\n", "TOPS=3000\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runCli(withArgs(kSampleExport, c.args));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(contains(run.out, c.baseLine)) << run.out;
        EXPECT_TRUE(contains(run.out, c.topsLine)) << run.out;
    }
}

TEST(CliExport, OpenAirAndGeoJson) {
    const CliRun openAir = runCli(withArgs(kSampleExport, {"--format=openair"}));
    ASSERT_EQ(openAir.status, 0) << openAir.err;
    // The DP points are the same rounded seconds as the POINT lines of the sample file. Without a
    // corridor the shape goes to endpoint 2 and back, so the first point appears again at the end.
    EXPECT_TRUE(contains(openAir.out,
                         "AC UNC\r\nAY CTR\r\nAN VANTOREL\r\nAL 1500ft AMSL\r\nAH 3000ft AMSL\r\n"
                         "DP 42:07:10 N 076:54:07 W\r\nDP 42:06:55 N 076:54:44 W\r\nDP 42:07:10 N 076:54:07 W\r\n"))
        << openAir.out;

    const CliRun geo = runCli(withArgs(kSampleExport, {"--format=geojson"}));
    ASSERT_EQ(geo.status, 0) << geo.err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(geo.out));
    const QJsonArray features = doc["features"].toArray();
    ASSERT_EQ(features.size(), 4);
    const QJsonArray line = features[0]["geometry"]["coordinates"].toArray();
    // GeoJSON puts longitude before latitude, and west is negative. The expected value comes from
    // the rounded 54' 44", about -76.912222; the unrounded 54.740' would give -76.912333 and fail
    // the tolerance.
    EXPECT_NEAR(line[1][0].toDouble(), -(76 + 54 / 60.0 + 44 / 3600.0), 1e-6);  // six decimals
    EXPECT_NEAR(line[1][1].toDouble(), 42 + 6 / 60.0 + 55 / 3600.0, 1e-6);
}

// The command line writes, for the sample line, the files that the export tests expect.
TEST(CliExport, EveryFormatOfTheSampleLine) {
    const struct {
        QStringList args;
        const char* expected;
    } cases[] = {
        {{"--format=openair"}, "sample.openair"}, {{"--format=openair", "--corridor=100"}, "sample.corridor.openair"},
        {{"--format=geojson"}, "sample.geojson"}, {{"--format=kml"}, "sample.kml"},
        {{"--format=gpx"}, "sample.gpx"},         {{"--format=cup"}, "sample.cup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const CliRun run = runCli(withArgs(kSampleExport, c.args));
        ASSERT_EQ(run.status, 0) << run.err;
        // The directory is a string macro joined to the literal at compile time. The comparison is
        // byte for byte, so any change in a format's output needs its expected file changed too.
        EXPECT_EQ(run.out, readAll(QStringLiteral(VANTOREL_EXPECTED_DIR "/") + c.expected));
    }
}

TEST(CliExport, CorridorIsAPositiveWidthForOpenAirOnly) {
    const struct {
        QStringList args;
        int status;  // 2: the options cannot go together; 1: the width is refused
        const char* message;
    } cases[] = {
        {{"--format=geojson", "--corridor=100"}, 2, "--corridor is for --format openair only, not geojson"},
        {{"--corridor=100"}, 2, "--corridor is for --format openair only, not tnp"},
        {{"--format=openair", "--corridor=0"},
         1,
         "Corridor width: \"0\" is no width; give the total width in feet, more than 0 and at most 10000."},
        // The width is read as a length is: a positive number of feet, no grouping, no other unit.
        {{"--format=openair", "--corridor=-50"}, 1, "Corridor width: \"-50\" is negative"},
        {{"--format=openair", "--corridor=wide"},
         1,
         "Corridor width: \"wide\" does not begin with a number; type the corridor's total width in feet, such as "
         "100."},
        {{"--format=openair", "--corridor=1,000"}, 1, "Corridor width: \"1,000\" uses digit grouping; type 1000."},
        {{"--format=openair", "--corridor=30yd"},
         1,
         "Corridor width: \"30yd\": \"yd\" after the number is not a unit of length"},
        {{"--format=openair", "--corridor="},
         1,
         "Corridor width: give the corridor's total width in feet (100 is a good width)."},
        {{"--format=openair", "--corridor=20000"}, 1, "at most 10000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(withArgs(kSampleExport, c.args));
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // A width in feet with its unit is the same width.
    const CliRun plain = runCli(withArgs(kSampleExport, {"--format=openair", "--corridor=100"}));
    // The space belongs to the value: the argument is passed as one list entry, with no shell to
    // split it.
    const CliRun feet = runCli(withArgs(kSampleExport, {"--format=openair", "--corridor=100 ft"}));
    EXPECT_EQ(feet.status, 0) << feet.err;
    EXPECT_EQ(feet.out, plain.out);
    // In metres it is the same width as the feet it is read as.
    const CliRun metres = runCli(withArgs(kSampleExport, {"--format=openair", "--corridor=30 m"}));
    // 98.424 is 30 times 3.2808 feet to the metre. A different conversion factor could move the
    // corridor's corners and make the two files differ.
    const CliRun asFeet = runCli(withArgs(kSampleExport, {"--format=openair", "--corridor=98.424"}));
    EXPECT_EQ(metres.status, 0) << metres.err;
    EXPECT_EQ(metres.out, asFeet.out);

    // The same base of -200 is accepted for tnp in the heights test, so this refusal belongs to
    // the openair format and not to the reading of heights.
    const CliRun below = runCli(withArgs(kSampleExport, {"--format=openair", "--base=-200"}));
    EXPECT_EQ(below.status, 1);
    EXPECT_TRUE(contains(below.err, "lies below sea level")) << below.err;
}

TEST(CliExport, OutputFileIsWrittenWholeAndReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath("line.txt");
    // Writes a file with other tops first, so the second run has something to replace and a file
    // left untouched would fail the comparison.
    EXPECT_EQ(runCli(withArgs(kSampleExport, {"--output=" + path, "--tops=9999"})).status, 0);
    const CliRun run = runCli(withArgs(kSampleExport, {"--output", path}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readAll(path), kSampleFile);
    // The folder may hold only the finished file; a temporary file left beside it after the
    // replacement would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"line.txt"});
}

TEST(CliExport, OutputFailuresNameThePathAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.txt");
    ASSERT_EQ(runCli(withArgs(kSampleExport, {"--output=" + kept})).status, 0);
    // The folder itself stays writable, so on Unix a replacement by renaming could still succeed.
    // The command has to notice the file's own permission and refuse.
    QFile::setPermissions(kept, QFileDevice::ReadOwner);
    const QString missing = dir.filePath("no-such-folder/line.txt");
    const struct {
        const char* what;
        QString path;
        const char* reason;
    } cases[] = {
        {"missing folder", missing, ""},
        {"read-only file", kept, "read-only"},
        {"a folder", dir.path(), ""},
        {"full device", "/dev/full", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The base differs from the kept file's 1500, so if a failing run did overwrite that file,
        // the comparison after the loop would show it.
        const CliRun run = runCli(withArgs(kSampleExport, {"--output=" + c.path, "--base=2000"}));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, c.path.toStdString())) << run.err;
        EXPECT_TRUE(contains(run.err, c.reason)) << run.err;
    }
    EXPECT_EQ(readAll(kept), kSampleFile);
    EXPECT_FALSE(QFile::exists(missing));
    // Gives write permission back before the temporary folder is removed, since some platforms
    // refuse to delete a read-only file.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(CliExport, ValuesThatCannotBeWrittenExitOne) {
    const struct {
        const char* what;
        QStringList args;
        const char* message;
    } cases[] = {
        {"base reads as 0", {"--base=0"}, "Minimum finish height: \"0\" reads as 0 feet; give a height other than 0."},
        {"base without a number", {"--base=abc"}, "Minimum finish height: \"abc\" does not begin with a number"},
        {"grouped base", {"--base=1,500"}, "\"1,500\" uses digit grouping; type 1500"},
        {"tops above the ground",
         {"--tops=3000 AGL"},
         "Maximum finish height: \"3000 AGL\" is a height above the ground"},
        {"base as a flight level", {"--base=FL55"}, "is a flight level"},
        {"base in yards", {"--base=500yd"}, "\"yd\" after the number is not part of a height"},
        {"tops rounds to 0", {"--tops=0.4"}, "Maximum finish height: \"0.4\" rounds to 0 feet"},
        {"tops too high", {"--tops=40000"}, "-32768 to 32767"},
        {"length with another unit",
         {"--length=3300 yd"},
         "Line length: \"3300 yd\": \"yd\" after the number is not a unit"},
        {"line that cannot be solved", {"--lat="}, "Endpoint 1 latitude: the text is empty"},
        {"character that is no part of a position", {"--lat=42:07.173N\u20ac"}, "is not part of a latitude"},
        {"empty name", {"--name="}, "File name: the name is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runCli(withArgs(kSampleExport, c.args));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A maximum finish height below the minimum is an empty height window: refused in every
// format with both heights named, exit 1 and nothing written. Equal heights are written.
TEST(CliExport, MaximumBelowTheMinimumIsRefusedInEveryFormat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        QStringList heights;
        bool refused;
    } cases[] = {
        {"below", {"--base=3000", "--tops=1500"}, true},
        {"equal", {"--base=1500", "--tops=1500 ft"}, false},
        {"above", {"--base=1500", "--tops=3000"}, false},
    };
    for (const char* format : {"tnp", "openair", "geojson", "kml", "gpx", "cup", "svg", "png"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(format) + ", " + c.what);
            // Each format and case has its own file name, such as tnp-below, so the check that a
            // refused run left no file cannot be misled by an earlier run.
            const QString path = dir.filePath(QStringLiteral("%1-%2").arg(format, c.what));
            const CliRun run = runCli(withArgs(
                kSampleExport, c.heights + QStringList{QStringLiteral("--format=") + format, "--output=" + path}));
            EXPECT_EQ(run.out, "");
            if (c.refused) {
                EXPECT_EQ(run.status, 1);
                EXPECT_TRUE(contains(run.err,
                                     "vantorel-cli: Maximum finish height: \"1500\" lies below the minimum "
                                     "finish height, 3000 feet"))
                    << run.err;
                EXPECT_FALSE(QFile::exists(path));
            } else {
                EXPECT_EQ(run.status, 0) << run.err;
                // Only a non-empty file is asked for here; the content of the formats is compared
                // in the tests above.
                EXPECT_GT(QFileInfo(path).size(), 0);
            }
        }
    }
}

TEST(CliExport, WrongCommandLinesExitTwo) {
    const QStringList cases[] = {
        {"export", "--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300", "--tops",
         "3000"},
        withArgs(kSampleExport, {"--format=shp"}),
        withArgs(kSampleExport, {"--colour=red"}),
        withArgs(kSampleExport, {"--json"}),
        withArgs(kSampleExport, {"extra"}),
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2);
        // Nothing may reach standard output on an error, or a reader at the end of a pipe would
        // take it for an exported file.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
