#include "battle/TurretSplinter.h"

#include "battle/BattleEvents.h"
#include "battle/SplinterBullet.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void TurretSplinter::Shoot() {
    PlayMuzzleEffect();
    PunchRotationPoint();
    engine::GameObject& shell =
        scene().clone(bulletPrefab.get(), firingPoint->position(), engine::Quat::identity());
    shell.require<SplinterBullet>().SetTarget(target, gunDMG, bulletSP);
    currentShotCount += 1;
    world().events().post(ShotFired{ShotKind::Splinter});
}

}  // namespace battle
