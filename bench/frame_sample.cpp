// One line of JSON about the engine frame of the stress battle: the median, 95th percentile
// and mean of single frames after a three-second warm-up. The same program runs natively and
// in the browser (app/web), so the page test can set the two side by side.
//
//   frame_sample [ENEMIES [FRAMES]]   (default 1000 enemies, 600 frames)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/StressBattle.h"

namespace {

constexpr int kWarmupFrames = 180;

double nearestRank(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    const int enemies = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if (enemies <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: %s [ENEMIES [FRAMES]]\n", argv[0]);
        return 2;
    }
    bench::StressBattle battle(enemies);
    battle.run(kWarmupFrames);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        battle.frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    double total = 0;
    for (const double m : ms)
        total += m;
    std::sort(ms.begin(), ms.end());
    std::printf(
        "{\"enemies\": %d, \"frames\": %d, \"p50_ms\": %.4f, \"p95_ms\": %.4f, "
        "\"mean_ms\": %.4f}\n",
        enemies, frames, nearestRank(ms, 0.5), nearestRank(ms, 0.95),
        total / static_cast<double>(frames));
    return 0;
}
