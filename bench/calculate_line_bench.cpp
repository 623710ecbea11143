// SPDX-License-Identifier: GPL-3.0-or-later
// One Calculate in each mode: the whole of what a batch row costs besides reading and writing.

#include <benchmark/benchmark.h>

#include "geodesy/constants.h"
#include "solver/line_solution.h"

namespace vantorel {
namespace {

void calculateOne(benchmark::State& bench, SolveMode mode, const char* lat, const char* lon) {
    const LineInput input{mode, lat, lon, "240", "3300"};
    for (auto _ : bench) {
        LineState state;
        state.Pi = kPi;
        LineResult result = calculateLine(input, state);
        benchmark::DoNotOptimize(result);
    }
    bench.SetItemsProcessed(bench.iterations());
}

void BM_CalculateLineFromEndpoint(benchmark::State& bench) {
    calculateOne(bench, SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
}
void BM_CalculateLineFromCenter(benchmark::State& bench) {
    calculateOne(bench, SolveMode::CenterKnown, "42:07.037N", "076:54.423W");
}
BENCHMARK(BM_CalculateLineFromEndpoint);
BENCHMARK(BM_CalculateLineFromCenter);

}  // namespace
}  // namespace vantorel
