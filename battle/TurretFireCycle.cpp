#include "battle/TurretFireCycle.h"

#include <algorithm>
#include <cmath>

#include "battle/Projectile.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace battle {

namespace {

constexpr engine::Color kReadyColor{1, 0, 0, 1};
constexpr engine::Color kAlmostCooledColor{0, 1, 0, 1};
// (255, 235, 4) in bytes.
constexpr engine::Color kCooldownStartColor{1, 0.92156863f, 0.015686275f, 1};
constexpr float kAlmostCooledGauge = 0.95f;
constexpr float kCoolingAlpha = 0.6f;
constexpr float kReadyAlpha = 1;
// Rotations closer than this (as |dot|) count as equal: acos near 1 is too coarse to step by.
constexpr float kSameRotationDot = 1 - 0.000001f;
constexpr engine::Vec3 kShotPunch{0.1f, 0.1f, 0.1f};
constexpr float kShotPunchSeconds = 0.34f;

/// Turns `current` toward `aim` by at most `maxStepDeg` degrees.
engine::Quat rotateTowards(engine::Quat current, engine::Quat aim, float maxStepDeg) {
    const float c = std::min(std::fabs(engine::dot(aim, current)), 1.0f);
    if (c > kSameRotationDot) return aim;
    const float angle = 2 * std::acos(c) * engine::kRad2Deg;
    if (angle == 0) return aim;
    return engine::slerpUnclamped(current, aim, std::min(1.0f, maxStepDeg / angle));
}

}  // namespace

void TurretFireCycle::reflect(engine::FieldVisitor& f) {
    f.field("turretRotationPoint", turretRotationPoint);
    f.field("enemyMask", enemyMask);
    f.field("bulletPrefab", bulletPrefab);
    f.field("firingPoint", firingPoint);
    reflectExtraMuzzles(f);
    f.field("vfx", vfx);
    reflectExtraEffects(f);
    f.field("cooldownSlider", cooldownSlider);
    f.field("fillImage", fillImage);
    f.field("spriteToFade", spriteToFade);
    f.field("targetingRange", targetingRange);
    f.field("rotationSpeed", rotationSpeed);
    f.field("bps", bps);
    f.field("gunDMG", gunDMG);
    f.field("bulletSP", bulletSP);
    f.field("shotsBeforeCooldown", shotsBeforeCooldown);
    f.field("cooldownTime", cooldownTime);
    reflectExtraState(f);
    f.field("currentShotCount", currentShotCount);
    f.field("cooldownStartTime", cooldownStartTime);
    f.field("target", target);
    f.field("timeUntilFire", timeUntilFire);
}

// Every tank starts with a full cooldown, counted from its first frame.
void TurretFireCycle::onFirstFrame() {
    cooldownStartTime = world().time().now();
}

void TurretFireCycle::onFrame() {
    FindTarget();
    if (UpdateCooling()) return;
    if (currentShotCount < shotsBeforeCooldown)
        ShowReady();
    else
        BeginCooldown();
    AimAndFire();
}

bool TurretFireCycle::UpdateCooling() {
    const float elapsed = world().time().now() - cooldownStartTime;
    if (!(cooldownTime > elapsed)) return false;
    engine::Slider& gauge = cooldownSlider.get();
    gauge.setValue(elapsed / cooldownTime);
    // Read back from the gauge, which keeps its value inside its range.
    if (gauge.value() >= kAlmostCooledGauge) fillImage->color = kAlmostCooledColor;
    scene().tweens().fadeAlpha(spriteToFade.get(), kCoolingAlpha, 0);
    return true;
}

bool TurretFireCycle::IsCooling() const {
    return cooldownTime > world().time().now() - cooldownStartTime;
}

void TurretFireCycle::ShowReady() {
    scene().tweens().fadeAlpha(spriteToFade.get(), kReadyAlpha, 0);
    fillImage->color = kReadyColor;
}

void TurretFireCycle::BeginCooldown() {
    currentShotCount = 0;
    cooldownStartTime = world().time().now();
    cooldownSlider->setValue(0);
    fillImage->color = kCooldownStartColor;
}

// The frame on which a cooldown begins still turns and may fire; that shot counts toward the
// next magazine.
void TurretFireCycle::AimAndFire() {
    if (target) RotateTowardsTarget();
    if (CheckTargetsIsRange()) {
        if (FireIntervalReached()) {
            Shoot();
            timeUntilFire = 0;
        }
    } else {
        target.reset();
    }
}

bool TurretFireCycle::FireIntervalReached() {
    timeUntilFire += world().time().frameTime();
    // What exceeds the interval is dropped by the caller's reset: at most one shot a frame.
    return timeUntilFire >= 1.0f / bps;
}

void TurretFireCycle::FindTarget() {
    // The nearest enemy by position; of equal distances the first the search meets.
    engine::GameObject* chosen =
        scene().physics().nearestInCircle(object().position().xy(), targetingRange, enemyMask);
    target = chosen ? chosen->ref() : engine::ObjectRef();
}

// The search tests colliders against the circle, this test the enemy's position: an enemy that
// only reaches into the circle is followed but not fired at.
bool TurretFireCycle::CheckTargetsIsRange() const {
    if (!target) return false;
    return targetingRange >= engine::planarDistance(target->position(), object().position());
}

void TurretFireCycle::RotateTowardsTarget() {
    if (!target) return;
    // Aimed from the tank's own position, not the rotation point's.
    const engine::Vec3 d = target->position() - object().position();
    const float aimDeg = std::atan2(d.y, d.x) * engine::kRad2Deg - 90;
    const engine::Quat aim = engine::Quat::aroundZ(aimDeg);
    engine::GameObject& point = turretRotationPoint.get();
    const float maxStepDeg = rotationSpeed * world().time().frameTime();
    point.setRotation(rotateTowards(point.rotation(), aim, maxStepDeg));
}

Projectile& TurretFireCycle::launch(engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject& shot = scene().clone(bulletPrefab.get(), position, rotation);
    auto& projectile = shot.require<Projectile>();
    projectile.SetTarget(target, gunDMG, bulletSP);
    return projectile;
}

void TurretFireCycle::PlayMuzzleEffect() {
    if (!vfx) return;
    engine::GameObject& muzzle = firingPoint.get();
    // -90 degrees about x: the effect's forward axis points to world up whatever the barrel's
    // direction; as a child it then moves and turns with the muzzle.
    scene().clone(vfx.get(), muzzle.position(), engine::Quat::fromEuler(-90, -90, 90), muzzle);
}

void TurretFireCycle::PunchRotationPoint() {
    scene().tweens().punchScale(turretRotationPoint.get(), kShotPunch, kShotPunchSeconds);
}

}  // namespace battle
