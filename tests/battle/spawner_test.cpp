// The wave spawner: the timer text, the spawn schedule, template choice, the quiet end of the
// routines after the last wave, and the victory screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/EnemySpawner.h"
#include "battle/WaveTimerText.h"
#include "enemy_support.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "tests/support/WorldFixture.h"

namespace {

using battle::EnemySpawner;
using namespace battle_test;

// --- timer text -------------------------------------------------------------------------------

struct TimerCase {
    float secondsLeft;
    const char* text;
};

class WaveTimerTextTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(WaveTimerTextTest, ShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(battle::formatWaveTimer(GetParam().secondsLeft), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveTimerTextTest,
                         ::testing::Values(TimerCase{65.5f, "01:05"}, TimerCase{59.9f, "00:59"},
                                           TimerCase{0.4f, "00:00"}, TimerCase{-3, "00:00"},
                                           TimerCase{0, "00:00"}, TimerCase{6000, "100:00"},
                                           TimerCase{600, "10:00"}, TimerCase{119.99f, "01:59"},
                                           TimerCase{NAN, "00:00"}));

// --- the spawner in a scene -------------------------------------------------------------------

struct SpawnRecord {
    std::string name;
    float time;  // seconds after the spawner's first frame
    engine::Vec3 position;
    float zAngle;
};

class SpawnerTest : public testing_support::WorldFixture {
  protected:
    void TearDown() override { EXPECT_EQ(warningCount(), expectedWarnings); }

    /// A spawner at the origin with its labels and victory screen, a spawn area centred at
    /// `areaCentre`, and one empty template per name in `templates`.
    void build(const std::vector<std::string>& templates, std::vector<float> durations,
               std::vector<float> intervals, int totalWaves, engine::Vec3 areaCentre = {0, 40, 0},
               engine::Vec2 areaSize = {6, 2}) {
        buildScene([&](engine::Scene& s) {
            setUpLayers(s);
            engine::GameObject& area = s.create("SpawnArea");
            area.setLocalPosition(areaCentre);
            auto& box = area.add<engine::BoxCollider>();
            box.setSize(areaSize);
            box.setTrigger(true);
            engine::GameObject& timer = s.create("WaveTimer");
            auto& timerText = timer.add<engine::Text>();
            engine::GameObject& number = s.create("WaveNumber");
            auto& numberText = number.add<engine::Text>();
            engine::GameObject& victory = s.create("Victory");
            victory.setActive(false);
            engine::GameObject& blocker = s.createTemplate("Blocker");
            blocker.setLayer(kEnemyLayer);
            blocker.add<engine::BoxCollider>().setTrigger(true);

            engine::GameObject& spawnerObject = s.create("Spawner");
            auto& spawner = spawnerObject.add<EnemySpawner>();
            for (const auto& name : templates)
                spawner.enemyPrefabs.push_back(s.createTemplate(name).ref());
            spawner.spawnArea = &box;
            spawner.waveDurations = std::move(durations);
            spawner.spawnIntervals = std::move(intervals);
            spawner.totalWaves = totalWaves;
            spawner.waveTimerText = &timerText;
            spawner.waveNumberText = &numberText;
            spawner.victoryscreen = victory.ref();
            spawner.enemyMask = enemyLayers();
            spawner.checkRadius = 13;
        });
        templates_ = templates;
    }

    EnemySpawner& spawner() { return scene().require("Spawner").require<EnemySpawner>(); }
    std::string timerText() { return scene().require("WaveTimer").require<engine::Text>().text; }
    std::string waveText() { return scene().require("WaveNumber").require<engine::Text>().text; }
    bool victoryShown() {
        for (const auto& root : scene().roots())
            if (root->name() == "Victory") return root->activeSelf();
        return false;
    }

    /// Steps frame by frame for `seconds`, recording every new clone of a template.
    void runRecording(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            step();
            if (firstFrameTime_ < 0) firstFrameTime_ = world->time().now();
            for (const auto& root : scene().roots()) {
                if (seen_.count(root.get())) continue;
                for (const auto& name : templates_) {
                    if (root->name() != name + "(Clone)") continue;
                    seen_.insert(root.get());
                    spawns.push_back({name, world->time().now() - firstFrameTime_, root->position(),
                                      root->eulerAngles().z});
                }
            }
        }
    }
    float sinceFirstFrame() const { return world->time().now() - firstFrameTime_; }

    int warningCount() const { return static_cast<int>(warnings(*world).size()); }
    /// Warning lines the test expects by its end (a routine ended by a read past its list).
    int expectedWarnings = 0;

    std::vector<SpawnRecord> spawns;

  private:
    std::vector<std::string> templates_;
    std::set<engine::GameObject*> seen_;
    float firstFrameTime_ = -1;
};

constexpr float kFrame = 1.0f / 60;

TEST_F(SpawnerTest, FirstWavesFollowDurationsAndIntervals) {
    build({"Scout", "Brute", "Tank"}, {3, 8, 8, 8}, {5, 3, 3, 3}, 15);

    runRecording(0.5f);
    EXPECT_EQ(spawner().currentWave, 1);
    EXPECT_EQ(waveText(), "Wave 1/15");
    EXPECT_EQ(timerText(), "00:03");

    runRecording(3.0f);  // 3.5 s: wave 1's 3 s are over, the pass that notices it is at 5 s
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_LT(spawner().waveTimeLeft, 0);
    runRecording(1.0f);  // 4.5 s
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_EQ(spawner().currentWave, 1);

    runRecording(4.0f);  // 8.5 s
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_EQ(spawns[0].name, "Scout");
    EXPECT_NEAR(spawns[0].time, 0, 1e-4);
    EXPECT_EQ(spawns[1].name, "Scout");  // made by the pass that ends wave 1
    EXPECT_NEAR(spawns[1].time, 5, 2 * kFrame);
    EXPECT_EQ(spawns[2].name, "Brute");
    EXPECT_NEAR(spawns[2].time, 8, 2 * kFrame);
    EXPECT_EQ(spawner().currentWave, 2);
    EXPECT_EQ(waveText(), "Wave 2/15");
}

TEST_F(SpawnerTest, WaveLabelShowsTheOldWaveUntilTheNextPass) {
    build({"Scout"}, {3, 8.5f}, {5, 3}, 15);
    runRecording(5.2f);  // the pass at 5 s advanced the wave after writing the label
    EXPECT_EQ(spawner().currentWave, 2);
    EXPECT_EQ(waveText(), "Wave 1/15");
    runRecording(0.9f);  // the timer's write at 6 s: wave 2's 8.5 s minus about 1 s
    EXPECT_EQ(timerText(), "00:07");
}

TEST_F(SpawnerTest, ClonesAreTurnedAndPlacedInsideTheSpawnArea) {
    build({"Scout"}, {100}, {0.5f}, 15, {2, 40, 0}, {6, 2});
    runRecording(5);
    ASSERT_GE(spawns.size(), 5u);
    for (const auto& s : spawns) {
        EXPECT_GE(s.position.x, -1.0f);
        EXPECT_LE(s.position.x, 5.0f);
        EXPECT_GE(s.position.y, 39.0f);
        EXPECT_LE(s.position.y, 41.0f);
        EXPECT_FLOAT_EQ(s.position.z, 0);
        EXPECT_NEAR(s.zAngle, 90, 1e-3);
    }
}

TEST_F(SpawnerTest, ZeroWidthAreaPutsEveryEnemyAtItsX) {
    build({"Scout"}, {100}, {0.5f}, 15, {2.5f, 40, 0}, {0, 4});
    runRecording(3);
    ASSERT_GE(spawns.size(), 3u);
    for (const auto& s : spawns)
        EXPECT_FLOAT_EQ(s.position.x, 2.5f);
}

TEST_F(SpawnerTest, WavesPastTheTemplateListUseTheLastTemplate) {
    // Every pass (1 s apart) ends a wave of 0.5 s.
    const std::vector<float> halfSeconds(10, 0.5f), seconds(10, 1.0f);
    build({"Scout", "Brute"}, halfSeconds, seconds, 15);
    runRecording(6.5f);
    ASSERT_GE(spawner().currentWave, 5);
    std::vector<std::string> names;
    for (const auto& s : spawns)
        names.push_back(s.name);
    // Wave 1: at 0 s and the pass at 1 s that ends it; waves 2, 3, 4... take the last one.
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Scout");
    EXPECT_EQ(names[1], "Scout");
    for (std::size_t i = 2; i < names.size(); ++i)
        EXPECT_EQ(names[i], "Brute") << i;
}

TEST_F(SpawnerTest, NoTemplateStopsTheStartBeforeAnyRoutine) {
    build({}, {3, 8}, {5, 3}, 15);
    runRecording(3);
    EXPECT_EQ(spawner().currentWave, 1);
    EXPECT_EQ(waveText(), "");
    EXPECT_EQ(timerText(), "");
    expectedWarnings = 1;
}

// After the last wave the routines end by reading past their lists, one warning line each;
// a spare interval entry gives one more enemy and a quiet end instead.
struct EndCase {
    std::vector<float> intervals;
    int enemiesAfterLastWave;
    std::vector<std::string> endedBy;  // the lists named by the warning lines, in order
};

class SpawnerEndTest : public SpawnerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SpawnerEndTest, RoutinesEndAfterTheLastWave) {
    // Two waves of 1.5 s with 1 s between enemies: wave 2 begins at the pass at 2 s and ends
    // at the pass at 4 s.
    build({"Scout", "Brute", "Spare"}, {1.5f, 1.5f}, GetParam().intervals, 2);
    runRecording(4.5f);
    EXPECT_EQ(spawner().currentWave, 3);
    const std::size_t atEnd = spawns.size();
    const float timeLeft = spawner().waveTimeLeft;

    runRecording(6);
    EXPECT_EQ(static_cast<int>(spawns.size() - atEnd), GetParam().enemiesAfterLastWave);
    if (GetParam().enemiesAfterLastWave > 0) {
        EXPECT_EQ(spawns.back().name, "Spare");
    }
    EXPECT_EQ(spawner().currentWave, 3);
    EXPECT_EQ(spawner().waveTimeLeft, timeLeft);  // the update ended with the waves
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_EQ(waveText(), "Wave 2/2");
    // One line per ended routine, naming the list it read past.
    const auto lines = warnings(*world);
    expectedWarnings = static_cast<int>(GetParam().endedBy.size());
    ASSERT_EQ(lines.size(), GetParam().endedBy.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(GetParam().endedBy[i]), std::string::npos) << lines[i];
}

INSTANTIATE_TEST_SUITE_P(Lists, SpawnerEndTest,
                         ::testing::Values(EndCase{{1, 1}, 0, {"spawnIntervals", "waveDurations"}},
                                           EndCase{{1, 1, 1}, 1, {"waveDurations"}}));

// --- victory ----------------------------------------------------------------------------------

class VictoryTest : public SpawnerTest {
  protected:
    /// An enemy collider inside the check circle: the check fails while it is there.
    engine::GameObject& addBlocker(engine::Vec3 at = {3, 2, 0}) {
        return scene().clone(*scene().findTemplate("Blocker"), at, engine::Quat::identity());
    }
};

TEST_F(VictoryTest, SingleWaveWinsTwoSecondsAfterTheFirstFrame) {
    build({"Scout"}, {100}, {100}, 1);
    runRecording(1.95f);
    EXPECT_FALSE(victoryShown());
    runRecording(0.1f);
    EXPECT_TRUE(victoryShown());
}

TEST_F(VictoryTest, ComesTwoSecondsAfterTheCircleEmpties) {
    build({"Scout"}, {100}, {100}, 1);
    engine::GameObject& blocker = addBlocker();
    runRecording(3);
    EXPECT_FALSE(victoryShown());

    scene().destroy(blocker);
    runRecording(2 * kFrame);  // removed at the end of the next frame, the check passes after
    const float emptied = sinceFirstFrame();
    runRecording(1.9f);
    EXPECT_FALSE(victoryShown());
    runRecording(0.15f);
    EXPECT_TRUE(victoryShown());
    EXPECT_GE(sinceFirstFrame() - emptied, 1.95f);
}

TEST_F(VictoryTest, NotBeforeTheLastWave) {
    build({"Scout"}, {3, 3, 3}, {5, 5, 5}, 3);
    runRecording(9);  // wave 2 since 5 s, the circle is empty all along
    EXPECT_EQ(spawner().currentWave, 2);
    EXPECT_FALSE(victoryShown());
    runRecording(2.5f);  // wave 3 (the last) from 10 s on: the check passes while it runs
    EXPECT_EQ(spawner().currentWave, 3);
    EXPECT_FALSE(victoryShown());
    runRecording(1);
    EXPECT_TRUE(victoryShown());
}

TEST_F(VictoryTest, EnemyArrivingDuringTheWaitDoesNotStopIt) {
    build({"Scout"}, {100}, {100}, 1);
    runRecording(0.5f);
    addBlocker({0, 0, 0});
    runRecording(1.6f);
    EXPECT_TRUE(victoryShown());
}

TEST_F(VictoryTest, OnlyOneRoutineWaitsAtATime) {
    build({"Scout"}, {100}, {100}, 1);
    runRecording(0.1f);
    const std::size_t routines = world->routineCount();
    runRecording(1.5f);
    EXPECT_EQ(world->routineCount(), routines);
}

TEST_F(VictoryTest, FrozenTimeHoldsTheWait) {
    build({"Scout"}, {100}, {100}, 1);
    runRecording(1);
    world->time().setTimeScale(0);
    runRecording(5);
    EXPECT_FALSE(victoryShown());
    world->time().setTimeScale(1);
    runRecording(0.9f);
    EXPECT_FALSE(victoryShown());
    runRecording(0.2f);
    EXPECT_TRUE(victoryShown());
}

}  // namespace
