// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_solution.h"

#include <cmath>
#include <optional>
#include <string>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/joined.h"
#include "geodesy/leading_number.h"
#include "geodesy/rotation.h"
#include "geodesy/sphere.h"
#include "geodesy/typed_text.h"
#include "solver/whole_second.h"
#include "geodesy/math_functions.h"

namespace vantorel {

std::string_view fieldLabel(Field field) {
    switch (field) {
        case Field::Elat1: return "Endpoint 1 latitude";
        case Field::Elon1: return "Endpoint 1 longitude";
        case Field::CenterLat: return "Center latitude";
        case Field::CenterLon: return "Center longitude";
        case Field::FTdir: return "Heading";
        case Field::Lwidth: return "Line length";
        case Field::Elat2: return "Endpoint 2 latitude";
        case Field::Elon2: return "Endpoint 2 longitude";
        case Field::NSlat1: return "Nearest second endpoint 1 latitude";
        case Field::NSlon1: return "Nearest second endpoint 1 longitude";
        case Field::NSlat2: return "Nearest second endpoint 2 latitude";
        case Field::NSlon2: return "Nearest second endpoint 2 longitude";
    }
    return "Field";
}

namespace {

// Beyond this product of the arm's longitude offset and the sine of the latitude, the arm
// point (due east along the parallel) lies so far round toward the pole that the great
// circle to it is more than about 0.1 % shorter than the wanted arc: the given point is
// too near a pole for a line of this length.
constexpr double kMaxPolarSpread = 0.155;

struct Failure {
    LineError error;
};

LineError lineError(Field field, std::string problem) {
    return LineError{field, joined({fieldLabel(field), ": ", problem})};
}

[[noreturn]] void fail(Field field, std::string problem) { throw Failure{lineError(field, std::move(problem))}; }

// Arc (radians) of a length in feet: feet / 3280.8 ft/km / 111.195 km/degree, to radians,
// evaluated left to right.
double arcOfFeet(double feet, double pi) { return feet / kFeetPerKm / kKmPerDegree * pi / kDegreesPerHalfTurn; }

// The four typed inputs, each read as meant or refused, in the order the fields are
// checked: the given latitude, its longitude, the length, the heading.
struct PlainInputs {
    std::string lat, lon, length, heading;
};

// Reads the four inputs into `plain` in that order and returns the first refusal, if any.
// A refusal is returned, not thrown: a batch of mistyped rows meets one at every row.
std::optional<LineError> readInputs(const LineInput& input, Field latField, Field lonField, PlainInputs& plain) {
    const struct {
        TypedReading (*read)(std::string_view);
        const std::string& typed;
        Field field;
        std::string& plain;
    } steps[] = {{readLatitudeText, input.lat, latField, plain.lat},
                 {readLongitudeText, input.lon, lonField, plain.lon},
                 {readLengthText, input.length, Field::Lwidth, plain.length},
                 {readHeadingText, input.heading, Field::FTdir, plain.heading}};
    for (const auto& step : steps) {
        TypedReading reading = step.read(step.typed);
        if (!reading.ok()) {
            return lineError(step.field, std::move(reading.refusal));
        }
        step.plain = std::move(reading.plain);
    }
    return std::nullopt;
}

double readLength(const std::string& text) {
    const double feet = leadingNumber(text);
    if (feet == 0.0) {
        fail(Field::Lwidth, "the length reads as 0 feet; a line needs a length");
    }
    if (!std::isfinite(feet)) {
        fail(Field::Lwidth, quoted(text) + " is too large a number");
    }
    return feet;
}

// A computed longitude past the 180th meridian is brought back within -180 to 180 degrees,
// so that the texts name the point the way a map does. Longitudes within that range are
// left exactly as they are.
GeoPoint onMap(GeoPoint p, double pi) { return GeoPoint{p.lat, longitudeWithinHalfTurn(p.lon, pi)}; }

// The turn handed to RotateLine is a 32-bit float; the rotation depends on the narrowing.
float narrowTurn(double degrees, const std::string& headingText) {
    const auto turn = static_cast<float>(degrees);
    if (!std::isfinite(turn)) {
        fail(Field::FTdir, quoted(headingText) + " is too large a number for a heading");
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

// The arm of a long line reaches so far round toward the pole that the turn no longer lays
// it out true: `spread` is how far it reaches, kMaxPolarSpread the most that may be. Within
// about a tenth of a degree of a pole hardly any line can be laid out, and the point is the
// fault; elsewhere it is the length, and the message says how long a line from here may be.
[[noreturn]] void failTooFarRound(double spread, Field givenLatField, const std::string& lengthText) {
    const double longest = roundedDown(leadingNumber(lengthText) * kMaxPolarSpread / std::fabs(spread));
    constexpr double kNauticalMileFt = 6076.0;
    if (!(longest >= kNauticalMileFt)) {
        fail(givenLatField, "the point is too close to a pole for a line of this length");
    }
    fail(Field::Lwidth, joined({quoted(lengthText), " feet reaches too far round the earth: at this latitude a line may "
                                "be at most ",
                                std::to_string(static_cast<long long>(longest)), " ft long"}));
}

// How far round toward the pole the arm to armLon reaches from the pivot, checked against the
// most that the turn lays out true.
void checkReach(GeoPoint pivot, double armLon, Field givenLatField, const std::string& lengthText) {
    const double spread = (armLon - pivot.lon) * math::sin(pivot.lat);
    if (!(std::fabs(spread) <= kMaxPolarSpread)) {
        failTooFarRound(spread, givenLatField, lengthText);
    }
}

// Lays the arm due east of the pivot along its parallel and turns it: the turned point lies
// at `arc` from the pivot on the wanted bearing.
GeoPoint turnArm(LineState& state, GeoPoint pivot, double arc, float turn, Field givenLatField, const std::string& lengthText) {
    // The turn finds each point from its longitude offset by an arc sine, which reaches a
    // quarter turn at most: an arm of a quarter of the way round the earth or more cannot be
    // turned.
    if (!(std::fabs(arc) < state.Pi / 2.0)) {
        fail(Field::Lwidth, quoted(lengthText) +
                                " feet is too long to lay out: the line would reach a quarter of the way round the earth");
    }
    const double armLon = arc / math::cos(pivot.lat) + pivot.lon;
    checkReach(pivot, armLon, givenLatField, lengthText);
    state.Pivot = pivot;
    state.ArmPoint = GeoPoint{pivot.lat, armLon};
    if (!RotateLine(state, turn)) {
        fail(Field::Lwidth, quoted(lengthText) + " feet is too short to lay out a line (under about a foot)");
    }
    return state.RotatedPoint;
}

void requireNumber(double value, Field field) {
    if (!std::isfinite(value)) {
        fail(field, "no position results from these inputs (the line passes over a pole or the inputs are out of range)");
    }
}

std::string writeOrFail(std::optional<std::string> text, double value, Field field, const char* form, double pi) {
    requireNumber(value, field);
    if (!text) {
        const double degrees = std::fabs(value * kDegreesPerHalfTurn / pi);
        fail(field, "the computed value of " + std::to_string(static_cast<long long>(std::floor(degrees))) +
                        " degrees does not fit the form " + form);
    }
    return std::move(*text);
}

std::string latText(double lat, Field field, double pi) { return writeOrFail(radlattodec(lat, pi), lat, field, "dd:mm.sssN", pi); }
std::string lonText(double lon, Field field, double pi) { return writeOrFail(radlontodec(lon, pi), lon, field, "ddd:mm.sssW", pi); }

void solveEndpointKnown(const PlainInputs& input, LineState& state, LineResult& result) {
    const double pi = state.Pi;
    const GeoPoint given{datlattorad(input.lat, pi), datlontorad(input.lon, pi)};
    result.solution.Endpoint1 = given;
    const double length = readLength(input.length);
    const float turn = narrowTurn(leadingNumber(input.heading) - 90.0, input.heading);
    // The longest arm, to endpoint 2, is checked first, so that a message about the reach
    // states the length of the whole line.
    checkReach(given, arcOfFeet(length, pi) / math::cos(given.lat) + given.lon, Field::Elat1, input.length);

    const GeoPoint centre =
        onMap(turnArm(state, given, arcOfFeet(length / 2.0, pi), turn, Field::Elat1, input.length), pi);
    requireNumber(centre.lat, Field::CenterLat);
    requireNumber(centre.lon, Field::CenterLon);
    // The centre carries exactly the precision of its texts: it is written and read back.
    result.solution.Center.lat = datlattorad(latText(centre.lat, Field::CenterLat, pi), pi);
    result.solution.Center.lon = datlontorad(lonText(centre.lon, Field::CenterLon, pi), pi);
    result.texts.CenterLat = latText(result.solution.Center.lat, Field::CenterLat, pi);
    result.texts.CenterLon = lonText(result.solution.Center.lon, Field::CenterLon, pi);

    result.solution.Endpoint2 =
        onMap(turnArm(state, given, arcOfFeet(length, pi), turn, Field::Elat1, input.length), pi);
    result.texts.Elat2 = latText(result.solution.Endpoint2.lat, Field::Elat2, pi);
    result.texts.Elon2 = lonText(result.solution.Endpoint2.lon, Field::Elon2, pi);
}

void solveCenterKnown(const PlainInputs& input, LineState& state, LineResult& result) {
    const double pi = state.Pi;
    const GeoPoint given{datlattorad(input.lat, pi), datlontorad(input.lon, pi)};
    result.solution.Center = given;
    const double length = readLength(input.length);
    const double halfArc = arcOfFeet(length / 2.0, pi);
    const double turnToEnd1 = leadingNumber(input.heading) - 270.0;
    const float turn1 = narrowTurn(turnToEnd1, input.heading);

    result.solution.Endpoint1 = onMap(turnArm(state, given, halfArc, turn1, Field::CenterLat, input.length), pi);
    result.texts.Elat1 = latText(result.solution.Endpoint1.lat, Field::Elat1, pi);
    result.texts.Elon1 = lonText(result.solution.Endpoint1.lon, Field::Elon1, pi);

    // The half turn is added in 64 bits before the narrowing.
    const float turn2 = narrowTurn(turnToEnd1 + 180.0, input.heading);
    result.solution.Endpoint2 = onMap(turnArm(state, given, halfArc, turn2, Field::CenterLat, input.length), pi);
    result.texts.Elat2 = latText(result.solution.Endpoint2.lat, Field::Elat2, pi);
    result.texts.Elon2 = lonText(result.solution.Endpoint2.lon, Field::Elon2, pi);
}

// The whole-second position of one endpoint, with both of its texts.
WholeSecondTexts nearestSecondsOf(LineState& state, GeoPoint endpoint, GeoPoint center, Field latField,
                                  Field lonField) {
    std::optional<WholeSecondTexts> texts = nearestWholeSecond(state, endpoint, center);
    if (!texts) {
        fail(latField, "no whole-second position results from these inputs");
    }
    if (!texts->lat) {
        fail(latField, "the whole-second position does not fit the form N000000");
    }
    if (!texts->lon) {
        fail(lonField, "the whole-second position does not fit the form W0000000");
    }
    return std::move(*texts);
}

// A whole number of feet as digits.
std::string wholeFeet(double feet) { return std::to_string(static_cast<long long>(std::llround(feet))); }

// The whole-second endpoints, written only when both lie inside the line and differ: a line
// shorter than a few whole seconds has no whole seconds inside it, and the nearest to the
// centre may then lie off either end or be the same for both.
void nearestSeconds(LineState& state, LineResult& result, const std::string& lengthText) {
    const LineSolution& line = result.solution;
    WholeSecondTexts first = nearestSecondsOf(state, line.Endpoint1, line.Center, Field::NSlat1, Field::NSlon1);
    WholeSecondTexts second = nearestSecondsOf(state, line.Endpoint2, line.Center, Field::NSlat2, Field::NSlon2);
    const bool sameSecond = *first.lat == *second.lat && *first.lon == *second.lon;
    if (sameSecond || !wholeSecondsInsideLine(line.Endpoint1, line.Center, line.Endpoint2, first.point, second.point,
                                              state.Pi)) {
        const WholeSecondSize size = wholeSecondSize(line.Center.lat);
        fail(Field::Lwidth, joined({"a line of ", quoted(lengthText),
                                    " feet is too short for whole-second ends inside it: at this latitude a whole "
                                    "second is ",
                                    wholeFeet(size.northSouthFt), " ft north-south and ", wholeFeet(size.eastWestFt),
                                    " ft east-west; make it at least ",
                                    wholeFeet(shortestLineForWholeSecondsFt(line.Center.lat, state.Pi)), " ft"}));
    }
    result.texts.NSlat1 = std::move(*first.lat);
    result.texts.NSlon1 = std::move(*first.lon);
    result.texts.NSlat2 = std::move(*second.lat);
    result.texts.NSlon2 = std::move(*second.lon);
}

}  // namespace

LineResult calculateLine(const LineInput& input, LineState& state) {
    LineResult result;
    const bool endpointKnown = input.mode == SolveMode::EndpointKnown;
    std::string& givenLat = endpointKnown ? result.texts.Elat1 : result.texts.CenterLat;
    std::string& givenLon = endpointKnown ? result.texts.Elon1 : result.texts.CenterLon;
    // Every input is read before any is rewritten: a refused input leaves all as typed.
    PlainInputs plain;
    if (std::optional<LineError> refused = readInputs(input, endpointKnown ? Field::Elat1 : Field::CenterLat,
                                                      endpointKnown ? Field::Elon1 : Field::CenterLon, plain)) {
        givenLat = input.lat;
        givenLon = input.lon;
        result.texts.Lwidth = input.length;
        result.texts.FTdir = input.heading;
        result.error = std::move(refused);
        return result;
    }
    givenLat = plain.lat;
    givenLon = plain.lon;
    result.texts.Lwidth = plain.length;
    result.texts.FTdir = plain.heading;
    try {
        if (endpointKnown) {
            solveEndpointKnown(plain, state, result);
        } else {
            solveCenterKnown(plain, state, result);
        }
        nearestSeconds(state, result, plain.length);
    } catch (const Failure& failure) {
        result.error = failure.error;
        result.solution = LineSolution{};
    }
    return result;
}

}  // namespace vantorel
