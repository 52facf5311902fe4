/*
 * Scales the hit points of enemy templates in place, so a second call multiplies the already
 * scaled values again.
 */
#include "meta/EnemyHitPoints.h"

#include <cmath>
#include <set>

#include "battle/enemyHealth.h"
#include "engine/GameObject.h"

namespace meta {

void scaleEnemyHitPoints(const std::vector<engine::Ref<battle::EnemySpawner>>& spawners,
                         float factor) {
    std::set<engine::GameObject*> done;
    for (const auto& spawner : spawners)
        for (const engine::ObjectRef& prefab : spawner->enemyPrefabs) {
            engine::GameObject* enemy = prefab.tryGet();
            // insert reports false for a template already seen: with factor 1.5, one listed by two
            // spawners goes from 100 to 150, not 225. Empty entries are skipped as well.
            if (!enemy || !done.insert(enemy).second) continue;
            if (auto* health = enemy->get<battle::enemyHealth>())
                health->hitPoints =
                    static_cast<int>(std::lround(static_cast<float>(health->hitPoints) * factor));
        }
}

}  // namespace meta
