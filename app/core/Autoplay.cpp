/*
 * Chooses whether a run gets a built-in player at all; the caller owns the one it gets.
 */
#include "app/core/Autoplay.h"

#include "app/core/BuiltInPlayer.h"

namespace app {

std::unique_ptr<Autoplayer> makeAutoplayer(const Options& options, engine::World& world,
                                           std::ostream& results) {
    (void)world;
    if (!options.autoplay) return nullptr;
    return std::make_unique<BuiltInPlayer>(options, results);
}

}  // namespace app
