#pragma once
// The Gun tank's straight projectile: it flies along `direction` × `bulletSpeed` (the direction
// is not normalised) and never turns. Its template is named "BulletGun", so its clones are
// "BulletGun(Clone)", the name enemies slow down for. It damages the first enemy it touches,
// always leaves its hit effect, and removes itself on that hit or at the end of its lifetime.
#include "battle/Projectile.h"

namespace battle {

class BulletGun : public Projectile {
    ENGINE_COMPONENT(BulletGun)
  public:
    /// Hit effect; required.
    engine::ObjectRef vfx;
    /// Flight direction, multiplied by the speed as it is. Set by SetDirection.
    engine::Vec2 direction;

    /// Stores the three values (the target plays no part in the flight) and writes the damage
    /// to the debug log (plain decimal, information level).
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed) override;
    /// Called by the Gun after SetTarget.
    void SetDirection(engine::Vec2 _direction);

    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  protected:
    void reflectAfterLifetime(engine::FieldVisitor& f) override;
    void reflectAfterTarget(engine::FieldVisitor& f) override;
};

}  // namespace battle
