// SPDX-License-Identifier: GPL-3.0-or-later
// One flight log of a contest day checked against the sample line, held in memory: the reader
// alone, and the reader with the judge (what `vantorel-cli check --jobs 1` does for each log,
// without opening the file). A made-up log like bench/check_logs.py writes: 18,000 fixes two
// seconds apart, wandering 10 km from the line, then home across it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "flight/crossing.h"
#include "flight/igc_reader.h"

namespace vantorel::flight {
namespace {

constexpr double kCentreLat = 42.0 + 7.037 / 60.0;
constexpr double kCentreLon = -(76.0 + 54.423 / 60.0);
constexpr double kMetresPerDegree = 111195.0;
constexpr double kDegree = 3.14159265358979 / 180.0;

std::string angleText(double value, int width, char positive, char negative) {
    const auto thousandths = static_cast<long>(std::lround(std::abs(value) * 60000.0));
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld%05ld%c", width, thousandths / 60000, thousandths % 60000,
                  value >= 0.0 ? positive : negative);
    return text;
}

std::string madeUpLog(int fixes) {
    std::string log =
        "AXXX001 Made-up recorder\r\nHFDTEDATE:180626,01\r\nHFPLTPILOTINCHARGE:Pilot 1 Invented\r\nI013638FXA\r\n";
    const double cosLat = std::cos(kCentreLat * kDegree);
    double x = -5000.0;  // metres east and north of the line's centre
    double y = 8660.0;
    double course = 0.0;
    std::uint32_t random = 1;
    int t = 9 * 3600;
    for (int i = 0; i < fixes; ++i) {
        double speed = 60.0;
        if (i < fixes - 600) {
            random = random * 1664525U + 1013904223U;
            course += (static_cast<double>(random >> 8) / 16777216.0 - 0.5) * 16.0;
        } else {
            // Home: from 3 km short of the line, across it on 330 degrees.
            if (i == fixes - 600) {
                x = 1500.0;
                y = -2598.0;
            }
            course = 330.0;
            speed = 20.0;
        }
        x += speed * std::sin(course * kDegree);
        y += speed * std::cos(course * kDegree);
        t += 2;
        const int s = t % 86400;
        char time[8];
        std::snprintf(time, sizeof time, "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
        log += "B";
        log += time;
        log += angleText(kCentreLat + y / kMetresPerDegree, 2, 'N', 'S');
        log += angleText(kCentreLon + x / (kMetresPerDegree * cosLat), 3, 'E', 'W');
        log += "A0080000900012\r\n";
    }
    return log;
}

const std::string& dayLog() {
    static const std::string log = madeUpLog(18000);
    return log;
}

void BM_ReadLog(benchmark::State& bench) {
    struct Count : FixSink {
        std::size_t fixes = 0;
        void fix(const Fix&) override { ++fixes; }
    };
    const std::string& log = dayLog();
    for (auto _ : bench) {
        Count count;
        IgcReader reader(count);
        reader.feed(log);
        benchmark::DoNotOptimize(reader.finish());
        benchmark::DoNotOptimize(count.fixes);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * log.size()));
    bench.SetItemsProcessed(bench.iterations() * 18000);
}

void BM_CheckLog(benchmark::State& bench) {
    const JudgedLine line =
        JudgedLine::between({42.0 + 7.0 / 60.0 + 10.0 / 3600.0, -(76.0 + 54.0 / 60.0 + 7.0 / 3600.0)},
                            {42.0 + 6.0 / 60.0 + 55.0 / 3600.0, -(76.0 + 54.0 / 60.0 + 44.0 / 3600.0)})
            .value();
    CheckSettings settings;
    settings.directionDeg = 330.0;
    settings.baseFt = 1500.0;
    settings.topsFt = 3000.0;
    const std::string& log = dayLog();
    for (auto _ : bench) {
        FlightReport report = checkFlight(std::string_view(log), "log.igc", line, settings);
        if (report.crossings.empty()) {
            bench.SkipWithError("the made-up log did not cross the line");
        }
        benchmark::DoNotOptimize(report);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * log.size()));
    bench.SetItemsProcessed(bench.iterations() * 18000);
}

BENCHMARK(BM_ReadLog);
BENCHMARK(BM_CheckLog);

}  // namespace
}  // namespace vantorel::flight
