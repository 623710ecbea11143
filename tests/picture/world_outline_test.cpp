// SPDX-License-Identifier: GPL-3.0-or-later
// Where on earth: the country or the sea that holds a point, in the outline's own names, and
// "near" where the outline is too coarse to tell.

#include "picture/world_outline.h"

#include <gtest/gtest.h>

namespace {

using vantorel::picture::LonLat;
using vantorel::picture::placeWords;
using vantorel::picture::worldCountries;

// Looks up sample points and compares the whole phrase returned, then checks that the outline data
// behind such phrases is well formed: a fixed number of countries, each named and made of closed
// rings.
TEST(WorldOutline, PlacesInWords) {
    struct Row {
        const char* name;
        double lat, lon;
        const char* words;
    };
    // The rows cover the cases that change the wording: inside one country, near a coast, near a
    // border of two or three countries, and open sea. The poles and both sides of the 180th
    // meridian are here because longitude jumps or loses its meaning there.
    const Row rows[] = {
        {"the sample line's centre", 42.11955, -76.90177, "in the United States of America"},
        {"the same with the minus forgotten", 42.11955, 76.90177, "in Kyrgyzstan"},
        {"Sydney, on the coast", -33.8688, 151.2093, "near the coast of Australia"},
        {"inland Australia", -25.0, 134.0, "in Australia"},
        {"the middle of the Atlantic", 30.0, -40.0, "at sea"},
        {"across the 180th meridian, at sea", -10.0, 180.0, "at sea"},
        {"the 180th meridian through Fiji", -16.6, 180.0, "near the coast of Fiji"},
        {"east of the 180th meridian in Russia", 67.5, -178.0, "in Russia"},
        {"west of it in Russia", 66.5, 172.0, "in Russia"},
        {"the north pole", 90.0, 0.0, "at sea"},
        {"the south pole", -90.0, 0.0, "in Antarctica"},
        {"the border of Kazakhstan and Kyrgyzstan", 42.85, 74.6, "near the border of Kazakhstan and Kyrgyzstan"},
        {"Lake Constance", 47.6, 9.4, "near Austria, Germany and Switzerland"},
    };
    for (const Row& row : rows) {
        // Rows give latitude first, but LonLat takes longitude first, so the two are swapped here.
        EXPECT_EQ(placeWords(LonLat{row.lon, row.lat}), row.words) << row.name;
    }
}

TEST(WorldOutline, HoldsTheCountriesWithTheirNames) {
    const auto& countries = worldCountries();
    EXPECT_EQ(countries.size(), 177U);
    for (const auto& country : countries) {
        EXPECT_FALSE(country.name.empty());
        EXPECT_FALSE(country.rings.empty()) << country.name;
        for (const auto& ring : country.rings) {
            // A closed ring repeats its first position at the end, so a triangle already needs 4.
            // This must be an ASSERT: front() and back() below are undefined on an empty ring.
            ASSERT_GE(ring.size(), 4U) << country.name;
            EXPECT_DOUBLE_EQ(ring.front().lon, ring.back().lon) << country.name;
            EXPECT_DOUBLE_EQ(ring.front().lat, ring.back().lat) << country.name;
        }
    }
}

}  // namespace
