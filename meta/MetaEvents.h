#pragma once
// The facts of the meta game, posted once where they happen (see engine/EventBus.h).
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

}  // namespace meta
