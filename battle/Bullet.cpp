#include "battle/Bullet.h"

#include "battle/EnemyHit.h"
#include "battle/Homing.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"

namespace battle {

void Bullet::reflect(engine::FieldVisitor& f) {
    f.field("rb", rb);
    f.field("bulletSpeed", bulletSpeed);
    f.field("bulletDamage", bulletDamage);
    f.field("bulletDelletTimer", bulletDelletTimer);
    f.field("vfx", vfx);
    f.field("target", target);
}

void Bullet::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    target = std::move(_target);
    bulletDamage = _damage;
    bulletSpeed = _speed;
    face(unitDirection(object().position(), target->position()));
}

void Bullet::onFirstFrame() {
    scene().destroy(object(), bulletDelletTimer);
}

void Bullet::onPhysicsTick() {
    // Without a target the body keeps its last velocity and the projectile its last facing.
    if (!target) return;
    const engine::Vec3 n = unitDirection(object().position(), target->position());
    rb->velocity = {n.x * bulletSpeed, n.y * bulletSpeed};
    face(n);
}

void Bullet::onContactBegin(engine::Collider& other) {
    if (!hitEnemy(other, bulletDamage)) return;
    if (vfx) scene().clone(vfx.get(), object().position(), engine::Quat::identity());
    scene().destroy(object());
}

void Bullet::face(engine::Vec3 n) {
    object().setRotation(engine::Quat::aroundZ(facingDegrees(n)));
}

}  // namespace battle
