#pragma once
// What the tanks' four projectiles share (Bullet, BulletGun, BulletSmall, SplinterBullet): the
// body whose velocity they set, the speed and damage the firing tank hands over, the target,
// and a lifetime counted from the first frame. The kinds differ in their flight, in what a hit
// does and in the designer fields they add; each keeps its own field order (scene files and
// state dumps read the same) through the reflect hooks.
//
// The projectile contract: a tank clones a projectile template and at once calls SetTarget on
// it, before its first frame (TurretFireCycle::launch).
#include <optional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace battle {

class Projectile : public engine::Component {
  public:
    /// Lets `object.require<Projectile>()` name the base in its message.
    static constexpr const char* kTypeName = "Projectile";

    engine::Ref<engine::RigidBody> rb;
    /// World units per second.
    float bulletSpeed = 5;
    int bulletDamage = 1;
    /// Lifetime in seconds of game time, from the first frame.
    float bulletDelletTimer = 3;
    /// The enemy chased (or, for BulletGun, only remembered).
    engine::ObjectRef target;

    void reflect(engine::FieldVisitor& f) override;

    /// Stores the three values; a kind may keep fewer or do more.
    virtual void SetTarget(engine::ObjectRef _target, int _damage, float _speed);
    /// Removes the projectile once its lifetime is over.
    void onFirstFrame() override;

  protected:
    Projectile() = default;

    /// Where a kind's own fields go in reflect(): after rb; in place of bulletDelletTimer
    /// (which the default lists); after the lifetime; after the target.
    virtual void reflectAfterBody(engine::FieldVisitor&) {}
    virtual void reflectLifetime(engine::FieldVisitor& f);
    virtual void reflectAfterLifetime(engine::FieldVisitor&) {}
    virtual void reflectAfterTarget(engine::FieldVisitor&) {}

    /// Sets the body's velocity toward the target at bulletSpeed and returns the direction
    /// (unitDirection); without a target nothing changes and nothing is returned.
    std::optional<engine::Vec3> chaseTarget();
};

}  // namespace battle
