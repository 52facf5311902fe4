#pragma once
// The fire cycle every tank kind runs: pick the nearest enemy in range, turn the rotation point
// toward it, fire at `bps`, and cool down after a magazine of `shotsBeforeCooldown` shots while
// the gauge fills. The kinds (Turret, TurretLaser, TurretGun, TurretSplinter) differ only in
// Shoot() and, for the Laser, in what follows the cooldown check.
//
// Called by the engine only: onFirstFrame starts the first cooldown, onFrame runs the cycle.
// Other behaviours only write the five statistics fields (the tank roster, right after cloning
// and on each in-battle upgrade); the cycle reads them afresh every frame.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace battle {

class Projectile;

class TurretFireCycle : public engine::Component {
  public:
    /// Lets `object.require<TurretFireCycle>()` name the cycle in its message.
    static constexpr const char* kTypeName = "TurretFireCycle";

    // --- designer values (set on the tank template) -------------------------------------
    engine::ObjectRef turretRotationPoint;  ///< turns toward the target; punched on each shot
    engine::LayerMask enemyMask;            ///< layers of the enemies' colliders
    engine::ObjectRef bulletPrefab;         ///< projectile template
    engine::ObjectRef firingPoint;          ///< muzzle: projectiles and muzzle effect start here
    engine::ObjectRef vfx;                  ///< muzzle-effect template; optional
    engine::Ref<engine::Slider> cooldownSlider;  ///< gauge, range 0..1
    engine::Ref<engine::Image> fillImage;        ///< the gauge's fill; its colour shows the state
    engine::Ref<engine::Sprite> spriteToFade;    ///< dimmed while the tank cools
    float targetingRange = 5;                    ///< world units: search radius and firing range
    float rotationSpeed = 100;                   ///< degrees per second

    // --- statistics (designer values, rewritten by the tank roster) ---------------------
    float bps = 1;                 ///< shots per second
    int gunDMG = 1;                ///< damage of each projectile
    float bulletSP = 5;            ///< projectile speed, world units per second
    int shotsBeforeCooldown = 30;  ///< magazine
    float cooldownTime = 3;        ///< seconds of game time

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onFrame() override;
    /// True while a cooldown runs (the gauge fills); read by presentation only.
    bool IsCooling() const;

  protected:
    // --- running state -------------------------------------------------------------------
    int currentShotCount = 0;     ///< shots since the last cooldown began
    float cooldownStartTime = 0;  ///< game time at which the current or last cooldown began
    engine::ObjectRef target;     ///< the enemy aimed at, chosen afresh every frame
    float timeUntilFire = 0;      ///< frame time gathered toward the next shot

    /// Where a kind's own fields go in reflect(): after firingPoint, after vfx, and before the
    /// running state.
    virtual void reflectExtraMuzzles(engine::FieldVisitor&) {}
    virtual void reflectExtraEffects(engine::FieldVisitor&) {}
    virtual void reflectExtraState(engine::FieldVisitor&) {}

    /// The part of the cycle after the cooling and magazine checks, on frames that are not
    /// cooling: turn, gather time, fire. The Laser adds its beam here.
    virtual void AimAndFire();
    /// Starts a cooldown: empty magazine count, gauge at 0, yellow fill.
    virtual void BeginCooldown();
    virtual void Shoot() = 0;

    void FindTarget();
    bool CheckTargetsIsRange() const;
    void RotateTowardsTarget();

    /// Adds this frame's time to timeUntilFire; true when a shot is due.
    bool FireIntervalReached();
    /// Clones bulletPrefab at `position`, turned by `rotation`, and at once hands it the target,
    /// gunDMG and bulletSP (Projectile::SetTarget).
    Projectile& launch(engine::Vec3 position, engine::Quat rotation);
    /// The muzzle effect, cloned under the firing point when `vfx` is set.
    void PlayMuzzleEffect();
    void PunchRotationPoint();

  private:
    /// True while cooling (the gauge and the dimmed sprite are updated); the frame ends then.
    bool UpdateCooling();
    void ShowReady();
};

}  // namespace battle
