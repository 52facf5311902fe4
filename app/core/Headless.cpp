#include "app/core/Headless.h"

#include <cmath>
#include <csignal>
#include <iostream>

#include "app/core/Autoplay.h"
#include "app/core/Game.h"
#include "app/core/ReplayPlayer.h"
#include "app/core/StartupError.h"
#include "engine/scene/SceneLoader.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60;

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) {
    stopSignal = signal;
}

/// Frames in `seconds`, counted (not summed from float frame lengths) so that --run-for 5 is
/// exactly 300 frames.
long long framesFor(double seconds) {
    return static_cast<long long>(std::ceil(seconds * 60 - 1e-6));
}

void runFrames(Game& game, Autoplayer* player) {
    const auto& runFor = game.options().runFor;
    const long long limit = runFor ? framesFor(*runFor) : -1;
    for (long long n = 0; (limit < 0 || n < limit) && !stopSignal; ++n) {
        game.world().frame(kFrame);
        if (player) {
            player->afterFrame(game.world());
            if (player->finished()) break;
        }
    }
}

/// Plays the replay's frames, then says how its end compares with the recording's: 0 when it
/// matched or the recording was cut off (nothing to compare), 1 when it differed.
int replayFrames(Game& game, const Replay& replay) {
    long long played = 0;
    for (const FrameInput& frame : replay.frames) {
        if (stopSignal) break;
        feedRecordedFrame(game.world(), frame);
        game.world().frame(frame.dt);
        ++played;
    }
    game.writeDump();
    if (stopSignal) return 128 + stopSignal;
    const ReplayVerdict verdict = judgeReplay(replay, played, game.world());
    std::cout << verdict.line << "\n";
    return verdict.status;
}

}  // namespace

int runHeadless(const Options& options) {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    try {
        Game game(options);
        if (const Replay* replay = game.replay()) return replayFrames(game, *replay);
        auto player = makeAutoplayer(options, game.world(), std::cout);
        runFrames(game, player.get());
        game.finishRecording();
        game.flush();
        game.writeDump();
        return stopSignal ? 128 + stopSignal : 0;
    } catch (const StartupError& e) {
        std::cerr << e.what() << "\n";
        return e.status();
    } catch (const engine::SceneError& e) {  // a reload that found the file broken
        std::cerr << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
