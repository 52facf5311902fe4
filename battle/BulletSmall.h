#pragma once
// The splinter fragment: it chases its target without turning, cannot hit anything during its
// first 0.5 s of game time (its collider is off), and always has its template's damage and
// speed. The splinter shell writes `target` directly; SetTarget exists for the projectile
// contract and keeps only the target.
#include "battle/Projectile.h"
#include "engine/Routine.h"
#include "engine/physics/Collider.h"

namespace battle {

class BulletSmall : public Projectile {
    ENGINE_COMPONENT(BulletSmall)
  public:
    /// The fragment's own trigger collider, off for its first 0.5 s.
    engine::Ref<engine::Collider> bulletCollider;

    /// Seconds of game time the collider stays off after the first frame.
    static constexpr float kColliderDelay = 0.5f;

    /// A fragment's speed is never replaced from outside; it starts slower than the others.
    BulletSmall() { bulletSpeed = 2; }

    /// Stores the target only; the damage and speed stay the template's.
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed) override;

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  protected:
    void reflectAfterLifetime(engine::FieldVisitor& f) override;

  private:
    engine::Routine EnableColliderAfterDelay(float delay);
};

}  // namespace battle
