// SPDX-License-Identifier: GPL-3.0-or-later
// openAIP's strict OpenAir parser reads the --corridor export of three lines: the heights,
// a closed ring of 5 positions, and corners half the width either side of the whole-second
// points; and a contest's file with the line added into it.

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <string>

#include "solver/line_shapes.h"
#include "tests/readers/reader_run.h"

namespace {

// Why the parser is not there: the reason the test openair_parser_install left, when it left one.
std::string parserMissing() {
    if (QFile::exists(QStringLiteral(VANTOREL_NPM_PREFIX "/node_modules/@openaip/openair-parser/package.json"))) {
        return {};
    }
    QFile reason(QStringLiteral(VANTOREL_NPM_PREFIX "/not-installed.txt"));
    const QString why = reason.open(QIODevice::ReadOnly)
                            ? QString::fromUtf8(reason.readAll()).trimmed()
                            : QStringLiteral("the test openair_parser_install puts it there; it needs npm");
    return "@openaip/openair-parser is not installed in " VANTOREL_NPM_PREFIX " (" + why.toStdString() + ")";
}

class OpenAirParserReads : public ::testing::TestWithParam<Line> {
   protected:
    void SetUp() override {
        if (const std::string missing = parserMissing(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(dir.isValid());
    }

    // The export with these extra options, read by the parser.
    QJsonObject parsed(const QStringList& options) {
        const QString path = dir.filePath(QStringLiteral("line.txt"));
        const ProgramRun exported = runCli(QStringList{"export", "--format", "openair", "--output", path} + options +
                                           GetParam().args + kHeights);
        EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
        const ProgramRun r = run(QStringLiteral("node"), {VANTOREL_OPENAIR_READ_SCRIPT, VANTOREL_NPM_PREFIX, path});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    QTemporaryDir dir;
};

TEST_P(OpenAirParserReads, CorridorAsAClosedRectangle) {
    const QJsonObject result = parsed({"--corridor", "100"});
    ASSERT_TRUE(result["success"].toBool()) << result["error"].toString().toStdString();
    const QJsonArray features = result["features"].toArray();
    ASSERT_EQ(features.size(), 1);
    const QJsonObject properties = features[0]["properties"].toObject();
    for (const auto& [key, feet] : {std::pair{"lowerCeiling", 1500}, std::pair{"upperCeiling", 3000}}) {
        SCOPED_TRACE(key);
        const QJsonObject ceiling = properties[key].toObject();
        EXPECT_EQ(ceiling["value"].toDouble(), feet);
        EXPECT_EQ(ceiling["unit"].toString(), "FT");
        EXPECT_EQ(ceiling["referenceDatum"].toString(), "MSL");
    }
    EXPECT_EQ(features[0]["geometry"]["type"].toString(), "Polygon");
    const QJsonArray rings = features[0]["geometry"]["coordinates"].toArray();
    ASSERT_EQ(rings.size(), 1);
    const QJsonArray ring = rings[0].toArray();
    ASSERT_EQ(ring.size(), 5);
    EXPECT_EQ(ring[0], ring[4]);

    // The parser gives 5 decimals (about 1 m) and may reverse the winding; the corners are
    // where a corridor 100 ft wide around the whole-second points puts them, in order round
    // the rectangle.
    const SolvedLine s = solve(GetParam());
    const vantorel::Result<vantorel::CorridorCorners> corners =
        vantorel::corridorCorners({s.second1.lat, s.second1.lon}, {s.second2.lat, s.second2.lon}, 100);
    ASSERT_TRUE(corners.ok()) << corners.refusal().message;
    int cornerAt[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            const vantorel::DegreePoint& c = (*corners)[k];
            if (std::abs(ring[i][1].toDouble() - c.latDeg) < 1e-5 &&
                std::abs(within180(ring[i][0].toDouble() - c.lonDeg)) < 1e-5) {
                cornerAt[i] = k;
            }
        }
        ASSERT_GE(cornerAt[i], 0) << "position " << i << " is no corner";
    }
    for (int i = 0; i < 4; ++i) {
        const int step = (cornerAt[(i + 1) % 4] - cornerAt[i] + 4) % 4;
        EXPECT_TRUE(step == 1 || step == 3) << "positions " << i << " and " << i + 1 << " are not neighbours";
    }
}

// Why the corridor is there: without it the ring has 3 positions, too few for this reader.
TEST_P(OpenAirParserReads, PlainRingIsTooShortForIt) {
    const QJsonObject result = parsed({});
    EXPECT_FALSE(result["success"].toBool());
    EXPECT_TRUE(result["error"].toString().contains("insufficient number of coordinates: 3"))
        << result["error"].toString().toStdString();
}

// A contest's corridors in one file (export --batch with the corridor column): the parser reads
// every airspace, each with its name and heights.
TEST(OpenAirParserReadsAContest, EveryCorridorWithItsName) {
    if (const std::string missing = parserMissing(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    QTemporaryDir dir;
    QFile csv(dir.filePath("contest.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(contestCsv("Name,Mode,Lat,Lon,Heading,Length,Base,Tops,Corridor", QStringLiteral("100")));
    csv.close();
    const QString path = dir.filePath("contest.air");
    const ProgramRun exported =
        runCli({"export", "--batch", dir.filePath("contest.csv"), "--format", "openair", "--output", path});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    const ProgramRun r = run(QStringLiteral("node"), {VANTOREL_OPENAIR_READ_SCRIPT, VANTOREL_NPM_PREFIX, path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(r.out.toUtf8()).object();
    ASSERT_TRUE(result["success"].toBool()) << result["error"].toString().toStdString();
    const QJsonArray features = result["features"].toArray();
    ASSERT_EQ(features.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject properties = features[i]["properties"].toObject();
        EXPECT_EQ(properties["name"].toString(), QStringLiteral("Line %1").arg(i + 1));
        EXPECT_EQ(properties["upperCeiling"].toObject()["value"].toDouble(), 3000 + 500 * i);
        EXPECT_EQ(features[i]["geometry"]["coordinates"].toArray()[0].toArray().size(), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, OpenAirParserReads, ::testing::ValuesIn(kLines), [](const auto& info) {
    QString name = info.param.name;
    return name.replace('-', '_').toStdString();
});

// A contest's airspace file after export --into has added the line (as a corridor: the parser
// needs a real polygon) is read with one airspace more, in the format's newer form (AC and AY)
// and in its older one (AC CTR, which the parser's version 1 reads and which refuses any AY).
// Every airspace name here is made up.

QStringList namesRead(const QString& path, const QString& version, QString& error) {
    const ProgramRun r =
        run(QStringLiteral("node"), {VANTOREL_OPENAIR_READ_SCRIPT, VANTOREL_NPM_PREFIX, path, version});
    const QJsonObject result = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QStringList names;
    if (!result["success"].toBool()) {
        error = r.err + result["error"].toString();
        return names;
    }
    for (const QJsonValue& feature : result["features"].toArray()) {
        names << feature["properties"]["name"].toString();
    }
    return names;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(OpenAirParserReadsIntoFile, EveryAirspaceAndTheLine) {
    if (!QFile::exists(QStringLiteral(VANTOREL_NPM_PREFIX "/node_modules/@openaip/openair-parser/package.json"))) {
        GTEST_SKIP() << "@openaip/openair-parser is not installed in " VANTOREL_NPM_PREFIX
                        " (the test openair_parser_install puts it there; it needs npm)";
    }
    const QByteArray polygon =
        "AL GND\r\nAH 3500ft AMSL\r\nDP 42:00:00 N 076:00:00 W\r\nDP 42:10:00 N 076:00:00 W\r\n"
        "DP 42:10:00 N 076:10:00 W\r\nDP 42:00:00 N 076:10:00 W\r\nDP 42:00:00 N 076:00:00 W\r\n";
    const QByteArray circle = "AL 1000ft AMSL\r\nAH FL65\r\nV X=42:15:30 N 076:30:00 W\r\nDC 5\r\n";
    const QByteArray arc =
        "AL FL50\r\nAH FL95\r\nDP 41:30:00 N 076:00:00 W\r\nV D=+\r\nV X=41:30:00 N 076:10:00 W\r\n"
        "DB 41:30:00 N 076:00:00 W,41:30:00 N 076:20:00 W\r\nDP 41:40:00 N 076:10:00 W\r\n"
        "DP 41:30:00 N 076:00:00 W\r\n";
    const struct {
        const char* what;
        QByteArray file;
        QString version;
    } cases[] = {
        {"AC and AY, blank lines between",
         "* Made-up contest airspace\r\n\r\nAC D\r\nAY CTR\r\nAN Corvane CTR\r\nAF 118.705\r\nAG Corvane Tower\r\n" +
             polygon + "\r\nAC UNC\r\nAY Q\r\nAN Brindle Ridge\r\n" + circle +
             "\r\nAC C\r\nAY TMA\r\nAN Hollow Fen\r\n" + arc,
         "2.0"},
        {"AC alone, no blank lines, LF",
         QByteArray("* Made-up contest airspace\r\nAC CTR\r\nAN Corvane CTR\r\n" + polygon +
                    "AC Q\r\nAN Brindle Ridge\r\n" + circle + "AC C\r\nAN Hollow Fen\r\n" + arc)
             .replace("\r\n", "\n"),
         "1.0"},
    };
    const QStringList line{"export",     "--format", "openair",     "--corridor", "100",  "--title",
                           "Finish A",   "--base",   "1500",        "--tops",     "3000", "--lat",
                           "42:07.173N", "--lon",    "076:54.106W", "--length",   "3300", "--heading"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("contest.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();
        QString error;
        const QStringList before = namesRead(path, c.version, error);
        ASSERT_EQ(before, QStringList({"Corvane CTR", "Brindle Ridge", "Hollow Fen"})) << error.toStdString();

        for (const char* heading : {"240", "250"}) {
            const ProgramRun added = runCli(line + QStringList{heading, "--into", path});
            ASSERT_EQ(added.status, 0) << added.err.toStdString();
            const QStringList after = namesRead(path, c.version, error);
            EXPECT_EQ(after, before + QStringList{"Finish A"}) << error.toStdString();
            EXPECT_TRUE(readAll(path).startsWith(c.file));
        }
    }
}

}  // namespace
