#pragma once
// The hit test shared by the tanks' projectiles: what a projectile touches counts only when it
// is an enemy, and then takes the projectile's damage.
#include "engine/physics/Collider.h"

namespace battle {

/// When `other` belongs to an enemy ("Enemy" or "EnemyRocket"), deals it `damage` through its
/// enemyHealth and returns true; anything else is left untouched and gives false. Called from
/// a projectile's onContactBegin, which removes the projectile only on true.
bool hitEnemy(engine::Collider& other, int damage);

}  // namespace battle
