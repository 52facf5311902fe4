/*
 * Runs the game in a window, either live or as a watched replay. The command-line overload builds
 * the game and passes its world, with a WindowOptions, to the World overload, which opens SDL and
 * runs the loop. For a replay, the ReplayPlayer supplies the world instead, and the window is
 * opened again after each jump. Start-up, scene and window errors are turned into exit statuses
 * here.
 */
#include "app/frontend/Window.h"

#include <exception>
#include <iostream>
#include <memory>

#include "app/core/Autoplay.h"
#include "app/core/Game.h"
#include "app/core/ReplayFolder.h"
#include "app/core/ReplayPlayer.h"
#include "app/core/StartupError.h"
#include "app/frontend/MainLoop.h"
#include "app/frontend/SdlSession.h"
#include "app/frontend/SdlWebOpener.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"

namespace app {

namespace {

// Progress must reach the disk however the window ends.
class FlushOnExit {
  public:
    explicit FlushOnExit(engine::World& world) : world_(world) {}
    // An exception leaving a destructor would end the program, so a failed settings flush is only
    // logged, and the preferences are still flushed after it.
    ~FlushOnExit() {
        try {
            world_.settings().flush();
        } catch (const std::exception& e) {
            world_.log().warn(std::string("progress could not be flushed: ") + e.what());
        }
        world_.preferences().flush();
    }

  private:
    engine::World& world_;
};

}  // namespace

int runWindow(engine::World& world, const WindowOptions& options) {
    // Declared outside the try, so it is destroyed last: the flush comes after the loop and the
    // SDL session are gone, on the normal return and on the WindowError one alike.
    FlushOnExit flush(world);
    try {
        SdlSession sdl;
        return MainLoop(world, options).run();
    } catch (const WindowError& e) {
        world.log().warn(std::string("the window cannot run: ") + e.what());
        return 1;
    }
}

namespace {

/// --replay in the window: the recorded run, with the viewer's controls; each jump builds the
/// run again and opens the window on it.
int watchReplay(const Options& options) {
    ReplayPlayer player(options);
    for (;;) {
        WindowOptions window;
        window.assetsRoot = player.game().assetsFolder();
        window.runFor = options.runFor.value_or(0);
        window.screenshotPath = options.screenshotPath;
        window.fullscreen = options.fullscreen;
        window.replay = &player;
        const int status = runWindow(player.world(), window);
        // The dump is written once, for the run on which the viewing ends, not for runs left by a
        // jump.
        if (status != 0 || !player.jumpAsked()) {
            player.game().writeDump();
            const ReplayVerdict* verdict = player.verdict();
            // A window failure outranks the replay's verdict; a replay closed before it has a
            // verdict counts as 0.
            return status != 0 ? status : verdict ? verdict->status : 0;
        }
        player.jump();
    }
}

}  // namespace

int runWindow(const Options& options) {
    try {
        if (!options.replayPath.empty()) return watchReplay(options);
        auto web = std::make_unique<SdlWebOpener>();
        // Taken before `web` is moved into the Game, because the log to attach exists only once
        // the Game does.
        SdlWebOpener& opener = *web;
        // The last run is always recorded, so a player who meets a fault can send it.
        Options run = options;
        // Holds the reason for a missing recording until the game's log exists to receive it.
        std::string noReplay;
        if (run.recordPath.empty()) run.recordPath = lastRunReplay(run.savePath, noReplay);
        Game game(run, std::move(web));
        if (!noReplay.empty()) game.world().log().warn(noReplay);
        opener.attachLog(game.world().log());
        auto player = makeAutoplayer(options, game.world(), std::cout);

        WindowOptions window;
        window.assetsRoot = game.assetsFolder();
        window.runFor = options.runFor.value_or(0);
        window.screenshotPath = options.screenshotPath;
        window.fullscreen = options.fullscreen;
        window.cheats = options.cheats;
        window.player = player.get();
        window.saveReplay = [&game] { game.keepRecording(); };
        int status = runWindow(game.world(), window);
        game.finishRecording();
        game.writeDump();
        return status;
    } catch (const StartupError& e) {
        std::cerr << e.what() << "\n";
        return e.status();
    } catch (const engine::SceneError& e) {  // a reload that found the file broken
        std::cerr << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
