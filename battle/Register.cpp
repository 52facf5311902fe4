#include "battle/Register.h"

#include "battle/Bullet.h"
#include "battle/BulletGun.h"
#include "battle/BulletSmall.h"
#include "battle/ClearVFX.h"
#include "battle/DragAndDrop.h"
#include "battle/EnemySpawner.h"
#include "battle/FadeAway.h"
#include "battle/RotateObject.h"
#include "battle/SplinterBullet.h"
#include "battle/Turret.h"
#include "battle/TurretGun.h"
#include "battle/TurretLaser.h"
#include "battle/TurretSplinter.h"
#include "battle/enemyBullet.h"
#include "battle/enemyHealth.h"
#include "battle/hpBase.h"

namespace battle {

void registerBehaviours(engine::Registry& registry) {
    // The waves, the enemies and their shots, the base and the tanks' projectiles.
    registry.add<EnemySpawner>();
    registry.add<enemyHealth>();
    registry.add<enemyBullet>();
    registry.add<hpBase>();
    registry.add<Bullet>();
    registry.add<BulletGun>();
    registry.add<BulletSmall>();
    // The four tanks, the splinter shell and the small scene behaviours.
    registry.add<Turret>();
    registry.add<TurretLaser>();
    registry.add<TurretGun>();
    registry.add<TurretSplinter>();
    registry.add<SplinterBullet>();
    registry.add<DragAndDrop>();
    registry.add<ClearVFX>();
    registry.add<FadeAway>();
    registry.add<RotateObject>();
}

}  // namespace battle
