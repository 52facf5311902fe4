#pragma once
// The homing projectile of the Shooter and Laser tanks: it chases its target, faces its flight,
// damages the first enemy it touches ("Enemy" or "EnemyRocket") and removes itself on that hit
// or `bulletDelletTimer` seconds after its first frame. A target destroyed in flight leaves it
// flying on with its last velocity and facing.
#include "battle/Projectile.h"

namespace battle {

class Bullet : public Projectile {
    ENGINE_COMPONENT(Bullet)
  public:
    /// Hit effect; optional.
    engine::ObjectRef vfx;

    /// Stores the three values, then turns the projectile to face the target (which must
    /// exist).
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed) override;

    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  protected:
    void reflectAfterLifetime(engine::FieldVisitor& f) override;

  private:
    void face(engine::Vec3 n);
};

}  // namespace battle
