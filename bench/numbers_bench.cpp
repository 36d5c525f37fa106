#include "libs/runtime/numbers.h"

#include <benchmark/benchmark.h>

// The status bar and the placement code make many numbers whole per redraw.
static void BM_RoundHalfEven(benchmark::State &state)
{
    double x = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tervolo::wholeNumber(x));
        x += 0.25;
    }
}
BENCHMARK(BM_RoundHalfEven);
