#pragma once
// The Laser tank: the fire cycle with one homing Bullet per shot, plus a beam from the firing
// point to the target with sparks at its end. The beam is only a picture; it comes on with a
// shot and stays on its target between shots until the target is lost, leaves range or a
// cooldown begins.
#include "battle/TurretFireCycle.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace battle {

class TurretLaser : public TurretFireCycle {
    ENGINE_COMPONENT(TurretLaser)
  public:
    engine::Ref<engine::LineRenderer> laserLine;   ///< the beam; shown while enabled (designer)
    engine::Ref<engine::ParticleEffect> sparkVFX;  ///< sparks at the beam's end (designer)

  protected:
    /// Set when a cooldown begins; the beam is hidden on the first frame it is shown.
    bool shouldDisableLaser = false;

    void reflectExtraEffects(engine::FieldVisitor& f) override;
    void reflectExtraState(engine::FieldVisitor& f) override;
    void BeginCooldown() override;
    void AimAndFire() override;
    /// Muzzle effect, an unturned Bullet at the firing point, punch, count.
    void Shoot() override;

  private:
    void HideBeamForCooldown();
    void UpdateSparks();
};

}  // namespace battle
