/*
 * Reads the stored battle number on creation, derives two linear factors from it and applies them
 * to the listed spawners. Hit points are multiplied and spawn intervals divided in place, so
 * running the scaling twice on the same objects would compound it.
 */
#include "meta/LateBattleScaling.h"

#include <algorithm>

#include "engine/World.h"
#include "meta/EnemyHitPoints.h"
#include "progression/ProgressKeys.h"

namespace meta {

void LateBattleScaling::reflect(engine::FieldVisitor& f) {
    f.field("spawners", spawners);
    f.field("fromBattle", fromBattle);
    f.field("hitPointsPerBattle", hitPointsPerBattle);
    f.field("enemiesPerBattle", enemiesPerBattle);
    f.field("enemiesGrowUntilBattle", enemiesGrowUntilBattle);
    f.field("battle", battle);
    f.field("hitPointsFactor", hitPointsFactor);
    f.field("enemiesFactor", enemiesFactor);
}

float LateBattleScaling::hitPointsFactorFor(int battleNumber) const {
    // With the default values, battle 12 gives 1 + 0.07 * 2 = 1.14; max holds earlier battles at
    // 1.
    return 1 + hitPointsPerBattle * static_cast<float>(std::max(0, battleNumber - fromBattle));
}

float LateBattleScaling::enemiesFactorFor(int battleNumber) const {
    // With fromBattle 10 and a limit of 15, battle 20 counts as 15 and gives 1 + 0.035 * 5 =
    // 1.175.
    const int grown =
        enemiesGrowUntilBattle > 0 ? std::min(battleNumber, enemiesGrowUntilBattle) : battleNumber;
    return 1 + enemiesPerBattle * static_cast<float>(std::max(0, grown - fromBattle));
}

void LateBattleScaling::onCreate() {
    battle =
        world().settings().getInt(progression::kCurrentLevelKey, progression::kCurrentLevelDefault);
    hitPointsFactor = hitPointsFactorFor(battle);
    enemiesFactor = enemiesFactorFor(battle);
    if (battle <= fromBattle) return;
    scaleEnemyHitPoints(spawners, hitPointsFactor);
    scaleIntervals();
}

void LateBattleScaling::scaleIntervals() {
    for (const auto& spawner : spawners)
        for (float& interval : spawner->spawnIntervals)
            interval /= enemiesFactor;
}

}  // namespace meta
