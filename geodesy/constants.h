// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vantorel {

// The value of pi used in every conversion and formula: the 64-bit float nearest the
// 15-digit literal, deliberately not the library's more exact constant. Results such as
// ARCCOS(-1) == Pi depend on this exact value.
inline constexpr double kPi = 3.14159265358979;

// The earth is a sphere on which one degree of arc measures 111.195 km.
inline constexpr double kKmPerDegree = 111.195;
inline constexpr double kFeetPerKm = 3280.8;
inline constexpr double kFeetPerStatuteMile = 5280.0;
inline constexpr double kMetresPerKm = 1000.0;

inline constexpr double kDegreesPerHalfTurn = 180.0;
inline constexpr double kMinutesPerDegree = 60.0;
inline constexpr double kSecondsPerMinute = 60.0;
inline constexpr double kSecondsPerDegree = 3600.0;
// The same in whole units, for texts counted in whole seconds or thousandths of a minute.
inline constexpr std::int64_t kWholeMinutesPerDegree = 60;
inline constexpr std::int64_t kWholeSecondsPerMinute = 60;
inline constexpr std::int64_t kWholeSecondsPerDegree = 3600;
inline constexpr std::int64_t kThousandthsOfMinutePerDegree = 60000;

}  // namespace vantorel
