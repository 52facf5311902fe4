// The settings panel's rows: a toggle, a choice among values, a stepper with a bar, the save
// folder; each reads and writes the player's preferences, never the progress store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comforts/ComfortEvents.h"
#include "comforts/PreferenceChoice.h"
#include "comforts/PreferenceKeys.h"
#include "comforts/PreferenceStepper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/Heard.h"
#include "tests/support/WorldFixture.h"

namespace {

// The keys must match the kPref constants the tests read by. A path of "." points a row at its own
// object. Cap's default, 60, sits in the middle of its list, so the first press moves on to 0.
const char* const kPanel = R"({
  "objects": [
    { "name": "Sound", "components": [
      { "type": "Button" },
      { "type": "PreferenceToggle", "key": "soundOn", "defaultValue": 1, "button": ".",
        "label": "./Label" } ],
      "children": [{ "name": "Label", "components": [{ "type": "Text" }] }] },
    { "name": "Cap", "components": [
      { "type": "Button" },
      { "type": "PreferenceChoice", "key": "frameCap", "values": [30, 60, 0], "defaultValue": 60,
        "button": ".", "label": "./Label", "suffix": " fps", "zeroText": "Display" } ],
      "children": [{ "name": "Label", "components": [{ "type": "Text" }] }] },
    { "name": "Volume", "components": [
      { "type": "PreferenceStepper", "key": "soundVolume", "defaultValue": 0.8, "step": 0.1,
        "down": "./Down", "up": "./Up", "bar": "./Bar", "label": "./Label",
        "changedEvent": "ui.volume" } ],
      "children": [
        { "name": "Down", "components": [{ "type": "Button" }] },
        { "name": "Up", "components": [{ "type": "Button" }] },
        { "name": "Bar", "components": [{ "type": "Slider" }] },
        { "name": "Label", "components": [{ "type": "Text" }] } ] },
    { "name": "Folder", "components": [
      { "type": "Text" }, { "type": "SaveFolderText", "label": "." } ] }
  ]
})";

class SettingsRowsTest : public testing_support::WorldFixture {
  protected:
    // Loads the panel and runs one frame before each test body, so a preference set inside a test
    // is stored after the rows came up.
    void SetUp() override {
        loadSceneText(kPanel);
        step();
    }
    // The path must name an object that is shown, as find sees no hidden ones.
    engine::Button& button(const std::string& path) {
        engine::GameObject* o = scene().find(path);
        return o->require<engine::Button>();
    }
    std::string label(const std::string& row) {
        return scene().find(row + "/Label")->require<engine::Text>().text;
    }
    engine::SettingsStore& prefs() { return world->preferences(); }
};

TEST_F(SettingsRowsTest, AToggleFlipsItsPreferenceAndSaysSoInWords) {
    EXPECT_EQ(label("Sound"), "On");  // never set: the default, 1
    button("Sound").click();
    // The fallback of -1 is neither on nor off, so a key that was never written cannot pass for a
    // stored 0.
    EXPECT_EQ(prefs().getInt(comforts::kPrefSoundOn, -1), 0);
    EXPECT_EQ(label("Sound"), "Off");
    button("Sound").click();
    EXPECT_EQ(prefs().getInt(comforts::kPrefSoundOn, -1), 1);
    EXPECT_EQ(label("Sound"), "On");
    EXPECT_FALSE(store().hasKey(comforts::kPrefSoundOn));  // not progress
}

TEST_F(SettingsRowsTest, AChoiceStepsThroughItsValuesAndWraps) {
    EXPECT_EQ(label("Cap"), "60 fps");
    // From 60 the presses give 0, wrap to 30, then reach 60 and 0 again, which covers the whole
    // list and the start of a second round. Zero shows its own word without the suffix.
    const struct {
        int value;
        const char* label;
    } expected[] = {{0, "Display"}, {30, "30 fps"}, {60, "60 fps"}, {0, "Display"}};
    for (const auto& e : expected) {
        button("Cap").click();
        EXPECT_EQ(prefs().getInt(comforts::kPrefFrameCap, -1), e.value);
        EXPECT_EQ(label("Cap"), e.label);
    }
}

TEST_F(SettingsRowsTest, AChoiceStoredOutsideItsListStartsOverAtTheFirst) {
    // 144 is not among 30, 60 and 0, so it has no next value and the press lands on the first, 30.
    prefs().setInt(comforts::kPrefFrameCap, 144);  // an edited file
    button("Cap").click();
    EXPECT_EQ(prefs().getInt(comforts::kPrefFrameCap, -1), 30);
}

TEST_F(SettingsRowsTest, AStepperMovesInWholeStepsWithinItsBoundsAndShowsTheBar) {
    // Listening has to start before the first press. The 16 events expected at the end are 5 up,
    // 10 down and 1 up, so presses that leave the value at its bound are announced too.
    testing_support::Heard<comforts::PreferenceChanged> changes(world->events());
    EXPECT_EQ(label("Volume"), "80%");
    engine::Slider& bar = scene().find("Volume/Bar")->require<engine::Slider>();
    EXPECT_FLOAT_EQ(bar.value(), 0.8f);
    // From 0.8 two presses reach 1 and the other three stay there.
    for (int i = 0; i < 5; ++i)
        button("Volume/Up").click();
    EXPECT_FLOAT_EQ(prefs().getFloat(comforts::kPrefSoundVolume, -1), 1);  // stops at the top
    EXPECT_EQ(label("Volume"), "100%");
    // Ten steps of 0.1 lead from 1 to 0. The float comparison with 0 allows almost no slack, so
    // even a rounding residue of 1e-8 would fail it.
    for (int i = 0; i < 10; ++i)
        button("Volume/Down").click();
    EXPECT_FLOAT_EQ(prefs().getFloat(comforts::kPrefSoundVolume, -1), 0);
    EXPECT_EQ(label("Volume"), "0%");
    EXPECT_FLOAT_EQ(bar.value(), 0);
    button("Volume/Up").click();
    EXPECT_FLOAT_EQ(prefs().getFloat(comforts::kPrefSoundVolume, -1), 0.1f);
    // Every change is heard at once.
    EXPECT_EQ(changes.count(), 16u);
    EXPECT_EQ(changes.all().back().cue, "ui.volume");
}

TEST_F(SettingsRowsTest, AStoredVolumeOutOfBoundsReadsInside) {
    // The stepper is already loaded at 0.8, so value() has to follow the current preference and
    // bring it within bounds: 7 reads as 1.
    prefs().setFloat(comforts::kPrefSoundVolume, 7);
    EXPECT_FLOAT_EQ(scene().find("Volume")->require<comforts::PreferenceStepper>().value(), 1);
}

TEST_F(SettingsRowsTest, TheSaveFolderIsShownOrSaidToBeNone) {
    EXPECT_EQ(scene().find("Folder")->require<engine::Text>().text, "(kept in memory only)");
    // The panel is loaded again after this so that its row comes up with the folder already
    // configured.
    world->config().set(comforts::kSaveFolderKey, "/home/player/.local/share/shipguard");
    loadSceneText(kPanel);
    step();
    EXPECT_EQ(scene().find("Folder")->require<engine::Text>().text,
              "/home/player/.local/share/shipguard");
}

}  // namespace
