// bench_profile: a fixed stretch of the stress battle for callgrind, whose instruction counts
// hold steady on a busy machine where wall times do not. Only profiledFrames() is meant to be
// collected:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*profiledFrames*'
//            build/release/bench/bench_profile 10000 60
#include <cstdio>
#include <cstdlib>

#include "bench/StressBattle.h"

namespace {

// As the frame benchmarks: three seconds of battle first.
constexpr int kWarmupFrames = 180;

// Out of line and named, so that callgrind can switch collection on around it.
[[gnu::noinline]] void profiledFrames(bench::StressBattle& battle, int frames) {
    battle.run(frames);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bench_profile ENEMIES FRAMES\n", stderr);
        return 2;
    }
    const int enemies = std::atoi(argv[1]);
    const int frames = std::atoi(argv[2]);
    if (enemies < 1 || frames < 1) {
        std::fputs("bench_profile: ENEMIES and FRAMES are counts from 1\n", stderr);
        return 2;
    }
    bench::StressBattle battle(enemies);
    battle.run(kWarmupFrames);
    profiledFrames(battle, frames);
    return 0;
}
