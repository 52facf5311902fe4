// The battles past 10 on the game's own scene: every battle number from 10 on opens the same
// set-ups (set-up 8, set-up 10's stream and its hazard), and LateBattleScaling makes each one
// past 10 a step harder (more hit points, enemies more often), while battles 1 to 10 play
// exactly as their files say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/Registration.h"
#include "battle/EnemySpawner.h"
#include "battle/enemyHealth.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "meta/LateBattleScaling.h"
#include "progression/ProgressKeys.h"
#include "tests/support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SHIPGUARD_SOURCE_DIR) / "assets";
// The third spawner of the late battles: debris and warheads on set-up 8's rhythm, scaled by
// rates of their own.
const std::string kHazard = "Battles/Battle10/Hazard/Spawner";

// What the scene files hold: every enemy template's hit points and every spawner's intervals.
struct Designed {
    std::map<std::string, int> hitPoints;
    std::map<std::string, std::vector<float>> intervals;
    int warheadHitPoints = 0;  // the hazard's kind that the tanks can shoot
};

class LateBattles : public testing_support::WorldFixture {
  protected:
    LateBattles() : registry_(app::makeGameRegistry()), loader_(registry_, kAssets.string()) {}

    /// Loads the game's scene with `battle` stored and presses Play.
    void playBattle(int battle) {
        store().setInt(progression::kCurrentLevelKey, battle);
        const fs::path main = kAssets / "scenes" / "main.json";
        world->setSceneBuilder([this, main](engine::Scene& s) { loader_.loadFile(s, main); });
        world->loadScene("main");
        step();
        find("Canvas/Menu/Play").require<engine::Button>().click();
        step();
    }

    engine::GameObject& find(const std::string& path) {
        const auto slash = path.find('/');
        for (const auto& root : scene().roots())
            if (root->name() == path.substr(0, slash))
                if (engine::GameObject* found = root->child(path.substr(slash + 1))) return *found;
        throw std::runtime_error("no object " + path);
    }

    Designed now() {
        Designed d;
        for (const char* kind : {"Scout", "Saucer", "Gunship", "Rocket", "Missile", "ScoutMk2",
                                 "SaucerMk2", "GunshipMk2", "RocketMk2", "MissileMk2"})
            d.hitPoints[kind] =
                scene().findTemplate(kind)->require<battle::enemyHealth>().hitPoints;
        for (int n = 1; n <= 10; ++n) {
            const std::string setup = "Battles/Battle" + std::to_string(n);
            const std::string path = setup + (n == 10 ? "/Stream/Spawner" : "/Spawner");
            d.intervals[path] = find(path).require<battle::EnemySpawner>().spawnIntervals;
        }
        d.intervals[kHazard] = find(kHazard).require<battle::EnemySpawner>().spawnIntervals;
        d.warheadHitPoints =
            scene().findTemplate("Warhead")->require<battle::enemyHealth>().hitPoints;
        return d;
    }

    /// The scene as its files have it (battle 1 opens nothing that scales).
    Designed designed() {
        playBattle(1);
        return now();
    }

    meta::LateBattleScaling& scaling(const std::string& name = "Scaling") {
        return find("Battles/Battle10/" + name).require<meta::LateBattleScaling>();
    }

  private:
    engine::Registry registry_;
    engine::SceneLoader loader_;
};

// Straight lines from the battle the scaling starts after; an enemy rate that stops growing
// (growUntil) leaves the hit points growing.
TEST(LateBattleScaling, StraightLinesFromTheBattleItStartsAfter) {
    const struct {
        int growUntil, battle;
        float hitPoints, enemies;
    } cases[] = {{0, 1, 1, 1},          {0, 9, 1, 1},          {0, 10, 1, 1},
                 {0, 11, 1.1f, 1.05f},  {0, 15, 1.5f, 1.25f},  {0, 20, 2, 1.5f},
                 {15, 9, 1, 1},         {15, 11, 1.1f, 1.05f}, {15, 15, 1.5f, 1.25f},
                 {15, 16, 1.6f, 1.25f}, {15, 30, 3, 1.25f}};
    for (const auto& c : cases) {
        meta::LateBattleScaling s;
        s.fromBattle = 10;
        s.hitPointsPerBattle = 0.1f;
        s.enemiesPerBattle = 0.05f;
        s.enemiesGrowUntilBattle = c.growUntil;
        SCOPED_TRACE("growing until " + std::to_string(c.growUntil) + ", battle " +
                     std::to_string(c.battle));
        EXPECT_FLOAT_EQ(s.hitPointsFactorFor(c.battle), c.hitPoints);
        EXPECT_FLOAT_EQ(s.enemiesFactorFor(c.battle), c.enemies);
    }
}

TEST_F(LateBattles, BattlesOneToTenPlayAsTheirFilesSay) {
    const Designed files = designed();
    for (int battle = 1; battle <= 10; ++battle) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        playBattle(battle);
        const Designed played = now();
        EXPECT_EQ(played.hitPoints, files.hitPoints);
        EXPECT_EQ(played.intervals, files.intervals);
        EXPECT_EQ(played.warheadHitPoints, files.warheadHitPoints);
        if (battle == 10) {
            EXPECT_FLOAT_EQ(scaling().hitPointsFactor, 1);
            EXPECT_FLOAT_EQ(scaling("HazardScaling").enemiesFactor, 1);
        }
    }
}

TEST_F(LateBattles, EachBattlePastTenHasMoreHitPointsAndMoreEnemies) {
    const Designed files = designed();
    // The two streams of the late battles: set-up 8 and set-up 10's own.
    const std::vector<std::string> streams = {"Battles/Battle8/Spawner",
                                              "Battles/Battle10/Stream/Spawner"};
    float lastHitPoints = 1, lastEnemies = 1;
    for (int battle : {11, 15, 20}) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        playBattle(battle);
        const meta::LateBattleScaling& s = scaling();
        EXPECT_EQ(s.battle, battle);
        const float n = static_cast<float>(battle - 10);
        EXPECT_FLOAT_EQ(s.hitPointsFactor, 1 + s.hitPointsPerBattle * n);
        EXPECT_FLOAT_EQ(s.enemiesFactor, 1 + s.enemiesPerBattle * n);
        EXPECT_GT(s.hitPointsFactor, lastHitPoints);
        EXPECT_GT(s.enemiesFactor, lastEnemies);
        lastHitPoints = s.hitPointsFactor;
        lastEnemies = s.enemiesFactor;

        // Every kind the two streams send is scaled once, even the ones both of them send;
        // the others are left alone.
        std::set<std::string> sent;
        for (const std::string& stream : streams)
            for (const engine::ObjectRef& prefab :
                 find(stream).require<battle::EnemySpawner>().enemyPrefabs)
                sent.insert(prefab->name());
        EXPECT_GE(sent.size(), 5u);
        const Designed played = now();
        for (const auto& [kind, designedHitPoints] : files.hitPoints) {
            const int scaled = static_cast<int>(std::lround(designedHitPoints * s.hitPointsFactor));
            EXPECT_EQ(played.hitPoints.at(kind), sent.count(kind) ? scaled : designedHitPoints)
                << kind;
        }
        // The hazard comes more often by its own rate, up to its last growing battle.
        const meta::LateBattleScaling& hazard = scaling("HazardScaling");
        const float grown =
            std::min(n, static_cast<float>(hazard.enemiesGrowUntilBattle - hazard.fromBattle));
        EXPECT_FLOAT_EQ(hazard.enemiesFactor, 1 + hazard.enemiesPerBattle * grown);
        EXPECT_GT(hazard.enemiesFactor, s.enemiesFactor);
        EXPECT_EQ(played.warheadHitPoints,
                  std::lround(files.warheadHitPoints * hazard.hitPointsFactor));
        const std::vector<float> hazardBefore = files.intervals.at(kHazard);
        const std::vector<float> hazardAfter = played.intervals.at(kHazard);
        ASSERT_EQ(hazardAfter.size(), hazardBefore.size());
        for (std::size_t k = 0; k < hazardBefore.size(); ++k)
            EXPECT_FLOAT_EQ(hazardAfter[k], hazardBefore[k] / hazard.enemiesFactor) << k + 1;
        for (const std::string& stream : streams) {
            const std::vector<float>& before = files.intervals.at(stream);
            const std::vector<float>& after = played.intervals.at(stream);
            ASSERT_EQ(after.size(), before.size()) << stream;
            for (std::size_t k = 0; k < before.size(); ++k)
                EXPECT_FLOAT_EQ(after[k], before[k] / s.enemiesFactor)
                    << stream << " wave " << k + 1;
        }
    }
}

// Debris takes a fixed share of the hull however strong the tanks are, and both the hazard and
// set-up 8's stream send it, so a late battle whose spawners came ever more often would end
// the campaign in a battle nobody can win.
TEST_F(LateBattles, PastBattleTwentyNoSpawnerComesMoreOftenButTheEnemiesGrowTougher) {
    playBattle(20);
    const float hazardRate = scaling("HazardScaling").enemiesFactor;
    const float hazardHitPoints = scaling("HazardScaling").hitPointsFactor;
    const float streamRate = scaling().enemiesFactor;
    const float streamHitPoints = scaling().hitPointsFactor;
    const std::vector<float> hazardIntervals = now().intervals.at(kHazard);
    for (int battle : {21, 30}) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        playBattle(battle);
        const meta::LateBattleScaling& hazard = scaling("HazardScaling");
        EXPECT_FLOAT_EQ(hazard.enemiesFactor, hazardRate);
        EXPECT_EQ(now().intervals.at(kHazard), hazardIntervals);
        EXPECT_GT(hazard.hitPointsFactor, hazardHitPoints);
        EXPECT_FLOAT_EQ(scaling().enemiesFactor, streamRate);
        EXPECT_GT(scaling().hitPointsFactor, streamHitPoints);
    }
}

}  // namespace
