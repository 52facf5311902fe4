/*
 * Subscribes in onCreate and adds one to the count for each EnemyKilled event heard.
 */
#include "meta/BattleTally.h"

#include "battle/BattleEvents.h"
#include "engine/World.h"

namespace meta {

void BattleTally::onCreate() {
    killsHeard_ = world().events().listen<battle::EnemyKilled>(
        [this](const battle::EnemyKilled&) { ++kills; });
}

}  // namespace meta
