#pragma once
// The desktop (and, later, phone) front end: an SDL2 window that feeds input to the World,
// runs it in fixed 1/60 s steps paced by real time, and draws what its scene holds.
#include <functional>
#include <optional>
#include <string>

#include "app/core/Options.h"

namespace engine {
class World;
}

namespace app {

class Autoplayer;
class ReplayPlayer;

struct WindowOptions {
    /// The assets folder; sprites are read from its sprites/ folder.
    std::string assetsRoot = "assets";
    /// The window's size in screen points at start (portrait 9:16).
    int width = 540;
    int height = 960;
    /// Stop after this many seconds of frame time (unscaled); 0 or less: until closed.
    double runFor = 0;
    /// When set, a PNG of the window's last frame is saved here on exit.
    std::string screenshotPath;
    std::string title = "Shipguard";
    /// --fullscreen (true) or --windowed (false); nullopt: as the preferences say.
    std::optional<bool> fullscreen;
    /// --cheats: the space bar reaches the game (the wallet's developer coins).
    bool cheats = false;
    /// The built-in player, told after every frame; the window closes once it has finished.
    Autoplayer* player = nullptr;
    /// Keeps a copy of the run so far when the player asks for one ("Save replay").
    std::function<void()> saveReplay;
    /// The replay being watched (--replay): it feeds the game instead of the player, who only
    /// reaches its controls. The window closes when the viewer asks for a jump (the run is built
    /// again) and is opened again on the new run.
    ReplayPlayer* replay = nullptr;
};

/// The program in window mode: sets up the game from the command line (app::Game), runs the
/// window, then flushes the progress and writes the state dump (--dump). Returns the exit
/// status: 0; 2 for a broken scene or settings file; 1 when the game or the window could not
/// start, or the screenshot or dump could not be written. Messages go to standard error.
int runWindow(const Options& options);

/// Runs the window with `world`, whose scene is loaded already, until it is closed (or
/// `runFor` has passed, or the player has finished). Flushes the world's stored settings on
/// the way out. Returns 0, or 1 when no window could be opened or the screenshot failed (said
/// in the world's log).
int runWindow(engine::World& world, const WindowOptions& options);

}  // namespace app
