#include "battle/enemyHealth.h"

#include "battle/BattleEvents.h"
#include "battle/RewardSink.h"
#include "battle/Tags.h"
#include "battle/enemyBullet.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

namespace battle {

namespace {

// 255, 235, 4, 255 as floats, written out so the flash ends on exactly these channels.
constexpr engine::Color kHitFlash{1, 0.92156863f, 0.015686275f, 1};
constexpr float kHitFlashSeconds = 0.089f;
constexpr float kHitPunchSeconds = 0.21f;
constexpr float kGunSlowDown = 0.8f;
// Hit numbers start a little above the enemy's middle, clear of its body.
constexpr engine::Vec3 kHitNumberOffset{0, 0.35f, 0};
// The Gun's straight projectile, by its clone name.
constexpr const char* kGunProjectileName = "BulletGun(Clone)";

}  // namespace

void enemyHealth::reflect(engine::FieldVisitor& f) {
    f.field("healthSlider", healthSlider);
    f.field("vfx", vfx);
    f.field("spriteRenderer", spriteRenderer);
    f.field("coinPrefab", coinPrefab);
    f.field("coinsDropped", coinsDropped);
    f.field("hitPoints", hitPoints);
    f.field("enemyDamage", enemyDamage);
    f.field("speed", speed);
    f.field("experienceValue", experienceValue);
    f.field("bulletPrefab", bulletPrefab);
    f.field("shootInterval", shootInterval);
    f.field("isTriggered", isTriggered);
    f.field("shootTimer", shootTimer);
    f.field("maxHitPoints", maxHitPoints);
    f.field("isStopped", isStopped);
    f.field("hitNumber", hitNumber);
}

void enemyHealth::onFirstFrame() {
    maxHitPoints = hitPoints;
    healthSlider->setMaxValue(static_cast<float>(hitPoints));
    healthSlider->setValue(static_cast<float>(hitPoints));
}

void enemyHealth::onFrame() {
    const float dt = world().time().frameTime();
    if (!isStopped) {
        // World down, whatever the enemy's own rotation (the spawner turns clones by 90).
        const engine::Vec3 down{0, -1, 0};
        object().setPosition(object().position() + down * speed * dt);
    }
    if (isTriggered) {
        shootTimer += dt;
        if (shootTimer >= shootInterval) {
            // Reset rather than reduced: the overshoot of the firing frame is dropped.
            shootTimer = 0;
            Shoot();
        }
    }
}

void enemyHealth::onContactBegin(engine::Collider& other) {
    const engine::GameObject& o = other.object();
    const bool shooter = object().tag == kTagEnemy;
    if (o.tag == kTagPlayerBase && shooter) stopAndShoot();
    if (o.name() == kGunProjectileName) speed *= kGunSlowDown;
    if (shooter && o.tag == kTagStop) {
        object().require<engine::Collider>().setTrigger(true);
        stopAndShoot();
    }
}

void enemyHealth::TakeDamage(int dmg) {
    hitPoints -= dmg;
    healthSlider->setValue(static_cast<float>(hitPoints));

    engine::Tweens& tweens = scene().tweens();
    tweens.punchScale(object(), {-0.1f, -0.1f, -0.1f}, kHitPunchSeconds);
    // Started from the colour at this hit, so a hit during a flash starts part-way yellow.
    const engine::Ref<enemyHealth> self(this);
    tweens.flash(
        object(), spriteRenderer->color, kHitFlash, kHitFlashSeconds, engine::Ease::OutExpo,
        [self](engine::Color c) { self->UpdateColor(c); }, [self] { self->ResetColor(); });
    world().events().post(EnemyHit{dmg});
    showHitNumber(dmg);

    if (hitPoints > 0) return;
    die();
}

void enemyHealth::showHitNumber(int dmg) {
    if (!hitNumber) return;
    engine::GameObject& number = scene().clone(
        hitNumber.get(), object().position() + kHitNumberOffset, engine::Quat::identity());
    if (auto* text = number.get<engine::Text>()) text->text = engine::formatInt(dmg);
}

void enemyHealth::vfxx() {
    scene().clone(vfx.get(), object().position(), engine::Quat::identity());
}

void enemyHealth::UpdateColor(engine::Color color) {
    spriteRenderer->color = color;
}

void enemyHealth::ResetColor() {
    spriteRenderer->color = engine::Color::white();
}

void enemyHealth::Shoot() {
    engine::GameObject& shot =
        scene().clone(bulletPrefab.get(), object().position(), engine::Quat::identity());
    shot.require<enemyBullet>().enemyDamage = enemyDamage;
}

void enemyHealth::stopAndShoot() {
    isStopped = true;
    isTriggered = true;
}

void enemyHealth::die() {
    // Two hits in one physics step both reach an enemy whose removal is still pending; it
    // dies once and pays once.
    if (object().destroyRequested()) return;
    // The punch and the flash end here, so ResetColor is not called.
    scene().tweens().stopAll(object());
    RewardSink::experience->receiveReward(experienceValue);
    vfxx();
    if (coinPrefab) {
        // The coin flies to the counter on its own; the coins count at once.
        scene().clone(coinPrefab.get(), object().position(), engine::Quat::identity());
        RewardSink::coins->receiveReward(coinsDropped);
    }
    scene().destroy(object());
    world().events().post(EnemyKilled{object().tag == kTagEnemyRocket});
}

}  // namespace battle
