#pragma once
// The splinter fragment: it chases its target without turning, cannot hit anything during its
// first 0.5 s of game time (its collider is off), and always has its template's damage and
// speed. The splinter shell writes `target` directly; SetTarget exists for the projectile
// contract and keeps only the target.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace battle {

class BulletSmall : public engine::Component {
    ENGINE_COMPONENT(BulletSmall)
  public:
    engine::Ref<engine::RigidBody> rb;
    /// World units per second; never replaced from outside.
    float bulletSpeed = 2;
    /// Never replaced from outside.
    int bulletDamage = 1;
    /// Lifetime in seconds of game time, from the first frame.
    float bulletDelletTimer = 3;
    /// The fragment's own trigger collider, off for its first 0.5 s.
    engine::Ref<engine::Collider> bulletCollider;
    /// The enemy being chased; written by the splinter shell.
    engine::ObjectRef target;

    /// Seconds of game time the collider stays off after the first frame.
    static constexpr float kColliderDelay = 0.5f;

    void reflect(engine::FieldVisitor& f) override;

    /// Stores the target only; the damage and speed stay the template's.
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  private:
    engine::Routine EnableColliderAfterDelay(float delay);
};

}  // namespace battle
