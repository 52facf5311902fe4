#include "app/core/Autoplay.h"

namespace app {

std::unique_ptr<Autoplayer> makeAutoplayer(const Options& options, engine::World& world,
                                           std::ostream& results) {
    (void)results;
    if (options.autoplay) world.log().warn("--autoplay: the built-in player is not available yet");
    return nullptr;
}

}  // namespace app
