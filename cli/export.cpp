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
#include "cli/options.h"
#include "edge/file_output.h"
#include "export/airspace_file.h"
#include "export/airspace_merge.h"
#include "export/formats.h"
#include "export/line_name.h"
#include "geodesy/constants.h"
#include "geodesy/joined.h"
#include "picture/line_picture.h"
#include "solver/line_shapes.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

namespace {

// A value that cannot be used: the message on standard error, exit status 1.
int refuse(const std::string& message) {
    std::fprintf(stderr, "vantorel-cli: %s\n", message.c_str());
    return 1;
}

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

// --corridor FEET: OpenAir only, a positive number of feet read as a length is read.
std::optional<double> corridorOf(const ParsedOptions& options, const FormatRow& format) {
    const std::string* text = options.value("corridor");
    if (text == nullptr) {
        return std::nullopt;
    }
    if (!format.takesCorridor) {
        throw UsageError("--corridor is for --format openair only, not " + std::string(format.name));
    }
    const Result<double> width = readCorridorWidth(*text);
    if (!width) {
        throw UsageError("--corridor: " + width.refusal().message);
    }
    return *width;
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
        return refuse("--into: " + existing.refusal().message);
    }
    const Result<MergedFile> merged = mergeIntoAirspaceFile(*existing, format, name, block);
    if (!merged) {
        return refuse(joined({"--into: The line cannot be added to ", vantorel::quoted(path), ": ",
                              merged.refusal().message, ". The file is unchanged."}));
    }
    if (const Result<void> written = writeFileWhole(QString::fromStdString(path), merged->bytes); !written) {
        return refuse(written.refusal().message);
    }
    const std::string report = merged->replaced ? joined({"Replaced ", vantorel::quoted(name), " in ", path, "\n"})
                                                : joined({"Added to ", path, "\n"});
    std::fputs(report.c_str(), stdout);
    return 0;
}

}  // namespace

int runExport(std::span<const std::string_view> args) {
    static constexpr OptionSpec kSpecs[] = {
        kLineOptions[0],    kLineOptions[1], kLineOptions[2], kLineOptions[3],  kLineOptions[4],  {"base", true},
        {"tops", true},     {"name", true},  {"title", true}, {"format", true}, {"output", true}, {"into", true},
        {"corridor", true}, {"width", true}, {"batch", true}, {"help", false},
    };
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
    const LineInput input = lineInputFrom(options);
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
        const std::optional<int> read = picture::readWidthPx(*width);
        if (!read) {
            throw UsageError("--width is a whole number of pixels from " + std::to_string(picture::kMinimumWidthPx) +
                             " to " + std::to_string(picture::kMaximumWidthPx) + ", not \"" + *width + "\"");
        }
        widthPx = *read;
    }
    const std::optional<double> corridorWidthFt = corridorOf(options, *known);
    const std::string* name = options.value("name");
    if (name != nullptr && name->empty()) {
        return refuse("--name is empty; the window ends an export without writing when the name is empty");
    }
    // The line's name in the file; the keyword file and OpenAir hold 8-bit text only.
    std::string title(kDefaultLineName);
    if (const std::string* typed = options.value("title")) {
        const bool latin1Only = holdsLatin1Only(exportFormat);
        Result<std::string> read = readLineNameAnswer(*typed, latin1Only);
        if (!read) {
            return refuse("--title: " + read.refusal().message);
        }
        title = std::move(read).value();
    }

    // There is nobody to ask again, so a height that reads as 0 is an error here. A picture
    // given one height still reads and checks that one.
    Heights heights;
    if (base != nullptr && tops != nullptr) {
        const Result<Heights> given = readGivenHeights(*base, *tops);
        if (!given) {
            return refuse((given.refusal().answer == Answer::MinimumHeight ? "--base: " : "--tops: ") +
                          given.refusal().message);
        }
        heights = *given;
    } else if (base != nullptr) {
        if (const Result<double> minimum = readGivenMinimumHeight(*base); !minimum) {
            return refuse("--base: " + minimum.refusal().message);
        }
    } else if (tops != nullptr) {
        if (const Result<std::int16_t> maximum = readGivenMaximumHeight(*tops); !maximum) {
            return refuse("--tops: " + maximum.refusal().message);
        }
    }

    LineState state;
    state.Pi = kPi;
    const LineResult line = calculateLine(input, state);
    if (!line.ok()) {
        return refuse(line.refusal().message);
    }
    const LineTexts& fields = line.texts;
    const std::string_view pictureName = options.has("title") ? std::string_view(title) : std::string_view();
    const Result<std::string> file =
        isPicture ? buildPicture(exportFormat, line, widthPx, pictureName)
                  : buildAirspaceExport(exportFormat, fields, heights, ExportOptions{title, corridorWidthFt});
    if (!file) {
        return refuse(file.refusal().message);
    }
    if (into != nullptr) {
        return addInto(*into, exportFormat, title, *file);
    }

    if (const std::string* output = options.value("output")) {
        if (output->empty()) {
            return refuse("--output is empty; give a file path, or leave --output out for standard output");
        }
        if (const Result<void> written = writeFileWhole(QString::fromStdString(*output), *file); !written) {
            return refuse(written.refusal().message);
        }
        return 0;
    }
    if (std::fwrite(file->data(), 1, file->size(), stdout) != file->size() || std::fflush(stdout) != 0) {
        return refuse(std::string("writing to standard output failed: ") + std::strerror(errno));
    }
    return 0;
}

}  // namespace vantorel::cli
