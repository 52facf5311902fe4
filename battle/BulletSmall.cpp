#include "battle/BulletSmall.h"

#include "battle/EnemyHit.h"
#include "battle/Homing.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace battle {

void BulletSmall::reflect(engine::FieldVisitor& f) {
    f.field("rb", rb);
    f.field("bulletSpeed", bulletSpeed);
    f.field("bulletDamage", bulletDamage);
    f.field("bulletDelletTimer", bulletDelletTimer);
    f.field("bulletCollider", bulletCollider);
    f.field("target", target);
}

void BulletSmall::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    // A fragment keeps its template's damage and speed whatever the tank's statistics.
    (void)_damage;
    (void)_speed;
    target = std::move(_target);
}

void BulletSmall::onFirstFrame() {
    bulletCollider->setEnabled(false);
    startRoutine(EnableColliderAfterDelay(kColliderDelay));
    scene().destroy(object(), bulletDelletTimer);
}

void BulletSmall::onPhysicsTick() {
    if (!target) return;
    const engine::Vec3 n = unitDirection(object().position(), target->position());
    rb->velocity = {n.x * bulletSpeed, n.y * bulletSpeed};
}

void BulletSmall::onContactBegin(engine::Collider& other) {
    if (!hitEnemy(other, bulletDamage)) return;
    scene().destroy(object());
}

engine::Routine BulletSmall::EnableColliderAfterDelay(float delay) {
    co_await engine::waitSeconds(delay);
    bulletCollider->setEnabled(true);
}

}  // namespace battle
