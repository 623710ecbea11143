// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the airspace files Vantorel writes, read back: the keyword file, OpenAir's
// ring and corridor, and a contest's file of several lines.

#include "flight/line_file.h"

#include <gtest/gtest.h>

#include <string>

#include "export/airspace_file.h"
#include "export/formats.h"
#include "solver/line_solution.h"

namespace {

using vantorel::flight::FileLine;
using vantorel::flight::pickLine;
using vantorel::flight::readLineFile;

// Writes a finish line out through the airspace export and reads the files back, expecting the
// same name, points and heights whichever format carried them. The sample's texts are the one
// source of expected values: the export takes them as they stand, and expectSample works out the
// degrees from their whole-second forms. Further tests pick one line by title from a file of two,
// and check that files of other shapes are refused with a message that says why.
const vantorel::LineTexts kSample{.Elat1 = "42:07.173N",
                                  .Elon1 = "076:54.106W",
                                  .CenterLat = "42:07.037N",
                                  .CenterLon = "076:54.423W",
                                  .Elat2 = "42:06.902N",
                                  .Elon2 = "076:54.740W",
                                  .NSlat1 = "N420710",
                                  .NSlon1 = "W0765407",
                                  .NSlat2 = "N420655",
                                  .NSlon2 = "W0765444",
                                  .FTdir = "240",
                                  .Lwidth = "3300"};

std::string exported(vantorel::ExportFormat format, std::string_view name, std::optional<double> corridor = {}) {
    const vantorel::Result<std::string> file = vantorel::buildAirspaceExport(
        format, kSample, vantorel::Heights{1500.0, 3000}, vantorel::ExportOptions{std::string(name), corridor});
    // This has to be an EXPECT, as ASSERT cannot be used in a function that returns a value. On
    // failure the caller gets an empty string, which the reader then refuses.
    EXPECT_TRUE(file.ok()) << file.refusal().message;
    return file.ok() ? *file : std::string();
}

// The degrees must come from the whole-second texts and not the finer decimal minutes: N420710 is
// 151630 seconds, or 42.11944 degrees, while 42:07.173N would be 10.38 seconds past the minute.
// The heights are those given to the export.
void expectSample(const FileLine& line) {
    EXPECT_DOUBLE_EQ(line.second1.latDeg, (42 * 3600 + 7 * 60 + 10) / 3600.0);
    EXPECT_DOUBLE_EQ(line.second1.lonDeg, -(76 * 3600 + 54 * 60 + 7) / 3600.0);
    EXPECT_DOUBLE_EQ(line.second2.latDeg, (42 * 3600 + 6 * 60 + 55) / 3600.0);
    EXPECT_DOUBLE_EQ(line.second2.lonDeg, -(76 * 3600 + 54 * 60 + 44) / 3600.0);
    EXPECT_EQ(line.second1Lat + " " + line.second1Lon + " " + line.second2Lat + " " + line.second2Lon,
              "N420710 W0765407 N420655 W0765444");
    EXPECT_EQ(line.baseFt, 1500.0);
    EXPECT_EQ(line.topsFt, 3000.0);
}

TEST(LineFile, EveryFormOfOneLine) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The two corridor rows differ only in width, 100 against 9000, and neither width may change
    // the line that is read back.
    for (const Row& row :
         {Row{"keyword file", exported(vantorel::ExportFormat::KeywordFile, "FINISH A")},
          Row{"OpenAir", exported(vantorel::ExportFormat::OpenAir, "FINISH A")},
          Row{"OpenAir corridor", exported(vantorel::ExportFormat::OpenAir, "FINISH A", 100.0)},
          Row{"OpenAir wide corridor", exported(vantorel::ExportFormat::OpenAir, "FINISH A", 9000.0)}}) {
        SCOPED_TRACE(row.name);
        const auto lines = readLineFile(row.bytes, "f.txt");
        ASSERT_TRUE(lines.ok()) << lines.refusal().message;
        // The count is asserted before front() is used, which needs at least one line.
        ASSERT_EQ(lines->size(), 1U);
        EXPECT_EQ(lines->front().name, "FINISH A");
        // The centre and the ends come back as decimal-minute texts, character for character,
        // beside the whole-second points.
        EXPECT_EQ(lines->front().centreLat, "42:07.037N");
        EXPECT_EQ(lines->front().end2Lon, "076:54.740W");
        expectSample(lines->front());
    }
}

TEST(LineFile, AContestFilePicksByTitle) {
    for (const auto format : {vantorel::ExportFormat::KeywordFile, vantorel::ExportFormat::OpenAir}) {
        // Two OpenAir exports are joined with a line end between them, while keyword files are
        // joined directly.
        const std::string sep = format == vantorel::ExportFormat::OpenAir ? "\r\n" : "";
        const std::string bytes = exported(format, "START") + sep + exported(format, "FINISH");
        const auto lines = readLineFile(bytes, "contest.txt");
        ASSERT_TRUE(lines.ok()) << lines.refusal().message;
        ASSERT_EQ(lines->size(), 2U);
        const auto finish = pickLine(*lines, std::string("FINISH"), "contest.txt");
        ASSERT_TRUE(finish.ok());
        EXPECT_EQ(finish->name, "FINISH");
        expectSample(*finish);
        // With two lines and no title there is no default choice: the refusal lists the names in
        // file order.
        const auto none = pickLine(*lines, std::nullopt, "contest.txt");
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(none.refusal().message,
                  "Line file \"contest.txt\": it holds 2 lines (\"START\", \"FINISH\"); name the one to judge with "
                  "--title.");
        // A title that matches nothing is refused even though the file itself was read without
        // trouble.
        const auto unknown = pickLine(*lines, std::string("GOAL"), "contest.txt");
        ASSERT_FALSE(unknown.ok());
        EXPECT_EQ(unknown.refusal().message,
                  "--title: \"GOAL\": the file \"contest.txt\" holds no line of that name; give one of \"START\", "
                  "\"FINISH\".");
    }
}

TEST(LineFile, FilesVantorelDidNotWriteAreRefused) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* message;
    };
    for (const Row& row : {Row{"empty", "", "neither a keyword airspace file nor an OpenAir file"},
                           Row{"a flight log", "AXXX\r\nB1200004200000N07600000WA0050000600\r\n", "neither"},
                           Row{"a polygon",
                               "AC D\r\nAN ZONE\r\nDP 42:00:00 N 076:00:00 W\r\nDP 42:01:00 N 076:00:00 W\r\n"
                               "DP 42:01:00 N 076:01:00 W\r\nDP 42:00:00 N 076:00:00 W\r\n",
                               "the airspace starting on line 1 (ZONE) is not a line as Vantorel writes it"},
                           Row{"a bad point", "INCLUDE = YES\r\nTITLE=X\r\nPOINT=N42071 W0765407\r\nEnd\r\n",
                               "line 3 \"POINT=N42071 W0765407\" is no point"}}) {
        SCOPED_TRACE(row.name);
        const auto lines = readLineFile(row.bytes, "f.txt");
        ASSERT_FALSE(lines.ok());
        // Only a part of the message is compared, so the full text is printed when it is not
        // found.
        EXPECT_NE(lines.refusal().message.find(row.message), std::string::npos) << lines.refusal().message;
    }
}

}  // namespace
