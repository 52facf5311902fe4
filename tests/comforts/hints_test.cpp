// FirstRunHint: a hint over the first card pick and over the wheel, each shown once on a fresh
// install and remembered in the preferences across scenes and runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "tests/comforts/ComfortParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using comfort_test::objectAt;

// The pick opens and closes; the wheel's hint waits for the spin button to be pressable.
const char* const kScreens = R"({
  "objects": [
    { "name": "StartPick", "active": false },
    { "name": "Menu", "children": [{ "name": "Spin", "components": [
      { "type": "Button", "interactable": false } ] }] },
    { "name": "Hints", "children": [
      { "name": "Pick", "components": [
        { "type": "FirstRunHint", "key": "hint.cardPick", "watch": "StartPick",
          "hint": "./Bubble" } ],
        "children": [{ "name": "Bubble", "active": false }] },
      { "name": "Wheel", "components": [
        { "type": "FirstRunHint", "key": "hint.wheel", "watch": "Menu",
          "readyButton": "Menu/Spin", "hint": "./Bubble" } ],
        "children": [{ "name": "Bubble", "active": false }] } ] }
  ]
})";

class FirstRunHintTest : public testing_support::WorldFixture {
  protected:
    bool shown(const char* hint) {
        return objectAt(scene(), std::string("Hints/") + hint + "/Bubble").activeInScene();
    }
    void openPick(bool open) {
        objectAt(scene(), "StartPick").setActive(open);
        step();
    }
    void setSpinReady(bool ready) {
        scene().require("Menu/Spin").require<engine::Button>().interactable = ready;
        step();
    }
};

TEST_F(FirstRunHintTest, TheFirstPickShowsTheHintOnceAndNoLaterPickDoes) {
    loadSceneText(kScreens);
    step();
    EXPECT_FALSE(shown("Pick"));
    openPick(true);
    EXPECT_TRUE(shown("Pick"));
    EXPECT_EQ(world->preferences().getInt("hint.cardPick", 0), 1);
    openPick(false);
    EXPECT_FALSE(shown("Pick"));
    openPick(true);  // the next level-up
    EXPECT_FALSE(shown("Pick"));
    // The next battle (a reload) remembers it through the preferences.
    loadSceneText(kScreens);
    openPick(true);
    EXPECT_FALSE(shown("Pick"));
    EXPECT_FALSE(store().hasKey("hint.cardPick"));  // not progress
    EXPECT_TRUE(logLines().empty());
}

TEST_F(FirstRunHintTest, TheWheelHintWaitsUntilASpinCanBeBought) {
    loadSceneText(kScreens);
    step(3);
    EXPECT_FALSE(shown("Wheel"));
    EXPECT_EQ(world->preferences().getInt("hint.wheel", 0), 0);
    setSpinReady(true);
    EXPECT_TRUE(shown("Wheel"));
    setSpinReady(false);  // spinning
    EXPECT_FALSE(shown("Wheel"));
    setSpinReady(true);
    EXPECT_FALSE(shown("Wheel"));
}

TEST_F(FirstRunHintTest, AHintSeenInAnEarlierRunStaysHidden) {
    world->preferences().setInt("hint.cardPick", 1);
    loadSceneText(kScreens);
    openPick(true);
    EXPECT_FALSE(shown("Pick"));
}

}  // namespace
