// SPDX-License-Identifier: GPL-3.0-or-later
// A line added to a country's airspace file of 5 MB, and replaced in it: the whole of what
// --into and Add to Airspace File cost besides reading and writing the file. Every airspace
// in the generated files is made up.

#include <benchmark/benchmark.h>

#include <string>

#include "export/airspace_merge.h"
#include "export/formats.h"
#include "tests/support/sample_line.h"

namespace vantorel {
namespace {

constexpr std::size_t kFileBytes = 5 * 1024 * 1024;

std::string twoDigits(std::size_t n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

// OpenAir polygons, arcs and circles with their comments, blank lines between them, CR LF.
std::string openAirCountry() {
    std::string file = "* A made-up country's airspace\r\n\r\n";
    for (std::size_t i = 0; file.size() < kFileBytes; ++i) {
        const std::string lat = twoDigits(30 + i % 40);
        const std::string min = twoDigits(i % 60);
        file += "* Zone " + std::to_string(i) + "\r\nAC D\r\nAY CTR\r\nAN Zone " + std::to_string(i) +
                "\r\nAF 118.705\r\nAL GND\r\nAH 3500ft MSL\r\n";
        if (i % 3 == 2) {
            file += "V X=" + lat + ":" + min + ":00 N 010:00:00 E\r\nDC 5\r\n\r\n";
            continue;
        }
        for (const char* lon : {"010:00:00 E", "010:10:00 E", "010:20:00 E", "010:10:00 E", "010:00:00 E"}) {
            file += "DP " + lat + ":" + min + ":00 N " + lon + "\r\n";
        }
        file += "V D=-\r\nDB " + lat + ":" + min + ":00 N 010:00:00 E," + lat + ":" + min + ":30 N 010:00:00 E\r\n\r\n";
    }
    return file;
}

// Keyword blocks without End, as navigation software's test files have them, with an
// INCLUDE=NO section now and then.
std::string keywordCountry() {
    std::string file = "# A made-up country's airspace\n";
    for (std::size_t i = 0; file.size() < kFileBytes; ++i) {
        const std::string lat = twoDigits(30 + i % 40);
        const std::string min = twoDigits(i % 60);
        if (i % 50 == 0) {
            file += i % 100 == 0 ? "INCLUDE=NO\n" : "INCLUDE=YES\n";
        }
        file += "# Zone " + std::to_string(i) + "\nTYPE=CTA/CTR\nTITLE=Zone " + std::to_string(i) +
                "\nCLASS=D\nBASE=SFC\nTOPS=3500 ft\nRADIO=Tower 118.705\n";
        if (i % 3 == 2) {
            file += "CIRCLE RADIUS=5 CENTRE=N" + lat + min + "00 E0100000\n";
            continue;
        }
        for (const char* lon : {"E0100000", "E0101000", "E0102000"}) {
            file += "POINT=N" + lat + min + "00 " + lon + "\n";
        }
        file += "CLOCKWISE RADIUS=3 CENTRE=N" + lat + min + "00 E0101000 TO=N" + lat + min + "00 E0100000\n";
    }
    return file;
}

std::string lineBlock(ExportFormat format) {
    const Result<std::string> block = buildAirspaceExport(format, test_support::sampleLineTexts(), Heights{1500, 3000},
                                                          ExportOptions{"Finish A", {}});
    return block ? *block : std::string();
}

// A refusal is kept here: the benchmark library may keep the message's pointer only.
std::string failure;

void merge(benchmark::State& bench, ExportFormat format, const std::string& file, bool replacing) {
    const std::string block = lineBlock(format);
    std::string into = file;
    if (replacing) {
        const Result<MergedFile> added = mergeIntoAirspaceFile(file, format, "Finish A", block);
        if (!added) {
            failure = added.refusal().message;
            bench.SkipWithError(failure.c_str());
            return;
        }
        into = added->bytes;
    }
    for (auto _ : bench) {
        Result<MergedFile> merged = mergeIntoAirspaceFile(into, format, "Finish A", block);
        if (!merged || merged->replaced != replacing) {
            failure = merged ? "replaced when it should be added, or the other way" : merged.refusal().message;
            bench.SkipWithError(failure.c_str());
            return;
        }
        benchmark::DoNotOptimize(merged);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * into.size()));
}

void BM_AddToOpenAirCountry(benchmark::State& bench) {
    static const std::string file = openAirCountry();
    merge(bench, ExportFormat::OpenAir, file, false);
}
void BM_ReplaceInOpenAirCountry(benchmark::State& bench) {
    static const std::string file = openAirCountry();
    merge(bench, ExportFormat::OpenAir, file, true);
}
void BM_AddToKeywordCountry(benchmark::State& bench) {
    static const std::string file = keywordCountry();
    merge(bench, ExportFormat::KeywordFile, file, false);
}
void BM_ReplaceInKeywordCountry(benchmark::State& bench) {
    static const std::string file = keywordCountry();
    merge(bench, ExportFormat::KeywordFile, file, true);
}
BENCHMARK(BM_AddToOpenAirCountry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceInOpenAirCountry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddToKeywordCountry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceInKeywordCountry)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorel
