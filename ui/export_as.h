// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "export/formats.h"

namespace vantorel {

// The file types of Export As's save dialog: the rows of the format table this build writes,
// in the table's order (the keyword file first). The Windows build writes no SVG.
std::span<const FormatRow* const> saveChoices();

// A row's filter as the dialog shows it: "KML (*.kml)".
QString dialogFilter(const FormatRow& row);

// The extensions a row's filter lists, without the dot, the first added to a name that has
// none: {"air", "txt"} for OpenAir.
QStringList filterExtensions(const FormatRow& row);

// What a file name and the filter chosen with it mean. A name whose extension the chosen
// filter lists keeps that filter's row (a corridor stays a corridor as "line.air"); one whose
// extension names exactly one format (.air, .geojson, .kml, .gpx, .cup, .svg, .png) is written
// in that format whatever the filter; any other name (none, ".txt" under a filter without it,
// an extension of no format) in the chosen filter's format. An unknown filter counts as the
// first.
const FormatRow& saveChoiceFor(const QString& fileName, const QString& chosenFilter);

}  // namespace vantorel
