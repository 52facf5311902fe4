#include "app/core/BattleWatch.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "app/core/SceneLook.h"
#include "battle/EnemySpawner.h"
#include "battle/TurretFireCycle.h"
#include "battle/enemyHealth.h"
#include "battle/hpBase.h"
#include "engine/physics/Collider.h"
#include "meta/CoinMaster.h"
#include "progression/ExperienceManager.h"

namespace app {

namespace {

constexpr const char* kRocketTag = "EnemyRocket";
// Room for a frame that runs a physics tick after one that did not, and for the physics
// engine's contact margin.
constexpr float kFramesOfFall = 2.0f / 60;
constexpr float kContactMargin = 0.05f;

float lowestPoint(const engine::GameObject& o) {
    if (const auto* box = o.get<engine::BoxCollider>()) return box->bounds().min.y;
    return o.position().y;
}

}  // namespace

std::string resultLine(const BattleResult& r) {
    nlohmann::ordered_json line;
    line["run"] = r.run;
    line["battle"] = r.battle;
    line["attempt"] = r.attempt;
    line["result"] = r.won ? "victory" : "defeat";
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
    earnedAtStart_ = earnedSoFar();
    lastBase_ = baseHitPoints(world.scene()).value_or(0);
    kills_ = 0;
    enemies_.clear();
    noteNewcomers(world);
    peak_ = static_cast<int>(enemies_.size());
}

void BattleWatch::observe(engine::World& world) {
    if (!watching_) return;
    const std::optional<int> base = baseHitPoints(world.scene());
    const int baseLoss = base ? std::max(0, lastBase_ - *base) : 0;
    if (base) lastBase_ = *base;
    forgetLeavers(world, baseLoss);
    noteNewcomers(world);
    peak_ = std::max(peak_, static_cast<int>(enemies_.size()));
}

void BattleWatch::forgetLeavers(engine::World& world, int baseLoss) {
    const std::optional<float> top = baseTop(world.scene());
    std::vector<Enemy> staying;
    for (Enemy& e : enemies_) {
        if (e.object.valid()) {
            const engine::GameObject& o = *e.object.tryGet();
            e.bottom = lowestPoint(o);
            if (const auto* health = o.get<battle::enemyHealth>())
                e.reach = std::fabs(health->speed) * kFramesOfFall + kContactMargin;
            staying.push_back(e);
            continue;
        }
        const bool crashed = e.rocket && baseLoss > 0 && top && e.bottom <= *top + e.reach;
        if (!crashed) ++kills_;
    }
    enemies_ = std::move(staying);
}

void BattleWatch::noteNewcomers(engine::World& world) {
    std::set<const engine::GameObject*> known;
    for (const Enemy& e : enemies_)
        known.insert(e.object.tryGet());
    for (battle::enemyHealth* health : look::activeBehaviours<battle::enemyHealth>(world.scene())) {
        const engine::GameObject& o = health->object();
        if (known.count(&o) || o.destroyRequested()) continue;
        enemies_.push_back({o.ref(), o.tag == kRocketTag, lowestPoint(o),
                            std::fabs(health->speed) * kFramesOfFall + kContactMargin});
    }
}

std::optional<BattleResult> BattleWatch::finish(engine::World& world) {
    if (!watching_) return std::nullopt;
    const engine::Scene& scene = world.scene();
    bool won = false;
    for (const battle::EnemySpawner* spawner : look::activeBehaviours<battle::EnemySpawner>(scene))
        won = won || look::shown(spawner->victoryscreen);
    bool lost = false;
    for (const battle::hpBase* base : look::activeBehaviours<battle::hpBase>(scene))
        lost = lost || look::shown(base->defeatScreen);
    if (!won && !lost) return std::nullopt;

    BattleResult r;
    r.won = won && !lost;
    r.seconds = world.time().nowPrecise() - startTime_;
    r.kills = kills_;
    r.coins = earnedSoFar() - earnedAtStart_;
    if (const auto* experience = progression::ExperienceManager::instance.tryGet())
        r.level = experience->level;
    r.tanks = look::countActive<battle::TurretFireCycle>(scene);
    r.base = std::max(0, baseHitPoints(scene).value_or(0));
    r.peak = peak_;
    watching_ = false;
    return r;
}

std::optional<int> BattleWatch::baseHitPoints(const engine::Scene& scene) const {
    if (const auto* base = look::firstActive<battle::hpBase>(scene)) return base->hitBase;
    return std::nullopt;
}

std::optional<float> BattleWatch::baseTop(const engine::Scene& scene) const {
    const auto* base = look::firstActive<battle::hpBase>(scene);
    if (!base) return std::nullopt;
    if (const auto* box = base->object().get<engine::BoxCollider>()) return box->bounds().max.y;
    return base->object().position().y;
}

int BattleWatch::earnedSoFar() const {
    const auto* wallet = meta::CoinMaster::instance.tryGet();
    return wallet ? wallet->coinCountLv : 0;
}

}  // namespace app
