// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/world_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include "geodesy/constants.h"
#include "geodesy/math_functions.h"
#include "picture/world_outline_data.h"

namespace vantorel::picture {

namespace {

namespace data = world_data;

// The names that take "the" in a sentence.
constexpr std::array<std::string_view, 14> kNamesWithThe = {"Bahamas",
                                                            "Central African Rep.",
                                                            "Congo",
                                                            "Dem. Rep. Congo",
                                                            "Dominican Rep.",
                                                            "Falkland Is.",
                                                            "Fr. S. Antarctic Lands",
                                                            "Gambia",
                                                            "Netherlands",
                                                            "Philippines",
                                                            "Solomon Is.",
                                                            "United Arab Emirates",
                                                            "United Kingdom",
                                                            "United States of America"};

std::string withArticle(std::string_view name) {
    const bool the = std::find(kNamesWithThe.begin(), kNamesWithThe.end(), name) != kNamesWithThe.end();
    return (the ? "the " : "") + std::string(name);
}

// The outline decoded: each arc's points in degrees, and the countries on each side of it (one
// for a coast, two for a border).
struct Outline {
    std::vector<std::vector<LonLat>> arcs;
    std::vector<std::vector<std::size_t>> arcCountries;
    std::vector<OutlineCountry> countries;
    // The southern edge of the data: Antarctica is cut off there, so that edge is no coast.
    double southernmostLat = -90.0;
};

Outline decode() {
    Outline outline;
    const auto points = data::arcPoints();
    const auto starts = data::arcStarts();
    outline.southernmostLat = data::kTransform.translate[1];
    for (std::size_t arc = 0; arc + 1 < starts.size(); ++arc) {
        std::vector<LonLat> decoded;
        std::int64_t x = 0;
        std::int64_t y = 0;
        for (std::uint32_t p = starts[arc]; p < starts[arc + 1]; ++p) {
            x += points[2 * p];
            y += points[2 * p + 1];
            decoded.push_back({static_cast<double>(x) * data::kTransform.scale[0] + data::kTransform.translate[0],
                               static_cast<double>(y) * data::kTransform.scale[1] + data::kTransform.translate[1]});
        }
        outline.arcs.push_back(std::move(decoded));
    }
    outline.arcCountries.resize(outline.arcs.size());
    const auto ringArcs = data::ringArcs();
    const auto ringStarts = data::ringStarts();
    for (const data::CountryRings& country : data::countries()) {
        OutlineCountry decoded{country.name, {}};
        for (std::uint32_t ring = country.firstRing; ring < country.endRing; ++ring) {
            std::vector<LonLat> points;
            for (std::uint32_t a = ringStarts[ring]; a < ringStarts[ring + 1]; ++a) {
                const bool backwards = ringArcs[a] < 0;
                const auto arc = static_cast<std::size_t>(backwards ? ~ringArcs[a] : ringArcs[a]);
                std::vector<LonLat> arcPoints = outline.arcs[arc];
                if (backwards) {
                    std::reverse(arcPoints.begin(), arcPoints.end());
                }
                // Arcs that follow one another share their end points.
                points.insert(points.end(), arcPoints.begin() + (points.empty() ? 0 : 1), arcPoints.end());
                auto& sides = outline.arcCountries[arc];
                if (std::find(sides.begin(), sides.end(), outline.countries.size()) == sides.end()) {
                    sides.push_back(outline.countries.size());
                }
            }
            decoded.rings.push_back(std::move(points));
        }
        outline.countries.push_back(std::move(decoded));
    }
    return outline;
}

const Outline& outline() {
    static const Outline decoded = decode();
    return decoded;
}

double withinHalfTurn(double degrees) {
    return degrees > 180.0 ? degrees - 360.0 : degrees < -180.0 ? degrees + 360.0 : degrees;
}

// Whether a ring holds the point, the ring taken as plane lines of longitude and latitude: the
// number of its edges crossed going north is odd. The data cuts a ring that crosses the 180th
// meridian there, joining its two sides by an edge from one side of the plane to the other;
// such an edge lies on the meridian itself, which a ray going north never crosses, so it is
// left out.
bool ringHolds(const std::vector<LonLat>& ring, const LonLat& p) {
    bool inside = false;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const LonLat& a = ring[i - 1];
        const LonLat& b = ring[i];
        if (std::abs(b.lon - a.lon) > 180.0 || (a.lon > p.lon) == (b.lon > p.lon)) {
            continue;
        }
        if ((b.lat - a.lat) * (p.lon - a.lon) / (b.lon - a.lon) + a.lat > p.lat) {
            inside = !inside;
        }
    }
    return inside;
}

// An edge the data made by cutting the earth open, along the 180th meridian or its southern
// edge: no coast and no border.
bool isCut(const LonLat& a, const LonLat& b, double southernmostLat) {
    const bool onMeridian = std::abs(a.lon) >= 179.9999 && std::abs(b.lon) >= 179.9999;
    const bool onSouthernEdge = a.lat <= southernmostLat + 1e-9 && b.lat <= southernmostLat + 1e-9;
    return onMeridian || onSouthernEdge;
}

// Kilometres from the point to a segment, on a plane of degrees of latitude and of longitude
// shrunk by the point's cosine: close enough for telling whether it lies within the outline's
// resolution, where the outline's own error is tens of kilometres.
double kmToSegment(const LonLat& p, const LonLat& a, const LonLat& b) {
    const double shrink = math::cos(p.lat * kPi / kDegreesPerHalfTurn);
    const double ax = withinHalfTurn(a.lon - p.lon) * shrink;
    const double bx = ax + withinHalfTurn(b.lon - a.lon) * shrink;
    const double ay = a.lat - p.lat;
    const double by = b.lat - p.lat;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    const double ex = ax + t * dx;
    const double ey = ay + t * dy;
    return std::sqrt(ex * ex + ey * ey) * kKmPerDegree;
}

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

}  // namespace

const std::vector<OutlineCountry>& worldCountries() { return outline().countries; }

std::string placeWords(const LonLat& point) {
    const Outline& world = outline();
    // South of the data's edge is Antarctica's, cut off there.
    const LonLat inside{withinHalfTurn(point.lon), std::max(point.lat, world.southernmostLat + 1e-3)};
    std::set<std::string_view> near;
    bool coast = false;
    for (std::size_t arc = 0; arc < world.arcs.size(); ++arc) {
        const auto& points = world.arcs[arc];
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (isCut(points[i - 1], points[i], world.southernmostLat) ||
                kmToSegment(point, points[i - 1], points[i]) > kOutlineResolutionKm) {
                continue;
            }
            for (const std::size_t country : world.arcCountries[arc]) {
                near.insert(world.countries[country].name);
            }
            coast = coast || world.arcCountries[arc].size() == 1;
            break;
        }
    }
    if (near.empty()) {
        for (const OutlineCountry& country : world.countries) {
            const auto holds = [&](const std::vector<LonLat>& ring) { return ringHolds(ring, inside); };
            if (std::count_if(country.rings.begin(), country.rings.end(), holds) % 2 == 1) {
                return "in " + withArticle(country.name);
            }
        }
        return "at sea";
    }
    std::vector<std::string> names;
    for (const std::string_view name : near) {
        names.push_back(withArticle(name));
    }
    if (names.size() == 1 && coast) {
        return "near the coast of " + names.front();
    }
    if (names.size() == 2 && !coast) {
        return "near the border of " + listed(names);
    }
    if (coast) {
        names.emplace_back("the sea");
    }
    return "near " + listed(names);
}

std::string centrePlaceSentence(const LineResult& line) {
    const GeoPoint& centre = line.solution().Center;
    const double degrees = kDegreesPerHalfTurn / kPi;
    return "The centre lies " + placeWords({centre.lon * degrees, centre.lat * degrees}) + ".";
}

}  // namespace vantorel::picture
