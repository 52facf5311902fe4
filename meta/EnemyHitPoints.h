#pragma once
// Enemy templates are shared by the spawners that list them, so a change to their hit points
// is made once per template however many spawners, and waves, name it.
#include <vector>

#include "battle/EnemySpawner.h"
#include "engine/Handle.h"

namespace meta {

/// Multiplies the hit points of every enemy template the spawners list by `factor`, rounded.
void scaleEnemyHitPoints(const std::vector<engine::Ref<battle::EnemySpawner>>& spawners,
                         float factor);

}  // namespace meta
