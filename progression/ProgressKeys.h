#pragma once
// The saved progress: the nineteen keys of the stored settings, their types and defaults.
// Every behaviour reads and writes these keys directly through world().settings(); this file
// is the one place their texts are written.
//
//   key            type  written by                         read by (value when absent)
//   "Coins"        int   the wallet, after every gain/spend  the wallet, when created (0)
//   "CurrentLevel" int   battle selection, after a victory   selection, wheel, defeat (1)
//   16 statistics  int/float  GameSettings (seeding), CardsUpgrades (one upgrade at a time)
//                        read by GameSettings on every activation, CardsUpgrades (0 / 0.0)
//   "DefeatsInARow" int  the end screens (DefeatStreak)      RetryRelief, when created (0)
//
// Flushing: the statistics are flushed right after seeding and after every single upgrade
// write; "Coins", "CurrentLevel" and "DefeatsInARow" are never followed by a flush of their own and
// become durable with the next statistics flush (or whenever the store persists by itself).
#include <array>

namespace progression {

inline constexpr const char* kCoinsKey = "Coins";
inline constexpr int kCoinsDefault = 0;
inline constexpr const char* kCurrentLevelKey = "CurrentLevel";
inline constexpr int kCurrentLevelDefault = 1;
/// The defeats since the last victory, all of them at the battle the progress stands at (a
/// battle number moves on only after a victory).
inline constexpr const char* kDefeatsInARowKey = "DefeatsInARow";
inline constexpr int kDefeatsInARowDefault = 0;

/// The four tank kinds, always in this order (numbered 01 to 04 in operation names).
enum class TankKind { Shooter, Laser, Gun, Splinter };
inline constexpr std::array<TankKind, 4> kTankKinds{TankKind::Shooter, TankKind::Laser,
                                                    TankKind::Gun, TankKind::Splinter};

/// The four saved statistics of a kind, in the order they are seeded and loaded. The bullet
/// speed, the fifth statistic, is never saved.
enum class SavedStat { Damage, Firerate, Cooldown, Magazine };
inline constexpr std::array<SavedStat, 4> kSavedStats{SavedStat::Damage, SavedStat::Firerate,
                                                      SavedStat::Cooldown, SavedStat::Magazine};

/// Damage and magazine are ints, fire rate and cooldown floats.
constexpr bool isIntStat(SavedStat s) {
    return s == SavedStat::Damage || s == SavedStat::Magazine;
}

/// Per kind, the keys of its four saved statistics (damage, firerate, cooldown, magazine).
inline constexpr std::array<std::array<const char*, 4>, 4> kStatisticKeys{{
    {"shooter_damage", "shooter_firerate", "shooter_cooldown", "shooter_magazine"},
    {"laser_damage", "laser_firerate", "laser_cooldown", "laser_magazine"},
    {"gun_damage", "gun_firerate", "gun_cooldown", "gun_magazine"},
    {"splinter_damage", "splinter_firerate", "splinter_cooldown", "splinter_magazine"},
}};

constexpr const char* statisticKey(TankKind kind, SavedStat stat) {
    return kStatisticKeys[static_cast<int>(kind)][static_cast<int>(stat)];
}

/// Only this key is tested: its presence stands for the whole set of sixteen, its absence
/// makes the roster seed all sixteen from its fields.
inline constexpr const char* kStatisticsSeededKey = "shooter_damage";

/// Saved-statistic defaults when a key is absent (a set seeded before it was added).
inline constexpr int kStatisticIntDefault = 0;
inline constexpr float kStatisticFloatDefault = 0.0f;

}  // namespace progression
