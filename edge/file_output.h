// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the window and the command line meet the file system: the one part of writing a file
// that needs Qt (QSaveFile puts a whole file in place at once, on every platform).

#include <QString>

#include <string_view>

#include "geodesy/result.h"

namespace vantorel {

// The path of an Export: the folder (a separator appended unless it ends in one), the name
// exactly as typed, and ".txt".
QString exportPath(const QString& folder, const QString& name);

// Writes the bytes to the path whole or not at all: a failure leaves no partial file and
// leaves any file that was there as it was. A file whose permissions grant no writing is
// not replaced; a device or pipe (such as /dev/stdout) is written directly. A refusal names
// the path (as the system writes paths) and the reason.
Result<void> writeFileWhole(const QString& path, std::string_view bytes);

}  // namespace vantorel
