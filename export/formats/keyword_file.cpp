// SPDX-License-Identifier: GPL-3.0-or-later
// The airspace keyword file: the 17 lines of a line, and a contest's blocks back to back.

#include <initializer_list>

#include "export/format_builders.h"
#include "export/format_pieces.h"
#include "export/latin1.h"
#include "export/number_text.h"
#include "geodesy/constants.h"

namespace vantorel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

Result<std::string> buildKeywordFile(const LineTexts& fields, const Heights& heights, const ExportOptions& options) {
    return buildAirspaceFile(fields, heights, options.name);
}

// Each block is the file of its line alone.
Result<void> addKeywordFile(ContestFile& file, const LineTexts& fields, const Heights& heights,
                            const ExportOptions& options) {
    Result<std::string> block = buildKeywordFile(fields, heights, options);
    if (!block) {
        return std::move(block).refusal();
    }
    file.out += *block;
    return {};
}

}  // namespace

Result<std::string> buildAirspaceFile(const LineTexts& f, const Heights& heights, std::string_view name) {
    if (Result<void> named = checkLineName(name, true); !named) {
        return std::move(named).refusal();
    }
    // As checkFields, reading the length once.
    if (Result<void> characters = checkFieldCharacters(f); !characters) {
        return std::move(characters).refusal();
    }
    const Result<double> feet = readLengthFeet(f.Lwidth);
    if (!feet) {
        return feet.refusal();
    }
    if (Result<void> order = checkHeightOrder(heights); !order) {
        return std::move(order).refusal();
    }
    const std::string miles = numberText(*feet / kFeetPerStatuteMile);
    const std::string base = numberText(heights.minimumFt);
    const std::string tops = std::to_string(heights.maximumFt);
    // The seventeen lines, each ended by CR LF, made in one text and turned into 8-bit bytes
    // at once.
    std::string text;
    text.reserve(1024);
    const auto line = [&](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            text += piece;
        }
        text += kLineEnd;
    };
    line({"INCLUDE = YES"});
    line({"TYPE=CTA/CTR"});
    line({"#"});
    line({"TITLE=", name});
    line({"#     IS CENTERED ON ", f.CenterLat, " ", f.CenterLon});
    line({"#     Endpoint 1 is ", f.Elat1, " ", f.Elon1});
    line({"#     Endpoint 2 is ", f.Elat2, " ", f.Elon2});
    line({"#     IS ", miles, " MILES WIDE"});
    line({"#     AND HAS AN END TO END BEARING OF ", f.FTdir, " DEGREES TRUE"});
    line({"#     THE APPROXIMATE ENDPOINTS ARE BELOW"});
    line({"#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS"});
    line({"#"});
    line({"BASE=", base});
    line({"TOPS=", tops});
    line({"POINT=", f.NSlat1, " ", f.NSlon1});
    line({"POINT=", f.NSlat2, " ", f.NSlon2});
    line({"End"});
    return latin1Bytes(text);
}

const FormatWriter kKeywordFileWriter{buildKeywordFile, nullptr, addKeywordFile, nullptr};

}  // namespace vantorel
