// The comfort templates as the main scene wires them (tests/scenes/comforts_ui.json): the
// settings panel opens from the menu and the pause panel and writes preferences, the HUD's
// speed control cycles, the hints show once, and a tap on a tank shows its range.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Registration.h"
#include "comforts/PreferenceKeys.h"
#include "engine/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

// Loads a small scene through the game's own component registry and assets folder, then uses it as
// a player would. Taps go through the pointer input, each with its own engine steps, and the
// results are read back from object visibility, label texts, the preference store and the captured
// log. The fixture's constructor has already loaded the scene and run one step when a test body
// begins, so tests that need another panel switch it on themselves and step again.
const fs::path kSource(SHIPGUARD_SOURCE_DIR);

class ComfortScene : public testing_support::WorldFixture {
  protected:
    ComfortScene()
        : registry_(app::makeGameRegistry()), loader_(registry_, (kSource / "assets").string()) {
        const fs::path path = kSource / "tests" / "scenes" / "comforts_ui.json";
        // The builder copies the path, a local of this constructor, but reaches the loader through
        // the fixture, so it must not be run once the fixture is gone.
        world->setSceneBuilder([this, path](engine::Scene& s) { loader_.loadFile(s, path); });
        world->loadScene("comforts_ui");
        step();
    }

    // Finds an object by its path: the part before the first slash picks a root, the rest is
    // looked up below it. "Canvas/Settings/Panel/Close" becomes root "Canvas" and child
    // "Settings/Panel/Close". A root of the right name without that child is passed over, and a
    // path that fits nowhere throws, so the failure names the path.
    engine::GameObject& at(const std::string& path) {
        const auto slash = path.find('/');
        for (const auto& root : scene().roots()) {
            if (root->name() != path.substr(0, slash)) continue;
            // A path without a slash must return here: npos + 1 wraps to 0, and the line below
            // would look for the root's own name among its children.
            if (slash == std::string::npos) return *root;
            if (engine::GameObject* found = root->child(path.substr(slash + 1))) return *found;
        }
        throw std::runtime_error("no object " + path);
    }
    bool shown(const std::string& path) { return at(path).activeInScene(); }
    std::string label(const std::string& path) { return at(path).require<engine::Text>().text; }
    /// A press and release at the centre of a screen button, through the pointer input.
    void tap(const std::string& path) {
        const engine::Vec3 centre = at(path).position();
        tapScreen(world->canvasToScreen(centre.xy()));
    }
    // Press and release fall in separate steps, so the engine sees the button held for a frame
    // between them. The position is set before both, and the wait comes first so that buttons
    // which have just appeared can be tapped.
    void tapScreen(engine::Vec2 screen) {
        waitForNewButtons();
        world->input().setPointer(screen);
        world->input().pointerPress();
        step();
        world->input().setPointer(screen);
        world->input().pointerRelease();
        step();
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : world->log().captured())
            if (line.level == engine::LogLevel::Warning) lines.push_back(line.text);
        return lines;
    }
    engine::SettingsStore& prefs() { return world->preferences(); }

    // Declared before the loader because members are built in this order and the loader is
    // constructed from the registry.
    engine::Registry registry_;
    engine::SceneLoader loader_;
};

TEST_F(ComfortScene, TheSettingsPanelOpensFromTheMenuAndEveryRowWritesItsPreference) {
    EXPECT_FALSE(shown("Canvas/Settings"));
    tap("Canvas/Menu/SettingsButton");
    ASSERT_TRUE(shown("Canvas/Settings"));
    const std::string rows = "Canvas/Settings/Panel/";
    // These are the values shown with nothing stored yet; the taps below are judged against them.
    EXPECT_EQ(label(rows + "Sound/Value/Label"), "On");
    EXPECT_EQ(label(rows + "Volume/Percent"), "80%");
    EXPECT_EQ(label(rows + "Music/Value/Label"), "On");
    EXPECT_EQ(label(rows + "Fullscreen/Value/Label"), "Off");
    EXPECT_EQ(label(rows + "FrameRate/Value/Label"), "60 fps");
    EXPECT_EQ(label(rows + "Flashes/Value/Label"), "Off");
    EXPECT_EQ(label(rows + "SaveFolder"), "(kept in memory only)");

    // One tap moves each row one step from its default: Sound and Music go to 0, Fullscreen and
    // Flashes to 1, and the frame rate from 60 to 0, which the label shows as "Display". One press
    // of Down takes the volume from 80% to 0.7.
    for (const char* row : {"Sound", "Music", "Fullscreen", "FrameRate", "Flashes"})
        tap(rows + row + "/Value");
    tap(rows + "Volume/Down");
    // The fallback of -1 is a value no row writes here, so a preference that was never stored
    // cannot pass for a stored 0.
    EXPECT_EQ(prefs().getInt(comforts::kPrefSoundOn, -1), 0);
    EXPECT_EQ(prefs().getInt(comforts::kPrefMusicOn, -1), 0);
    EXPECT_EQ(prefs().getInt(comforts::kPrefFullscreen, -1), 1);
    EXPECT_EQ(prefs().getInt(comforts::kPrefFrameCap, -1), 0);
    EXPECT_EQ(prefs().getInt(comforts::kPrefReducedFlashes, -1), 1);
    EXPECT_FLOAT_EQ(prefs().getFloat(comforts::kPrefSoundVolume, -1), 0.7f);
    EXPECT_EQ(label(rows + "FrameRate/Value/Label"), "Display");

    tap(rows + "Close");
    EXPECT_FALSE(shown("Canvas/Settings"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(ComfortScene, ThePausePanelOpensTheSameSettingsOverIt) {
    at("Canvas/Pause").setActive(true);
    step();
    tap("Canvas/Pause/Panel/Settings");
    EXPECT_TRUE(shown("Canvas/Settings"));
    EXPECT_TRUE(shown("Canvas/Pause"));
    // The panel's backdrop keeps presses from reaching the pause panel under it.
    tap("Canvas/Pause/Panel/Settings");
    EXPECT_TRUE(shown("Canvas/Settings"));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ComfortScene, TheHudSpeedControlCyclesAndShowsTheSpeed) {
    at("Canvas/Hud").setActive(true);
    step();
    EXPECT_EQ(label("Canvas/Hud/Speed/Label"), "1x");
    tap("Canvas/Hud/Speed");
    EXPECT_EQ(label("Canvas/Hud/Speed/Label"), "2x");
    EXPECT_EQ(prefs().getInt(comforts::kPrefGameSpeed, -1), 2);
}

TEST_F(ComfortScene, TheHintsShowOverThePickAndTheWheelOnce) {
    EXPECT_FALSE(shown("Canvas/Hints/CardPick/Bubble"));
    at("Canvas/StartPick").setActive(true);
    step();
    EXPECT_TRUE(shown("Canvas/Hints/CardPick/Bubble"));
    // Enabling the button by hand stands in for a spin being available, which is what brings up
    // the wheel's hint.
    at("Canvas/Menu/Spin").require<engine::Button>().interactable = true;
    step();
    EXPECT_TRUE(shown("Canvas/Hints/Wheel/Bubble"));
    // The bubble does not catch the press meant for the spin button under it.
    tap("Canvas/Hints/Wheel/Bubble");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ComfortScene, ATapOnTheTankShowsItsRangeAndStatistics) {
    // The size is set before the tank's position is turned into screen coordinates, since the tap
    // is made in those same coordinates.
    world->setScreenSize({1080, 1920});
    const engine::Vec2 tank = world->mainCamera()->worldToScreen(at("Tank").position());
    tapScreen(tank);
    ASSERT_TRUE(shown("Tank/Ring"));
    EXPECT_FLOAT_EQ(at("Tank/Ring").require<engine::Sprite>().size.x, 10);
    EXPECT_EQ(label("Tank/Stats"),
              "Tank\nDamage 3 \u00B7 2 shots/s \u00B7 magazine 20 \u00B7 cooldown 2.5 s");
    EXPECT_TRUE(shown("Tank/Gauge/Stripes"));  // the first cooldown
    // Three seconds outlast the 2.5 s cooldown given in the statistics, so the stripes must be
    // gone, and the ring has to hide without a second tap.
    runFor(3);
    EXPECT_FALSE(shown("Tank/Ring"));
    EXPECT_FALSE(shown("Tank/Gauge/Stripes"));
    EXPECT_TRUE(warnings().empty());
}

}  // namespace
