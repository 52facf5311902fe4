#pragma once
#include "engine/Registry.h"

namespace comforts {

/// Adds every behaviour of this folder to the registry, so scene files can name them.
void registerBehaviours(engine::Registry& registry);

}  // namespace comforts
