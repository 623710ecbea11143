// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The world's countries at 1:110 million as the build takes them from world-atlas' TopoJSON
// (cmake/world_outline.cmake writes the definitions): read through picture/world_outline.h.

#include <cstdint>
#include <span>

namespace vantorel::picture::world_data {

// Longitude = x * scale[0] + translate[0], latitude = y * scale[1] + translate[1], degrees.
struct Transform {
    double scale[2];
    double translate[2];
};
extern const Transform kTransform;

// The arcs' points as x, y pairs; arc i is points arcStarts()[i] to arcStarts()[i + 1] - 1,
// each after its first the difference from the one before.
std::span<const std::int32_t> arcPoints();
std::span<const std::uint32_t> arcStarts();

// Ring r is the arcs ringArcs()[ringStarts()[r]] to before ringArcs()[ringStarts()[r + 1]],
// in order; an index i >= 0 is arc i, ~i is arc i backwards.
std::span<const std::int32_t> ringArcs();
std::span<const std::uint32_t> ringStarts();

// A country: its name as the data gives it, and its rings firstRing to before endRing.
struct CountryRings {
    const char* name;
    std::uint32_t firstRing;
    std::uint32_t endRing;
};
std::span<const CountryRings> countries();

}  // namespace vantorel::picture::world_data
