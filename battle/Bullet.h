#pragma once
// The homing projectile of the Shooter and Laser tanks: it chases its target, faces its flight,
// damages the first enemy it touches ("Enemy" or "EnemyRocket") and removes itself on that hit
// or `bulletDelletTimer` seconds after its first frame. A target destroyed in flight leaves it
// flying on with its last velocity and facing.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace battle {

class Bullet : public engine::Component {
    ENGINE_COMPONENT(Bullet)
  public:
    engine::Ref<engine::RigidBody> rb;
    /// World units per second; replaced by SetTarget.
    float bulletSpeed = 5;
    /// Replaced by SetTarget.
    int bulletDamage = 1;
    /// Lifetime in seconds of game time, from the first frame.
    float bulletDelletTimer = 3;
    /// Hit effect; optional.
    engine::ObjectRef vfx;
    /// The enemy being chased.
    engine::ObjectRef target;

    void reflect(engine::FieldVisitor& f) override;

    /// Called by the firing tank right after cloning, before the first frame: stores the
    /// three values, then turns the projectile to face the target (which must exist).
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  private:
    void face(engine::Vec3 n);
};

}  // namespace battle
