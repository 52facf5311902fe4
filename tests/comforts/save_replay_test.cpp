// SaveReplayButton: a press on the pause or end screen asks the program once for a copy of the
// run (ReplaySaveAsked), says so on its label, and is ready again the next time its screen
// comes up.
#include <gtest/gtest.h>

#include "comforts/ComfortEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/comforts/ComfortParts.h"
#include "tests/support/Heard.h"
#include "tests/support/WorldFixture.h"

namespace {

using comfort_test::objectAt;

const char* const kPause = R"({
  "objects": [
    { "name": "Pause", "children": [
      { "name": "SaveReplay", "components": [
        { "type": "Button" },
        { "type": "SaveReplayButton", "button": ".", "label": "./Label" } ],
        "children": [{ "name": "Label", "components": [{ "type": "Text" }] }] } ] }
  ]
})";

class SaveReplayTest : public testing_support::WorldFixture {
  protected:
    engine::GameObject& screen() { return objectAt(scene(), "Pause"); }
    engine::Button& button() { return screen().child("SaveReplay")->require<engine::Button>(); }
    std::string label() { return screen().child("SaveReplay/Label")->require<engine::Text>().text; }
    testing_support::Heard<comforts::ReplaySaveAsked> heard{world->events()};
};

TEST_F(SaveReplayTest, APressAsksOnceSaysSoAndTheNextShowingIsReadyAgain) {
    loadSceneText(kPause);
    step();
    EXPECT_EQ(label(), "Save replay");
    button().click();
    button().click();  // taken no more on this showing
    EXPECT_EQ(heard.take().size(), 1u);
    EXPECT_EQ(label(), "Replay saved");
    EXPECT_FALSE(button().interactable);

    screen().setActive(false);
    screen().setActive(true);
    EXPECT_EQ(label(), "Save replay");
    button().click();
    EXPECT_EQ(heard.take().size(), 1u);
}

}  // namespace
