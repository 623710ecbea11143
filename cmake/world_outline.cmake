# SPDX-License-Identifier: GPL-3.0-or-later
# Turns world-atlas' TopoJSON of the countries (third_party/world-atlas/countries-110m.json)
# into a C++ source of plain arrays: the transform, the arcs' quantized points (each point
# after an arc's first is the difference from the one before, as TopoJSON keeps them), each
# country's rings as lists of arcs (~i: arc i backwards) and the countries' names.
#
#   cmake -DINPUT=countries-110m.json -DOUTPUT=world_outline_data.cpp -P world_outline.cmake
#
# The file's structure is read with CMake's own JSON reader; the long lists of numbers are
# taken with regular expressions from the texts it gives, so that the whole file takes well
# under a second.
cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" json)
string(JSON transform GET "${json}" transform)
string(JSON scale_x GET "${transform}" scale 0)
string(JSON scale_y GET "${transform}" scale 1)
string(JSON translate_x GET "${transform}" translate 0)
string(JSON translate_y GET "${transform}" translate 1)

# The arcs: [[[x, y], [dx, dy], ...], ...].
string(JSON arcs GET "${json}" arcs)
string(REGEX REPLACE "[ \t\r\n]" "" arcs "${arcs}")
string(REGEX REPLACE "^\\[\\[\\[" "" arcs "${arcs}")
string(REGEX REPLACE "\\]\\]\\]$" "" arcs "${arcs}")
string(REPLACE "]],[[" ";" arcs "${arcs}")
set(points "")
set(starts "0")
set(count 0)
foreach(arc IN LISTS arcs)
    string(REPLACE "],[" "," arc "${arc}")
    string(REGEX MATCHALL "," commas "${arc}")
    list(LENGTH commas n)
    math(EXPR count "${count} + (${n} + 1) / 2")
    string(APPEND points "    ${arc},\n")
    string(APPEND starts ", ${count}")
endforeach()

# The countries: each geometry's innermost lists of arc indices are its rings, for a Polygon
# and a MultiPolygon alike.
string(JSON geometries GET "${json}" objects countries geometries)
string(JSON country_count LENGTH "${geometries}")
math(EXPR last "${country_count} - 1")
set(ring_arcs "")
set(ring_starts "0")
set(ring_count 0)
set(arc_count 0)
set(countries "")
foreach(i RANGE ${last})
    string(JSON geometry GET "${geometries}" ${i})
    string(JSON name GET "${geometry}" properties name)
    string(JSON rings ERROR_VARIABLE no_arcs GET "${geometry}" arcs)
    if(no_arcs)
        set(rings "")
    endif()
    string(REGEX REPLACE "[ \t\r\n]" "" rings "${rings}")
    string(REGEX MATCHALL "\\[-?[0-9]+(,-?[0-9]+)*\\]" rings "${rings}")
    set(first_ring ${ring_count})
    foreach(ring IN LISTS rings)
        string(REGEX REPLACE "[][]" "" ring "${ring}")
        string(REGEX MATCHALL "," commas "${ring}")
        list(LENGTH commas n)
        math(EXPR arc_count "${arc_count} + ${n} + 1")
        math(EXPR ring_count "${ring_count} + 1")
        string(APPEND ring_arcs "    ${ring},\n")
        string(APPEND ring_starts ", ${arc_count}")
    endforeach()
    string(REPLACE "\\" "\\\\" name "${name}")
    string(REPLACE "\"" "\\\"" name "${name}")
    string(APPEND countries "    {\"${name}\", ${first_ring}, ${ring_count}},\n")
endforeach()

file(WRITE "${OUTPUT}.new" "// Made by cmake/world_outline.cmake from third_party/world-atlas/countries-110m.json
// (Natural Earth's 1:110m countries, public domain, through npm's world-atlas 2.0.2, ISC licence).
// Do not edit: the build makes it again.
#include \"picture/world_outline_data.h\"

namespace vantorel::picture::world_data {

namespace {

constexpr std::int32_t kArcPoints[] = {
${points}};
constexpr std::uint32_t kArcStarts[] = {${starts}};
constexpr std::int32_t kRingArcs[] = {
${ring_arcs}};
constexpr std::uint32_t kRingStarts[] = {${ring_starts}};
constexpr CountryRings kCountries[] = {
${countries}};

}  // namespace

const Transform kTransform{{${scale_x}, ${scale_y}}, {${translate_x}, ${translate_y}}};

std::span<const std::int32_t> arcPoints() { return kArcPoints; }
std::span<const std::uint32_t> arcStarts() { return kArcStarts; }
std::span<const std::int32_t> ringArcs() { return kRingArcs; }
std::span<const std::uint32_t> ringStarts() { return kRingStarts; }
std::span<const CountryRings> countries() { return kCountries; }

}  // namespace vantorel::picture::world_data
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
