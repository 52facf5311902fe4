#pragma once
// The facts of a battle, posted once where they happen (see engine/EventBus.h). Listeners
// hear them at once, inside the moment that posts them.
namespace battle {

/// Which tank kind fired.
enum class ShotKind { Shooter, Laser, Gun, Splinter };

/// A tank fired one shot (the Gun's volley of three is one shot).
struct ShotFired {
    ShotKind kind;
};

/// The spawner made an enemy.
struct EnemySpawned {};

/// A projectile's damage reached an enemy, fatal or not.
struct EnemyHit {
    int damage;
};

/// An enemy's death sequence ran to its end: it paid out and is being removed. A rocket that
/// crashes into the base is not killed (RocketCrashed).
struct EnemyKilled {
    bool rocket;
};

/// A rocket enemy crashed into the base and is being removed without paying anything.
struct RocketCrashed {
    int damage;
};

/// The ship took a hit, from a crash or from an enemy's shot.
struct BaseHit {};

/// The victory screen came up.
struct BattleWon {};

}  // namespace battle
