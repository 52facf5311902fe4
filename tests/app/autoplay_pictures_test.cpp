// The built-in player's pictures of screens a battle does not bring by itself (--capture): it
// opens the settings panel from the menu, taps a tank for its range ring and waits for a tank
// cooling down, and each picture is asked for while that screen is up. Without --capture it
// makes none of these detours.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/core/Autoplay.h"
#include "app/core/Options.h"
#include "comforts/CoolingStripes.h"
#include "comforts/RangeRing.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/app/GameSceneFixture.h"

namespace {

namespace fs = std::filesystem;

class AutoplayPictures : public app_test::GameScene {
  protected:
    AutoplayPictures() : folder_(fs::temp_directory_path() / ("pictures-" + testName())) {}
    ~AutoplayPictures() override { fs::remove_all(folder_); }

    static std::string testName() {
        return testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    /// Battle 1 from a fresh save with coins for the wheel, to its end. Each picture asked for
    /// is answered at once, as the window does, after `atPicture` has looked at the screen.
    std::string playBattleOne(const std::string& captureFolder,
                              const std::function<void(const std::string&)>& atPicture) {
        store().setInt("Coins", 400);
        loadMain();
        app::Options options;
        options.autoplay = true;
        options.battles = 1;
        options.captureFolder = captureFolder;
        std::ostringstream lines;
        auto player = app::makeAutoplayer(options, *world, lines);
        for (int frame = 0; frame < 36000 && !player->finished(); ++frame) {
            step();
            player->afterFrame(*world);
            settingsEverShown_ = settingsEverShown_ || shown("Canvas/Settings");
            ringEverShown_ = ringEverShown_ || ringShown();
            if (const std::string asked = player->captureRequest(); !asked.empty()) {
                atPicture(fs::path(asked).stem().string());
                player->captureTaken(true);
            }
        }
        return lines.str();
    }

    bool anyShown(const std::function<bool(const engine::Component&)>& shows) {
        for (const auto& list : {scene().behavioursOf<comforts::RangeRing>(),
                                 scene().behavioursOf<comforts::CoolingStripes>()})
            for (const engine::Component* c : list)
                if (c && c->object().activeInScene() && shows(*c)) return true;
        return false;
    }
    bool ringShown() {
        return anyShown([](const engine::Component& c) {
            const auto* range = dynamic_cast<const comforts::RangeRing*>(&c);
            return range && range->ring->object().activeInScene();
        });
    }
    bool stripesShown() {
        return anyShown([](const engine::Component& c) {
            const auto* cooling = dynamic_cast<const comforts::CoolingStripes*>(&c);
            return cooling && cooling->stripes->activeInScene();
        });
    }

    fs::path folder_;
    bool settingsEverShown_ = false;
    bool ringEverShown_ = false;
};

TEST_F(AutoplayPictures, EachDetourIsPicturedWhileItsScreenIsUp) {
    std::map<std::string, bool> showing;
    const std::string lines = playBattleOne(folder_.string(), [&](const std::string& name) {
        if (name == "settings") showing[name] = shown("Canvas/Settings");
        if (name == "range_ring") showing[name] = ringShown();
        if (name == "cooling") showing[name] = stripesShown() && !ringShown();
    });
    ASSERT_NE(lines.find("\"battle\":1"), std::string::npos) << lines;
    for (const char* name : {"settings", "range_ring", "cooling"}) {
        ASSERT_TRUE(showing.count(name)) << "no picture " << name;
        EXPECT_TRUE(showing[name]) << name;
    }
    EXPECT_FALSE(shown("Canvas/Settings")) << "the player closed the panel again";
}

TEST_F(AutoplayPictures, WithoutPicturesThePlayerMakesNoDetour) {
    std::set<std::string> asked;
    playBattleOne("", [&](const std::string& name) { asked.insert(name); });
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(settingsEverShown_);
    EXPECT_FALSE(ringEverShown_);
}

}  // namespace
