// SPDX-License-Identifier: GPL-3.0-or-later
// npm's igc-parser reads the made-up logs of tests/flight/logs and gives the same fixes as the
// flight-log reader: times, positions, validity and altitudes. The differences are the ones
// the README names: fixes whose clock steps back (or repeats) within the hour are kept there
// and left out here, and a pressure altitude of 00000 is null there and 0 m here.

#include <QFile>
#include <QJsonArray>

#include "flight/igc_reader.h"
#include "tests/readers/reader_run.h"

namespace {

// Reads each log with both the project's reader and igc-parser, run through node, and walks the
// two lists of fixes together. The project's list must appear in order within the other. Whatever
// the other has in addition is counted and must equal the number of fixes the project's reader
// reports as skipped for their clock time.
class IgcParserReads : public ::testing::TestWithParam<const char*> {
   protected:
    void SetUp() override {
        if (!QFile::exists(QStringLiteral(VANTOREL_NPM_PREFIX "/node_modules/igc-parser/package.json"))) {
            GTEST_SKIP() << "igc-parser is not installed in " VANTOREL_NPM_PREFIX
                            " (the test igc_parser_install puts it there; it needs npm)";
        }
    }
};

TEST_P(IgcParserReads, TheSameFixes) {
    const QString path = QStringLiteral(VANTOREL_FLIGHT_LOGS "/") + GetParam();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto ours = vantorel::flight::readIgc(std::string_view(bytes.constData(), bytes.size()));
    ASSERT_TRUE(ours.ok()) << ours.refusal().message;

    const ProgramRun r = run(QStringLiteral("node"), {VANTOREL_IGC_READ_SCRIPT, VANTOREL_NPM_PREFIX, path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject theirs = QJsonDocument::fromJson(r.out.toUtf8()).object();
    ASSERT_FALSE(theirs.contains("error")) << theirs["error"].toString().toStdString();
    ASSERT_TRUE(ours->header.date.has_value());
    EXPECT_EQ(theirs["date"].toString().toStdString(), vantorel::flight::dateText(*ours->header.date));
    // Midnight at the start of the log's date, in milliseconds. Fix times are seconds counted from
    // it, so a fix ten seconds into the next day matches at 86410.
    const std::int64_t dayMs = vantorel::flight::daysSinceEpoch(*ours->header.date) * 86400 * 1000;

    const QJsonArray fixes = theirs["fixes"].toArray();
    std::size_t extra = 0;
    std::size_t i = 0;
    for (const QJsonValue& value : fixes) {
        const QJsonObject f = value.toObject();
        // All of our fixes are matched, so what remains is extra.
        if (i == ours->fixes.size()) {
            ++extra;
            continue;
        }
        const vantorel::flight::Fix& fix = ours->fixes[i];
        // Only i's fix is compared, and i moves on only after a match. With theirs A, X, B and
        // ours A, B, X counts as extra and B still matches. A fix of ours that they lack would
        // hold i in place, and the check after the loop would fail.
        const bool same = static_cast<std::int64_t>(f["timestamp"].toDouble()) == dayMs + fix.time * 1000 &&
                          std::abs(f["latitude"].toDouble() - fix.latDeg) < 1e-9 &&
                          std::abs(f["longitude"].toDouble() - fix.lonDeg) < 1e-9;
        if (!same) {
            ++extra;
            continue;
        }
        SCOPED_TRACE(fix.line);
        EXPECT_EQ(f["valid"].toBool(), fix.valid);
        if (f["pressureAltitude"].isNull()) {
            EXPECT_EQ(fix.pressureAltM, 0);
        } else {
            EXPECT_EQ(f["pressureAltitude"].toInt(), fix.pressureAltM);
        }
        // Both sides must agree on whether the altitude is there before its value is compared.
        EXPECT_EQ(f["gpsAltitude"].isNull(), !fix.gnssAltM.has_value());
        if (fix.gnssAltM) {
            EXPECT_EQ(f["gpsAltitude"].toInt(), *fix.gnssAltM);
        }
        ++i;
    }
    EXPECT_EQ(i, ours->fixes.size()) << "a fix of ours that igc-parser does not give";
    std::size_t clockSkips = 0;
    for (const auto& skipped : ours->skipped) {
        // The condition adds 1 or 0. Entries skipped for other reasons are left out of the count.
        clockSkips += skipped.reason.find("stepped back") != std::string::npos ||
                      skipped.reason.find("the same time") != std::string::npos;
    }
    EXPECT_EQ(extra, clockSkips);
}

INSTANTIATE_TEST_SUITE_P(Logs, IgcParserReads,
                         ::testing::Values("sample-finish.igc", "midnight.igc", "no-gnss.igc", "quirks.igc"));

}  // namespace
