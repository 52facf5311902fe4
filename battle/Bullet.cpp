/*
 * Steers a projectile towards its target on each physics tick, turning it to match, and removes it
 * on an enemy hit.
 */
#include "battle/Bullet.h"

#include <utility>

#include "battle/EnemyHit.h"
#include "battle/Homing.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"

namespace battle {

void Bullet::reflectAfterLifetime(engine::FieldVisitor& f) {
    f.field("vfx", vfx);
}

void Bullet::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    Projectile::SetTarget(std::move(_target), _damage, _speed);
    // Reads the stored `target`, because `_target` has been moved from.
    face(unitDirection(object().position(), target->position()));
}

void Bullet::onPhysicsTick() {
    // Without a target the body keeps its last velocity and the projectile its last facing.
    if (const auto n = chaseTarget()) face(*n);
}

void Bullet::onContactBegin(engine::Collider& other) {
    // A contact that hitEnemy turns down leaves the projectile flying, with no effect spawned.
    if (!hitEnemy(other, bulletDamage)) return;
    if (vfx) scene().clone(vfx.get(), object().position(), engine::Quat::identity());
    scene().destroy(object());
}

void Bullet::face(engine::Vec3 n) {
    object().setRotation(engine::Quat::aroundZ(facingDegrees(n)));
}

}  // namespace battle
