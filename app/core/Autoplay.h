#pragma once
// The hook of the built-in player (--autoplay). A player looks at the World after every frame
// and acts as a person would (presses Play, picks cards, goes on after a win or back to the
// menu after a loss); it prints one JSON line per finished battle on standard output.
#include <memory>
#include <ostream>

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
};

/// The player for these options, writing its battle lines to `results`; nullptr without
/// --autoplay or while no built-in player is available (a warning then goes to the log).
std::unique_ptr<Autoplayer> makeAutoplayer(const Options& options, engine::World& world,
                                           std::ostream& results);

}  // namespace app
