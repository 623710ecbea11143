// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/airspace_file.h"

#include <cmath>
#include <initializer_list>

#include "core/joined.h"
#include "export/latin1.h"
#include "export/line_name.h"
#include "export/number_text.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"
#include "solver/line_fields.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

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
Result<std::optional<double>> readHeight(std::string_view answer, Answer which) {
    if (blankOnly(answer)) {
        return std::optional<double>();
    }
    const Result<std::string> reading = readHeightText(answer);
    if (!reading) {
        return refused(joined({answerLabel(which), ": ", reading.refusal().message, "."}), which);
    }
    const double feet = leadingNumber(*reading);
    if (!std::isfinite(feet)) {
        return refused(joined({answerLabel(which), ": ", quoted(answer), " is too large a number."}), which);
    }
    return std::optional<double>(feet);
}

// A maximum, as typed, that lies below the minimum.
Refusal belowMinimum(std::string_view maximum, double minimumFt) {
    return refused(
        joined({answerLabel(Answer::MaximumHeight), ": ", quoted(maximum), " lies below the minimum finish height, ",
                numberText(minimumFt), " feet; give a maximum of at least the minimum."}),
        Answer::MaximumHeight);
}

// The maximum as typed (feet, in `feet`) and as rounded to whole feet.
Result<std::optional<std::int16_t>> readRoundedMaximum(std::string_view answer, double& feet) {
    const Result<std::optional<double>> read = readHeight(answer, Answer::MaximumHeight);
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
        return refused(joined({answerLabel(Answer::MaximumHeight), ": ", quoted(answer),
                               " lies beyond -32768 to 32767 feet; give a height from -32768 to 32767."}),
                       Answer::MaximumHeight);
    }
    return std::optional<std::int16_t>(static_cast<std::int16_t>(rounded));
}

}  // namespace

Result<std::optional<double>> readMinimumHeight(std::string_view answer) {
    Result<std::optional<double>> read = readHeight(answer, Answer::MinimumHeight);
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
        return refused(joined({answerLabel(Answer::MaximumHeight), ": ", quoted(answer),
                               " is rounded to whole feet as the file holds it, ", std::to_string(maximum),
                               " feet, which lies below the minimum finish height, ", numberText(minimumFt),
                               " feet; give a maximum of at least the minimum."}),
                       Answer::MaximumHeight);
    }
    return belowMinimum(answer, minimumFt);
}

namespace {

Refusal zeroMinimum(std::string_view minimum) {
    return refused(joined({answerLabel(Answer::MinimumHeight), ": ", quoted(minimum),
                           " reads as 0 feet; give a height other than 0."}),
                   Answer::MinimumHeight);
}

Refusal zeroMaximum(std::string_view maximum) {
    return refused(joined({answerLabel(Answer::MaximumHeight), ": ", quoted(maximum),
                           " rounds to 0 feet; give a height other than 0."}),
                   Answer::MaximumHeight);
}

}  // namespace

Result<double> readGivenMinimumHeight(std::string_view minimum) {
    const Result<std::optional<double>> base = readMinimumHeight(minimum);
    if (!base) {
        return base.refusal();
    }
    if (!base->has_value()) {
        return zeroMinimum(minimum);
    }
    return **base;
}

Result<std::int16_t> readGivenMaximumHeight(std::string_view maximum) {
    const Result<std::optional<std::int16_t>> tops = readMaximumHeight(maximum);
    if (!tops) {
        return tops.refusal();
    }
    if (!tops->has_value()) {
        return zeroMaximum(maximum);
    }
    return **tops;
}

Result<Heights> readGivenHeights(std::string_view minimum, std::string_view maximum) {
    const Result<double> base = readGivenMinimumHeight(minimum);
    if (!base) {
        return base.refusal();
    }
    // A maximum below the minimum is refused for every format.
    const Result<std::optional<std::int16_t>> tops = readMaximumHeight(maximum, *base);
    if (!tops) {
        return tops.refusal();
    }
    if (!tops->has_value()) {
        return zeroMaximum(maximum);
    }
    return Heights{*base, **tops};
}

Result<void> checkHeightOrder(const Heights& heights) {
    if (!(heights.maximumFt < heights.minimumFt)) {
        return {};
    }
    return belowMinimum(std::to_string(heights.maximumFt), heights.minimumFt);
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

Result<void> checkFieldCharacters(const LineTexts& f) {
    // In the order the file holds them, so that the first one at fault is the first the file shows.
    constexpr Field kFileOrder[] = {Field::CenterLat, Field::CenterLon, Field::Elat1,  Field::Elon1,
                                    Field::Elat2,     Field::Elon2,     Field::Lwidth, Field::FTdir,
                                    Field::NSlat1,    Field::NSlon1,    Field::NSlat2, Field::NSlon2};
    for (const Field field : kFileOrder) {
        if (const std::optional<char32_t> bad = unwritableCharacter(textOf(f, field))) {
            return refused(joined({fieldLabel(field), ": the character ", characterName(*bad),
                                   " cannot be written to the airspace file, which holds 8-bit (ISO 8859-1) text "
                                   "only."}),
                           field);
        }
    }
    return {};
}

Result<void> checkFields(const LineTexts& f) {
    if (Result<void> characters = checkFieldCharacters(f); !characters) {
        return characters;
    }
    // The file states the length in miles: it is read as Calculate reads it.
    if (Result<double> length = readLengthFeet(f.Lwidth); !length) {
        return std::move(length).refusal();
    }
    return {};
}

Result<std::string> readLineNameAnswer(std::string_view typed, bool latin1Only) {
    Result<std::string> read = readLineName(typed, latin1Only);
    if (!read) {
        return refused(joined({answerLabel(Answer::LineName), ": ", read.refusal().message, "."}), Answer::LineName);
    }
    return read;
}

Result<void> checkLineName(std::string_view name, bool latin1Only) {
    Result<std::string> read = readLineNameAnswer(name, latin1Only);
    if (!read) {
        return std::move(read).refusal();
    }
    if (*read != name) {
        return refused(joined({answerLabel(Answer::LineName), ": ", quoted(name), " has blanks around it."}),
                       Answer::LineName);
    }
    return {};
}

}  // namespace vantorel
