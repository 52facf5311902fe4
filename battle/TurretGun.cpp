#include "battle/TurretGun.h"

#include "battle/BattleEvents.h"
#include "battle/BulletGun.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void TurretGun::reflectExtraMuzzles(engine::FieldVisitor& f) {
    f.field("firingPoint2", firingPoint2);
    f.field("firingPoint3", firingPoint3);
}

// The spread of the volley is the template's: each projectile flies straight along its own
// muzzle's up axis as it is at the shot.
void TurretGun::Shoot() {
    PlayMuzzleEffect();
    PunchRotationPoint();
    for (const engine::ObjectRef* muzzleRef : {&firingPoint, &firingPoint2, &firingPoint3}) {
        engine::GameObject& muzzle = muzzleRef->get();
        Projectile& shot = launch(muzzle.position(), engine::Quat::identity());
        shot.object().require<BulletGun>().SetDirection(muzzle.up().xy());
    }
    currentShotCount += 1;
    world().events().post(ShotFired{ShotKind::Gun});
}

}  // namespace battle
