#pragma once
// The hook of the built-in player (--autoplay). A player looks at the World after every frame
// and acts as a person would (presses Play, picks cards, goes on after a win or back to the
// menu after a loss); it prints one JSON line per finished battle on standard output.
#include <memory>
#include <ostream>
#include <string>

#include "app/core/Options.h"
#include "engine/World.h"

namespace app {

class Autoplayer {
  public:
    virtual ~Autoplayer() = default;
    /// Called by the runner after every frame.
    virtual void afterFrame(engine::World& world) = 0;
    /// True once the battles asked for (--battles) are played; the run then ends.
    virtual bool finished() const = 0;

    /// Window mode (--capture): the path of a PNG the window should save of the next frame it
    /// draws, or empty. While one is waiting the player does nothing, so the picture shows
    /// the moment it asked for; the window should draw before it runs more frames.
    virtual std::string captureRequest() const { return {}; }
    /// The window has saved the picture (or failed to: `saved` false, said in the log).
    virtual void captureTaken(bool saved) { (void)saved; }
};

/// The player for these options, writing its battle lines to `results`; nullptr without
/// --autoplay.
std::unique_ptr<Autoplayer> makeAutoplayer(const Options& options, engine::World& world,
                                           std::ostream& results);

}  // namespace app
