#pragma once

#include <QByteArray>
#include <QString>

#include "export/airspace_file.h"

namespace vantorel {

// The solved line as an OpenAir airspace: the two whole-second points as a ring closed back
// to endpoint 1 (readers that need three points then load it as a line), heights with
// explicit units, and comment lines with the centre, endpoints, length and bearing.
// Latin-1 text, CR LF line ends. Expects the fields of a successful Calculate.
FileBytes buildOpenAir(const AirspaceFields& fields, const Heights& heights);

// The solved line as GeoJSON (RFC 7946, decimal degrees, longitude first): a
// FeatureCollection with the line through the two whole-second points and the centre and the
// two computed endpoints as points; heights, length and heading are properties. UTF-8.
FileBytes buildGeoJson(const AirspaceFields& fields, const Heights& heights);

}  // namespace vantorel
