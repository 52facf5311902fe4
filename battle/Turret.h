#pragma once
// The Shooter tank: the fire cycle with one homing Bullet per shot.
#include "battle/TurretFireCycle.h"

namespace battle {

class Turret : public TurretFireCycle {
    ENGINE_COMPONENT(Turret)
  protected:
    /// Muzzle effect, a Bullet at the firing point turned as the firing point, punch, count.
    void Shoot() override;
};

}  // namespace battle
