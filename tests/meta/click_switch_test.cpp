// ClickSwitch: a click hides, then shows, the listed objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "tests/support/WorldFixture.h"

namespace {

// A menu with a Play button that leaves the menu for the HUD and the card pick; "Both" is in
// both lists, so it ends shown.
const char* const kScreens = R"({
  "objects": [
    { "name": "Menu", "children": [
      { "name": "Play", "components": [
        { "type": "Button" },
        { "type": "ClickSwitch", "button": ".",
          "hide": ["Menu", "Both"], "show": ["Hud", "Both", "Pick"] } ] } ] },
    { "name": "Hud", "active": false },
    { "name": "Both", "active": false },
    { "name": "Pick", "active": false }
  ]
})";

class ClickSwitchTest : public testing_support::WorldFixture {
  protected:
    // Compares root names only, so a path with a slash is not found. An unknown name fails the
    // test outright; otherwise the false returned for it would pass as "hidden".
    bool active(const std::string& path) {
        for (const auto& root : scene().roots())
            if (root->name() == path) return root->activeInScene();
        ADD_FAILURE() << "no root " << path;
        return false;
    }
    // Relies on Menu being the first root, as in kScreens, and checks none of the pointers on the
    // way.
    engine::Button& play() { return *scene().roots()[0]->child("Play")->get<engine::Button>(); }
};

TEST_F(ClickSwitchTest, AClickHidesFirstThenShowsInOrder) {
    loadSceneText(kScreens);
    step();
    // Hiding Menu also deactivates the Play button whose click is still being handled, and the
    // show list must run all the same. With the lists the other way round, "Both" would end
    // hidden.
    play().click();
    EXPECT_FALSE(active("Menu"));
    EXPECT_TRUE(active("Hud"));
    EXPECT_TRUE(active("Both"));
    EXPECT_TRUE(active("Pick"));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ClickSwitchTest, NothingSwitchesBeforeTheFirstFrameConnectsTheButton) {
    loadSceneText(kScreens);
    // No frame has run since loading, so the click finds nothing connected and passes without
    // effect.
    play().click();
    EXPECT_TRUE(active("Menu"));
    EXPECT_FALSE(active("Hud"));
}

TEST_F(ClickSwitchTest, AnEmptyEntryStopsTheSwitchAfterTheChangesBeforeIt) {
    loadSceneText(R"({
      "objects": [
        { "name": "Play", "components": [
          { "type": "Button" },
          { "type": "ClickSwitch", "button": ".", "hide": ["Menu"], "show": ["Hud", null, "Pick"] } ] },
        { "name": "Menu" },
        { "name": "Hud", "active": false },
        { "name": "Pick", "active": false }
      ]
    })");
    // The null is the second of three "show" entries: Menu is already hidden and Hud shown when it
    // is reached, and neither is undone, while Pick after it stays hidden.
    step();
    // Play is itself the first root here, so the play() helper, which looks for it as a child,
    // can't be used.
    scene().roots()[0]->get<engine::Button>()->click();
    EXPECT_FALSE(active("Menu"));
    EXPECT_TRUE(active("Hud"));
    EXPECT_FALSE(active("Pick"));
    // The failure ends up as a single log line and does not escape from click().
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(ClickSwitchTest, EveryClickSwitchesAgain) {
    // The pause button shows the pause screen each time it was closed in between.
    loadSceneText(R"({
      "objects": [
        { "name": "PauseButton", "components": [
          { "type": "Button" }, { "type": "ClickSwitch", "button": ".", "show": ["Pause"] } ] },
        { "name": "Pause", "active": false }
      ]
    })");
    step();
    engine::Button& button = *scene().roots()[0]->get<engine::Button>();
    button.click();
    EXPECT_TRUE(active("Pause"));
    // Closes the screen by hand. A handler that ran once, or one that toggled on every click,
    // would fail one of the checks around this line.
    scene().roots()[1]->setActive(false);
    button.click();
    EXPECT_TRUE(active("Pause"));
}

}  // namespace
