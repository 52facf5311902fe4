// Experience, the level-up routine and the experience bar (ExperienceManager).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/RewardSink.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/ExperienceManager.h"
#include "tests/support/WorldFixture.h"

namespace progression_test {
namespace {

using progression::ExperienceManager;

// Must match the logged text exactly, including the trailing space, because the tests append the
// level number to it.
const std::string kLevelUpLine = "Уровень повышен! Текущий уровень: ";

// The scene holds a closed card panel, a bar, a label and the managers. Tests give experience
// through the registered manager and then step frames, since a level-up finishes in a later frame.
class Experience : public testing_support::WorldFixture {
  protected:
    void SetUp() override {
        build(1);
        step();  // so that frames have a length from now on
    }

    // All managers share the same bar, label and panel; only their object names differ, by the
    // index at the end.
    void build(int managers) {
        buildScene([managers](engine::Scene& s) {
            engine::GameObject& panel = s.create("StartPick");
            panel.setActive(false);
            auto& slider = s.create("ExpBar").add<engine::Slider>();
            auto& label = s.create("LevelText").add<engine::Text>();
            // A placeholder that shows whether the manager has written the label yet.
            label.text = "Lv";
            for (int i = 0; i < managers; ++i) {
                auto& m = s.create("Experience" + std::to_string(i)).add<ExperienceManager>();
                m.expSlider = slider;
                m.levelText = label;
                m.StartPick = panel.ref();
            }
        });
    }
    ExperienceManager& manager() { return ExperienceManager::instance.get(); }
    float bar() { return scene().require("ExpBar").require<engine::Slider>().value(); }
    std::string label() { return scene().require("LevelText").require<engine::Text>().text; }
    // Searches the root objects because the panel starts inactive. A missing panel counts as
    // closed.
    bool panelOpen() {
        for (auto& root : scene().roots())
            if (root->name() == "StartPick") return root->activeSelf();
        return false;
    }
    // Counts the lines instead of only looking for one, so that a level-up that runs twice is
    // noticed.
    int levelUpLines() {
        const auto lines = logLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find(kLevelUpLine) != std::string::npos;
        }));
    }
};

// The gaps between the level-ups are the thresholds used: 10, then 20, 30 and 30 again, which puts
// them at kills 10, 30, 60 and 90.
TEST_F(Experience, LevelUpsComeAtTheTenthThirtiethSixtiethAndNinetiethKill) {
    std::vector<int> levelUpKills;
    for (int kill = 1; kill <= 90; ++kill) {
        const int before = manager().level;
        manager().GainExperience(1);
        // The frame lets a pending level-up finish before the next kill, so every level change is
        // credited to the kill that caused it.
        step();
        if (manager().level != before) levelUpKills.push_back(kill);
    }
    EXPECT_EQ(levelUpKills, (std::vector<int>{10, 30, 60, 90}));
    EXPECT_EQ(manager().level, 4);
    EXPECT_EQ(manager().currentExperience, 0);
}

TEST_F(Experience, ALevelUpTakesTwoStepsAndOpensTheCardPick) {
    manager().GainExperience(10);
    EXPECT_EQ(manager().level, 0);
    EXPECT_EQ(manager().currentExperience, 10);  // the bar is filled exactly
    EXPECT_FALSE(panelOpen());
    step();
    EXPECT_EQ(manager().level, 1);
    EXPECT_EQ(manager().currentExperience, 0);
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(logContains(kLevelUpLine + "1"));
}

// 8 + 5 = 13 passes the threshold of 10. The 3 left over are lost because no level-up was pending
// when they arrived.
TEST_F(Experience, ExperienceAboveTheThresholdIsDropped) {
    manager().GainExperience(8);
    step();
    manager().GainExperience(5);
    step(3);
    EXPECT_EQ(manager().level, 1);
    EXPECT_EQ(manager().currentExperience, 0);
}

TEST_F(Experience, AGainWhileALevelUpIsPendingIsKeptForTheNextLevel) {
    manager().GainExperience(10);
    manager().GainExperience(3);  // arrives before the level-up's second step
    step();
    EXPECT_EQ(manager().level, 1);
    EXPECT_EQ(manager().currentExperience, 3);
    // The extra frames show that the 3 carried over, below the next threshold of 20, do not start
    // another level-up.
    step(5);
    EXPECT_EQ(manager().level, 1);
    EXPECT_EQ(manager().currentExperience, 3);
    EXPECT_EQ(levelUpLines(), 1);
}

// The first frame finishes level 1 and applies the 25 that waited. They exceed 20, so the
// experience is cut to 20 and a second level-up starts, which needs one more frame.
TEST_F(Experience, ALargeGainWhilePendingOpensTheNextLevelUpInTurn) {
    manager().GainExperience(10);
    manager().GainExperience(25);  // 25 carried over reaches the next threshold of 20
    step();
    EXPECT_EQ(manager().level, 1);
    EXPECT_EQ(manager().currentExperience, 20);  // next level-up started: bar full, rest dropped
    step();
    EXPECT_EQ(manager().level, 2);
    EXPECT_EQ(manager().currentExperience, 0);
    EXPECT_TRUE(logContains(kLevelUpLine + "1"));
    EXPECT_TRUE(logContains(kLevelUpLine + "2"));
    EXPECT_EQ(levelUpLines(), 2);
}

TEST_F(Experience, LevelsBeyondTheListUseItsLastThreshold) {
    // With a single threshold of 2, levels 1 and 2 have no entry of their own, yet each gain of 2
    // still raises the level.
    manager().maxExperience = {2};
    for (int i = 0; i < 3; ++i) {
        manager().GainExperience(2);
        step();
    }
    EXPECT_EQ(manager().level, 3);
}

TEST_F(Experience, TheLabelKeepsTheScenesTextUntilTheFirstLevelUp) {
    manager().GainExperience(9);
    step();
    EXPECT_EQ(label(), "Lv");
    manager().GainExperience(1);
    step();
    EXPECT_EQ(label(), "1");
}

// The target is experience divided by the current threshold, 5 / 10 = 0.5, and the 0.2 seconds run
// here are enough for the animation to end.
TEST_F(Experience, TheBarMovesToTheFractionOfTheThreshold) {
    manager().GainExperience(5);
    EXPECT_GT(bar(), 0.0f);  // the first pass of the animation runs at once
    EXPECT_LT(bar(), 0.5f);
    runFor(0.2f);
    EXPECT_FLOAT_EQ(bar(), 0.5f);

    manager().GainExperience(5);  // level-up: full first, then the new fraction
    EXPECT_GT(bar(), 0.5f);
    runFor(0.2f);
    EXPECT_EQ(manager().level, 1);
    // After the level-up the experience is 0, so the bar falls back to 0 / 20.
    EXPECT_FLOAT_EQ(bar(), 0.0f);

    manager().GainExperience(5);
    runFor(0.2f);
    EXPECT_FLOAT_EQ(bar(), 0.25f);  // threshold of level 1 is 20
}

// Switching the object off stops the routine between its two steps. If the manager still took that
// level-up as pending, the next gain would wait for a routine that no longer runs and the level
// would stay at 0.
TEST_F(Experience, ALevelUpCutShortByDeactivationDoesNotBlockTheNext) {
    manager().GainExperience(10);
    engine::GameObject& holder = manager().object();
    holder.setActive(false);
    holder.setActive(true);
    step();
    manager().GainExperience(1);
    step();
    EXPECT_EQ(manager().level, 1);
}

class TwoExperienceManagers : public Experience {
  protected:
    // Replaces the base SetUp instead of extending it, since that one builds a scene with a single
    // manager. No frame is needed: registration and the warning happen while the scene starts.
    void SetUp() override { build(2); }
};

TEST_F(TwoExperienceManagers, TheSecondWarnsAndStaysUnregistered) {
    EXPECT_TRUE(logContains("Найдено более одного экземпляра ExperienceManager!"));
    EXPECT_EQ(manager().object().name(), "Experience0");
    // Kills pay the registered manager only.
    EXPECT_EQ(battle::RewardSink::experience.tryGet(), &manager());
}

// Unlike a second manager in the same scene, the one from the reloaded scene registers without a
// warning. The 4 experience gained before are not carried over.
TEST_F(Experience, TheInstanceOfAReloadedSceneTakesThePreviousOnesPlace) {
    manager().GainExperience(4);
    world->requestReload();
    step();
    ASSERT_TRUE(ExperienceManager::instance.valid());
    EXPECT_EQ(manager().currentExperience, 0);
    // Checks that the registered manager belongs to the new scene and is not left over from the
    // old one.
    EXPECT_EQ(&manager().object().scene(), &scene());
    EXPECT_FALSE(logContains("Найдено более одного"));
}

}  // namespace
}  // namespace progression_test
