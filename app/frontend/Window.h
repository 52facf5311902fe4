#pragma once
// The desktop (and, later, phone) front end: an SDL2 window that feeds input to a ready World,
// runs it in fixed 1/60 s steps paced by real time, and draws what its scene holds.
#include <string>

namespace engine {
class World;
}

namespace app {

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
};

/// Runs the window until it is closed (or `runFor` has passed) with `world`, whose scene is
/// loaded already. Flushes the world's stored settings on the way out. Returns the program's
/// exit status: 0, or 1 when no window could be opened or the screenshot failed (said in the
/// world's log).
int runWindow(engine::World& world, const WindowOptions& options);

}  // namespace app
