// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The formats an export writes, in one table: each row names a kind of file (its command-line
// name, its file type and extensions in a save dialog, its description in the help) and the
// builder that makes its bytes from the field texts and the answers. The command line's
// --format and its help, the window's Export As and the check of the manual page all take their
// lists from here, so adding a format is adding a row. Standard library only.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/airspace_file.h"
#include "geodesy/result.h"

namespace vantorel {

enum class ExportFormat { KeywordFile, OpenAir, GeoJson, Kml, Gpx, Cup, Svg, Png };

// One kind of file. OpenAir has two rows: the ring, and the corridor that strict readers need,
// which the save dialog offers as a file type of its own and the command line as --corridor.
struct FormatRow {
    ExportFormat format;
    std::string_view name;      // the command line's --format name: "tnp"
    bool corridor;              // OpenAir written as a corridor of a width the user gives
    std::string_view fileType;  // the save dialog's name for it: "Airspace keyword file"
    // The extensions, without the dot; the first is added to a name that has none.
    std::array<std::string_view, 2> extensions;
    // For --help: the option as it stands in the help ("--format tnp", "--corridor FEET") and
    // its description, lines of at most 76 characters separated by "\n".
    std::string_view helpOption;
    std::string_view help;
    // The file's bytes, or why it cannot be written; none for the pictures, which the picture
    // library draws from the solved line (they need fonts and a painter).
    Result<std::string> (*build)(const AirspaceFields& fields, const Heights& heights, const ExportOptions& options);

    [[nodiscard]] bool isPicture() const { return build == nullptr; }
    // "KML (*.kml)", "OpenAir (*.air *.txt)": the save dialog's filter.
    [[nodiscard]] std::string dialogFilter() const;
};

// Every row, in the order the save dialog lists them: the keyword file first.
std::span<const FormatRow> formatRows();

// The row of a command-line name ("tnp", "openair", ...); the OpenAir ring for "openair".
const FormatRow* formatNamed(std::string_view name);

// The row of a format (its first: the ring for OpenAir).
const FormatRow& formatRow(ExportFormat format);

// The command-line names joined, each once: "tnp|openair|...|png" with "|", or "tnp, openair,
// ... or png" with ", " and a last " or ".
std::string formatNames(std::string_view between, std::string_view last);

// The pictures draw the line and need no heights; every other format is an airspace file.
bool isPictureFormat(ExportFormat format);

// The keyword file and OpenAir are 8-bit (ISO 8859-1) text: a line's name in them is read with
// readLineName's latin1Only; every other format is UTF-8.
bool holdsLatin1Only(ExportFormat format);

// The bytes of an airspace file in that format (not a picture), as its row builds them, the
// line named and shaped as the options say: a corridor for another format than OpenAir, or a
// picture format, is refused.
Result<std::string> buildAirspaceExport(ExportFormat format, const AirspaceFields& fields, const Heights& heights,
                                        const ExportOptions& options = {});

// A corridor width as typed: a length in feet as the length field is read ("100", "100 ft"),
// or refused with the length reader's reason ("\"1,000\" uses digit grouping; type 1000").
// Whether it is a width the corridor takes is isCorridorWidth's to say.
Result<double> readCorridorWidthFeet(std::string_view typed);

// More than 0 and at most kMaxCorridorWidthFt feet.
bool isCorridorWidth(double feet);

}  // namespace vantorel
