#pragma once
// The stress battle the frame and draw benchmarks run: bench/scenes/stress.json (the game's
// own behaviours: four upgraded tanks, their projectiles, the base, the stop line, experience
// and the wallet) with N enemies kept alive in code.
//
// The enemies fill a column 8 units wide above the stop line at a constant density, so 10x the
// enemies is 10x the field, not 10x as many on one spot. As a spawner makes them, they come a
// few at a time: the first N over the first kSpawnFrames frames, each at a random height of the
// column, and each at its own speed (the template's, times 0.5 to 1.5), so that their bodies
// do not all cross Box2D's broad-phase margins on the same tick. Every enemy that dies or
// crashes is replaced at the column's top after the frame, so the count holds at N and the
// column stays even. A quarter of them are walkers that stop at the line and shoot; the rest
// are rockets that crash into the base.
//
// The replacements stand for a spawner's clones and are part of the frame; how many are due is
// read from the scene's list of enemies, which the engine keeps anyway, instead of a walk over
// a handle of every enemy, which the game's spawner does not do (it keeps no list of them).
#include <cstdint>
#include <memory>
#include <random>

#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"

namespace bench {

/// What the battle holds at one moment (counted by walking the scene, outside any timing).
struct StressCensus {
    int enemies = 0;             ///< objects tagged "Enemy" or "EnemyRocket"
    int stopped = 0;             ///< enemies standing at the stop line
    int projectiles = 0;         ///< objects with a collider on the "Projectile" layer
    int objects = 0;             ///< scene roots of any kind (effects and coins included)
    std::size_t bodies = 0;      ///< Box2D bodies
    std::size_t behaviours = 0;  ///< behaviours of the scene's objects
};

class StressBattle {
  public:
    /// The frame length of the headless program.
    static constexpr float kFrame = 1.0f / 60;
    /// Enemies per square world unit of the column.
    static constexpr float kDensity = 1.25f;
    static constexpr float kColumnHalfWidth = 4;
    /// The column's lower edge, just above the stop line.
    static constexpr float kColumnBottom = 1;
    /// Frames over which the first enemies come (within the benchmarks' warm-up).
    static constexpr int kSpawnFrames = 120;

    /// Loads the scene; the `enemies` enemies come over the next kSpawnFrames frames.
    explicit StressBattle(int enemies, std::uint64_t seed = 7);
    ~StressBattle();
    StressBattle(const StressBattle&) = delete;
    StressBattle& operator=(const StressBattle&) = delete;

    /// One engine frame of 1/60 s, then the replacements of the enemies it removed.
    void frame();
    void run(int frames);

    engine::World& world() { return *world_; }
    StressCensus census() const;
    int enemyTarget() const { return target_; }
    /// The column's upper edge, where replacements appear.
    float columnTop() const;

  private:
    void spawn(float y);
    void refill();
    void spawnFirstComers();
    /// Enemies in the scene, their removals of the last frame counted out.
    long long liveEnemies() const;

    int target_;
    std::mt19937 random_;
    engine::Registry registry_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::unique_ptr<engine::World> world_;
    const engine::GameObject* rocket_ = nullptr;
    const engine::GameObject* walker_ = nullptr;
    int spawned_ = 0;
    long long fielded_ = 0;  // the enemies kept in the field: the share of N come so far
    int framesRun_ = 0;
};

}  // namespace bench
