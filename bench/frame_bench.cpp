// The frame benchmarks, in one run so that their ratios compare like with like:
//   Frame/N  the full engine frame of the stress battle with N enemies (behaviours, routines,
//            tweens, physics ticks, contacts, destruction), headless, 1/60 s per frame;
//   Floor/N  the same bodies and motions in bare Box2D at the same tick rate;
//   FloorTeleport/N  the same, the enemies moved by setting their place before every tick as
//            the game moves them (the cost of that choice, inside Box2D);
//   Battle10  one real frame of the game's own scene in battle 10, reached by play.
// Each iteration is one frame. The repetitions of every benchmark run interleaved in a random
// order (Google Benchmark's random interleaving), so that a busy stretch of the machine falls
// on all of them alike. scripts/bench turns the JSON output into docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/PhysicsFloor.h"
#include "bench/RealBattle.h"
#include "bench/StressBattle.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

// Three seconds of battle first: projectiles in flight, effects and coins on the field, the
// first replacements made.
constexpr int kWarmupFrames = 180;
constexpr int kCensusEvery = 60;

struct Plan {
    int enemies;
    int frames;       // per repetition
    int repetitions;  // the report takes their median
};
// Enough frames for a steady figure, few enough that the whole run takes a minute or two.
constexpr Plan kPlans[] = {{100, 1200, 5}, {1000, 600, 5}, {10000, 180, 5}};
// Battle 10: its timed frames start a minute in, with the waves well under way.
constexpr double kBattleWarmupSeconds = 60;
constexpr Plan kBattlePlan = {0, 1200, 5};

/// The floor's starting point: a stress battle after its warm-up, taken apart into bodies.
struct FloorSetup {
    std::vector<bench::FloorBody> bodies;
    float baseY = 0;
    float restartY = 0;
};

const FloorSetup& floorSetupFor(int enemies) {
    static std::map<int, FloorSetup> setups;
    auto it = setups.find(enemies);
    if (it != setups.end()) return it->second;
    bench::StressBattle battle(enemies);
    battle.run(kWarmupFrames);
    FloorSetup setup;
    setup.bodies = bench::snapshotBodies(battle.world().scene());
    setup.baseY = battle.world().scene().require("Base").position().y;
    setup.restartY = battle.columnTop();
    return setups.emplace(enemies, std::move(setup)).first->second;
}

void engineFrame(benchmark::State& state, int enemies) {
    bench::StressBattle battle(enemies);
    battle.run(kWarmupFrames);
    bench::FrameTimes times;
    bench::StressCensus sum;
    int censuses = 0;
    long long frames = 0;
    for (auto _ : state) {
        const auto start = bench::FrameTimes::Clock::now();
        battle.frame();
        times.add(bench::FrameTimes::Clock::now() - start);
        if (++frames % kCensusEvery == 0) {
            state.PauseTiming();
            const bench::StressCensus c = battle.census();
            sum.enemies += c.enemies;
            sum.stopped += c.stopped;
            sum.projectiles += c.projectiles;
            sum.objects += c.objects;
            sum.bodies += c.bodies;
            sum.behaviours += c.behaviours;
            ++censuses;
            state.ResumeTiming();
        }
    }
    times.report(state);
    const double n = censuses > 0 ? censuses : 1;
    state.counters["enemies"] = sum.enemies / n;
    state.counters["stopped"] = sum.stopped / n;
    state.counters["projectiles"] = sum.projectiles / n;
    state.counters["objects"] = sum.objects / n;
    state.counters["bodies"] = static_cast<double>(sum.bodies) / n;
    state.counters["behaviours"] = static_cast<double>(sum.behaviours) / n;
}

void runFloor(benchmark::State& state, int enemies, bench::EnemyMotion motion) {
    const FloorSetup& setup = floorSetupFor(enemies);
    bench::PhysicsFloor floor(setup.bodies, setup.baseY, setup.restartY, motion);
    for (int i = 0; i < kWarmupFrames; ++i)
        floor.frame(bench::StressBattle::kFrame);
    const long long contactsBefore = floor.contactsBegun();
    bench::FrameTimes times;
    long long frames = 0;
    for (auto _ : state) {
        const auto start = bench::FrameTimes::Clock::now();
        floor.frame(bench::StressBattle::kFrame);
        times.add(bench::FrameTimes::Clock::now() - start);
        ++frames;
    }
    times.report(state);
    state.counters["bodies"] = floor.bodyCount();
    const double gameSeconds = static_cast<double>(frames) * bench::StressBattle::kFrame;
    state.counters["contacts_per_s"] =
        gameSeconds > 0 ? static_cast<double>(floor.contactsBegun() - contactsBefore) / gameSeconds
                        : 0;
}

void physicsFloor(benchmark::State& state, int enemies) {
    runFloor(state, enemies, bench::EnemyMotion::Velocity);
}

void teleportFloor(benchmark::State& state, int enemies) {
    runFloor(state, enemies, bench::EnemyMotion::Teleport);
}

void battleTen(benchmark::State& state) {
    bench::RealBattle battle(kBattleWarmupSeconds);
    bench::FrameTimes times;
    for (auto _ : state) {
        const auto start = bench::FrameTimes::Clock::now();
        battle.frame();
        const auto took = bench::FrameTimes::Clock::now() - start;
        times.add(took);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        battle.play();
    }
    times.report(state);
    state.counters["battle"] = battle.battle();
    state.counters["behaviours"] = static_cast<double>(battle.behaviours());
}

struct Kind {
    std::string prefix;
    void (*run)(benchmark::State&, int);
};

}  // namespace

int main(int argc, char** argv) {
    // Given first, so that a flag on the command line still overrides it.
    std::vector<char*> args{argv[0],
                            const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    for (const Plan& plan : kPlans) {
        const std::string n = std::to_string(plan.enemies);
        const Kind kinds[] = {{"Floor/", &physicsFloor},
                              {"FloorTeleport/", &teleportFloor},
                              {"Frame/", &engineFrame}};
        for (const Kind& kind : kinds) {
            benchmark::RegisterBenchmark((kind.prefix + n).c_str(), kind.run, plan.enemies)
                ->Iterations(plan.frames)
                ->Repetitions(plan.repetitions)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Battle10", &battleTen)
        ->Iterations(kBattlePlan.frames)
        ->Repetitions(kBattlePlan.repetitions)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
