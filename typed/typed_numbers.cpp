// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-number fields of the typed-text reader: the heading, the length and the height.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/digits.h"
#include "core/joined.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"
#include "typed/typed_chars.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

using typed_text::PlainText;
using typed_text::Scanner;

// True when the text is an optional "-" (when `allowMinus`), digits, and optionally "." and
// more digits: the plain form of a number field, which the readers give back unchanged without
// the full reading.
bool isDigitsWithOptionalDecimals(std::string_view text, bool allowMinus) {
    std::size_t i = allowMinus && !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t intFirst = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i == intFirst) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != '.') {
        return false;
    }
    const std::size_t fracFirst = ++i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i > fracFirst && i == text.size();
}

// ---------------------------------------------------------------------------------------
// The number a field begins with

struct NumberText {
    bool negative = false;
    std::string_view integerDigits;   // of the plain text
    std::string_view fractionDigits;  // of the plain text
    std::string_view rest;            // what follows the number, blanks around it removed (plain)
    std::string_view restTyped;       // the same, as typed
    std::string ungrouped;            // non-empty when the number was typed with digit grouping
    bool malformed = false;           // decimal marks that make no number
    bool found = false;               // a number begins the text
    bool blankOnly = false;
};

// What follows the number, from the plain character `from`: blanks around it removed.
void setRest(NumberText& n, const PlainText& text, std::size_t from) {
    const std::string_view plain = text.plain();
    std::size_t last = plain.size();
    while (last > from && typed_text::isBlank(plain[last - 1])) {
        --last;
    }
    while (from < last && typed_text::isBlank(plain[from])) {
        ++from;
    }
    if (from >= last) {
        return;
    }
    n.rest = plain.substr(from, last - from);
    n.restTyped = text.typedSpan(from, last);
}

// True when the digit groups of `run` (its digits between the decimal marks) up to the group
// `lastGroup` (0 the first) group thousands: the first of one to three digits, not starting
// with 0, each after it of three.
bool groupsThousands(std::string_view run, std::size_t lastGroup) {
    std::size_t first = 0;
    for (std::size_t g = 0;; ++g) {
        const std::size_t end = std::min(run.find_first_of(".,", first), run.size());
        const std::size_t size = end - first;
        if (g == 0 ? (size == 0 || size > 3 || run[first] == '0') : size != 3) {
            return false;
        }
        if (g == lastGroup || end == run.size()) {
            return true;
        }
        first = end + 1;
    }
}

// The digits of `run` with its decimal marks left out.
std::string digitsOf(std::string_view run) {
    std::string digits;
    digits.reserve(run.size());
    for (const char c : run) {
        if (isDigit(c)) {
            digits.push_back(c);
        }
    }
    return digits;
}

// Sorts out the full stops and commas of a run of digits and marks that holds a digit: one
// full stop is a decimal point; one comma is a decimal comma unless exactly three digits follow
// it, which is how thousands are grouped; several marks are digit grouping when every group
// after the first holds three digits (the last mark may be the decimal one when it differs from
// the others), and otherwise no number at all.
void readDecimalMarks(NumberText& n, std::string_view run) {
    const std::size_t firstMark = run.find_first_of(".,");
    if (firstMark == std::string_view::npos) {
        n.integerDigits = run;
        return;
    }
    const std::size_t lastMark = run.find_last_of(".,");
    const char groupMark = run[firstMark];
    if (firstMark == lastMark && !(groupMark == ',' && groupsThousands(run, 1))) {
        n.integerDigits = run.substr(0, firstMark);
        n.fractionDigits = run.substr(firstMark + 1);
        return;
    }
    // The grouping runs up to the last mark when that one differs (a decimal mark after
    // groups of the other), else over the whole run.
    const bool decimalAfterGroups = run[lastMark] != groupMark;
    const std::string_view grouped = decimalAfterGroups ? run.substr(0, lastMark) : run;
    const bool consistent = grouped.find(groupMark == '.' ? ',' : '.') == std::string_view::npos;
    const std::size_t groupMarks = static_cast<std::size_t>(std::count(grouped.begin(), grouped.end(), groupMark));
    if (!consistent || !groupsThousands(run, groupMarks)) {
        n.malformed = true;
        return;
    }
    n.ungrouped = joined({n.negative ? "-" : "", digitsOf(grouped), decimalAfterGroups ? "." : "",
                          decimalAfterGroups ? run.substr(lastMark + 1) : std::string_view()});
}

// Digit groups separated by blanks ("3 300") are grouping too: a number of one to three
// digits followed by blanks and groups of exactly three digits. Steps over the groups.
void readBlankGroups(NumberText& n, Scanner& s) {
    if (n.integerDigits.size() > 3) {
        return;
    }
    std::string digits(n.integerDigits);
    bool grouped = false;
    while (typed_text::isBlank(s.peek()) && isDigit(s.peek(1)) && isDigit(s.peek(2)) && isDigit(s.peek(3)) &&
           !isDigit(s.peek(4))) {
        digits.append({s.peek(1), s.peek(2), s.peek(3)});
        s.advance(4);
        grouped = true;
    }
    if (grouped) {
        n.ungrouped = joined({n.negative ? "-" : "", digits});
    }
}

// Reads the number a plain-number field begins with, and what follows it.
NumberText scanNumber(const PlainText& text) {
    NumberText n;
    Scanner s(text.plain());
    s.skipBlanks();
    if (s.atEnd()) {
        n.blankOnly = true;
        return n;
    }
    if (typed_text::isSign(s.peek())) {
        n.negative = s.peek() == '-';
        s.advance();
    }
    const std::size_t runFirst = s.position();
    const std::string_view run = s.take([](char c) { return isDigit(c) || typed_text::isDecimalMark(c); });
    if (std::none_of(run.begin(), run.end(), isDigit)) {
        setRest(n, text, runFirst);
        return n;
    }
    n.found = true;
    readDecimalMarks(n, run);
    if (run.find_first_of(".,") == std::string_view::npos) {
        readBlankGroups(n, s);
    }
    setRest(n, text, s.position());
    return n;
}

// The number in its plain form: an optional "-", digits, and a fraction if one was typed.
std::string plainNumber(const NumberText& n) {
    return joined({n.negative ? "-" : "", n.integerDigits.empty() ? "0" : n.integerDigits,
                   n.fractionDigits.empty() ? "" : ".", n.fractionDigits});
}

// The checks every plain-number field shares: a number must begin the text, with no digit
// grouping and no stray marks; refused otherwise.
// `what` names the field's value ("length") for the empty text.
Result<void> checkNumber(std::string_view typed, const NumberText& n, std::string_view what,
                         std::string_view expected) {
    if (n.blankOnly) {
        return refused(joined({"the ", what, " is empty; ", expected}));
    }
    if (!n.found) {
        return refused(joined({quoted(typed), " does not begin with a number; ", expected}));
    }
    if (!n.ungrouped.empty()) {
        return refused(joined({quoted(typed), " uses digit grouping; type ", n.ungrouped}));
    }
    if (n.malformed) {
        return refused(joined({quoted(typed), " is not a number: it has more than one decimal mark; ", expected}));
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Units

// The unit after a number with every blank removed, in the letter case typed, and without one
// full stop at its end ("1 mi." is a mile, "5280ft." feet); in plain characters.
std::string unitOf(std::string_view rest) {
    std::string unit;
    unit.reserve(rest.size());
    for (const char c : rest) {
        if (!typed_text::isBlank(c)) {
            unit.push_back(c);
        }
    }
    if (unit.size() > 1 && unit.back() == '.') {
        unit.pop_back();
    }
    return unit;
}

// The unit in lower case, to compare with the words of the tables below.
std::string unitKey(std::string_view rest) {
    std::string key = unitOf(rest);
    std::transform(key.begin(), key.end(), key.begin(), typed_text::lower);
    return key;
}

bool isOneOf(std::string_view key, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), key) != words.end();
}

// Drops the first of `prefixes` that `key` begins with.
void dropPrefix(std::string& key, std::span<const std::string_view> prefixes) {
    for (const std::string_view prefix : prefixes) {
        if (key.starts_with(prefix)) {
            key.erase(0, prefix.size());
            return;
        }
    }
}

// A heading is in degrees true: "240", "240T", "240°", "240 deg true"; a magnetic one is
// refused.
constexpr std::string_view kDegreeWords[] = {"degrees", "deg", {&typed_text::kDegreeSign, 1}};
constexpr std::string_view kTrueWords[] = {"", "t", "true"};
constexpr std::string_view kMagneticWords[] = {"m", "mag", "magnetic"};

// Feet, as a length or a height may be given in them ("'" is also ′ and ’).
constexpr std::string_view kFeetWords[] = {"feet", "foot", "ft", "'"};

// A unit that is not feet, and its size in feet as an exact decimal: feetDigits × 10^-feetScale.
struct OtherUnit {
    std::string_view word;
    std::uint64_t feetDigits;
    unsigned feetScale;
};

static_assert(kFeetPerKm == 3280.8 && kFeetPerStatuteMile == 5280.0, "the unit sizes below are written out from these");

// A kilometre is the program's 3280.8 feet, a metre a thousandth of it, a nautical mile
// 1.852 km, a statute mile 5280 feet.
constexpr OtherUnit kOtherUnits[] = {
    {"m", 32808, 4},          {"metre", 32808, 4},       {"metres", 32808, 4},    {"meter", 32808, 4},
    {"meters", 32808, 4},     {"km", 32808, 1},          {"kilometre", 32808, 1}, {"kilometres", 32808, 1},
    {"kilometer", 32808, 1},  {"kilometers", 32808, 1},  {"nm", 60760416, 4},     {"nmi", 60760416, 4},
    {"mi", 5280, 0},          {"mile", 5280, 0},         {"miles", 5280, 0},      {"sm", 5280, 0},
    {"statutemile", 5280, 0}, {"statutemiles", 5280, 0},
};

const OtherUnit* otherUnit(std::string_view key) {
    const auto unit =
        std::find_if(std::begin(kOtherUnits), std::end(kOtherUnits), [&](const OtherUnit& u) { return u.word == key; });
    return unit == std::end(kOtherUnits) ? nullptr : unit;
}

// Above mean sea level, as heights write it: MSL, AMSL or ASL ("amsl" before "msl", which it
// ends with).
constexpr std::string_view kSeaLevelWords[] = {"amsl", "msl", "asl"};

// Heights above the ground, which the file cannot take.
constexpr std::string_view kGroundWords[] = {"gnd", "sfc"};

// A height's unit without a trailing "MSL", "AMSL" or "ASL" ("500 m MSL" is in metres), in
// either letter case.
std::string withoutSeaLevel(const std::string& unit) {
    for (const std::string_view suffix : kSeaLevelWords) {
        if (unit.size() > suffix.size() &&
            std::equal(suffix.begin(), suffix.end(), unit.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char word, char typed) { return typed_text::lower(typed) == word; })) {
            return unit.substr(0, unit.size() - suffix.size());
        }
    }
    return unit;
}

// The number in feet, in the plain form, worked out exactly in decimal: "1 km" is 3280.8 ft
// and "2 NM" 12152.0832 ft, with no rounding on the way, so the text reads back as itself and
// as the nearest double to the true value.
std::string plainFeet(const NumberText& n, const OtherUnit& unit) {
    const std::string digits = joined({n.integerDigits, n.fractionDigits});
    // The product's digits, least significant first.
    std::string product;
    std::uint64_t carry = 0;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        carry += static_cast<std::uint64_t>(*d - '0') * unit.feetDigits;
        product.push_back(static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    for (; carry > 0; carry /= 10) {
        product.push_back(static_cast<char>('0' + carry % 10));
    }
    const std::size_t scale = n.fractionDigits.size() + unit.feetScale;
    while (product.size() <= scale) {
        product.push_back('0');
    }
    std::string fraction(product.begin(), product.begin() + static_cast<std::ptrdiff_t>(scale));
    std::reverse(fraction.begin(), fraction.end());
    std::string whole(product.rbegin(), product.rend() - static_cast<std::ptrdiff_t>(scale));
    while (whole.size() > 1 && whole.front() == '0') {
        whole.erase(0, 1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return joined({n.negative ? "-" : "", whole, fraction.empty() ? "" : ".", fraction});
}

// A capital M alone after a number is metres to some and nautical miles to others (charts
// write NM as M): refused with the forms that say which.
Result<void> checkNoLoneCapitalM(std::string_view typed, const NumberText& n, const std::string& unit) {
    if (unit != "M") {
        return {};
    }
    const std::string number = plainNumber(n);
    return refused(joined({quoted(typed), ": a capital M could mean metres or nautical miles; type ", number,
                           " m for metres, ", number, " NM for nautical miles or ", number, " mi for statute miles"}));
}

// The full readings, for the texts that are not in the plain form already.

Result<std::string> readHeadingInFull(std::string_view typed) {
    static constexpr std::string_view kExpected = "type the heading in degrees true, such as 240";
    const PlainText text(typed);
    const NumberText n = scanNumber(text);
    if (Result<void> checked = checkNumber(typed, n, "heading", kExpected); !checked) {
        return std::move(checked).refusal();
    }
    std::string key = unitKey(n.rest);
    dropPrefix(key, kDegreeWords);
    if (isOneOf(key, kTrueWords)) {
        return plainNumber(n);
    }
    if (isOneOf(key, kMagneticWords)) {
        return refused(joined({quoted(typed), " is magnetic: headings are true; convert the magnetic heading first"}));
    }
    return refused(joined({quoted(typed), ": ", quoted(n.restTyped), " after the number is not part of a heading; ",
                           kExpected, " or 240T"}));
}

// What a length or a width is called in a refusal, and what to type instead.
struct LengthWords {
    std::string_view what;
    std::string_view expected;
};

constexpr LengthWords kLengthWords = {"length", "type the length in feet, such as 3300"};
constexpr LengthWords kWidthWords = {"width", "type the corridor's total width in feet, such as 100"};

// A length or a width: the same rules, each refused with its own words.
Result<std::string> readLengthInFull(std::string_view typed, const LengthWords& words) {
    const PlainText text(typed);
    const NumberText n = scanNumber(text);
    if (Result<void> checked = checkNumber(typed, n, words.what, words.expected); !checked) {
        return std::move(checked).refusal();
    }
    const std::string key = unitKey(n.rest);
    std::string number = plainNumber(n);
    if (Result<void> checked = checkNoLoneCapitalM(typed, n, unitOf(n.rest)); !checked) {
        return std::move(checked).refusal();
    }
    if (n.negative && leadingNumber(number) != 0.0) {
        return refused(joined({quoted(typed), " is negative; ", words.expected}));
    }
    if (key.empty() || isOneOf(key, kFeetWords)) {
        return number;
    }
    if (const OtherUnit* unit = otherUnit(key)) {
        return plainFeet(n, *unit);
    }
    return refused(joined(
        {quoted(typed), ": ", quoted(n.restTyped), " after the number is not a unit of length; ", words.expected}));
}

Result<std::string> readHeightInFull(std::string_view typed) {
    static constexpr std::string_view kExpected = "type the height in feet above mean sea level, such as 1500";
    const PlainText text(typed);
    const NumberText n = scanNumber(text);
    if (!n.found && unitKey(n.rest).starts_with("fl")) {
        return refused(joined({quoted(typed), " is a flight level, not a height in feet; ", kExpected}));
    }
    if (Result<void> checked = checkNumber(typed, n, "height", kExpected); !checked) {
        return std::move(checked).refusal();
    }
    std::string key = unitKey(n.rest);
    dropPrefix(key, kFeetWords);
    if (key.empty() || isOneOf(key, kSeaLevelWords)) {
        return plainNumber(n);
    }
    if (Result<void> checked = checkNoLoneCapitalM(typed, n, withoutSeaLevel(unitOf(n.rest))); !checked) {
        return std::move(checked).refusal();
    }
    if (isOneOf(key, kGroundWords) || key.ends_with("agl") || key.ends_with("aal")) {
        return refused(joined(
            {quoted(typed), " is a height above the ground; the file takes feet above mean sea level: ", kExpected}));
    }
    if (const OtherUnit* unit = otherUnit(withoutSeaLevel(key))) {
        return plainFeet(n, *unit);
    }
    return refused(
        joined({quoted(typed), ": ", quoted(n.restTyped), " after the number is not part of a height; ", kExpected}));
}

}  // namespace

Result<std::string> readHeadingText(std::string_view typed) {
    return isDigitsWithOptionalDecimals(typed, true) ? std::string(typed) : readHeadingInFull(typed);
}

Result<std::string> readLengthText(std::string_view typed) {
    return isDigitsWithOptionalDecimals(typed, false) ? std::string(typed) : readLengthInFull(typed, kLengthWords);
}

Result<std::string> readWidthText(std::string_view typed) {
    return isDigitsWithOptionalDecimals(typed, false) ? std::string(typed) : readLengthInFull(typed, kWidthWords);
}

Result<std::string> readHeightText(std::string_view typed) {
    return isDigitsWithOptionalDecimals(typed, true) ? std::string(typed) : readHeightInFull(typed);
}

}  // namespace vantorel
