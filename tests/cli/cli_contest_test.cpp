// SPDX-License-Identifier: GPL-3.0-or-later
// A contest's lines with vantorel-cli: each line's name (--title), several lines in one file
// (export --batch), and a line added to the contest's own airspace file (--into).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "tests/cli/cli_run.h"

namespace {

// Checks how a contest's lines are named, exported together and put into an airspace file that
// already exists. A small table of rows serves two purposes: it is written out as the CSV for a
// batch, and each row is exported alone, so the batch can be compared with the sum of its parts.
// Tests with files work in temporary directories and read the files back byte by byte. Refusals
// are checked for their message, their exit status and for leaving files and standard output as
// they were.
const QStringList kSampleLine{"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"};

// The rows of a contest: their names and line options, and the CSV that gives them.
struct Row {
    const char* name;
    QStringList line;
    const char* base;
    const char* tops;
};
// The rows differ in mode, units and place. The second lies 0.1 minutes from the 180th meridian,
// under 200 m, so a line of 1 km around that centre reaches across it. The third starts 0.2 NM
// north of the equator and runs 0.5 NM on heading 200, which ends south of it. Its name has
// quotes, which each format must carry in its own way.
const Row kRows[] = {
    {"Class A",
     {"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"},
     "1500",
     "3000"},
    {"Class B",
     {"--mode", "center", "--lat", "10:00.000N", "--lon", "179:59.900E", "--heading", "90", "--length", "1 km"},
     "500 m",
     "3000 ft"},
    {"Start \"West\"",
     {"--lat", "00:00.200N", "--lon", "010:00.000E", "--heading", "200", "--length", "0.5 NM"},
     "2000",
     "4500"},
};

// A CSV field in quotes, its quotes doubled.
std::string field(const QString& text) {
    QString quoted = text;
    // Start "West" has to become "Start ""West""", or the reader would end the field at the inner
    // quote.
    quoted.replace('"', QStringLiteral("\"\""));
    return ("\"" + quoted + "\"").toStdString();
}

// The header is a parameter so that a test can change its letter case; the rows below it stay the
// same.
std::string contestCsv(const char* header = "name,mode,lat,lon,heading,length,base,tops") {
    std::string csv = std::string(header) + "\n";
    for (const Row& r : kRows) {
        const bool centre = r.line.first() == "--mode";
        const QStringList& l = r.line;
        // --mode and its value push everything back by 2: the latitude is at index 1 in an
        // endpoint row and at 3 in a center row, with the other values 2, 4 and 6 after it.
        const int at = centre ? 2 : 0;
        csv += field(r.name) + "," + (centre ? "center" : "endpoint") + "," + field(l[at + 1]) + "," +
               field(l[at + 3]) + "," + field(l[at + 5]) + "," + field(l[at + 7]) + "," + field(r.base) + "," +
               field(r.tops) + "\n";
    }
    return csv;
}

std::string readAll(const QString& path) {
    QFile f(path);
    // The text for a file that cannot be opened equals no content expected here, so a missing file
    // fails the comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    // A fatal failure leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is closed, and its bytes flushed, when f goes out of scope, so the program started
    // next finds them all. Opening with WriteOnly has emptied any file that was there.
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The single export of a row, named.
std::string singleExport(const Row& r, const char* format) {
    const CliRun run = runCli(
        QStringList{"export", "--format", format, "--title", r.name, "--base", r.base, "--tops", r.tops} + r.line);
    // EXPECT, since a function that returns a value cannot use ASSERT.
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST(CliContest, ANameNamesTheLineInEveryFormat) {
    const struct {
        const char* format;
        const char* name;
        // Blanks around a name are dropped, so a name of blanks alone is refused as an empty one
        // is. Line breaks and tabs are refused, and the length limit shows in the gpx cases: 40
        // characters pass, 41 do not. The a with dots goes in as two bytes of UTF-8, C3 A4, and
        // comes out as the single byte E4.
        const char* holds;  // what the file then holds; nullptr: the name is refused
    } cases[] = {
        {"tnp", "Finish A", "TITLE=Finish A\r\n"},
        {"tnp", "  Finish A  ", "TITLE=Finish A\r\n"},
        {"tnp", "Zielline \xC3\xA4", "TITLE=Zielline \xE4\r\n"},  // 8-bit in the keyword file
        {"tnp", "Finish \xE2\x82\xAC", nullptr},                  // the euro sign is not 8-bit
        {"openair", "Finish A", "AN Finish A\r\n"},
        {"openair", "Finish \xE2\x82\xAC", nullptr},
        {"geojson", "Finish \xE2\x82\xAC", "\"name\": \"Finish \xE2\x82\xAC\""},  // UTF-8 carries it
        {"kml", "Finish & <A>", "<name>Finish &amp; &lt;A&gt; finish window</name>"},
        {"gpx", "Finish A", "<name>Finish A endpoint 1 whole second</name>"},
        {"cup", "Finish, \"A\"", "\"Finish, \"\"A\"\" center\",\"FAC\","},
        {"svg", "Finish A", "Finish A finish line"},
        {"tnp", "", nullptr},
        {"tnp", "   ", nullptr},
        {"tnp", "A line\nacross two", nullptr},
        {"kml", "Tab\there", nullptr},
        {"gpx", "1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890 finish line"},
        {"gpx", "12345678901234567890123456789012345678901", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.name);
        // The name is joined to its option with "=", so an empty or blank one still arrives as the
        // value of --title.
        const CliRun run = runCli(QStringList{"export", "--format", c.format, "--base", "1500", "--tops", "3000",
                                              "--title=" + QString::fromUtf8(c.name)} +
                                  kSampleLine);
        if (c.holds == nullptr) {
            EXPECT_EQ(run.status, 1);
            // A refused name must leave nothing on standard output that could be taken for a file.
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(contains(run.err, "vantorel-cli: Name of the line: the name")) << run.err;
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(contains(run.out, c.holds)) << run.out;
            // VANTOREL is the name of a line that was given none, so it must not turn up anywhere
            // once there is a name.
            EXPECT_FALSE(contains(run.out, "VANTOREL")) << run.out;
        }
    }
    // Without --title the bytes are those of the line nobody named.
    const CliRun plain = runCli(QStringList{"export", "--base", "1500", "--tops", "3000"} + kSampleLine);
    const CliRun named =
        runCli(QStringList{"export", "--base", "1500", "--tops", "3000", "--title", "VANTOREL"} + kSampleLine);
    EXPECT_EQ(plain.out, named.out);
    EXPECT_TRUE(contains(plain.out, "TITLE=VANTOREL\r\n"));
}

TEST(CliContest, EachBlockIsTheSingleExportOfItsRow) {
    for (const char* format : {"tnp", "openair"}) {
        SCOPED_TRACE(format);
        // "-" takes the CSV from standard input, which runCli is given as its last argument.
        const CliRun batch = runCli({"export", "--batch", "-", "--format", format}, contestCsv());
        ASSERT_EQ(batch.status, 0) << batch.err;
        EXPECT_EQ(batch.err, "");
        std::string expected;
        for (const Row& r : kRows) {
            // The text is still empty at the first row, so the blank line comes between blocks and
            // not before the first.
            if (!expected.empty() && std::string(format) == "openair") {
                expected += "\r\n";  // a blank line between OpenAir's airspaces
            }
            expected += singleExport(r, format);
        }
        // Compared as a whole: anything a batch added around or between the blocks would fail
        // here.
        EXPECT_EQ(batch.out, expected);
    }
    // The header's letter case is free, and a file gets the same bytes.
    QTemporaryDir dir;
    writeFile(dir.filePath("contest.csv"), contestCsv("Name,Mode,LAT,Lon,Heading,Length,Base,Tops"));
    const CliRun toFile =
        runCli({"export", "--batch", dir.filePath("contest.csv"), "--output", dir.filePath("out.txt")});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    // Neither run names a format, so both use the default, and the CSV from a file with a
    // mixed-case header must match the one from standard input.
    EXPECT_EQ(readAll(dir.filePath("out.txt")), runCli({"export", "--batch", "-"}, contestCsv()).out);
}

TEST(CliContest, EveryFormatHoldsEveryLineAndEachCupCodeIsItsOwn) {
    const CliRun cup = runCli({"export", "--batch", "-", "--format", "cup"}, contestCsv());
    ASSERT_EQ(cup.status, 0) << cup.err;
    // One header line and five points for each of the three lines: 1 + 5 x 3 = 16 line ends.
    EXPECT_EQ(QString::fromStdString(cup.out).count(QStringLiteral("\r\n")), 1 + 5 * 3);
    // A code starts with the initials of the name: Class A gives CA, Class B CB and Start "West"
    // SW. What follows tells the points of one line apart.
    for (const char* code : {"\"CAE1\"", "\"CBC\"", "\"SWS2\""}) {
        EXPECT_TRUE(contains(cup.out, code)) << code;
    }
    // Two lines whose names give the same code start are numbered apart.
    const std::string twins =
        "name,mode,lat,lon,heading,length,base,tops\n"
        "Class A,endpoint,42:07.173N,076:54.106W,240,3300,1500,3000\n"
        "Cross Avenue,endpoint,42:07.173N,076:54.106W,250,3300,1500,3000\n";
    const CliRun numbered = runCli({"export", "--batch", "-", "--format", "cup"}, twins);
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    // Class A and Cross Avenue both start with CA. The first keeps it, and the second gets a
    // number, CA2, before the rest of the code.
    EXPECT_TRUE(contains(numbered.out, "\"CAE1\"") && contains(numbered.out, "\"CA2E1\"")) << numbered.out;
    for (const char* format : {"geojson", "kml", "gpx"}) {
        SCOPED_TRACE(format);
        const CliRun run = runCli({"export", "--batch", "-", "--format", format}, contestCsv());
        ASSERT_EQ(run.status, 0) << run.err;
        // Of the third name just "Start" is looked for, because its quotes have to be escaped in
        // JSON and so are not in the output as typed.
        for (const char* name : {"Class A", "Class B", "Start"}) {
            EXPECT_TRUE(contains(run.out, name)) << name;
        }
    }
}

TEST(CliContest, AFailingRowWritesNothingAndIsNamed) {
    QTemporaryDir dir;
    const QString out = dir.filePath("contest.txt");
    // The output file exists beforehand, so the test can tell a file left alone from one that was
    // emptied or replaced.
    writeFile(out, "old\r\n");
    const struct {
        const char* what;
        std::string row;
        const char* message;
    } cases[] = {
        {"a row of the wrong shape", "Bad,endpoint,42:07.173N,076:54.106W,240,3,300,1500,3000\n",
         "row 4 (line 5): The row has 9 fields; a row needs 8: name,mode,lat,lon,heading,length,base,tops.\n"},
        {"a row that cannot be solved", "Bad,endpoint,95:00.000N,076:54.106W,240,3300,1500,3000\n",
         "row 4 (line 5): Endpoint 1 latitude: \"95:00.000N\": the degrees lie beyond 90"},
        {"a grouped length", "Bad,endpoint,42:07.173N,076:54.106W,240,\"3,300\",1500,3000\n",
         "row 4 (line 5): Line length: \"3,300\" uses digit grouping; type 3300"},
        {"a repeated name", "Class A,endpoint,42:07.173N,076:54.106W,240,3300,1500,3000\n",
         "row 4 (line 5): Name of the line: \"Class A\" names an earlier row too; every line needs a name of its "
         "own.\n"},
        {"a missing name", ",endpoint,42:07.173N,076:54.106W,240,3300,1500,3000\n",
         "row 4 (line 5): Name of the line: the name of the line is empty"},
        {"a bad height", "Bad,endpoint,42:07.173N,076:54.106W,240,3300,1500 AGL,3000\n",
         "row 4 (line 5): Minimum finish height: \"1500 AGL\" is a height above the ground"},
        {"a maximum below the minimum", "Bad,endpoint,42:07.173N,076:54.106W,240,3300,3000,1500\n",
         "row 4 (line 5): Maximum finish height: \"1500\" lies below the minimum"},
        {"a line too short", "Bad,endpoint,42:07.173N,076:54.106W,240,10,1500,3000\n",
         "row 4 (line 5): Line length: a line of \"10\" feet is too short for whole-second ends inside it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = contestCsv() + c.row;
        const CliRun toOut = runCli({"export", "--batch", "-", "--output", out}, csv);
        EXPECT_EQ(toOut.status, 1);
        EXPECT_TRUE(contains(toOut.err, c.message)) << toOut.err;
        // The three good rows are held back as well: a batch is written whole or not at all.
        EXPECT_TRUE(contains(toOut.err, "1 of 4 rows could not be written; nothing was written")) << toOut.err;
        EXPECT_EQ(readAll(out), "old\r\n");
        // The folder must hold the old file and nothing else, so a temporary file left behind
        // would fail here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"contest.txt"});
        const CliRun toStdout = runCli({"export", "--batch", "-"}, csv);
        EXPECT_EQ(toStdout.status, 1);
        // With standard output nothing can be taken back, so the rows must all be checked before
        // the first is printed.
        EXPECT_EQ(toStdout.out, "");
    }
    // Every failing row is named, not only the first.
    const CliRun two = runCli({"export", "--batch", "-"}, contestCsv() + cases[2].row + cases[4].row);
    EXPECT_TRUE(contains(two.err, "row 4 (line 5)") && contains(two.err, "row 5 (line 6)")) << two.err;
    EXPECT_TRUE(contains(two.err, "2 of 5 rows could not be written")) << two.err;
}

// Here the fault lies in the call or in the CSV as a whole, not in one row, which is why the
// status is 2 and not the 1 of a failing row.
TEST(CliContest, WrongBatchesExitTwo) {
    const struct {
        QStringList args;
        std::string input;
        const char* message;
    } cases[] = {
        {{"export", "--batch", "-"}, "name,mode,lat,lon,heading,length\n", "the first row must be"},
        {{"export", "--batch", "-"}, "", "the input is empty"},
        {{"export", "--batch", "-", "--format", "svg"}, contestCsv(), "a picture shows one line"},
        {{"export", "--batch", "-", "--title", "A"}, contestCsv(), "--batch takes no other option"},
        {{"export", "--into", "x.txt", "--format", "kml", "--base", "1500", "--tops", "3000", "--lat", "42:07.173N",
          "--lon", "076:54.106W", "--heading", "240", "--length", "3300"},
         "",
         "--into adds the line to an airspace file of --format tnp or openair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = runCli(c.args, c.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    }
}

// --into keeps every byte of the contest's file but the block of the line's name: its line
// ends, its comments, a byte order mark, the airspaces before and after.
TEST(CliContest, IntoAddsOrReplacesAndKeepsEveryOtherByte) {
    const struct {
        const char* format;
        std::string before;  // the file up to where the line's block goes when it is added
        std::string after;   // an airspace that follows the line's block once it is there
    } cases[] = {
        {"openair",
         "\xEF\xBB\xBF* Contest airspaces\r\n\r\nAC D\r\nAY TMA\r\nAN TMA North\r\nAL GND\r\nAH 3500ft MSL\r\n"
         "DP 42:00:00 N 076:00:00 W\r\nDP 42:10:00 N 076:00:00 W\r\nDP 42:10:00 N 076:10:00 W\r\n",
         "\r\n* kept\r\nAC C\r\nAN CTR\r\nAL GND\r\nAH FL65\r\nDP 41:00:00 N 076:00:00 W\r\n"
         "DP 41:10:00 N 076:00:00 W\r\nDP 41:10:00 N 076:10:00 W\r\n"},
        {"tnp",
         "# Contest airspaces\r\nINCLUDE = YES\r\nTYPE=CTA/CTR\r\nTITLE=Start\r\nBASE=1000\r\nTOPS=2000\r\n"
         "POINT=N420000 W0760000\r\nPOINT=N421000 W0760000\r\nEnd\r\n",
         "# kept\r\nINCLUDE = YES\r\nTYPE=CTA/CTR\r\nTITLE=Other\r\nBASE=1000\r\nTOPS=2000\r\n"
         "POINT=N410000 W0760000\r\nPOINT=N411000 W0760000\r\nEnd\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QTemporaryDir dir;
        const QString path = dir.filePath("contest.txt");
        writeFile(path, c.before);
        // The trailing underscore is needed because export is a keyword in C++. The heading and
        // the rest of the line are left out, as they change between the runs below.
        const QStringList export_{"export", "--format", c.format, "--title", "Class A",
                                  "--base", "1500",     "--tops", "3000"};
        // A plain export gives the block that the file should gain, so the test need not spell out
        // its bytes.
        const std::string block = runCli(export_ + kSampleLine).out;
        // OpenAir has a blank line before an added airspace, the keyword format has none. The gap
        // belongs to the surroundings, so it must still be there after a replacement.
        const std::string gap = std::string(c.format) == "openair" ? "\r\n" : "";

        const CliRun added = runCli(export_ + kSampleLine + QStringList{"--into", path});
        ASSERT_EQ(added.status, 0) << added.err;
        EXPECT_EQ(added.out, "Added to " + path.toStdString() + "\n");
        // With no airspace of that name in the file, the block goes to the end and nothing before
        // it changes.
        EXPECT_EQ(readAll(path), c.before + gap + block);

        // Another airspace after it: the line replaced in place, a new heading and all.
        writeFile(path, c.before + gap + block + c.after);
        const CliRun replaced = runCli(export_ + QStringList{"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading",
                                                             "250", "--length", "3300", "--into", path});
        ASSERT_EQ(replaced.status, 0) << replaced.err;
        EXPECT_EQ(replaced.out, "Replaced \"Class A\" in " + path.toStdString() + "\n");
        const std::string newBlock = runCli(export_ + QStringList{"--lat", "42:07.173N", "--lon", "076:54.106W",
                                                                  "--heading", "250", "--length", "3300"})
                                         .out;
        // If both headings gave the same block, the comparison after this would pass without any
        // replacement.
        EXPECT_NE(newBlock, block);
        EXPECT_EQ(readAll(path), c.before + gap + newBlock + c.after);

        // A read-only file and a file of the other format are refused and kept.
        const std::string kept = readAll(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // The name is in the file and the format is right, so the permission is the one thing left
        // to refuse.
        const CliRun readOnly = runCli(export_ + kSampleLine + QStringList{"--into", path});
        EXPECT_EQ(readOnly.status, 1);
        EXPECT_TRUE(contains(readOnly.err, "read-only")) << readOnly.err;
        EXPECT_EQ(readAll(path), kept);
        // Made writable again so that the next refusal comes from the format and not from the
        // permission.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const char* other = std::string(c.format) == "openair" ? "tnp" : "openair";
        const CliRun wrong = runCli(QStringList{"export", "--format", other, "--title", "Class A", "--base", "1500",
                                                "--tops", "3000", "--into", path} +
                                    kSampleLine);
        EXPECT_EQ(wrong.status, 1);
        EXPECT_TRUE(contains(wrong.err, "so the file is no")) << wrong.err;
        EXPECT_TRUE(contains(wrong.err, "The file is unchanged.")) << wrong.err;
        EXPECT_EQ(readAll(path), kept);
    }
}

TEST(CliContest, IntoRefusesWithTheLineAndKeepsTheFile) {
    const struct {
        const char* format;
        std::string file;
        const char* message;
    } cases[] = {
        {"tnp", "# zones\r\nAC D\r\nAN Corvane\r\n",
         "Airspace file: the line cannot be added to \"PATH\": line 2 (\"AC D\") is neither a comment (#) nor a "
         "keyword line"},
        {"tnp", "INCLUDE = YES\r\nTITLE=Class A\r\nEnd\r\nINCLUDE = YES\r\nTITLE=Class A\r\nEnd\r\n",
         "\"Class A\" already names 2 airspaces (lines 2 and 5), so which to replace is not clear. The file is "
         "unchanged."},
        // An airspace of the line's name that Vantorel did not write stays.
        {"tnp", "TYPE=DANGER\nTITLE=Class A\nCIRCLE RADIUS=2 CENTRE=N420000 W0760000\n",
         "the airspace \"Class A\" at line 2 is not a line that Vantorel wrote, so it is not replaced; give the line "
         "another name. The file is unchanged."},
        {"openair", "AN Lonely\r\nAC D\r\n", "line 1 (\"AN Lonely\") comes before the first airspace (AC)"},
        {"openair", "AC D\r\nINCLUDE = YES\r\n",
         "line 2 (\"INCLUDE = YES\") is neither an OpenAir command nor a comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QTemporaryDir dir;
        const QString path = dir.filePath("contest.txt");
        writeFile(path, c.file);
        const CliRun run = runCli(QStringList{"export", "--format", c.format, "--title", "Class A", "--base", "1500",
                                              "--tops", "3000", "--into", path} +
                                  kSampleLine);
        EXPECT_EQ(run.status, 1);
        // The temporary path is known only at run time, so the table has PATH in its place.
        const std::string message = QString(c.message).replace("PATH", path).toStdString();
        EXPECT_TRUE(contains(run.err, message)) << run.err;
        // Compared byte for byte, so the case with bare LF line ends must not come back with CR
        // LF.
        EXPECT_EQ(readAll(path), c.file);
    }
    // A file that is not there is refused; --output writes a new one.
    const CliRun missing = runCli(QStringList{"export", "--base", "1500", "--tops", "3000", "--into",
                                              QDir::temp().filePath("no-such-folder/contest.txt")} +
                                  kSampleLine);
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "vantorel-cli: Airspace file: cannot read")) << missing.err;
}

}  // namespace
