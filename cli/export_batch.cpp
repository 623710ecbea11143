// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli export --batch: a contest's lines, one CSV row each, into one file. Every row is
// read and solved as `export` reads and solves one line; the file is written as the rows come
// and put in place only when every row was written, so that a failing row leaves no file.

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_reader.h"
#include "batch/contest_rows.h"
#include "cli/commands.h"
#include "cli/export_values.h"
#include "cli/options.h"
#include "core/joined.h"
#include "edge/file_output.h"
#include "export/contest_file.h"
#include "export/formats.h"
#include "export/line_name.h"

namespace vantorel::cli {

namespace {

// A KML document's name for the file: the batch file's name without its extension.
std::string documentNameOf(const std::string& path) {
    if (path == "-") {
        return std::string(kDefaultLineName);
    }
    const std::string stem = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    return stem.empty() ? std::string(kDefaultLineName) : stem;
}

int writeRows(const batch::BatchInput& input, ExportFormat format, const std::string& documentName,
              const std::string* output) {
    // To a file: written as it comes into a temporary file put in place at the end. To
    // standard output: kept, and written when every row was.
    std::optional<WholeFile> file;
    std::string kept;
    Result<void> written;
    const auto begin = [&]() {
        if (output != nullptr) {
            if (output->empty()) {
                return refuse(refused(std::string(kEmptyOutputMessage)));
            }
            file.emplace(QString::fromStdString(*output));
            written = file->open();
        }
        return 0;
    };
    const auto write = [&](std::string_view bytes) {
        if (!written) {
            return;
        }
        if (file) {
            written = file->write(bytes);
        } else {
            kept += bytes;
        }
    };
    const int status =
        batch::writeContestRows(input.stream(), input.source(), format, documentName, begin, write, stderr);
    if (status != 0) {
        if (file) {
            file->cancel();
        }
        return status;
    }
    if (file) {
        if (written) {
            written = file->commit();
        } else {
            file->cancel();
        }
        if (!written) {
            std::fprintf(stderr, "vantorel-cli: %s\n", written.refusal().message.c_str());
            return 1;
        }
        return 0;
    }
    if (std::fwrite(kept.data(), 1, kept.size(), stdout) != kept.size() || std::fflush(stdout) != 0) {
        return refuse(refused(joined({"Writing to standard output failed: ", std::strerror(errno), "."})));
    }
    return 0;
}

}  // namespace

int exportBatch(const std::string& path, ExportFormat format, const std::string* output) {
    if (const Result<void> refusal = ContestFileWriter::refusesFormat(format); !refusal) {
        throw UsageError("--batch: " + refusal.refusal().message);
    }
    const Result<batch::BatchInput> input = batch::BatchInput::open(path);
    if (!input) {
        throw UsageError(input.refusal().message);
    }
    return writeRows(*input, format, documentNameOf(path), output);
}

}  // namespace vantorel::cli
