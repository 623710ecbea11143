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

// The help before the formats and after them; the formats come from their table.
constexpr std::string_view kHelpBeforeFormats =
    "Usage:\n"
    "  vantorel-cli solve [--mode endpoint|center] --lat TEXT --lon TEXT --heading TEXT --length TEXT [--json]\n"
    "  vantorel-cli solve --batch FILE [--jobs N]\n"
    "  vantorel-cli export [--mode endpoint|center] --lat TEXT --lon TEXT --heading TEXT --length TEXT\n"
    "                      --base TEXT --tops TEXT [--name TEXT] [--title TEXT] [--output PATH | --into FILE]\n"
    "                      [--format @FORMATS@] [--corridor FEET] [--width PX]\n"
    "  vantorel-cli export --batch FILE [--format @FILE_FORMATS@] [--output PATH]\n"
    "  vantorel-cli --help | --version\n"
    "\n"
    "Lays out a straight line on the earth from one point, a true heading and a length, as the\n"
    "Vantorel window does, and prints every point of it.\n"
    "\n"
    "solve options:\n"
    "  --mode endpoint|center  which point --lat and --lon give: endpoint 1 (the default) or the centre\n"
    "                          (centre is taken for center)\n"
    "  --lat TEXT              latitude of that point, e.g. 42:07.173N, 42 07 10.4 N or 42.11955\n"
    "  --lon TEXT              longitude of that point, e.g. 076:54.106W or -76.9017667\n"
    "  --heading TEXT          degrees true, from endpoint 1 toward endpoint 2, e.g. 240 or 240T\n"
    "  --length TEXT           feet, end to end, e.g. 3300 or 3300 ft; m, km, NM and mi are converted\n"
    "                          (1 km is 3280.8 ft) and printed as the feet they were read as\n"
    "  --json                  print one JSON object instead of lines\n"
    "  --batch FILE            solve every row of a CSV file (FILE - reads standard input)\n"
    "  --jobs N                with --batch: solve the rows on N threads, 1 to 1024 (default: the\n"
    "                          cores this process may use); the output is the same for every N\n"
    "\n"
    "Every option takes its value as --opt VALUE or --opt=VALUE; write the second form for a value\n"
    "that is empty or starts with \"-\" (--lat=-42). Texts reach the calculator exactly as given,\n"
    "blanks included, and are read as the window reads its fields: as meant (also 4207.173N,\n"
    "42d07m10.4sN, 42-07.173N, 42:07.173 north, 1 km), or refused with a message (a magnetic\n"
    "heading, digit grouping such as 3,300, yards, a position off the earth or with contradicting\n"
    "letters). The given point's columns print the plain text it was read as (42 07 10.4 N\n"
    "prints 42:07.173N).\n"
    "\n"
    "Output: one line \"name: text\" per field, in this order:\n"
    "  endpoint1_lat endpoint1_lon center_lat center_lon endpoint2_lat endpoint2_lon\n"
    "  nearest1_lat nearest1_lon nearest2_lat nearest2_lon error\n"
    "nearest1/nearest2 are the whole-second positions nearest each endpoint inside the line.\n"
    "--json prints one object with these keys and \"mode\", every value a string; \"error\" is \"\"\n"
    "on success. When the line cannot be solved, the known texts are still printed, the error\n"
    "field holds the message, the message also goes to standard error, and the exit status is 1.\n"
    "\n"
    "Batch: the file is CSV (RFC 4180: a field in double quotes may hold commas, line breaks and\n"
    "doubled quotes; LF or CR LF line ends; a UTF-8 byte order mark is skipped). Its first row is\n"
    "the header, in any letter case:\n"
    "  mode,lat,lon,heading,length\n"
    "and each further row names one line; mode is endpoint or center (or centre; anything else, an empty\n"
    "line or a row without exactly 5 fields is that row's error). Standard output gets a CSV with\n"
    "the header\n"
    "  endpoint1_lat,endpoint1_lon,center_lat,center_lon,endpoint2_lat,endpoint2_lon,nearest1_lat,\n"
    "  nearest1_lon,nearest2_lat,nearest2_lon,error\n"
    "(one line), then one row per input row in order, LF line ends. A row that cannot be solved\n"
    "keeps the texts that are known and says why in error, and the batch goes on; each such\n"
    "message also goes to standard error with its row and line number.\n"
    "\n"
    "export solves the line as solve does and writes it as an airspace file:\n"
    "  --base TEXT             minimum finish height, feet MSL, e.g. 1500 or 1500 ft MSL; not 0; m, km,\n"
    "                          NM and mi are converted; AGL, flight levels and digit grouping are refused;\n"
    "                          svg and png need neither height (given, both are still checked)\n"
    "  --tops TEXT             maximum finish height, feet MSL: rounded to a whole number (halves to\n"
    "                          even), -32768 to 32767, not 0, not below --base (equal is allowed)\n"
    "  --name TEXT             the file-name answer of the window's export (default Vantorel); it must\n"
    "                          not be empty, and the file's contents do not depend on it\n"
    "  --title TEXT            the line's name in the file: TITLE=, OpenAir's AN, the names of the\n"
    "                          points and features, the CUP codes, the picture's title; 1 to 40\n"
    "                          characters the format can carry (tnp and openair: ISO 8859-1), no\n"
    "                          control characters; without it the line is VANTOREL\n"
    "  --into FILE             (tnp and openair) add the line to that existing airspace file, or\n"
    "                          replace the line of the same name that Vantorel wrote there, every\n"
    "                          other byte kept; the file is replaced whole or left as it was\n";

constexpr std::string_view kHelpAfterFormats =
    "  --width PX              the picture's width in pixels, 200 to 10000 (default 1200); the height\n"
    "                          is three quarters of it\n"
    "  --output PATH           write the file there, whole or not at all (an old file stays as it was\n"
    "                          when the new one cannot be written); without it, standard output\n"
    "\n"
    "export --batch FILE writes a contest's lines into one file (FILE - reads standard input). The\n"
    "CSV's header, in any letter case, is\n"
    "  name,mode,lat,lon,heading,length,base,tops\n"
    "with a last column corridor for OpenAir corridors (empty for a ring), and each row is one line,\n"
    "read as export reads its options; every name is its own. The file holds every line in row\n"
    "order: a keyword block or an OpenAir block each (a blank line between OpenAir blocks), one\n"
    "GeoJSON feature collection, a KML folder per line, every line's GPX waypoints and route, every\n"
    "line's CUP waypoints. Pictures draw one line each. A row that fails writes no file: every such\n"
    "row is reported as \"row N (line L): message\", then a count, and the exit status is 1.\n"
    "\n"
    "Exit status: 0 done; 1 a line could not be solved or the output not written; 2 the command\n"
    "line is wrong (unknown option, missing value, unreadable batch file, bad header).\n";

// One option of the help: the option, then its description from the 27th column on.
void appendHelpOption(std::string& help, std::string_view option, std::string_view description) {
    constexpr std::size_t kTextColumn = 26;
    std::string line = "  " + std::string(option);
    line.resize(kTextColumn, ' ');
    help += line;
    for (std::size_t start = 0;;) {
        const std::size_t end = description.find('\n', start);
        help += description.substr(start, end - start);
        help += '\n';
        if (end == std::string_view::npos) {
            break;
        }
        help.append(kTextColumn, ' ');
        start = end + 1;
    }
}

}  // namespace

std::string helpText() {
    std::string help(kHelpBeforeFormats);
    const std::size_t at = help.find("@FORMATS@");
    help.replace(at, 9, formatNames("|", "|"));
    // The batch writes every format but the pictures (OpenAir's two rows are one name).
    std::string fileFormats;
    std::string_view previous;
    for (const FormatRow& row : formatRows()) {
        if (!row.isPicture() && row.name != previous) {
            fileFormats += (fileFormats.empty() ? "" : "|") + std::string(row.name);
        }
        previous = row.name;
    }
    constexpr std::string_view kFileFormats = "@FILE_FORMATS@";
    help.replace(help.find(kFileFormats), kFileFormats.size(), fileFormats);
    for (const FormatRow& row : formatRows()) {
        appendHelpOption(help, row.helpOption, row.help);
    }
    help += kHelpAfterFormats;
    help += "\n" + checkHelpText();
    return help;
}

namespace {

struct Subcommand {
    std::string_view name;
    Command run;
};

constexpr Subcommand kSubcommands[] = {
    {"solve", runSolve},
    {"export", runExport},
    {"check", runCheck},
};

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
    for (const Subcommand& subcommand : kSubcommands) {
        if (subcommand.name == first) {
            return subcommand.run(words.subspan(1));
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
