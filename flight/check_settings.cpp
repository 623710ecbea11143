// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/check_settings.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/joined.h"
#include "export/airspace_file.h"
#include "export/number_text.h"
#include "export/text_positions.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"
#include "typed/typed_text.h"

namespace vantorel::flight {

namespace {

// A refusal of one of the check's settings: its label, then what is wrong and what to type.
Refusal settingRefused(Answer setting, std::initializer_list<std::string_view> rest) {
    // The setting is passed on beside the message that its label opens, so both name the same
    // answer.
    return refused(joined({answerLabel(setting), ": "}) + joined(rest), setting);
}

// The index of `text` among `names` (0, the default, when not given), or the refusal naming
// the setting and its choices.
Result<std::size_t> choiceOf(const std::optional<std::string>& text, std::span<const std::string_view> names,
                             Answer setting, std::string_view what) {
    // Index 0 stands both for the first name typed and for nothing given, so the first entry of
    // each name array is the default. A text that is given but empty is not the default: it is
    // compared like any other.
    if (!text) {
        return std::size_t{0};
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (*text == names[i]) {
            return i;
        }
    }
    // The message reads names[0] and names[1], so a list needs at least two names; a third would
    // be accepted by the loop above but not offered here.
    return settingRefused(setting, {quoted(*text), " is not ", what, "; write ", names[0], " or ", names[1], "."});
}

// A time bound: "task", or a UTC time of day.
Result<TimeBound> boundOf(const std::optional<std::string>& text, Answer setting) {
    TimeBound bound;
    if (!text) {
        return bound;
    }
    if (*text == "task") {
        bound.kind = TimeBound::Kind::Task;
        return bound;
    }
    // Seconds may be left out: 14:05 and 14:05:00 both give 50700. The comparison with "task"
    // above is exact, so "Task" comes here and is refused.
    const std::optional<std::int64_t> time = readTimeOfDay(*text);
    if (!time) {
        return settingRefused(
            setting, {quoted(*text), " is neither a UTC time nor task; write HH:MM:SS, e.g. 14:05:00, or task."});
    }
    bound.kind = TimeBound::Kind::Time;
    bound.timeOfDay = *time;
    return bound;
}

// The minimum and maximum heights, as the export reads them when nobody can be asked again;
// either alone allowed.
Result<void> readHeights(const CheckTexts& texts, CheckSettings& settings) {
    // Given together, the two heights are read by one call that sees both; given alone, each has
    // its own reader. A setting is written only after its text was read, and a height that was not
    // given leaves its setting untouched.
    if (texts.base && texts.tops) {
        const Result<Heights> given = readGivenHeights(*texts.base, *texts.tops);
        if (!given) {
            return given.refusal();
        }
        settings.baseFt = given->minimumFt;
        settings.topsFt = given->maximumFt;
        return {};
    }
    if (texts.base) {
        const Result<double> minimum = readGivenMinimumHeight(*texts.base);
        if (!minimum) {
            return minimum.refusal();
        }
        settings.baseFt = *minimum;
    }
    if (texts.tops) {
        const Result<std::int16_t> maximum = readGivenMaximumHeight(*texts.tops);
        if (!maximum) {
            return maximum.refusal();
        }
        settings.topsFt = *maximum;
    }
    return {};
}

DegreePoint degreesOf(const GeoPoint& p) {
    // The solver's points are in radians, while JudgedLine::between takes degrees: a latitude of
    // pi/4 becomes 45.
    return {p.lat * kDegreesPerHalfTurn / kPi, p.lon * kDegreesPerHalfTurn / kPi};
}

}  // namespace

// The position in the name array ties name to value: index 0 is Finish here and in readLineKind,
// so reordering kLineKindNames means changing both functions and also changes the default.
std::string_view lineKindName(LineKind kind) { return kLineKindNames[kind == LineKind::Finish ? 0 : 1]; }

std::string_view altitudeName(AltitudeSource altitude) {
    return kAltitudeNames[altitude == AltitudeSource::Gnss ? 0 : 1];
}

std::string_view judgedEndsName(JudgedEnds ends) { return kJudgedEndsNames[ends == JudgedEnds::Published ? 0 : 1]; }

Result<LineKind> readLineKind(const std::optional<std::string>& text) {
    const Result<std::size_t> index = choiceOf(text, kLineKindNames, Answer::Kind, "a kind");
    if (!index) {
        return index.refusal();
    }
    return *index == 0 ? LineKind::Finish : LineKind::Start;
}

Result<AltitudeSource> readAltitude(const std::optional<std::string>& text) {
    const Result<std::size_t> index = choiceOf(text, kAltitudeNames, Answer::Altitude, "an altitude");
    if (!index) {
        return index.refusal();
    }
    return *index == 0 ? AltitudeSource::Gnss : AltitudeSource::Pressure;
}

Result<JudgedEnds> readJudgedEnds(const std::optional<std::string>& text) {
    const Result<std::size_t> index = choiceOf(text, kJudgedEndsNames, Answer::LineJudged, "a line to judge");
    if (!index) {
        return index.refusal();
    }
    return *index == 0 ? JudgedEnds::Published : JudgedEnds::Computed;
}

Result<CheckSetup> readCheckSettings(const CheckTexts& texts) {
    CheckSetup setup;
    CheckSettings& settings = setup.settings;
    const Result<LineKind> kind = readLineKind(texts.kind);
    if (!kind) {
        return kind.refusal();
    }
    settings.kind = *kind;
    // The kind is read first because it decides which time bound may be given. This test comes
    // before the time is parsed, so a before with a finish is refused for being there, whatever
    // its text.
    if (settings.kind == LineKind::Finish && texts.before) {
        return settingRefused(Answer::Before, {quoted(*texts.before),
                                               " bounds a start, and this is a finish; give "
                                               "the time as After, or choose start."});
    }
    if (settings.kind == LineKind::Start && texts.after) {
        return settingRefused(Answer::After, {quoted(*texts.after),
                                              " bounds a finish, and this is a start; give "
                                              "the time as Before, or choose finish."});
    }
    Result<TimeBound> after = boundOf(texts.after, Answer::After);
    if (!after) {
        return after.refusal();
    }
    settings.after = *after;
    Result<TimeBound> before = boundOf(texts.before, Answer::Before);
    if (!before) {
        return before.refusal();
    }
    settings.before = *before;
    const Result<AltitudeSource> altitude = readAltitude(texts.altitude);
    if (!altitude) {
        return altitude.refusal();
    }
    settings.altitude = *altitude;
    // Judge::report turns a pressure altitude into a height above sea level as altitude minus
    // take-off altitude plus field elevation, so the elevation is required here and not given a
    // default.
    if (settings.altitude == AltitudeSource::Pressure) {
        if (!texts.fieldElevation) {
            return settingRefused(Answer::FieldElevation,
                                  {"the pressure altitude is a height on the standard atmosphere, not above sea "
                                   "level; give the take-off field's elevation, e.g. 820ft."});
        }
        const Result<std::string> read = readHeightText(*texts.fieldElevation);
        if (!read) {
            return settingRefused(Answer::FieldElevation, {read.refusal().message, "."});
        }
        settings.fieldElevationFt = leadingNumber(*read);
    } else if (texts.fieldElevation) {
        // Refused and not ignored: GNSS heights never use the elevation, and dropping it silently
        // would leave the person believing that it counted.
        return settingRefused(
            Answer::FieldElevation,
            {quoted(*texts.fieldElevation), " is for the pressure altitude; leave it out, or choose pressure."});
    }
    if (Result<void> heights = readHeights(texts, settings); !heights) {
        return std::move(heights).refusal();
    }
    if (texts.direction) {
        // A task course differs from log to log, so only the flag is set here; Judge::report works
        // out the leg and makes the test against the line that directionAcross makes for a typed
        // course.
        if (*texts.direction == "task") {
            settings.directionFromTask = true;
        } else {
            const Result<std::string> read = readHeadingText(*texts.direction);
            if (!read) {
                return settingRefused(Answer::Direction, {read.refusal().message, "."});
            }
            settings.directionDeg = leadingNumber(*read);
        }
    }
    const Result<JudgedEnds> ends = readJudgedEnds(texts.judge);
    if (!ends) {
        return ends.refusal();
    }
    setup.ends = *ends;
    return setup;
}

Result<JudgedLine> judgedLineOf(const LineResult& line, JudgedEnds ends) {
    if (ends == JudgedEnds::Computed) {
        return JudgedLine::between(degreesOf(line.solution().Endpoint1), degreesOf(line.solution().Endpoint2));
    }
    // The points are read back from the texts, so the line judged is the one the files carry. A
    // second of latitude is about 101 feet, so these ends can lie tens of feet from the computed
    // ones.
    const std::optional<TextPoint> s1 = wholeSecondPoint(line.texts.NSlat1, line.texts.NSlon1);
    const std::optional<TextPoint> s2 = wholeSecondPoint(line.texts.NSlat2, line.texts.NSlon2);
    if (!s1 || !s2) {
        return refused(std::string(kNoWholeSecondPoints));
    }
    return JudgedLine::between(s1->degrees(), s2->degrees());
}

// Makes the same choice as judgedLineOf; if one changed alone, the picture would name ends other
// than those judged.
JudgedEndTexts judgedEndTexts(const LineTexts& texts, JudgedEnds ends) {
    if (ends == JudgedEnds::Computed) {
        return {texts.Elat1 + " " + texts.Elon1, texts.Elat2 + " " + texts.Elon2};
    }
    return {texts.NSlat1 + " " + texts.NSlon1, texts.NSlat2 + " " + texts.NSlon2};
}

Result<void> directionAcross(const JudgedLine& line, const CheckTexts& texts, const CheckSettings& settings) {
    // A course from the task, or none at all, has no number yet and passes. For a line heading 90
    // degrees and a limit of 10, a course of 95 gives side 0 and is refused, as is 275; 120
    // passes.
    if (!settings.directionDeg || line.sideOfCourse(*settings.directionDeg) != 0) {
        return {};
    }
    return settingRefused(Answer::Direction,
                          {quoted(texts.direction.value_or("")), " lies within ", numberText(kMinDirectionAngleDeg),
                           " degrees of the line's own heading (", fixedText(line.headingDeg(), 1),
                           " degrees true, or the reverse), so it tells no side of the line; give the course a "
                           "glider finishes on, across the line."});
}

}  // namespace vantorel::flight
