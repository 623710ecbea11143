// SPDX-License-Identifier: GPL-3.0-or-later
// A line added into the airspace files that contests have, in the forms their readers take:
// keyword files with End after every block, after the last only or nowhere, INCLUDE sections,
// circles and arcs; OpenAir with every command, blank lines or none, 8-bit text or UTF-8. The
// line goes in, is replaced in place, and every other byte stays; what Vantorel did not write
// is never replaced. Every airspace name here is made up.
#include "export/airspace_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/airspace_blocks.h"
#include "export/formats.h"
#include "tests/support/sample_line.h"

namespace vantorel {
namespace {

LineTexts lineFields(const char* heading) { return test_support::sampleLineTexts(heading); }

// The line's block as the export builds it (8-bit text, CR LF).
std::string exported(ExportFormat format, const std::string& name, const char* heading = "240",
                     std::optional<double> corridor = std::nullopt) {
    const Result<std::string> block =
        buildAirspaceExport(format, lineFields(heading), Heights{1500, 3000}, ExportOptions{name, corridor});
    EXPECT_TRUE(block.ok()) << block.refusal().message;
    return block ? *block : std::string();
}

// How a file of this form writes the export's block.
struct FileForm {
    std::string eol = "\r\n";
    bool withEnd = true;     // keyword file: the block keeps its End
    bool withoutAy = false;  // OpenAir: AC CTR without AY
    bool utf8 = false;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string asTheFileWrites(std::string block, const FileForm& form) {
    if (!form.withEnd && block.ends_with("End\r\n")) {
        block.resize(block.size() - 5);
    }
    if (form.withoutAy) {
        block = replaced(block, "AC UNC\r\nAY CTR\r\n", "AC CTR\r\n");
    }
    if (form.utf8) {
        std::string utf8;
        for (const char c : block) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                utf8 += c;
            } else {
                utf8 += static_cast<char>(0xC0 | (byte >> 6));
                utf8 += static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
        block = utf8;
    }
    return replaced(block, "\r\n", form.eol);
}

// Lines joined with a line end after each.
std::string lines(const std::vector<std::string>& all, const std::string& eol) {
    std::string out;
    for (const std::string& line : all) {
        out += line + eol;
    }
    return out;
}

std::vector<std::string> names(const Result<AirspaceBlocks>& read) {
    std::vector<std::string> all;
    if (read) {
        for (const AirspaceBlock& b : read->blocks) {
            all.emplace_back(b.name);
        }
    }
    return all;
}

// The keyword file's airspaces, each without End: a controlled zone with its radio and
// activity, a circle, arcs both ways, a danger area that INCLUDE=NO leaves out.
const std::vector<std::vector<std::string>> kKeywordBlocks{
    {"# Corvane: class D", "#", "TYPE=CTA/CTR", "TITLE=Corvane CTR", "CLASS=D", "BASE=SFC", "TOPS=3500 ft",
     "RADIO=Corvane Tower 118.705", "ACTIVE=WEEKEND", "POINT=N420000 W0760000", "POINT=N421000 W0760000",
     "POINT=N421000 W0761000"},
    {"TITLE=Brindle Ridge", "TYPE=DANGER", "BASE=1000 ft", "TOPS=FL65", "CIRCLE RADIUS=5 CENTRE=N421530 W0763000"},
    {"# two arcs", "TYPE=RESTRICTED", "TITLE=Hollow Fen", "BASE=GND", "TOPS=5000 ft", "POINT=N413000 W0760000",
     "CLOCKWISE RADIUS=3 CENTRE=N413000 W0761000 TO=N413000 W0762000",
     "ANTI-CLOCKWISE RADIUS=2 CENTRE=N412000 W0762000 TO=N412000 W0761000"},
    {"INCLUDE=NO", "TYPE=DANGER", "TITLE=Mirrin Gap", "BASE=SFC", "TOPS=2000 ft",
     "CIRCLE RADIUS=1.5 CENTRE=N410000 W0760000"},
    {"include = yes", "title = Sella Moor", "type = GSEC", "base = SFC", "tops = 1500 ft", "point = N405000 W0760000",
     "point = N405500 W0760500", "point = N405000 W0761000"},
};

enum class Ends { Nowhere, AfterEach, AfterLast };

std::string keywordFile(Ends ends, const std::string& eol, const std::string& header = "# Made-up contest") {
    std::vector<std::string> all{header, ""};
    for (std::size_t i = 0; i < kKeywordBlocks.size(); ++i) {
        all.insert(all.end(), kKeywordBlocks[i].begin(), kKeywordBlocks[i].end());
        if (ends == Ends::AfterEach || (ends == Ends::AfterLast && i + 1 == kKeywordBlocks.size())) {
            all.emplace_back("End");
        }
    }
    return lines(all, eol);
}

const std::vector<std::string> kKeywordNames{"Corvane CTR", "Brindle Ridge", "Hollow Fen", "Mirrin Gap", "Sella Moor"};

TEST(AirspaceMerge, KeywordFilesInEveryForm) {
    const struct {
        const char* what;
        Ends ends;
    } forms[] = {{"End nowhere", Ends::Nowhere},
                 {"End after each block", Ends::AfterEach},
                 {"End after the last only", Ends::AfterLast}};
    for (const auto& form : forms) {
        for (const std::string eol : {"\r\n", "\n"}) {
            SCOPED_TRACE(std::string(form.what) + (eol == "\n" ? ", LF" : ", CR LF"));
            const std::string file = keywordFile(form.ends, eol);
            const Result<AirspaceBlocks> before = readKeywordBlocks(file);
            ASSERT_TRUE(before.ok()) << before.refusal().message;
            EXPECT_EQ(names(before), kKeywordNames);
            ASSERT_EQ(before->blocks.size(), 5U);
            EXPECT_FALSE(before->blocks[2].leftOutBy);
            EXPECT_TRUE(before->blocks[3].leftOutBy);
            EXPECT_FALSE(before->blocks[4].leftOutBy);

            // Added after the last block: before the End of a file that ends every block with one.
            const FileForm written{eol, form.ends == Ends::AfterEach};
            const std::string block = asTheFileWrites(exported(ExportFormat::KeywordFile, "Finish A"), written);
            const Result<MergedFile> added = mergeIntoAirspaceFile(file, ExportFormat::KeywordFile, "Finish A",
                                                                   exported(ExportFormat::KeywordFile, "Finish A"));
            ASSERT_TRUE(added.ok()) << added.refusal().message;
            EXPECT_FALSE(added->replaced);
            const std::size_t at = form.ends == Ends::AfterLast ? file.size() - 3 - eol.size() : file.size();
            const std::string expected = file.substr(0, at) + block + file.substr(at);
            EXPECT_EQ(added->bytes, expected);

            const Result<AirspaceBlocks> after = readKeywordBlocks(added->bytes);
            ASSERT_TRUE(after.ok()) << after.refusal().message;
            std::vector<std::string> more = kKeywordNames;
            more.emplace_back("Finish A");
            EXPECT_EQ(names(after), more);
            EXPECT_TRUE(after->blocks.back().writtenFrom);
            EXPECT_FALSE(after->blocks.back().leftOutBy);

            // Replaced in place, by a block of another heading; the rest as it was.
            const std::string other = exported(ExportFormat::KeywordFile, "Finish A", "250");
            const Result<MergedFile> again =
                mergeIntoAirspaceFile(added->bytes, ExportFormat::KeywordFile, "Finish A", other);
            ASSERT_TRUE(again.ok()) << again.refusal().message;
            EXPECT_TRUE(again->replaced);
            EXPECT_EQ(again->bytes, file.substr(0, at) + asTheFileWrites(other, written) + file.substr(at));
            EXPECT_EQ(names(readKeywordBlocks(again->bytes)), more);

            // A line between others, with another line after it, is replaced alone.
            const Result<MergedFile> second = mergeIntoAirspaceFile(added->bytes, ExportFormat::KeywordFile, "Finish B",
                                                                    exported(ExportFormat::KeywordFile, "Finish B"));
            ASSERT_TRUE(second.ok()) << second.refusal().message;
            const Result<MergedFile> middle =
                mergeIntoAirspaceFile(second->bytes, ExportFormat::KeywordFile, "Finish A", other);
            ASSERT_TRUE(middle.ok()) << middle.refusal().message;
            EXPECT_EQ(middle->bytes, replaced(second->bytes, block, asTheFileWrites(other, written)));

            // An airspace of that name that Vantorel did not write is refused, and so is a name
            // on two airspaces.
            for (const std::string& name : kKeywordNames) {
                SCOPED_TRACE(name);
                const Result<MergedFile> clash = mergeIntoAirspaceFile(file, ExportFormat::KeywordFile, name,
                                                                       exported(ExportFormat::KeywordFile, name));
                ASSERT_FALSE(clash.ok());
                EXPECT_NE(clash.refusal().message.find("is not a line that Vantorel wrote"), std::string::npos)
                    << clash.refusal().message;
            }
        }
    }
}

// A file whose blocks Vantorel wrote, back to back, as Export and export --batch write them:
// each carries its End, so an added one does too.
TEST(AirspaceMerge, KeywordFileOfVantorelsOwnLines) {
    const std::string a = exported(ExportFormat::KeywordFile, "Finish A");
    const std::string b = exported(ExportFormat::KeywordFile, "Finish B");
    const Result<MergedFile> added = mergeIntoAirspaceFile(a, ExportFormat::KeywordFile, "Finish B", b);
    ASSERT_TRUE(added.ok()) << added.refusal().message;
    EXPECT_EQ(added->bytes, a + b);
    const std::string c = exported(ExportFormat::KeywordFile, "Finish A", "250");
    const Result<MergedFile> again = mergeIntoAirspaceFile(a + b, ExportFormat::KeywordFile, "Finish A", c);
    ASSERT_TRUE(again.ok()) << again.refusal().message;
    EXPECT_EQ(again->bytes, c + b);
    // After a block without a shape: the INCLUDE line begins the line's own block.
    const std::string shapeless = "TITLE=Sella Moor\r\nBASE=SFC\r\nTOPS=1500 ft\r\n";
    const Result<MergedFile> afterShapeless =
        mergeIntoAirspaceFile(shapeless, ExportFormat::KeywordFile, "Finish A", a);
    ASSERT_TRUE(afterShapeless.ok()) << afterShapeless.refusal().message;
    const Result<MergedFile> replacedAfter =
        mergeIntoAirspaceFile(afterShapeless->bytes, ExportFormat::KeywordFile, "Finish A", c);
    ASSERT_TRUE(replacedAfter.ok()) << replacedAfter.refusal().message;
    EXPECT_EQ(replacedAfter->bytes, shapeless + replaced(c, "End\r\n", ""));
    // Into an empty file, and one without a last line end.
    EXPECT_EQ(mergeIntoAirspaceFile("", ExportFormat::KeywordFile, "Finish A", a)->bytes, a);
    EXPECT_EQ(mergeIntoAirspaceFile("# contest", ExportFormat::KeywordFile, "Finish A", a)->bytes, "# contest\r\n" + a);
    const std::string cut = a.substr(0, a.size() - 2);
    EXPECT_EQ(mergeIntoAirspaceFile(cut, ExportFormat::KeywordFile, "Finish A", c)->bytes, c.substr(0, c.size() - 2));
}

// The OpenAir airspaces, with every command that readers know: class and type, name, heights,
// label positions, frequency and station, centres and directions, points, arcs, circles, an
// airway, pen and brush; comments with "*" and "#".
const std::vector<std::vector<std::string>> kOpenAirBlocks{
    {"* Corvane: class D", "AC D", "AY CTR", "AN Corvane CTR", "AF 118.705", "AG Corvane Tower", "AL GND",
     "AH 3500ft MSL", "AT 42:05:00 N 076:05:00 W", "SP 0,1,0,0,255", "SB 0,0,255", "DP 42:00:00 N 076:00:00 W",
     "DP 42:10:00 N 076:00:00 W", "DP 42:10:00 N 076:10:00 W", "DP 42:00:00 N 076:00:00 W"},
    {"# arcs both ways", "AC R", "AY RESTRICTED", "AN Hollow Fen", "AL 1000ft AMSL", "AH FL65",
     "DP 41:30:00 N 076:00:00 W", "V D=+", "V X=41:30:00 N 076:10:00 W", "DA 5,90,180", "V D=-",
     "DB 41:25:00 N 076:10:00 W,41:30:00 N 076:20:00 W", "DP 41:30:00 N 076:00:00 W"},
    {"AC Q", "AY DANGER", "AN Brindle Ridge", "AL GND", "AH 2000ft AGL", "V X=42:15:30 N 076:30:00 W", "DC 5"},
    {"AC C", "AY AWY", "AN Mirrin Gap airway", "AL FL50", "AH FL95", "V W=4", "DY 41:00:00 N 075:00:00 W",
     "DY 41:10:00 N 075:30:00 W"},
};

std::string openAirFile(bool blankBetween, const std::string& eol, bool withoutAy, const std::string& byteOrderMark,
                        const std::string& lastName) {
    std::vector<std::string> all{"* Made-up contest airspace", "# kept as it is", ""};
    for (std::size_t i = 0; i < kOpenAirBlocks.size(); ++i) {
        for (const std::string& line : kOpenAirBlocks[i]) {
            if (withoutAy && line.starts_with("AY ")) {
                continue;
            }
            all.push_back(line);
        }
        if (blankBetween && i + 1 < kOpenAirBlocks.size()) {
            all.emplace_back("");
        }
    }
    all.emplace_back("");
    all.emplace_back("AC E");
    all.emplace_back("AN " + lastName);
    all.emplace_back("AL GND");
    all.emplace_back("AH FL100");
    all.emplace_back("V X=40:00:00 N 076:00:00 W");
    all.emplace_back("DC 2");
    return byteOrderMark + lines(all, eol);
}

TEST(AirspaceMerge, OpenAirFilesInEveryForm) {
    const std::string kLatin1Name = "L\xF6tberg";    // a made-up name, as 8-bit text
    const std::string kUtf8Name = "L\xC3\xB6tberg";  // the same in UTF-8
    const struct {
        const char* what;
        bool blankBetween, withoutAy;
        std::string eol, byteOrderMark;
        bool utf8;
    } forms[] = {
        {"blank lines, CR LF, 8-bit", true, false, "\r\n", "", false},
        {"no blank lines, LF, 8-bit", false, false, "\n", "", false},
        {"blank lines, LF, UTF-8", true, false, "\n", "", true},
        {"no blank lines, CR LF, UTF-8 with a byte order mark", false, false, "\r\n", "\xEF\xBB\xBF", true},
        {"without AY, CR LF", true, true, "\r\n", "", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        const std::string file = openAirFile(form.blankBetween, form.eol, form.withoutAy, form.byteOrderMark,
                                             form.utf8 ? kUtf8Name : kLatin1Name);
        const Result<AirspaceBlocks> before = readOpenAirBlocks(file);
        ASSERT_TRUE(before.ok()) << before.refusal().message;
        ASSERT_EQ(before->blocks.size(), 5U);
        EXPECT_EQ(before->blocks.back().name, form.utf8 ? kUtf8Name : kLatin1Name);

        // The name is UTF-8, as every face holds it; the file holds it in its own text.
        for (const std::string& name : {std::string("Finish A"), std::string("Finish \xC3\xA9")}) {
            SCOPED_TRACE(name);
            const FileForm written{form.eol, false, form.withoutAy, form.utf8};
            const std::string fromExport = exported(ExportFormat::OpenAir, name);
            const std::string block = asTheFileWrites(fromExport, written);
            const Result<MergedFile> added = mergeIntoAirspaceFile(file, ExportFormat::OpenAir, name, fromExport);
            ASSERT_TRUE(added.ok()) << added.refusal().message;
            EXPECT_EQ(added->bytes, file + (form.blankBetween ? form.eol : "") + block);
            const Result<AirspaceBlocks> after = readOpenAirBlocks(added->bytes);
            ASSERT_TRUE(after.ok()) << after.refusal().message;
            ASSERT_EQ(after->blocks.size(), 6U);
            EXPECT_TRUE(after->blocks.back().writtenFrom);

            const std::string corridor = exported(ExportFormat::OpenAir, name, "250", 100.0);
            const Result<MergedFile> again = mergeIntoAirspaceFile(added->bytes, ExportFormat::OpenAir, name, corridor);
            ASSERT_TRUE(again.ok()) << again.refusal().message;
            EXPECT_TRUE(again->replaced);
            EXPECT_EQ(again->bytes, file + (form.blankBetween ? form.eol : "") + asTheFileWrites(corridor, written));
            EXPECT_EQ(readOpenAirBlocks(again->bytes)->blocks.size(), 6U);
        }
        // The file's own airspaces are never replaced, whatever their name's text.
        for (const std::string& name : {std::string("Corvane CTR"), std::string("Mirrin Gap airway"), kUtf8Name}) {
            SCOPED_TRACE(name);
            const Result<MergedFile> clash =
                mergeIntoAirspaceFile(file, ExportFormat::OpenAir, name, exported(ExportFormat::OpenAir, name));
            ASSERT_FALSE(clash.ok());
            EXPECT_NE(clash.refusal().message.find("is not a line that Vantorel wrote"), std::string::npos)
                << clash.refusal().message;
        }
    }
}

// What is refused, and the line each refusal names.
TEST(AirspaceMerge, RefusedWithTheLineAndWhy) {
    const std::string line = exported(ExportFormat::KeywordFile, "Finish A");
    const std::string offLine = replaced(line, "INCLUDE = YES", "INCLUDE = NO");
    const std::string air = exported(ExportFormat::OpenAir, "Finish A");
    const struct {
        ExportFormat format;
        std::string file;
        const char* name;
        const char* message;
    } cases[] = {
        {ExportFormat::KeywordFile, "# zones\r\nAC D\r\nAN Corvane\r\n", "Finish A",
         "line 2 (\"AC D\") is neither a comment (#) nor a keyword line (KEY=value, CIRCLE, an arc or End), so the "
         "file is no airspace keyword file"},
        {ExportFormat::KeywordFile, "BASE=SFC\r\nTITLE=Corvane\r\n", "Finish A",
         "line 1 (\"BASE=SFC\") comes before the first airspace block (which begins at TYPE= or TITLE=)"},
        {ExportFormat::KeywordFile, "TITLE=Corvane\r\nPOINT=N420000 W0760000\r\nEnd\r\nPOINT=N420000 W0770000\r\n",
         "Finish A", "line 4 (\"POINT=N420000 W0770000\") stands after an End"},
        {ExportFormat::KeywordFile, "INCLUDE=MAYBE\r\n", "Finish A", "line 1 (\"INCLUDE=MAYBE\") is neither"},
        {ExportFormat::KeywordFile, "\x89PNG\r\n\x1A\n", "Finish A", "line 1 (\"\\x89PNG\") is neither a comment"},
        {ExportFormat::KeywordFile, "TITLE=Finish A\r\nTYPE=DANGER\r\nCIRCLE RADIUS=2 CENTRE=N420000 W0760000\r\n",
         "Finish A", "the airspace \"Finish A\" at line 1 is not a line that Vantorel wrote, so it is not replaced"},
        // Vantorel's own block, with one line changed by hand, is no longer the line it wrote.
        {ExportFormat::KeywordFile, replaced(line, "POINT=N420655", "POINT=N420654\r\nPOINT=N420655"), "Finish A",
         "the airspace \"Finish A\" at line 4 is not a line that Vantorel wrote"},
        {ExportFormat::KeywordFile, line + "TITLE=Finish A\r\nPOINT=N420000 W0760000\r\n", "Finish A",
         "\"Finish A\" already names 2 airspaces (lines 4 and 18), so which to replace is not clear"},
        {ExportFormat::KeywordFile, "TITLE=Corvane\r\nPOINT=N420000 W0760000\r\n" + offLine, "Finish A",
         "the line \"Finish A\" at line 6 is left out by the INCLUDE=NO at line 3, so navigation software does not "
         "load it and it is not replaced"},
        {ExportFormat::OpenAir, "AN Lonely\r\nAC D\r\n", "Finish A",
         "line 1 (\"AN Lonely\") comes before the first airspace (AC), so the file is no OpenAir file"},
        {ExportFormat::OpenAir, "AC D\r\nINCLUDE = YES\r\n", "Finish A",
         "line 2 (\"INCLUDE = YES\") is neither an OpenAir command nor a comment (* or #), so the file is no OpenAir "
         "file"},
        {ExportFormat::OpenAir, "AC D\r\nAN Finish A\r\nDP 42:00:00 N 076:00:00 W\r\n", "Finish A",
         "the airspace \"Finish A\" at line 2 is not a line that Vantorel wrote"},
        {ExportFormat::OpenAir, replaced(air, "AL ", "AF 123.500\r\nAL "), "Finish A",
         "the airspace \"Finish A\" at line 9 is not a line that Vantorel wrote"},
        {ExportFormat::OpenAir, air + "\r\n" + air, "Finish A",
         "\"Finish A\" already names 2 airspaces (lines 9 and 24)"},
        {ExportFormat::Kml, "", "Finish A", "as the keyword file or as OpenAir only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Result<MergedFile> merged = mergeIntoAirspaceFile(c.file, c.format, c.name, "");
        ASSERT_FALSE(merged.ok());
        EXPECT_NE(merged.refusal().message.find(c.message), std::string::npos) << merged.refusal().message;
        EXPECT_EQ(checkAirspaceFile(c.file, c.format).ok(),
                  merged.refusal().message.find("Finish A") != std::string::npos);
    }
    // Names the file repeats that are not the line's are the file's own business.
    const std::string twice = "TITLE=Corvane\r\nPOINT=N420000 W0760000\r\nTITLE=Corvane\r\nPOINT=N420000 W0770000\r\n";
    const Result<MergedFile> kept = mergeIntoAirspaceFile(twice, ExportFormat::KeywordFile, "Finish A", line);
    ASSERT_TRUE(kept.ok()) << kept.refusal().message;
    EXPECT_EQ(kept->bytes, twice + replaced(line, "End\r\n", ""));
}

}  // namespace
}  // namespace vantorel
