/*
 * Fires one unturned projectile per call, adds it to the magazine count, and posts a Splinter shot
 * event.
 */
#include "battle/TurretSplinter.h"

#include "battle/BattleEvents.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void TurretSplinter::Shoot() {
    PlayMuzzleEffect();
    PunchRotationPoint();
    launch(firingPoint->position(), engine::Quat::identity());
    currentShotCount += 1;
    world().events().post(ShotFired{ShotKind::Splinter});
}

}  // namespace battle
