/*
 * Fires one shot per call and raises the shot count that the fire cycle compares with its limit to
 * begin a cooldown.
 */
#include "battle/Turret.h"

#include "battle/BattleEvents.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void Turret::Shoot() {
    PlayMuzzleEffect();
    engine::GameObject& muzzle = firingPoint.get();
    launch(muzzle.position(), muzzle.rotation());
    PunchRotationPoint();
    currentShotCount += 1;
    world().events().post(ShotFired{ShotKind::Shooter});
}

}  // namespace battle
