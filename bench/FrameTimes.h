#pragma once
// Per-frame wall times of one benchmark run, for the median and the 95th and 99th percentiles
// that a mean hides (a frame with five physics ticks, a burst of clones, a broad-phase rebuild).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class FrameTimes {
  public:
    using Clock = std::chrono::steady_clock;

    void add(Clock::duration d) {
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    /// The p-th percentile (0..1) by nearest rank; 0 without samples.
    double percentile(double p) {
        if (ms_.empty()) return 0;
        std::sort(ms_.begin(), ms_.end());
        const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(ms_.size())));
        return ms_[std::clamp<std::size_t>(rank, 1, ms_.size()) - 1];
    }
    /// Adds "p50_ms", "p95_ms" and "p99_ms" to the run's counters.
    void report(benchmark::State& state) {
        state.counters["p50_ms"] = percentile(0.5);
        state.counters["p95_ms"] = percentile(0.95);
        state.counters["p99_ms"] = percentile(0.99);
    }

  private:
    std::vector<double> ms_;
};

}  // namespace bench
