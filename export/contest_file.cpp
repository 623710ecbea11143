// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/contest_file.h"

#include "export/format_pieces.h"

namespace vantorel {

// Writes the lines of a contest through the writer of one format, whose row is looked up once at
// construction. The format's functions append to the buffer in the shared ContestFile, and handOn
// passes the buffer to the sink and empties it, so a long contest is not held as one string. The
// constructor writes the opening, add each line, and finish the ending, so finish comes last and
// once.
struct ContestFileWriter::State {
    ExportFormat format;
    const FormatRow* row = nullptr;  // none: a format with no row, refused at every line
    ContestFile file;
};

namespace {

// Why the writer cannot go on: the XML writer's first fault.
Result<void> xmlStatus(const ContestFile& file) {
    if (Result<void> written = file.xml.status(); !written) {
        return refused("The file cannot be written: " + written.refusal().message);
    }
    return {};
}

}  // namespace

ContestFileWriter::ContestFileWriter(ExportFormat format, std::string documentName,
                                     std::function<void(std::string_view)> sink)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    const Result<const FormatRow*> row = formatRow(format);
    s.format = format;
    // A constructor has no result to refuse with, so an unknown format leaves the row null and add
    // reports it.
    s.row = row ? *row : nullptr;
    s.file.documentName = std::move(documentName);
    s.file.sink = std::move(sink);
    // A picture's writer is null, so isPicture is asked before the writer is dereferenced.
    if (s.row != nullptr && !s.row->isPicture() && s.row->writer->startContest != nullptr) {
        s.row->writer->startContest(s.file);
    }
    s.file.handOn();
}

// Defined here because unique_ptr can delete State only where State is a complete type.
ContestFileWriter::~ContestFileWriter() = default;

Result<void> ContestFileWriter::refusesFormat(ExportFormat format) {
    const Result<const FormatRow*> row = formatRow(format);
    if (!row) {
        return row.refusal();
    }
    if ((*row)->isPicture()) {
        return refused(
            "a picture shows one line at its true scale, and a contest's lines lie miles apart: draw each line with "
            "its own export --format svg or png");
    }
    return {};
}

Result<void> ContestFileWriter::add(const LineTexts& fields, const Heights& heights, const ExportOptions& options) {
    State& s = *state_;
    if (s.row == nullptr || s.row->isPicture()) {
        // Both cases that lead here are ones refusesFormat refuses, so this return carries a
        // reason.
        return refusesFormat(s.format);
    }
    if (options.corridorWidthFt && !s.row->takesCorridor) {
        return refused("a corridor is written as OpenAir only");
    }
    if (Result<void> added = s.row->writer->addToContest(s.file, fields, heights, options); !added) {
        return added;
    }
    if (Result<void> written = xmlStatus(s.file); !written) {
        return written;
    }
    // Counted after the writer has succeeded, so during addToContest the count is that of the
    // lines before this one.
    ++s.file.lines;
    s.file.handOn();
    return {};
}

Result<void> ContestFileWriter::finish() {
    State& s = *state_;
    if (s.row != nullptr && !s.row->isPicture() && s.row->writer->finishContest != nullptr) {
        if (Result<void> finished = s.row->writer->finishContest(s.file); !finished) {
            return finished;
        }
    }
    if (Result<void> written = xmlStatus(s.file); !written) {
        return written;
    }
    s.file.handOn();
    return {};
}

}  // namespace vantorel
