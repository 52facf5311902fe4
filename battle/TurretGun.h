#pragma once
// The Gun tank: the fire cycle with a volley of three straight BulletGun per shot, one from
// each muzzle along that muzzle's up axis. A volley counts as one shot of the magazine.
#include "battle/TurretFireCycle.h"

namespace battle {

class TurretGun : public TurretFireCycle {
    ENGINE_COMPONENT(TurretGun)
  public:
    engine::ObjectRef firingPoint2;  ///< second barrel's muzzle (designer)
    engine::ObjectRef firingPoint3;  ///< third barrel's muzzle (designer)

  protected:
    void reflectExtraMuzzles(engine::FieldVisitor& f) override;
    /// Muzzle effect at firingPoint only, punch, the three projectiles, count.
    void Shoot() override;
};

}  // namespace battle
