// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantorel {

// Arc cosine through the arctangent, radians in [0, pi]. A cosine that rounding carried
// just past +-1 (magnitude below 1.5) is snapped to +-1. For a magnitude of 1.5 or more
// (no angle exists) the result is NaN, which callers must check.
double ARCCOS(double cosa, double pi);

// Arc sine through the arctangent, radians in [-pi/2, pi/2]; exactly +-1 gives +-pi/2.
// Beyond +-1 the result is NaN, which callers must check.
double ARCSIN(double sina, double pi);

// Great-circle distance in kilometres (64-bit) between two points given in radians as
// 32-bit floats (the narrowing is part of the measurement). Points whose cosine of
// separation exceeds 0.99999999999999 (about 0.9 m) are 0 apart.
double distance(float la1, float lo1, float la2, float lo2, double pi);

// The same distance from the parts of its formula: the cosines and sines of the two
// latitudes and the cosine of the longitude difference (lo2 - lo1), each of the 32-bit
// values widened. To measure several points against one, each part is taken once.
double distanceOfParts(double cosLat1, double sinLat1, double cosLat2, double sinLat2, double cosDlon, double pi);

// A longitude, or a difference of two, in radians (64-bit) brought by whole turns into -pi
// to pi, both included, so that a point past the 180th meridian is named the way a map names
// it and a difference across it is the short way round. An angle already within -pi to pi is
// returned unchanged, bit for bit: a point on the meridian keeps its side, E or W.
double longitudeWithinHalfTurn(double lon, double pi);

}  // namespace vantorel
