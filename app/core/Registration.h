#pragma once
#include "engine/Registry.h"

namespace app {

/// A registry with the engine's components and every game behaviour.
engine::Registry makeGameRegistry();

}  // namespace app
