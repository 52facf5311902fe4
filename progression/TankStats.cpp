/*
 * Works out a tank kind's statistics after an upgrade card on a copy: each change is a fraction of
 * the current value, added everywhere except for the cooldown, which is cut.
 */
#include "progression/TankStats.h"

#include "progression/CardUI.h"

namespace progression {

TankStats TankStats::upgraded(const CardUI& card) const {
    TankStats after = *this;
    const float rateGain = firerate * card.firerate;
    after.firerate = firerate + rateGain;
    const float damageGain = card.shootdamage * static_cast<float>(damage);
    // Damage 3 with a factor of 0.5 gains 1, giving 4.
    after.damage = damage + static_cast<int>(damageGain);
    const float speedGain = bulletSpeed * card.bulletrun;
    after.bulletSpeed = bulletSpeed + speedGain;
    const float coolCut = cooldown * card.cooldown;
    after.cooldown = cooldown - coolCut;
    const float magazineGain = card.shotsBeforeCooldown * static_cast<float>(magazine);
    after.magazine = magazine + static_cast<int>(magazineGain);
    return after;
}

}  // namespace progression
