// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The formats an export writes, in one table: each row names a kind of file (its command-line
// name, its file type and extensions in a save dialog, its MIME type, its description in the
// help), says what it can do (8-bit text, added into an existing file, a corridor), and points
// at its writer, which the format's own file (export/formats/) defines: its file of one line and
// its pieces of a contest's file. The command line's --format, --into and its help, the
// window's Export As and Add to Airspace File, the contest writer, the page and the check of the
// manual page all ask the row, so adding a format is adding a row and the file of its writer.
// Standard library only.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"
#include "export/airspace_file.h"

namespace vantorel {

enum class ExportFormat { KeywordFile, OpenAir, GeoJson, Kml, Gpx, Cup, Svg, Png };

struct FormatWriter;  // export/format_pieces.h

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
    std::string_view mimeType;  // a download's type: "application/vnd.google-earth.kml+xml"
    bool latin1Only;            // 8-bit (ISO 8859-1) text: a line's name in it is read so
    bool addsIntoFile;          // a line can be added into an existing file of it (--into)
    bool takesCorridor;         // the line can be written as a corridor (OpenAir)
    // The window's Export writes it, naming the file by the typed name with the first
    // extension always added ("do not include the .txt extension"); the page's download of it
    // is that command.
    std::string_view exportCommand;
    // The file's writing; none for the pictures, which the picture library draws from the
    // solved line (they need fonts and a painter).
    const FormatWriter* writer;

    [[nodiscard]] bool isPicture() const { return writer == nullptr; }
    // "KML (*.kml)", "OpenAir (*.air *.txt)": the save dialog's filter.
    [[nodiscard]] std::string dialogFilter() const;
};

// Every row, in the order the save dialog lists them: the keyword file first.
std::span<const FormatRow> formatRows();

// The row of a command-line name ("tnp", "openair", ...); the OpenAir ring for "openair".
const FormatRow* formatNamed(std::string_view name);

// The row of a format (its first: the ring for OpenAir), or a refusal for a value that names
// none of the rows (never another format's row in its place).
Result<const FormatRow*> formatRow(ExportFormat format);

// The command-line names joined, each once: "tnp|openair|...|png" with "|", or "tnp, openair,
// ... or png" with ", " and a last " or ".
std::string formatNames(std::string_view between, std::string_view last);

// The pictures draw the line and need no heights; every other format is an airspace file.
// False for a format with no row.
bool isPictureFormat(ExportFormat format);

// Whether the format is 8-bit (ISO 8859-1) text (its row's latin1Only): a line's name in it is
// read with readLineName's latin1Only; every other format is UTF-8. False for a format with no
// row.
bool holdsLatin1Only(ExportFormat format);

// Whether the format can be written as a corridor (its row's takesCorridor). False for a format
// with no row.
bool takesCorridor(ExportFormat format);

// The command-line names of the formats whose rows can be added into an existing file,
// joined as formatNames joins them: "tnp or openair".
std::string addableFormatNames(std::string_view between, std::string_view last);

// The bytes of an airspace file in that format (not a picture), as its row builds them, the
// line named and shaped as the options say: a corridor for another format than OpenAir, or a
// picture format, is refused.
Result<std::string> buildAirspaceExport(ExportFormat format, const LineTexts& fields, const Heights& heights,
                                        const ExportOptions& options = {});

// A corridor width as typed: a length in feet as the length field is read ("100", "100 ft"),
// or refused with the length reader's reason ("\"1,000\" uses digit grouping; type 1000").
// Whether it is a width the corridor takes is isCorridorWidth's to say.
Result<double> readCorridorWidthFeet(std::string_view typed);

// More than 0 and at most kMaxCorridorWidthFt feet.
bool isCorridorWidth(double feet);

// The corridor's width as every face asks it: read as readCorridorWidthFeet reads it and
// taken when isCorridorWidth, or refused with the answer's message ("Corridor width: ...").
// An empty answer is refused too ("give the corridor's total width"): a face that can ask
// again checks for it first.
Result<double> readCorridorWidth(std::string_view typed);

}  // namespace vantorel
