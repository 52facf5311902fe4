#pragma once
// The Gun tank's straight projectile: it flies along `direction` × `bulletSpeed` (the direction
// is not normalised) and never turns. Its template is named "BulletGun", so its clones are
// "BulletGun(Clone)", the name enemies slow down for. It damages the first enemy it touches,
// always leaves its hit effect, and removes itself on that hit or at the end of its lifetime.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace battle {

class BulletGun : public engine::Component {
    ENGINE_COMPONENT(BulletGun)
  public:
    engine::Ref<engine::RigidBody> rb;
    /// World units per second; replaced by SetTarget.
    float bulletSpeed = 5;
    /// Replaced by SetTarget.
    int bulletDamage = 1;
    /// Lifetime in seconds of game time, from the first frame.
    float bulletDelletTimer = 3;
    /// Hit effect; required.
    engine::ObjectRef vfx;
    /// Stored only; it plays no part in the flight.
    engine::ObjectRef target;
    /// Flight direction, multiplied by the speed as it is. Set by SetDirection.
    engine::Vec2 direction;

    void reflect(engine::FieldVisitor& f) override;

    /// Called by the Gun right after cloning: stores the three values and writes the damage
    /// to the debug log (plain decimal, information level).
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed);
    /// Called by the Gun after SetTarget.
    void SetDirection(engine::Vec2 _direction);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;
};

}  // namespace battle
