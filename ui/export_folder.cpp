// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/export_folder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vantorel {

bool canCreateFileIn(const QString& folder) {
    if (!QDir(folder).exists()) {
        return false;
    }
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vantorel-write-test-XXXXXX")));
    return probe.open();  // the file is removed when probe goes out of scope
}

QString exportFolder(const QString& programFolder) {
    if (canCreateFileIn(programFolder)) {
        return programFolder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the folder cannot be made, the write that follows fails and its message names
    // the path, which says more than a second message here would.
    QDir().mkpath(documents);
    return documents;
}

QString dialogStartFolder(const QString& lastUsed) {
    if (!lastUsed.isEmpty()) {
        return lastUsed;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace vantorel
