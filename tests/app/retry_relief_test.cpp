// A battle lost again and again comes back easier: the end screens count the defeats in a row
// in the saved progress, and the next scene load takes a share off every enemy's hit points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "battle/EnemySpawner.h"
#include "battle/enemyHealth.h"
#include "meta/RetryRelief.h"
#include "progression/ProgressKeys.h"
#include "tests/app/GameSceneFixture.h"

namespace {

TEST(RetryRelief, EachDefeatInARowTakesAShareOffDownToTheLowest) {
    meta::RetryRelief relief;
    relief.hitPointsPerDefeat = 0.1f;
    relief.lowestShare = 0.6f;
    const struct {
        int defeats;
        float factor;
    } cases[] = {{0, 1}, {1, 0.9f}, {3, 0.7f}, {4, 0.6f}, {9, 0.6f}, {-2, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(relief.hitPointsFactorFor(c.defeats), c.factor) << c.defeats;
}

class Relief : public app_test::GameScene {
  protected:
    void openBattle(int battle, int defeats) {
        store().setInt(progression::kCurrentLevelKey, battle);
        store().setInt(progression::kDefeatsInARowKey, defeats);
        loadMain();
        pressPlay();
        step();
    }
    meta::RetryRelief& relief() { return at("Managers/Relief").require<meta::RetryRelief>(); }
    int storedDefeats() { return store().getInt(progression::kDefeatsInARowKey, -1); }

    /// The hit points of every enemy template a spawner of the scene sends.
    std::map<std::string, int> enemyHitPoints() {
        std::map<std::string, int> hitPoints;
        forEachSpawner([&](const battle::EnemySpawner& spawner) {
            for (const engine::ObjectRef& prefab : spawner.enemyPrefabs)
                hitPoints[prefab->name()] = prefab->require<battle::enemyHealth>().hitPoints;
        });
        return hitPoints;
    }
    void forEachSpawner(const std::function<void(const battle::EnemySpawner&)>& visit) {
        std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
            if (const auto* spawner = o.get<battle::EnemySpawner>()) visit(*spawner);
            for (const auto& child : o.children())
                walk(*child);
        };
        for (const auto& root : scene().roots())
            walk(*root);
    }
};

// A designer who adds a battle set-up and forgets the relief would get one battle whose
// defeats ease nothing.
TEST_F(Relief, EasesEverySpawnerOfTheScene) {
    openBattle(1, 0);
    std::set<const battle::EnemySpawner*> eased;
    for (const auto& spawner : relief().spawners)
        eased.insert(&spawner.get());
    int spawners = 0;
    forEachSpawner([&](const battle::EnemySpawner& spawner) {
        ++spawners;
        EXPECT_TRUE(eased.count(&spawner)) << spawner.object().name();
    });
    EXPECT_EQ(spawners, 11);
}

TEST_F(Relief, TheLoadAfterDefeatsTakesItsShareOffEveryEnemy) {
    openBattle(4, 0);
    const std::map<std::string, int> designed = enemyHitPoints();
    EXPECT_FLOAT_EQ(relief().hitPointsFactor, 1);
    for (int defeats : {1, 2, 7}) {
        SCOPED_TRACE(std::to_string(defeats) + " defeats in a row");
        openBattle(4, defeats);
        const float factor = relief().hitPointsFactorFor(defeats);
        EXPECT_LT(factor, 1);
        EXPECT_FLOAT_EQ(relief().hitPointsFactor, factor);
        for (const auto& [kind, hitPoints] : enemyHitPoints())
            EXPECT_EQ(hitPoints, std::lround(designed.at(kind) * factor)) << kind;
    }
    EXPECT_FLOAT_EQ(relief().hitPointsFactor, relief().lowestShare);
}

TEST_F(Relief, ADefeatCountsOnceAndSaysWhatTheNextAttemptBrings) {
    openBattle(3, 1);
    at("Canvas/Defeat").setActive(true);
    step();
    EXPECT_EQ(storedDefeats(), 2);
    EXPECT_EQ(label("Canvas/Defeat/Panel/Relief"),
              "Next attempt: enemies have 70% fewer hit points");
    // Shown again in the same scene load: still the same battle.
    at("Canvas/Defeat").setActive(false);
    at("Canvas/Defeat").setActive(true);
    step();
    EXPECT_EQ(storedDefeats(), 2);

    // Retry reloads the scene: the same battle, with the eased enemies.
    at("Canvas/Defeat/Panel/Retry").require<engine::Button>().click();
    step(3);
    EXPECT_TRUE(shown("Battles/Battle3"));
    EXPECT_EQ(relief().defeats, 2);
    EXPECT_FLOAT_EQ(relief().hitPointsFactor, 0.3f);
}

TEST_F(Relief, AVictoryEndsTheRunOfDefeats) {
    openBattle(5, 3);
    at("Canvas/Victory").setActive(true);
    step();
    EXPECT_EQ(storedDefeats(), 0);
    // The hull may still give way under the victory screen: the battle was won all the same.
    at("Canvas/Defeat").setActive(true);
    step();
    EXPECT_EQ(storedDefeats(), 0);
}

}  // namespace
