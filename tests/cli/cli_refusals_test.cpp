// SPDX-License-Identifier: GPL-3.0-or-later
// How the built vantorel-cli refuses: a wrong value exits 1 with its message in the one form
// every refusal has, a wrong command line exits 2; and the batches' front (the byte order
// mark, the header) read alike from a file and from a pipe.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <string>

#include "tests/cli/cli_run.h"

namespace {

// Drives the built program through runCli and checks how it turns bad input down. kSolve and
// kExport are command lines that work as they stand, both built on kLine; a case appends an option
// to one of them, swaps a value with withValue, or spells its own line out, so that a single
// change is what gets refused. The first two tests are tables of such cases, one for exit status 1
// and one for 2. The last feeds both batches the same bytes through a pipe and from a file, and
// holds the two answers against one expectation.
const QStringList kLine{"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"};
// Built from kLine while the program's globals are initialised, so it must stay below kLine:
// within one source file, globals are initialised in the order they are written.
const QStringList kSolve = QStringList{"solve"} + kLine;
const QStringList kExport = QStringList{"export", "--base", "1500", "--tops", "3000"} + kLine;

// `args` with the value of `option` ("--base") replaced by `value`.
QStringList withValue(QStringList args, const QString& option, const QString& value) {
    // `option` must stand in `args` as an element of its own, with its value next to it. indexOf
    // gives -1 for one that is absent or written as --base=1500, and the value would then replace
    // element 0, the command. `args` is a copy, so kSolve and kExport keep their values.
    args[args.indexOf(option) + 1] = value;
    return args;
}

// Every wrong value: exit status 1, and on standard error the program's name and the message,
// "Field: what is wrong; what to type.", once, on one line, beginning with a capital and ending
// with a full stop.
TEST(CliRefusals, EveryWrongValueExitsOneWithOneMessageForm) {
    // `message` is the whole text without the program's name and the final line break, because the
    // loop below compares for equality. A change to the wording in the program has to be made here
    // too.
    const struct {
        const char* what;
        QStringList args;
        std::string message;
    } cases[] = {
        {"unknown mode", kSolve + QStringList{"--mode", "middle"},
         "Mode: \"middle\" is not a mode; write endpoint or center."},
        {"unknown mode, export", kExport + QStringList{"--mode=centro"},
         "Mode: \"centro\" is not a mode; write endpoint or center."},
        {"no threads",
         {"solve", "--batch", "-", "--jobs", "0"},
         "Threads: \"0\" is not a number of threads; give a whole number from 1 to 1024."},
        {"threads not a number",
         {"solve", "--batch", "-", "--jobs=two"},
         "Threads: \"two\" is not a number of threads; give a whole number from 1 to 1024."},
        {"too many threads",
         {"solve", "--batch", "-", "--jobs", "1025"},
         "Threads: \"1025\" is not a number of threads; give a whole number from 1 to 1024."},
        {"latitude",
         {"solve", "--lat", "abc", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"},
         "Endpoint 1 latitude: \"abc\": no number in it; type a latitude such as 42:07.173N."},
        {"magnetic heading", withValue(kExport, "--heading", "240M"),
         "Heading: \"240M\" is magnetic: headings are true; convert the magnetic heading first."},
        {"corridor of no width", kExport + QStringList{"--format=openair", "--corridor=0"},
         "Corridor width: \"0\" is no width; give the total width in feet, more than 0 and at most 10000."},
        {"corridor grouped", kExport + QStringList{"--format=openair", "--corridor=1,000"},
         "Corridor width: \"1,000\" uses digit grouping; type 1000."},
        {"picture too narrow", kExport + QStringList{"--format=svg", "--width=5"},
         "Picture width: \"5\" is not a width; give a whole number of pixels from 200 to 10000."},
        {"minimum of 0", withValue(kExport, "--base", "0"),
         "Minimum finish height: \"0\" reads as 0 feet; give a height other than 0."},
        {"minimum not a number", withValue(kExport, "--base", "abc"),
         "Minimum finish height: \"abc\" does not begin with a number; type the height in feet above mean sea "
         "level, such as 1500."},
        {"maximum of 0", withValue(kExport, "--tops", "0"),
         "Maximum finish height: \"0\" rounds to 0 feet; give a height other than 0."},
        {"empty title", kExport + QStringList{"--title="},
         "Name of the line: the name of the line is empty; give it 1 to 40 characters, such as VANTOREL or "
         "Finish A."},
        {"long title", kExport + QStringList{"--title=12345678901234567890123456789012345678901"},
         "Name of the line: the name \"12345678901234567890123456789012345678901\" has 41 characters; a name has "
         "at most 40."},
        {"empty file name", kExport + QStringList{"--name="},
         "File name: the name is empty; give a name, or leave --name out for Vantorel."},
        {"empty output", kExport + QStringList{"--output="},
         "Output path: the path is empty; give a file path, or leave --output out for standard output."},
        {"empty output, batch",
         {"export", "--batch", "-", "--output="},
         "Output path: the path is empty; give a file path, or leave --output out for standard output."},
        {"missing airspace file", kExport + QStringList{"--into=/nonexistent/contest.txt"},
         "Airspace file: cannot read \"/nonexistent/contest.txt\": No such file or directory."},
    };
    // SCOPED_TRACE adds the case's name to any failure inside the loop body, including one raised
    // within runCli.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets the export batch's header on standard input, which the cases with --batch
        // - could read. For solve that is the wrong header and would exit 2, so status 1 for the
        // --jobs cases also shows that the thread count is judged before the header.
        const CliRun run = runCli(c.args, "name,mode,lat,lon,heading,length,base,tops\n");
        EXPECT_EQ(run.status, 1);
        // Equality, not a search: a message printed twice, a second line or a hint at the help
        // would all fail here.
        EXPECT_EQ(run.err, "vantorel-cli: " + c.message + "\n");
        // The form itself, so that a new message cannot leave it unnoticed.
        ASSERT_FALSE(c.message.empty());
        // These look at the expected text, which the comparison above ties to the printed one. The
        // cast is needed because isupper is undefined for a negative char, and the assertion
        // before it because front and back are undefined on an empty string.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c.message.front())) != 0);
        EXPECT_EQ(c.message.back(), '.');
        // A colon with a blank after it must part the field's name from what is wrong with it, as
        // in "Threads: \"0\" is not a number of threads".
        EXPECT_NE(c.message.find(": "), std::string::npos);
    }
}

// A wrong command line: exit status 2, nothing on standard output, and the message with the
// way to the help.
TEST(CliRefusals, EveryGrammarErrorExitsTwo) {
    // Here `message` is just a telling fragment, searched for in standard error; the loop checks
    // the fixed beginning and end around it.
    const struct {
        const char* what;
        QStringList args;
        const char* message;
    } cases[] = {
        {"unknown option", kExport + QStringList{"--colour=red"}, "unknown option --colour"},
        {"missing value", kSolve + QStringList{"--mode"}, "--mode needs a value"},
        {"missing option", {"export", "--base", "1500", "--tops", "3000"}, "--lat is missing"},
        {"unknown format", kExport + QStringList{"--format=shp"}, "--format is tnp, openair"},
        {"corridor for another format", kExport + QStringList{"--corridor=100"}, "--corridor is for --format openair"},
        {"width for a file format", kExport + QStringList{"--width=800"}, "--width is for --format svg or png"},
        {"into a picture", kExport + QStringList{"--format=svg", "--into=x.txt"}, "--into adds the line"},
        {"into and output", kExport + QStringList{"--into=x.txt", "--output=y.txt"}, "give one"},
        {"batch and a line option", {"solve", "--batch", "-", "--lat=1"}, "--batch takes no other option"},
        {"threads without a batch", kSolve + QStringList{"--jobs=2"}, "--jobs is for --batch only"},
        {"unreadable batch file", {"export", "--batch", "/nonexistent/rows.csv"}, "cannot read the batch file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No input is passed, so runCli closes standard input straight away and a case with
        // --batch - would meet an empty input. The expected message is about the options, so they
        // have to be judged before the input.
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("vantorel-cli: ")) << run.err;
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        // The hint has to be the last line, after a line break of its own. Refused values do not
        // carry it, which is what the exact comparison in the test above makes certain.
        EXPECT_TRUE(run.err.ends_with("\nTry 'vantorel-cli --help'.\n")) << run.err;
    }
}

// The same bytes from a file and from a pipe: a whole byte order mark is skipped, a broken one
// is part of the header's first field, for both batches.
TEST(CliBatchFront, ByteOrderMarkWholeOrBrokenFromAFileOrAPipe) {
    // Holds the batch files and removes them when the test ends, so each child process has to
    // finish before then; runCli waits for that.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // `command` ends with --batch, so that appending "-" or a path supplies its value. `header`
    // and `row` together make a batch that succeeds without a mark.
    const struct {
        const char* what;
        QStringList command;  // without the batch file
        std::string header;
        std::string row;
        // The refusal quotes what it found in field 1 and then the name it expected, so the name
        // is needed by itself.
        std::string firstName;  // the header's first column
    } batches[] = {
        {"solve",
         {"solve", "--batch"},
         "mode,lat,lon,heading,length\n",
         "endpoint,42:07.173N,076:54.106W,240,3300\n",
         "mode"},
        {"export",
         {"export", "--format=openair", "--batch"},
         "name,mode,lat,lon,heading,length,base,tops\n",
         "A,endpoint,42:07.173N,076:54.106W,240,3300,1500,3000\n",
         "name"},
    };
    // `whole` says whether the batch must be accepted. The empty mark counts as whole: it checks
    // that reading from a file gives what the pipe gives before any mark comes into play.
    const struct {
        const char* what;
        std::string mark;
        bool whole;
    } marks[] = {
        {"no mark", "", true},
        {"whole mark", "\xEF\xBB\xBF", true},
        {"lone 0xEF", "\xEF", false},
        {"0xEF 0xBB", "\xEF\xBB", false},
    };
    for (const auto& batch : batches) {
        // The reference output for this batch, from a pipe and without a mark. If this run fails
        // there is nothing to compare with, so the test stops here.
        const CliRun plain = runCli(batch.command + QStringList{"-"}, batch.header + batch.row);
        ASSERT_EQ(plain.status, 0) << plain.err;
        for (const auto& mark : marks) {
            SCOPED_TRACE(std::string(batch.what) + ", " + mark.what);
            const std::string bytes = mark.mark + batch.header + batch.row;
            // The mark's length, 0, 3, 1 or 2, makes the name unique within a batch, giving
            // solve-0.csv, solve-3.csv and so on. Two marks of one length would share a file.
            const QString path = dir.filePath(QStringLiteral("%1-%2.csv").arg(batch.what).arg(mark.mark.size()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Written with an explicit size and without QIODevice::Text, so that the file holds
            // exactly the bytes that go down the pipe.
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
            // Closing flushes the bytes to the file; the child process started below could
            // otherwise read it short.
            file.close();
            const CliRun piped = runCli(batch.command + QStringList{"-"}, bytes);
            const CliRun fromFile = runCli(batch.command + QStringList{path});
            // Pointers, so that the comparison with &piped on the next line can tell which run
            // this is, and so that neither result is copied.
            for (const CliRun* run : {&piped, &fromFile}) {
                const std::string source = run == &piped ? "standard input" : path.toStdString();
                if (mark.whole) {
                    EXPECT_EQ(run->status, 0) << run->err;
                    EXPECT_EQ(run->out, plain.out);
                    EXPECT_EQ(run->err, "");
                } else {
                    // A broken mark is a wrong header, hence 2 and no output at all, not even the
                    // output's own header.
                    EXPECT_EQ(run->status, 2);
                    EXPECT_EQ(run->out, "");
                    EXPECT_TRUE(run->err.starts_with("vantorel-cli: " + source + ": the first row must be "))
                        << run->err;
                    // The stray bytes come back inside the quotes. With a lone 0xEF before the
                    // solve header the message ends with field 1 as that byte followed by mode,
                    // then "not mode".
                    EXPECT_TRUE(run->err.ends_with("; field 1 is \"" + mark.mark + batch.firstName + "\", not " +
                                                   batch.firstName + "\n"))
                        << run->err;
                }
            }
        }
    }
}

}  // namespace
