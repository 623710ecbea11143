// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Export when the program's folder cannot be written, as for a program
// installed in /usr/bin: the file goes into the documents folder and the message says where.
// Run through run_in_unwritable_folder.sh, which puts this program into such a folder, with
// HOME in a fresh folder of its own.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "tests/ui/dialog_script.h"
#include "ui/main_window.h"

using namespace vantorel::testing;

// Each test gets its own window from init, but the disk is shared: files stay in the documents
// folder from one test to the next, so two tests must not write the same name.
class ExportUnwritableFolderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vantorel::MainWindow> window;
    // Evaluated when the test object is built, by which time QTEST_MAIN has created the
    // application that applicationDirPath needs.
    const QString programFolder = QCoreApplication::applicationDirPath();
    QString documents;

    // The steps are the expected dialogs in order. What they showed is read straight after the
    // click, so the whole exchange has to take place inside it.
    QList<Seen> exportWith(const QList<Step>& steps) {
        DialogScript script(steps);
        QTest::mouseClick(window->findChild<QPushButton*>("Export"), Qt::LeftButton);
        // QVERIFY2 leaves its function with a plain return, which a function returning a list
        // cannot do. The void lambda takes that return; the failure is recorded and the list is
        // still handed back.
        [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
        return script.seen;
    }

   private slots:
    void initTestCase() {
        // Really opening a file is the test here. An account that may write everywhere, such as
        // root, stops the run at this point.
        QVERIFY2(!QFile(programFolder + QStringLiteral("/probe")).open(QIODevice::WriteOnly),
                 "this test must run from a folder it cannot write: use run_in_unwritable_folder.sh");
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // With no such folder beforehand, the file found later also proves that the program
        // created the folder.
        QVERIFY2(!documents.isEmpty() && !QDir(documents).exists(), "HOME must be a fresh folder without Documents");
    }
    void init() {
        window = std::make_unique<vantorel::MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void writesIntoTheDocumentsFolderAndSaysSo() {
        QTest::mouseClick(window->findChild<QPushButton*>("Calculate"), Qt::LeftButton);
        const QList<Seen> seen = exportWith({prompt("Vantorel"), prompt("1500"), prompt("3000"), message()});
        const QString path = documents + QStringLiteral("/Vantorel.txt");
        // A wrong count returns here, before seen[3] could reach past the end.
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[3].text, QStringLiteral("File written as ") + path);
        QCOMPARE(seen[3].icon, QMessageBox::NoIcon);

        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 18);  // 17 lines ended by CR LF, and nothing after the last
        // Splitting at LF leaves the CR on each line. The 1500 is the answer to the second prompt.
        QCOMPARE(lines[12], QByteArray("BASE=1500\r"));
        QCOMPARE(lines[14], QByteArray("POINT=N420710 W0765407\r"));
        QCOMPARE(lines[15], QByteArray("POINT=N420655 W0765444\r"));
        // The executable must still be alone in its folder; Hidden makes leftover dot files count
        // too.
        QCOMPARE(QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1)});
    }

    void aNameWithAFolderWritesIntoThatFolderOfTheDocuments() {
        QVERIFY(QDir().mkpath(documents + QStringLiteral("/lines")));
        QTest::mouseClick(window->findChild<QPushButton*>("Calculate"), Qt::LeftButton);
        const QList<Seen> seen = exportWith({prompt("lines/North"), prompt("1500"), prompt("3000"), message()});
        const QString path = documents + QStringLiteral("/lines/North.txt");
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[3].text, QStringLiteral("File written as ") + path);
        QVERIFY(QFile::exists(path));
    }
};

QTEST_MAIN(ExportUnwritableFolderTest)
#include "export_unwritable_folder_test.moc"
