/*
 * Ties game events to named sound effects. The constructor makes the subscriptions and keeps them
 * in one vector, and from then on the event bus drives everything. Most events map to a fixed name
 * through playOn(), while shots and preference changes pick the sound from the event's own data.
 */
#include "app/frontend/GameSounds.h"

#include "battle/BattleEvents.h"
#include "comforts/ComfortEvents.h"
#include "meta/MetaEvents.h"
#include "progression/ProgressionEvents.h"

namespace app {

namespace {

const char* shotEffect(battle::ShotKind kind) {
    switch (kind) {
        case battle::ShotKind::Shooter:
            return "shot.shooter";
        case battle::ShotKind::Laser:
            return "shot.laser";
        case battle::ShotKind::Gun:
            return "shot.gun";
        case battle::ShotKind::Splinter:
            return "shot.splinter";
    }
    // Reached only by a value outside the four cases, which yields an empty effect name.
    return "";
}

}  // namespace

GameSounds::GameSounds(engine::EventBus& events, SoundPlayer& sound) : sound_(sound) {
    subscriptions_.push_back(events.listen<battle::ShotFired>(
        [this](const battle::ShotFired& e) { sound_.play(shotEffect(e.kind)); }));
    playOn<battle::EnemyHit>(events, "enemy.hit");
    playOn<battle::EnemyKilled>(events, "enemy.death");
    playOn<battle::BaseHit>(events, "base.hit");
    playOn<battle::BattleWon>(events, "victory");
    playOn<progression::LevelUp>(events, "levelup");
    playOn<progression::CardPicked>(events, "card.pick");
    playOn<meta::CoinLanded>(events, "coin");
    playOn<comforts::WheelTicked>(events, "wheel.tick");
    playOn<meta::WheelStopped>(events, "wheel.prize");
    playOn<meta::BattleLost>(events, "defeat");
    subscriptions_.push_back(events.listen<comforts::PreferenceChanged>(
        [this](const comforts::PreferenceChanged& e) { sound_.play(e.cue); }));
}

template <class Event>
void GameSounds::playOn(engine::EventBus& events, std::string effect) {
    // Each listener owns its effect name, but it captures this, so the object must stay at its
    // address while subscribed.
    subscriptions_.push_back(events.listen<Event>(
        [this, effect = std::move(effect)](const Event&) { sound_.play(effect); }));
}

}  // namespace app
