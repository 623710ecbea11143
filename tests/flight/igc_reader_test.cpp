// SPDX-License-Identifier: GPL-3.0-or-later
// The IGC reader against what real recorders write: one row per quirk. Every log here is made
// up; the pilots' names too.

#include "flight/igc_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vantorel::flight::Fix;
using vantorel::flight::readIgc;
using vantorel::flight::ReadLog;

const std::string kHead = "AXXX001 Made-up recorder\r\nHFDTE180626\r\nHFPLTPILOTINCHARGE:Ada Example\r\n";

// A B record: time, position, validity, pressure and GNSS altitudes, as written.
std::string b(const std::string& time, const std::string& lat = "4200000N", const std::string& lon = "07600000W",
              const std::string& rest = "A0050000600") {
    // With the default arguments this makes the 35 characters of a fix: 1 for the B, 6 for the
    // time, 8 for the latitude, 9 for the longitude and 11 for the rest. Nothing is checked or
    // padded here, which lets the rows pass malformed parts through unchanged.
    return "B" + time + lat + lon + rest + "\r\n";
}

// The rows fill these fields by position, so a new field or a changed order shifts the meaning of
// the whole table. An empty skipReason, note or error turns its check off. The fix count and
// skippedLines have no such off state: unless error is set they are compared, and an empty list
// means that no line may be left out.
struct ReaderCase {
    const char* name;
    std::string log;
    std::size_t fixes;                              // kept
    std::vector<std::size_t> skippedLines;          // left out, by line number
    std::string skipReason;                         // part of the first left-out line's reason
    std::string note;                               // part of a note
    std::string error;                              // part of the refusal; the rest is not checked then
    std::function<void(const ReadLog&)> more = {};  // what else the row shows
};

// GoogleTest finds this overload by the argument's namespace and prints a row by its name. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// A step back is measured from the latest fix kept: 12:00:05 to 12:00:02 gives 3 s, and 12:00:01
// (43201) to 10:55:00 (39300) gives 3901 s. Fixes stay out until the clock passes that latest
// time, so 12:00:04 is out as well and 12:00:06 is in again. The table is built at start-up from
// kHead, which must stay defined above it to be ready in time.
const ReaderCase kCases[] = {
    {"negative altitudes",
     kHead + b("120000", "4200000N", "07600000W", "A-0037-0012"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // The minus takes one of the five places of an altitude field, so "-0037" is -37 m and
         // the next field still starts where it should.
         EXPECT_EQ(log.fixes[0].pressureAltM, -37);
         EXPECT_EQ(log.fixes[0].gnssAltM, -12);
     }},
    {"GNSS altitude 00000 is none, not 0 m",
     kHead + b("120000", "4200000N", "07600000W", "A0050000000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         EXPECT_EQ(log.fixes[0].pressureAltM, 500);
         // The GNSS altitude is optional, and five zeros leave it empty while the pressure
         // altitude beside it is still read.
         EXPECT_FALSE(log.fixes[0].gnssAltM.has_value());
     }},
    {"minutes of 60000 carry into the next degree",
     kHead + b("120000", "4160000N", "14560000E"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // The digits are degrees followed by minutes in thousandths: 4160000N is 41 degrees and
         // 60.000 minutes, which is 42. Exactly 60 is the last value taken, as the next row's
         // 60.001 is refused.
         EXPECT_DOUBLE_EQ(log.fixes[0].latDeg, 42.0);
         EXPECT_DOUBLE_EQ(log.fixes[0].lonDeg, 146.0);
     }},
    {"minutes beyond 60 are refused for that fix",
     kHead + b("120000", "4160001N") + b("120001"),
     1,
     {4},
     "60 minutes",
     "",
     ""},
    {"a latitude beyond 90 degrees is refused for that fix",
     kHead + b("120000", "9100000S") + b("120001"),
     1,
     {4},
     "beyond 90 degrees",
     "",
     ""},
    {"a longitude beyond 180 degrees is refused for that fix",
     kHead + b("120000", "4200000N", "18000001E") + b("120001"),
     1,
     {4},
     "beyond 180 degrees",
     "",
     ""},
    {"south and west are negative; 180 E is read",
     kHead + b("120000", "6530500S", "18000000E") + b("120001", "0000000N", "00030000W"),
     2,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // 6530500S is 65 degrees and 30.500 minutes, and the letter makes the whole sum negative,
         // not the degrees alone.
         EXPECT_DOUBLE_EQ(log.fixes[0].latDeg, -(65 + 30.5 / 60));
         EXPECT_DOUBLE_EQ(log.fixes[0].lonDeg, 180.0);
         // The degrees are zero here, so the sign can come from the W alone: 30.000 minutes give
         // -0.5.
         EXPECT_DOUBLE_EQ(log.fixes[1].lonDeg, -0.5);
     }},
    {"the clock passing midnight UTC goes on to the next day",
     kHead + b("235955") + b("000005"),
     2,
     {},
     "",
     "midnight",
     "",
     [](const ReadLog& log) {
         // Times count seconds from the start of the log's first day: 23 * 3600 + 59 * 60 + 55 =
         // 86395.
         EXPECT_EQ(log.fixes[0].time, 86395);
         // A clock reading of 5 s on the second day becomes 86405, which keeps the times rising
         // over midnight.
         EXPECT_EQ(log.fixes[1].time, 86400 + 5);
     }},
    {"a later HFDTE dates the fixes after it",
     kHead + b("235950") + "HFDTE190626\r\n" + b("000010") + b("000011"),
     3,
     {},
     "",
     "dates the fixes after it 2026-06-19",
     "",
     [](const ReadLog& log) {
         // The new date line and the clock falling from 23:59:50 to 00:00:10 both point to the
         // same next day, which must be added once: 86410, not 172810.
         EXPECT_EQ(log.fixes[1].time, 86400 + 10);
         EXPECT_EQ(log.fixes[2].time, 86400 + 11);
     }},
    {"a step back across midnight just passed is a step back",
     kHead + b("235958") + b("000001") + b("235959") + b("000002"),
     3,
     {6},
     "stepped back",
     "midnight",
     ""},
    {"a step back of seconds leaves those fixes out until the clock passes again",
     kHead + b("120000") + b("120005") + b("120002") + b("120004") + b("120006"),
     3,
     {6, 7},
     "stepped back 3 s",
     "",
     ""},
    {"a step back of over an hour within a day is left out the same way",
     kHead + b("120000") + b("120001") + b("105500") + b("105501") + b("120002"),
     3,
     {6, 7},
     "stepped back 3901 s",
     "",
     ""},
    {"duplicate times keep the first",
     kHead + b("120000") + b("120000", "4200001N") + b("120001"),
     2,
     {5},
     "the same time",
     "",
     "",
     [](const ReadLog& log) { EXPECT_DOUBLE_EQ(log.fixes[0].latDeg, 42.0); }},
    {"V fixes are kept as V",
     kHead + b("120000", "4200000N", "07600000W", "V0050000600") + b("120001"),
     2,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // Validity is data and no reason to skip: the V fix counts among the two kept, and its
         // flag tells it from the A fix after it.
         EXPECT_FALSE(log.fixes[0].valid);
         EXPECT_TRUE(log.fixes[1].valid);
     }},
    {"a line cut short is left out with its number",
     kHead + "B1200004200000N0760\r\n" + b("120001"),
     1,
     {4},
     "cut short: 19 characters",
     "",
     ""},
    {"a letter where a digit belongs is left out",
     kHead + b("12O000") + b("120001", "42000O0N") + b("120002"),
     1,
     {4, 5},
     "time",
     "",
     ""},
    {"a letter in the longitude is left out",
     kHead + b("120000", "4200000N", "0760000XW") + b("120001"),
     1,
     {4},
     "longitude",
     "",
     ""},
    {"a bad validity letter is left out",
     kHead + b("120000", "4200000N", "07600000W", "X0050000600") + b("120001"),
     1,
     {4},
     "validity",
     "",
     ""},
    {"LF line ends",
     "HFDTE180626\nB1200004200000N07600000WA0050000600\nB12\nB1200014200000N07600000WA0050000600\n",
     2,
     {3},
     "cut short",
     "",
     ""},
    {"CR line ends",
     "HFDTE180626\rB1200004200000N07600000WA0050000600\rB12\rB1200014200000N07600000WA0050000600\r",
     2,
     {3},
     "cut short",
     "",
     ""},
    {"CR CR LF line ends",
     "HFDTE180626\r\r\nB1200004200000N07600000WA0050000600\r\r\nB12\r\r\nB1200014200000N07600000WA0050000600\r\r\n",
     2,
     {3},
     "cut short",
     "",
     ""},
    {"no line end after the last line", "HFDTE180626\nB1200004200000N07600000WA0050000600", 1, {}, "", "", ""},
    // Fed a byte at a time, the mark comes in three pieces: the row fails if any piece is read
    // as text, or if the bytes held while the mark might still be coming are lost.
    {"a byte order mark before the first record", "\xEF\xBB\xBF" + b("120000") + b("120001"), 2, {}, "", "", ""},
    {"a byte order mark before a line cut short",
     std::string("\xEF\xBB\xBF") + "B000012\r\n" + b("120000"),
     1,
     {1},
     "cut short",
     "",
     ""},
    {"two bytes of a byte order mark are text", "\xEF\xBB" + b("120000") + b("120001"), 1, {}, "", "", ""},
    {"a file of a byte order mark alone", "\xEF\xBB\xBF", 0, {}, "", "", "the file is empty"},
    {"a file of two bytes of one", "\xEF\xBB", 0, {}, "", "", "holds no fix"},
    {"trailing blanks",
     "HFDTE180626  \r\nB1200004200000N07600000WA0050000600   \t\r\n",
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) { EXPECT_EQ(log.header.date->day, 18); }},
    {"extensions past byte 35 are skipped",
     "I023638FXA3940SIU\r\nHFDTE180626\r\n" + b("120000", "4200000N", "07600000W", "A0050000600") +
         "B1200014200000N07600000WA0050000600012345\r\n",
     2,
     {},
     "",
     "",
     ""},
    // A run of plain fixes, read a quicker way, broken where the careful reading must take over.
    {"a run of fixes broken by a tab, a lone CR and minutes beyond 60",
     kHead + b("120000") + b("120001") + "B1200024200000N07600000WA0050000600\t012\r\n" +
         "B1200034200000N07600000WA0050000600\r" + b("120004") + b("120005", "4260001N") + b("120006"),
     6,
     {9},
     "60 minutes",
     "",
     "",
     [](const ReadLog& log) {
         // The count has to stop the row on failure, because the lines below index up to the sixth
         // fix.
         ASSERT_EQ(log.fixes.size(), 6U);
         EXPECT_EQ(log.fixes[2].line, 6U);
         EXPECT_EQ(log.fixes[3].line, 7U);
         EXPECT_EQ(log.fixes[4].line, 8U);
         EXPECT_EQ(log.fixes[5].line, 10U);
         EXPECT_EQ(log.fixes[5].time, 12 * 3600 + 6);
     }},
    {"a zero byte after a fix's fixed part in a run of fixes",
     kHead + b("120000") + b("120001") + std::string("B1200024200000N07600000WA0050000600\0\r\n", 39) + b("120003"),
     0,
     {},
     "",
     "",
     "a zero byte on line 6"},
    {"a fix with extensions beyond the longest line in a run of fixes",
     kHead + b("120000") + b("120001") + "B1200024200000N07600000WA0050000600" + std::string(5000, '1') + "\r\n" +
         b("120003"),
     0,
     {},
     "",
     "",
     "line 6 is longer than 4096 characters"},
    {"a Latin-1 pilot's name becomes UTF-8",
     "HFDTE180626\r\nHFPLTPILOTINCHARGE:J\xF6rg Sampleman\r\n" + b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) { EXPECT_EQ(log.header.pilot, "J\xC3\xB6rg Sampleman"); }},
    {"a UTF-8 pilot's name stays UTF-8",
     "HFDTE180626\r\nHFPLTPILOTINCHARGE:J\xC3\xB6rg Sampleman\r\n" + b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) { EXPECT_EQ(log.header.pilot, "J\xC3\xB6rg Sampleman"); }},
    {"the older header form and the glider's names",
     "HFDTE180626\r\nHFPLT Pilot :Bea Madeup\r\nHFGTYGLIDERTYPE:Kite 15\r\nHFGIDGLIDERID:X-ABCD\r\n"
     "HFCIDCOMPETITIONID:Q7\r\n" +
         b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // The value is the text after the colon, whatever stands between the record's code and
         // the colon.
         EXPECT_EQ(log.header.pilot, "Bea Madeup");
         EXPECT_EQ(log.header.gliderType, "Kite 15");
         EXPECT_EQ(log.header.gliderId, "X-ABCD");
         EXPECT_EQ(log.header.competitionId, "Q7");
     }},
    {"the new date form, with a blank after the colon",
     "HFDTEDATE: 210110,01\r\n" + b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // The digits are day, month and two-digit year, so 210110 is 21 January 2010. The blank
         // before them and the ",01" after them must not disturb the date.
         EXPECT_EQ(log.header.date->year, 2010);
         EXPECT_EQ(log.header.date->month, 1);
         EXPECT_EQ(log.header.date->day, 21);
     }},
    {"the new date form",
     "HFDTEDATE:010203,02\r\n" + b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) { EXPECT_EQ(vantorel::flight::dateText(*log.header.date), "2003-02-01"); }},
    {"a two-digit year from 80 is in the 1900s",
     "HFDTE311295\r\n" + b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) { EXPECT_EQ(vantorel::flight::dateText(*log.header.date), "1995-12-31"); }},
    {"a date that is no date is left out",
     "HFDTE310226\r\n" + b("120000"),
     1,
     {1},
     "DDMMYY",
     "",
     "",
     [](const ReadLog& log) { EXPECT_FALSE(log.header.date.has_value()); }},
    {"no date at all: the fixes are still read",
     b("120000") + b("120001"),
     2,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) { EXPECT_FALSE(log.header.date.has_value()); }},
    {"a B record before HFDTE",
     b("120000") + "HFDTE180626\r\n" + b("120001"),
     2,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         EXPECT_EQ(log.header.date->day, 18);
         // The first date line comes after a fix has been read, yet it must not push the next fix
         // on by a day: 12 * 3600 + 1 = 43201.
         EXPECT_EQ(log.fixes[1].time, 43201);
     }},
    {"the declared task without take-off and landing",
     kHead + "C180626120000000000000001 Made-up task\r\n" + "C0000000N00000000ETAKEOFF\r\n" +
         "C4200000N07600000WSTART A\r\n" + "C4230000N07630000WTP ONE\r\n" + "C4210000N07610000WFINISH B\r\n" +
         "C0000000N00000000ELANDING\r\n" + b("120000"),
     1,
     {},
     "",
     "",
     "",
     [](const ReadLog& log) {
         // Six C lines give three points: the line that opens the declaration and the two all-zero
         // positions are not among them. A wrong count must stop here, before the points are
         // indexed.
         ASSERT_EQ(log.header.task.size(), 3U);
         EXPECT_EQ(log.header.task[0].name, "START A");
         // 4230000N is 42 degrees and 30.000 minutes, so 42.5.
         EXPECT_DOUBLE_EQ(log.header.task[1].latDeg, 42.5);
         EXPECT_EQ(log.header.task[2].name, "FINISH B");
     }},
    {"an empty file", "", 0, {}, "", "", "the file is empty"},
    {"a file that holds no fix", kHead + "LXXX a comment\r\n", 0, {}, "", "", "holds no fix"},
    {"a binary file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 0, {}, "", "", "binary data"},
    {"a line of a megabyte",
     kHead + std::string(1 << 20, 'L') + "\r\n" + b("120000"),
     0,
     {},
     "",
     "",
     "line 4 is longer than 4096 characters"},
};

// The fixture has no state of its own; it only ties the parameter type to the tests below.
class ReaderQuirks : public ::testing::TestWithParam<ReaderCase> {};

// Both ways of reading end here. The ASSERT macros return from this function alone, which is why
// it returns void and why the callers do nothing after it.
void expectRow(const ReaderCase& c, const vantorel::Result<ReadLog>& read) {
    if (!c.error.empty()) {
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.refusal().message.find(c.error), std::string::npos) << read.refusal().message;
        // A refused log has no value to look at, so the row's other fields are not compared.
        return;
    }
    ASSERT_TRUE(read.ok()) << read.refusal().message;
    const ReadLog& log = *read;
    EXPECT_EQ(log.fixes.size(), c.fixes);
    // The numbers are gathered into a plain list so that a mismatch prints both lists in full,
    // order included.
    std::vector<std::size_t> lines;
    for (const auto& s : log.skipped) {
        lines.push_back(s.line);
    }
    EXPECT_EQ(lines, c.skippedLines);
    // The reader counts skipped lines apart from the list it keeps of them, so the two are checked
    // separately.
    EXPECT_EQ(log.skippedCount, c.skippedLines.size());
    if (!c.skipReason.empty()) {
        ASSERT_FALSE(log.skipped.empty());
        // Only the first reason is compared, even where a row leaves out several lines.
        EXPECT_NE(log.skipped[0].reason.find(c.skipReason), std::string::npos) << log.skipped[0].reason;
    }
    if (!c.note.empty()) {
        bool found = false;
        for (const std::string& note : log.notes) {
            // One matching note is enough, and further notes do not fail the row.
            found = found || note.find(c.note) != std::string::npos;
        }
        EXPECT_TRUE(found) << "no note says \"" << c.note << "\"";
    }
    // The fixes come in time order.
    for (std::size_t i = 1; i < log.fixes.size(); ++i) {
        // The comparison is strict, so two fixes of the same time fail as well. Starting at 1
        // means an empty log or a single fix compares nothing.
        EXPECT_LT(log.fixes[i - 1].time, log.fixes[i].time);
    }
    // A row without extra checks leaves the function empty, and calling an empty std::function
    // throws.
    if (c.more) {
        c.more(log);
    }
}

TEST_P(ReaderQuirks, ReadWhole) { expectRow(GetParam(), readIgc(GetParam().log)); }

// The same bytes fed one at a time: the same log, the line ends split anywhere.
TEST_P(ReaderQuirks, ReadByteByByte) {
    // The sink copies each fix as it arrives, since the checks need them after reading has ended.
    // It is declared before the reader that is given it, so it is also destroyed after it.
    struct Collect : vantorel::flight::FixSink {
        std::vector<Fix> fixes;
        void fix(const Fix& f) override { fixes.push_back(f); }
    } collect;
    vantorel::flight::IgcReader reader(collect);
    for (const char c : GetParam().log) {
        // The view covers a loop variable that is gone after this turn, so the reader has to keep
        // its own copy of any byte it still needs, such as the start of a byte order mark.
        if (!reader.feed(std::string_view(&c, 1))) {
            break;
        }
    }
    // This is called after an early break too, because its result carries the refusal. It is also
    // what completes a last line that has no line end.
    const vantorel::Result<void> done = reader.finish();
    if (!done) {
        // The refusal converts to a failed Result, so expectRow sees the same type as from
        // readIgc.
        expectRow(GetParam(), done.refusal());
        return;
    }
    // The log is put together from two sources: the fixes from the sink, and the rest from the
    // reader once it has finished.
    expectRow(GetParam(),
              ReadLog{reader.header(), collect.fixes, reader.skipped(), reader.skippedCount(), reader.notes()});
}

// Without this line the parameterised tests would have no rows to run. The two tests above each
// run once for each row.
INSTANTIATE_TEST_SUITE_P(Rows, ReaderQuirks, ::testing::ValuesIn(kCases));

// A recorder that reset its clock: ten minutes of fixes on the new clock and it never came
// back. The log goes on from the new clock, no fix lost, and says so.
TEST(ReaderClock, ResetClockGoesOnFromTheNewClock) {
    std::string log = kHead + b("120000") + b("120001");
    // The clock drops from 12:00:01 to 11:00:00 and runs to 11:10:10 in steps of 10 s. That makes
    // 62 fixes, the last of them just over ten minutes after the first.
    for (int s = 0; s <= 610; s += 10) {
        const int t = 11 * 3600 + s;
        // Six digits and the terminating zero fill this exactly.
        char time[7];
        // With s = 610, t is 40210, which is written as 111010.
        std::snprintf(time, sizeof time, "%02d%02d%02d", t / 3600, t / 60 % 60, t % 60);
        log += b(time);
    }
    const vantorel::Result<ReadLog> read = readIgc(log);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->fixes.size(), 2U + 62U);
    // Fixes held during the ten minutes are released once the new clock is accepted, so none may
    // be counted as left out.
    EXPECT_EQ(read->skippedCount, 0U);
    ASSERT_EQ(read->notes.size(), 1U);
    EXPECT_NE(read->notes[0].find("did not come back within ten minutes"), std::string::npos);
    // This time lies below the 43201 of the fix before it: after a reset the times of a log no
    // longer rise throughout.
    EXPECT_EQ(read->fixes[2].time, 11 * 3600);
    // The mark belongs to the first fix on the new clock alone, as the place where the times
    // break.
    EXPECT_TRUE(read->fixes[2].afterClockReset);
    EXPECT_FALSE(read->fixes[3].afterClockReset);
}

// Fixes still held back when the log ends never saw the clock come back: they are left out.
TEST(ReaderClock, HeldFixesAtTheEndAreLeftOut) {
    // The third fix is 5 s behind the second and nothing follows it, so the clock has no chance to
    // pass 12:00:10 again.
    const vantorel::Result<ReadLog> read = readIgc(kHead + b("120000") + b("120010") + b("120005"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->fixes.size(), 2U);
    EXPECT_EQ(read->skippedCount, 1U);
}

}  // namespace

namespace {

// A clock that passes midnight again and again (jumping forward to 20:00 in between) keeps at
// most kMaxNotes notes and counts the rest in one more: a hostile log cannot grow them.
TEST(ReaderClock, NotesStayBounded) {
    std::string log = kHead;
    for (int i = 0; i < 300; ++i) {
        // Each 00:00:00 follows a 20:00:00 and is read as the next midnight, so 300 fixes cross it
        // 150 times.
        log += b(i % 2 == 0 ? "200000" : "000000");
    }
    const vantorel::Result<ReadLog> read = readIgc(log);
    ASSERT_TRUE(read.ok());
    // The extra note is the last one, which gives the number of those dropped.
    ASSERT_EQ(read->notes.size(), vantorel::flight::kMaxNotes + 1);
    EXPECT_TRUE(read->notes.back().ends_with(" more notes of the clock are left out")) << read->notes.back();
}

}  // namespace
