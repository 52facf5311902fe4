#include "battle/Turret.h"

#include "battle/BattleEvents.h"
#include "battle/Bullet.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void Turret::Shoot() {
    PlayMuzzleEffect();
    engine::GameObject& muzzle = firingPoint.get();
    engine::GameObject& bullet =
        scene().clone(bulletPrefab.get(), muzzle.position(), muzzle.rotation());
    bullet.require<Bullet>().SetTarget(target, gunDMG, bulletSP);
    PunchRotationPoint();
    currentShotCount += 1;
    world().events().post(ShotFired{ShotKind::Shooter});
}

}  // namespace battle
