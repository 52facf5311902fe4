// Fast-forward: the window runs `speed` whole engine frames of 1/60 s per paced step, so a
// battle at 3x reaches exactly the state of a battle at 1x after the same number of engine
// frames with the same seed; only the frames per drawn frame change.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/core/Autoplay.h"
#include "app/core/Game.h"
#include "comforts/GameSpeed.h"
#include "engine/scene/Dump.h"

#ifdef SHIPGUARD_TEST_FRONTEND
#include "app/frontend/FramePacer.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifdef SHIPGUARD_TEST_FRONTEND

constexpr double kStep = 1.0 / 60;

TEST(FramePacer, EachPacedStepRunsSpeedWholeFrames) {
    app::FramePacer pacer;
    EXPECT_EQ(pacer.framesDue(kStep), 1);
    const struct {
        int asked;
        int speed;
    } cases[] = {{2, 2}, {3, 3}, {9, 3}, {0, 3}, {-1, 3}, {12, 3}, {1, 1}};
    for (const auto& c : cases) {
        pacer.setSpeed(c.asked);
        EXPECT_EQ(pacer.speed(), c.speed) << c.asked;
        EXPECT_EQ(pacer.framesDue(kStep), c.speed) << c.asked;
    }
}

TEST(FramePacer, AStallIsPaidInAFewStepsAtMostAtEverySpeed) {
    for (int speed = 1; speed <= 3; ++speed) {
        app::FramePacer pacer;
        pacer.setSpeed(speed);
        EXPECT_EQ(pacer.framesDue(0), 0);
        EXPECT_EQ(pacer.framesDue(kStep * 0.5), 0);
        EXPECT_EQ(pacer.framesDue(kStep * 0.5), speed);
        // A dragged window: two seconds in one go.
        EXPECT_EQ(pacer.framesDue(2.0), app::FrameClock::kMaxStepsPerDraw * speed);
    }
}

/// Runs the game's own scene with the built-in player for `frames` engine frames, handed out
/// by a pacer at `speed`, and returns the state dump.
std::string dumpAfter(int frames, int speed, const fs::path& folder) {
    app::Options options;
    options.autoplay = true;
    options.seed = 20261222;
    options.savePath = (folder / "progress.db").string();
    options.analyticsPath = (folder / "analytics.jsonl").string();
    options.logPath = (folder / "log.txt").string();
    app::Game game(options);
    std::ostringstream results;
    auto player = app::makeAutoplayer(options, game.world(), results);

    app::FramePacer pacer;
    pacer.setSpeed(speed);
    int run = 0;
    while (run < frames) {
        for (int n = pacer.framesDue(kStep); n > 0 && run < frames; --n, ++run) {
            game.world().frame(float(kStep));
            player->afterFrame(game.world());
        }
    }
    return engine::dumpScene(game.world().scene()).dump();
}

TEST(FastForward, ABattleAtThreeTimesReachesTheSameStateAfterTheSameEngineFrames) {
    const fs::path folder =
        fs::temp_directory_path() / ("shipguard-speed-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // Long enough for Play, the opening pick, a deployed tank and its kills.
    constexpr int kFrames = 60 * 40;
    const std::string normal = dumpAfter(kFrames, 1, folder / "1x");
    const std::string fast = dumpAfter(kFrames, 3, folder / "3x");
    EXPECT_TRUE(normal == fast) << "the dumps differ";
    bool deployed = false;
    for (const char* tank :
         {"TankShooter(Clone)", "TankLaser(Clone)", "TankGun(Clone)", "TankSplinter(Clone)"})
        deployed = deployed || normal.find(tank) != std::string::npos;
    EXPECT_TRUE(deployed) << "no tank was deployed: the run proves little";
    fs::remove_all(folder);
}

#endif  // SHIPGUARD_TEST_FRONTEND

}  // namespace
