// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file whole, and the path of an Export: the Qt edge that the window and the
// command line share.
#include "edge/file_output.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

namespace vantorel {
namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison can't
// mistake it for an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// True only for a failed write whose message contains the part; ok() is tested first, so refusal()
// is read only on failure.
bool names(const Result<void>& written, const QString& part) {
    return !written.ok() && written.refusal().message.find(part.toStdString()) != std::string::npos;
}

// The extension is appended even to a name that has it, the root folder gets no second slash, a
// slash in the name leads into a subfolder, and a blank name is kept untrimmed.
TEST(ExportPath, JoinsFolderNameAndExtension) {
    EXPECT_EQ(exportPath("/opt/vantorel", "Vantorel"), "/opt/vantorel/Vantorel.txt");
    EXPECT_EQ(exportPath("/opt/vantorel", "line.txt"), "/opt/vantorel/line.txt.txt");
    EXPECT_EQ(exportPath("/", "Vantorel"), "/Vantorel.txt");
    EXPECT_EQ(exportPath("/opt/vantorel", "sub/line"), "/opt/vantorel/sub/line.txt");
    EXPECT_EQ(exportPath("/opt/vantorel", " "), "/opt/vantorel/ .txt");
}

TEST(WriteFileWhole, WritesAndReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vantorel.txt");
    ASSERT_TRUE(writeFileWhole(path, "first\r\n").ok());
    EXPECT_EQ(readAll(path), "first\r\n");
    // The explicit length 9 (6 letters, CR, LF, NUL) keeps the NUL, at which a plain literal would
    // end.
    ASSERT_TRUE(writeFileWhole(path, std::string("second\r\n\0", 9)).ok());
    EXPECT_EQ(readAll(path), QByteArray("second\r\n\0", 9));
    // The listing also proves that no temporary file stays beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Vantorel.txt"});
}

TEST(WriteFileWhole, FailuresNameThePathAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("no-such-folder/Vantorel.txt");
    const Result<void> noFolder = writeFileWhole(missing, "x");
    EXPECT_TRUE(names(noFolder, missing));
    EXPECT_FALSE(QFile::exists(missing));

    const QString readOnly = dir.filePath("kept.txt");
    ASSERT_TRUE(writeFileWhole(readOnly, "old\r\n").ok());
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const Result<void> refused = writeFileWhole(readOnly, "new\r\n");
    EXPECT_TRUE(names(refused, readOnly));
    EXPECT_TRUE(names(refused, "read-only"));
    EXPECT_EQ(readAll(readOnly), "old\r\n");

    // A folder already holds the target path, so no file can be put there.
    const QString folder = dir.filePath("a-folder.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(names(writeFileWhole(folder, "x"), folder));
}

TEST(WriteFileWhole, AFullDeviceIsAFailure) {
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // /dev/full can be opened but fails writes for lack of space; 100 bytes fit in a typical
    // buffer, so the error may only show on flushing.
    EXPECT_TRUE(names(writeFileWhole("/dev/full", std::string(100, 'x')), "/dev/full"));
    EXPECT_FALSE(QFileInfo("/dev/full").isFile()) << "the device must still be a device";
}

}  // namespace
}  // namespace vantorel
