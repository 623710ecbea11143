// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader tests share: running programs, the lines they export and the points of
// each line as vantorel-cli solve prints them, in decimal degrees.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <utility>

namespace {

// A status of -1 covers a program that never started, overran the time limit or crashed, so
// comparing it with 0 catches these as well as a failing exit code.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

inline ProgramRun run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ProgramRun r;
    // The limit is 120000 ms, two minutes. Either failed wait returns with status -1 still in
    // place, and err then holds Qt's reason instead of the program's own output.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        r.err = program + QStringLiteral(" did not run: ") + process.errorString();
        return r;
    }
    // An exit code means something only after a normal exit, so a crash is mapped to -1.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

inline ProgramRun runCli(const QStringList& args) { return run(QStringLiteral(VANTOREL_CLI_PATH), args); }

struct Line {
    const char* name;
    QStringList args;  // the line options of solve and export
};

// GoogleTest finds this through the namespace of Line, so the two must stay together; failure
// messages then show the name.
inline void PrintTo(const Line& line, std::ostream* os) { *os << line.name; }

const Line kLines[] = {
    {"sample", {"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"}},
    {"across-180", {"--lat", "10:00.000N", "--lon", "179:59.900E", "--heading", "90", "--length", "3300"}},
    {"across-equator", {"--lat", "00:00.200N", "--lon", "010:00.000E", "--heading", "200", "--length", "3300"}},
};

const QStringList kHeights{"--base", "1500", "--tops", "3000"};

// kLines as a contest's CSV for export --batch: row i named "Line i+1", from endpoint 1, base
// 1500 and tops 3000 + 500 i, under `header`; `corridor`, when given, is every row's last cell.
inline QByteArray contestCsv(const char* header, const QString& corridor = {}) {
    QByteArray csv = QByteArray(header) + '\n';
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        const QStringList& a = kLines[i].args;
        csv += QStringLiteral("Line %1,endpoint,%2,%3,%4,%5,1500,%6")
                   .arg(i + 1)
                   .arg(a[1], a[3], a[5], a[7])
                   .arg(3000 + 500 * static_cast<int>(i))
                   .toUtf8();
        if (!corridor.isEmpty()) {
            csv += ',' + corridor.toUtf8();
        }
        csv += '\n';
    }
    return csv;
}

struct Position {
    double lon = 0.0, lat = 0.0;  // degrees
};

// The range is half open: 180 becomes -180, so a point on that meridian has one longitude from
// whichever side it is reached.
inline double within180(double lon) {
    while (lon >= 180.0) lon -= 360.0;
    while (lon < -180.0) lon += 360.0;
    return lon;
}

// "42:07.173N" / "076:54.106W"
inline double minuteDegrees(const QString& text) {
    // Without its last letter, "076:54.106W" gives 76 + 54.106 / 60 = 76.901767, and the W makes
    // it negative.
    const QString body = text.chopped(1);
    const double deg = body.section(':', 0, 0).toDouble() + body.section(':', 1).toDouble() / 60.0;
    return text.endsWith('S') || text.endsWith('W') ? -deg : deg;
}

// "N420710" / "W0765407"
inline double secondDegrees(const QString& text) {
    // One letter and four digits of minutes and seconds leave the degrees: 2 digits in "N420710",
    // 3 in "W0765407".
    const int width = text.size() - 5;
    const double deg = text.mid(1, width).toDouble() + text.mid(1 + width, 2).toDouble() / 60.0 +
                       text.mid(3 + width, 2).toDouble() / 3600.0;
    return text.startsWith('S') || text.startsWith('W') ? -deg : deg;
}

// The points of a line as solve prints them, longitudes within -180 to 180.
struct SolvedLine {
    Position endpoint1, center, endpoint2, second1, second2;
};

inline SolvedLine solve(const Line& line) {
    // The check below is EXPECT because GoogleTest's fatal ASSERT cannot be used in a function
    // that returns a value.
    const ProgramRun r = runCli(QStringList{"solve", "--json"} + line.args);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const auto minutes = [&](const char* prefix) {
        return Position{within180(minuteDegrees(o[QString(prefix) + "_lon"].toString())),
                        minuteDegrees(o[QString(prefix) + "_lat"].toString())};
    };
    const auto seconds = [&](const char* prefix) {
        return Position{within180(secondDegrees(o[QString(prefix) + "_lon"].toString())),
                        secondDegrees(o[QString(prefix) + "_lat"].toString())};
    };
    // The order must follow the members of SolvedLine, which are filled by position.
    return {minutes("endpoint1"), minutes("center"), minutes("endpoint2"), seconds("nearest1"), seconds("nearest2")};
}

inline void expectNear(const Position& got, const Position& want, double tolDeg) {
    EXPECT_NEAR(got.lat, want.lat, tolDeg);
    // The difference is wrapped, not the two values: 179.9999 against -179.9999 differs by
    // 359.9998, which becomes -0.0002.
    EXPECT_NEAR(within180(got.lon - want.lon), 0.0, tolDeg) << got.lon << " for " << want.lon;
}

}  // namespace
