#pragma once
// The facts of progression, posted once where they happen (see engine/EventBus.h).
#include "progression/ProgressKeys.h"

namespace progression {

/// The experience level went up; the card pick opens next.
struct LevelUp {
    int level;
};

/// A card of the level-up pick was taken: a new tank deployed, or a deployed one upgraded.
struct CardPicked {
    TankKind kind;
    bool newTank;
};

}  // namespace progression
