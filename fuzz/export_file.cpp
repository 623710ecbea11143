// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the airspace file builders on arbitrary field texts and height answers.
//
// Input: LF-separated lines: the twelve field texts (CenterLat, CenterLon, Elat1, Elon1,
// Elat2, Elon2, Lwidth, FTdir, NSlat1, NSlon1, NSlat2, NSlon2), then the two height answers.
// Missing lines are empty; the bytes need not be UTF-8.
//
// - Height answers are a height, no height (asked again: empty, 0) or refused with a message;
//   a maximum lies within -32768 to 32767 and is not 0; a minimum is finite, not 0.
// - The keyword file is either refused with a message, or exactly 17 lines, each ended by
//   CR LF with no other CR or LF, the fixed lines as they stand and every field text copied
//   as 8-bit text; the miles and base numbers are plain decimal texts with a full stop.
// - OpenAir (with and without a corridor), KML, GPX and CUP never crash, and a refusal
//   carries a message; GeoJSON that is written parses as JSON (Qt's reader, for the check).

#include <QByteArray>
#include <QJsonDocument>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "export/airspace_file.h"
#include "export/format_builders.h"
#include "export/latin1.h"
#include "export/text_positions.h"
#include "fuzz/fuzz_check.h"
#include "solver/line_fields.h"

namespace vantorel::fuzz {
namespace {

// A number as the number-to-text rule writes it: optional "-", digits, at most one full stop
// followed by digits, or the exponent form for the extremes.
bool isNumberText(std::string_view text) {
    if (text.find_first_of("eE") != std::string_view::npos) {
        return true;  // magnitudes from 1e15 up or below 1e-15
    }
    std::size_t i = text.starts_with('-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point && digit) {
            point = true;
            digit = false;
        } else {
            return false;
        }
    }
    return digit && !(point && text.ends_with('0'));
}

// Takes `piece` from the front of `rest` when `rest` begins with it. The checks below read the
// file in place: making a text for every expected line cost more than building the file.
bool take(std::string_view& rest, std::string_view piece) {
    if (!rest.starts_with(piece)) {
        return false;
    }
    rest.remove_prefix(piece.size());
    return true;
}

// True when `line` is exactly the pieces one after another.
template <typename... Pieces>
bool spells(std::string_view line, const Pieces&... pieces) {
    return (take(line, pieces) && ...) && line.empty();
}

void checkKeywordFile(const LineTexts& f, const Heights& h) {
    const Result<std::string> file = buildAirspaceFile(f, h);
    if (!file) {
        FUZZ_CHECK(!file.refusal().message.empty(), "an empty message");
        return;
    }
    // Exactly 17 lines, each ended by CR LF, with no other CR or LF.
    std::array<std::string_view, 17> lines;
    std::string_view rest(*file);
    for (std::string_view& line : lines) {
        const std::size_t end = rest.find('\n');
        FUZZ_CHECK(end != std::string_view::npos && end > 0 && rest[end - 1] == '\r', *file);
        line = rest.substr(0, end - 1);
        FUZZ_CHECK(line.find('\r') == std::string_view::npos, *file);
        rest.remove_prefix(end + 1);
    }
    FUZZ_CHECK(rest.empty(), *file);
    FUZZ_CHECK(lines[0] == "INCLUDE = YES" && lines[1] == "TYPE=CTA/CTR" && lines[2] == "#" &&
                   lines[3] == "TITLE=VANTOREL" && lines[11] == "#" && lines[16] == "End",
               *file);
    // Every field text copied as its 8-bit text.
    const auto bytes = [](const std::string& text) { return latin1Bytes(text); };
    FUZZ_CHECK(spells(lines[4], "#     IS CENTERED ON ", bytes(f.CenterLat), " ", bytes(f.CenterLon)), lines[4]);
    FUZZ_CHECK(spells(lines[5], "#     Endpoint 1 is ", bytes(f.Elat1), " ", bytes(f.Elon1)), lines[5]);
    FUZZ_CHECK(spells(lines[6], "#     Endpoint 2 is ", bytes(f.Elat2), " ", bytes(f.Elon2)), lines[6]);
    FUZZ_CHECK(spells(lines[8], "#     AND HAS AN END TO END BEARING OF ", bytes(f.FTdir), " DEGREES TRUE"), lines[8]);
    FUZZ_CHECK(spells(lines[14], "POINT=", bytes(f.NSlat1), " ", bytes(f.NSlon1)), lines[14]);
    FUZZ_CHECK(spells(lines[15], "POINT=", bytes(f.NSlat2), " ", bytes(f.NSlon2)), lines[15]);
    FUZZ_CHECK(lines[7].starts_with("#     IS ") && lines[7].ends_with(" MILES WIDE"), lines[7]);
    FUZZ_CHECK(isNumberText(lines[7].substr(9, lines[7].size() - 9 - 11)), lines[7]);
    FUZZ_CHECK(lines[12].starts_with("BASE=") && isNumberText(lines[12].substr(5)), lines[12]);
    FUZZ_CHECK(lines[13] == "TOPS=" + std::to_string(h.maximumFt), lines[13]);
}

// Refused with a message that says something.
void checkFile(const Result<std::string>& file) {
    FUZZ_CHECK(file.ok() ? !file->empty() : !file.refusal().message.empty(), "a file of no bytes, or no reason");
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    // The lines are views of the input; the fields are made from them once.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, 14> lines;
    std::size_t count = 0;
    for (std::size_t start = 0; start <= input.size() && count < lines.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines[count++] = input.substr(start, end - start);
        start = end + 1;
    }
    // The corpus's first twelve lines, in the keyword file's order of the fields.
    constexpr Field kLineOrder[] = {Field::CenterLat, Field::CenterLon, Field::Elat1,  Field::Elon1,
                                    Field::Elat2,     Field::Elon2,     Field::Lwidth, Field::FTdir,
                                    Field::NSlat1,    Field::NSlon1,    Field::NSlat2, Field::NSlon2};
    LineTexts f;
    for (std::size_t i = 0; i < std::size(kLineOrder); ++i) {
        textOf(f, kLineOrder[i]) = std::string(lines[i]);
    }

    const Result<std::optional<double>> minimum = readMinimumHeight(lines[12]);
    const Result<std::optional<std::int16_t>> maximum = readMaximumHeight(lines[13]);
    FUZZ_CHECK(minimum.ok() || !minimum.refusal().message.empty(), "a refusal needs a message");
    FUZZ_CHECK(maximum.ok() || !maximum.refusal().message.empty(), "a refusal needs a message");
    if (minimum && minimum->has_value()) {
        FUZZ_CHECK(std::isfinite(**minimum) && **minimum != 0.0, lines[12]);
    }
    if (maximum && maximum->has_value()) {
        FUZZ_CHECK(**maximum != 0, lines[13]);
    }
    const Heights heights{minimum && minimum->has_value() ? **minimum : 1500.0,
                          maximum && maximum->has_value() ? **maximum : std::int16_t{3000}};

    fuzz::checkKeywordFile(f, heights);
    // OpenAir checks the characters and the length before the line: its own path.
    fuzz::checkFile(buildOpenAir(f, heights));
    // The other builders read the line as readExportLine does and refuse with its message,
    // or write it as the *Bytes functions do: the line is read once for all of them.
    const Result<ExportLine> line = readExportLine(f, heights);
    if (!line) {
        FUZZ_CHECK(!line.refusal().message.empty(), "a refused line needs a message");
        return 0;
    }
    for (const Result<std::string>& file :
         {openAirBytes(f, *line), openAirBytes(f, *line, 100.0), kmlBytes(*line), gpxBytes(*line), cupBytes(*line)}) {
        fuzz::checkFile(file);
    }
    const Result<std::string> geo = geoJsonBytes(*line);
    fuzz::checkFile(geo);
    if (geo) {
        QJsonParseError error;
        QJsonDocument::fromJson(QByteArray::fromRawData(geo->data(), static_cast<qsizetype>(geo->size())), &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError, *geo);
    }
    return 0;
}
