// The battle's screens in the game's own scene as a new player meets them: the wave banner,
// the end screens' figures and advice, Retry, and Escape on the settings panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "meta/CoinMaster.h"
#include "tests/app/GameSceneFixture.h"

namespace {

class BattleScreens : public app_test::GameScene {
  protected:
    void openBattle(int battle) {
        store().setInt("CurrentLevel", battle);
        loadMain();
        pressPlay();
        pickCard();
    }
    void click(const std::string& path) { at(path).require<engine::Button>().click(); }
};

TEST_F(BattleScreens, EachWaveIsAnnouncedWithWhatTheNextOneBrings) {
    openBattle(2);  // waves: Scout, Saucer, Rocket, Scout, Saucer
    step();
    EXPECT_TRUE(shown("Canvas/Hud/WaveBanner"));
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Title"), "Wave 1 of 5");
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Next"), "Next wave: Saucer");
    runFor(3);
    EXPECT_FALSE(shown("Canvas/Hud/WaveBanner"));
    playFor(24.5f);  // wave 1 lasts 26 s
    EXPECT_TRUE(shown("Canvas/Hud/WaveBanner")) << label("Canvas/Hud/Info/WaveNumber");
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Title"), "Wave 2 of 5");
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Next"), "Next wave: Rocket");
}

TEST_F(BattleScreens, TheDefeatScreenSaysHowFarTheBattleWentAndWhatToTry) {
    openBattle(2);
    playFor(5);
    meta::CoinMaster::instance->AddCoins(200);  // enough for a spin
    at("Canvas/Defeat").setActive(true);        // as the base does when the hull gives way
    step();
    const std::string stats = label("Canvas/Defeat/Panel/Stats");
    EXPECT_TRUE(stats.starts_with("Battle 2 \u00B7 reached wave 1 of 5 \u00B7 ")) << stats;
    EXPECT_NE(stats.find(" coins"), std::string::npos) << stats;
    EXPECT_TRUE(label("Canvas/Defeat/Panel/Advice/Text").starts_with("You can spin the wheel (150"))
        << label("Canvas/Defeat/Panel/Advice/Text");
}

TEST_F(BattleScreens, RetryStartsTheSameBattleAgainAndLeavesTheProgressAsTheDefeatDid) {
    openBattle(3);
    at("Canvas/Defeat").setActive(true);
    step();
    click("Canvas/Defeat/Panel/Retry");
    step(3);  // the reload, the first frames, the press on Play
    EXPECT_FALSE(shown("Canvas/Menu"));
    EXPECT_TRUE(shown("Battles/Battle3"));
    EXPECT_TRUE(shown("Canvas/StartPick"));
    EXPECT_EQ(store().getInt("CurrentLevel", 0), 3);
    ASSERT_EQ(analytics().events().size(), 1u);
    EXPECT_EQ(analytics().events()[0].name, "level_failed");
    step(30);
    EXPECT_TRUE(shown("Canvas/StartPick")) << "Play was pressed once, not on every frame";
    EXPECT_EQ(unexpectedWarnings(), std::vector<std::string>{});
}

TEST_F(BattleScreens, TheVictoryScreenShowsTheBattleTheHullAndLeadsToTheMenu) {
    openBattle(1);
    step();
    at("Canvas/Victory").setActive(true);
    step();
    EXPECT_TRUE(label("Canvas/Victory/Panel/Stats").starts_with("Battle 1 won \u00B7 hull 100/100"))
        << label("Canvas/Victory/Panel/Stats");
    EXPECT_EQ(label("Canvas/Victory/Panel/Next/Label"), "To the menu");
}

TEST_F(BattleScreens, EscapeClosesTheSettingsPanelAndNotThePauseUnderIt) {
    openBattle(1);
    step();
    world->input().pressKey(engine::Key::Escape);
    step();
    ASSERT_TRUE(shown("Canvas/Pause"));
    step();  // the pause screen's buttons connect on its first frame
    click("Canvas/Pause/Panel/Settings");
    step();
    ASSERT_TRUE(shown("Canvas/Settings"));
    world->input().pressKey(engine::Key::Escape);
    step();
    EXPECT_FALSE(shown("Canvas/Settings"));
    EXPECT_TRUE(shown("Canvas/Pause"));
}

}  // namespace
