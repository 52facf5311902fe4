// HintSequence: the first battle's hints, one after another on game time, held while a pick is
// open, shown once per install.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/comforts/ComfortParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using comfort_test::objectAt;

const char* const kBattle = R"({
  "objects": [
    { "name": "Hud", "active": false },
    { "name": "StartPick", "active": false },
    { "name": "Hints", "components": [
      { "type": "HintSequence", "key": "hint.firstBattle", "watch": "Hud",
        "waitWhileShown": ["StartPick"], "steps": ["./A", "./B"], "stepSeconds": 2 } ],
      "children": [{ "name": "A", "active": false }, { "name": "B", "active": false }] }
  ]
})";

class HintSequenceTest : public testing_support::WorldFixture {
  protected:
    /// Which bubbles are up: "A", "B", or "" for none.
    std::string up() {
        std::string shown;
        for (const char* name : {"A", "B"})
            if (objectAt(scene(), std::string("Hints/") + name).activeInScene()) shown += name;
        return shown;
    }
    void show(const char* path, bool on) { objectAt(scene(), path).setActive(on); }
};

TEST_F(HintSequenceTest, StepsFollowEachOtherOnGameTimeAndWaitForThePick) {
    loadSceneText(kBattle);
    step();
    EXPECT_EQ(up(), "");
    show("Hud", true);
    show("StartPick", true);  // the battle opens on its first pick
    runFor(1);
    EXPECT_EQ(up(), "") << "nothing over the pick";
    show("StartPick", false);
    step();
    EXPECT_EQ(up(), "A");
    EXPECT_EQ(world->preferences().getInt("hint.firstBattle", 0), 1);
    runFor(1);
    show("StartPick", true);  // a level-up's pick hides the hint and holds the sequence
    world->time().setTimeScale(0);
    runFor(5);
    EXPECT_EQ(up(), "");
    show("StartPick", false);
    world->time().setTimeScale(1);
    step();
    EXPECT_EQ(up(), "A");
    runFor(1.1f);
    EXPECT_EQ(up(), "B");
    runFor(2.1f);
    EXPECT_EQ(up(), "");
}

TEST_F(HintSequenceTest, ASecondBattleShowsNothing) {
    world->preferences().setInt("hint.firstBattle", 1);
    loadSceneText(kBattle);
    show("Hud", true);
    runFor(1);
    EXPECT_EQ(up(), "");
}

}  // namespace
