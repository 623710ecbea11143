// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A flight log judged against a line: every crossing of the line, its time, side, course and
// heights, and which crossing counts as the finish (or the start). Standard library only: the
// command line, the window and the page all call checkFlight and show its report.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "flight/igc_reader.h"
#include "solver/line_shapes.h"

namespace vantorel::flight {

// The line judged: the arc between two points on the engine's sphere, endpoint 1 to endpoint 2.
class JudgedLine {
   public:
    // Refused when the two points are the same: such a line has no sides.
    static Result<JudgedLine> between(DegreePoint end1, DegreePoint end2);

    [[nodiscard]] DegreePoint end1() const { return end1_; }
    [[nodiscard]] DegreePoint end2() const { return end2_; }
    [[nodiscard]] DegreePoint centre() const { return centreDeg_; }
    [[nodiscard]] double lengthFt() const { return lengthFt_; }
    // Degrees true at the centre, toward endpoint 2, 0 to below 360.
    [[nodiscard]] double headingDeg() const { return headingDeg_; }
    // Which side of the line a true course at the centre points to: +1 or -1; 0 within ten
    // degrees of the line's own heading either way (such a course tells no side).
    [[nodiscard]] int sideOfCourse(double courseDeg) const;

    struct Vec {
        double x = 0.0, y = 0.0, z = 0.0;
    };

   private:
    friend class Judge;
    DegreePoint end1_, end2_, centreDeg_;
    Vec p1_, p2_, normal_, centre_, north_, east_;
    double halfArc_ = 0.0;
    double lengthFt_ = 0.0;
    double headingDeg_ = 0.0;
    // The box of latitudes and longitudes (east of the centre's) near the line: a pair of fixes
    // both beyond one of its sides cannot meet the line.
    double minLat_ = 0.0, maxLat_ = 0.0, minDlon_ = 0.0, maxDlon_ = 0.0;
    bool boxUsable_ = false;
};

// The line's own heading within this many degrees is no direction.
inline constexpr double kMinDirectionAngleDeg = 10.0;

enum class LineKind { Finish, Start };
enum class AltitudeSource { Gnss, Pressure };

// Where the crossing that counts is looked for: from (finish) or up to (start) a time of day,
// or the glider's closest approach to the declared last (first) turn point.
struct TimeBound {
    enum class Kind { None, Time, Task };
    Kind kind = Kind::None;
    std::int64_t timeOfDay = 0;  // seconds after 00:00 UTC
};

struct CheckSettings {
    LineKind kind = LineKind::Finish;
    // A true course in degrees, or the declared task's last leg (first for a start).
    std::optional<double> directionDeg;
    bool directionFromTask = false;
    TimeBound after;   // finish
    TimeBound before;  // start
    AltitudeSource altitude = AltitudeSource::Gnss;
    double fieldElevationFt = 0.0;  // with AltitudeSource::Pressure
    std::optional<double> baseFt;
    std::optional<double> topsFt;
};

enum class Direction { None, With, Against };
enum class Window { None, Inside, Below, Above };

struct Crossing {
    std::int64_t centiseconds = 0;  // after 00:00 UTC of the log's date, interpolated, hundredths
    Direction direction = Direction::None;
    double courseDeg = 0.0;
    double alongFt = 0.0;  // from the centre along the line, + toward endpoint 2
    double endMarginFt = 0.0;
    double pressureAltFt = 0.0;
    std::optional<double> gnssAltFt;
    std::optional<double> heightFt;
    Window window = Window::None;
    std::int64_t fixBefore = 0;  // seconds after 00:00 UTC of the log's date
    std::int64_t fixAfter = 0;
    int toSide = 0;  // the side of the line the glider went to: +1 left of endpoint 1 to 2
};

// The fix nearest the line's centre, for a flight that never crossed.
struct ClosestApproach {
    double distanceFt = 0.0;
    std::string bearingWord;  // "east", "north-east", ...: where the fix lay from the centre
    std::int64_t time = 0;
};

// A fix of the track near the line, kept for the track's picture: the fixes within
// kTrackNearLineLengths line-lengths of the centre, and the one just beyond on each side of a
// stretch there, so that the track is drawn to the edge.
struct TrackPoint {
    double latDeg = 0.0;
    double lonDeg = 0.0;
    std::int64_t time = 0;           // seconds after 00:00 UTC of the log's date
    std::optional<double> heightFt;  // the height judged, as for a crossing
    // A long gap or V fixes since the point before: drawn as a dashed stretch.
    bool gapBefore = false;
    // Not joined to the point before: the track went away from the line between them, or the
    // recorder's clock was reset.
    bool breakBefore = false;
};

inline constexpr double kTrackNearLineLengths = 2.0;
// At most this many points of a track are kept; a longer one is thinned evenly.
inline constexpr std::size_t kMaxTrackPoints = 2000;
// Fixes further apart than this, seconds, leave a gap in the track.
inline constexpr std::int64_t kLongGapS = 30;

struct FlightReport {
    std::string error;  // empty when the log was read; else why not, and nothing else is known
    std::optional<LogDate> date;
    std::string pilot, competitionId, gliderId, gliderType;
    std::size_t fixes = 0;
    std::vector<SkippedLine> skipped;
    std::size_t skippedCount = 0;
    std::vector<std::string> notes;  // the clock, the heights: what a scorer should know
    std::vector<Crossing> crossings;
    std::size_t unlistedCrossings = 0;  // beyond kMaxListedCrossings
    std::optional<std::size_t> counts;
    std::string why;
    std::optional<ClosestApproach> closest;
    std::optional<double> directionDeg;  // the direction judged (given, or the task's)
    std::vector<TrackPoint> track;       // in time order, at most kMaxTrackPoints
};

inline constexpr std::size_t kMaxListedCrossings = 10000;

// The log read from `in` (any size, in bounded memory) or from `bytes`, judged against `line`.
// A log that cannot be read gives a report whose error says why, naming the log by `name`
// (`Flight log "name": the file is empty; give the recorder's IGC file.`).
FlightReport checkFlight(std::istream& in, std::string_view name, const JudgedLine& line,
                         const CheckSettings& settings);
FlightReport checkFlight(std::string_view bytes, std::string_view name, const JudgedLine& line,
                         const CheckSettings& settings);

// "HH:MM:SS.ss" of a time in hundredths of a second (within its day).
std::string centisecondText(std::int64_t centiseconds);
std::string_view directionName(Direction direction);
std::string_view windowName(Window window);

// A time of day as --after and --before take it: "HH:MM:SS" (or "HH:MM"), UTC.
std::optional<std::int64_t> readTimeOfDay(std::string_view text);

}  // namespace vantorel::flight
