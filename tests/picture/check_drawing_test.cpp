// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of flight logs checked against a line: a table of made-up tracks (one crossing,
// several, a crossing near an end, a gap, a flight that never crosses, ten and fourteen
// tracks) drawn as SVG, each crossing's label and mark looked for and the SVG read back by
// librsvg's rsvg-convert; the PNG painted at the width asked and not blank.

#include "picture/check_drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "picture/font_widths.h"
#include "picture/line_picture.h"

namespace {

using namespace vantorel;
using namespace vantorel::flight;

// A fix: seconds after 00:00 UTC, latitude and longitude in thousandths of a minute.
struct TrackFix {
    int time;
    int latMm;
    int lonMm;
    char validity = 'A';
};

std::string igcLog(const std::string& competitionId, const std::vector<TrackFix>& fixes) {
    std::string log =
        "AXXX001 Made-up recorder\r\nHFDTE180626\r\nHFPLTPILOTINCHARGE:Ima Madeup\r\nHFCIDCOMPETITIONID:" +
        competitionId + "\r\n";
    for (const TrackFix& f : fixes) {
        char line[64];
        std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN%03d%05dE%c%05d%05d\r\n", f.time / 3600,
                      f.time / 60 % 60, f.time % 60, f.latMm / 60000, f.latMm % 60000, f.lonMm / 60000, f.lonMm % 60000,
                      f.validity, 900, 1000 + f.time % 97);
        log += line;
    }
    return log;
}

// The line: one minute of longitude east from 10 E at 1 N (so that no coordinate is negative).
const DegreePoint kEnd1{1.0, 10.0};
const DegreePoint kEnd2{1.0, 10.0 + 1.0 / 60.0};
constexpr int kLat = 60000;
constexpr int kCentreLon = 10 * 60000 + 500;

// Northward across the line at `lonMm`, from 1.5 minutes south to 1.5 minutes north, a fix
// every 2 s from `start`; `back` turns and crosses again.
std::vector<TrackFix> across(int start, int lonMm, bool back = false) {
    std::vector<TrackFix> fixes;
    int t = start;
    for (int lat = -1500; lat <= 1500; lat += 50, t += 2) {
        fixes.push_back({t, kLat + lat, lonMm});
    }
    if (back) {
        for (int lat = 1450; lat >= -1500; lat -= 50, t += 2) {
            fixes.push_back({t, kLat + lat, lonMm + 30});
        }
    }
    return fixes;
}

struct PictureCase {
    const char* name;
    std::vector<std::vector<TrackFix>> tracks;
    std::size_t crossings;  // in all
    bool dashed;            // a gap shows
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

std::vector<PictureCase> cases() {
    std::vector<PictureCase> out;
    out.push_back({"one crossing", {across(36000, kCentreLon)}, 1, false});
    std::vector<TrackFix> several = across(36000, kCentreLon, true);
    for (const TrackFix& f : across(36000 + 242, kCentreLon - 100)) {
        several.push_back(f);
    }
    out.push_back({"several crossings", {several}, 3, false});
    // Ten feet inside endpoint 2 (one thousandth of a minute is about six feet).
    out.push_back({"near an end", {across(36000, 10 * 60000 + 998)}, 1, false});
    std::vector<TrackFix> gap = across(36000, kCentreLon);
    for (std::size_t i = 27; i < 34; ++i) {
        gap[i].validity = 'V';
    }
    out.push_back({"a gap of V fixes", {gap}, 1, true});
    std::vector<TrackFix> never;
    for (int lon = -3000; lon <= 3000; lon += 100) {
        never.push_back({static_cast<int>(never.size()) * 2 + 36000, kLat + 600, kCentreLon + lon});
    }
    out.push_back({"never crosses", {never}, 0, false});
    PictureCase ten{"ten tracks", {}, 10, false};
    for (int i = 0; i < 10; ++i) {
        ten.tracks.push_back(across(36000 + 60 * i, kCentreLon - 400 + 80 * i));
    }
    out.push_back(ten);
    PictureCase fourteen{"fourteen tracks", {}, 14, false};
    for (int i = 0; i < 14; ++i) {
        fourteen.tracks.push_back(across(36000 + 60 * i, kCentreLon - 450 + 65 * i));
    }
    out.push_back(fourteen);
    return out;
}

struct Checked {
    JudgedLine line = JudgedLine::between(kEnd1, kEnd2).value();
    std::vector<FlightReport> reports;
    std::vector<std::string> names;
    picture::CheckPicture picture;
};

// The tracks checked as a finish northward, between 1,000 and 5,000 ft.
void check(const PictureCase& c, Checked& out) {
    CheckSettings settings;
    settings.directionDeg = 0.0;
    settings.baseFt = 1000.0;
    settings.topsFt = 5000.0;
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const std::string id = "X" + std::to_string(i + 1);
        out.reports.push_back(checkFlight(igcLog(id, c.tracks[i]), id + ".igc", out.line, settings));
        out.names.push_back(picture::trackName(id + ".igc", out.reports.back()));
    }
    out.picture.line = &out.line;
    out.picture.lineName = "Madeup";
    out.picture.end1Text = "N010000 E0100000";
    out.picture.end2Text = "N010000 E0100100";
    out.picture.baseFt = settings.baseFt;
    out.picture.topsFt = settings.topsFt;
    out.picture.names = out.names;
    out.picture.reports = out.reports;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class CheckPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(CheckPictureTest, ShowsEveryCrossingAndReadsBack) {
    const PictureCase& c = GetParam();
    Checked checked;
    check(c, checked);
    std::size_t crossings = 0;
    std::size_t counting = 0;
    std::size_t namedCounting = 0;  // the counting crossings that are labelled
    for (const FlightReport& r : checked.reports) {
        ASSERT_EQ(r.error, "");
        crossings += r.crossings.size();
        counting += r.counts ? 1 : 0;
        namedCounting += r.counts && &r - checked.reports.data() < static_cast<long>(picture::kNamedTracks) ? 1 : 0;
        EXPECT_LE(r.track.size(), kMaxTrackPoints);
    }
    ASSERT_EQ(crossings, c.crossings);
    const Result<std::string> svg = picture::buildCheckSvg(checked.picture, 1200);
    ASSERT_TRUE(svg.ok()) << svg.refusal().message;

    // Every crossing of a named track labelled with its time; the counting ones marked by their
    // ring (8 px), once more in the legend.
    for (std::size_t f = 0; f < checked.reports.size() && f < picture::kNamedTracks; ++f) {
        for (const Crossing& x : checked.reports[f].crossings) {
            EXPECT_NE(svg->find(">" + centisecondText(x.centiseconds) + "<"), std::string::npos)
                << centisecondText(x.centiseconds);
        }
    }
    EXPECT_EQ(occurrences(*svg, "r=\"8\""), counting + 1);
    // The labels, and for one flight its side view's height.
    EXPECT_EQ(occurrences(*svg, ", counts<"), namedCounting + (checked.reports.size() == 1 && counting == 1 ? 1 : 0));
    // The legend names each named track and counts the others.
    for (std::size_t f = 0; f < checked.names.size() && f < picture::kNamedTracks; ++f) {
        EXPECT_NE(svg->find(">" + checked.names[f]), std::string::npos) << checked.names[f];
    }
    if (checked.reports.size() > picture::kNamedTracks) {
        EXPECT_NE(svg->find(">and " + std::to_string(checked.reports.size() - picture::kNamedTracks) + " more<"),
                  std::string::npos);
    }
    // A gap is a dashed stretch of the track.
    const std::regex dashedTrack("<polyline[^>]*stroke-dasharray");
    EXPECT_EQ(std::distance(std::sregex_iterator(svg->begin(), svg->end(), dashedTrack), std::sregex_iterator()) > 0,
              c.dashed);
    if (checked.reports.size() == 1) {
        EXPECT_NE(svg->find("Side view"), std::string::npos);
        EXPECT_NE(svg->find("minimum finish height 1,000 ft"), std::string::npos);
        EXPECT_NE(svg->find("maximum finish height 5,000 ft"), std::string::npos);
    } else {
        EXPECT_EQ(svg->find("Side view"), std::string::npos);
    }
    if (c.crossings == 0) {
        EXPECT_NE(svg->find(": no crossing<"), std::string::npos);
    }

    // librsvg reads it.
    if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)";
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path in = folder / ("vantorel-check-" + std::to_string(::getpid()) + ".svg");
    const std::filesystem::path png = folder / ("vantorel-check-" + std::to_string(::getpid()) + ".png");
    std::ofstream(in, std::ios::binary) << *svg;
    const std::string command = "rsvg-convert -o '" + png.string() + "' '" + in.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    QImage image(QString::fromStdString(png.string()));
    EXPECT_EQ(image.width(), 1200);
    std::filesystem::remove(in);
    std::filesystem::remove(png);
}

INSTANTIATE_TEST_SUITE_P(Tracks, CheckPictureTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// A crowded day: twelve named tracks crossing back and forth within a few feet of each other,
// more crossings than the plan has room to label. No label lies over another; each crossing
// left without one is still marked, and the legend says how many are not labelled.
TEST(CheckPictureLabels, CrowdedLabelsDoNotOverlap) {
    PictureCase crowded{"crowded", {}, 0, false};
    for (int i = 0; i < 12; ++i) {
        std::vector<TrackFix> track = across(36000 + 10 * i, kCentreLon + 3 * i, true);
        for (const TrackFix& f : across(track.back().time + 2, kCentreLon + 3 * i + 60, true)) {
            track.push_back(f);
        }
        crowded.tracks.push_back(track);
    }
    Checked checked;
    check(crowded, checked);
    std::size_t crossings = 0;
    for (const FlightReport& r : checked.reports) {
        crossings += r.crossings.size();
    }
    ASSERT_EQ(crossings, 48U);
    // Names as long as pilots' names can be, so that the labels are wide.
    for (std::size_t i = 0; i < checked.picture.names.size(); ++i) {
        checked.picture.names[i] = "Madeup Pilot-Longname number " + std::to_string(i + 1);
    }
    const picture::Drawing drawing = picture::checkDrawing(checked.picture);
    std::vector<picture::PixelRect> boxes;  // the labels: the only boxes with round corners
    std::size_t marks = 0;
    std::string texts;
    for (const picture::ShapeGroup& group : drawing.groups) {
        for (const picture::Shape& shape : group.shapes) {
            if (const auto* rect = std::get_if<picture::RectShape>(&shape); rect && rect->cornerPx == 4.0) {
                boxes.push_back(rect->rect);
            } else if (const auto* circle = std::get_if<picture::CircleShape>(&shape);
                       circle && (circle->radiusPx == 4.5 || circle->radiusPx == 8.0)) {
                ++marks;
            } else if (const auto* text = std::get_if<picture::TextShape>(&shape)) {
                texts += text->text + "\n";
            }
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
        }
    }
    EXPECT_EQ(marks, crossings + 2);  // and the legend's two keys
    ASSERT_LT(boxes.size(), crossings);
    EXPECT_NE(texts.find(std::to_string(crossings - boxes.size()) + " crossings not labelled (no room)\n"),
              std::string::npos)
        << texts;
}

// One flight crossing just after its track starts, the finish heights drawn through the
// crossing's own height and five feet apart: the two captions and the crossing's height all
// written, none over another.
TEST(CheckPictureLabels, SideViewCaptionsLieOverNoHeight) {
    std::vector<TrackFix> track;
    for (int lat = -100, t = 36000; lat <= 1500; lat += 50, t += 2) {
        track.push_back({t, kLat + lat, kCentreLon});
    }
    PictureCase early{"early", {track}, 1, false};
    Checked checked;
    check(early, checked);
    ASSERT_EQ(checked.reports[0].crossings.size(), 1U);
    ASSERT_TRUE(checked.reports[0].crossings[0].heightFt.has_value());
    const double height = *checked.reports[0].crossings[0].heightFt;
    checked.picture.baseFt = height;
    checked.picture.topsFt = height + 5.0;
    const picture::Drawing drawing = picture::checkDrawing(checked.picture);
    // The texts in the side view, which starts 800 px down (the plan's labels, above it, end in
    // "counts" too).
    std::vector<std::pair<std::string, picture::PixelRect>> written;
    for (const picture::ShapeGroup& group : drawing.groups) {
        for (const picture::Shape& shape : group.shapes) {
            const auto* text = std::get_if<picture::TextShape>(&shape);
            if (text == nullptr || text->at.y < 800 ||
                (!text->text.ends_with(" ft") && !text->text.ends_with("counts"))) {
                continue;
            }
            written.push_back({text->text,
                               {text->at.x, text->at.y - picture::ascentPx(text->font),
                                picture::textWidthPx(text->text, text->font), picture::lineHeightPx(text->font)}});
        }
    }
    std::string texts;
    for (const auto& [text, box] : written) {
        texts += text + "\n";
    }
    EXPECT_NE(texts.find("minimum finish height"), std::string::npos) << texts;
    EXPECT_NE(texts.find("maximum finish height"), std::string::npos) << texts;
    EXPECT_NE(texts.find(", counts"), std::string::npos) << texts;
    for (std::size_t i = 0; i < written.size(); ++i) {
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            EXPECT_FALSE(written[i].second.intersects(written[j].second))
                << written[i].first << " and " << written[j].first;
        }
    }
}

// The PNG at the width asked, in the drawing's proportions, with the tracks' colours on it.
TEST(CheckPicturePng, PaintsAtTheWidthAsked) {
    Checked checked;
    check(cases()[5], checked);
    const picture::Drawing drawing = picture::checkDrawing(checked.picture);
    for (const int width : {600, 1800}) {
        const int height = picture::checkPictureHeightFor(drawing, width);
        const Result<std::string> png = picture::buildDrawingPng(drawing, width, height);
        ASSERT_TRUE(png.ok()) << png.refusal().message;
        QImage image;
        ASSERT_TRUE(
            image.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"));
        EXPECT_EQ(image.width(), width);
        EXPECT_EQ(image.height(), height);
        // Not blank: the first track's blue is painted somewhere.
        int blue = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                blue += qBlue(p) > 150 && qRed(p) < 40 && qGreen(p) < 140 ? 1 : 0;
            }
        }
        EXPECT_GT(blue, 20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
