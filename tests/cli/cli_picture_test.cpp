// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli export --format svg|png run end to end: the SVG is XML that holds every
// point's text and that librsvg renders as the PNG looks, the PNG has the asked size and is
// drawn on, a bad --width is refused by name, and a picture is written whole or not at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <string>

#include "tests/cli/cli_run.h"

namespace {

QStringList exportArgs(const QStringList& line, const QStringList& more) {
    return QStringList{"export"} + line + QStringList{"--base", "1500", "--tops", "3000"} + more;
}

struct PictureLine {
    const char* name;
    QStringList line;
    // The five labels' texts: endpoint 1, centre, endpoint 2, nearest second 1 and 2.
    QStringList labels;
};

const PictureLine kLines[] = {
    {"sample",
     {"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "3300"},
     {"42:07.173N 076:54.106W", "42:07.037N 076:54.423W", "42:06.902N 076:54.740W", "N420710 W0765407",
      "N420655 W0765444"}},
    {"centre_known",
     {"--mode", "center", "--lat", "42:07.037N", "--lon", "076:54.423W", "--heading", "240", "--length", "3300"},
     {}},
    {"south_and_east", {"--lat", "33:51.200S", "--lon", "151:12.500E", "--heading", "30", "--length", "5000.5"}, {}},
    {"across_the_equator", {"--lat", "00:00.010S", "--lon", "010:00.000E", "--heading", "0", "--length", "3300"}, {}},
    {"across_180_from_the_centre",
     {"--mode", "center", "--lat", "10:00.000S", "--lon", "180:00.000W", "--heading", "270", "--length", "3300"},
     {}},
    {"two_hundred_feet", {"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "200"}, {}},
    {"five_hundred_thousand_feet",
     {"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "500000"},
     {}},
};

// Every text node of an SVG document, or the parse error.
QStringList svgTexts(const QByteArray& svg, QString& error) {
    QXmlStreamReader xml(svg);
    QStringList texts;
    bool root = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && !root) {
            root = true;
            if (xml.name() != QStringLiteral("svg")) {
                error = QStringLiteral("root element is ") + xml.name().toString();
            }
        }
        if (xml.isStartElement() && xml.name() == QStringLiteral("text")) {
            texts << xml.readElementText().trimmed();
        }
    }
    if (xml.hasError()) {
        error = xml.errorString();
    }
    return texts;
}

// How far apart two pictures of one size look: the mean difference of their grey levels
// (0 to 255) once both are shrunk to a tenth, so that the two renderers' ways of smoothing
// edges and setting text count for little and a shape missing or moved counts.
double meanGreyDifference(const QImage& a, const QImage& b) {
    const QSize small = a.size() / 10;
    const QImage x =
        a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    const QImage y =
        b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0.0;
    for (int row = 0; row < small.height(); ++row) {
        for (int column = 0; column < small.width(); ++column) {
            sum += std::abs(qGray(x.pixel(column, row)) - qGray(y.pixel(column, row)));
        }
    }
    return sum / (small.width() * small.height());
}

// Pixels that are not the white background.
qsizetype drawnPixels(const QImage& image) {
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++count;
            }
        }
    }
    return count;
}

TEST(CliPicture, SvgIsXmlHoldingTheFiveLabelsAndLibrsvgRendersIt) {
    QTemporaryDir dir;
    for (const PictureLine& line : kLines) {
        const CliRun run = runCli(exportArgs(line.line, {"--format", "svg"}));
        ASSERT_EQ(run.status, 0) << line.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << line.name;
        const QByteArray svg = QByteArray::fromStdString(run.out);
        QString error;
        const QStringList texts = svgTexts(svg, error);
        EXPECT_TRUE(error.isEmpty()) << line.name << ": " << error.toStdString();
        for (const QString& label : line.labels) {
            EXPECT_TRUE(texts.contains(label)) << line.name << ": no label " << label.toStdString();
        }
        for (const char* name :
             {"Endpoint 1", "Center", "Endpoint 2", "Nearest second, end 1", "Nearest second, end 2"}) {
            EXPECT_TRUE(texts.contains(QString::fromLatin1(name))) << line.name << ": no label " << name;
        }

        // librsvg, a real SVG renderer, draws it at the document's size.
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        ASSERT_FALSE(rsvg.isEmpty()) << "rsvg-convert (librsvg2-bin) is not installed";
        const QString svgPath = dir.filePath(QString::fromLatin1(line.name) + ".svg");
        const QString pngPath = dir.filePath(QString::fromLatin1(line.name) + "-rsvg.png");
        QFile file(svgPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(svg);
        file.close();
        QProcess process;
        process.start(rsvg, {QStringLiteral("--output"), pngPath, svgPath});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QImage rendered(pngPath);
        EXPECT_EQ(rendered.size(), QSize(1200, 900)) << line.name;
        EXPECT_GT(drawnPixels(rendered), 1200 * 900 / 100) << line.name;

        // The PNG is the same drawing painted by Qt: librsvg's rendering of the SVG and it differ
        // only where the two renderers smooth and set text differently.
        const CliRun png = runCli(exportArgs(line.line, {"--format", "png"}));
        ASSERT_EQ(png.status, 0) << line.name << ": " << png.err;
        const QImage painted = QImage::fromData(QByteArray::fromStdString(png.out), "PNG");
        ASSERT_EQ(painted.size(), rendered.size()) << line.name;
        // (0.18 to 0.2 for these lines.)
        EXPECT_LT(meanGreyDifference(rendered, painted), 0.3) << line.name;
    }
}

TEST(CliPicture, PngHasTheAskedSizeAndIsDrawnOn) {
    struct Row {
        const char* name;
        QStringList width;
        QSize size;
    };
    const Row rows[] = {
        {"default width", {}, {1200, 900}},
        {"narrow", {"--width", "400"}, {400, 300}},
        {"wide, equals form", {"--width=2000"}, {2000, 1500}},
    };
    for (const Row& row : rows) {
        for (const PictureLine& line : kLines) {
            const CliRun run = runCli(exportArgs(line.line, QStringList{"--format", "png"} + row.width));
            ASSERT_EQ(run.status, 0) << row.name << ", " << line.name << ": " << run.err;
            EXPECT_EQ(run.err, "") << row.name << ", " << line.name;
            const QImage image = QImage::fromData(QByteArray::fromStdString(run.out), "PNG");
            ASSERT_FALSE(image.isNull()) << row.name << ", " << line.name;
            EXPECT_EQ(image.size(), row.size) << row.name << ", " << line.name;
            // Drawn on (the text, the line, the bar), but mostly background.
            const qsizetype area = qsizetype(row.size.width()) * row.size.height();
            const qsizetype drawn = drawnPixels(image);
            EXPECT_GT(drawn, area / 100) << row.name << ", " << line.name;
            EXPECT_LT(drawn, area / 2) << row.name << ", " << line.name;
        }
    }
}

TEST(CliPicture, BadWidthIsRefusedByName) {
    struct Row {
        const char* name;
        QStringList args;
        int status;  // 1: the width is refused; 2: the command line is wrong
        std::string message;
    };
    const auto refused = [](const std::string& width) {
        return "vantorel-cli: Picture width: \"" + width +
               "\" is not a width; give a whole number of pixels from 200 to 10000.\n";
    };
    const Row rows[] = {
        {"zero", {"--format", "png", "--width", "0"}, 1, refused("0")},
        {"negative", {"--format", "png", "--width=-800"}, 1, refused("-800")},
        {"not a number", {"--format", "png", "--width", "wide"}, 1, refused("wide")},
        {"a fraction", {"--format", "png", "--width", "800.5"}, 1, refused("800.5")},
        {"with a unit", {"--format", "png", "--width", "800px"}, 1, refused("800px")},
        {"empty", {"--format", "png", "--width="}, 1, refused("")},
        {"too narrow to read", {"--format", "png", "--width", "199"}, 1, refused("199")},
        {"absurdly large", {"--format", "png", "--width", "20001"}, 1, refused("20001")},
        {"larger than memory allows", {"--format", "svg", "--width", "10001"}, 1, refused("10001")},
        {"huge digits", {"--format", "png", "--width", "99999999999999999999"}, 1, refused("99999999999999999999")},
        {"for a file format", {"--format", "openair", "--width", "800"}, 2, "--width is for --format svg or png"},
        {"unknown format",
         {"--format", "jpeg"},
         2,
         "--format is tnp, openair, geojson, kml, gpx, cup, svg or png, not \"jpeg\""},
    };
    for (const Row& row : rows) {
        const CliRun run = runCli(exportArgs(kLines[0].line, row.args));
        EXPECT_EQ(run.status, row.status) << row.name;
        EXPECT_EQ(run.out, "") << row.name;
        EXPECT_TRUE(contains(run.err, row.message)) << row.name << ": " << run.err;
    }
}

TEST(CliPicture, WrittenWholeToOutputOrNotAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.png"));
    const CliRun run = runCli(exportArgs(kLines[0].line, {"--format", "png", "--output", path}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(QImage(path).size(), QSize(1200, 900));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"line.png"});

    // A line that cannot be solved writes nothing, and the old picture stays.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    const CliRun refused =
        runCli(exportArgs({"--lat", "42:07.173N", "--lon", "076:54.106W", "--heading", "240", "--length", "0"},
                          {"--format", "png", "--output", path}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "Line length")) << refused.err;
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);

    // A folder that does not exist: a message naming the path, no file.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/line.svg"));
    const CliRun failed = runCli(exportArgs(kLines[0].line, {"--format", "svg", "--output", missing}));
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(contains(failed.err, missing.toStdString())) << failed.err;
    EXPECT_FALSE(QFile::exists(missing));
}

// A picture states no heights, so it needs none; given, they are still read and checked.
TEST(CliPicture, NeedsNoHeightsButChecksThoseGiven) {
    for (const char* format : {"svg", "png"}) {
        const QStringList plain = QStringList{"export"} + kLines[0].line + QStringList{"--format", format};
        const CliRun without = runCli(plain);
        ASSERT_EQ(without.status, 0) << format << ": " << without.err;
        EXPECT_EQ(without.err, "") << format;
        const CliRun with = runCli(exportArgs(kLines[0].line, {"--format", format}));
        ASSERT_EQ(with.status, 0) << format << ": " << with.err;
        EXPECT_EQ(without.out, with.out) << format;

        struct Row {
            QStringList heights;
            std::string message;
        };
        const Row rows[] = {
            {{"--base", "1,500"}, "vantorel-cli: Minimum finish height: \"1,500\" uses digit grouping; type 1500.\n"},
            {{"--base", "0"},
             "vantorel-cli: Minimum finish height: \"0\" reads as 0 feet; give a height other than 0.\n"},
            {{"--tops", "0"},
             "vantorel-cli: Maximum finish height: \"0\" rounds to 0 feet; give a height other than 0.\n"},
            {{"--base", "1500", "--tops", "3000 AGL"}, "vantorel-cli: Maximum finish height: \"3000 AGL\" "},
        };
        for (const Row& row : rows) {
            const CliRun run = runCli(plain + row.heights);
            EXPECT_EQ(run.status, 1) << format << " " << row.heights.join(' ').toStdString();
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(contains(run.err, row.message)) << run.err;
        }
    }
    // An airspace file states them, and still needs both.
    for (const char* format : {"tnp", "openair", "kml"}) {
        const CliRun run =
            runCli(QStringList{"export"} + kLines[0].line + QStringList{"--format", format, "--tops", "3000"});
        EXPECT_EQ(run.status, 2) << format;
        EXPECT_TRUE(contains(run.err, "export needs --base")) << run.err;
    }
}

}  // namespace
