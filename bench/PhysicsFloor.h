#pragma once
// The physics floor: the stress battle's bodies and motions in bare Box2D, stepped at the
// engine's rate (0.02 s ticks gathered from 1/60 s frames, at most 5 a frame, 8 velocity and 3
// position iterations), with nothing of ours around them. Our frame cost over this one is the
// price of the engine and the game on top of the physics they need.
//
// Built from a snapshot of a running stress battle: every collider's shape, layer filter, trigger
// flag and place, and its motion (an enemy walks down at its speed, a projectile keeps its
// velocity). Enemies that pass the base start again at the column's top and projectiles that
// leave the field or outlive a second start again where they were, so the counts hold.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Scene;
}

namespace bench {

struct FloorBody {
    enum class Role { Enemy, Projectile, Fixed };
    Role role = Role::Fixed;
    bool circle = false;
    bool sensor = false;
    engine::Vec2 position;
    float angleRadians = 0;
    engine::Vec2 halfSize;  // box
    float radius = 0;       // circle
    engine::Vec2 velocity;
    std::uint16_t category = 1;
    std::uint16_t mask = 0xFFFF;
};

/// Every collider of the scene's active objects as a floor body.
std::vector<FloorBody> snapshotBodies(const engine::Scene& scene);

/// How the floor moves its enemies: by their velocity (what Box2D does best, the floor proper),
/// or by setting their place before every tick, as the game does (an enemy walks by its
/// position and the adapter carries the new place into Box2D).
enum class EnemyMotion { Velocity, Teleport };

class PhysicsFloor {
  public:
    /// `restartY`: where an enemy that passed `baseY` starts again.
    PhysicsFloor(const std::vector<FloorBody>& bodies, float baseY, float restartY,
                 EnemyMotion motion = EnemyMotion::Velocity);
    ~PhysicsFloor();
    PhysicsFloor(const PhysicsFloor&) = delete;
    PhysicsFloor& operator=(const PhysicsFloor&) = delete;

    /// One frame of `dt`: the ticks due, each followed by the restarts.
    void frame(float dt);
    /// Contacts that began and involved a sensor, since the floor was made.
    long long contactsBegun() const;
    int bodyCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
