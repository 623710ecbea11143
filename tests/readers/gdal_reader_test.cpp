// SPDX-License-Identifier: GPL-3.0-or-later
// GDAL's ogrinfo reads the GeoJSON, KML and GPX exports of three lines as the same line:
// the geometry types, point counts and coordinates (to 1e-6 degrees) of what solve prints.

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "tests/readers/reader_run.h"

namespace {

// Exports lines with the command-line program, has ogrinfo print the result, and compares the
// geometries with those expected from the solved lines. readWithOgrinfo turns the printed text
// into layers and parseWkt turns each geometry into parts and heights. The expect helpers then
// compare these with solved positions, which expectedPieces first cuts at the 180th meridian where
// needed. One fixture exports a single line per test; the other exports a batch from a CSV table.
// Features are found by index, so the tests also fix the order in which each format writes them.
struct Geometry {
    QString type;                              // POINT, LINESTRING, MULTILINESTRING, POLYGON Z, ...
    std::vector<std::vector<Position>> parts;  // one part but for a MULTILINESTRING
    std::vector<double> heights;               // the third coordinate of each position, if any
};

struct Layer {
    QString name;
    std::map<QString, QString> fieldTypes;  // field name -> GDAL type
    std::vector<Geometry> features;
};

// Works on the text alone. For "MULTILINESTRING ((1 2,3 4),(5 6,7 8))" the type is what stands
// before the first bracket, and the rest splits into "((1 2,3 4" and "5 6,7 8))", which give two
// parts once their brackets are removed.
Geometry parseWkt(const QString& wkt) {
    Geometry g;
    g.type = wkt.left(wkt.indexOf('(')).trimmed();
    const QStringList parts = wkt.mid(wkt.indexOf('(')).split(QStringLiteral("),("));
    for (QString part : parts) {
        part.remove('(').remove(')');
        std::vector<Position> points;
        for (const QString& pair : part.split(',')) {
            const QStringList xyz = pair.trimmed().split(' ');
            // value() gives an empty string for a missing index, so a short position becomes 0
            // instead of reading out of range.
            points.push_back(Position{xyz.value(0).toDouble(), xyz.value(1).toDouble()});
            if (xyz.size() == 3) {
                // Heights of all parts go into one flat list, so a wall in two pieces yields ten
                // in a row.
                g.heights.push_back(xyz[2].toDouble());
            }
        }
        g.parts.push_back(points);
    }
    return g;
}

// The layers of `ogrinfo -ro -al`, with their field types and geometries in feature order.
std::vector<Layer> readWithOgrinfo(const QString& path) {
    const ProgramRun r = run(QStringLiteral("ogrinfo"), {"-ro", "-al", path});
    // EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    std::vector<Layer> layers;
    static const QRegularExpression field(QStringLiteral("^(\\w+): (\\w+) \\(\\d+\\.\\d+\\)$"));
    static const QRegularExpression geometry(
        QStringLiteral("^  (POINT|LINESTRING|MULTILINESTRING|POLYGON Z|MULTIPOLYGON Z) \\(.*\\)$"));
    for (const QString& line : r.out.split('\n')) {
        if (line.startsWith(QStringLiteral("Layer name: "))) {
            // 12 is the length of "Layer name: ".
            layers.push_back(Layer{line.mid(12), {}, {}});
        } else if (layers.empty()) {
            // Lines before the first layer heading belong to no layer, and back() on an empty
            // vector would be undefined.
            continue;
        } else if (const auto m = field.match(line); m.hasMatch()) {
            layers.back().fieldTypes[m.captured(1)] = m.captured(2);
        } else if (geometry.match(line).hasMatch()) {
            layers.back().features.push_back(parseWkt(line.trimmed()));
        }
    }
    return layers;
}

// The line between the whole-second points as GeoJSON and KML draw it: one piece, or two
// that meet the 180th meridian at the same latitude.
std::vector<std::vector<Position>> expectedPieces(const SolvedLine& s) {
    const Position a = s.second1, b = s.second2;
    // Longitudes more than 180 degrees apart mean that the short way between the points crosses
    // the 180th meridian.
    if (std::abs(b.lon - a.lon) <= 180.0) {
        return {{a, b}};
    }
    const double side = a.lon > 0 ? 180.0 : -180.0;
    // Moves b a full turn so that it lies beyond the meridian on a's side, which lets latitude be
    // interpolated in a straight line. From longitude 179, latitude 10 to longitude -179, latitude
    // 12, b becomes 181, and the crossing is halfway, at latitude 11.
    const double unwrapped = b.lon + (a.lon > 0 ? 360.0 : -360.0);
    const double lat = a.lat + (side - a.lon) / (unwrapped - a.lon) * (b.lat - a.lat);
    return {{a, {side, lat}}, {{-side, lat}, b}};
}

void expectLine(const Geometry& g, const std::vector<std::vector<Position>>& pieces) {
    EXPECT_EQ(g.type, pieces.size() == 1 ? "LINESTRING" : "MULTILINESTRING");
    // The size checks guard the indexing below. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(g.parts.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_EQ(g.parts[i].size(), pieces[i].size());
        for (std::size_t j = 0; j < pieces[i].size(); ++j) {
            EXPECT_NEAR(g.parts[i][j].lon, pieces[i][j].lon, 1e-6);  // exactly +-180 where split
            EXPECT_NEAR(g.parts[i][j].lat, pieces[i][j].lat, 1e-6);
        }
    }
}

void expectPoint(const Geometry& g, const Position& want) {
    EXPECT_EQ(g.type, "POINT");
    ASSERT_EQ(g.parts.size(), 1U);
    ASSERT_EQ(g.parts[0].size(), 1U);
    EXPECT_NEAR(g.parts[0][0].lon, want.lon, 1e-6);
    EXPECT_NEAR(g.parts[0][0].lat, want.lat, 1e-6);
}

class GdalReads : public ::testing::TestWithParam<Line> {
   protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests can rely on a
    // usable directory and a solved line.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty()) {
            GTEST_SKIP() << "ogrinfo is not installed (Debian gdal-bin; scripts/setup installs it)";
        }
        ASSERT_TRUE(dir.isValid());
        solved = solve(GetParam());
    }

    // The format name serves as both the option's value and the file's extension. The file lives
    // in the fixture's temporary directory and goes when the fixture is destroyed.
    QString exported(const char* format) {
        const QString path = dir.filePath(QStringLiteral("line.") + format);
        const ProgramRun r =
            runCli(QStringList{"export", "--format", format, "--output", path} + GetParam().args + kHeights);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return path;
    }

    QTemporaryDir dir;
    SolvedLine solved;
};

TEST_P(GdalReads, GeoJson) {
    const std::vector<Layer> layers = readWithOgrinfo(exported("geojson"));
    ASSERT_EQ(layers.size(), 1U);
    const Layer& layer = layers[0];
    ASSERT_EQ(layer.features.size(), 4U);
    expectLine(layer.features[0], expectedPieces(solved));
    expectPoint(layer.features[1], solved.center);
    expectPoint(layer.features[2], solved.endpoint1);
    expectPoint(layer.features[3], solved.endpoint2);
    // Coordinate texts stay texts: GDAL types a value that starts like "10:00" as a time.
    for (const char* name : {"lat_text", "lon_text", "points"}) {
        // at() throws when the field is missing, which fails the test, where [] would not compile
        // on a const layer.
        EXPECT_EQ(layer.fieldTypes.at(name), "String") << name;
    }
}

// The finish window: a wall on the whole-second segment (in two pieces across the 180th
// meridian), from the minimum to the maximum height in metres at 3.2808 ft to the metre.
void expectWall(const Geometry& g, const std::vector<std::vector<Position>>& pieces, double baseFt, double topsFt) {
    EXPECT_EQ(g.type, pieces.size() == 1 ? "POLYGON Z" : "MULTIPOLYGON Z");
    // Each piece is a closed ring of 5 corners, so i % 5 below is the corner's place in its own
    // ring.
    ASSERT_EQ(g.heights.size(), 5 * pieces.size());
    for (std::size_t i = 0; i < g.heights.size(); ++i) {
        // Corners run base, base, tops, tops, and the first base again. The divisor matters at
        // this tolerance: 1500 / 3.2808 is 457.2056, while 1500 ft at 0.3048 m is 457.2, already
        // more than 0.005 away.
        const double expected = (i % 5 == 2 || i % 5 == 3) ? topsFt / 3.2808 : baseFt / 3.2808;
        EXPECT_NEAR(g.heights[i], expected, 0.005) << "corner " << i;
    }
    ASSERT_EQ(g.parts.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_EQ(g.parts[i].size(), 5U);
        EXPECT_NEAR(g.parts[i][0].lon, pieces[i][0].lon, 1e-6);
        EXPECT_NEAR(g.parts[i][1].lat, pieces[i][1].lat, 1e-6);
    }
}

TEST_P(GdalReads, Kml) {
    const std::vector<Layer> layers = readWithOgrinfo(exported("kml"));
    ASSERT_EQ(layers.size(), 1U);
    const Layer& layer = layers[0];
    ASSERT_EQ(layer.features.size(), 5U);
    expectLine(layer.features[0], expectedPieces(solved));
    expectWall(layer.features[1], expectedPieces(solved), 1500, 3000);
    expectPoint(layer.features[2], solved.endpoint1);
    expectPoint(layer.features[3], solved.center);
    expectPoint(layer.features[4], solved.endpoint2);
}

TEST_P(GdalReads, Gpx) {
    std::map<QString, Layer> byName;
    for (const Layer& layer : readWithOgrinfo(exported("gpx"))) {
        // Layers are found by name, so their order in ogrinfo's output does not matter here.
        byName[layer.name] = layer;
    }
    // For a missing name, [] inserts an empty layer, and the size check then reports it. Inserting
    // another key into a std::map leaves this reference valid.
    const Layer& waypoints = byName["waypoints"];
    ASSERT_EQ(waypoints.features.size(), 5U);
    const Position expected[] = {solved.endpoint1, solved.center, solved.endpoint2, solved.second1, solved.second2};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        expectPoint(waypoints.features[i], expected[i]);
    }
    // A route is not split at the 180th meridian.
    const Layer& routes = byName["routes"];
    ASSERT_EQ(routes.features.size(), 1U);
    expectLine(routes.features[0], {{solved.second1, solved.second2}});
}

// A contest's three lines in one file, from export --batch: every line's geometry read back,
// each named.
class GdalReadsAContest : public ::testing::Test {
   protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty()) {
            GTEST_SKIP() << "ogrinfo is not installed (Debian gdal-bin; scripts/setup installs it)";
        }
        ASSERT_TRUE(dir.isValid());
        QFile csv(dir.filePath("contest.csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        // The text reaches the disk when csv is destroyed at the end of SetUp, before a test calls
        // exported() and the program reads it.
        csv.write(contestCsv("name,mode,lat,lon,heading,length,base,tops"));
        for (const Line& line : kLines) {
            // Solved lines keep the order of kLines, so index i also picks the matching block of
            // features in the tests.
            solved.push_back(solve(line));
        }
    }

    QString exported(const char* format) {
        const QString path = dir.filePath(QStringLiteral("contest.") + format);
        const ProgramRun r =
            runCli({"export", "--batch", dir.filePath("contest.csv"), "--format", format, "--output", path});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return path;
    }

    QTemporaryDir dir;
    std::vector<SolvedLine> solved;
};

TEST_F(GdalReadsAContest, GeoJsonHoldsEveryLineAndNamesIt) {
    const std::vector<Layer> layers = readWithOgrinfo(exported("geojson"));
    ASSERT_EQ(layers.size(), 1U);
    // Three lines of 4 features each; line i starts at feature 4 * i, with its centre next.
    ASSERT_EQ(layers[0].features.size(), 12U);
    EXPECT_EQ(layers[0].fieldTypes.at("line"), "String");
    for (std::size_t i = 0; i < solved.size(); ++i) {
        SCOPED_TRACE(i);
        expectLine(layers[0].features[4 * i], expectedPieces(solved[i]));
        expectPoint(layers[0].features[4 * i + 1], solved[i].center);
    }
    // A second run, because readWithOgrinfo keeps field types but not field values.
    const ProgramRun names = run(QStringLiteral("ogrinfo"), {"-ro", "-al", "-q", dir.filePath("contest.geojson")});
    for (const char* name : {"line (String) = Line 1", "line (String) = Line 2", "line (String) = Line 3"}) {
        // Each name must appear 4 times, once for each feature of its line.
        EXPECT_EQ(names.out.count(QLatin1StringView(name)), 4) << name;
    }
}

TEST_F(GdalReadsAContest, KmlHasAFolderAndAWallALine) {
    const std::vector<Layer> layers = readWithOgrinfo(exported("kml"));
    ASSERT_EQ(layers.size(), 3U);
    for (std::size_t i = 0; i < solved.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layers[i].name, QStringLiteral("Line %1").arg(i + 1));
        ASSERT_EQ(layers[i].features.size(), 5U);
        expectLine(layers[i].features[0], expectedPieces(solved[i]));
        // Tops differ from line to line, 3000, 3500 and 4000 ft, so heights taken from the wrong
        // row would show.
        expectWall(layers[i].features[1], expectedPieces(solved[i]), 1500, 3000 + 500 * static_cast<double>(i));
        expectPoint(layers[i].features[3], solved[i].center);
    }
}

TEST_F(GdalReadsAContest, GpxHasEveryWaypointAndRoute) {
    std::map<QString, Layer> byName;
    for (const Layer& layer : readWithOgrinfo(exported("gpx"))) {
        byName[layer.name] = layer;
    }
    ASSERT_EQ(byName["waypoints"].features.size(), 15U);
    ASSERT_EQ(byName["routes"].features.size(), 3U);
    for (std::size_t i = 0; i < solved.size(); ++i) {
        SCOPED_TRACE(i);
        // Waypoints come in blocks of 5, with the centre second in each.
        expectPoint(byName["waypoints"].features[5 * i + 1], solved[i].center);
        expectLine(byName["routes"].features[i], {{solved[i].second1, solved[i].second2}});
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, GdalReads, ::testing::ValuesIn(kLines), [](const auto& info) {
    // A copy, since replace() changes the string in place. GoogleTest allows only letters, digits
    // and underscores in these names, hence no hyphens.
    QString name = info.param.name;
    return name.replace('-', '_').toStdString();
});

}  // namespace
