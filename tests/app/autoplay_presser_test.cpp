// The built-in player's finger: a press through the pointer input on one frame and the
// release on the next make the engine's click, on any window size.
#include <gtest/gtest.h>

#include "app/core/ButtonPresser.h"
#include "engine/ui/Button.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// "Cover" is drawn after "Under" and lies over its centre; "Free" stands alone.
constexpr const char* kButtons = R"({
  "objects": [
    { "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
      { "name": "Under", "position": [540, 960],
        "components": [{ "type": "UiRect", "size": [400, 400] }, { "type": "Button" }] },
      { "name": "Cover", "position": [540, 960],
        "components": [{ "type": "UiRect", "size": [200, 200] }, { "type": "Button" }] },
      { "name": "Free", "position": [200, 300],
        "components": [{ "type": "UiRect", "size": [160, 100] }, { "type": "Button" }] },
      { "name": "Off", "position": [900, 300],
        "components": [{ "type": "UiRect", "size": [160, 100] },
                       { "type": "Button", "interactable": false }] }
    ] }
  ]
})";

// Drives ButtonPresser against four canvas buttons and records the name of each one whose click
// listener fires. A test starts a press, steps the world so that the input is handled, then calls
// afterFrame so that the finger can move on to its release; busy() tells whether the touch is
// still under way. The names come from the buttons' own listeners, so the tests see which button
// the engine chose, not just the one the finger aimed at.
class Presser : public WorldFixture {
  protected:
    void SetUp() override {
        loadSceneText(kButtons);
        // Each lambda copies the pointer, and a string literal outlives the loop, so a later click
        // still reads a valid name.
        for (const char* name : {"Under", "Cover", "Free", "Off"})
            button(name).addListener([this, name] { clicks.push_back(name); });
        waitForNewButtons();
    }
    engine::Button& button(const std::string& name) {
        return scene().require("Canvas/" + name).require<engine::Button>();
    }
    /// Frames until the touch is over.
    void touch(engine::Button& target) {
        ASSERT_TRUE(finger.press(*world, target));
        // A touch takes two rounds, press and release; the third is slack, and the bound keeps a
        // finger that stays busy from hanging the test.
        for (int frame = 0; frame < 3 && finger.busy(); ++frame) {
            step();
            finger.afterFrame(*world);
        }
        EXPECT_FALSE(finger.busy());
    }

    app::ButtonPresser finger;
    std::vector<std::string> clicks;
};

TEST_F(Presser, PressesOnOneFrameAndReleasesOnTheNextToClick) {
    ASSERT_TRUE(finger.press(*world, button("Free")));
    step();
    EXPECT_TRUE(button("Free").pressed);
    EXPECT_TRUE(clicks.empty()) << "the click comes with the release";
    finger.afterFrame(*world);
    EXPECT_TRUE(finger.busy());
    step();
    finger.afterFrame(*world);
    EXPECT_FALSE(finger.busy());
    EXPECT_TRUE(finger.lastPressLanded());
    EXPECT_EQ(clicks, std::vector<std::string>{"Free"});
}

TEST_F(Presser, FindsTheButtonOnAWindowOfAnyShape) {
    for (engine::Vec2 size :
         {engine::Vec2{540, 960}, engine::Vec2{1600, 900}, engine::Vec2{720, 1600}}) {
        world->setScreenSize(size);
        clicks.clear();
        touch(button("Free"));
        EXPECT_EQ(clicks, std::vector<std::string>{"Free"}) << size.x << "x" << size.y;
    }
}

TEST_F(Presser, APressOnACoveredButtonGoesToWhatCoversIt) {
    // press() accepts a covered button, as touch() asserts; that the touch went astray shows only
    // afterwards, in lastPressLanded().
    touch(button("Under"));
    EXPECT_FALSE(finger.lastPressLanded());
    EXPECT_EQ(clicks, std::vector<std::string>{"Cover"});
}

TEST_F(Presser, LeavesButtonsAPersonCouldNotPressAlone) {
    EXPECT_FALSE(finger.press(*world, button("Off")));
    engine::Button& hidden = button("Free");
    hidden.object().setActive(false);
    EXPECT_FALSE(finger.press(*world, hidden));
    EXPECT_FALSE(finger.busy());
    // Two frames are what a press and its release would take, so a wrongly started touch would
    // have clicked by now.
    step(2);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
