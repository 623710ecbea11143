// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a line added to arbitrary bytes taken as a keyword file or as OpenAir.
//
// Input: the first byte chooses the format (its lowest bit: 0 the keyword file, 1 OpenAir);
// the rest is the file.
//
// - The file is refused with a one-line message, or the line is added or replaced in it.
// - Added: the file's bytes are all there, in order, around one run of new bytes; read again,
//   the file has one airspace more, the last is the line and Vantorel's, and adding the same
//   line again replaces it with the same bytes.
// - Replaced: the line was Vantorel's, and replacing it again gives the same bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "export/airspace_blocks.h"
#include "export/airspace_merge.h"
#include "export/formats.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/sample_line.h"

namespace vantorel::fuzz {
namespace {

const std::string& lineBlock(ExportFormat format) {
    static const auto build = [](ExportFormat f) {
        const Result<std::string> block =
            buildAirspaceExport(f, test_support::sampleLineTexts(), Heights{1500, 3000}, ExportOptions{"Finish A", {}});
        return block ? *block : std::string();
    };
    static const std::string keyword = build(ExportFormat::KeywordFile);
    static const std::string openAir = build(ExportFormat::OpenAir);
    return format == ExportFormat::KeywordFile ? keyword : openAir;
}

Result<AirspaceBlocks> blocksOf(std::string_view file, ExportFormat format) {
    return format == ExportFormat::KeywordFile ? readKeywordBlocks(file) : readOpenAirBlocks(file);
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    if (size == 0) {
        return 0;
    }
    const ExportFormat format = (data[0] & 1) == 0 ? ExportFormat::KeywordFile : ExportFormat::OpenAir;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string& block = lineBlock(format);
    FUZZ_CHECK(!block.empty(), "the line's block");

    const Result<AirspaceBlocks> before = blocksOf(file, format);
    FUZZ_CHECK(before.ok() == checkAirspaceFile(file, format).ok(), file);
    const Result<MergedFile> merged = mergeIntoAirspaceFile(file, format, "Finish A", block);
    if (!merged) {
        const std::string& message = merged.refusal().message;
        FUZZ_CHECK(!message.empty() && message.find('\n') == std::string::npos, message);
        return 0;
    }
    FUZZ_CHECK(before.ok(), file);
    const std::string& bytes = merged->bytes;
    const Result<AirspaceBlocks> after = blocksOf(bytes, format);
    FUZZ_CHECK(after.ok(), after ? bytes : after.refusal().message);
    if (!merged->replaced) {
        std::size_t prefix = 0;
        while (prefix < file.size() && prefix < bytes.size() && file[prefix] == bytes[prefix]) {
            ++prefix;
        }
        std::size_t suffix = 0;
        while (suffix < file.size() - prefix && file[file.size() - 1 - suffix] == bytes[bytes.size() - 1 - suffix]) {
            ++suffix;
        }
        FUZZ_CHECK(bytes.size() > file.size() && prefix + suffix == file.size(), bytes);
        FUZZ_CHECK(after->blocks.size() == before->blocks.size() + 1, bytes);
    } else {
        FUZZ_CHECK(after->blocks.size() == before->blocks.size(), bytes);
    }
    std::size_t named = 0;
    for (const AirspaceBlock& b : after->blocks) {
        if (b.name == "Finish A") {
            ++named;
            FUZZ_CHECK(b.writtenFrom.has_value() && !b.leftOutBy, bytes);
        }
    }
    FUZZ_CHECK(named == 1, bytes);
    const Result<MergedFile> again = mergeIntoAirspaceFile(bytes, format, "Finish A", block);
    FUZZ_CHECK(again.ok() && again->replaced && again->bytes == bytes, again ? again->bytes : again.refusal().message);
    return 0;
}
