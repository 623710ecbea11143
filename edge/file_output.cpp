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

WholeFile::WholeFile(QString path) : path_(std::move(path)) {}

WholeFile::~WholeFile() { cancel(); }

Refusal WholeFile::failed(const QString& reason) const {
    return refused(QStringLiteral("Could not write %1: %2. Nothing was written; a file that was there is unchanged.")
                       .arg(QDir::toNativeSeparators(path_), reason)
                       .toStdString());
}

Result<void> WholeFile::open() {
    const QFileInfo existing(path_);
    if (existing.exists() && existing.isFile()) {
        // The mode bits, not only access(): a file marked read-only is kept even for root.
        constexpr auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if ((existing.permissions() & kAnyWrite) == 0 || !existing.isWritable()) {
            broken_ = true;
            return failed(QStringLiteral("the file is read-only"));
        }
    }
    if (existing.exists() && !existing.isFile() && !existing.isDir()) {
        // A device or pipe (standard output, a terminal): there is no file to replace, and
        // writing through a temporary file would put a regular file in its place.
        device_ = std::make_unique<QFile>(path_);
        if (!device_->open(QIODevice::WriteOnly)) {
            broken_ = true;
            return failed(device_->errorString());
        }
        return {};
    }
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        broken_ = true;
        const Refusal refusal = failed(file_->errorString());
        file_.reset();
        return refusal;
    }
    return {};
}

Result<void> WholeFile::write(std::string_view bytes) {
    QFileDevice* out = file_ ? static_cast<QFileDevice*>(file_.get()) : device_.get();
    if (broken_ || out == nullptr) {
        return failed(QStringLiteral("the file is not open"));
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (out->write(bytes.data(), size) != size) {
        broken_ = true;
        return failed(out->errorString());
    }
    return {};
}

Result<void> WholeFile::commit() {
    if (broken_) {
        cancel();
        return failed(QStringLiteral("it could not be written whole"));
    }
    if (device_) {
        if (!device_->flush()) {
            broken_ = true;
            return failed(device_->errorString());
        }
        device_.reset();
        return {};
    }
    if (!file_) {
        return failed(QStringLiteral("the file is not open"));
    }
    // Flush before committing and check it: commit() alone puts the file in place even when
    // the buffered write failed (a full disk), which would replace the old file by an empty one.
    if (!file_->flush()) {
        const QString reason = file_->errorString();
        cancel();
        return failed(reason);
    }
    if (!file_->commit()) {
        const QString reason = file_->errorString();
        file_.reset();
        return failed(reason);
    }
    file_.reset();
    return {};
}

void WholeFile::cancel() {
    if (file_) {
        file_->cancelWriting();
        file_.reset();
    }
    device_.reset();
}

Result<void> writeFileWhole(const QString& path, std::string_view bytes) {
    WholeFile file(path);
    if (Result<void> opened = file.open(); !opened) {
        return opened;
    }
    if (Result<void> written = file.write(bytes); !written) {
        file.cancel();
        return written;
    }
    return file.commit();
}

}  // namespace vantorel
