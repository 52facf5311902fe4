#pragma once
// An enemy: moves straight down, stops at the base ("playerbase") or a stop marker ("stop")
// and shoots from then on (shooting enemies, tag "Enemy"), shows its hit points on a health
// bar, squashes and flashes yellow on a hit, and on death pays experience and coins (through
// RewardSink) and removes itself. A rocket enemy (tag "EnemyRocket") never stops; the base
// removes it when it crashes (hpBase).
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/SlotPool.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Slider.h"

namespace battle {

// Aligned, with what its frame tick reads declared first, so that the tick reads one cache
// line of the behaviour: ten thousand enemies tick every frame.
class alignas(64) enemyHealth : public engine::Component {
    ENGINE_COMPONENT(enemyHealth)
    ENGINE_SLOT_POOLED(enemyHealth)
  public:
    /// Downward speed while not stopped, world units per second.
    float speed = 2;
    /// Downward movement has stopped (never reset).
    bool isStopped = false;
    /// Shooting has started (never reset).
    bool isTriggered = false;
    /// Seconds accumulated toward the next shot.
    float shootTimer = 0;
    /// Seconds between two shots once triggered.
    float shootInterval = 5;
    engine::Ref<engine::Slider> healthSlider;
    /// Cloned where the enemy dies or crashes into the base.
    engine::ObjectRef vfx;
    /// The sprite whose colour flashes on a hit.
    engine::Ref<engine::Sprite> spriteRenderer;
    /// The flying coin cloned at death; when empty the enemy pays no coins.
    engine::ObjectRef coinPrefab;
    int coinsDropped = 5;
    /// Current hit points; the value on the first frame is the maximum.
    int hitPoints = 2;
    /// Damage to the base: on contact (rocket) or carried by each shot (shooting enemy).
    int enemyDamage = 1;
    int experienceValue = 1;
    /// The shot template; it carries enemyBullet.
    engine::ObjectRef bulletPrefab;
    /// hitPoints on the first frame; the health bar's maximum.
    int maxHitPoints = 0;
    /// Shows the damage of each hit where it lands: cloned at every hit, its Text gets the
    /// damage (a FadeAway then floats it off). Empty for none; display only.
    engine::ObjectRef hitNumber;

    void reflect(engine::FieldVisitor& f) override;

    void onFirstFrame() override;
    void onFrame() override;
    void onContactBegin(engine::Collider& other) override;

    /// Called by the tanks' projectiles with their damage. Lowers the hit points and the bar,
    /// punches the scale and flashes yellow; at 0 or below runs the death sequence.
    void TakeDamage(int dmg);
    /// Clones `vfx` at the enemy's position, unturned (the base calls it at a rocket crash).
    void vfxx();
    /// The per-step target of the hit flash.
    void UpdateColor(engine::Color color);
    /// The completion target of the hit flash: white.
    void ResetColor();

  private:
    void Shoot();
    void stopAndShoot();
    void die();
    void showHitNumber(int dmg);
};

}  // namespace battle
