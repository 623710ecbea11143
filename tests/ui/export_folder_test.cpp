// SPDX-License-Identifier: GPL-3.0-or-later
// Which folder the window's Export writes into: the program's folder when a file can be
// created there, otherwise the documents folder, made when it is missing.

#include "ui/export_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using vantorel::exportFolder;

class ExportFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    QString home;
    QString documents;

   private slots:
    void initTestCase() {
        QVERIFY(work.isValid());
        // The documents folder is $HOME/Documents when no user-dirs.dirs names another.
        home = work.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        qputenv("HOME", home.toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        documents = home + QStringLiteral("/Documents");
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
    }
    void init() { QDir(documents).removeRecursively(); }

    void theProgramFolderWhenAFileCanBeCreatedThere() {
        const QString program = work.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        QCOMPARE(exportFolder(program), program);
        // The trial file is gone again, and no documents folder was made for nothing.
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QDir(documents).exists());
    }

    // Each of these is a folder in which no file can be created, whoever runs the test:
    // root included, who writes into a folder whatever its mode bits say.
    void theDocumentsFolderWhenNoFileCanBeCreated_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("a folder that does not exist") << work.filePath(QStringLiteral("gone"));
        QTest::newRow("a file where the folder should be") << work.filePath(QStringLiteral("a-file"));
        QTest::newRow("/proc, where not even root creates a file") << QStringLiteral("/proc");
    }
    void theDocumentsFolderWhenNoFileCanBeCreated() {
        QFETCH(QString, program);
        QFile file(work.filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY2(!QFile(program + QStringLiteral("/probe")).open(QIODevice::WriteOnly),
                 "the test's folder must be one where no file can be created");

        QCOMPARE(exportFolder(program), documents);
        QVERIFY2(QDir(documents).exists(), "the documents folder was not made");
    }

    void anExistingDocumentsFolderIsUsedAsItIs() {
        QVERIFY(QDir().mkpath(documents));
        QFile kept(documents + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();
        QCOMPARE(exportFolder(QStringLiteral("/proc")), documents);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(ExportFolderTest)
#include "export_folder_test.moc"
