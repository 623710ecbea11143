// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a well-formed coordinate text looks like, checked independently of the writers.

#include <cstdio>
#include <string>
#include <string_view>

namespace vantorel::fuzz {

enum class Axis { Lat, Lon };

struct AxisForm {
    std::size_t degreeWidth;
    char positiveLetter;
    char negativeLetter;
};

inline AxisForm formOf(Axis axis) { return axis == Axis::Lat ? AxisForm{2, 'N', 'S'} : AxisForm{3, 'E', 'W'}; }

inline bool allDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

inline int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// "dd:mm.fffH" (latitude) or "ddd:mm.fffH" (longitude), minutes 00 to 59, H a hemisphere
// letter of the axis.
inline bool isDecimalMinuteText(std::string_view t, Axis axis) {
    const AxisForm f = formOf(axis);
    const std::size_t w = f.degreeWidth;
    return t.size() == w + 8 && allDigits(t.substr(0, w)) && t[w] == ':' && allDigits(t.substr(w + 1, 2)) &&
           twoDigits(t.substr(w + 1, 2)) <= 59 && t[w + 3] == '.' && allDigits(t.substr(w + 4, 3)) &&
           (t.back() == f.positiveLetter || t.back() == f.negativeLetter);
}

// "Hddmmss" (latitude) or "Hdddmmss" (longitude), minutes and seconds 00 to 59.
inline bool isWholeSecondText(std::string_view t, Axis axis) {
    const AxisForm f = formOf(axis);
    const std::size_t w = f.degreeWidth;
    return t.size() == w + 5 && (t[0] == f.positiveLetter || t[0] == f.negativeLetter) && allDigits(t.substr(1)) &&
           twoDigits(t.substr(w + 1, 2)) <= 59 && twoDigits(t.substr(w + 3, 2)) <= 59;
}

// The signed position in arc-seconds that a well-formed whole-second text names.
inline double wholeSecondTextSeconds(std::string_view t, Axis axis) {
    const AxisForm f = formOf(axis);
    const std::size_t w = f.degreeWidth;
    double degrees = 0;
    for (std::size_t k = 1; k <= w; ++k) {
        degrees = degrees * 10 + (t[k] - '0');
    }
    const double seconds = degrees * 3600 + twoDigits(t.substr(w + 1, 2)) * 60 + twoDigits(t.substr(w + 3, 2));
    return t[0] == f.negativeLetter ? -seconds : seconds;
}

// A double shown exactly, for reading a finding.
inline std::string describe(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g (%a)", v, v);
    return buf;
}

}  // namespace vantorel::fuzz
