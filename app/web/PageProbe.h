#pragma once
// What the page's test may read of the running game, as one JSON object, the way a person
// reads the screen: the clock, the wallet, the battle label, how many enemies and tanks are on
// the field, every label shown and every button that can be pressed, with its centre as a
// fraction of the canvas (0,0 top left) where a finger would tap. Read-only.
#include <string>

#include "engine/World.h"

namespace app {

std::string probePage(const engine::World& world);

}  // namespace app
