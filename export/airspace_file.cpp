// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/airspace_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <initializer_list>
#include <string>

#include "export/number_text.h"
#include "export/utf8_text.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"
#include "geodesy/typed_text.h"
#include "solver/line_solution.h"

namespace vantorel {

namespace {

constexpr char kLineEnd[] = "\r\n";

QString quotedAnswer(const QString& text) { return QStringLiteral("\"%1\"").arg(text); }

// Characters of a field that the 8-bit file cannot carry: anything beyond ISO 8859-1, and
// control characters, which would break the file's lines.
std::optional<QChar> unwritableChar(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || (u < 0x20 && u != u'\t') || u == 0x7F) {
            return c;
        }
    }
    return std::nullopt;
}

QString charName(QChar c) {
    const QString code = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    if (c.isPrint()) {
        return QStringLiteral("\"%1\" (%2)").arg(c).arg(code);
    }
    return code;
}

}  // namespace

namespace {

// A height answer read by the typed-text reader. An empty answer (Cancel included) and a
// height of 0 ask again; a text that is not a height in feet MSL is refused with the reason.
HeightAnswer readHeight(const QString& answer, const char* label, double& feet) {
    HeightAnswer result;
    if (answer.trimmed().isEmpty()) {
        result.status = HeightAnswer::Status::Zero;
        return result;
    }
    const Result<std::string> reading = readHeightText(utf8Text(answer));
    if (!reading.ok()) {
        result.status = HeightAnswer::Status::Refused;
        result.message = QStringLiteral("%1: %2.").arg(QLatin1StringView(label), QString::fromStdString(reading.refusal().message));
        return result;
    }
    feet = leadingNumber(*reading);
    if (!std::isfinite(feet)) {
        result.status = HeightAnswer::Status::Refused;
        result.message = QStringLiteral("%1: %2 is too large a number.").arg(QLatin1StringView(label), quotedAnswer(answer));
        return result;
    }
    result.status = HeightAnswer::Status::Accepted;
    return result;
}

}  // namespace

HeightAnswer readMinimumHeight(const QString& answer) {
    double feet = 0.0;
    HeightAnswer result = readHeight(answer, "Minimum finish height", feet);
    if (result.status == HeightAnswer::Status::Accepted) {
        if (feet == 0.0) {
            result.status = HeightAnswer::Status::Zero;
        } else {
            result.minimumFt = feet;
        }
    }
    return result;
}

namespace {

// The maximum as typed (feet) and as rounded to whole feet in result.maximumFt.
HeightAnswer readRoundedMaximum(const QString& answer, double& feet) {
    HeightAnswer result = readHeight(answer, "Maximum finish height", feet);
    if (result.status != HeightAnswer::Status::Accepted) {
        return result;
    }
    // Halves go to the even neighbour: the default rounding mode of nearbyint.
    const double rounded = std::nearbyint(feet);
    if (rounded == 0.0) {
        result.status = HeightAnswer::Status::Zero;
    } else if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        result.status = HeightAnswer::Status::Refused;
        result.message = QStringLiteral("The maximum finish height must lie from -32768 to 32767 feet; %1 does not.")
                             .arg(quotedAnswer(answer));
    } else {
        result.maximumFt = static_cast<std::int16_t>(rounded);
    }
    return result;
}

}  // namespace

HeightAnswer readMaximumHeight(const QString& answer) {
    double feet = 0.0;
    return readRoundedMaximum(answer, feet);
}

HeightAnswer readMaximumHeight(const QString& answer, double minimumFt) {
    double feet = 0.0;
    HeightAnswer result = readRoundedMaximum(answer, feet);
    if (result.status == HeightAnswer::Status::Accepted) {
        const Heights heights{minimumFt, result.maximumFt};
        if (QString problem = heightOrderProblem(heights); !problem.isEmpty()) {
            result.status = HeightAnswer::Status::Refused;
            result.message = std::move(problem);
            if (feet != static_cast<double>(result.maximumFt)) {
                // Rounding to whole feet is what put it below: say so, or the person sees two
                // equal heights refused.
                result.message =
                    QStringLiteral("The maximum finish height, %1 feet, is rounded to whole feet as the file holds it: "
                                   "%2 feet, which lies below the minimum finish height, %3 feet; give a maximum of at "
                                   "least the minimum.")
                        .arg(QString::fromStdString(numberText(feet)), QString::number(result.maximumFt),
                             QString::fromStdString(numberText(minimumFt)));
            }
        }
    }
    return result;
}

QString heightOrderProblem(const Heights& heights) {
    if (!(heights.maximumFt < heights.minimumFt)) {
        return {};
    }
    return QStringLiteral("The maximum finish height, %1 feet, lies below the minimum finish height, %2 feet; "
                          "give a maximum of at least the minimum.")
        .arg(QString::number(heights.maximumFt), QString::fromStdString(numberText(heights.minimumFt)));
}

std::optional<double> readLengthFeet(const QString& text, QString& error) {
    const Result<std::string> length = readLengthText(utf8Text(text));
    const double feet = length.ok() ? leadingNumber(*length) : 0.0;
    if (!length.ok()) {
        error = QStringLiteral("%1: %2.").arg(QString::fromUtf8(fieldLabel(Field::Lwidth)),
                                              QString::fromStdString(length.refusal().message));
        return std::nullopt;
    }
    if (!std::isfinite(feet)) {
        error = QStringLiteral("%1: %2 is too large a number.")
                    .arg(QString::fromUtf8(fieldLabel(Field::Lwidth)), quotedAnswer(text));
        return std::nullopt;
    }
    return feet;
}

QString unwritableFieldProblem(const AirspaceFields& f) {
    const struct {
        Field field;
        const QString& text;
    } all[] = {
        {Field::CenterLat, f.CenterLat}, {Field::CenterLon, f.CenterLon}, {Field::Elat1, f.Elat1},
        {Field::Elon1, f.Elon1},         {Field::Elat2, f.Elat2},         {Field::Elon2, f.Elon2},
        {Field::Lwidth, f.Lwidth},       {Field::FTdir, f.FTdir},         {Field::NSlat1, f.NSlat1},
        {Field::NSlon1, f.NSlon1},       {Field::NSlat2, f.NSlat2},       {Field::NSlon2, f.NSlon2},
    };
    for (const auto& entry : all) {
        if (const std::optional<QChar> bad = unwritableChar(entry.text)) {
            return QStringLiteral("%1: the character %2 cannot be written to the airspace file, which holds 8-bit "
                                  "(ISO 8859-1) text only.")
                .arg(QString::fromUtf8(fieldLabel(entry.field)), charName(*bad));
        }
    }
    return {};
}

QString checkFields(const AirspaceFields& f) {
    QString error = unwritableFieldProblem(f);
    if (error.isEmpty()) {
        // The file states the length in miles: it is read as Calculate reads it.
        readLengthFeet(f.Lwidth, error);
    }
    return error;
}

FileBytes buildAirspaceFile(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    // As checkFields, reading the length once.
    out.error = unwritableFieldProblem(f);
    std::optional<double> feet;
    if (out.ok()) {
        feet = readLengthFeet(f.Lwidth, out.error);
    }
    if (out.ok()) {
        out.error = heightOrderProblem(heights);
    }
    if (!out.ok()) {
        return out;
    }
    const double miles = *feet / kFeetPerStatuteMile;
    const QString milesText = QString::fromStdString(numberText(miles));
    const QString baseText = QString::fromStdString(numberText(heights.minimumFt));
    // The seventeen lines, each ended by CR LF, made in one text and turned into 8-bit bytes
    // at once.
    const QLatin1StringView lineEnd(kLineEnd);
    QString text;
    text.reserve(1024);
    const auto line = [&](std::initializer_list<QStringView> pieces) {
        for (const QStringView piece : pieces) {
            text += piece;
        }
        text += lineEnd;
    };
    const QString tops = QString::number(heights.maximumFt);
    line({u"INCLUDE = YES"});
    line({u"TYPE=CTA/CTR"});
    line({u"#"});
    line({u"TITLE=VANTOREL"});
    line({u"#     IS CENTERED ON ", f.CenterLat, u" ", f.CenterLon});
    line({u"#     Endpoint 1 is ", f.Elat1, u" ", f.Elon1});
    line({u"#     Endpoint 2 is ", f.Elat2, u" ", f.Elon2});
    line({u"#     IS ", milesText, u" MILES WIDE"});
    line({u"#     AND HAS AN END TO END BEARING OF ", f.FTdir, u" DEGREES TRUE"});
    line({u"#     THE APPROXIMATE ENDPOINTS ARE BELOW"});
    line({u"#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS"});
    line({u"#"});
    line({u"BASE=", baseText});
    line({u"TOPS=", tops});
    line({u"POINT=", f.NSlat1, u" ", f.NSlon1});
    line({u"POINT=", f.NSlat2, u" ", f.NSlon2});
    line({u"End"});
    out.bytes = text.toLatin1();
    return out;
}

QString exportPath(const QString& folder, const QString& name) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path + name + QStringLiteral(".txt");
}

std::optional<QString> writeFileWhole(const QString& path, const QByteArray& bytes) {
    const auto failed = [&path](const QString& reason) {
        return QStringLiteral("Could not write %1: %2. Nothing was written; a file that was there is unchanged.")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    const QFileInfo existing(path);
    if (existing.exists() && existing.isFile()) {
        // The mode bits, not only access(): a file marked read-only is kept even for root.
        constexpr auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if ((existing.permissions() & kAnyWrite) == 0 || !existing.isWritable()) {
            return failed(QStringLiteral("the file is read-only"));
        }
    }
    if (existing.exists() && !existing.isFile() && !existing.isDir()) {
        // A device or pipe (standard output, a terminal): there is no file to replace, and
        // writing through a temporary file would put a regular file in its place.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size() || !device.flush()) {
            return failed(device.errorString());
        }
        return std::nullopt;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    // Flush before committing and check it: commit() alone puts the file in place even when
    // the buffered write failed (a full disk), which would replace the old file by an empty one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return std::nullopt;
}

}  // namespace vantorel
