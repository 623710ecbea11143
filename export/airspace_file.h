// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vantorel {

// The field texts that the airspace file copies, as they stand in the window.
struct AirspaceFields {
    QString CenterLat, CenterLon;
    QString Elat1, Elon1;
    QString Elat2, Elon2;
    QString Lwidth;  // length, feet
    QString FTdir;   // heading, degrees true
    QString NSlat1, NSlon1;
    QString NSlat2, NSlon2;
};

// The two answers about heights: feet above mean sea level.
struct Heights {
    double minimumFt = 0.0;        // any value but 0
    std::int16_t maximumFt = 0;    // -32768 to 32767, not 0
};

// One prompt's answer read as a height. `Zero` means the prompt must be shown again;
// `Refused` carries a message for the user, after which the prompt is shown again.
struct HeightAnswer {
    enum class Status { Accepted, Zero, Refused };
    Status status = Status::Zero;
    double minimumFt = 0.0;
    std::int16_t maximumFt = 0;
    QString message;
};

// The minimum height: a number of feet MSL as the typed-text reader reads a height ("1500",
// "1500 ft MSL"). An empty answer or 0 asks again; a text that is no height in feet MSL
// (grouping, AGL, a flight level, another unit, words) is refused with the reason.
HeightAnswer readMinimumHeight(const QString& answer);

// The maximum height: read the same way, then rounded to the nearest integer with halves to
// even (2.5 gives 2, 3.5 gives 4). An empty answer or a height that rounds to 0 asks again;
// outside -32768 to 32767 it is refused.
HeightAnswer readMaximumHeight(const QString& answer);

// The maximum height as above, and refused with heightOrderProblem's message when it lies
// below the minimum already given.
HeightAnswer readMaximumHeight(const QString& answer, double minimumFt);

// A maximum below the minimum leaves no height to finish at: the message that refuses the
// pair, naming both heights, or empty when the maximum is at least the minimum (equal
// heights are allowed). Every export checks it, whichever way the heights were read.
QString heightOrderProblem(const Heights& heights);

// The length in feet of the length field, read as Calculate reads it (the same in every
// locale), or empty with a message that names the field in `error`.
std::optional<double> readLengthFeet(const QString& text, QString& error);

// What can make the field texts unwritable, checked before anything is asked or opened:
// a length that readLengthFeet refuses, and characters that the file's 8-bit text
// (ISO 8859-1) cannot hold or that would break its lines. Empty when fine.
QString checkFields(const AirspaceFields& fields);

// checkFields without the length: the characters alone. Empty when fine.
QString unwritableFieldProblem(const AirspaceFields& fields);

struct FileBytes {
    QByteArray bytes;
    QString error;  // empty on success
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// The 17-line airspace file, CR LF after every line, 8-bit text. Its two numbers (the length
// in miles, the minimum height) are written with a full stop whatever the regional settings:
// the navigation software that reads the file takes a comma for the end of the number.
FileBytes buildAirspaceFile(const AirspaceFields& fields, const Heights& heights);

// The path of an export: the folder (a separator appended unless it ends in one), the name
// exactly as typed, and ".txt".
QString exportPath(const QString& folder, const QString& name);

// Writes the bytes to the path whole or not at all: a failure leaves no partial file and
// leaves any file that was there as it was. A file whose permissions grant no writing is
// not replaced; a device or pipe (such as /dev/stdout) is written directly. On failure
// returns a message that names the path and the reason.
std::optional<QString> writeFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace vantorel
