#pragma once
// The built-in player's notes on one battle, taken from what the scene shows after every
// frame: when it began, the enemies on the field and which of them were killed, and, once
// the victory or the defeat screen is up, the figures of the battle's result line.
//
// Kills: an enemy counts as killed when it leaves the field, except a rocket that crashes
// into the ship (it leaves in the frame the base loses hit points, from a box that reached
// the base's box). Shooting enemies leave the field only by dying.
#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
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
    /// Coins earned in the battle (the wallet's earned figure since the battle began).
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
    /// A battle is on the field: an enemy spawner is active.
    static bool battleShown(const engine::Scene& scene);

    /// Starts the notes of a battle seen for the first time now.
    void begin(engine::World& world);
    bool watching() const { return watching_; }
    /// Updates the notes; call after every frame while watching.
    void observe(engine::World& world);
    /// Once the victory or the defeat screen is up: the result (run, attempt and battle left
    /// for the caller). The notes end with it.
    std::optional<BattleResult> finish(engine::World& world);
    /// The battle went away without a result (the scene was reloaded).
    void abandon() { watching_ = false; }

  private:
    struct Enemy {
        engine::ObjectRef object;
        bool rocket = false;
        /// Lowest point of its collider box last seen, world units.
        float bottom = 0;
        /// How far it can fall in one frame (world units), with room for the physics ticks.
        float reach = 0;
    };
    void forgetLeavers(engine::World& world, int baseLoss);
    void noteNewcomers(engine::World& world);
    /// The base's hit points now, or nothing without a base.
    std::optional<int> baseHitPoints(const engine::Scene& scene) const;
    std::optional<float> baseTop(const engine::Scene& scene) const;
    int earnedSoFar() const;

    bool watching_ = false;
    double startTime_ = 0;
    int earnedAtStart_ = 0;
    int lastBase_ = 0;
    int kills_ = 0;
    int peak_ = 0;
    std::vector<Enemy> enemies_;
};

}  // namespace app
