#pragma once
// The scene tags the battle behaviours test. Scene files spell them the same way.
#include <string>

#include "engine/GameObject.h"

namespace battle {

inline constexpr const char* kTagEnemy = "Enemy";              // a shooting enemy
inline constexpr const char* kTagEnemyRocket = "EnemyRocket";  // a rocket enemy
inline constexpr const char* kTagEnemyBullet = "EnemyBullet";  // an enemy's shot
inline constexpr const char* kTagPlayerBase = "playerbase";    // where shooting enemies stop
inline constexpr const char* kTagStop = "stop";                // a stop marker

/// Either enemy kind; every such object carries an enemyHealth.
inline bool isEnemy(const engine::GameObject& o) {
    return o.tag == kTagEnemy || o.tag == kTagEnemyRocket;
}

}  // namespace battle
