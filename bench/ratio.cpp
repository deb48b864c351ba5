/*
 * Measures a pair of costs and passes it to the benchmark library as counters. declare() registers
 * a benchmark while statics are initialised, and record() later calls its measuring function,
 * turning an exception into a label instead of ending the program.
 */
#include "ratio.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace bench {
namespace {

double secondsOf(const Work &work)
{
    if (work.prepare)
        work.prepare();
    const auto start = std::chrono::steady_clock::now();
    work.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double heapInUse()
{
    // Large blocks that malloc maps on their own are missing from uordblks, so hblkhd adds them.
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

void record(benchmark::State &state, double limit, Costs (*measure)())
{
    // Set before measuring, as the reporter needs the limit even when the measurement throws.
    state.counters["limit"] = limit;
    for ([[maybe_unused]] auto iteration : state) {
        try {
            const Costs costs = measure();
            require(costs.ours > 0 && costs.reference > 0, "nothing was measured");
            state.counters["ours"] = costs.ours;
            state.counters["reference"] = costs.reference;
        } catch (const std::exception &error) {
            state.SetLabel(error.what());
        }
    }
}

} // namespace

Costs times(const Work &ours, const Work &reference, int rounds)
{
    constexpr double never = std::numeric_limits<double>::infinity();
    Costs fastest{never, never};
    for (int round = 0; round < rounds; ++round) {
        fastest.ours = std::min(fastest.ours, secondsOf(ours));
        fastest.reference = std::min(fastest.reference, secondsOf(reference));
    }
    return fastest;
}

double heapGrowth(const std::function<void()> &fill)
{
    const double before = heapInUse();
    fill();
    return heapInUse() - before;
}

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(what);
}

bool declare(const char *name, double limit, Costs (*measure)())
{
    // One iteration, since times() repeats the work itself and the setup would otherwise run
    // again.
    benchmark::RegisterBenchmark(name, record, limit, measure)->Iterations(1);
    return true;
}

} // namespace bench
