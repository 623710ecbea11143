// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built vantorel-cli and keeps what it printed and its exit status.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs vantorel-cli with `args`, `input` on its standard input. With `merged`, standard
// error goes into the same pipe as standard output (as 2>&1 does), and `out` holds both.
CliRun runCli(const QStringList& args, const std::string& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), bool merged = false) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (merged) {
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    process.start(QStringLiteral(VANTOREL_CLI_PATH), args);
    EXPECT_TRUE(process.waitForStarted());
    if (!input.empty()) {
        process.write(input.data(), static_cast<qint64>(input.size()));
    }
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    CliRun run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace
