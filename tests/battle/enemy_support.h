#pragma once
// Scene pieces shared by the battle tests: physics layers, the reward receivers a dying enemy
// pays into, enemy and projectile templates, and look-ups of live clones.
#include <string>
#include <vector>

#include "battle/enemyBullet.h"
#include "battle/enemyHealth.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/battle/reward_support.h"

namespace battle_test {

enum Layer { kDefault = 0, kEnemyLayer = 1, kProjectileLayer = 2, kBaseLayer = 3 };

inline engine::LayerMask enemyLayers() {
    return engine::LayerMask{1u << kEnemyLayer};
}

inline void setUpLayers(engine::Scene& s) {
    s.physics().setLayerNames({"Default", "Enemy", "Projectile", "Base"});
    // Enemies pass through each other, as in the game's scenes.
    s.physics().setLayersMeet(kEnemyLayer, kEnemyLayer, false);
}

/// What kills pay goes to two counters on one object "Rewards".
inline void addRewards(engine::Scene& s) {
    addRewardCounters(s.create("Rewards"));
}

inline int experience() {
    return received(battle::RewardSink::experience);
}
inline int coins() {
    return received(battle::RewardSink::coins);
}

/// A plain template with nothing on it (effects, coins).
inline engine::GameObject& addMarkerTemplate(engine::Scene& s, const std::string& name) {
    return s.createTemplate(name);
}

/// An enemy shot: a small trigger on the projectile layer, moving by its own frame tick.
inline engine::GameObject& addShotTemplate(engine::Scene& s, const std::string& name = "EnemyShot",
                                           int speed = 0) {
    engine::GameObject& shot = s.createTemplate(name);
    shot.tag = "EnemyBullet";
    shot.setLayer(kProjectileLayer);
    auto& c = shot.add<engine::CircleCollider>();
    c.setRadius(0.1f);
    c.setTrigger(true);
    shot.add<engine::RigidBody>();
    shot.add<battle::enemyBullet>().speed = speed;
    return shot;
}

/// Fills an enemy object (scene object or template): solid box on the enemy layer, a moving
/// body, a sprite, a health bar child and enemyHealth pointing at all of them.
inline battle::enemyHealth& makeEnemy(engine::Scene& s, engine::GameObject& enemy,
                                      const std::string& tag, engine::GameObject* vfx,
                                      engine::GameObject* coin, engine::GameObject* shot) {
    enemy.tag = tag;
    enemy.setLayer(kEnemyLayer);
    enemy.add<engine::BoxCollider>().setSize({1, 1});
    enemy.add<engine::RigidBody>();
    auto& sprite = enemy.add<engine::Sprite>();
    engine::GameObject& bar = enemy.isTemplate() ? s.createTemplateChild(enemy, "HealthBar")
                                                 : s.create("HealthBar", &enemy);
    auto& slider = bar.add<engine::Slider>();
    auto& health = enemy.add<battle::enemyHealth>();
    health.healthSlider = &slider;
    health.spriteRenderer = &sprite;
    if (vfx) health.vfx = vfx->ref();
    if (coin) health.coinPrefab = coin->ref();
    if (shot) health.bulletPrefab = shot->ref();
    return health;
}

/// A static trigger marker (base or stop marker) of the given tag.
inline engine::GameObject& addMarker(engine::Scene& s, const std::string& name,
                                     const std::string& tag, engine::Vec3 position,
                                     engine::Vec2 size) {
    engine::GameObject& marker = s.create(name);
    marker.tag = tag;
    marker.setLayer(kBaseLayer);
    marker.setLocalPosition(position);
    auto& box = marker.add<engine::BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return marker;
}

/// Root objects of that name not yet removed (a requested removal still counts until it takes
/// effect), in creation order.
inline std::vector<engine::GameObject*> liveRoots(engine::Scene& s, const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (const auto& root : s.roots())
        if (root->name() == name) found.push_back(root.get());
    return found;
}

/// The warning lines of the captured log (the failure convention's reports).
inline std::vector<std::string> warnings(const engine::World& world) {
    std::vector<std::string> lines;
    for (const auto& line : const_cast<engine::World&>(world).log().captured())
        if (line.level == engine::LogLevel::Warning) lines.push_back(line.text);
    return lines;
}

inline engine::GameObject& only(engine::Scene& s, const std::string& name) {
    auto found = liveRoots(s, name);
    if (found.size() != 1)
        throw std::runtime_error("expected one " + name + ", found " +
                                 std::to_string(found.size()));
    return *found.front();
}

}  // namespace battle_test
