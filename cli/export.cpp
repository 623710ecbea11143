// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli export: solves the line as Calculate does, then writes it as the window's
// Export would (or in another format, or draws it as SVG or PNG), to standard output or
// whole to a file.

#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/export_values.h"
#include "cli/options.h"
#include "core/joined.h"
#include "edge/file_output.h"
#include "export/airspace_file.h"
#include "export/airspace_merge.h"
#include "export/formats.h"
#include "export/line_name.h"
#include "geodesy/constants.h"
#include "picture/line_picture.h"
#include "solver/line_shapes.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

namespace {

const std::string& required(const ParsedOptions& options, std::string_view name) {
    const std::string* value = options.value(name);
    if (value == nullptr) {
        throw UsageError("export needs --" + std::string(name));
    }
    return *value;
}

// Qt's notes while it paints with no display (no runtime folder set, and the like) say nothing
// about the picture, which either comes out whole or fails with its own message; only its
// critical messages reach standard error.
void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "vantorel-cli: %s\n", message.toUtf8().constData());
    }
}

// The SVG is written without Qt. Painting the PNG needs fonts and so a QGuiApplication; a
// command line has no display, so it paints on the offscreen platform unless QT_QPA_PLATFORM
// names another.
Result<std::string> buildPicture(ExportFormat format, const LineResult& line, int widthPx, std::string_view lineName) {
    if (format != ExportFormat::Png) {
        return picture::buildLinePicture(format, line, widthPx, lineName);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "vantorel-cli";
    static char* argv[] = {name, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(criticalOnly);
    Result<std::string> file = refused("no picture was drawn");
    {
        const QGuiApplication application(argc, argv);
        file = picture::buildLinePicture(format, line, widthPx, lineName);
    }
    qInstallMessageHandler(previous);
    return file;
}

// --corridor FEET: OpenAir only (UsageError otherwise), a width read as readCorridorWidth reads it.
Result<std::optional<double>> corridorOf(const ParsedOptions& options, const FormatRow& format) {
    const std::string* text = options.value("corridor");
    if (text == nullptr) {
        return std::optional<double>();
    }
    if (!format.takesCorridor) {
        throw UsageError("--corridor is for --format openair only, not " + std::string(format.name));
    }
    const Result<double> width = readCorridorWidth(*text);
    if (!width) {
        return width.refusal();
    }
    return std::optional<double>(*width);
}

// The bytes of a file the command line reads whole (the contest's airspace file), or why not.
Result<std::string> fileBytes(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return refused(joined({"cannot read ", vantorel::quoted(path), ": it is a folder"}));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return refused(joined({"cannot read ", vantorel::quoted(path), ": ", std::strerror(errno)}));
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return refused(joined({"cannot read ", vantorel::quoted(path), ": ", std::strerror(errno)}));
    }
    return bytes.str();
}

// --into FILE: the line's block in place of the block of its name, or after the file's last
// byte; the file replaced whole or not at all. Says which on standard output.
int addInto(const std::string& path, ExportFormat format, const std::string& name, const std::string& block) {
    const Result<std::string> existing = fileBytes(path);
    if (!existing) {
        return refuse(refused("Airspace file: " + existing.refusal().message + "."));
    }
    const Result<MergedFile> merged = mergeIntoAirspaceFile(*existing, format, name, block);
    if (!merged) {
        return refuse(refused(joined({"Airspace file: the line cannot be added to ", vantorel::quoted(path), ": ",
                                      merged.refusal().message, ". The file is unchanged."})));
    }
    if (const Result<void> written = writeFileWhole(QString::fromStdString(path), merged->bytes); !written) {
        return refuse(written.refusal());
    }
    const std::string report = merged->replaced ? joined({"Replaced ", vantorel::quoted(name), " in ", path, "\n"})
                                                : joined({"Added to ", path, "\n"});
    std::fputs(report.c_str(), stdout);
    return 0;
}

// --format's entries in the help: one for each row of the table of formats (--corridor is
// OpenAir's second row).
void appendFormatHelp(std::string& help) {
    for (const FormatRow& row : formatRows()) {
        appendHelpEntry(help, row.helpOption, row.help);
    }
}

constexpr OptionSpec kSpecs[] = {
    unlisted(kLineOptions[0]),
    unlisted(kLineOptions[1]),
    unlisted(kLineOptions[2]),
    unlisted(kLineOptions[3]),
    unlisted(kLineOptions[4]),
    {"base", true, "TEXT",
     "minimum finish height, feet MSL, e.g. 1500 or 1500 ft MSL; not 0; m, km,\nNM and mi are converted; AGL, flight "
     "levels and digit grouping are refused;\nsvg and png need neither height (given, both are still checked)"},
    {"tops", true, "TEXT",
     "maximum finish height, feet MSL: rounded to a whole number (halves to\neven), -32768 to 32767, not 0, not below "
     "--base (equal is allowed)"},
    {"name", true, "TEXT",
     "the file-name answer of the window's export (default Vantorel); it must\nnot be empty, and the file's contents "
     "do not depend on it"},
    {"title", true, "TEXT",
     "the line's name in the file: TITLE=, OpenAir's AN, the names of the\npoints and features, the CUP codes, the "
     "picture's title; 1 to 40\ncharacters the format can carry (tnp and openair: ISO 8859-1), no\ncontrol "
     "characters; without it the line is VANTOREL"},
    {"into", true, "FILE",
     "(tnp and openair) add the line to that existing airspace file, or\nreplace the line of the same name that "
     "Vantorel wrote there, every\nother byte kept; the file is replaced whole or left as it was"},
    {"format", true, "FORMAT", {}, appendFormatHelp},
    {"corridor", true, "FEET"},  // in the help with OpenAir's row of the formats
    {"width", true, "PX",
     "the picture's width in pixels, 200 to 10000 (default 1200); the height\nis three quarters of it"},
    {"output", true, "PATH",
     "write the file there, whole or not at all (an old file stays as it was\nwhen the new one cannot be written); "
     "without it, standard output"},
    {"batch", true, "FILE"},  // described after the options
    {"help", false},
};

int runExport(std::span<const std::string_view> args) {
    const ParsedOptions options = parseOptions(args, kSpecs);
    if (options.has("help")) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    rejectPositional(options);
    const std::string* format = options.value("format");
    const std::string formatName = format != nullptr ? *format : "tnp";
    const FormatRow* known = formatNamed(formatName);
    if (known == nullptr) {
        throw UsageError("--format is " + formatNames(", ", " or ") + ", not \"" + formatName + "\"");
    }
    const ExportFormat exportFormat = known->format;
    if (const std::string* batch = options.value("batch")) {
        for (const OptionSpec& other : kSpecs) {
            if (other.name != "batch" && other.name != "format" && other.name != "output" && options.has(other.name)) {
                throw UsageError("--batch takes no other option but --format and --output (--" +
                                 std::string(other.name) + " was given); the rows of the file name the lines");
            }
        }
        const std::string* output = options.value("output");
        return exportBatch(*batch, exportFormat, output);
    }
    const Result<LineInput> given = lineInputFrom(options);
    const bool isPicture = isPictureFormat(exportFormat);
    const std::string* into = options.value("into");
    if (into != nullptr) {
        if (!known->addsIntoFile) {
            throw UsageError("--into adds the line to an airspace file of --format " +
                             addableFormatNames(", ", " or ") + ", not " + formatName);
        }
        if (options.has("output")) {
            throw UsageError("--into and --output both name where the line goes: give one");
        }
    }
    // A picture draws the line and states no heights, so it needs none; given, they are
    // still read and checked, so that a wrong one is never passed over in silence.
    const std::string* base = isPicture ? options.value("base") : &required(options, "base");
    const std::string* tops = isPicture ? options.value("tops") : &required(options, "tops");
    int widthPx = picture::kDefaultWidthPx;
    if (const std::string* width = options.value("width")) {
        if (!isPicture) {
            throw UsageError("--width is for --format svg or png");
        }
        const Result<int> read = picture::readWidthPx(*width);
        if (!read) {
            return refuse(read.refusal());
        }
        widthPx = *read;
    }
    const Result<std::optional<double>> corridorWidthFt = corridorOf(options, *known);
    if (!given) {
        return refuse(given.refusal());
    }
    const LineInput& input = *given;
    if (!corridorWidthFt) {
        return refuse(corridorWidthFt.refusal());
    }
    const std::string* name = options.value("name");
    if (name != nullptr && name->empty()) {
        return refuse(refused("File name: the name is empty; give a name, or leave --name out for Vantorel."));
    }
    // The line's name in the file; the keyword file and OpenAir hold 8-bit text only.
    std::string title(kDefaultLineName);
    if (const std::string* typed = options.value("title")) {
        Result<std::string> read = readLineNameAnswer(*typed, holdsLatin1Only(exportFormat));
        if (!read) {
            return refuse(read.refusal());
        }
        title = std::move(read).value();
    }

    // There is nobody to ask again, so a height that reads as 0 is an error here. A picture
    // given one height still reads and checks that one.
    Heights heights;
    if (base != nullptr && tops != nullptr) {
        const Result<Heights> read = readGivenHeights(*base, *tops);
        if (!read) {
            return refuse(read.refusal());
        }
        heights = *read;
    } else if (base != nullptr) {
        if (const Result<double> minimum = readGivenMinimumHeight(*base); !minimum) {
            return refuse(minimum.refusal());
        }
    } else if (tops != nullptr) {
        if (const Result<std::int16_t> maximum = readGivenMaximumHeight(*tops); !maximum) {
            return refuse(maximum.refusal());
        }
    }

    LineState state;
    state.Pi = kPi;
    const LineResult line = calculateLine(input, state);
    if (!line.ok()) {
        return refuse(line.refusal());
    }
    const LineTexts& fields = line.texts;
    const std::string_view pictureName = options.has("title") ? std::string_view(title) : std::string_view();
    const Result<std::string> file =
        isPicture ? buildPicture(exportFormat, line, widthPx, pictureName)
                  : buildAirspaceExport(exportFormat, fields, heights, ExportOptions{title, *corridorWidthFt});
    if (!file) {
        return refuse(file.refusal());
    }
    if (into != nullptr) {
        return addInto(*into, exportFormat, title, *file);
    }

    if (const std::string* output = options.value("output")) {
        if (output->empty()) {
            return refuse(refused(std::string(kEmptyOutputMessage)));
        }
        if (const Result<void> written = writeFileWhole(QString::fromStdString(*output), *file); !written) {
            return refuse(written.refusal());
        }
        return 0;
    }
    if (std::fwrite(file->data(), 1, file->size(), stdout) != file->size() || std::fflush(stdout) != 0) {
        return refuse(refused(joined({"Writing to standard output failed: ", std::strerror(errno), "."})));
    }
    return 0;
}

}  // namespace

const Command kExportCommand{
    "export",
    runExport,
    "  vantorel-cli export [--mode endpoint|center] --lat TEXT --lon TEXT --heading TEXT --length TEXT\n"
    "                      --base TEXT --tops TEXT [--name TEXT] [--title TEXT] [--output PATH | --into FILE]\n"
    "                      [--format @FORMATS@] [--corridor FEET] [--width PX]\n"
    "  vantorel-cli export --batch FILE [--format @FILE_FORMATS@] [--output PATH]\n",
    "export solves the line as solve does and writes it as an airspace file:\n",
    kSpecs,
    "\n"
    "export --batch FILE writes a contest's lines into one file (FILE - reads standard input). The\n"
    "CSV's header, in any letter case, is\n"
    "  name,mode,lat,lon,heading,length,base,tops\n"
    "with a last column corridor for OpenAir corridors (empty for a ring), and each row is one line,\n"
    "read as export reads its options; every name is its own. The file holds every line in row\n"
    "order: a keyword block or an OpenAir block each (a blank line between OpenAir blocks), one\n"
    "GeoJSON feature collection, a KML folder per line, every line's GPX waypoints and route, every\n"
    "line's CUP waypoints. Pictures draw one line each. A row that fails writes no file: every such\n"
    "row is reported as \"row N (line L): message\", then a count, and the exit status is 1.\n"
    "\n",
};

}  // namespace vantorel::cli
