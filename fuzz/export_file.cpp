// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the airspace file builders on arbitrary field texts and height answers.
//
// Input: LF-separated lines: the twelve field texts (CenterLat, CenterLon, Elat1, Elon1,
// Elat2, Elon2, Lwidth, FTdir, NSlat1, NSlon1, NSlat2, NSlon2), then the two height answers.
// Missing lines are empty.
//
// - Height answers are accepted, asked again (0) or refused with a message; an accepted
//   maximum lies within -32768 to 32767 and is not 0; an accepted minimum is finite, not 0.
// - The keyword file is either refused with a message and no bytes, or exactly 17 lines, each
//   ended by CR LF with no other CR or LF, the fixed lines as they stand and every field
//   text copied as 8-bit text; the miles and base numbers are plain decimal texts with a
//   full stop.
// - OpenAir (with and without a corridor), KML, GPX and CUP never crash, and a refusal
//   carries a message and no bytes; GeoJSON that is written parses as JSON.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QLatin1StringView>
#include <QString>
#include <QStringTokenizer>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "export/airspace_file.h"
#include "export/other_formats.h"
#include "export/text_positions.h"
#include "fuzz/fuzz_check.h"

namespace vantorel::fuzz {
namespace {

std::string show(QByteArrayView bytes) { return std::string(bytes.data(), static_cast<std::size_t>(bytes.size())); }

// A number as the number-to-text rule writes it: optional "-", digits, at most one full stop
// followed by digits, or the exponent form for the extremes.
bool isNumberText(QByteArrayView text) {
    if (text.contains('e') || text.contains('E')) {
        return true;  // magnitudes from 1e15 up or below 1e-15
    }
    int i = text.startsWith('-') ? 1 : 0;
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
    return digit && !(point && text.endsWith('0'));
}

// Takes `piece` from the front of `rest` when `rest` begins with it; a QString is taken as
// its 8-bit text. The checks below read the file in place: making a byte array for every
// expected line cost more than building the file.
bool take(QByteArrayView& rest, QByteArrayView piece) {
    if (!rest.startsWith(piece)) {
        return false;
    }
    rest = rest.sliced(piece.size());
    return true;
}
bool take(QByteArrayView& rest, const QString& text) {
    if (rest.size() < text.size() || QLatin1StringView(rest.first(text.size())) != text) {
        return false;
    }
    rest = rest.sliced(text.size());
    return true;
}

// True when `line` is exactly the pieces one after another.
template <typename... Pieces>
bool spells(QByteArrayView line, const Pieces&... pieces) {
    return (take(line, pieces) && ...) && line.isEmpty();
}

void checkKeywordFile(const AirspaceFields& f, const Heights& h) {
    const FileBytes file = buildAirspaceFile(f, h);
    if (!file.ok()) {
        FUZZ_CHECK(file.bytes.isEmpty(), show(file.bytes));
        FUZZ_CHECK(!file.error.trimmed().isEmpty(), "an empty message");
        return;
    }
    // Exactly 17 lines, each ended by CR LF, with no other CR or LF.
    std::array<QByteArrayView, 17> lines;
    QByteArrayView rest(file.bytes);
    for (QByteArrayView& line : lines) {
        const qsizetype end = rest.indexOf('\n');
        FUZZ_CHECK(end > 0 && rest[end - 1] == '\r', show(file.bytes));
        line = rest.first(end - 1);
        FUZZ_CHECK(!line.contains('\r'), show(file.bytes));
        rest = rest.sliced(end + 1);
    }
    FUZZ_CHECK(rest.isEmpty(), show(file.bytes));
    FUZZ_CHECK(lines[0] == "INCLUDE = YES" && lines[1] == "TYPE=CTA/CTR" && lines[2] == "#" &&
                   lines[3] == "TITLE=VANTOREL" && lines[11] == "#" && lines[16] == "End",
               show(file.bytes));
    const QByteArrayView blank(" ");
    FUZZ_CHECK(spells(lines[4], QByteArrayView("#     IS CENTERED ON "), f.CenterLat, blank, f.CenterLon),
               show(lines[4]));
    FUZZ_CHECK(spells(lines[5], QByteArrayView("#     Endpoint 1 is "), f.Elat1, blank, f.Elon1), show(lines[5]));
    FUZZ_CHECK(spells(lines[6], QByteArrayView("#     Endpoint 2 is "), f.Elat2, blank, f.Elon2), show(lines[6]));
    FUZZ_CHECK(spells(lines[8], QByteArrayView("#     AND HAS AN END TO END BEARING OF "), f.FTdir,
                      QByteArrayView(" DEGREES TRUE")),
               show(lines[8]));
    FUZZ_CHECK(spells(lines[14], QByteArrayView("POINT="), f.NSlat1, blank, f.NSlon1), show(lines[14]));
    FUZZ_CHECK(spells(lines[15], QByteArrayView("POINT="), f.NSlat2, blank, f.NSlon2), show(lines[15]));
    FUZZ_CHECK(lines[7].startsWith("#     IS ") && lines[7].endsWith(" MILES WIDE"), show(lines[7]));
    FUZZ_CHECK(isNumberText(lines[7].sliced(9, lines[7].size() - 9 - 11)), show(lines[7]));
    FUZZ_CHECK(lines[12].startsWith("BASE=") && isNumberText(lines[12].sliced(5)), show(lines[12]));
    FUZZ_CHECK(lines[13] == "TOPS=" + QByteArray::number(h.maximumFt), show(lines[13]));
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    // The lines are views of the one decoded text, not texts of their own: splitting it
    // made fifteen allocations an input, a sixth of what building the files makes. A field
    // copied from a view shares its characters; one changed gets characters of its own.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::array<QString, 14> lines;
    std::size_t count = 0;
    for (const QStringView line : QStringTokenizer(QStringView(text), u'\n')) {
        if (count == lines.size()) {
            break;
        }
        lines[count++] = QString::fromRawData(line.data(), line.size());
    }
    AirspaceFields f{lines[0], lines[1], lines[2], lines[3], lines[4],  lines[5], lines[6],
                     lines[7], lines[8], lines[9], lines[10], lines[11]};

    const HeightAnswer minimum = readMinimumHeight(lines[12]);
    const HeightAnswer maximum = readMaximumHeight(lines[13]);
    for (const HeightAnswer* a : {&minimum, &maximum}) {
        FUZZ_CHECK((a->status == HeightAnswer::Status::Refused) == !a->message.isEmpty(), "a refusal needs a message");
    }
    if (minimum.status == HeightAnswer::Status::Accepted) {
        FUZZ_CHECK(std::isfinite(minimum.minimumFt) && minimum.minimumFt != 0.0, lines[12].toStdString());
    }
    if (maximum.status == HeightAnswer::Status::Accepted) {
        FUZZ_CHECK(maximum.maximumFt != 0, lines[13].toStdString());
    }
    const Heights heights{minimum.status == HeightAnswer::Status::Accepted ? minimum.minimumFt : 1500.0,
                          maximum.status == HeightAnswer::Status::Accepted ? maximum.maximumFt : std::int16_t{3000}};

    fuzz::checkKeywordFile(f, heights);
    // Written: some bytes; refused: a message that says something, and no bytes.
    const auto checkFile = [](const FileBytes& file) {
        FUZZ_CHECK(file.ok() ? !file.bytes.isEmpty() : !file.error.trimmed().isEmpty(), file.error.toStdString());
        FUZZ_CHECK(file.ok() || file.bytes.isEmpty(), fuzz::show(file.bytes));
    };
    // OpenAir checks the characters and the length before the line: its own path.
    checkFile(buildOpenAir(f, heights));
    // The other builders read the line as readExportLine does and refuse with its message,
    // or write it as the *Bytes functions do: the line is read once for all of them.
    QString lineError;
    const std::optional<ExportLine> line = readExportLine(f, heights, lineError);
    if (!line) {
        FUZZ_CHECK(!lineError.trimmed().isEmpty(), "a refused line needs a message");
        return 0;
    }
    for (const FileBytes& file : {openAirBytes(f, *line), openAirBytes(f, *line, 100.0), kmlBytes(*line),
                                  gpxBytes(*line), cupBytes(*line)}) {
        checkFile(file);
    }
    const FileBytes geo = geoJsonBytes(*line);
    if (geo.ok()) {
        QJsonParseError error;
        QJsonDocument::fromJson(geo.bytes, &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError, geo.bytes.toStdString());
    }
    return 0;
}
