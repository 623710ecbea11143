// SPDX-License-Identifier: GPL-3.0-or-later
#include "edge/file_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vantorel {

QString exportPath(const QString& folder, const QString& name) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path + name + QStringLiteral(".txt");
}

Result<void> writeFileWhole(const QString& path, std::string_view bytes) {
    const auto failed = [&path](const QString& reason) {
        return refused(QStringLiteral("Could not write %1: %2. Nothing was written; a file that was there is unchanged.")
                           .arg(QDir::toNativeSeparators(path), reason)
                           .toStdString());
    };
    const auto size = static_cast<qint64>(bytes.size());
    const QFileInfo existing(path);
    if (existing.exists() && existing.isFile()) {
        // The mode bits, not only access(): a file marked read-only is kept even for root.
        constexpr auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if ((existing.permissions() & kAnyWrite) == 0 || !existing.isWritable()) {
            return failed(QStringLiteral("the file is read-only"));
        }
    }
    if (existing.exists() && !existing.isFile() && !existing.isDir()) {
        // A device or pipe (standard output, a terminal): there is no file to replace, and
        // writing through a temporary file would put a regular file in its place.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes.data(), size) != size || !device.flush()) {
            return failed(device.errorString());
        }
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    // Flush before committing and check it: commit() alone puts the file in place even when
    // the buffered write failed (a full disk), which would replace the old file by an empty one.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return {};
}

}  // namespace vantorel
