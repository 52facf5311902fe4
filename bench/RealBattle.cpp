/*
 * Reaches battle 10 in two stages: one save is played up to it per process, then each RealBattle
 * copies that save into a folder of its own and plays on from there. The frame and the player's
 * turn are separate calls, made in that order, so that a caller can time the frame alone. The
 * save's current level both ends the first stage and answers battle().
 */
#include "bench/RealBattle.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/core/Autoplay.h"
#include "app/core/Game.h"
#include "app/core/Options.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progression/ProgressKeys.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kBattle = 10;
// The built-in player loses now and then and plays the battle again; this many is plenty.
constexpr int kMostBattles = 40;
constexpr std::uint64_t kSeed = 1;

/// The folder holding the save once battle 9 is won, made once per process.
const fs::path& ninthBattleWon() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("shipguard-bench-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        app::Game game(autoplayIn(f, kMostBattles, kSeed));
        std::ostringstream lines;
        auto player = app::makeAutoplayer(game.options(), game.world(), lines);
        auto& store = game.world().settings();
        // Stops at level 10 or when the player is finished; in the second case the save can stand
        // below 10, which battle() then shows.
        while (!player->finished() && store.getInt(progression::kCurrentLevelKey, 1) < kBattle) {
            game.world().frame(kFrame);
            player->afterFrame(game.world());
        }
        // The save is copied from disk later, so it is written out before the folder is handed on.
        game.flush();
        return f;
    }();
    return folder;
}

}  // namespace

app::Options autoplayIn(const std::filesystem::path& folder, std::optional<int> battles,
                        std::uint64_t seed) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.battles = battles;
    o.seed = seed;
    o.savePath = (folder / "progress.db").string();
    o.logPath = (folder / "debug.log").string();
    o.analyticsPath = (folder / "analytics.jsonl").string();
    return o;
}

RealBattle::RealBattle(double warmupSeconds) {
    const fs::path& played = ninthBattleWon();
    static int made = 0;
    // A new number for each instance, since copy_file fails on a file that exists.
    const fs::path folder = played / ("run" + std::to_string(++made));
    fs::create_directories(folder);
    fs::copy_file(played / "progress.db", folder / "progress.db");
    folder_ = folder.string();
    game_ = std::make_unique<app::Game>(autoplayIn(folder, std::nullopt, kSeed));
    static std::ostringstream lines;
    player_ = app::makeAutoplayer(game_->options(), game_->world(), lines);
    // A warm-up of 60 seconds makes 3600 frames.
    for (double t = 0; t < warmupSeconds; t += kFrame) {
        frame();
        play();
    }
}

RealBattle::~RealBattle() {
    // The player was made from the game's world, so it goes first; the folder goes once the game
    // is gone.
    player_.reset();
    game_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void RealBattle::frame() {
    game_->world().frame(kFrame);
}

void RealBattle::play() {
    player_->afterFrame(game_->world());
}

int RealBattle::battle() const {
    return static_cast<int>(game_->world().settings().getInt(progression::kCurrentLevelKey, 1));
}

std::size_t RealBattle::behaviours() const {
    return game_->world().scene().behaviourCount();
}

}  // namespace bench
