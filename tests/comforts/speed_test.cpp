// GameSpeed: the battle's 1x/2x/3x control, remembered in the preferences and told to the front
// end as GameSpeedChanged (never as a time scale).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comforts/ComfortEvents.h"
#include "comforts/GameSpeed.h"
#include "comforts/PreferenceKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/comforts/ComfortParts.h"
#include "tests/support/Heard.h"
#include "tests/support/WorldFixture.h"

namespace {

using comfort_test::objectAt;

// Loads a small HUD with a Button, a GameSpeed and a Text, then drives it through clicks,
// activation and scene loads. The tests compare the label, the stored preference and the events
// heard on the world's bus. events() empties the heard list, so a check covers just what was told
// since the call before it.
const char* const kHud = R"({
  "objects": [
    { "name": "Hud", "children": [
      { "name": "Speed", "components": [
        { "type": "Button" },
        { "type": "GameSpeed", "button": ".", "label": "./Label" } ],
        "children": [{ "name": "Label", "components": [{ "type": "Text" }] }] } ] }
  ]
})";

class GameSpeedTest : public testing_support::WorldFixture {
  protected:
    engine::GameObject& control() { return *objectAt(scene(), "Hud").child("Speed"); }
    engine::Button& button() { return control().require<engine::Button>(); }
    std::string label() { return control().child("Label")->require<engine::Text>().text; }
    // The fallback of -1 lies outside 1 to 3, so a preference that was never written cannot pass
    // for a remembered speed.
    int stored() { return world->preferences().getInt(comforts::kPrefGameSpeed, -1); }
    /// The speeds told since the last call.
    std::vector<int> events() {
        std::vector<int> speeds;
        for (const comforts::GameSpeedChanged& e : heard_.take())
            speeds.push_back(e.speed);
        return speeds;
    }

  private:
    // Listening starts when the fixture is built, before a test loads its scene, so the speed told
    // during the load is heard too.
    testing_support::Heard<comforts::GameSpeedChanged> heard_{world->events()};
};

TEST_F(GameSpeedTest, ClicksCycleOneTwoThreeAndBackRememberingEachAndTellingTheFrontEnd) {
    loadSceneText(kHud);
    // With nothing stored, the load alone already tells the front end speed 1.
    EXPECT_EQ(events(), std::vector<int>{1});
    EXPECT_EQ(label(), "1x");
    step();
    const struct {
        int speed;
        const char* label;
    } expected[] = {{2, "2x"}, {3, "3x"}, {1, "1x"}, {2, "2x"}};
    for (const auto& e : expected) {
        button().click();
        EXPECT_EQ(stored(), e.speed);
        EXPECT_EQ(label(), e.label);
        EXPECT_EQ(events(), std::vector<int>{e.speed});
    }
    // The game's own clock is untouched.
    EXPECT_EQ(world->time().timeScale(), 1);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(GameSpeedTest, TheRememberedSpeedComesBackWithTheHudAndLeavesWithIt) {
    world->preferences().setInt(comforts::kPrefGameSpeed, 3);
    loadSceneText(kHud);
    EXPECT_EQ(label(), "3x");
    // Drops the event told by the load, so the next check sees only what switching the HUD off
    // tells.
    events();
    // The menu: back to one frame per step, while the choice stays remembered.
    objectAt(scene(), "Hud").setActive(false);
    EXPECT_EQ(events(), std::vector<int>{1});
    EXPECT_EQ(stored(), 3);
    objectAt(scene(), "Hud").setActive(true);
    EXPECT_EQ(events(), std::vector<int>{3});
}

TEST_F(GameSpeedTest, AStoredSpeedOutsideOneToThreeIsKeptInside) {
    // 0 and -4 come out as 1, and 9 comes out as 3.
    for (int stored : {0, -4, 9}) {
        world->preferences().setInt(comforts::kPrefGameSpeed, stored);
        loadSceneText(kHud);
        EXPECT_EQ(control().require<comforts::GameSpeed>().speed(), stored > 3 ? 3 : 1) << stored;
    }
}

TEST_F(GameSpeedTest, AReloadTellsTheFrontEndToRunAtOneFramePerStep) {
    world->preferences().setInt(comforts::kPrefGameSpeed, 2);
    loadSceneText(kHud);
    events();
    // The new scene holds no GameSpeed, so the 1 heard here cannot come from a newly loaded
    // control.
    loadSceneText(R"({ "objects": [{ "name": "Menu" }] })");
    EXPECT_EQ(events(), std::vector<int>{1});
}

}  // namespace
