#include "battle/Register.h"

#include "battle/ClearVFX.h"
#include "battle/DragAndDrop.h"
#include "battle/RotateObject.h"
#include "battle/SplinterBullet.h"
#include "battle/Turret.h"
#include "battle/TurretGun.h"
#include "battle/TurretLaser.h"
#include "battle/TurretSplinter.h"

namespace battle {

void registerBehaviours(engine::Registry& registry) {
    // The four tanks, the splinter shell and the small scene behaviours.
    registry.add<Turret>();
    registry.add<TurretLaser>();
    registry.add<TurretGun>();
    registry.add<TurretSplinter>();
    registry.add<SplinterBullet>();
    registry.add<DragAndDrop>();
    registry.add<ClearVFX>();
    registry.add<RotateObject>();
}

}  // namespace battle
