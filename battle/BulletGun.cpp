/*
 * Drives a projectile along a fixed direction, reapplying its velocity on each physics tick, until
 * it hits an enemy.
 */
#include "battle/BulletGun.h"

#include <utility>

#include "battle/EnemyHit.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

namespace battle {

void BulletGun::reflectAfterLifetime(engine::FieldVisitor& f) {
    f.field("vfx", vfx);
}

void BulletGun::reflectAfterTarget(engine::FieldVisitor& f) {
    f.field("direction", direction);
}

void BulletGun::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    Projectile::SetTarget(std::move(_target), _damage, _speed);
    world().log().info(engine::formatInt(_damage));
}

// The new direction takes effect at the next physics tick, which reads the field afresh.
void BulletGun::SetDirection(engine::Vec2 _direction) {
    direction = _direction;
}

// The direction's length scales the speed: bulletSpeed 10 with direction (0.5, 2) gives a velocity
// of (5, 20).
void BulletGun::onPhysicsTick() {
    // The rotation is never touched: the projectile keeps the one it was cloned with.
    rb->setVelocity({bulletSpeed * direction.x, bulletSpeed * direction.y});
}

void BulletGun::onContactBegin(engine::Collider& other) {
    if (!hitEnemy(other, bulletDamage)) return;
    scene().clone(vfx.get(), object().position(), engine::Quat::identity());
    scene().destroy(object());
}

}  // namespace battle
