#pragma once
// The Splinter tank: the fire cycle with one splitting SplinterBullet per shot.
#include "battle/TurretFireCycle.h"

namespace battle {

class TurretSplinter : public TurretFireCycle {
    ENGINE_COMPONENT(TurretSplinter)
  protected:
    /// Muzzle effect, punch, an unturned SplinterBullet at the firing point, count.
    void Shoot() override;
};

}  // namespace battle
