/*
 * Filters a projectile's contact by tag before dealing damage, so only tagged objects need an
 * enemyHealth.
 */
#include "battle/EnemyHit.h"

#include "battle/Tags.h"
#include "battle/enemyHealth.h"
#include "engine/GameObject.h"

namespace battle {

bool hitEnemy(engine::Collider& other, int damage) {
    engine::GameObject& o = other.object();
    if (!isEnemy(o)) return false;
    o.require<enemyHealth>().TakeDamage(damage);
    return true;
}

}  // namespace battle
