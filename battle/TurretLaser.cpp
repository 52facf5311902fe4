#include "battle/TurretLaser.h"

#include "battle/BattleEvents.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void TurretLaser::reflectExtraEffects(engine::FieldVisitor& f) {
    f.field("laserLine", laserLine);
    f.field("sparkVFX", sparkVFX);
}

void TurretLaser::reflectExtraState(engine::FieldVisitor& f) {
    f.field("shouldDisableLaser", shouldDisableLaser);
}

void TurretLaser::BeginCooldown() {
    TurretFireCycle::BeginCooldown();
    shouldDisableLaser = true;
}

// While cooling this is not reached, so the beam and the sparks stay as they were.
void TurretLaser::AimAndFire() {
    HideBeamForCooldown();
    engine::LineRenderer& beam = laserLine.get();
    if (!target) {
        // No enemy in the search circle: the sparks are left playing where they were.
        beam.setEnabled(false);
        return;
    }
    RotateTowardsTarget();
    if (CheckTargetsIsRange()) {
        if (FireIntervalReached()) {
            beam.setEnabled(true);
            Shoot();
            timeUntilFire = 0;
        }
        beam.setPosition(0, firingPoint->position());
        beam.setPosition(1, target->position());
    } else {
        target.reset();
        beam.setEnabled(false);
    }
    UpdateSparks();
}

// The request waits while the beam is hidden, so a beam shown later is still put out once.
void TurretLaser::HideBeamForCooldown() {
    engine::LineRenderer& beam = laserLine.get();
    if (!beam.enabled() || !shouldDisableLaser) return;
    beam.setEnabled(false);
    sparkVFX->stop();
    shouldDisableLaser = false;
}

void TurretLaser::UpdateSparks() {
    engine::ParticleEffect& sparks = sparkVFX.get();
    if (laserLine->enabled()) {
        // A shown beam always has a target in range here.
        sparks.object().setPosition(target->position());
        if (!sparks.isPlaying()) sparks.play();
    } else if (sparks.isPlaying()) {
        sparks.stop();
    }
}

void TurretLaser::Shoot() {
    PlayMuzzleEffect();
    launch(firingPoint->position(), engine::Quat::identity());
    PunchRotationPoint();
    currentShotCount += 1;
    world().events().post(ShotFired{ShotKind::Laser});
}

}  // namespace battle
