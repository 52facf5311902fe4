/*
 * Holds a shot's target, speed and damage and steers its body by them. SetTarget fills the values,
 * the first frame schedules the removal, and each chaseTarget call sets the velocity anew from the
 * current positions.
 */
#include "battle/Projectile.h"

#include <utility>

#include "battle/Homing.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace battle {

void Projectile::reflect(engine::FieldVisitor& f) {
    f.field("rb", rb);
    reflectAfterBody(f);
    f.field("bulletSpeed", bulletSpeed);
    f.field("bulletDamage", bulletDamage);
    reflectLifetime(f);
    reflectAfterLifetime(f);
    f.field("target", target);
    reflectAfterTarget(f);
}

void Projectile::reflectLifetime(engine::FieldVisitor& f) {
    f.field("bulletDelletTimer", bulletDelletTimer);
}

void Projectile::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    target = std::move(_target);
    bulletDamage = _damage;
    bulletSpeed = _speed;
}

void Projectile::onFirstFrame() {
    scene().destroy(object(), bulletDelletTimer);
}

std::optional<engine::Vec3> Projectile::chaseTarget() {
    if (!target) return std::nullopt;
    const engine::Vec3 n = unitDirection(object().position(), target->position());
    // The direction has unit length over three axes, so a z offset lowers the planar speed: for an
    // offset of (3, 0, 4) and bulletSpeed 5 the body moves at 3.
    rb->setVelocity({n.x * bulletSpeed, n.y * bulletSpeed});
    return n;
}

}  // namespace battle
