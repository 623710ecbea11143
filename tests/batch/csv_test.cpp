// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/trickle_buf.h"

namespace vantorel::csv {
namespace {

// Feeds the same bytes to the CSV reader whole and in small pieces, and checks that the records,
// malformed flags and line numbers do not depend on where the input is cut. Each test goes through
// readAll, which picks a stream, drains the reader and copies its records into a list to compare.
// The writer is held to exact text first and then to the reader, so what it quotes must come back
// as the same fields.
struct ReadRecord {
    std::vector<std::string> fields;
    bool malformed;
    std::size_t line;
};

// Reads every record of `bytes`, from one buffer that holds them all (step 0), or handed out
// `step` characters at a time.
std::vector<ReadRecord> readAll(const std::string& bytes, std::size_t step = 0) {
    std::istringstream whole(bytes);
    testing::TrickleBuf trickle(bytes, step);
    std::istream trickled(&trickle);
    // Both streams live until the function returns, so the reference stays valid while the reader
    // uses it. Streams cannot be copied, so one is chosen by reference.
    std::istream& in = step == 0 ? static_cast<std::istream&>(whole) : trickled;
    Reader reader(in);
    std::vector<ReadRecord> records;
    std::vector<std::string> fields;
    // Only the end of the input stops the loop: a malformed record goes into the list like a whole
    // one, and reading goes on with the record after it.
    for (Result<Record> read = reader.next(fields); !atEnd(read); read = reader.next(fields)) {
        // The next call reuses the vector, so the fields are copied, and the line is taken before
        // the reader moves on.
        records.push_back({fields, !read.ok(), reader.line()});
    }
    return records;
}

using Fields = std::vector<std::string>;

TEST(CsvReader, ReadsRecordsAsRfc4180Writes) {
    struct Case {
        const char* what;
        std::string input;
        std::vector<ReadRecord> expected;
    };
    const Case cases[] = {
        {"nothing", "", {}},
        {"LF line ends", "a,b\nc,d\n", {{Fields{"a", "b"}, false, 1}, {Fields{"c", "d"}, false, 2}}},
        {"CR LF line ends", "a,b\r\nc,d\r\n", {{Fields{"a", "b"}, false, 1}, {Fields{"c", "d"}, false, 2}}},
        {"last line without a line end", "a,b\nc,d", {{Fields{"a", "b"}, false, 1}, {Fields{"c", "d"}, false, 2}}},
        {"empty fields", ",,\n", {{Fields{"", "", ""}, false, 1}}},
        {"empty line is one empty field",
         "a\n\nb\n",
         {{Fields{"a"}, false, 1}, {Fields{""}, false, 2}, {Fields{"b"}, false, 3}}},
        {"blanks are text", " a , b \n", {{Fields{" a ", " b "}, false, 1}}},
        {"quoted comma and doubled quote", "\"a,b\",\"say \"\"hi\"\"\"\n", {{Fields{"a,b", "say \"hi\""}, false, 1}}},
        {"quoted empty field", "\"\",x\n", {{Fields{"", "x"}, false, 1}}},
        {"quoted line breaks are text and counted",
         "\"a\nb\r\nc\",d\ne\n",
         {{Fields{"a\nb\r\nc", "d"}, false, 1}, {Fields{"e"}, false, 4}}},
        {"quoted last field before CR LF", "a,\"b\"\r\nc\n", {{Fields{"a", "b"}, false, 1}, {Fields{"c"}, false, 2}}},
        {"quoted field at the end of input", "a,\"b\"", {{Fields{"a", "b"}, false, 1}}},
        {"quote inside an unquoted field is text", "4\"2,x\n", {{Fields{"4\"2", "x"}, false, 1}}},
        {"lone CR is text", "a\rb,c\n", {{Fields{"a\rb", "c"}, false, 1}}},
        {"lone CR before a CR LF", "a,b\r\r\nc\n", {{Fields{"a", "b\r"}, false, 1}, {Fields{"c"}, false, 2}}},
        {"CR LF after an empty line's CR LF", "\r\n\r\n", {{Fields{""}, false, 1}, {Fields{""}, false, 2}}},
        {"text after a closing quote spoils only its line",
         "\"a\"b,c\nd\n",
         {{Fields{"a"}, true, 1}, {Fields{"d"}, false, 2}}},
        {"unclosed quote runs to the end", "a\n\"b,c\nd", {{Fields{"a"}, false, 1}, {Fields{"b,c\nd"}, true, 2}}},
        {"byte values are kept",
         std::string("\xB0\0,\xFF\n", 5),
         {{Fields{std::string("\xB0\0", 2), "\xFF"}, false, 1}}},
    };
    for (const Case& c : cases) {
        // Each step cuts elsewhere: from "a,b\r\n", step 2 hands out "a," and then "b\r", which
        // splits the CR LF, while step 3 leaves it in one piece.
        for (const std::size_t step : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE("characters at a time (0: all): " + std::to_string(step));
            const std::vector<ReadRecord> got = readAll(c.input, step);
            ASSERT_EQ(got.size(), c.expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                SCOPED_TRACE(i);
                // Of a malformed record only the first field is compared, so what the reader makes
                // of the fields after it stays open.
                if (!c.expected[i].malformed) {
                    EXPECT_EQ(got[i].fields, c.expected[i].fields);
                } else if (!c.expected[i].fields.empty()) {
                    EXPECT_EQ(got[i].fields.front(), c.expected[i].fields.front());
                }
                EXPECT_EQ(got[i].malformed, c.expected[i].malformed);
                EXPECT_EQ(got[i].line, c.expected[i].line);
            }
        }
    }
}

TEST(CsvReader, OverlongRecordIsAnErrorAndKeepsMemoryBounded) {
    const std::string huge(kMaxRecordBytes + 10, 'x');
    // The limit is passed in a quoted field, in an unquoted one and in a second field. In the
    // last, the "a" already counts for 1, which leaves the limit less 1 for the x's.
    for (const std::string& input : {"\"" + huge + "\",a\nnext\n", huge + ",a\nnext\n", "a," + huge + "\nnext\n"}) {
        for (const std::size_t step : {0, 4096, 4099}) {
            SCOPED_TRACE("characters at a time (0: all): " + std::to_string(step));
            const std::vector<ReadRecord> got = readAll(input, step);
            // Two records: the rest of the overlong one is skipped up to its line end, and "next"
            // is read as usual.
            ASSERT_EQ(got.size(), 2U);
            EXPECT_TRUE(got[0].malformed);
            std::size_t kept = 0;
            for (const std::string& field : got[0].fields) {
                kept += field.size();
            }
            EXPECT_EQ(kept, kMaxRecordBytes);
            EXPECT_EQ(got[1].fields, Fields{"next"});
        }
    }
}

TEST(CsvReader, RecordAtTheLimitIsWholeThoughItsCommasPassIt) {
    // The limit counts the fields' text, not the commas between them.
    const std::string half(kMaxRecordBytes / 2, 'x');
    // With an even limit the halves fill it exactly, so the comma would be one byte too many if it
    // counted.
    const std::string input = half + "," + half + "\nnext\n";
    for (const std::size_t step : {0, 4096}) {
        SCOPED_TRACE("characters at a time (0: all): " + std::to_string(step));
        const std::vector<ReadRecord> got = readAll(input, step);
        ASSERT_EQ(got.size(), 2U);
        EXPECT_FALSE(got[0].malformed);
        EXPECT_EQ(got[0].fields, (Fields{half, half}));
        EXPECT_EQ(got[1].fields, Fields{"next"});
    }
}

TEST(CsvWriter, QuotesOnlyWhereNeededAndReadsBack) {
    struct Case {
        std::string field;
        std::string written;
    };
    // Quotes inside are doubled and a pair goes around: the 7 characters of say "x" become 11.
    // Blanks at the ends and an empty field need no quotes.
    const Case cases[] = {
        {"42:07.173N", "42:07.173N"},
        {"", ""},
        {" a b ", " a b "},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"a\nb", "\"a\nb\""},
        {"a\rb", "\"a\rb\""},
    };
    for (const Case& c : cases) {
        std::string out;
        appendField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
        std::string record;
        // The field is written twice so that it is read back both before a comma and as the last
        // of its record.
        appendRecord(record, {c.field, c.field});
        const std::vector<ReadRecord> back = readAll(record);
        ASSERT_EQ(back.size(), 1U);
        EXPECT_EQ(back[0].fields, (Fields{c.field, c.field}));
    }
}

}  // namespace
}  // namespace vantorel::csv
