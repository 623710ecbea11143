// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/airspace_file.h"

#include <cmath>
#include <initializer_list>

#include "export/latin1.h"
#include "export/line_name.h"
#include "export/number_text.h"
#include "geodesy/constants.h"
#include "geodesy/joined.h"
#include "geodesy/leading_number.h"
#include "geodesy/typed_text.h"

namespace vantorel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Whether a prompt's answer holds nothing but blanks (of any script), as an emptied field
// or Cancel gives it.
bool blankOnly(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
            ++at;
            continue;
        }
        // The blanks beyond ASCII that a pasted answer brings: no-break, en to hair, narrow
        // no-break, medium mathematical, ideographic, next line, line and paragraph separators.
        static constexpr std::string_view kWideBlanks[] = {
            "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
            "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
        bool wide = false;
        for (const std::string_view blank : kWideBlanks) {
            if (text.substr(at, blank.size()) == blank) {
                at += blank.size();
                wide = true;
                break;
            }
        }
        if (!wide) {
            return false;
        }
    }
    return true;
}

// A height answer read by the typed-text reader: no height for an empty answer (Cancel
// included), refused for a text that is not a height in feet MSL.
Result<std::optional<double>> readHeight(std::string_view answer, std::string_view label) {
    if (blankOnly(answer)) {
        return std::optional<double>();
    }
    const Result<std::string> reading = readHeightText(answer);
    if (!reading) {
        return refused(joined({label, ": ", reading.refusal().message, "."}));
    }
    const double feet = leadingNumber(*reading);
    if (!std::isfinite(feet)) {
        return refused(joined({label, ": ", quoted(answer), " is too large a number."}));
    }
    return std::optional<double>(feet);
}

// The maximum as typed (feet, in `feet`) and as rounded to whole feet.
Result<std::optional<std::int16_t>> readRoundedMaximum(std::string_view answer, double& feet) {
    const Result<std::optional<double>> read = readHeight(answer, "Maximum finish height");
    if (!read) {
        return read.refusal();
    }
    if (!read->has_value()) {
        return std::optional<std::int16_t>();
    }
    feet = **read;
    // Halves go to the even neighbour: the default rounding mode of nearbyint.
    const double rounded = std::nearbyint(feet);
    if (rounded == 0.0) {
        return std::optional<std::int16_t>();
    }
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        return refused(
            joined({"The maximum finish height must lie from -32768 to 32767 feet; ", quoted(answer), " does not."}));
    }
    return std::optional<std::int16_t>(static_cast<std::int16_t>(rounded));
}

}  // namespace

Result<std::optional<double>> readMinimumHeight(std::string_view answer) {
    Result<std::optional<double>> read = readHeight(answer, "Minimum finish height");
    if (read && read->has_value() && **read == 0.0) {
        return std::optional<double>();
    }
    return read;
}

Result<std::optional<std::int16_t>> readMaximumHeight(std::string_view answer) {
    double feet = 0.0;
    return readRoundedMaximum(answer, feet);
}

Result<std::optional<std::int16_t>> readMaximumHeight(std::string_view answer, double minimumFt) {
    double feet = 0.0;
    Result<std::optional<std::int16_t>> read = readRoundedMaximum(answer, feet);
    if (!read || !read->has_value()) {
        return read;
    }
    const std::int16_t maximum = **read;
    Result<void> order = checkHeightOrder(Heights{minimumFt, maximum});
    if (order) {
        return read;
    }
    if (feet != static_cast<double>(maximum)) {
        // Rounding to whole feet is what put it below: say so, or the person sees two equal
        // heights refused.
        return refused(joined({"The maximum finish height, ", numberText(feet),
                               " feet, is rounded to whole feet as the file holds it: ", std::to_string(maximum),
                               " feet, which lies below the minimum finish height, ", numberText(minimumFt),
                               " feet; give a maximum of at least the minimum."}));
    }
    return std::move(order).refusal();
}

Result<Heights> readGivenHeights(std::string_view minimum, std::string_view maximum, int& whichFailed) {
    whichFailed = 0;
    const Result<std::optional<double>> base = readMinimumHeight(minimum);
    if (!base) {
        return base.refusal();
    }
    if (!base->has_value()) {
        return refused(
            joined({"Minimum finish height: ", quoted(minimum), " reads as 0 feet; give a height other than 0."}));
    }
    whichFailed = 1;
    // A maximum below the minimum is refused for every format.
    const Result<std::optional<std::int16_t>> tops = readMaximumHeight(maximum, **base);
    if (!tops) {
        return tops.refusal();
    }
    if (!tops->has_value()) {
        return refused(
            joined({"Maximum finish height: ", quoted(maximum), " rounds to 0 feet; give a height other than 0."}));
    }
    return Heights{**base, **tops};
}

Result<void> checkHeightOrder(const Heights& heights) {
    if (!(heights.maximumFt < heights.minimumFt)) {
        return {};
    }
    return refused(joined({"The maximum finish height, ", std::to_string(heights.maximumFt),
                           " feet, lies below the minimum finish height, ", numberText(heights.minimumFt),
                           " feet; give a maximum of at least the minimum."}));
}

Result<double> readLengthFeet(std::string_view text) {
    const Result<std::string> length = readLengthText(text);
    if (!length) {
        return refused(joined({fieldLabel(Field::Lwidth), ": ", length.refusal().message, "."}), Field::Lwidth);
    }
    const double feet = leadingNumber(*length);
    if (!std::isfinite(feet)) {
        return refused(joined({fieldLabel(Field::Lwidth), ": ", quoted(text), " is too large a number."}),
                       Field::Lwidth);
    }
    return feet;
}

Result<void> checkFieldCharacters(const AirspaceFields& f) {
    const struct {
        Field field;
        const std::string& text;
    } all[] = {
        {Field::CenterLat, f.CenterLat}, {Field::CenterLon, f.CenterLon}, {Field::Elat1, f.Elat1},
        {Field::Elon1, f.Elon1},         {Field::Elat2, f.Elat2},         {Field::Elon2, f.Elon2},
        {Field::Lwidth, f.Lwidth},       {Field::FTdir, f.FTdir},         {Field::NSlat1, f.NSlat1},
        {Field::NSlon1, f.NSlon1},       {Field::NSlat2, f.NSlat2},       {Field::NSlon2, f.NSlon2},
    };
    for (const auto& entry : all) {
        if (const std::optional<char32_t> bad = unwritableCharacter(entry.text)) {
            return refused(joined({fieldLabel(entry.field), ": the character ", characterName(*bad),
                                   " cannot be written to the airspace file, which holds 8-bit (ISO 8859-1) text "
                                   "only."}),
                           entry.field);
        }
    }
    return {};
}

Result<void> checkFields(const AirspaceFields& f) {
    if (Result<void> characters = checkFieldCharacters(f); !characters) {
        return characters;
    }
    // The file states the length in miles: it is read as Calculate reads it.
    if (Result<double> length = readLengthFeet(f.Lwidth); !length) {
        return std::move(length).refusal();
    }
    return {};
}

Result<void> checkLineName(std::string_view name, bool latin1Only) {
    Result<std::string> read = readLineName(name, latin1Only);
    if (!read) {
        return refused("Name of the line: " + read.refusal().message + ".");
    }
    if (*read != name) {
        return refused(joined({"Name of the line: ", quoted(name), " has blanks around it."}));
    }
    return {};
}

Result<std::string> buildAirspaceFile(const AirspaceFields& f, const Heights& heights, std::string_view name) {
    if (Result<void> named = checkLineName(name, true); !named) {
        return std::move(named).refusal();
    }
    // As checkFields, reading the length once.
    if (Result<void> characters = checkFieldCharacters(f); !characters) {
        return std::move(characters).refusal();
    }
    const Result<double> feet = readLengthFeet(f.Lwidth);
    if (!feet) {
        return feet.refusal();
    }
    if (Result<void> order = checkHeightOrder(heights); !order) {
        return std::move(order).refusal();
    }
    const std::string miles = numberText(*feet / kFeetPerStatuteMile);
    const std::string base = numberText(heights.minimumFt);
    const std::string tops = std::to_string(heights.maximumFt);
    // The seventeen lines, each ended by CR LF, made in one text and turned into 8-bit bytes
    // at once.
    std::string text;
    text.reserve(1024);
    const auto line = [&](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            text += piece;
        }
        text += kLineEnd;
    };
    line({"INCLUDE = YES"});
    line({"TYPE=CTA/CTR"});
    line({"#"});
    line({"TITLE=", name});
    line({"#     IS CENTERED ON ", f.CenterLat, " ", f.CenterLon});
    line({"#     Endpoint 1 is ", f.Elat1, " ", f.Elon1});
    line({"#     Endpoint 2 is ", f.Elat2, " ", f.Elon2});
    line({"#     IS ", miles, " MILES WIDE"});
    line({"#     AND HAS AN END TO END BEARING OF ", f.FTdir, " DEGREES TRUE"});
    line({"#     THE APPROXIMATE ENDPOINTS ARE BELOW"});
    line({"#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS"});
    line({"#"});
    line({"BASE=", base});
    line({"TOPS=", tops});
    line({"POINT=", f.NSlat1, " ", f.NSlon1});
    line({"POINT=", f.NSlat2, " ", f.NSlon2});
    line({"End"});
    return latin1Bytes(text);
}

}  // namespace vantorel
