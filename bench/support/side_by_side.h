#pragma once
// Side-by-side timing for the benchmarks: in every iteration the baseline and the code under
// test run one after the other, each timed on its own, so that both see the same machine at
// the same moment (other builds on it, the clock, the caches). The benchmark prints the time
// of each per item and the ratio between them as counters:
//
//     SideBySide sbs;
//     for (auto _ : state) {
//         sbs.Baseline([&] { for (auto& q : queries) DoNotOptimize(t.FindLinear(q)); });
//         sbs.Subject([&] { for (auto& q : queries) DoNotOptimize(t.Find(q)); });
//     }
//     sbs.Report(state, queries.size(), SideBySide::kSpeedup);
//
// Run with --benchmark_repetitions=5 and read the medians.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace zemo::bench {

class SideBySide {
  public:
    // Which way the ratio is printed: `speedup` is baseline / subject (a look-up against a
    // scan, more is better), `x_baseline` is subject / baseline (a load against reading the
    // bytes, less is better).
    enum RatioKind { kSpeedup, kTimesBaseline };

    template <class F>
    void Baseline(F&& f) {
        baseline_ += Time(f);
    }
    template <class F>
    void Subject(F&& f) {
        subject_ += Time(f);
    }

    // Counters: baseline_ns and ns per item (each call of Baseline and Subject covers `items`
    // items), and the ratio of the times per item.
    void Report(benchmark::State& state, double items, RatioKind kind) const {
        Report(state, items, items, kind);
    }
    // The same when a call of Baseline covers `baselineItems` and one of Subject
    // `subjectItems` (a slow scan over a few queries, the fast look-up over many, so that each
    // runs long enough to warm its own caches).
    void Report(benchmark::State& state, double baselineItems, double subjectItems,
                RatioKind kind) const {
        const double n = static_cast<double>(state.iterations());
        if (n <= 0 || baselineItems <= 0 || subjectItems <= 0 || baseline_ <= 0 || subject_ <= 0)
            return;
        const double base = baseline_ / (n * baselineItems);
        const double subject = subject_ / (n * subjectItems);
        state.counters["baseline_ns"] = base;
        state.counters["ns"] = subject;
        if (kind == kSpeedup)
            state.counters["speedup"] = base / subject;
        else
            state.counters["x_baseline"] = subject / base;
    }

  private:
    template <class F>
    static double Time(F& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(end - start).count();
    }

    double baseline_ = 0;
    double subject_ = 0;
};

}  // namespace zemo::bench
