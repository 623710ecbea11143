// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "export/formats.h"

namespace vantorel {

// One choice of Export As's save dialog: a format, the filter that offers it, and whether
// OpenAir is written as a corridor.
struct SaveChoice {
    ExportFormat format;
    bool corridor;
    const char* filter;  // "KML (*.kml)": the dialog's text, with the extensions it lists
};

// The nine choices in the dialog's order, the keyword file first.
std::span<const SaveChoice> saveChoices();

// The extensions a choice's filter lists, without the dot, the first added to a name that
// has none: {"air", "txt"} for OpenAir.
QStringList filterExtensions(const SaveChoice& choice);

// What a file name and the filter chosen with it mean. A name whose extension the chosen
// filter lists keeps that filter's format (a corridor stays a corridor as "line.air"); one
// whose extension names exactly one format (.air, .geojson, .kml, .gpx, .cup, .svg, .png)
// is written in that format whatever the filter; any other name (none, ".txt" under a
// filter without it, an extension of no format) in the chosen filter's format. An unknown
// filter counts as the first.
const SaveChoice& saveChoiceFor(const QString& fileName, const QString& chosenFilter);

}  // namespace vantorel
