// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/check_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "export/number_text.h"
#include "flight/report_text.h"
#include "geodesy/constants.h"
#include "picture/font_widths.h"
#include "picture/line_drawing.h"
#include "picture/picture_layout.h"
#include "picture/picture_parts.h"
#include "picture/picture_texts.h"
#include "picture/svg_drawing.h"

namespace vantorel::picture {

namespace {

using flight::Crossing;
using flight::FlightReport;
using flight::groupedFeet;
using flight::TrackPoint;

// Where the parts go, in the drawing's pixels.
constexpr double kWidthPx = kPictureWidthPx;
// The plan spans x 16 to 868 and y 72 to 692, and the legend starts 16 px to its right with the
// same top and height. The label obstacles, plot area and end texts are all worked out from this
// rectangle, so moving it moves them too.
constexpr PixelRect kPlan{16, 72, 852, 620};
constexpr PixelRect kLegend{884, 72, 304, 620};
constexpr double kScaleY = 730;
constexpr double kPlanOnlyHeightPx = 770;
// The 96 px on the left make room for the height labels, which begin 90 px left of this frame. Its
// bottom is at 1030, so the distance caption beneath it still fits within the taller drawing
// height.
constexpr PixelRect kSide{96, 800, 1000, 230};
constexpr double kWithSideHeightPx = 1090;

constexpr std::uint32_t kFrameRgb = 0xd0d0d0;
constexpr std::uint32_t kAlikeRgb = 0xa0a0a0;
constexpr std::uint32_t kAlikeCrossingRgb = 0x505050;
constexpr std::uint32_t kWindowRgb = 0x2e7d32;  // the minimum and maximum finish heights
constexpr Fill kLabelFill{0xffffff, 0.92};

// The named tracks' colours, dark enough on white, and their markers: colour and marker both
// change from one track to the next, so that a reader who does not tell two colours apart
// still tells the tracks apart by their marks.
constexpr std::array<std::uint32_t, kNamedTracks> kTrackRgb{0x0072b2, 0xd55e00, 0x009e73, 0xcc79a7, 0xe69f00, 0x000000,
                                                            0x7f3c8d, 0x56b4e9, 0x8c6d31, 0x117733, 0x882255, 0x44aa99};
// The order matters: styleOf casts a track's index modulo kMarkers straight to this type, so
// kMarkers must equal the number of enumerators and the values must run from 0 without holes.
enum class Marker { Circle, Square, TriangleUp, Diamond, TriangleDown, Hexagon };
constexpr std::size_t kMarkers = 6;

constexpr Font kTitle{22, true};
constexpr Font kCaption{15, false};
constexpr Font kSmall{13, false};
constexpr Font kSmallBold{13, true};
constexpr Font kLabelName{12, true};
constexpr Font kLabelText{13, false};

constexpr double kRadiansPerDegree = kPi / kDegreesPerHalfTurn;

// The defaults describe a track that is drawn alike, grey and without a name of its own, so an
// empty Style is the right answer for every index past the named ones.
struct Style {
    bool named = false;
    std::uint32_t rgb = kAlikeRgb;
    Marker marker = Marker::Circle;
    bool hollow = false;
};

// Colours do not repeat among the named tracks, but marker forms repeat after six, and the second
// round is hollow. Index 1 gives a filled square; index 7 gives 7 % 6 = 1, a square again, but
// hollow and in the eighth colour.
Style styleOf(std::size_t index) {
    if (index >= kNamedTracks) {
        return {};
    }
    return {true, kTrackRgb[index], static_cast<Marker>(index % kMarkers), index >= kMarkers};
}

// A marker of `style` centred on `at`, `r` pixels from its centre to its corners.
Shape markerShape(const Style& style, const PixelPoint& at, double r, double strokePx) {
    const Stroke stroke{style.rgb, strokePx};
    // A hollow marker is filled with white rather than left without a fill, so that the track's
    // own line does not show through it.
    const Fill fill{style.hollow ? 0xffffffU : style.rgb};
    const auto polygon = [&](std::vector<PixelPoint> ring) {
        return Shape{PolygonShape{{std::move(ring)}, stroke, fill}};
    };
    const double x = at.x;
    const double y = at.y;
    switch (style.marker) {
        case Marker::Circle: return CircleShape{at, r, stroke, fill};
        // The sides are 1.6 r long, centred on the point: with r = 2.5 the square is 4 px wide and
        // starts 2 px left of and above the centre.
        case Marker::Square: return RectShape{{x - r * 0.8, y - r * 0.8, r * 1.6, r * 1.6}, 0.0, stroke, fill};
        // Pixel y grows downward, so the apex at y - r is the upper one; TriangleDown mirrors the
        // signs.
        case Marker::TriangleUp: return polygon({{x, y - r}, {x + r, y + r * 0.8}, {x - r, y + r * 0.8}});
        case Marker::Diamond: return polygon({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}});
        case Marker::TriangleDown: return polygon({{x, y + r}, {x + r, y - r * 0.8}, {x - r, y - r * 0.8}});
        case Marker::Hexagon: {
            std::vector<PixelPoint> ring;
            for (int i = 0; i < 6; ++i) {
                const double a = kPi / 3.0 * i;
                ring.push_back({x + r * std::cos(a), y + r * std::sin(a)});
            }
            return polygon(std::move(ring));
        }
    }
    // Every enumerator returns inside the switch; this return covers a value outside them, so that
    // no path leaves the function without a shape.
    return CircleShape{at, r, stroke, fill};
}

double distancePx(const PixelPoint& a, const PixelPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

GeoPoint radiansOf(double latDeg, double lonDeg) { return {latDeg * kRadiansPerDegree, lonDeg * kRadiansPerDegree}; }

// The stretches of a track to draw: runs of joined points, each stretch solid or dashed.
struct Stretch {
    std::vector<PixelPoint> points;
    bool dashed = false;
};

// The two lists run in parallel, one pixel point for each track point. A break starts a stretch
// that shares nothing with the one before, while a change between solid and dashed repeats the
// last point so that the lines meet. With five points and a gap before point 2, the result is 0-1
// solid, 1-2 dashed and 2-3-4 solid. An empty track gives no stretches.
std::vector<Stretch> stretchesOf(const std::vector<PixelPoint>& px, const std::vector<TrackPoint>& track) {
    std::vector<Stretch> out;
    for (std::size_t i = 0; i < track.size(); ++i) {
        if (track[i].breakBefore || i == 0) {
            out.push_back({{px[i]}, false});
            continue;
        }
        const bool dashed = track[i].gapBefore;
        // A dashed step enters here even after another dashed one, so two gaps in a row become two
        // dashed stretches of two points each.
        if (out.back().dashed != dashed || dashed) {
            // This is a copy, not a reference, because the push_back below may move the stretches
            // in memory.
            const PixelPoint last = out.back().points.back();
            // A stretch of one point has no line yet, so it can still take the kind of its first
            // step. Starting another would leave a lone point behind.
            if (out.back().points.size() == 1) {
                out.back().dashed = dashed;
            } else {
                out.push_back({{last}, dashed});
            }
        }
        out.back().points.push_back(px[i]);
    }
    return out;
}

// A crossing's label: the name above, the text below, in a box.
struct Label {
    PixelPoint anchor;
    std::string name;
    std::string text;
    std::uint32_t rgb = kTextRgb;
    bool counts = false;
};

// The extra 12 and 8 px pair with the insets in drawLabel: 6 px at each side, 3 px above and
// below, and 2 px left between the two rows. Change them together, or the text will no longer fit
// its box.
LabelSize sizeOf(const Label& label) {
    return {std::ceil(std::max(textWidthPx(label.name, kLabelName), textWidthPx(label.text, kLabelText))) + 12.0,
            std::ceil(lineHeightPx(kLabelName) + lineHeightPx(kLabelText)) + 8.0};
}

void drawLabel(Drawing& drawing, const PixelRect& box, const Label& label) {
    // Clamping the anchor to the box gives the point of the box closest to it. If the anchor lies
    // inside, that is the anchor itself, the distance is 0 and no leader line is drawn.
    const PixelPoint nearest{std::clamp(label.anchor.x, box.x, box.right()),
                             std::clamp(label.anchor.y, box.y, box.bottom())};
    if (distancePx(label.anchor, nearest) > 9.0) {
        drawing.add(LineShape{label.anchor, nearest, Stroke{label.rgb, 1.0}});
    }
    drawing.add(RectShape{box, 4.0, Stroke{label.rgb, label.counts ? 2.5 : 1.0}, kLabelFill});
    const PixelRect inner{box.x + 6, box.y + 3, box.width - 12, box.height - 6};
    drawing.add(textInBox(inner, label.name, kLabelName, label.rgb, Vertical::Top));
    drawing.add(textInBox(inner, label.text, kLabelText, kTextRgb, Vertical::Bottom));
}

// A round step for an axis: 1, 2 or 5 times a power of ten, at least `atLeast`.
double axisStep(double atLeast) {
    // The floor of 1e-9 keeps the logarithm away from zero and negative input. For atLeast = 232
    // the power is 100; 100 and 200 are too small, so the step is 500.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(atLeast, 1e-9))));
    for (const double k : {1.0, 2.0, 5.0, 10.0}) {
        if (k * power >= atLeast) {
            return k * power;
        }
    }
    // Reached when no multiple passes the test, as when rounding in the logarithm leaves even ten
    // times the power just short of atLeast.
    return 10.0 * power;
}

// The side view of one flight: its height against the distance along its track near the line.
void drawSideView(Drawing& drawing, const CheckPicture& picture, const FlightReport& report, const Style& style,
                  const std::vector<PixelPoint>& plan, double pixelsPerFoot) {
    // The track must have at least one point, with a height somewhere in it: along.back() is read
    // without a check, and the range below starts from extreme values that a real height has to
    // replace. The caller's sideView test ensures both. The plan points must match the track one
    // for one.
    const std::vector<TrackPoint>& track = report.track;
    // Distance along the track, feet, on the plan's own scale: the stretches that are joined.
    std::vector<double> along(track.size(), 0.0);
    for (std::size_t i = 1; i < track.size(); ++i) {
        // A break adds no distance, so the points on either side of it share one x in the side
        // view.
        along[i] = along[i - 1] + (track[i].breakBefore ? 0.0 : distancePx(plan[i - 1], plan[i]));
    }
    double lowFt = 1e300;
    double highFt = -1e300;
    for (const TrackPoint& p : track) {
        if (p.heightFt) {
            lowFt = std::min(lowFt, *p.heightFt);
            highFt = std::max(highFt, *p.heightFt);
        }
    }
    // The finish heights widen the range too, so that their dashed lines stay inside the frame
    // even when the flight never came near them.
    for (const std::optional<double>& h : {picture.baseFt, picture.topsFt}) {
        if (h) {
            lowFt = std::min(lowFt, *h);
            highFt = std::max(highFt, *h);
        }
    }
    // The margin is 8 % of the span, and at least 8 ft, so the range can never be zero when at()
    // divides by it. A flight level at 3000 ft, with no finish heights, is shown from 2992 to 3008
    // ft.
    const double span = std::max(highFt - lowFt, 100.0);
    lowFt -= span * 0.08;
    highFt += span * 0.08;
    // At least one pixel, so that a track of a single point, or one that never moves, does not
    // divide by zero in at().
    const double lengthPx = std::max(along.back(), 1.0);
    const auto at = [&](double alongPx, double heightFt) {
        return PixelPoint{kSide.x + alongPx / lengthPx * kSide.width,
                          kSide.bottom() - (heightFt - lowFt) / (highFt - lowFt) * kSide.height};
    };

    drawing.add(textInBox({kSide.x, kSide.y - 30, kSide.width, 22},
                          "Side view: height (ft) along the track near the line", kCaption, kTextRgb,
                          Vertical::Middle));
    drawing.add(RectShape{kSide, 0.0, Stroke{kFrameRgb, 1.0}, std::nullopt});
    // Dividing by five bounds the number of grid lines. Heights from 1000 to 2000 ft widen to 920
    // to 2080; a fifth of that is 232, the step becomes 500, and lines fall at 1000, 1500 and
    // 2000.
    const double step = axisStep((highFt - lowFt) / 5.0);
    for (double h = std::ceil(lowFt / step) * step; h <= highFt; h += step) {
        const PixelPoint left = at(0, h);
        drawing.add(LineShape{left, {kSide.right(), left.y}, Stroke{0xececec, 1.0}});
        drawing.add(textInBox({kSide.x - 90, left.y - 10, 84, 20}, groupedFeet(h), kSmall, kTextRgb, Vertical::Middle));
    }
    drawing.add(textInBox({kSide.x, kSide.bottom() + 4, kSide.width, 20},
                          "distance along the track: " + groupedFeet(lengthPx / pixelsPerFoot) + " ft", kSmall,
                          kTextRgb, Vertical::Middle, Anchor::Middle));

    // The height labels and the distance caption lie outside the frame, so they are added before
    // the clip is set. Everything from here until unclipped() is cut off at the frame.
    drawing.clipTo(kSide);
    // The finish heights as dashed lines; their captions are placed with the crossings' heights
    // below, so that none lies over another.
    struct HeightCaption {
        double lineY;  // the dashed line's
        std::string text;
    };
    std::vector<HeightCaption> captions;
    for (const auto& [height, name] :
         {std::pair{picture.baseFt, "minimum finish height"}, std::pair{picture.topsFt, "maximum finish height"}}) {
        if (height) {
            const PixelPoint left = at(0, *height);
            drawing.add(LineShape{left, {kSide.right(), left.y}, Stroke{kWindowRgb, 2.0, true}});
            captions.push_back({left.y, std::string(name) + " " + groupedFeet(*height) + " ft"});
        }
    }
    std::vector<PixelPoint> profile;
    // Ends the current run of heights and starts an empty one. A run of one point has no line to
    // draw and is dropped.
    const auto flush = [&] {
        if (profile.size() >= 2) {
            drawing.add(PolylineShape{profile, Stroke{style.rgb, 1.5}});
        }
        profile.clear();
    };
    for (std::size_t i = 0; i < track.size(); ++i) {
        // The flush comes before the point is added, so a point after a break opens the new run
        // instead of closing the old one. A point without a height ends the run and joins none.
        if (!track[i].heightFt || track[i].breakBefore) {
            flush();
        }
        if (track[i].heightFt) {
            profile.push_back(at(along[i], *track[i].heightFt));
        }
    }
    flush();
    // Each crossing marked where it falls, its height beside the mark; a height that would lie
    // over another is left out, its mark kept, the counting crossing's height written first.
    struct SideMark {
        PixelPoint at;
        std::string text;
        // Points at one of the constants at the top, which outlive every mark.
        const Font* font;
        bool counts;
        bool written = false;
    };
    std::vector<SideMark> marks;
    for (std::size_t i = 0; i < report.crossings.size(); ++i) {
        const Crossing& c = report.crossings[i];
        if (!c.heightFt) {
            continue;
        }
        // Where the crossing falls along the track: between the points either side of its time.
        const double seconds = static_cast<double>(c.centiseconds) / 100.0;
        // Finds the first point at or after the crossing's time, which relies on the track being
        // in time order. A crossing at or before the first point goes to the left edge, and one
        // after the last point to the right edge.
        const auto later = std::find_if(track.begin(), track.end(),
                                        [&](const TrackPoint& p) { return static_cast<double>(p.time) >= seconds; });
        double x = along.back();
        if (later == track.begin()) {
            x = 0.0;
        } else if (later != track.end()) {
            const auto j = static_cast<std::size_t>(later - track.begin());
            const double t0 = static_cast<double>(track[j - 1].time);
            const double t1 = static_cast<double>(track[j].time);
            // Linear between the two points by time: for a crossing at 101.00 s between points at
            // 100 and 104 s, with distances of 40 and 60, x is 40 + 0.25 * 20 = 45.
            x = along[j - 1] + (t1 > t0 ? (seconds - t0) / (t1 - t0) : 0.0) * (along[j] - along[j - 1]);
        }
        // counts is optional; when it is empty it equals no index, so no crossing is marked as
        // counting.
        const bool counts = report.counts == i;
        marks.push_back({at(x, *c.heightFt), groupedFeet(*c.heightFt) + " ft" + (counts ? ", counts" : ""),
                         counts ? &kSmallBold : &kSmall, counts});
    }
    std::vector<PixelRect> written;
    const auto isFree = [&](const PixelRect& box) {
        return std::none_of(written.begin(), written.end(), [&](const PixelRect& r) { return r.intersects(box); });
    };
    // Runs over the marks of one kind only, so that the captions can be placed between the two
    // passes. Each box that is taken goes into `written` and blocks those tried later. At most one
    // mark counts and nothing is written before it, so its height always finds room.
    const auto placeMarks = [&](bool countingPass) {
        for (SideMark& m : marks) {
            if (m.counts != countingPass) {
                continue;
            }
            // The box must match the text drawn at the end, whose baseline starts 9 px right of
            // and 8 px above the mark; the ascent turns that baseline into the box's top.
            const PixelRect box{m.at.x + 9, m.at.y - 8 - ascentPx(*m.font), textWidthPx(m.text, *m.font),
                                lineHeightPx(*m.font)};
            m.written = isFree(box);
            if (m.written) {
                written.push_back(box);
            }
        }
    };
    // The counting crossing's height first, then each caption above or below its line, at the
    // left or the right, where it lies over nothing written (above at the left when nowhere is
    // free), then the other crossings' heights where they are free.
    placeMarks(true);
    for (const HeightCaption& caption : captions) {
        const double width = textWidthPx(caption.text, kSmallBold);
        const double ascent = ascentPx(kSmallBold);
        const auto boxAt = [&](const PixelPoint& baseline) {
            return PixelRect{baseline.x, baseline.y - ascent, width, lineHeightPx(kSmallBold)};
        };
        const double left = kSide.x + 6;
        const double right = kSide.right() - 6 - width;
        const double above = caption.lineY - 4;
        // Text is placed by its baseline, so below the line the ascent is added to leave 4 px
        // between the line and the top of the letters.
        const double below = caption.lineY + 4 + ascent;
        const std::array<PixelPoint, 4> places{{{left, above}, {right, above}, {left, below}, {right, below}}};
        const auto freePlace = std::find_if(places.begin(), places.end(), [&](const PixelPoint& p) {
            return kSide.contains(boxAt(p)) && isFree(boxAt(p));
        });
        const PixelPoint place = freePlace == places.end() ? places.front() : *freePlace;
        // Recorded even when no place was free, so that the next caption and the remaining heights
        // still keep clear of it.
        written.push_back(boxAt(place));
        drawing.add(TextShape{place, caption.text, kSmallBold, kWindowRgb});
    }
    placeMarks(false);
    // Drawn last, so that the white-filled circle covers its own dashed upright and the profile
    // beneath. The text is moved out here, so the marks cannot be used again afterwards.
    for (SideMark& m : marks) {
        const PixelPoint p = m.at;
        drawing.add(LineShape{{p.x, kSide.y}, {p.x, kSide.bottom()}, Stroke{style.rgb, 1.0, true}});
        drawing.add(CircleShape{p, m.counts ? 7.0 : 4.5, Stroke{style.rgb, m.counts ? 3.0 : 1.5}, Fill{0xffffff}});
        if (m.written) {
            drawing.add(TextShape{{p.x + 9, p.y - 8}, std::move(m.text), *m.font, kTextRgb});
        }
    }
    drawing.unclipped();
}

}  // namespace

// picture.line must be set, and picture.names needs an entry for each report, since both are read
// without a check. The steps depend on each other: the fit fixes the scale, the plan fills the
// labels, placing them settles how many are left out, and only then can the legend state that
// number. The side view comes last and reuses the plan's pixel points.
Drawing checkDrawing(const CheckPicture& picture) {
    const flight::JudgedLine& line = *picture.line;
    const GeoPoint centre = radiansOf(line.centre().latDeg, line.centre().lonDeg);
    const auto project = [&](double latDeg, double lonDeg) { return projectFeet(radiansOf(latDeg, lonDeg), centre); };
    const std::span<const FlightReport> reports = picture.reports;
    // Heights are drawn for a single flight only, and only if some point has one; this is also
    // what lets drawSideView read its track without checks.
    const bool sideView =
        reports.size() == 1 && std::any_of(reports[0].track.begin(), reports[0].track.end(),
                                           [](const TrackPoint& p) { return p.heightFt.has_value(); });

    // The scale holds the line and every track's part within kTrackNearLineLengths of the centre.
    const EastNorthFeet end1 = project(line.end1().latDeg, line.end1().lonDeg);
    const EastNorthFeet end2 = project(line.end2().latDeg, line.end2().lonDeg);
    // Starting with both endpoints keeps the list from being empty and the whole line in view,
    // even with no reports or with tracks that stay far away.
    std::vector<EastNorthFeet> fitted{end1, end2};
    std::vector<std::vector<EastNorthFeet>> feet(reports.size());
    const double nearFt = flight::kTrackNearLineLengths * line.lengthFt();
    for (std::size_t f = 0; f < reports.size(); ++f) {
        for (const TrackPoint& p : reports[f].track) {
            const EastNorthFeet e = project(p.latDeg, p.lonDeg);
            // Every point is kept here, near or far, so that feet stays parallel to the track. Far
            // points only stay out of the fit; they may land outside the plan, where the clip
            // hides them.
            feet[f].push_back(e);
            if (std::hypot(e.eastFt, e.northFt) <= nearFt) {
                fitted.push_back(e);
            }
        }
    }
    const PixelRect plotArea{kPlan.x + 24, kPlan.y + 24, kPlan.width - 48, kPlan.height - 48};
    const PixelFrame frame = fitFrame(fitted, plotArea, 1.0);
    const PixelPoint e1 = frame.toPixels(end1);
    const PixelPoint e2 = frame.toPixels(end2);
    const PixelPoint c = frame.toPixels({0.0, 0.0});
    // A crossing lies on the line, `alongFt` from the centre toward endpoint 2: the projection
    // draws the line through its centre straight and at its true length.
    const auto onLine = [&](double alongFt) {
        // The share of the half line: on a 2000 ft line, 500 ft gives 0.5, halfway from the centre
        // to endpoint 2. Negative distances run toward endpoint 1.
        const double k = alongFt / (line.lengthFt() / 2.0);
        return PixelPoint{c.x + (e2.x - c.x) * k, c.y + (e2.y - c.y) * k};
    };

    std::size_t crossings = 0;
    std::size_t counting = 0;
    for (const FlightReport& r : reports) {
        // Crossings that were counted but not listed are part of the total in the heading,
        // although they have no mark on the plan.
        crossings += r.crossings.size() + r.unlistedCrossings;
        counting += r.counts ? 1 : 0;
    }

    Drawing drawing;
    drawing.widthPx = kWidthPx;
    drawing.heightPx = sideView ? kWithSideHeightPx : kPlanOnlyHeightPx;
    drawing.title = picture.lineName.empty() ? "Flight logs at the finish line"
                                             : "Flight logs at " + picture.lineName + " finish line";
    drawing.description = "The judged line and every flight's track near it, each crossing marked with its time";
    drawing.add(textInBox({20, 8, 1160, 30}, drawing.title, kTitle, kTextRgb, Vertical::Middle));
    const auto plural = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    drawing.add(textInBox(
        {20, 38, 1160, 24},
        plural(reports.size(), "flight", "flights") + ", " + plural(crossings, "crossing", "crossings") + ", " +
            std::to_string(counting) + " counting; the " + (picture.computed ? "computed" : "published") + " line, " +
            groupedFeet(line.lengthFt()) + " ft, heading " + fixedText(line.headingDeg(), 1) + "\u00b0",
        kCaption, kTextRgb, Vertical::Middle));
    drawing.add(RectShape{kPlan, 0.0, Stroke{kFrameRgb, 1.0}, std::nullopt});

    // The line under the tracks, as the line's picture draws its whole-second segment (or
    // the computed line), its ends and its centre.
    const std::uint32_t lineRgb = picture.computed ? kLineRgb : kSecondRgb;
    drawing.clipTo(kPlan);
    drawing.add(LineShape{e1, e2, Stroke{lineRgb, 4.0, false, Cap::Round}});
    for (const PixelPoint& e : {e1, e2}) {
        drawing.add(RectShape{{e.x - 5, e.y - 5, 10, 10}, 0.0, Stroke{darker(lineRgb, 120), 1.0}, Fill{lineRgb}});
    }
    drawing.add(CircleShape{c, 7.0, Stroke{kLineRgb, 1.5}, std::nullopt});
    drawing.add(LineShape{{c.x - 9, c.y}, {c.x + 9, c.y}, Stroke{kLineRgb, 1.5}});
    drawing.add(LineShape{{c.x, c.y - 9}, {c.x, c.y + 9}, Stroke{kLineRgb, 1.5}});

    // The tracks: the ones drawn alike first, then the named ones, the picked one last, on top.
    std::vector<std::size_t> order;
    // Later shapes cover earlier ones, so this order is the stacking order. With three reports and
    // the first one picked, it ends as 1, 2, 0.
    for (std::size_t f = kNamedTracks; f < reports.size(); ++f) {
        order.push_back(f);
    }
    for (std::size_t f = 0; f < std::min(kNamedTracks, reports.size()); ++f) {
        order.push_back(f);
    }
    // A picked index beyond the reports is ignored. Otherwise it is in the list exactly once, so
    // the find cannot fail and the erase is valid.
    if (picture.picked && *picture.picked < reports.size()) {
        order.erase(std::find(order.begin(), order.end(), *picture.picked));
        order.push_back(*picture.picked);
    }
    // Indexed by report, not by drawing order, and never thinned: the side view needs one pixel
    // point for each track point.
    std::vector<std::vector<PixelPoint>> px(reports.size());
    for (const std::size_t f : order) {
        const std::vector<TrackPoint>& track = reports[f].track;
        for (const EastNorthFeet& e : feet[f]) {
            px[f].push_back(frame.toPixels(e));
        }
        const Style style = styleOf(f);
        const bool picked = picture.picked == f;
        std::vector<PixelPoint> points = px[f];
        std::vector<TrackPoint> kept = track;
        if (!style.named && !picked && track.size() > 300) {
            // A track drawn alike needs no more points than shows its way.
            const std::size_t step = (track.size() + 299) / 300;
            points.clear();
            kept.clear();
            for (std::size_t i = 0; i < track.size(); ++i) {
                // Points that follow a break or a gap are kept whatever their index, because
                // stretchesOf reads those flags; dropping one would draw a solid line across it.
                // The last point is kept so that the track does not end early.
                if (i % step == 0 || track[i].breakBefore || track[i].gapBefore || i + 1 == track.size()) {
                    points.push_back(px[f][i]);
                    kept.push_back(track[i]);
                }
            }
        }
        const double width = picked ? 3.0 : style.named ? 1.5 : 1.0;
        for (const Stretch& s : stretchesOf(points, kept)) {
            if (s.points.size() >= 2) {
                drawing.add(PolylineShape{s.points, Stroke{style.rgb, width, s.dashed, Cap::Round}});
            }
        }
        if (style.named || picked) {
            for (const PixelPoint& p : points) {
                // A marker centred outside the plan is left out altogether instead of being left
                // to the clip, so no slivers show at the frame and far points add no shapes.
                if (p.x >= kPlan.x && p.x <= kPlan.right() && p.y >= kPlan.y && p.y <= kPlan.bottom()) {
                    drawing.add(markerShape(style, p, picked ? 3.5 : 2.5, 1.0));
                }
            }
        }
    }

    // The crossings: every one of a named or picked track marked, the counting one larger; of
    // the tracks drawn alike, the counting ones.
    std::vector<Label> labels;
    // Labels of crossings that neither count nor belong to the picked track. They are appended
    // after the others, so the cap, which cuts from the end, drops them first.
    std::vector<Label> moreLabels;
    for (const std::size_t f : order) {
        const FlightReport& r = reports[f];
        const Style style = styleOf(f);
        const bool picked = picture.picked == f;
        for (std::size_t i = 0; i < r.crossings.size(); ++i) {
            const bool counts = r.counts == i;
            if (!style.named && !picked && !counts) {
                continue;
            }
            const PixelPoint p = onLine(r.crossings[i].alongFt);
            const std::uint32_t rgb = style.named || picked ? style.rgb : kAlikeCrossingRgb;
            if (counts) {
                drawing.add(CircleShape{p, 8.0, Stroke{rgb, 3.0}, Fill{0xffffff, 0.6}});
                drawing.add(CircleShape{p, 3.0, std::nullopt, Fill{rgb}});
            } else {
                drawing.add(CircleShape{p, 4.5, Stroke{rgb, 1.5}, Fill{0xffffff}});
            }
            if (style.named || picked) {
                // With a single flight its name would say nothing new, so the crossings are
                // numbered from 1 instead.
                std::string name = reports.size() == 1 ? "Crossing " + std::to_string(i + 1) : picture.names[f];
                if (counts) {
                    name += ", counts";
                }
                Label label{p, std::move(name), flight::centisecondText(r.crossings[i].centiseconds), rgb, counts};
                (counts || picked ? labels : moreLabels).push_back(std::move(label));
            }
        }
    }
    drawing.unclipped();
    labels.insert(labels.end(), moreLabels.begin(), moreLabels.end());
    // A label with no room of its own is left out, its crossing still marked, and the legend
    // says how many: a time over another is read as neither.
    std::size_t unlabelled = 0;
    if (labels.size() > kMaxCrossingLabels) {
        unlabelled = labels.size() - kMaxCrossingLabels;
        labels.resize(kMaxCrossingLabels);
    }
    std::vector<PixelPoint> anchors;
    std::vector<LabelSize> sizes;
    for (const Label& label : labels) {
        anchors.push_back(label.anchor);
        sizes.push_back(sizeOf(label));
    }
    std::vector<PixelRect> obstacles = segmentObstacles(e1, e2, 4.0, 4.0);
    // The arrow is drawn 22 px from the right edge, the middle of this 44 px box, and ends 56 px
    // below the top, so it stays inside the 64 px kept free.
    obstacles.push_back({kPlan.right() - 44, kPlan.y, 44, 64});  // the north arrow
    const std::vector<std::optional<PixelRect>> boxes =
        placeFreeLabels(anchors, sizes, {kPlan.x + 2, kPlan.y + 2, kPlan.width - 4, kPlan.height - 4}, obstacles, 12.0);
    // The boxes answer the labels index by index; an empty one means that no place was found and
    // adds to those already cut by the cap.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]) {
            drawLabel(drawing, *boxes[i], labels[i]);
        } else {
            ++unlabelled;
        }
    }

    // North up, and the scale.
    {
        const double x = kPlan.right() - 22;
        const double top = kPlan.y + 26;
        drawNorthArrow(drawing, {x, top, top + 30, 6, 10, 1.0, PixelRect{x - 10, kPlan.y + 2, 20, 20}, kSmallBold});
        const double left = kPlan.x + 8;
        drawScaleBar(drawing, {left, kScaleY}, scaleBarFor(frame.pixelsPerFoot, 240.0), {8, 120, 18, 24, kSmall});
        const std::string ends = picture.end1Text.empty()
                                     ? std::string()
                                     : "Endpoint 1 " + picture.end1Text + ",  Endpoint 2 " + picture.end2Text;
        drawing.add(
            textInBox({kPlan.x + 320, kScaleY - 10, kPlan.width - 320, 20}, ends, kSmall, kTextRgb, Vertical::Middle));
    }

    // The legend: each named track's colour, line and marker, then what the marks mean.
    double y = kLegend.y + 10;
    drawing.add(textInBox({kLegend.x, y, kLegend.width, 20}, "Tracks", kSmallBold, kTextRgb, Vertical::Middle));
    y += 26;
    for (std::size_t f = 0; f < std::min(kNamedTracks, reports.size()); ++f) {
        const Style style = styleOf(f);
        drawing.add(LineShape{{kLegend.x, y}, {kLegend.x + 36, y}, Stroke{style.rgb, 1.5}});
        drawing.add(markerShape(style, {kLegend.x + 18, y}, 4.0, 1.0));
        const FlightReport& r = reports[f];
        std::string text = picture.names[f];
        // The first case that holds decides: an unread file, then no listed crossing, then the
        // counting time. A track with crossings of which none counts shows its name alone.
        if (!r.error.empty()) {
            text += ": not read";
        } else if (r.crossings.empty()) {
            text += ": no crossing";
        } else if (r.counts) {
            text += ": " + flight::centisecondText(r.crossings[*r.counts].centiseconds);
        }
        drawing.add(
            textInBox({kLegend.x + 46, y - 10, kLegend.width - 46, 20}, text, kSmall, kTextRgb, Vertical::Middle));
        y += 24;
    }
    if (reports.size() > kNamedTracks) {
        drawing.add(LineShape{{kLegend.x, y}, {kLegend.x + 36, y}, Stroke{kAlikeRgb, 1.0}});
        drawing.add(textInBox({kLegend.x + 46, y - 10, kLegend.width - 46, 20},
                              "and " + std::to_string(reports.size() - kNamedTracks) + " more", kSmall, kTextRgb,
                              Vertical::Middle));
        y += 24;
    }
    y += 14;
    const Style first = styleOf(0);
    // Draws one key row: the caller's mark centred 18 px in, the text beside it, then a step of 24
    // px down. The marks use the first track's style, as examples only.
    const auto key = [&](const std::string& text, auto&& draw) {
        draw(PixelPoint{kLegend.x + 18, y});
        drawing.add(
            textInBox({kLegend.x + 46, y - 10, kLegend.width - 46, 20}, text, kSmall, kTextRgb, Vertical::Middle));
        y += 24;
    };
    key("a crossing, labelled with its time", [&](PixelPoint p) {
        drawing.add(CircleShape{p, 4.5, Stroke{first.rgb, 1.5}, Fill{0xffffff}});
    });
    // Written without key() because this row has no mark to show.
    if (unlabelled > 0) {
        drawing.add(textInBox(
            {kLegend.x + 46, y - 10, kLegend.width - 46, 20},
            std::to_string(unlabelled) + (unlabelled == 1 ? " crossing" : " crossings") + " not labelled (no room)",
            kSmall, kTextRgb, Vertical::Middle));
        y += 24;
    }
    key("the crossing that counts", [&](PixelPoint p) {
        drawing.add(CircleShape{p, 8.0, Stroke{first.rgb, 3.0}, Fill{0xffffff, 0.6}});
        drawing.add(CircleShape{p, 3.0, std::nullopt, Fill{first.rgb}});
    });
    key("a gap: V fixes, or over " + std::to_string(flight::kLongGapS) + " s", [&](PixelPoint p) {
        drawing.add(LineShape{{p.x - 18, p.y}, {p.x + 18, p.y}, Stroke{first.rgb, 1.5, true}});
    });
    key(picture.computed ? "the computed line judged" : "the published line (whole seconds)", [&](PixelPoint p) {
        drawing.add(LineShape{{p.x - 18, p.y}, {p.x + 18, p.y}, Stroke{lineRgb, 4.0, false, Cap::Round}});
    });
    if (sideView && (picture.baseFt || picture.topsFt)) {
        key("minimum and maximum finish heights", [&](PixelPoint p) {
            drawing.add(LineShape{{p.x - 18, p.y}, {p.x + 18, p.y}, Stroke{kWindowRgb, 2.0, true}});
        });
    }

    if (sideView) {
        drawSideView(drawing, picture, reports[0], styleOf(0), px[0], frame.pixelsPerFoot);
    }
    return drawing;
}

// The width is checked before anything is drawn, and a refusal is passed on as it is. The height
// is then derived from the finished drawing, since it depends on whether there is a side view.
Result<std::string> buildCheckSvg(const CheckPicture& picture, int widthPx) {
    if (Result<void> width = checkPictureWidth(widthPx); !width) {
        return std::move(width).refusal();
    }
    const Drawing drawing = checkDrawing(picture);
    return drawingSvg(drawing, widthPx, checkPictureHeightFor(drawing, widthPx));
}

// The first that is not empty wins: competition ID, pilot, then the file name without its folders.
// Both kinds of slash are recognised, so "day1/a.igc" gives "a.igc", and a name without a slash is
// returned whole.
std::string trackName(const std::string& file, const FlightReport& report) {
    if (!report.competitionId.empty()) {
        return report.competitionId;
    }
    if (!report.pilot.empty()) {
        return report.pilot;
    }
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Keeps the drawing's proportions, rounded to the nearest pixel: a drawing of 1200 by 770 at a
// width of 600 comes out 385 high.
int checkPictureHeightFor(const Drawing& drawing, int widthPx) {
    return static_cast<int>(std::lround(drawing.heightPx * widthPx / drawing.widthPx));
}

}  // namespace vantorel::picture
