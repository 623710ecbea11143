// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/report_text.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/joined.h"
#include "export/number_text.h"

namespace vantorel::flight {

std::string decimalText(double value, int decimals) {
    std::string out = fixedText(value, decimals);
    // A small negative value can round to nothing but zeros: -0.04 at one decimal gives "-0.0",
    // which loses its minus here, while "-0.1" holds a 1 and keeps it.
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

std::string groupedFeet(double feet) {
    // The sign is taken from the rounded number, so -0.4 becomes "0", not "-0"; halves round away
    // from zero.
    const auto whole = static_cast<long long>(std::llround(feet));
    std::string digits = std::to_string(std::llabs(whole));
    // Working from the right keeps the positions still to come valid: "1234567" becomes
    // "1234,567", then "1,234,567". Stopping at 3 avoids a leading comma.
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return (whole < 0 ? "-" : "") + digits;
}

std::string crossingSentence(const Crossing& c) {
    constexpr std::int64_t kCentisecondsPerDay = kSecondsPerDay * 100;
    // Integer division drops the part day, so a day and a half gives "(day +1)".
    const std::string dayNote = c.centiseconds >= kCentisecondsPerDay
                                    ? " (day +" + std::to_string(c.centiseconds / kCentisecondsPerDay) + ")"
                                    : "";
    const std::string_view direction = directionName(c.direction);
    // The sign of alongFt only picks the endpoint, and zero counts toward endpoint 2: -120 reads
    // "120 ft from the centre toward endpoint 1". An empty direction drops its comma and suffix
    // too.
    return joined({centisecondText(c.centiseconds),
                   " UTC",
                   dayNote,
                   direction.empty() ? "" : ", ",
                   direction,
                   direction.empty() ? "" : " the direction",
                   ", course ",
                   decimalText(c.courseDeg, 0),
                   ", height ",
                   c.heightFt ? groupedFeet(*c.heightFt) + " ft" : "unknown",
                   c.window == Window::None ? "" : " (" + std::string(windowName(c.window)) + ")",
                   ", ",
                   groupedFeet(std::abs(c.alongFt)),
                   " ft from the centre toward endpoint ",
                   c.alongFt >= 0 ? "2" : "1",
                   ", ",
                   groupedFeet(c.endMarginFt),
                   " ft inside the nearer end; fixes ",
                   clockText(c.fixBefore),
                   "-",
                   clockText(c.fixAfter),
                   " (",
                   std::to_string(c.fixAfter - c.fixBefore),
                   " s apart)"});
}

std::string closestApproachText(const ClosestApproach& closest) {
    // The distance is rounded and grouped as in crossingSentence, so 1234.4 reads "1,234 ft".
    return joined({"closest approach ", groupedFeet(closest.distanceFt), " ft ", closest.bearingWord,
                   " of the centre at ", clockText(closest.time)});
}

}  // namespace vantorel::flight
