// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/crossing.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

#include "core/joined.h"
#include "geodesy/constants.h"
#include "geodesy/math_functions.h"

namespace vantorel::flight {

namespace {

using Vec = JudgedLine::Vec;

// The sphere on which one degree of arc is 111.195 km, in feet per radian.
constexpr double kFeetPerRadian = kKmPerDegree * kDegreesPerHalfTurn / kPi * kFeetPerKm;
constexpr double kFeetPerMetre = kFeetPerKm / kMetresPerKm;
constexpr double kMetresPerDegree = kKmPerDegree * kMetresPerKm;
constexpr double kRadiansPerDegree = kPi / kDegreesPerHalfTurn;
// A fix closer than this to the line's great circle (radians: 6 micrometres) lies on it.
constexpr double kOnLine = 1e-12;
// An end of the line is in it, to a tenth of a millimetre of rounding.
constexpr double kEndToleranceFt = 3e-4;
// Faster than this over the ground (metres a second, 36 km/h), the glider has left the ground.
constexpr double kTakeOffSpeed = 10.0;

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm(Vec a) { return math::squareRoot(dot(a, a)); }
// The vector must not be zero. JudgedLine::between tests the length of the normal before it calls
// this.
Vec unit(Vec a) { return (1.0 / norm(a)) * a; }

// The angle whose sine and cosine are proportional to y and x, -pi to pi, through the engine's
// arctangent.
double angleOf(double y, double x) {
    if (x > 0.0) {
        return math::atan(y / x);
    }
    // The arctangent alone gives only -90 to 90 degrees, so a negative x needs half a turn more: y
    // = 1, x = -1 gives -45 + 180 = 135 degrees. With y = 0 the result is +180.
    if (x < 0.0) {
        return y >= 0.0 ? math::atan(y / x) + kPi : math::atan(y / x) - kPi;
    }
    return y > 0.0 ? kPi / 2 : y < 0.0 ? -kPi / 2 : 0.0;
}

// Sine and cosine together keep their precision for the very short arcs between fixes, where an
// arccosine of the dot product would lose it. The norm is not negative, so the arc is 0 to pi.
double arcBetween(Vec a, Vec b) { return angleOf(norm(cross(a, b)), dot(a, b)); }

// The x axis points to latitude 0, longitude 0 and the z axis to the north pole; degreesOf(Vec) is
// the inverse.
Vec unitVector(double latDeg, double lonDeg) {
    const double lat = latDeg * kRadiansPerDegree;
    const double lon = lonDeg * kRadiansPerDegree;
    const double c = math::cos(lat);
    return {c * math::cos(lon), c * math::sin(lon), math::sin(lat)};
}

DegreePoint degreesOf(Vec v) {
    return {angleOf(v.z, math::squareRoot(v.x * v.x + v.y * v.y)) / kRadiansPerDegree,
            angleOf(v.y, v.x) / kRadiansPerDegree};
}

// North and east at a point.
void northEast(Vec at, Vec& north, Vec& east) {
    const DegreePoint p = degreesOf(at);
    const double lat = p.latDeg * kRadiansPerDegree;
    const double lon = p.lonDeg * kRadiansPerDegree;
    // Both are unit vectors at right angles to `at` and to each other, so dot products with them
    // give the east and north parts of a direction directly.
    east = {-math::sin(lon), math::cos(lon), 0.0};
    north = {-math::sin(lat) * math::cos(lon), -math::sin(lat) * math::sin(lon), math::cos(lat)};
}

// Adds or takes away one turn at most, which is enough for angles from -180 to below 720 degrees:
// -90 gives 270 and 450 gives 90. The second test also catches a tiny negative angle that rounds
// to exactly 360 when the turn is added.
double headingWithin360(double radians) {
    double deg = radians / kRadiansPerDegree;
    if (deg < 0.0) {
        deg += 360.0;
    }
    return deg >= 360.0 ? deg - 360.0 : deg;
}

// The true course from a to b where it leaves a, degrees.
double courseBetween(Vec a, Vec b) {
    Vec north;
    Vec east;
    northEast(a, north, east);
    // `north` and `east` are perpendicular to a, so the part of b that lies along a drops out and
    // no difference b - a is needed.
    return headingWithin360(angleOf(dot(b, east), dot(b, north)));
}

// Meant for the difference of two longitudes, where one turn is enough: from -179.9 to 179.9 is
// 359.8, which becomes -0.2. Without it a line or a fix near the 180 degree meridian would seem to
// lie a whole turn away.
double within180(double deg) {
    if (deg > 180.0) {
        return deg - 360.0;
    }
    return deg < -180.0 ? deg + 360.0 : deg;
}

// Holds for 0 to 99 only, since each digit is made from one character.
std::string twoDigits(std::int64_t value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string compassWord(double bearingDeg) {
    static constexpr std::array<std::string_view, 8> kWords{"north", "north-east", "east", "south-east",
                                                            "south", "south-west", "west", "north-west"};
    // Each word covers 45 degrees centred on its bearing. 350 gives floor(8.28) = 8, which the
    // remainder turns into 0, north; 22.5 is the first bearing called north-east.
    const auto sector = static_cast<std::size_t>(std::floor(bearingDeg / 45.0 + 0.5)) % 8;
    return std::string(kWords[sector]);
}

std::string degreesText(double deg) {
    // Rounding comes before the wrap, so 359.96 gives 3600 tenths and then "0", not "360". A whole
    // number loses its decimal: 90.04 gives "90". The course must not be negative.
    const auto tenths = static_cast<std::int64_t>(std::llround(deg * 10.0)) % (10 * 360);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += "." + std::to_string(tenths % 10);
    }
    return text;
}

}  // namespace

Result<JudgedLine> JudgedLine::between(DegreePoint end1, DegreePoint end2) {
    JudgedLine line;
    line.end1_ = end1;
    line.end2_ = end2;
    line.p1_ = unitVector(end1.latDeg, end1.lonDeg);
    line.p2_ = unitVector(end2.latDeg, end2.lonDeg);
    const Vec normal = cross(line.p1_, line.p2_);
    // The length of the cross product is the sine of the arc between the ends, near 0 for equal
    // and for opposite points. The dot product also turns away ends more than 90 degrees apart,
    // which keeps the sum p1 + p2 below well away from zero.
    if (norm(normal) < 1e-12 || dot(line.p1_, line.p2_) < 0.0) {
        return refused(
            "Line: its two endpoints are the same point (or opposite points of the earth), so it has no sides; give a "
            "line of some length.");
    }
    // The normal fixes the meaning of side 1 throughout: points with a positive dot product. For a
    // line running west to east that is the north side. Swapping the ends swaps the sides of fixes
    // and of courses alike, so with and against stay the same.
    line.normal_ = unit(normal);
    line.centre_ = unit(line.p1_ + line.p2_);
    line.centreDeg_ = degreesOf(line.centre_);
    line.halfArc_ = arcBetween(line.p1_, line.p2_) / 2;
    line.lengthFt_ = 2 * line.halfArc_ * kFeetPerRadian;
    northEast(line.centre_, line.north_, line.east_);
    // The tangent at the centre, pointing from end 1 towards end 2; the heading is therefore that
    // of the line at its middle.
    const Vec along = cross(line.normal_, line.centre_);
    line.headingDeg_ = headingWithin360(angleOf(dot(along, line.east_), dot(along, line.north_)));

    // The box around the arc, sampled along it, with room for the bulge of a fix pair's own arc.
    double minLat = 90.0;
    double maxLat = -90.0;
    double minDlon = 180.0;
    double maxDlon = -180.0;
    constexpr int kSamples = 64;
    for (int i = 0; i <= kSamples; ++i) {
        const double k = static_cast<double>(i) / kSamples;
        const DegreePoint p = degreesOf(unit((1.0 - k) * line.p1_ + k * line.p2_));
        // Longitudes are kept relative to the centre, so the box of a line across the 180 degree
        // meridian stays one narrow range.
        const double dlon = within180(p.lonDeg - line.centreDeg_.lonDeg);
        minLat = std::min(minLat, p.latDeg);
        maxLat = std::max(maxLat, p.latDeg);
        minDlon = std::min(minDlon, dlon);
        maxDlon = std::max(maxDlon, dlon);
    }
    // About 2.2 km. Judge::fix skips a pair only when its fixes are less than half a degree apart
    // in latitude and longitude; the arc between two such fixes on one parallel rises above it by
    // at most about 0.0003 degrees, far inside this margin.
    constexpr double kMarginDeg = 0.02;
    // One degree is added towards the pole, so that the cosine used for the longitude margin is on
    // the small side and the margin on the wide side. At 60 degrees the margin doubles to 0.04.
    // Near a pole the cosine runs to 0, hence the limit of 80.
    const double widest = std::max(std::abs(minLat), std::abs(maxLat)) + 1.0;
    // Without a usable box each fix gets code 0 and each pair goes through judgePair: more work,
    // the same crossings.
    line.boxUsable_ = widest < 80.0 && maxDlon - minDlon < 90.0;
    if (line.boxUsable_) {
        const double lonMargin = kMarginDeg / math::cos(widest * kRadiansPerDegree);
        line.minLat_ = minLat - kMarginDeg;
        line.maxLat_ = maxLat + kMarginDeg;
        line.minDlon_ = minDlon - lonMargin;
        line.maxDlon_ = maxDlon + lonMargin;
    }
    return line;
}

int JudgedLine::sideOfCourse(double courseDeg) const {
    const double c = courseDeg * kRadiansPerDegree;
    const Vec direction = math::cos(c) * north_ + math::sin(c) * east_;
    // Both vectors have length 1, so this is the sine of the angle between the course and the
    // line, which is why the limit is compared as a sine. For a line heading 90, course 0 gives 1,
    // course 180 gives -1, and 95 gives about -0.087, below sin 10 = 0.174, hence 0.
    const double s = dot(normal_, direction);
    if (std::abs(s) < math::sin(kMinDirectionAngleDeg * kRadiansPerDegree)) {
        return 0;
    }
    return s > 0.0 ? 1 : -1;
}

// Follows the fixes of one log as they come and keeps the crossings.
class Judge final : public FixSink {
   public:
    // Line, settings and reader are kept by reference and must outlive the judge. The reader is
    // still empty at this point; its header is looked at from the first valid fix on.
    Judge(const JudgedLine& line, const CheckSettings& settings, const IgcReader& reader)
        : line_(line), settings_(settings), reader_(reader) {}

    void fix(const Fix& fix) override;
    void report(FlightReport& out);

   private:
    // A valid fix as the judge keeps it; its vector and side are worked out only when needed.
    struct Point {
        Fix fix;
        double dlon = 0.0;  // east of the line's centre, -180 to 180
        unsigned code = 0;  // beyond which sides of the line's box
        // Until prepare has set this, `v` and `side` hold no result and must not be read.
        bool known = false;
        Vec v;
        int side = 0;
    };

    void prepare(Point& p) const {
        if (!p.known) {
            p.v = unitVector(p.fix.latDeg, p.fix.lonDeg);
            // The sine of the fix's angular distance from the line's great circle, positive on the
            // side the normal points to. It says nothing about the ends: a fix beyond them has a
            // side too.
            const double s = dot(line_.normal_, p.v);
            p.side = std::abs(s) < kOnLine ? 0 : s > 0.0 ? 1 : -1;
            p.known = true;
        }
    }
    // From the centre along the line, feet, and the margin to the nearer end.
    void alongOf(Vec at, double& alongFt, double& marginFt) const {
        // The angle turned about the normal from the centre to `at`, positive towards end 2. With
        // a half length of 500 feet, a point at -480 has a margin of 20 and one at 510 a margin of
        // -10, which is outside.
        const double along = angleOf(dot(cross(line_.centre_, at), line_.normal_), dot(line_.centre_, at));
        alongFt = along * kFeetPerRadian;
        marginFt = (line_.halfArc_ - std::abs(along)) * kFeetPerRadian;
    }
    // The anchor and the fix (`dlon` east of the centre, beyond the box's sides `code`) where the
    // box does not tell that their arc misses the line: the sides, the crossing.
    void judgePair(const Fix& fix, double dlon, unsigned code);
    // `fraction` is the crossing's place between the two fixes, 0 at `from` and 1 at `to`. Both
    // points must have been prepared, since their vectors are read.
    void addCrossing(const Point& from, const Point& to, Vec at, double fraction, int toSide);
    void firstLook(const Fix& fix);
    // Keeps the fix for the track's picture when it lies near the line (`measure`: its flat
    // distance from the centre, squared degrees).
    void followTrack(const Fix& fix, double measure);
    // followTrack for a fix near the line, or the first beyond it (`near` false).
    void nearTrack(const Fix& fix, bool near);
    void keepTrackPoint(const Fix& fix, bool gapBefore, bool breakBefore);

    const JudgedLine& line_;
    const CheckSettings& settings_;
    const IgcReader& reader_;
    bool started_ = false;
    std::optional<Point> anchor_;  // the last valid fix off the line
    std::optional<Point> onLine_;  // the last fix on the line since
    // Whether the fix in onLine_ lay between the ends; it has a meaning only while onLine_ is set.
    bool onLineInside_ = false;
    std::vector<Crossing> crossings_;
    std::size_t unlisted_ = 0;
    bool anyGnss_ = false;
    bool anyPressure_ = false;  // a recorder without a pressure sensor writes 00000 throughout
    std::optional<std::int64_t> firstTime_;
    std::optional<std::int64_t> lastTime_;
    int firstPressureM_ = 0;

    // The track near the line: the fixes kept, one in every trackStride_ of those near it.
    std::vector<TrackPoint> track_;
    // These two run parallel to track_, index for index, and are thinned with it. They keep raw
    // metres because the take-off altitude, and so the judged height, is settled only in report.
    std::vector<int> trackPressureM_;
    std::vector<std::optional<int>> trackGnssM_;
    std::size_t trackStride_ = 1;
    std::size_t trackSkipped_ = 0;
    double nearMeasure_ = 0.0;
    bool lastNear_ = false;
    // An invalid fix has come since the last valid one; nearTrack then marks the next point as
    // following a gap.
    bool invalidSince_ = false;
    std::optional<Fix> lastValid_;

    // The fix nearest the centre, by a flat measure of degrees.
    double cosCentre_ = 1.0;
    // Larger than any real measure, so the first valid fix always replaces it.
    double closestMeasure_ = 1e300;
    std::optional<Fix> closest_;

    // Take-off: the pressure altitude of the last fix before the glider first moved faster than
    // kTakeOffSpeed.
    std::optional<Fix> previousValid_;
    std::optional<int> takeOffPressureM_;
    bool beganInFlight_ = false;
    double cosFirst_ = 1.0;

    // The closest approaches to the declared first and last turn points.
    struct Approach {
        std::optional<TaskPoint> point;
        double cosLat = 1.0;
        double measure = 1e300;
        std::int64_t time = 0;
        void see(const Fix& fix) {
            if (!point) {
                return;
            }
            const double dlat = fix.latDeg - point->latDeg;
            // Scaled by the cosine of the turn point's latitude, so that a degree east counts as
            // much as the same distance north: at 60 degrees, half. The measure only ranks fixes;
            // it is no distance in feet.
            const double dlon = within180(fix.lonDeg - point->lonDeg) * cosLat;
            const double m = dlat * dlat + dlon * dlon;
            // Strictly smaller, so of two equally close passes the earlier one gives the time.
            if (m < measure) {
                measure = m;
                time = fix.time;
            }
        }
    };
    Approach firstTurn_, lastTurn_;
};

void Judge::firstLook(const Fix& fix) {
    started_ = true;
    cosCentre_ = math::cos(line_.centreDeg_.latDeg * kRadiansPerDegree);
    // The reach around the centre in degrees: so many line lengths, turned from feet to radians to
    // degrees. It is squared below because the measures it is compared with are left without a
    // square root.
    const double nearDeg = kTrackNearLineLengths * line_.lengthFt_ / (kFeetPerRadian * kRadiansPerDegree);
    nearMeasure_ = nearDeg * nearDeg;
    cosFirst_ = math::cos(fix.latDeg * kRadiansPerDegree);
    const std::vector<TaskPoint>& task = reader_.header().task;
    if (task.size() >= 2) {
        // A before bound belongs to a start and takes the point after the start; an after bound
        // belongs to a finish and takes the point before the finish. In a task of four points
        // these are task[1] and task[2]. Without a Task bound the point stays empty and see() does
        // nothing.
        if (settings_.before.kind == TimeBound::Kind::Task) {
            firstTurn_.point = task[1];
            firstTurn_.cosLat = math::cos(task[1].latDeg * kRadiansPerDegree);
        }
        if (settings_.after.kind == TimeBound::Kind::Task) {
            lastTurn_.point = task[task.size() - 2];
            lastTurn_.cosLat = math::cos(task[task.size() - 2].latDeg * kRadiansPerDegree);
        }
    }
}

void Judge::keepTrackPoint(const Fix& fix, bool gapBefore, bool breakBefore) {
    // A fix that opens a new stretch or follows a gap is kept whatever the stride, because its
    // flag would be lost with it. With a stride of 1 each fix passes; with 4, three are dropped
    // and the fourth is kept.
    if (!gapBefore && !breakBefore && ++trackSkipped_ < trackStride_) {
        return;
    }
    trackSkipped_ = 0;
    if (track_.size() >= kMaxTrackPoints) {
        // Every other point goes; what it said of the stretch before it passes to the next.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < track_.size(); ++i) {
            if (i % 2 == 1) {
                if (i + 1 < track_.size()) {
                    track_[i + 1].gapBefore = track_[i + 1].gapBefore || track_[i].gapBefore;
                    track_[i + 1].breakBefore = track_[i + 1].breakBefore || track_[i].breakBefore;
                }
                continue;
            }
            // Closing up in place works because `kept` never runs ahead of i, so no entry is
            // overwritten before it was read.
            track_[kept] = track_[i];
            trackPressureM_[kept] = trackPressureM_[i];
            trackGnssM_[kept] = trackGnssM_[i];
            ++kept;
        }
        track_.resize(kept);
        trackPressureM_.resize(kept);
        trackGnssM_.resize(kept);
        // New points now come as far apart as those left after thinning. The stride goes 1, 2, 4
        // and so on, so the memory stays bounded however long the glider circles near the line.
        trackStride_ *= 2;
    }
    TrackPoint p;
    p.latDeg = fix.latDeg;
    p.lonDeg = fix.lonDeg;
    p.time = fix.time;
    p.gapBefore = gapBefore;
    p.breakBefore = breakBefore || track_.empty();
    track_.push_back(p);
    trackPressureM_.push_back(fix.pressureAltM);
    trackGnssM_.push_back(fix.gnssAltM);
}

inline void Judge::followTrack(const Fix& fix, double measure) {
    const bool near = measure <= nearMeasure_;
    if (near || lastNear_) {
        nearTrack(fix, near);
    }
    // These three are updated after nearTrack, which needs them as the fix before left them; moved
    // up, they would hide each return to the line and each gap.
    lastNear_ = near;
    invalidSince_ = false;
    lastValid_ = fix;
}

void Judge::nearTrack(const Fix& fix, bool near) {
    const bool gap = invalidSince_ || (lastValid_ && fix.time - lastValid_->time > kLongGapS);
    if (near) {
        // After a clock reset the last valid fix belongs to the time before it, so it is not put
        // in front of the new stretch.
        if (!lastNear_ && lastValid_ && !fix.afterClockReset) {
            // Coming back near the line: from the fix before, not joined to the track's last stretch.
            keepTrackPoint(*lastValid_, false, true);
        }
        keepTrackPoint(fix, gap, fix.afterClockReset || (!lastNear_ && !lastValid_));
    } else if (lastNear_) {
        // Going away: to the first fix beyond.
        keepTrackPoint(fix, gap, fix.afterClockReset);
    }
}

void Judge::fix(const Fix& fix) {
    if (fix.afterClockReset) {
        // No crossing across a reset of the recorder's clock, whatever the fix's validity.
        anchor_.reset();
        onLine_.reset();
    }
    if (!fix.valid) {
        invalidSince_ = true;
        return;  // V fixes are bridged
    }
    // Must come before see() and followTrack: it sets the turn points, the cosines and the near
    // distance they use. Waiting for the first valid fix gives the reader time to have read the
    // header and the task.
    if (!started_) {
        firstLook(fix);
    }
    if (!firstTime_) {
        firstTime_ = fix.time;
        firstPressureM_ = fix.pressureAltM;
    }
    lastTime_ = fix.time;
    anyGnss_ = anyGnss_ || fix.gnssAltM.has_value();
    anyPressure_ = anyPressure_ || fix.pressureAltM != 0;
    firstTurn_.see(fix);
    lastTurn_.see(fix);

    const double dlon = within180(fix.lonDeg - line_.centreDeg_.lonDeg);
    {
        const double dlat = fix.latDeg - line_.centreDeg_.latDeg;
        const double dx = dlon * cosCentre_;
        const double m = dlat * dlat + dx * dx;
        if (m < closestMeasure_) {
            closestMeasure_ = m;
            closest_ = fix;
        }
        followTrack(fix, m);
    }
    if (settings_.altitude == AltitudeSource::Pressure && !takeOffPressureM_) {
        // The time must have advanced, since the speed divides by it. A move of 60 metres in 4
        // seconds is 15 metres a second and counts as flying; the search then ends for the rest of
        // the log.
        if (previousValid_ && fix.time > previousValid_->time) {
            const double dy = (fix.latDeg - previousValid_->latDeg) * kMetresPerDegree;
            const double dx = within180(fix.lonDeg - previousValid_->lonDeg) * cosFirst_ * kMetresPerDegree;
            const double speed =
                math::squareRoot(dx * dx + dy * dy) / static_cast<double>(fix.time - previousValid_->time);
            if (speed > kTakeOffSpeed) {
                takeOffPressureM_ = previousValid_->pressureAltM;
                // The fix before the fast one was the first valid fix, so the log shows no time on
                // the ground; report adds a note about it.
                beganInFlight_ = previousValid_->time == *firstTime_;
            }
        }
        previousValid_ = fix;
    }
    // One bit for each side of the box the fix lies beyond: 1 south, 2 north, 4 west, 8 east. Two
    // codes with a bit in common, such as 5 and 1, lie beyond the same side; code 0 is inside, or
    // no box.
    const unsigned code = line_.boxUsable_
                              ? (fix.latDeg < line_.minLat_ ? 1U : 0U) | (fix.latDeg > line_.maxLat_ ? 2U : 0U) |
                                    (dlon < line_.minDlon_ ? 4U : 0U) | (dlon > line_.maxDlon_ ? 8U : 0U)
                              : 0U;
    // Both fixes beyond one side of the box, and near each other: their arc cannot meet the line.
    // The fix takes the anchor's place, its vector and side not worked out.
    if (anchor_ && !onLine_ && (anchor_->code & code) != 0 && std::abs(anchor_->fix.latDeg - fix.latDeg) < 0.5 &&
        std::abs(anchor_->dlon - dlon) < 0.5) {
        // Clearing `known` is what matters here: the old vector belongs to the fix just replaced,
        // and prepare would otherwise keep it.
        Point& a = *anchor_;
        a.fix = fix;
        a.dlon = dlon;
        a.code = code;
        a.known = false;
        a.side = 0;
        return;
    }
    judgePair(fix, dlon, code);
}

void Judge::judgePair(const Fix& fix, double dlon, unsigned code) {
    Point b;
    b.fix = fix;
    b.dlon = dlon;
    b.code = code;
    if (!anchor_) {
        anchor_ = b;
        return;
    }
    Point& a = *anchor_;
    prepare(a);
    prepare(b);
    // The anchor stays where it is, off the line, because the side the glider came from decides
    // whether the next fix completes a crossing. Of several fixes on the line in a row, the last
    // one is remembered.
    if (b.side == 0) {
        double alongFt = 0.0;
        double marginFt = 0.0;
        alongOf(b.v, alongFt, marginFt);
        onLine_ = b;
        onLineInside_ = marginFt >= -kEndToleranceFt;
        return;
    }
    // The anchor itself lies on the great circle, as when a log begins there. There is no side the
    // glider came from, so no crossing is counted and the judging starts afresh from this fix.
    if (a.side == 0) {
        anchor_ = b;
        onLine_.reset();
        return;
    }
    if (onLine_) {
        // Reached the line and went on to the other side: one crossing, at the last fix on it.
        if (b.side != a.side && onLineInside_) {
            // Fraction 0 puts the time and the heights at the fix on the line itself; `b` supplies
            // only the course, the later fix time and the side reached.
            addCrossing(*onLine_, b, onLine_->v, 0.0, b.side);
        }
        onLine_.reset();
        anchor_ = b;
        return;
    }
    if (b.side != a.side) {
        // The plane of the line and the plane of the two fixes meet in this direction. Two great
        // circles meet at two opposite points of the earth, and the test below picks the one on
        // the fixes' side.
        Vec at = unit(cross(line_.normal_, cross(a.v, b.v)));
        if (dot(at, a.v + b.v) < 0.0) {
            at = -1.0 * at;
        }
        double alongFt = 0.0;
        double marginFt = 0.0;
        alongOf(at, alongFt, marginFt);
        // Passing the great circle beyond an end is no crossing, but the anchor still moves to the
        // new side, so coming back between the ends is judged from there. The tolerance lets a
        // crossing exactly at an end count despite rounding.
        if (marginFt >= -kEndToleranceFt) {
            const double whole = arcBetween(a.v, b.v);
            const double fraction = whole > 0.0 ? std::clamp(arcBetween(a.v, at) / whole, 0.0, 1.0) : 0.0;
            addCrossing(a, b, at, fraction, b.side);
        }
    }
    anchor_ = b;
}

void Judge::addCrossing(const Point& from, const Point& to, Vec at, double fraction, int toSide) {
    // The earliest crossings are the ones kept; later ones are only counted, for the note in
    // report and the total in the table.
    if (crossings_.size() >= kMaxListedCrossings) {
        ++unlisted_;
        return;
    }
    Crossing c;
    const double t0 = static_cast<double>(from.fix.time);
    const double t1 = static_cast<double>(to.fix.time);
    // Times run straight from fix to fix: with fixes at 50400 and 50404 seconds and a fraction of
    // 0.25, the crossing is at 50401 seconds, stored as 5040100.
    c.centiseconds = std::llround((t0 + fraction * (t1 - t0)) * 100.0);
    c.courseDeg = courseBetween(from.v, to.v);
    alongOf(at, c.alongFt, c.endMarginFt);
    // A crossing let in by the end tolerance can have a margin a hair below 0.
    c.endMarginFt = std::max(c.endMarginFt, 0.0);
    const auto mix = [&](double x0, double x1) { return (x0 + fraction * (x1 - x0)) * kFeetPerMetre; };
    c.pressureAltFt = mix(from.fix.pressureAltM, to.fix.pressureAltM);
    // Both fixes need a GNSS altitude; with only one there is nothing to interpolate, and the
    // height stays unknown.
    if (from.fix.gnssAltM && to.fix.gnssAltM) {
        c.gnssAltFt = mix(*from.fix.gnssAltM, *to.fix.gnssAltM);
    }
    c.fixBefore = from.fix.time;
    c.fixAfter = to.fix.time;
    c.toSide = toSide;
    crossings_.push_back(c);
}

// Called once, after the whole log was read, since the lists are moved out at the end. Heights
// come first, then directions, then the choice of the crossing that counts, which needs the
// directions.
void Judge::report(FlightReport& out) {
    std::vector<std::string>& notes = out.notes;
    // The heights judged.
    std::optional<double> takeOffFt;
    // Here takeOffFt stays empty, so judgedHeight gives no height and no crossing gets a window;
    // the crossings themselves are still listed.
    if (settings_.altitude == AltitudeSource::Pressure && !anyPressure_) {
        notes.push_back("no pressure altitude in this log (every one 00000): use --altitude gnss");
    } else if (settings_.altitude == AltitudeSource::Pressure) {
        if (takeOffPressureM_) {
            takeOffFt = *takeOffPressureM_ * kFeetPerMetre;
            if (beganInFlight_) {
                notes.push_back(
                    "the log begins in flight: its first fix is taken as the take-off for the pressure "
                    "altitude");
            }
        } else if (firstTime_) {
            takeOffFt = firstPressureM_ * kFeetPerMetre;
            notes.push_back(
                "no take-off found (never faster than 36 km/h over the ground): the pressure altitude of "
                "the first fix is taken as the take-off's");
        }
    }
    if (settings_.altitude == AltitudeSource::Gnss && !anyGnss_) {
        notes.push_back("no GNSS altitude in this log: use --altitude pressure");
    }
    const auto judgedHeight = [&](double pressureFt, const std::optional<double>& gnssFt) -> std::optional<double> {
        if (settings_.altitude == AltitudeSource::Gnss) {
            return gnssFt;
        }
        if (takeOffFt) {
            // With 1500 feet at the crossing, 300 at take-off and a field at 820, the height is
            // 1500 - 300 + 820 = 2020 feet. The difference cancels the day's offset between the
            // standard atmosphere and the real pressure.
            return pressureFt - *takeOffFt + settings_.fieldElevationFt;
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < track_.size(); ++i) {
        const std::optional<int>& gnss = trackGnssM_[i];
        track_[i].heightFt = judgedHeight(trackPressureM_[i] * kFeetPerMetre,
                                          gnss ? std::optional<double>(*gnss * kFeetPerMetre) : std::nullopt);
    }
    for (Crossing& c : crossings_) {
        c.heightFt = judgedHeight(c.pressureAltFt, c.gnssAltFt);
        if (c.heightFt && (settings_.baseFt || settings_.topsFt)) {
            // A height equal to the minimum or the maximum is inside. Without a height, or with
            // neither limit given, the window is left as it was.
            c.window = settings_.baseFt && *c.heightFt < *settings_.baseFt   ? Window::Below
                       : settings_.topsFt && *c.heightFt > *settings_.topsFt ? Window::Above
                                                                             : Window::Inside;
        }
    }
    if (unlisted_ > 0) {
        notes.push_back("more than " + std::to_string(kMaxListedCrossings) +
                        " crossings: " + std::to_string(unlisted_) + " after them are not listed");
    }

    // The direction.
    const bool finish = settings_.kind == LineKind::Finish;
    std::optional<double> direction = settings_.directionDeg;
    std::string directionFrom;
    std::string noDirection;
    const std::vector<TaskPoint>& task = reader_.header().task;
    if (settings_.directionFromTask) {
        if (task.size() < 2) {
            noDirection = "the log declares no task (C records), so --direction task gives no direction";
        } else {
            // On a great circle the course changes along the leg, so for a finish it is taken at
            // the far end, looking back, and turned round: 270 looking back becomes 450 and then
            // 90.
            const Vec from = finish ? unitVector(task[task.size() - 2].latDeg, task[task.size() - 2].lonDeg)
                                    : unitVector(task[0].latDeg, task[0].lonDeg);
            const Vec to = finish ? unitVector(task.back().latDeg, task.back().lonDeg)
                                  : unitVector(task[1].latDeg, task[1].lonDeg);
            // The last leg as it arrives at the finish; the first as it leaves the start.
            const double course = finish ? headingWithin360((courseBetween(to, from) + 180.0) * kRadiansPerDegree)
                                         : courseBetween(from, to);
            direction = course;
            directionFrom = finish ? " (the task's last leg)" : " (the task's first leg)";
            if (line_.sideOfCourse(course) == 0) {
                noDirection = joined({"the task's ", finish ? "last" : "first", " leg, ", degreesText(course),
                                      " degrees true, lies within 10 degrees of the line's heading, so it tells no "
                                      "side of the line"});
                // With no direction left, the crossings below are marked None and none can count;
                // noDirection carries the reason to the verdict.
                direction.reset();
            }
        }
    }
    out.directionDeg = direction;
    // Side 0 means no direction, or one too close to the line, and no crossing is then called with
    // or against.
    const int withSide = direction ? line_.sideOfCourse(*direction) : 0;
    for (Crossing& c : crossings_) {
        c.direction = withSide == 0 ? Direction::None : c.toSide == withSide ? Direction::With : Direction::Against;
    }

    // Which crossing counts.
    const TimeBound& bound = finish ? settings_.after : settings_.before;
    std::optional<std::int64_t> boundTime;  // seconds after 00:00 of the log's date
    std::string boundText;
    std::string noBound;
    switch (bound.kind) {
        case TimeBound::Kind::None:
            boundText = finish ? "after the log's first fix" : "before the log's last fix";
            break;
        case TimeBound::Kind::Time:
            if (firstTime_) {
                // The time on the day of the first fix, or the next day when it lies more than
                // twelve hours before that fix.
                const std::int64_t day = *firstTime_ / kSecondsPerDay;
                // Log times run on past midnight, so the day is split off first. With a first fix
                // at 23:30 (84600) and a bound of 00:15 (900), 900 is less than 84600 - 43200 =
                // 41400, so the bound falls on the next day, at 87300.
                const std::int64_t ofDay = *firstTime_ - day * kSecondsPerDay;
                boundTime =
                    (bound.timeOfDay < ofDay - kSecondsPerDay / 2 ? day + 1 : day) * kSecondsPerDay + bound.timeOfDay;
            }
            boundText = joined({finish ? "after " : "before ", clockText(bound.timeOfDay), " UTC"});
            break;
        case TimeBound::Kind::Task: {
            const Approach& approach = finish ? lastTurn_ : firstTurn_;
            if (!approach.point || approach.measure > 1e299) {
                noBound = joined({"the log declares no task (C records), so --", finish ? "after" : "before",
                                  " task has no turn point"});
            } else {
                boundTime = approach.time;
                boundText =
                    joined({finish ? "after " : "before ", "the closest approach to the ", finish ? "last" : "first",
                            " turn point", approach.point->name.empty() ? "" : " (" + approach.point->name + ")",
                            " at ", clockText(approach.time)});
            }
            break;
        }
    }
    // The words in front matter to the code: when nothing counts, substr drops "the first " (10
    // characters) or "the last " (9) and puts "no " there. Changing them means changing those two
    // numbers.
    const std::string rule =
        joined({finish ? "the first" : "the last", " crossing with the direction (",
                direction ? degreesText(*direction) : "", " degrees true", directionFrom, ") ", boundText});
    // The reasons go from the more basic to the less: a task without a usable course, no course at
    // all, then a missing turn point.
    if (!noDirection.empty()) {
        out.why = noDirection + "; no crossing counts";
    } else if (!direction) {
        out.why = "no --direction given, so no crossing counts: every crossing is listed";
    } else if (!noBound.empty()) {
        out.why = noBound + "; no crossing counts";
    } else {
        for (std::size_t i = 0; i < crossings_.size(); ++i) {
            const Crossing& c = crossings_[i];
            if (c.direction != Direction::With) {
                continue;
            }
            if (finish) {
                // The bound is in seconds and the crossing in centiseconds, hence the factor 100.
                // A crossing exactly at the bound counts. A finish stops at the first match; a
                // start goes on, so each later match replaces the one before and the last remains.
                if (!boundTime || c.centiseconds >= *boundTime * 100) {
                    out.counts = i;
                    break;
                }
            } else if (!boundTime || c.centiseconds <= *boundTime * 100) {
                out.counts = i;
            }
        }
        out.why = out.counts ? rule : "no " + rule.substr(finish ? 10 : 9);
    }

    if (closest_) {
        const Vec v = unitVector(closest_->latDeg, closest_->lonDeg);
        ClosestApproach approach;
        // The flat measure only chose the fix; the distance is worked out anew on the sphere, from
        // the line's centre and not from its nearer end.
        approach.distanceFt = arcBetween(line_.centre_, v) * kFeetPerRadian;
        approach.bearingWord = compassWord(headingWithin360(angleOf(dot(v, line_.east_), dot(v, line_.north_))));
        approach.time = closest_->time;
        out.closest = approach;
    }
    // The lists are moved last, since the loops above still read them; out.counts is an index into
    // this same list.
    out.crossings = std::move(crossings_);
    out.unlistedCrossings = unlisted_;
    out.track = std::move(track_);
}

namespace {

// `feed` hands the bytes to the reader and returns a text saying why they could not be read, or an
// empty one.
template <typename Feed>
FlightReport checkWith(std::string_view name, const JudgedLine& line, const CheckSettings& settings, Feed&& feed) {
    FlightReport out;
    // The reader and the judge see each other: the judge reads the header the reader has read.
    struct Forward : FixSink {
        Judge* judge = nullptr;
        void fix(const Fix& fix) override { judge->fix(fix); }
    } forward;
    IgcReader reader(forward);
    Judge judge(line, settings, reader);
    // The reader needs a sink when it is made and the judge needs the reader, so the pointer
    // closes the circle. It must be set before `feed` runs, because the first fix goes through it.
    forward.judge = &judge;
    std::string ioError = feed(reader);
    Result<void> read = reader.finish();
    // A read failure takes the place of what the reader says, which would only describe the
    // cut-off text.
    if (!ioError.empty()) {
        read = refused(ioError);
    }
    if (!read) {
        out.error = joined({"Flight log ", quoted(name), ": ", read.refusal().message, "."});
        return out;
    }
    const LogHeader& header = reader.header();
    out.date = header.date;
    out.pilot = header.pilot;
    out.competitionId = header.competitionId;
    out.gliderId = header.gliderId;
    out.gliderType = header.gliderType;
    out.fixes = reader.fixes();
    out.skipped = reader.skipped();
    out.skippedCount = reader.skippedCount();
    // Assigned before judge.report, which appends to the same list; the other way round its notes
    // would be overwritten.
    out.notes = reader.notes();
    if (!header.date) {
        out.notes.push_back("the log states no date (no HFDTE record): the date is unknown");
    }
    judge.report(out);
    return out;
}

}  // namespace

FlightReport checkFlight(std::istream& in, std::string_view name, const JudgedLine& line,
                         const CheckSettings& settings) {
    return checkWith(name, line, settings, [&in](IgcReader& reader) {
        std::vector<char> buffer(1 << 16);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read is usually short and ends the stream, yet its bytes are there; the
            // count, not the stream's state, says whether there is something to feed.
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0 || !reader.feed(std::string_view(buffer.data(), got))) {
                break;
            }
        }
        // Only bad() tells of a failed read. Reaching the end of the file sets the fail bit too,
        // so fail() would refuse ordinary files.
        return in.bad() ? std::string("it could not be read to its end") : std::string();
    });
}

FlightReport checkFlight(std::string_view bytes, std::string_view name, const JudgedLine& line,
                         const CheckSettings& settings) {
    return checkWith(name, line, settings, [bytes](IgcReader& reader) {
        reader.feed(bytes);
        return std::string();
    });
}

FlightReport checkFlightFile(const std::string& path, const JudgedLine& line, const CheckSettings& settings) {
    // Asks for the overload that does not throw. If the path cannot be examined it passes as no
    // folder, and the failed opening below gives the reason.
    std::error_code ignored;
    FlightReport report;
    if (std::filesystem::is_directory(path, ignored)) {
        report.error = joined({"Flight log ", vantorel::quoted(path), ": it is a folder; give an IGC file."});
        return report;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.error = joined({"Flight log ", vantorel::quoted(path), ": it cannot be read (", std::strerror(errno),
                               "); give an IGC file."});
        return report;
    }
    return checkFlight(in, path, line, settings);
}

std::string centisecondText(std::int64_t centiseconds) {
    const std::int64_t dayCs = kSecondsPerDay * 100;
    // The remainder is taken twice so that a negative time wraps as well: -100 gives 8639900,
    // 23:59:59.00. A crossing one second after midnight, 8640100, reads 00:00:01.00.
    const std::int64_t cs = ((centiseconds % dayCs) + dayCs) % dayCs;
    return clockText(cs / 100) + "." + twoDigits(cs % 100);
}

std::string_view directionName(Direction direction) {
    switch (direction) {
        case Direction::With: return "with";
        case Direction::Against: return "against";
        case Direction::None: break;
    }
    return "";
}

std::string_view windowName(Window window) {
    switch (window) {
        case Window::Inside: return "inside";
        case Window::Below: return "below";
        case Window::Above: return "above";
        case Window::None: break;
    }
    return "";
}

std::optional<std::int64_t> readTimeOfDay(std::string_view text) {
    // Only HH:MM:SS and HH:MM have these lengths. The check also keeps the loop in bounds: steps
    // of 3 start pairs at 0, 3 and 6, and each pair is complete. For HH:MM the seconds stay 0.
    if (text.size() != 8 && text.size() != 5) {
        return std::nullopt;
    }
    int parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < text.size(); i += 3) {
        if (i > 0 && text[i - 1] != ':') {
            return std::nullopt;
        }
        if (text[i] < '0' || text[i] > '9' || text[i + 1] < '0' || text[i + 1] > '9') {
            return std::nullopt;
        }
        parts[i / 3] = (text[i] - '0') * 10 + (text[i + 1] - '0');
    }
    // 23:59:59 is the latest time taken; 24:00 and a leap second written as 60 are refused.
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
        return std::nullopt;
    }
    return secondsOfDay(parts[0], parts[1], parts[2]);
}

}  // namespace vantorel::flight
