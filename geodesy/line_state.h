// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vantorel {

// A position on the sphere, radians, 64-bit; north and east positive.
struct GeoPoint {
    double lat = 0.0;  // radians
    double lon = 0.0;  // radians
};

// The record through which one Calculate shares values between its steps. The window owns
// one for its lifetime; the command line makes a fresh one per line. Every field starts at
// zero; Pi is set once at start-up.
struct LineState {
    double Pi = 0.0;
    GeoPoint Pivot;               // the point RotateLine turns about
    GeoPoint RotatedPoint;        // the result of the last RotateLine
    GeoPoint ArmPoint;            // the point RotateLine turns about Pivot
    double DmsDegrees = 0.0;      // whole degrees of the last SetDMS split (a whole number)
    std::int16_t DmsMinutes = 0;  // whole minutes of the last split
    float DmsSeconds = 0.0F;      // seconds of the last split, 32-bit on purpose
};

}  // namespace vantorel
