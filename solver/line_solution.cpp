// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_solution.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/joined.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/leading_number.h"
#include "geodesy/math_functions.h"
#include "geodesy/rotation.h"
#include "geodesy/sphere.h"
#include "solver/line_fields.h"
#include "solver/whole_second.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

// Beyond this product of the arm's longitude offset and the sine of the latitude, the arm
// point (due east along the parallel) lies so far round toward the pole that the great
// circle to it is more than about 0.1 % shorter than the wanted arc: the given point is
// too near a pole for a line of this length.
constexpr double kMaxPolarSpread = 0.155;

// The refusal of a line: the field at fault, named in front of the problem, a full stop after
// it ("Line length: "3,300" uses digit grouping; type 3300.").
Refusal lineRefusal(Field field, std::string_view problem) {
    return refused(joined({fieldLabel(field), ": ", problem, "."}), field);
}

// Arc (radians) of a length in feet: feet / 3280.8 ft/km / 111.195 km/degree, to radians,
// evaluated left to right.
double arcOfFeet(double feet, double pi) { return feet / kFeetPerKm / kKmPerDegree * pi / kDegreesPerHalfTurn; }

// The four typed inputs, each read as meant or refused, in the order the fields are
// checked: the given latitude, its longitude, the length, the heading.
struct PlainInputs {
    std::string lat, lon, length, heading;
};

// Reads the four inputs in that order, or gives the first refusal. A batch of mistyped rows
// meets one at every row.
Result<PlainInputs> readInputs(const LineInput& input, Field latField, Field lonField) {
    PlainInputs plain;
    const struct {
        Result<std::string> (*read)(std::string_view);
        const std::string& typed;
        Field field;
        std::string& plain;
    } steps[] = {{readLatitudeText, input.lat, latField, plain.lat},
                 {readLongitudeText, input.lon, lonField, plain.lon},
                 {readLengthText, input.length, Field::Lwidth, plain.length},
                 {readHeadingText, input.heading, Field::FTdir, plain.heading}};
    for (const auto& step : steps) {
        Result<std::string> reading = step.read(step.typed);
        if (!reading) {
            return lineRefusal(step.field, reading.refusal().message);
        }
        step.plain = std::move(reading).value();
    }
    return plain;
}

Result<double> readLength(const std::string& text) {
    const double feet = leadingNumber(text);
    if (feet == 0.0) {
        return lineRefusal(Field::Lwidth, "the length reads as 0 feet; a line needs a length");
    }
    if (!std::isfinite(feet)) {
        return lineRefusal(Field::Lwidth, quoted(text) + " is too large a number");
    }
    return feet;
}

// A computed longitude past the 180th meridian is brought back within -180 to 180 degrees,
// so that the texts name the point the way a map does. Longitudes within that range are
// left exactly as they are.
GeoPoint onMap(GeoPoint p, double pi) { return GeoPoint{p.lat, longitudeWithinHalfTurn(p.lon, pi)}; }

// The turn handed to RotateLine is a 32-bit float; the rotation depends on the narrowing.
Result<float> narrowTurn(double degrees, const std::string& headingText) {
    const auto turn = static_cast<float>(degrees);
    if (!std::isfinite(turn)) {
        return lineRefusal(Field::FTdir, quoted(headingText) + " is too large a number for a heading");
    }
    return turn;
}

// A length in feet rounded down to three significant digits, for a message's "at most".
double roundedDown(double feet) {
    if (!(feet >= 1000.0)) {
        return std::isfinite(feet) && feet > 0.0 ? std::floor(feet) : 0.0;
    }
    const double unit = std::pow(10.0, std::floor(std::log10(feet)) - 2.0);
    return std::floor(feet / unit) * unit;
}

// How far round toward the pole the arm to armLon reaches from the pivot, checked against the
// most that the turn lays out true. When it reaches too far: within about a tenth of a degree
// of a pole hardly any line can be laid out, and the point is at fault; elsewhere it is the
// length, and the refusal says how long a line from here may be.
Result<void> checkReach(GeoPoint pivot, double armLon, Field givenLatField, const std::string& lengthText) {
    const double spread = (armLon - pivot.lon) * math::sin(pivot.lat);
    if (std::fabs(spread) <= kMaxPolarSpread) {
        return {};
    }
    const double longest = roundedDown(leadingNumber(lengthText) * kMaxPolarSpread / std::fabs(spread));
    constexpr double kNauticalMileFt = 6076.0;
    if (!(longest >= kNauticalMileFt)) {
        return lineRefusal(givenLatField, "the point is too close to a pole for a line of this length");
    }
    return lineRefusal(Field::Lwidth, joined({quoted(lengthText),
                                              " feet reaches too far round the earth: at this latitude a line may be "
                                              "at most ",
                                              std::to_string(static_cast<long long>(longest)), " ft long"}));
}

// Lays the arm due east of the pivot along its parallel and turns it: the turned point lies
// at `arc` from the pivot on the wanted bearing.
Result<GeoPoint> turnArm(LineState& state, GeoPoint pivot, double arc, float turn, Field givenLatField,
                         const std::string& lengthText) {
    // The turn finds each point from its longitude offset by an arc sine, which reaches a
    // quarter turn at most: an arm of a quarter of the way round the earth or more cannot be
    // turned.
    if (!(std::fabs(arc) < state.Pi / 2.0)) {
        return lineRefusal(
            Field::Lwidth,
            quoted(lengthText) +
                " feet is too long to lay out: the line would reach a quarter of the way round the earth");
    }
    const double armLon = arc / math::cos(pivot.lat) + pivot.lon;
    if (Result<void> reach = checkReach(pivot, armLon, givenLatField, lengthText); !reach) {
        return std::move(reach).refusal();
    }
    state.Pivot = pivot;
    state.ArmPoint = GeoPoint{pivot.lat, armLon};
    if (!RotateLine(state, turn)) {
        return lineRefusal(Field::Lwidth,
                           quoted(lengthText) + " feet is too short to lay out a line (under about a foot)");
    }
    return state.RotatedPoint;
}

// A computed coordinate that is no number comes of inputs that make no line.
Result<void> requireNumber(double value, Field field) {
    if (!std::isfinite(value)) {
        return lineRefusal(field,
                           "no position results from these inputs (the line passes over a pole or the inputs "
                           "are out of range)");
    }
    return {};
}

Result<std::string> writtenOrRefused(std::optional<std::string> text, double value, Field field, const char* form,
                                     double pi) {
    if (Result<void> number = requireNumber(value, field); !number) {
        return std::move(number).refusal();
    }
    if (!text) {
        const double degrees = std::fabs(value * kDegreesPerHalfTurn / pi);
        return lineRefusal(field, "the computed value of " +
                                      std::to_string(static_cast<long long>(std::floor(degrees))) +
                                      " degrees does not fit the form " + form);
    }
    return std::move(*text);
}

Result<std::string> latText(double lat, Field field, double pi) {
    return writtenOrRefused(radlattodec(lat, pi), lat, field, "dd:mm.sssN", pi);
}
Result<std::string> lonText(double lon, Field field, double pi) {
    return writtenOrRefused(radlontodec(lon, pi), lon, field, "ddd:mm.sssW", pi);
}

// Writes a computed text into its field, or hands on why it could not be written.
Result<void> writeText(Result<std::string> text, std::string& field) {
    if (!text) {
        return std::move(text).refusal();
    }
    field = std::move(text).value();
    return {};
}

Result<void> solveEndpointKnown(const PlainInputs& input, LineState& state, LineTexts& texts, LineSolution& line) {
    const double pi = state.Pi;
    const GeoPoint given{datlattorad(input.lat, pi), datlontorad(input.lon, pi)};
    line.Endpoint1 = given;
    const Result<double> length = readLength(input.length);
    if (!length) {
        return length.refusal();
    }
    const Result<float> turn = narrowTurn(leadingNumber(input.heading) - 90.0, input.heading);
    if (!turn) {
        return turn.refusal();
    }
    // The longest arm, to endpoint 2, is checked first, so that a refusal about the reach
    // states the length of the whole line.
    if (Result<void> reach =
            checkReach(given, arcOfFeet(*length, pi) / math::cos(given.lat) + given.lon, Field::Elat1, input.length);
        !reach) {
        return reach;
    }

    const Result<GeoPoint> turned =
        turnArm(state, given, arcOfFeet(*length / 2.0, pi), *turn, Field::Elat1, input.length);
    if (!turned) {
        return turned.refusal();
    }
    const GeoPoint centre = onMap(*turned, pi);
    for (const auto& [value, field] :
         {std::pair{centre.lat, Field::CenterLat}, std::pair{centre.lon, Field::CenterLon}}) {
        if (Result<void> number = requireNumber(value, field); !number) {
            return number;
        }
    }
    // The centre carries exactly the precision of its texts: it is written and read back.
    const Result<std::string> centreLat = latText(centre.lat, Field::CenterLat, pi);
    if (!centreLat) {
        return centreLat.refusal();
    }
    const Result<std::string> centreLon = lonText(centre.lon, Field::CenterLon, pi);
    if (!centreLon) {
        return centreLon.refusal();
    }
    line.Center.lat = datlattorad(*centreLat, pi);
    line.Center.lon = datlontorad(*centreLon, pi);
    if (Result<void> written = writeText(latText(line.Center.lat, Field::CenterLat, pi), texts.CenterLat); !written) {
        return written;
    }
    if (Result<void> written = writeText(lonText(line.Center.lon, Field::CenterLon, pi), texts.CenterLon); !written) {
        return written;
    }

    const Result<GeoPoint> end = turnArm(state, given, arcOfFeet(*length, pi), *turn, Field::Elat1, input.length);
    if (!end) {
        return end.refusal();
    }
    line.Endpoint2 = onMap(*end, pi);
    if (Result<void> written = writeText(latText(line.Endpoint2.lat, Field::Elat2, pi), texts.Elat2); !written) {
        return written;
    }
    return writeText(lonText(line.Endpoint2.lon, Field::Elon2, pi), texts.Elon2);
}

Result<void> solveCenterKnown(const PlainInputs& input, LineState& state, LineTexts& texts, LineSolution& line) {
    const double pi = state.Pi;
    const GeoPoint given{datlattorad(input.lat, pi), datlontorad(input.lon, pi)};
    line.Center = given;
    const Result<double> length = readLength(input.length);
    if (!length) {
        return length.refusal();
    }
    const double halfArc = arcOfFeet(*length / 2.0, pi);
    const double turnToEnd1 = leadingNumber(input.heading) - 270.0;
    const Result<float> turn1 = narrowTurn(turnToEnd1, input.heading);
    if (!turn1) {
        return turn1.refusal();
    }

    const Result<GeoPoint> first = turnArm(state, given, halfArc, *turn1, Field::CenterLat, input.length);
    if (!first) {
        return first.refusal();
    }
    line.Endpoint1 = onMap(*first, pi);
    if (Result<void> written = writeText(latText(line.Endpoint1.lat, Field::Elat1, pi), texts.Elat1); !written) {
        return written;
    }
    if (Result<void> written = writeText(lonText(line.Endpoint1.lon, Field::Elon1, pi), texts.Elon1); !written) {
        return written;
    }

    // The half turn is added in 64 bits before the narrowing.
    const Result<float> turn2 = narrowTurn(turnToEnd1 + 180.0, input.heading);
    if (!turn2) {
        return turn2.refusal();
    }
    const Result<GeoPoint> second = turnArm(state, given, halfArc, *turn2, Field::CenterLat, input.length);
    if (!second) {
        return second.refusal();
    }
    line.Endpoint2 = onMap(*second, pi);
    if (Result<void> written = writeText(latText(line.Endpoint2.lat, Field::Elat2, pi), texts.Elat2); !written) {
        return written;
    }
    return writeText(lonText(line.Endpoint2.lon, Field::Elon2, pi), texts.Elon2);
}

// The whole-second position of one endpoint, with both of its texts.
Result<WholeSecondTexts> nearestSecondsOf(LineState& state, GeoPoint endpoint, GeoPoint center, Field latField,
                                          Field lonField) {
    std::optional<WholeSecondTexts> texts = nearestWholeSecond(state, endpoint, center);
    if (!texts) {
        return lineRefusal(latField, "no whole-second position results from these inputs");
    }
    if (!texts->lat) {
        return lineRefusal(latField, "the whole-second position does not fit the form N000000");
    }
    if (!texts->lon) {
        return lineRefusal(lonField, "the whole-second position does not fit the form W0000000");
    }
    return std::move(*texts);
}

// A whole number of feet as digits.
std::string wholeFeet(double feet) { return std::to_string(static_cast<long long>(std::llround(feet))); }

// The whole-second endpoints, written only when both lie inside the line and differ: a line
// shorter than a few whole seconds has no whole seconds inside it, and the nearest to the
// centre may then lie off either end or be the same for both.
Result<void> nearestSeconds(LineState& state, const LineSolution& line, LineTexts& texts,
                            const std::string& lengthText) {
    Result<WholeSecondTexts> first = nearestSecondsOf(state, line.Endpoint1, line.Center, Field::NSlat1, Field::NSlon1);
    if (!first) {
        return std::move(first).refusal();
    }
    Result<WholeSecondTexts> second =
        nearestSecondsOf(state, line.Endpoint2, line.Center, Field::NSlat2, Field::NSlon2);
    if (!second) {
        return std::move(second).refusal();
    }
    const bool sameSecond = *first->lat == *second->lat && *first->lon == *second->lon;
    if (sameSecond ||
        !wholeSecondsInsideLine(line.Endpoint1, line.Center, line.Endpoint2, first->point, second->point, state.Pi)) {
        const WholeSecondSize size = wholeSecondSize(line.Center.lat);
        return lineRefusal(
            Field::Lwidth,
            joined({"a line of ", quoted(lengthText),
                    " feet is too short for whole-second ends inside it: at this latitude a whole second "
                    "is ",
                    wholeFeet(size.northSouthFt), " ft north-south and ", wholeFeet(size.eastWestFt),
                    " ft east-west; make it at least ",
                    wholeFeet(shortestLineForWholeSecondsFt(line.Center.lat, state.Pi)), " ft"}));
    }
    texts.NSlat1 = std::move(*first->lat);
    texts.NSlon1 = std::move(*first->lon);
    texts.NSlat2 = std::move(*second->lat);
    texts.NSlon2 = std::move(*second->lon);
    return {};
}

}  // namespace

LineResult calculateLine(const LineInput& input, LineState& state) {
    LineResult result;
    const bool endpointKnown = input.mode == SolveMode::EndpointKnown;
    LineTexts& texts = result.texts;
    std::string& givenLat = endpointKnown ? texts.Elat1 : texts.CenterLat;
    std::string& givenLon = endpointKnown ? texts.Elon1 : texts.CenterLon;
    // Every input is read before any is rewritten: a refused input leaves all as typed.
    Result<PlainInputs> plain = readInputs(input, endpointKnown ? Field::Elat1 : Field::CenterLat,
                                           endpointKnown ? Field::Elon1 : Field::CenterLon);
    if (!plain) {
        givenLat = input.lat;
        givenLon = input.lon;
        texts.Lwidth = input.length;
        texts.FTdir = input.heading;
        result.line = std::move(plain).refusal();
        return result;
    }
    givenLat = plain->lat;
    givenLon = plain->lon;
    texts.Lwidth = plain->length;
    texts.FTdir = plain->heading;
    LineSolution line;
    Result<void> solved =
        endpointKnown ? solveEndpointKnown(*plain, state, texts, line) : solveCenterKnown(*plain, state, texts, line);
    if (solved) {
        solved = nearestSeconds(state, line, texts, plain->length);
    }
    if (solved) {
        result.line = line;
    } else {
        result.line = std::move(solved).refusal();
    }
    return result;
}

std::string_view solveModeName(SolveMode mode) { return mode == SolveMode::CenterKnown ? "center" : "endpoint"; }

std::optional<SolveMode> solveModeNamed(std::string_view name) {
    if (name == "endpoint") {
        return SolveMode::EndpointKnown;
    }
    if (name == "center" || name == "centre") {
        return SolveMode::CenterKnown;
    }
    return std::nullopt;
}

}  // namespace vantorel
