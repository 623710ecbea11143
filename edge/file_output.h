// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the window and the command line meet the file system: the one part of writing a file
// that needs Qt (QSaveFile puts a whole file in place at once, on every platform).

#include <QString>
#include <memory>
#include <string_view>

#include "core/result.h"

class QFile;
class QSaveFile;

namespace vantorel {

// The path of an Export: the folder (a separator appended unless it ends in one), the name
// exactly as typed, and ".txt".
QString exportPath(const QString& folder, const QString& name);

// A file written in pieces and put in place whole at the end, or not at all: until commit()
// the pieces go to a temporary file beside it, and a failure leaves no partial file and any
// file that was there as it was. A file whose permissions grant no writing is not replaced; a
// device or pipe (such as /dev/stdout) is written directly. Every refusal names the path (as
// the system writes paths) and the reason.
class WholeFile {
   public:
    explicit WholeFile(QString path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    Result<void> open();
    Result<void> write(std::string_view bytes);
    // Puts the file in place; after a refusal of write(), refuses too.
    Result<void> commit();
    // Leaves everything as it was before open().
    void cancel();

   private:
    Refusal failed(const QString& reason) const;
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QFile> device_;
    bool broken_ = false;
};

// The bytes written to the path with WholeFile, in one piece.
Result<void> writeFileWhole(const QString& path, std::string_view bytes);

}  // namespace vantorel
