// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli: the line calculator for scripts, batch work and other programs. It parses,
// calls calculateLine and prints; all the maths is in the engine.

#include <cstdio>
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>
#endif

#include "cli/commands.h"
#include "cli/options.h"
#include "export/formats.h"

namespace vantorel::cli {

namespace {

// Every command, in the order --help describes them; a new command is one more entry.
constexpr const Command* kCommands[] = {&kSolveCommand, &kExportCommand, &kCheckCommand};

constexpr std::string_view kAbout =
    "Lays out a straight line on the earth from one point, a true heading and a length, as the\n"
    "Vantorel window does, and prints every point of it.\n"
    "\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 done; 1 a line could not be solved, a value given was refused (a text, a height,\n"
    "a width, a name, a corridor) or the output not written; 2 the command line is wrong (unknown\n"
    "option, missing value, options that cannot go together, unreadable batch file, bad header).\n";

// Replaces `name` in `help` with `text`.
void fillIn(std::string& help, std::string_view name, std::string_view text) {
    for (std::size_t at = help.find(name); at != std::string::npos; at = help.find(name, at + text.size())) {
        help.replace(at, name.size(), text);
    }
}

}  // namespace

std::string helpText() {
    std::string help = "Usage:\n";
    for (const Command* command : kCommands) {
        help += command->usage;
    }
    help += "  vantorel-cli --help | --version\n\n";
    help += kAbout;
    for (const Command* command : kCommands) {
        help += command->before;
        appendHelpEntries(help, command->options);
        help += command->after;
    }
    help += kExitStatus;
    // The formats come from their table: every one, and those a batch writes (every format
    // but the pictures; OpenAir's two rows are one name).
    std::string fileFormats;
    std::string_view previous;
    for (const FormatRow& row : formatRows()) {
        if (!row.isPicture() && row.name != previous) {
            fileFormats += (fileFormats.empty() ? "" : "|") + std::string(row.name);
        }
        previous = row.name;
    }
    fillIn(help, "@FILE_FORMATS@", fileFormats);
    fillIn(help, "@FORMATS@", formatNames("|", "|"));
    return help;
}

namespace {

int run(std::span<const std::string_view> words) {
    if (words.empty()) {
        throw UsageError("no command given");
    }
    const std::string_view first = words.front();
    if (first == "--help") {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (first == "--version") {
        std::puts("vantorel-cli " VANTOREL_VERSION "\n" VANTOREL_LICENCE_LINE);
        return 0;
    }
    for (const Command* command : kCommands) {
        if (command->name == first) {
            return command->run(words.subspan(1));
        }
    }
    throw UsageError(first.starts_with('-') ? "unknown option " + std::string(first)
                                            : "unknown command \"" + std::string(first) + "\"");
}

}  // namespace

}  // namespace vantorel::cli

#ifdef _WIN32
namespace {

// The words of the command line in UTF-8, as Linux hands them over. Windows hands a program's
// main() its words in the 8-bit code page, where a typed degree sign or any letter outside it
// is lost or another byte; the wide command line holds them as typed.
std::vector<std::string> utf8Words() {
    std::vector<std::string> words;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return words;
    }
    for (int i = 1; i < count; ++i) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string word(bytes > 0 ? static_cast<std::size_t>(bytes) : 1U, '\0');
        if (bytes > 0) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, word.data(), bytes, nullptr, nullptr);
        }
        word.resize(word.size() - 1);  // the terminating zero
        words.push_back(std::move(word));
    }
    LocalFree(wide);
    return words;
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // Standard input, output and error carry the same bytes as on Linux: a keyword file sent to
    // standard output keeps its CR LF (text mode would make it CR CR LF), a batch's CSV its LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Texts are UTF-8, as on Linux; a console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
    const std::vector<std::string> utf8 = utf8Words();
    const std::vector<std::string_view> words(utf8.begin(), utf8.end());
    (void)argc;
    (void)argv;
#else
    const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
    // The batch reader takes standard input through iostreams; unsynchronised, they buffer.
    std::ios::sync_with_stdio(false);
    try {
        return vantorel::cli::run(words);
    } catch (const vantorel::cli::UsageError& error) {
        std::fprintf(stderr, "vantorel-cli: %s\nTry 'vantorel-cli --help'.\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorel-cli: %s\n", error.what());
        return 1;
    }
}
