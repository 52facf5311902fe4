#include "battle/SplinterBullet.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/BulletSmall.h"
#include "battle/EnemyHit.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace battle {

void SplinterBullet::reflectAfterBody(engine::FieldVisitor& f) {
    f.field("bulletPrefab", bulletPrefab);
    f.field("enemyMask", enemyMask);
}

void SplinterBullet::reflectAfterLifetime(engine::FieldVisitor& f) {
    f.field("splinterCount", splinterCount);
    f.field("targetingRange", targetingRange);
}

void SplinterBullet::SetTarget(engine::ObjectRef _target, int _damage, float _speed) {
    Projectile::SetTarget(std::move(_target), _damage, _speed);
    world().log().info(std::to_string(_damage));
}

// Without a target the shell keeps its last velocity.
void SplinterBullet::onPhysicsTick() {
    chaseTarget();
}

void SplinterBullet::onContactBegin(engine::Collider& other) {
    if (!hitEnemy(other, bulletDamage)) return;
    ReleaseFragments();
    scene().destroy(object());
}

// Runs after the hit, so an enemy the hit killed is still in the search (its destruction takes
// effect after this step) and may get a fragment; one aimed at a gone enemy just drifts.
void SplinterBullet::ReleaseFragments() {
    for (const engine::ObjectRef& fragmentTarget : FindTargets(splinterCount)) {
        engine::GameObject& fragment =
            scene().clone(bulletPrefab.get(), object().position(), engine::Quat::identity());
        fragment.require<BulletSmall>().target = fragmentTarget;
    }
}

std::vector<engine::ObjectRef> SplinterBullet::FindTargets(int targetCount) const {
    const engine::Vec3 own = object().position();
    std::vector<std::pair<float, engine::ObjectRef>> byDistance;
    for (engine::Collider* hit :
         scene().physics().overlapCircle(own.xy(), targetingRange, enemyMask)) {
        const engine::GameObject& candidate = hit->object();
        // Every hit counts, also one whose position lies beyond the radius: distance only orders.
        byDistance.emplace_back(engine::planarDistance(candidate.position(), own), candidate.ref());
    }
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto count = std::min<std::size_t>(std::max(targetCount, 0), byDistance.size());
    std::vector<engine::ObjectRef> targets;
    targets.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        targets.push_back(byDistance[i].second);
    return targets;
}

}  // namespace battle
