#pragma once
// The facts of the meta game and of the player's comforts, posted once where they happen
// (see engine/EventBus.h).
#include <string>

namespace meta {

/// Coins went into the wallet (an enemy's pay, a prize, a cheat).
struct CoinsGained {
    int amount;
};

/// A flying coin reached the counter.
struct CoinLanded {};

/// The wheel of fortune stopped and shows its prize (segment 0 to 7).
struct WheelStopped {
    int segment;
};

/// The defeat screen came up.
struct BattleLost {};

/// A segment of the turning wheel went past the marker.
struct WheelTicked {};

/// The game speed shown and wanted is now `speed` (1 to 3); 1 again when the battle ends.
struct GameSpeedChanged {
    int speed;
};

/// A preference stepper changed its value; `cue` is the scene's name for what to play.
struct PreferenceChanged {
    std::string cue;
};

}  // namespace meta
