/*
 * Keeps the running counts of one battle from events and turns them into a result. begin sets the
 * counters and subscribes, the handlers change the counters while the game runs, and finish,
 * polled by the caller, reads the rest from the scene once an end has been heard. Both finish and
 * abandon drop the subscriptions, so a watch can be begun again for the next battle.
 */
#include "app/core/BattleWatch.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/core/SceneLook.h"
#include "battle/BattleEvents.h"
#include "battle/EnemySpawner.h"
#include "battle/TurretFireCycle.h"
#include "battle/enemyHealth.h"
#include "battle/hpBase.h"
#include "meta/MetaEvents.h"
#include "progression/ExperienceManager.h"

namespace app {

std::string resultLine(const BattleResult& r) {
    // The ordered type keeps the keys in the order they are added, which is the order of the
    // printed line.
    nlohmann::ordered_json line;
    line["run"] = r.run;
    line["battle"] = r.battle;
    line["attempt"] = r.attempt;
    line["result"] = r.won ? "victory" : "defeat";
    // Rounds to hundredths: 183.4167 becomes 18342 and then 183.42.
    line["seconds"] = std::round(r.seconds * 100) / 100;
    line["kills"] = r.kills;
    line["coins"] = r.coins;
    line["level"] = r.level;
    line["tanks"] = r.tanks;
    line["base"] = r.base;
    line["peak"] = r.peak;
    return line.dump();
}

bool BattleWatch::battleShown(const engine::Scene& scene) {
    return look::firstActive<battle::EnemySpawner>(scene) != nullptr;
}

void BattleWatch::begin(engine::World& world) {
    watching_ = true;
    startTime_ = world.time().nowPrecise();
    kills_ = 0;
    coins_ = 0;
    // The spawner's first enemy may have come in the frame that opened the battle.
    onField_ = look::countActive<battle::enemyHealth>(world.scene());
    peak_ = onField_;
    killsHeard_ = world.events().listen<battle::EnemyKilled>([this](const battle::EnemyKilled&) {
        ++kills_;
        --onField_;
    });
    // The peak moves only when an enemy is added: from 1 on the field, two spawns give a peak of
    // 3; a kill and another spawn bring the field back to 3 and leave the peak alone.
    spawnsHeard_ = world.events().listen<battle::EnemySpawned>(
        [this](const battle::EnemySpawned&) { peak_ = std::max(peak_, ++onField_); });
    crashesHeard_ = world.events().listen<battle::RocketCrashed>(
        [this](const battle::RocketCrashed&) { --onField_; });
    coinsHeard_ = world.events().listen<meta::CoinsGained>(
        [this](const meta::CoinsGained& e) { coins_ += e.amount; });
    won_ = false;
    lost_ = false;
    wonHeard_ =
        world.events().listen<battle::BattleWon>([this](const battle::BattleWon&) { won_ = true; });
    lostHeard_ =
        world.events().listen<meta::BattleLost>([this](const meta::BattleLost&) { lost_ = true; });
}

void BattleWatch::abandon() {
    watching_ = false;
    killsHeard_.cancel();
    coinsHeard_.cancel();
    spawnsHeard_.cancel();
    crashesHeard_.cancel();
    wonHeard_.cancel();
    lostHeard_.cancel();
}

std::optional<BattleResult> BattleWatch::finish(engine::World& world) {
    if (!watching_ || (!won_ && !lost_)) return std::nullopt;
    const engine::Scene& scene = world.scene();
    BattleResult r;
    // If both ends were heard before this call, the defeat counts.
    r.won = won_ && !lost_;
    r.seconds = world.time().nowPrecise() - startTime_;
    r.kills = kills_;
    r.coins = coins_;
    if (const auto* experience = progression::ExperienceManager::instance.tryGet())
        r.level = experience->level;
    r.tanks = look::countActive<battle::TurretFireCycle>(scene);
    r.base = std::max(0, baseHitPoints(scene).value_or(0));
    r.peak = peak_;
    // Clears watching_, so a further finish returns nothing until the next begin.
    abandon();
    return r;
}

std::optional<int> BattleWatch::baseHitPoints(const engine::Scene& scene) const {
    if (const auto* base = look::firstActive<battle::hpBase>(scene)) return base->hitBase;
    return std::nullopt;
}

}  // namespace app
