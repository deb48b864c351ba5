#pragma once

#include <QtGlobal>

#include <functional>

// A benchmark is the ratio of our cost to that of a reference taken in the same run, so that its limit
// holds on any machine. One that cannot be measured throws, and is reported as short.
//
//     BENCH_RATIO(sort, 0.33)
//     {
//         ...set up...
//         return bench::times({.run = [&] { rows.sort(); }, .prepare = [&] { shuffle(rows); }},
//                             {.run = [&] { proxy.sort(0); }});
//     }
#define BENCH_RATIO(name, limit)                                                                             \
    static bench::Costs measure_##name();                                                                    \
    static const bool declared_##name = bench::declare(#name, limit, measure_##name);                        \
    static bench::Costs measure_##name()

namespace bench {

// In any one unit: seconds from times(), bytes from heapGrowth().
struct Costs {
    double ours;
    double reference;
};

struct Work {
    std::function<void()> run;
    std::function<void()> prepare; // before each run, not timed
};

// The two take turns, and the fastest round of each counts: other load on the machine only adds time.
Costs times(const Work &ours, const Work &reference, int rounds = 7);

// The heap bytes that `fill` allocates and leaves allocated.
double heapGrowth(const std::function<void()> &fill);

// Throws when the work under measurement did not do what it should.
void require(bool condition, const char *what);

bool declare(const char *name, double limit, Costs (*measure)());

} // namespace bench
