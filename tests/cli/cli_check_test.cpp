// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli check end to end: its JSON, CSV and text reports of the made-up logs in
// tests/flight/logs, folders and standard input, the same output for every --jobs, a
// contest file's line judged as the same line typed, and the exit statuses.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "tests/cli/cli_run.h"

namespace {

// Runs the check command on recorded logs and compares its exit status, error text and reports
// with values known for those flights. Tests build their arguments from one shared finish line,
// add options and log paths, and hand them to runCli; JSON output is then parsed and looked up by
// key. Status 1 stands for a value or file that was refused, even when other logs were reported,
// and 2 for options that do not fit together. Tests that need folders or output files make them in
// a temporary directory of their own.
const QStringList kSampleLine{"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"};
// The macro has to be a string literal set by the build, since QStringLiteral takes nothing else.
const QString kLogs = QStringLiteral(VANTOREL_FLIGHT_LOGS);

QString log(const char* name) { return kLogs + "/" + name; }

// Output that does not parse is recorded as a failure and gives an empty object, so the caller's
// lookups then fail as comparisons and do not crash.
const QJsonObject json(const CliRun& run) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return document.object();
}

// EXPECT and not ASSERT, because a fatal assertion returns without a value and so works only in
// void functions.
std::string readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

TEST(CheckCommand, JsonListsEveryCrossingAndTheOneThatCounts) {
    // The direction 330 is square to the line's heading: 240 + 90. Base and tops span the window,
    // 1500 to 3000 ft, that each crossing's height is sorted into below.
    const CliRun r = runCli(QStringList{"check"} + kSampleLine +
                            QStringList{"--direction", "330", "--base", "1500", "--tops", "3000", "--format", "json",
                                        log("sample-finish.igc")});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject out = json(r);
    EXPECT_EQ(out["line"]["judged"].toString(), "published");
    // From 076:54.106W, 3300 ft on heading 240 goes about 0.63 minutes of longitude west, to 54.74
    // minutes, which is 54 minutes 44.4 seconds; the nearest whole second is 44.
    EXPECT_EQ(out["line"]["nearest2_lon"].toString(), "W0765444");
    const QJsonArray flights = out["flights"].toArray();
    ASSERT_EQ(flights.size(), 1);
    const QJsonObject f = flights[0].toObject();
    EXPECT_EQ(f["error"].toString(), "");
    EXPECT_EQ(f["date"].toString(), "2026-06-18");
    EXPECT_EQ(f["pilot"].toString(), "Eve Inventa");
    EXPECT_EQ(f["competition_id"].toString(), "EV");
    EXPECT_EQ(f["glider_type"].toString(), "Kite 15");
    EXPECT_EQ(f["fixes"].toInt(), 370);
    const QJsonArray crossings = f["crossings"].toArray();
    // Fatal, because the loop and the lookups below index four crossings.
    ASSERT_EQ(crossings.size(), 4);
    const char* directions[] = {"against", "with", "against", "with"};
    const char* windows[] = {"inside", "above", "below", "below"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject c = crossings[i].toObject();
        EXPECT_EQ(c["direction"].toString(), directions[i]);
        EXPECT_EQ(c["window"].toString(), windows[i]);
        EXPECT_EQ(c["gap_s"].toInt(), 4);
        EXPECT_EQ(c["day"].toInt(), 0);
        // Without --altitude, the height that is judged is the GNSS altitude as logged.
        EXPECT_EQ(c["height_ft"].toDouble(), c["gnss_alt_ft"].toDouble());
        // Crossed within 50 ft of the middle, a 3300 ft line leaves about 1600 ft to the nearer
        // end, so the floor of 1500 on the next line has some room.
        EXPECT_LT(std::abs(c["along_ft"].toDouble()), 50.0);
        EXPECT_GT(c["end_margin_ft"].toDouble(), 1500.0);
    }
    EXPECT_EQ(crossings[1]["time"].toString(), "12:14:13.40");
    // Seconds since midnight: 12 x 3600 + 14 x 60 + 13.40 = 44053.40. The crossing falls 1.40 s
    // after the fix before it, inside the gap of 4 s.
    EXPECT_EQ(crossings[1]["seconds"].toDouble(), 44053.40);
    EXPECT_EQ(crossings[1]["fix_before"].toString(), "12:14:12");
    // An index from 0, so 1 is the second crossing. It counts although its window is "above": the
    // direction picks the crossing, and the height is reported beside it.
    EXPECT_EQ(f["counts"].toInt(), 1);
    EXPECT_EQ(f["why"].toString(),
              "the first crossing with the direction (330 degrees true) after the log's first fix");
}

TEST(CheckCommand, TaskGivesTheDirectionAndWhereToLook) {
    // The declared last leg runs from the turn point 5 km south-east of the line to the finish
    // on it: course 330. The closest approach to the turn point lies between crossings 1 and 2.
    const CliRun r =
        runCli(QStringList{"check"} + kSampleLine +
               QStringList{"--direction", "task", "--after", "task", "--format", "json", log("sample-finish.igc")});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject f = json(r)["flights"].toArray().at(0).toObject();
    // No number is given for the direction here, yet the crossings must come out as they do with
    // 330.
    EXPECT_EQ(f["crossings"].toArray().at(0)["direction"].toString(), "against");
    EXPECT_EQ(f["crossings"].toArray().at(1)["direction"].toString(), "with");
    // Index 1 is crossing 2 in the comment above, which counts from one. The same crossing counts
    // without --after, so the reason checked next is what shows that the turn point was used.
    EXPECT_EQ(f["counts"].toInt(), 1) << f["why"].toString().toStdString();
    EXPECT_TRUE(f["why"].toString().contains("after the closest approach to the last turn point (TURN ONE)"));
}

TEST(CheckCommand, PressureAltitudeCorrectedToTheField) {
    // At rest at 250 m on the standard atmosphere before take-off; 900 m at crossing 2.
    const CliRun r = runCli(QStringList{"check"} + kSampleLine +
                            QStringList{"--direction", "330", "--altitude", "pressure", "--field-elevation", "100 m",
                                        "--format", "json", log("sample-finish.igc")});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject c = json(r)["flights"].toArray().at(0)["crossings"].toArray().at(1).toObject();
    // 900 m is 2952.7 ft. The short factor 3.2808 is off by about 0.036 ft at this height, and the
    // tolerance covers that.
    EXPECT_NEAR(c["pressure_alt_ft"].toDouble(), 900 * 3.2808, 0.06);
    // The height is the rise above the reading at rest plus the field's elevation: 900 - 250 + 100
    // = 750 m, about 2460.6 ft.
    EXPECT_NEAR(c["height_ft"].toDouble(), (900 - 250 + 100) * 3.2808, 0.06);
}

TEST(CheckCommand, CsvRowPerFlightAndTextForAPerson) {
    // One log of the three is empty. It costs the run its status 0 but not the rows of the other
    // two.
    const CliRun csv = runCli(QStringList{"check"} + kSampleLine +
                              QStringList{"--direction", "330", "--base", "1500", "--format", "csv", log("no-gnss.igc"),
                                          log("midnight.igc"), log("empty.igc")});
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.err, "vantorel-cli: Flight log \"" + log("empty.igc").toStdString() +
                           "\": the file is empty; give the recorder's IGC file.\n");
    const std::string header =
        "file,pilot,competition_id,date,time,direction,height_ft,window,along_ft,end_margin_ft,gap_s,crossings,error\n";
    ASSERT_TRUE(csv.out.starts_with(header)) << csv.out;
    // Without a GNSS altitude there is no height to judge, so height_ft and window stay empty
    // while the crossing's time and direction are still given.
    EXPECT_TRUE(contains(csv.out, log("no-gnss.igc").toStdString() + ",Gil Nemo,GN,2026-06-18,13:01:06.94,with,,,"));
    // The date is that of the flight, the last day of the year, though the crossing comes 15
    // seconds into the next one; the text report below marks that with "day +1".
    EXPECT_TRUE(contains(csv.out, log("midnight.igc").toStdString() + ",Fen Fabula,FF,2026-12-31,00:00:15.21,with,"));
    // A log that cannot be read keeps its row: 12 commas after the name put the message in the
    // last of the 13 columns, quoted, with its own quotes doubled.
    EXPECT_TRUE(contains(csv.out, log("empty.igc").toStdString() + ",,,,,,,,,,,,\"Flight log \"\""));

    // No --format, so this also checks that text is the default.
    const CliRun text = runCli(QStringList{"check"} + kSampleLine +
                               QStringList{"--direction", "330", log("midnight.igc"), log("no-gnss.igc")});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(contains(text.out, "00:00:15.21 UTC (day +1), with the direction")) << text.out;
    EXPECT_TRUE(contains(text.out, "note: the clock passed midnight UTC")) << text.out;
    EXPECT_TRUE(contains(text.out, "note: no GNSS altitude in this log: use --altitude pressure")) << text.out;

    // A line 10 NM north: never crossed.
    const CliRun far = runCli({"check", "--lat", "42:17.173N", "--lon", "076:54.106W", "--heading", "240", "--length",
                               "3300", "--direction", "330", log("no-gnss.igc")});
    EXPECT_EQ(far.status, 0);
    EXPECT_TRUE(contains(far.out, "no crossing of the line; closest approach ")) << far.out;
    EXPECT_TRUE(contains(far.out, " ft south of the centre at 13:02:12")) << far.out;
    EXPECT_TRUE(contains(far.out, "none counts: no crossing with the direction (330 degrees true)")) << far.out;
}

TEST(CheckCommand, FoldersAndStandardInputTheSameForEveryJobs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The endings differ in letter case because a folder search has to find them all, while d.txt
    // and the folder named e.igc must be passed over. The copy of b comes before that of a, so the
    // order expected below does not follow the order of copying.
    ASSERT_TRUE(QFile::copy(log("sample-finish.igc"), dir.filePath("b.IGC")));
    ASSERT_TRUE(QFile::copy(log("midnight.igc"), dir.filePath("a.igc")));
    ASSERT_TRUE(QFile::copy(log("quirks.igc"), dir.filePath("c.Igc")));
    ASSERT_TRUE(QFile::copy(log("no-gnss.igc"), dir.filePath("d.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("e.igc"));
    const QStringList args = QStringList{"check"} + kSampleLine + QStringList{"--direction", "330", "--format", "csv"};
    // One job gives the output that the runs with more jobs are compared with.
    const CliRun one = runCli(args + QStringList{"--jobs", "1", dir.path(), "-"}, readAll(log("no-gnss.igc")));
    ASSERT_EQ(one.status, 0) << one.err;
    const std::string d = dir.path().toStdString();
    std::vector<std::string> files;
    // Starts after the header and takes each row up to its first comma. The last row has to end in
    // a line break: only then does the position reach the size and stop the loop. Paths must hold
    // no comma, or they would be quoted and cut short.
    for (std::size_t at = one.out.find('\n') + 1; at < one.out.size(); at = one.out.find('\n', at) + 1) {
        files.push_back(one.out.substr(at, one.out.find(',', at) - at));
    }
    // The folder's logs come sorted by name, and standard input keeps its place after the folder
    // and is shown as "-".
    EXPECT_EQ(files, (std::vector<std::string>{d + "/a.igc", d + "/b.IGC", d + "/c.Igc", "-"}));
    // 16 is more than the four inputs there are, so some jobs have nothing to do.
    for (const char* jobs : {"2", "3", "16"}) {
        const CliRun many = runCli(args + QStringList{"--jobs", jobs, dir.path(), "-"}, readAll(log("no-gnss.igc")));
        EXPECT_EQ(many.out, one.out) << jobs;
    }
}

// A contest's airspace file, exported with export --batch: its FINISH line judged as the same
// line typed, and its heights used unless given.
TEST(CheckCommand, LineFileGivesTheSameCrossingsAsTheLineTyped) {
    const std::string csv =
        "name,mode,lat,lon,heading,length,base,tops\n"
        "START,endpoint,42:20.000N,076:40.000W,200,5000,2000,6000\n"
        "FINISH,endpoint,42:07.173N,076:54.106W,240,3300,1500,3000\n";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Shared by both ways to give the line, so the line and its heights are all that can differ.
    const QStringList flags{"--direction", "330", "--format", "json", log("sample-finish.igc"), log("quirks.igc")};
    const CliRun typed =
        runCli(QStringList{"check"} + kSampleLine + QStringList{"--base", "1500", "--tops", "3000"} + flags);
    ASSERT_EQ(typed.status, 0) << typed.err;
    for (const char* format : {"tnp", "openair"}) {
        SCOPED_TRACE(format);
        // A path for each format, so the second export does not meet the file of the first.
        const QString path = dir.filePath(QString("contest.") + format);
        const CliRun batch = runCli({"export", "--batch", "-", "--format", format, "--output", path}, csv);
        ASSERT_EQ(batch.status, 0) << batch.err;
        const CliRun fromFile = runCli(QStringList{"check", "--line-file", path, "--title", "FINISH"} + flags);
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        // The whole array is compared, which covers every crossing, its window and the reason, and
        // so shows that base and tops were read from the file.
        EXPECT_EQ(json(fromFile)["flights"], json(typed)["flights"]);
        EXPECT_EQ(json(fromFile)["line"]["title"].toString(), "FINISH");
        EXPECT_EQ(json(fromFile)["line"]["nearest1_lat"], json(typed)["line"]["nearest1_lat"]);

        // With two lines in the file there is no default: the run is refused, and the message
        // lists the names to choose from.
        const CliRun noTitle = runCli(QStringList{"check", "--line-file", path} + flags);
        EXPECT_EQ(noTitle.status, 1);
        EXPECT_TRUE(
            contains(noTitle.err, "it holds 2 lines (\"START\", \"FINISH\"); name the one to judge with --title."))
            << noTitle.err;
        // --tops given: the file's TOPS= gives way.
        const CliRun tops =
            runCli(QStringList{"check", "--line-file", path, "--title", "FINISH", "--tops", "4000"} + flags);
        // Crossing index 1 is above the window with the file's 3000 ft and inside it with 4000.
        EXPECT_EQ(json(tops)["flights"][0]["crossings"][1]["window"].toString(), "inside");
    }
}

TEST(CheckCommand, ExitStatuses) {
    struct Row {
        QStringList args;
        int status;
        const char* message;
    };
    const QString finish = log("sample-finish.igc");
    // Status 1 goes with a value that is read and refused or a file that cannot be used, 2 with an
    // option that is unknown, missing or out of place. So --width 100 gives 1 with --picture, but
    // --width 600 gives 2 without it. Direction 68 is refused because the line also runs the other
    // way, on 60, and 8 degrees is less than 10.
    const Row rows[] = {
        {kSampleLine + QStringList{finish}, 0, ""},
        {kSampleLine + QStringList{"--direction", "240", finish}, 1,
         "lies within 10 degrees of the line's own heading"},
        {kSampleLine + QStringList{"--direction", "68", finish}, 1, "within 10 degrees"},
        {kSampleLine + QStringList{"--direction", "240M", finish}, 1, "vantorel-cli: Direction: \"240M\""},
        {kSampleLine + QStringList{"--altitude", "pressure", finish}, 1, "give the take-off field's elevation"},
        {kSampleLine + QStringList{"--after", "25:00:00", finish}, 1, "is neither a UTC time nor task"},
        {kSampleLine + QStringList{"--kind", "landing", finish}, 1,
         "vantorel-cli: Kind: \"landing\" is not a kind; write finish or start.\n"},
        {kSampleLine + QStringList{"--altitude", "baro", finish}, 1, "Altitude: \"baro\" is not an altitude"},
        {kSampleLine + QStringList{"--judge", "both", finish}, 1, "Line judged: \"both\" is not a line to judge"},
        {kSampleLine + QStringList{"--field-elevation", "800", finish}, 2, "--field-elevation is for --altitude"},
        {kSampleLine + QStringList{"--base", "0", finish}, 1,
         "vantorel-cli: Minimum finish height: \"0\" reads as 0 feet"},
        {kSampleLine + QStringList{log("empty.igc"), finish}, 1, "the file is empty"},
        {kSampleLine + QStringList{"--nonsense", finish}, 2, "unknown option --nonsense"},
        {kSampleLine, 2, "needs at least one flight log"},
        {kSampleLine + QStringList{"--before", "10:00:00", finish}, 2, "--before bounds a start"},
        {kSampleLine + QStringList{"--line-file", finish, finish}, 2, "cannot go with it"},
        {QStringList{"--line-file", finish, "--judge", "computed", finish}, 2, "--judge computed cannot go with"},
        {QStringList{"--line-file", finish, finish}, 1, "neither a keyword airspace file nor an OpenAir file"},
        {kSampleLine + QStringList{"--jobs", "0", finish}, 1, "Threads: \"0\" is not a number of threads"},
        {kSampleLine + QStringList{"--format", "xml", finish}, 2, "--format is text, csv or json"},
        {kSampleLine + QStringList{"--picture", "day.pdf", finish}, 2, "--picture PATH ends in .svg or .png"},
        {kSampleLine + QStringList{"--width", "600", finish}, 2, "--width is for --picture"},
        {kSampleLine + QStringList{"--picture", "day.png", "--width", "100", finish}, 1,
         "vantorel-cli: Picture width: \"100\" is not a width"},
        {kSampleLine + QStringList{"--picture", "/nonexistent-folder/day.svg", finish}, 1,
         "vantorel-cli: Could not write "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const CliRun r = runCli(QStringList{"check"} + row.args);
        EXPECT_EQ(r.status, row.status) << r.err;
        EXPECT_TRUE(contains(r.err, row.message)) << r.err;
    }
}

// --picture: the SVG (its crossings labelled with the times the JSON gives) and the PNG at
// --width, with the logs that could not be read still reported.
TEST(CheckCommand, DrawsThePicture) {
    QTemporaryDir dir;
    const QString svg = dir.filePath("day.svg");
    // The ending is in capitals, so the choice of PNG must not depend on letter case.
    const QString png = dir.filePath("day.PNG");
    const QStringList logs{log("sample-finish.igc"), log("midnight.igc"), log("empty.igc")};
    const CliRun r = runCli(QStringList{"check"} + kSampleLine +
                            QStringList{"--direction", "330", "--format", "json", "--picture", svg} + logs);
    EXPECT_EQ(r.status, 1) << r.err;  // the empty log
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The times are taken from the JSON of the same run and looked for between ">" and "<", so a
    // label has to be exactly the time, with nothing before or after it.
    for (const QJsonValue crossing : json(r)["flights"][0]["crossings"].toArray()) {
        EXPECT_TRUE(bytes.contains(">" + crossing["time"].toString().toUtf8() + "<"))
            << crossing["time"].toString().toStdString();
    }
    EXPECT_TRUE(bytes.contains(">empty.igc: not read<"));
    EXPECT_TRUE(bytes.contains(">EV: "));

    // No --direction here: the picture must be drawn even when no crossing counts.
    const CliRun p =
        runCli(QStringList{"check"} + kSampleLine + QStringList{"--picture", png, "--width", "640"} + logs);
    EXPECT_EQ(p.status, 1) << p.err;
    // The PNG's width, from its header (IHDR, big-endian at byte 16); the picture tests paint it.
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // 4 of width and 4 of height.
    const QByteArray head = pngFile.read(24);
    ASSERT_EQ(head.size(), 24);
    EXPECT_TRUE(head.startsWith("\x89PNG"));
    // A char may be signed, and a byte above 127 would then spread its sign over the higher bits.
    // 640 needs this: its bytes are 0, 0, 2 and 128, and 2 x 256 + 128 = 640.
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 640);
}

TEST(CheckCommand, ComputedEndpointsAreJudgedOnRequest) {
    const CliRun r = runCli(QStringList{"check"} + kSampleLine +
                            QStringList{"--judge", "computed", "--format", "json", log("sample-finish.igc")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json(r)["line"]["judged"].toString(), "computed");
    EXPECT_EQ(json(r)["flights"][0]["crossings"].toArray().size(), 4);
    // Null and not an index: 0 would name the first crossing.
    EXPECT_TRUE(json(r)["flights"][0]["counts"].isNull());
    EXPECT_EQ(json(r)["flights"][0]["why"].toString(),
              "no --direction given, so no crossing counts: every crossing is listed");
}

}  // namespace
