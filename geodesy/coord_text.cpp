// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/coord_text.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/digits.h"
#include "core/utf8.h"
#include "geodesy/constants.h"
#include "geodesy/leading_number.h"

namespace vantorel {

namespace {

// Byte offset of the character with the given 0-based index, or text.size() past the end.
std::size_t byteOffsetOfChar(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < text.size(); ++n) {
        pos += utf8CharLength(text, pos);
    }
    return pos;
}

// `count` characters starting at the 0-based character `first`, shorter near the end.
std::string_view charSlice(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t begin = byteOffsetOfChar(text, first);
    const std::string_view rest = text.substr(begin);
    return rest.substr(0, byteOffsetOfChar(rest, count));
}

struct TextLayout {
    std::size_t degreeChars;   // characters of whole degrees at the start
    std::size_t minutesFirst;  // 0-based character where the 6-character minutes slice begins
    char negativeLetter;       // last character that makes the value negative
};

constexpr TextLayout kLatitudeLayout{2, 3, 'S'};
constexpr TextLayout kLongitudeLayout{3, 4, 'W'};
constexpr std::size_t kMinutesChars = 6;

// The fixed-width decimal-minute text read by the leading-number rule, from the character
// slices of the layout.
double readFixedWidthCoordinate(std::string_view text, const TextLayout& layout, double pi) {
    if (text.empty()) {
        return kEmptyCoordinate;
    }
    const double sign = text.back() == layout.negativeLetter ? -1.0 : 1.0;
    const double degrees = leadingNumber(charSlice(text, 0, layout.degreeChars));
    const double minutes = leadingNumber(charSlice(text, layout.minutesFirst, kMinutesChars));
    // Each step is one 64-bit operation in this order; the last bits depend on it.
    return (((degrees + minutes / kMinutesPerDegree) * sign) * pi) / kDegreesPerHalfTurn;
}

struct Split {
    bool negative;
    double degrees;        // whole degrees, 64-bit
    std::int16_t minutes;  // whole minutes
    float seconds;         // 32-bit on purpose: the carries and roundings depend on it
};

// The 32-bit float nearest 59.97 seconds: from here the fraction of a minute, rounded to
// three decimals, reads as a whole minute, so the minute carries.
constexpr float kMinuteCarrySeconds = 59.97F;
// The seconds of a minute, as the 32-bit seconds count them.
constexpr auto kFloatSecondsPerMinute = static_cast<float>(kSecondsPerMinute);

std::optional<Split> splitAngle(double radians, double pi) {
    if (!std::isfinite(radians)) {
        return std::nullopt;
    }
    Split split{};
    split.negative = radians < 0.0;
    const double deg = std::fabs((radians * kDegreesPerHalfTurn) / pi);
    if (!std::isfinite(deg) || deg >= 1.0e6) {
        return std::nullopt;  // far wider than any degree field
    }
    split.degrees = std::floor(deg);
    const double minutesAndFraction = (deg - split.degrees) * kMinutesPerDegree;
    split.minutes = static_cast<std::int16_t>(std::floor(minutesAndFraction));
    split.seconds = static_cast<float>((minutesAndFraction - split.minutes) * kSecondsPerMinute);
    if (split.seconds >= kMinuteCarrySeconds) {
        split.minutes = static_cast<std::int16_t>(split.minutes + 1);
        split.seconds = split.seconds - kFloatSecondsPerMinute;
    }
    if (split.minutes == kWholeMinutesPerDegree) {
        split.degrees += 1.0;
        split.minutes = 0;
    }
    return split;
}

// Room for the longest text of either writer: "ddd:mm.mmmW" and "W0000000". Each number
// written fits its width (the degrees are tested against the field's limit, the minutes and
// seconds are under 60, the thousandths under 1000), so writeDigits writes exactly that many.
using TextBuffer = std::array<char, 16>;

struct WriterForm {
    std::size_t degreeWidth;
    double degreeLimit;  // whole degrees must stay below this to fit the field
    char positiveLetter;
    char negativeLetter;
};

constexpr WriterForm kLatitudeForm{2, 100.0, 'N', 'S'};
constexpr WriterForm kLongitudeForm{3, 1000.0, 'E', 'W'};

std::optional<std::string> writeDecimalMinutes(double radians, const WriterForm& form, double pi) {
    const std::optional<Split> split = splitAngle(radians, pi);
    if (!split || split->degrees >= form.degreeLimit) {
        return std::nullopt;
    }
    // The fraction of a minute as a 32-bit float, written as three decimals with an exact
    // half going away from zero. Its product with 1000 is exact in 64 bits.
    const float fraction = static_cast<float>(static_cast<double>(split->seconds) / kSecondsPerMinute);
    const auto thousandths = static_cast<unsigned>(std::round(std::fabs(static_cast<double>(fraction)) * 1000.0));
    TextBuffer text;
    char* end = writeDigits(text.data(), static_cast<unsigned>(split->degrees), form.degreeWidth);
    *end++ = ':';
    end = writeDigits(end, static_cast<unsigned>(split->minutes), 2);
    *end++ = '.';
    end = writeDigits(end, thousandths, 3);
    *end++ = split->negative ? form.negativeLetter : form.positiveLetter;
    return std::string(text.data(), end);
}

std::optional<std::string> writeWholeSeconds(double radians, const WriterForm& form, double pi) {
    std::optional<Split> split = splitAngle(radians, pi);
    if (!split) {
        return std::nullopt;
    }
    auto seconds = static_cast<unsigned>(std::round(std::fabs(static_cast<double>(split->seconds))));
    if (seconds == kWholeSecondsPerMinute) {
        // Seconds from 59.5 up to the minute carry round to 60: carry them on so the text
        // names a real position instead of a sixtieth second.
        seconds = 0;
        split->minutes = static_cast<std::int16_t>(split->minutes + 1);
        if (split->minutes == kWholeMinutesPerDegree) {
            split->minutes = 0;
            split->degrees += 1.0;
        }
    }
    if (split->degrees >= form.degreeLimit) {
        return std::nullopt;
    }
    TextBuffer text;
    char* end = text.data();
    *end++ = split->negative ? form.negativeLetter : form.positiveLetter;
    end = writeDigits(end, static_cast<unsigned>(split->degrees), form.degreeWidth);
    end = writeDigits(end, static_cast<unsigned>(split->minutes), 2);
    end = writeDigits(end, seconds, 2);
    return std::string(text.data(), end);
}

std::optional<WholeSecondAngle> readWholeSeconds(std::string_view text, const WriterForm& form) {
    const std::size_t w = form.degreeWidth;
    if (text.size() != 1 + w + 4 || (text.front() != form.positiveLetter && text.front() != form.negativeLetter)) {
        return std::nullopt;
    }
    const auto degrees = digitsAt(text, 1, w);
    const auto minutes = digitsAt(text, 1 + w, 2);
    const auto seconds = digitsAt(text, 3 + w, 2);
    if (!degrees || !minutes || !seconds || *minutes >= kWholeMinutesPerDegree || *seconds >= kWholeSecondsPerMinute) {
        return std::nullopt;
    }
    return WholeSecondAngle{text.front() == form.negativeLetter,
                            (*degrees * kWholeMinutesPerDegree + *minutes) * kWholeSecondsPerMinute + *seconds};
}

}  // namespace

double datlattorad(std::string_view inlat, double pi) { return readFixedWidthCoordinate(inlat, kLatitudeLayout, pi); }

double datlontorad(std::string_view inlat, double pi) { return readFixedWidthCoordinate(inlat, kLongitudeLayout, pi); }

std::optional<std::string> radlattodec(double inlat, double pi) {
    return writeDecimalMinutes(inlat, kLatitudeForm, pi);
}

std::optional<std::string> radlontodec(double inlon, double pi) {
    return writeDecimalMinutes(inlon, kLongitudeForm, pi);
}

std::optional<std::string> radlattosec(double inlat, double pi) { return writeWholeSeconds(inlat, kLatitudeForm, pi); }

std::optional<std::string> radlontosec(double inlon, double pi) { return writeWholeSeconds(inlon, kLongitudeForm, pi); }

std::optional<WholeSecondAngle> readWholeSecondLat(std::string_view text) {
    return readWholeSeconds(text, kLatitudeForm);
}

std::optional<WholeSecondAngle> readWholeSecondLon(std::string_view text) {
    return readWholeSeconds(text, kLongitudeForm);
}

}  // namespace vantorel
