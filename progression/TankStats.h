#pragma once
// The five statistics of one tank kind as the roster holds them, and what an in-battle upgrade
// card makes of them. The roster applies upgrades through upgraded(), and the card pick shows
// the same figures before the player chooses, so a preview can never promise what the click
// does not give.
#include "progression/ProgressKeys.h"

namespace progression {

class CardUI;

struct TankStats {
    float firerate = 0;     ///< shots per second
    int damage = 0;         ///< hit points per hit
    float bulletSpeed = 0;  ///< world units per second
    float cooldown = 0;     ///< seconds
    int magazine = 0;       ///< shots before a cooldown

    /// The statistics after `card`: 32-bit float arithmetic throughout, the int statistics
    /// grow by the truncated product (toward zero), so a small factor on a small value adds
    /// nothing.
    TankStats upgraded(const CardUI& card) const;
};

}  // namespace progression
