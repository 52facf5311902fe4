/*
 * Reads the preference afresh on each call, so a changed setting reaches the next flash or punch.
 */
#include "meta/ScreenEffects.h"

#include "engine/World.h"
#include "meta/PreferenceKeys.h"

namespace meta {

bool reducedFlashes(engine::World& world) {
    return world.preferences().getInt(kPrefReducedFlashes, 0) != 0;
}

engine::Vec3 punchSize(engine::World& world, engine::Vec3 full) {
    return reducedFlashes(world) ? full * kCalmPunch : full;
}

engine::Color flashColor(engine::World& world, engine::Color full) {
    if (!reducedFlashes(world)) return full;
    // A channel of 0 becomes 1 - 0.3 = 0.7, while 1 stays 1.
    auto toward = [](float white, float to) { return white + (to - white) * kCalmFlash; };
    return {toward(1, full.r), toward(1, full.g), toward(1, full.b), full.a};
}

}  // namespace meta
