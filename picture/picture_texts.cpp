// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_texts.h"

#include "core/joined.h"
#include "export/number_text.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"
#include "solver/line_shapes.h"

namespace vantorel::picture {

namespace {

// A text that is one decimal number: an optional sign, digits, an optional full stop and
// more digits.
bool isSignedDecimal(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// The number of such a text, read as the engine reads a plain number, in every locale.
double decimalValue(const std::string& text) {
    return leadingNumber(std::string_view(text).substr(!text.empty() && text[0] == '+' ? 1 : 0));
}

// Metres with as many decimals as a length of that size needs to be read.
std::string metresText(double metres) { return fixedText(metres, metres >= 100.0 ? 0 : metres >= 10.0 ? 1 : 2); }

}  // namespace

std::string pictureTitle(std::string_view lineName) {
    return lineName.empty() ? std::string("Vantorel finish line") : joined({lineName, " finish line"});
}

std::string headingCaption(const std::string& headingText) {
    if (isSignedDecimal(headingText)) {
        return joined({"Heading ", numberText(headingWithinTurnDeg(decimalValue(headingText))), "\u00B0 true"});
    }
    return joined({"Heading \u201C", headingText, "\u201D (degrees true)"});
}

std::string lengthCaption(const std::string& lengthText) {
    if (isSignedDecimal(lengthText)) {
        return joined(
            {"Length ", lengthText, " ft (", metresText(decimalValue(lengthText) / kFeetPerKm * kMetresPerKm), " m)"});
    }
    return joined({"Length \u201C", lengthText, "\u201D (feet)"});
}

std::string scaleText(double value, std::string_view unit) {
    return joined({fixedText(value, value < 1.0 ? (value < 0.1 ? 2 : 1) : 0), " ", unit});
}

}  // namespace vantorel::picture
