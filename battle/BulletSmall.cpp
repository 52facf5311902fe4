/*
 * Chases a target with a projectile whose collider is switched on only after a delay.
 */
#include "battle/BulletSmall.h"

#include <utility>

#include "battle/EnemyHit.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace battle {

void BulletSmall::reflectAfterLifetime(engine::FieldVisitor& f) {
    f.field("bulletCollider", bulletCollider);
}

void BulletSmall::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    // A fragment keeps its template's damage and speed whatever the tank's statistics.
    (void)_damage;
    (void)_speed;
    target = std::move(_target);
}

// The collider goes off before the routine starts, and the base class's own first-frame work must
// still be called.
void BulletSmall::onFirstFrame() {
    bulletCollider->setEnabled(false);
    startRoutine(EnableColliderAfterDelay(kColliderDelay));
    Projectile::onFirstFrame();
}

void BulletSmall::onPhysicsTick() {
    // The returned direction is ignored, which is why a fragment never turns.
    chaseTarget();
}

void BulletSmall::onContactBegin(engine::Collider& other) {
    if (!hitEnemy(other, bulletDamage)) return;
    scene().destroy(object());
}

// Suspends without blocking the frame, then enables the collider.
engine::Routine BulletSmall::EnableColliderAfterDelay(float delay) {
    co_await engine::waitSeconds(delay);
    bulletCollider->setEnabled(true);
}

}  // namespace battle
