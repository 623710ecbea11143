// SPDX-License-Identifier: GPL-3.0-or-later
// The check's settings read from their texts, as the command line, the window and the page
// give them: what each text becomes, and the one message each wrong text is refused with.

#include "flight/check_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "export/number_text.h"
#include "geodesy/constants.h"
#include "solver/line_messages.h"
#include "solver/line_solution.h"

namespace {

using namespace vantorel::flight;
using vantorel::LineInput;
using vantorel::LineResult;
using vantorel::LineState;
using vantorel::Result;

// The texts with one setting given, or two.
CheckTexts with(std::optional<std::string> CheckTexts::*setting, std::string text) {
    // A default CheckTexts holds no text at all, and the assignment engages just the one optional
    // the member pointer names. An empty string still counts as given, which is how the row with
    // direction "" reaches the refusal instead of the default.
    CheckTexts texts;
    texts.*setting = std::move(text);
    return texts;
}

// Builds on the one-setting form, so the two pointers should name different settings; with the
// same one twice the second text would replace the first.
CheckTexts with(std::optional<std::string> CheckTexts::*first, std::string firstText,
                std::optional<std::string> CheckTexts::*second, std::string secondText) {
    CheckTexts texts = with(first, std::move(firstText));
    texts.*second = std::move(secondText);
    return texts;
}

// Fixes what a caller gets who gives no text at all: a finish judged by GNSS altitude on the
// published ends, with no time bounds.
TEST(CheckSettings, NothingGivenIsTheDefaults) {
    const Result<CheckSetup> setup = readCheckSettings({});
    ASSERT_TRUE(setup) << setup.refusal().message;
    EXPECT_EQ(setup->settings.kind, LineKind::Finish);
    EXPECT_EQ(setup->settings.altitude, AltitudeSource::Gnss);
    EXPECT_EQ(setup->settings.after.kind, TimeBound::Kind::None);
    EXPECT_EQ(setup->settings.before.kind, TimeBound::Kind::None);
    EXPECT_FALSE(setup->settings.directionDeg);
    EXPECT_FALSE(setup->settings.directionFromTask);
    EXPECT_FALSE(setup->settings.baseFt);
    EXPECT_FALSE(setup->settings.topsFt);
    EXPECT_EQ(setup->ends, JudgedEnds::Published);
}

TEST(CheckSettings, TextsGiveTheirSettings) {
    using C = CheckTexts;
    // The lambdas capture nothing, so each converts to this plain function pointer. A row checks
    // just the fields its own texts should change.
    struct Row {
        CheckTexts texts;
        void (*expect)(const CheckSetup&);
    };
    // Heights take feet or metres at 3.2808 feet to the metre. A finish height in metres comes out
    // in whole feet: 1000 m is 3280.8 ft and is read as 3281. The field elevation keeps its
    // fraction, so -10 m is -32.808 ft; it may also lie below sea level.
    const Row rows[] = {
        {with(&C::direction, "330"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.directionDeg, 330.0); }},
        {with(&C::direction, "330.5°T"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.directionDeg, 330.5); }},
        {with(&C::direction, "task"),
         [](const CheckSetup& s) {
             EXPECT_TRUE(s.settings.directionFromTask);
             EXPECT_FALSE(s.settings.directionDeg);
         }},
        {with(&C::kind, "start"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.kind, LineKind::Start); }},
        {with(&C::kind, "finish"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.kind, LineKind::Finish); }},
        {with(&C::after, "14:05:30"),
         [](const CheckSetup& s) {
             EXPECT_EQ(s.settings.after.kind, TimeBound::Kind::Time);
             // Seconds after 00:00 UTC: 50400 + 300 + 30 = 50730.
             EXPECT_EQ(s.settings.after.timeOfDay, 14 * 3600 + 5 * 60 + 30);
         }},
        {with(&C::after, "task"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.after.kind, TimeBound::Kind::Task); }},
        {with(&C::kind, "start", &C::before, "13:00"),
         [](const CheckSetup& s) {
             // The row gives the kind as well because a Before time is refused for a finish, the
             // default. The seconds may be left out: 13:00 is 46800.
             EXPECT_EQ(s.settings.before.kind, TimeBound::Kind::Time);
             EXPECT_EQ(s.settings.before.timeOfDay, 13 * 3600);
         }},
        {with(&C::altitude, "pressure", &C::fieldElevation, "820ft"),
         [](const CheckSetup& s) {
             // Pressure altitude and field elevation go together: either one without the other is
             // refused, as the refusal rows show.
             EXPECT_EQ(s.settings.altitude, AltitudeSource::Pressure);
             EXPECT_EQ(s.settings.fieldElevationFt, 820.0);
         }},
        {with(&C::altitude, "pressure", &C::fieldElevation, "-10 m"),
         [](const CheckSetup& s) { EXPECT_NEAR(s.settings.fieldElevationFt, -32.808, 1e-9); }},
        {with(&C::altitude, "gnss"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.altitude, AltitudeSource::Gnss); }},
        {with(&C::judge, "computed"), [](const CheckSetup& s) { EXPECT_EQ(s.ends, JudgedEnds::Computed); }},
        {with(&C::base, "1500", &C::tops, "3000"),
         [](const CheckSetup& s) {
             EXPECT_EQ(s.settings.baseFt, 1500.0);
             EXPECT_EQ(s.settings.topsFt, 3000.0);
         }},
        {with(&C::base, "1500"),
         [](const CheckSetup& s) {
             EXPECT_EQ(s.settings.baseFt, 1500.0);
             // One bound may stand alone; the missing one stays empty and is not filled in from
             // the other.
             EXPECT_FALSE(s.settings.topsFt);
         }},
        {with(&C::tops, "1000 m"), [](const CheckSetup& s) { EXPECT_EQ(s.settings.topsFt, 3281.0); }},
    };
    for (const Row& row : rows) {
        const Result<CheckSetup> setup = readCheckSettings(row.texts);
        ASSERT_TRUE(setup) << setup.refusal().message;
        // Runs after the ASSERT because a refused setup has no value to dereference. The ASSERT
        // leaves the whole test, so the rows after a refused one are not tried.
        row.expect(*setup);
    }
}

// Each wrong text refused with its setting's name, what is wrong and what to type; the first
// wrong setting in the order of the texts is the one refused.
TEST(CheckSettings, WrongTextsAreRefusedWithOneMessage) {
    using C = CheckTexts;
    // A row with whole left at true pins the full message. The rows with false pin the label and
    // the start, since the rest of the sentence comes from the shared text readers.
    struct Row {
        CheckTexts texts;
        const char* message;
        bool whole = true;  // the whole message, or how it starts
    };
    // Choices are matched as written, capitals included: "finish" is read and "Finish" is refused.
    // Some rows give a second, valid text so that the refusal under test is the one reached, such
    // as kind start beside a Before time. The last two rows hold two wrong texts each and expect
    // the message about the earlier setting.
    const Row rows[] = {
        {with(&C::kind, "landing"), "Kind: \"landing\" is not a kind; write finish or start."},
        {with(&C::kind, "Finish"), "Kind: \"Finish\" is not a kind; write finish or start."},
        {with(&C::altitude, "baro"), "Altitude: \"baro\" is not an altitude; write gnss or pressure."},
        {with(&C::judge, "both"), "Line judged: \"both\" is not a line to judge; write published or computed."},
        {with(&C::after, "25:00:00"),
         "After: \"25:00:00\" is neither a UTC time nor task; write HH:MM:SS, e.g. 14:05:00, or task."},
        {with(&C::kind, "start", &C::before, "2pm"),
         "Before: \"2pm\" is neither a UTC time nor task; write HH:MM:SS, e.g. 14:05:00, or task."},
        {with(&C::before, "10:00:00"),
         "Before: \"10:00:00\" bounds a start, and this is a finish; give the time as After, or choose start."},
        {with(&C::kind, "start", &C::after, "10:00:00"),
         "After: \"10:00:00\" bounds a finish, and this is a start; give the time as Before, or choose finish."},
        {with(&C::altitude, "pressure"),
         "Field elevation: the pressure altitude is a height on the standard atmosphere, not above sea level; give "
         "the take-off field's elevation, e.g. 820ft."},
        // The typed-text readers' and the export's messages, under the setting's name.
        {with(&C::altitude, "pressure", &C::fieldElevation, "FL50"), "Field elevation: \"FL50\"", false},
        {with(&C::fieldElevation, "820ft"),
         "Field elevation: \"820ft\" is for the pressure altitude; leave it out, or choose pressure."},
        {with(&C::direction, "240M"), "Direction: \"240M\"", false},
        {with(&C::direction, ""), "Direction: ", false},
        {with(&C::base, "0"), "Minimum finish height: \"0\" reads as 0 feet", false},
        {with(&C::base, "3000", &C::tops, "1500"), "Maximum finish height: \"1500\" lies below", false},
        {with(&C::tops, "40000"), "Maximum finish height: \"40000\" lies beyond -32768 to 32767 feet", false},
        // The kind is read before the time, the time before the direction.
        {with(&C::kind, "landing", &C::after, "25:00"), "Kind: \"landing\" is not a kind; write finish or start."},
        {with(&C::after, "25:00", &C::direction, "240M"),
         "After: \"25:00\" is neither a UTC time nor task; write HH:MM:SS, e.g. 14:05:00, or task."},
    };
    for (const Row& row : rows) {
        const Result<CheckSetup> setup = readCheckSettings(row.texts);
        ASSERT_FALSE(setup);
        const std::string& message = setup.refusal().message;
        if (row.whole) {
            EXPECT_EQ(message, row.message);
        } else {
            EXPECT_TRUE(message.starts_with(row.message)) << message;
        }
        // Messages are put together from a label and another reader's sentence, so this catches a
        // full stop lost or doubled where the parts join.
        EXPECT_TRUE(message.ends_with('.') && !message.ends_with("..")) << message;
        // The refusal names the setting it begins with, which the page marks as the one at fault.
        ASSERT_TRUE(setup.refusal().answer) << message;
        // Ties the answer, which a program reads, to the label a person reads: both must name the
        // same setting.
        EXPECT_TRUE(message.starts_with(std::string(vantorel::answerLabel(*setup.refusal().answer)) + ": ")) << message;
    }
}

// A round trip: the name written for each choice must be read back as that choice, so a word
// changed on one side alone fails here. The lists are typed by hand, and a new enumerator is
// covered once it is added to its list.
TEST(CheckSettings, EachChoiceIsReadByItsName) {
    for (const LineKind kind : {LineKind::Finish, LineKind::Start}) {
        EXPECT_EQ(*readLineKind(std::string(lineKindName(kind))), kind);
    }
    for (const AltitudeSource altitude : {AltitudeSource::Gnss, AltitudeSource::Pressure}) {
        EXPECT_EQ(*readAltitude(std::string(altitudeName(altitude))), altitude);
    }
    for (const JudgedEnds ends : {JudgedEnds::Published, JudgedEnds::Computed}) {
        EXPECT_EQ(*readJudgedEnds(std::string(judgedEndsName(ends))), ends);
    }
}

// Solves the program's own sample endpoint, heading and length, so the test below works on real
// output texts and not on hand-made ones.
LineResult sampleLine() {
    LineInput input;
    input.lat = std::string(vantorel::kSampleEndpoint.lat);
    input.lon = std::string(vantorel::kSampleEndpoint.lon);
    input.heading = std::string(vantorel::kSampleHeading);
    input.length = std::string(vantorel::kSampleLength);
    LineState state;
    // The calculation takes its pi from the state, so this is set before the call.
    state.Pi = vantorel::kPi;
    return vantorel::calculateLine(input, state);
}

// The ends judged: the whole seconds the files carry, or the computed ends, a few feet apart;
// a direction along the line (either way) tells no side and is refused with the line's heading.
TEST(CheckSettings, TheLineJudgedAndTheDirectionAcrossIt) {
    const LineResult line = sampleLine();
    ASSERT_TRUE(line.ok());
    const Result<JudgedLine> published = judgedLineOf(line, JudgedEnds::Published);
    const Result<JudgedLine> computed = judgedLineOf(line, JudgedEnds::Computed);
    ASSERT_TRUE(published && computed);
    // The two choices must give different ends, or the comparisons below would pass without
    // telling them apart.
    EXPECT_NE(published->end1().latDeg, computed->end1().latDeg);
    // Rounding to whole seconds can move a latitude by less than one second of arc, which is
    // 1/3600 of a degree.
    EXPECT_NEAR(published->end1().latDeg, computed->end1().latDeg, 1.0 / 3600.0);
    EXPECT_LT(published->lengthFt(), computed->lengthFt());  // the whole seconds lie on the line
    EXPECT_NEAR(computed->lengthFt(), 3300.0, 0.01);

    // An end's text is its latitude and longitude joined by one space, taken from the NS fields
    // for the published ends and from the E fields for the computed ones.
    EXPECT_EQ(judgedEndTexts(line.texts, JudgedEnds::Published).end1, line.texts.NSlat1 + " " + line.texts.NSlon1);
    EXPECT_EQ(judgedEndTexts(line.texts, JudgedEnds::Computed).end2, line.texts.Elat2 + " " + line.texts.Elon2);

    // Works on a copy, as the solved line is still needed. One missing published coordinate is
    // enough to refuse the line.
    LineResult unsolved = line;
    unsolved.texts.NSlat2.clear();
    EXPECT_FALSE(judgedLineOf(unsolved, JudgedEnds::Published));

    // 240 is the reverse of 60, so the three courses lie between 60 and 68 degrees once direction
    // of travel is ignored. Reading the settings accepts them all, because the line is not known
    // at that point; directionAcross refuses them once it is.
    for (const char* along : {"240", "68", "62"}) {
        const CheckTexts texts = with(&CheckTexts::direction, along);
        const Result<CheckSetup> setup = readCheckSettings(texts);
        ASSERT_TRUE(setup);
        const Result<void> across = directionAcross(*published, texts, setup->settings);
        ASSERT_FALSE(across) << along;
        // The message quotes the direction as typed, which is why directionAcross takes the texts
        // besides the settings. The heading is the judged line's own, to one decimal.
        EXPECT_EQ(across.refusal().message,
                  "Direction: \"" + std::string(along) + "\" lies within 10 degrees of the line's own heading (" +
                      vantorel::fixedText(published->headingDeg(), 1) +
                      " degrees true, or the reverse), so it tells no side of the line; give the course a glider "
                      "finishes on, across the line.");
        EXPECT_EQ(across.refusal().answer, vantorel::Answer::Direction);
    }
    // 330 and 150 stand square to the 60-240 axis. The word task holds no number to compare with
    // the heading, so it passes here.
    for (const char* acrossIt : {"330", "150", "task"}) {
        const CheckTexts texts = with(&CheckTexts::direction, acrossIt);
        // The setup is a temporary that lives until the end of this full expression, long enough
        // for the call. It is dereferenced unchecked, so a text added to this list has to be one
        // that reads without refusal.
        EXPECT_TRUE(directionAcross(*published, texts, readCheckSettings(texts)->settings)) << acrossIt;
    }
}

}  // namespace
