#pragma once
// The built-in player's notes on one battle: when it began, what the game reports of it (kills,
// where a rocket crashing into the ship is none; enemies made, for the most on the field at
// once; coins paid in; the victory or the defeat), and then the rest of the battle's result
// line read from the scene.
#include <optional>
#include <string>

#include "engine/EventBus.h"
#include "engine/World.h"

namespace app {

struct BattleResult {
    /// The battle's place in this run (1, 2, ...) and its attempt at this battle number.
    int run = 0;
    int attempt = 0;
    /// The game's battle number ("Battle 3").
    int battle = 0;
    bool won = false;
    /// Game time from the start of the battle to its victory or defeat screen.
    double seconds = 0;
    int kills = 0;
    /// Coins paid into the wallet during the battle.
    int coins = 0;
    /// The experience level reached.
    int level = 0;
    /// Tanks on the field at the end.
    int tanks = 0;
    /// The base's hit points left, never below 0.
    int base = 0;
    /// The most enemies on the field at once.
    int peak = 0;
};

/// The result as one JSON line (no newline): {"run":1,"battle":1,"attempt":1,
/// "result":"victory","seconds":183.42,"kills":57,"coins":245,"level":6,"tanks":4,"base":72,
/// "peak":9}.
std::string resultLine(const BattleResult& result);

class BattleWatch {
  public:
    BattleWatch() = default;
    // It listens to the game with a pointer to itself.
    BattleWatch(const BattleWatch&) = delete;
    BattleWatch& operator=(const BattleWatch&) = delete;

    /// A battle is on the field: an enemy spawner is active.
    static bool battleShown(const engine::Scene& scene);

    /// Starts the notes of a battle seen for the first time now.
    void begin(engine::World& world);
    bool watching() const { return watching_; }
    /// Once the victory or the defeat has been heard: the result (run, attempt and battle left
    /// for the caller). The notes end with it.
    std::optional<BattleResult> finish(engine::World& world);
    /// The battle went away without a result (the scene was reloaded).
    void abandon();

  private:
    /// The base's hit points now, or nothing without a base.
    std::optional<int> baseHitPoints(const engine::Scene& scene) const;

    bool watching_ = false;
    double startTime_ = 0;
    int kills_ = 0;
    int coins_ = 0;
    /// Enemies on the field now (made, less killed and crashed) and the most at once.
    int onField_ = 0;
    int peak_ = 0;
    /// Heard this battle: the victory or the defeat.
    bool won_ = false;
    bool lost_ = false;
    engine::EventBus::Subscription killsHeard_;
    engine::EventBus::Subscription spawnsHeard_;
    engine::EventBus::Subscription crashesHeard_;
    engine::EventBus::Subscription coinsHeard_;
    engine::EventBus::Subscription wonHeard_;
    engine::EventBus::Subscription lostHeard_;
};

}  // namespace app
