#pragma once
// How the built-in player weighs the cards of a level-up pick, from what a card shows: a
// "new tower" offer deploys a missing tank and always comes first; an upgrade's description
// ("+20% fire rate, −10% magazine") is read as changes to the tank's statistics, and the card
// that adds the most sustained damage per second to the field wins.
#include <string>
#include <vector>

#include "progression/ProgressKeys.h"

namespace app {

/// Fractions a card's description states (0.2 for "+20%"); the cooldown's is signed as
/// written, so "−20% cooldown" is -0.2 (a shorter cooldown).
struct CardEffect {
    float fireRate = 0;
    float damage = 0;
    float cooldown = 0;
    float magazine = 0;
    float bulletSpeed = 0;
};

/// Reads "+20% fire rate, −10% magazine". Items it does not understand count for nothing.
/// Both "-" and the typographic minus "−" are minus signs.
CardEffect readCardEffect(const std::string& description);

/// What the player sees of a deployed tank: its turret's statistics.
struct TankStats {
    float bps = 1;
    int damage = 1;
    float cooldown = 5;
    int magazine = 30;
};

/// Damage per second over a whole fire cycle (a magazine at `bps`, then the cooldown), times
/// the projectiles a shot of that kind throws (the Gun's three barrels, the Splinter's
/// fragments, as the player reckons them).
float sustainedDamage(progression::TankKind kind, const TankStats& stats);

/// The statistics after the card, worked out the way the cards say: whole-number damage and
/// magazine rounded down, the cooldown never below zero.
TankStats afterCard(const TankStats& stats, const CardEffect& effect);

/// One card on show.
struct CardOffer {
    progression::TankKind kind = progression::TankKind::Shooter;
    bool newTank = false;
    std::string description;
    /// The deployed tank's statistics (upgrade offers only).
    TankStats stats;
};

/// The index of the card to take in `offers` (not empty), skipping those in `tried` (cards
/// already clicked on this pick that did nothing). New tanks first, the kinds whose shots do
/// the most damage before the others; otherwise the largest gain in sustained damage, the
/// first shown on a tie. -1 when every card has been tried.
int chooseCard(const std::vector<CardOffer>& offers, const std::vector<int>& tried);

}  // namespace app
