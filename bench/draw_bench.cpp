// bench_draw: the front end's cost of one drawn frame of a busy battle (the stress battle with
// 100 enemies, Draw/WxH/100: about seventy in view with their health bars, the four tanks firing,
// projectiles, hit sparks, muzzle flashes, explosions and flying coins), through the real front end
// library (app::FrameDrawer) in a real window. Needs a display: scripts/bench runs it under Xvfb
// with SDL_RENDER_DRIVER=software, the renderer a phone without a GPU driver would fall back to.
//
// Per iteration the world runs one frame (not timed), then the frame is drawn into the back
// buffer and SDL's queued commands are flushed ("draw": the front end's walk of the scene and
// the rasterising), then presented ("present": the copy to the window, the X server's share);
// the iteration time is the two together.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/frontend/FrameDrawer.h"
#include "app/frontend/GameWindow.h"
#include "app/frontend/SdlSession.h"
#include "bench/FrameTimes.h"
#include "bench/StressBattle.h"

namespace {

constexpr int kBusyEnemies = 100;
constexpr int kWarmupFrames = 120;
constexpr int kDrawnFrames = 600;
constexpr double kFrameBudgetMs = 1000.0 / 60;

struct DrawCase {
    int width, height;
    int enemies;
};

double msBetween(bench::FrameTimes::Clock::time_point a, bench::FrameTimes::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void drawBattle(benchmark::State& state, DrawCase drawCase) {
    bench::StressBattle battle(drawCase.enemies);
    app::GameWindow window("bench_draw", drawCase.width, drawCase.height);
    app::FrameDrawer drawer(window.renderer(), SHIPGUARD_SOURCE_DIR "/assets/sprites",
                            app::FontFiles{}, battle.world().log());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window.renderer(), &info) == 0) state.SetLabel(info.name);

    auto drawOnce = [&] {
        const app::Viewport& viewport = window.refreshViewport();
        battle.world().setScreenSize(viewport.size());
        drawer.draw(battle.world(), viewport);
    };
    // The first frame rasterises every sprite and text it meets.
    const auto coldStart = bench::FrameTimes::Clock::now();
    drawOnce();
    SDL_RenderPresent(window.renderer());
    const double coldMs = msBetween(coldStart, bench::FrameTimes::Clock::now());
    for (int i = 0; i < kWarmupFrames; ++i) {
        battle.frame();
        drawOnce();
        SDL_RenderPresent(window.renderer());
    }

    bench::FrameTimes draws, presents, totals;
    for (auto _ : state) {
        battle.frame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const auto start = bench::FrameTimes::Clock::now();
        drawOnce();
        // SDL batches draw calls; the flush makes "draw" include their rasterising.
        SDL_RenderFlush(window.renderer());
        const auto drawn = bench::FrameTimes::Clock::now();
        SDL_RenderPresent(window.renderer());
        const auto presented = bench::FrameTimes::Clock::now();
        draws.add(drawn - start);
        presents.add(presented - drawn);
        totals.add(presented - start);
        state.SetIterationTime(std::chrono::duration<double>(presented - start).count());
    }
    totals.report(state);
    state.counters["draw_p50_ms"] = draws.percentile(0.5);
    state.counters["present_p50_ms"] = presents.percentile(0.5);
    state.counters["budget_p50"] = totals.percentile(0.5) / kFrameBudgetMs;
    state.counters["first_frame_ms"] = coldMs;
    state.counters["sprites_cached"] = static_cast<double>(drawer.sprites().textureCount());
    state.counters["objects"] = battle.census().objects;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        app::SdlSession sdl;
        // The busy battle at the phone's pixels and at the desktop window's default size, and
        // the same field without enemies (background, tanks, labels) for the fixed share.
        const DrawCase cases[] = {
            {1080, 1920, kBusyEnemies}, {540, 960, kBusyEnemies}, {1080, 1920, 0}};
        for (const DrawCase& c : cases) {
            const std::string name = "Draw/" + std::to_string(c.width) + "x" +
                                     std::to_string(c.height) + "/" + std::to_string(c.enemies);
            benchmark::RegisterBenchmark(name.c_str(), drawBattle, c)
                ->Iterations(kDrawnFrames)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks();
    } catch (const app::WindowError& e) {
        std::fprintf(stderr, "bench_draw: %s (run it under xvfb-run)\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
