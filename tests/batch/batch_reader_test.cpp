// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_reader.h"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/batch/trickle_buf.h"

namespace vantorel::batch {
namespace {

// Checks that batch input is read the same way however its bytes arrive, and that refusals carry
// their exact wording. The header cases go through a helper that feeds a text to a BatchReader,
// reads the header and then drains the records, so each case can be repeated at several chunk
// sizes. Row shape is checked separately on ready-made field lists, and opening an input on a
// folder, a missing path and the name for standard input. The column set below is shared by the
// header cases, and its last text reappears in their expected refusals.
constexpr std::string_view kNames[] = {"mode", "lat", "lon"};
constexpr BatchColumns kColumns{kNames, "extra", "exactly mode,lat,lon"};

struct Read {
    Result<std::size_t> header = std::size_t{0};
    std::vector<std::vector<std::string>> rows;  // the records after the header
};

// The header and the rows of `bytes`, held whole (step 0) or handed out `step` bytes at a time
// by a buffer that, like a pipe, takes nothing back.
Read readAll(const std::string& bytes, std::size_t step) {
    std::istringstream whole(bytes);
    // Both streams are built on each call but the reader is given just one, so with step 0 the
    // trickle buffer goes unread.
    testing::TrickleBuf trickle(bytes, step);
    std::istream trickled(&trickle);
    BatchReader reader(step == 0 ? static_cast<std::istream&>(whole) : trickled);
    Read read;
    read.header = reader.readHeader(kColumns);
    std::vector<std::string> fields;
    // Records are drained even after a refused header; the test then leaves the rows unexamined.
    for (Result<csv::Record> record = reader.next(fields); !csv::atEnd(record); record = reader.next(fields)) {
        read.rows.push_back(fields);
    }
    return read;
}

TEST(BatchReader, SkipsAWholeByteOrderMarkAndReadsABrokenOneAsText) {
    const struct {
        const char* what;
        // A hex escape takes in all hex digits that follow it, so the text after a mark byte must
        // not begin with 0-9 or a-f; "mode" is fine because m is no hex digit.
        std::string bytes;
        std::size_t columns;  // 0: the header is refused with `message`
        const char* message;
    } cases[] = {
        {"no mark", "mode,lat,lon\nendpoint,1,2\n", 3, ""},
        {"whole mark", "\xEF\xBB\xBFmode,lat,lon\nendpoint,1,2\n", 3, ""},
        {"header in capitals, optional column", "MODE,Lat,lon,Extra\nendpoint,1,2\n", 4, ""},
        {"lone 0xEF", "\xEFmode,lat,lon\nendpoint,1,2\n", 0,
         "the first row must be exactly mode,lat,lon; field 1 is \"\xEFmode\", not mode"},
        {"0xEF 0xBB", "\xEF\xBBmode,lat,lon\nendpoint,1,2\n", 0,
         "the first row must be exactly mode,lat,lon; field 1 is \"\xEF\xBBmode\", not mode"},
        {"0xEF then a quote", "\xEF\"mode\",lat,lon\n", 0,
         "the first row must be exactly mode,lat,lon; field 1 is \"\xEF\"mode\"\", not mode"},
        {"a mark alone", "\xEF\xBB\xBF", 0, "the first row must be exactly mode,lat,lon; the input is empty"},
        {"0xEF alone", "\xEF", 0, "the first row must be exactly mode,lat,lon; it has 1 field"},
        {"too few fields", "mode,lat\n", 0, "the first row must be exactly mode,lat,lon; it has 2 fields"},
        {"an open quote", "mode,\"lat\n", 0,
         "the first row must be exactly mode,lat,lon; Field 2: the quoted text is not closed before the end of the "
         "input."},
    };
    for (const auto& c : cases) {
        // Steps 1 and 2 split the three-byte mark across reads, 3 delivers it exactly, and 64
        // exceeds the longest input here, so it arrives in one piece.
        for (const std::size_t step : {0, 1, 2, 3, 64}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << step << " at a time");
            const Read read = readAll(c.bytes, step);
            if (c.columns == 0) {
                ASSERT_FALSE(read.header.ok());
                EXPECT_EQ(read.header.refusal().message, c.message);
                continue;
            }
            ASSERT_TRUE(read.header.ok()) << read.header.refusal().message;
            EXPECT_EQ(*read.header, c.columns);
            ASSERT_EQ(read.rows.size(), 1U);
            // The header with the optional column counts 4 while its row still has 3 fields:
            // next() hands the row on as it stands, and judging its shape is left to
            // checkRowShape.
            EXPECT_EQ(read.rows[0], (std::vector<std::string>{"endpoint", "1", "2"}));
        }
    }
}

TEST(BatchReader, RowShapeSaysWhatARowNeeds) {
    const struct {
        std::vector<std::string> fields;
        const char* message;  // "" for a row of the right shape
    } cases[] = {
        {{"endpoint", "1", "2"}, ""},
        {{""}, "The row is empty; a row needs 3 fields: mode,lat,lon."},
        {{"endpoint", "1"}, "The row has 2 fields; a row needs 3: mode,lat,lon."},
        {{"endpoint", "1", "2", "3"}, "The row has 4 fields; a row needs 3: mode,lat,lon."},
    };
    for (const auto& c : cases) {
        const Result<void> shape = checkRowShape(c.fields, 3, "mode,lat,lon");
        // A row of the right shape has no refusal to read, so it is compared as an empty message.
        EXPECT_EQ(shape.ok() ? "" : shape.refusal().message, c.message);
    }
}

TEST(BatchInput, RefusesAFolderAndAMissingFile) {
    const Result<BatchInput> folder = BatchInput::open(VANTOREL_TEST_DIR);
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.refusal().message, "cannot read the batch file \"" VANTOREL_TEST_DIR "\": it is a folder");
    const Result<BatchInput> missing = BatchInput::open(VANTOREL_TEST_DIR "/no such file.csv");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.refusal().message,
              "cannot read the batch file \"" VANTOREL_TEST_DIR "/no such file.csv\": No such file or directory");
    const Result<BatchInput> standardInput = BatchInput::open("-");
    ASSERT_TRUE(standardInput.ok());
    EXPECT_EQ(standardInput->source(), "standard input");
    // Comparing addresses shows that the stream is std::cin itself, without reading from it.
    EXPECT_EQ(&standardInput->stream(), &std::cin);
}

}  // namespace
}  // namespace vantorel::batch
