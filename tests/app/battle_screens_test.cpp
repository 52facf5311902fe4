// The battle's screens in the game's own scene as a new player meets them: the wave banner,
// the end screens' figures and advice, Retry, Escape on the settings panel, and what the
// disabled SPIN says.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <cmath>

#include "battle/EnemySpawner.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "meta/CoinMaster.h"
#include "tests/app/GameSceneFixture.h"

#if SHIPGUARD_TEST_FRONTEND
#include "app/frontend/WidgetLook.h"
#endif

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
    openBattle(2);  // waves: Scout, Saucer, Rocket, Debris, Scout, Saucer
    step();
    EXPECT_TRUE(shown("Canvas/Hud/WaveBanner"));
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Title"), "Wave 1 of 6");
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Next"), "Next wave: Saucer");
    runFor(3);
    EXPECT_FALSE(shown("Canvas/Hud/WaveBanner"));
    // Wave 1 lasts 22 s and ends at the spawn pass of 24 s; wave 2's first enemy, and the
    // label's "Wave 2/6", come one interval of wave 2 (2.2 s) later, and so does the banner.
    playFor(21.5f);
    EXPECT_FALSE(shown("Canvas/Hud/WaveBanner")) << label("Canvas/Hud/Info/WaveNumber");
    EXPECT_EQ(label("Canvas/Hud/Info/WaveNumber"), "Wave 1/6");
    playFor(2.2f);
    EXPECT_TRUE(shown("Canvas/Hud/WaveBanner")) << label("Canvas/Hud/Info/WaveNumber");
    EXPECT_EQ(label("Canvas/Hud/Info/WaveNumber"), "Wave 2/6");
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Title"), "Wave 2 of 6");
    EXPECT_EQ(label("Canvas/Hud/WaveBanner/Next"), "Next wave: Rocket");
}

TEST_F(BattleScreens, TheDefeatScreenSaysHowFarTheBattleWentAndWhatToTry) {
    openBattle(2);
    playFor(5);
    meta::CoinMaster::instance->AddCoins(200);  // enough for a spin
    at("Canvas/Defeat").setActive(true);        // as the base does when the hull gives way
    step();
    const std::string stats = label("Canvas/Defeat/Panel/Stats");
    EXPECT_TRUE(stats.starts_with("Battle 2\u00A0\u00B7 reached wave 1 of 6\u00A0\u00B7 "))
        << stats;
    EXPECT_NE(stats.find("\u00A0kill"), std::string::npos) << stats;
    EXPECT_NE(stats.find("\u00A0coins"), std::string::npos) << stats;
    EXPECT_TRUE(label("Canvas/Defeat/Panel/Advice/Text").starts_with("You can spin the wheel (120"))
        << label("Canvas/Defeat/Panel/Advice/Text");
}

// The spawner moves on to wave 2 when wave 1's time is up; its label and its first enemy come
// one spawn interval later. A defeat in between has met wave 1 only.
struct WaveMoment {
    const char* label;
    bool waitForTheLabel;  // else: until the spawner has moved on
    const char* counter;
    const char* reached;
};

class DefeatWave : public BattleScreens, public testing::WithParamInterface<WaveMoment> {
  protected:
    const battle::EnemySpawner& spawner() {
        for (engine::Component* c : scene().behavioursOf<battle::EnemySpawner>())
            if (c->object().activeInScene()) return static_cast<battle::EnemySpawner&>(*c);
        throw std::runtime_error("no battle running");
    }
};

TEST_P(DefeatWave, TheDefeatSummaryNamesTheWaveTheCounterShows) {
    openBattle(2);
    const WaveMoment& moment = GetParam();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const bool due = moment.waitForTheLabel
                             ? label("Canvas/Hud/Info/WaveNumber") == moment.counter
                             : spawner().currentWave == 2;
        if (due) break;
        playFor(1.0f / 60);
    }
    ASSERT_EQ(label("Canvas/Hud/Info/WaveNumber"), moment.counter);
    ASSERT_EQ(spawner().currentWave, 2);
    at("Canvas/Defeat").setActive(true);
    step();
    const std::string stats = label("Canvas/Defeat/Panel/Stats");
    EXPECT_NE(stats.find(moment.reached), std::string::npos) << stats;
    EXPECT_EQ(label("Canvas/Hud/Info/WaveNumber"), moment.counter) << "the label stays";
}

INSTANTIATE_TEST_SUITE_P(Moments, DefeatWave,
                         testing::Values(WaveMoment{"BetweenTheEndOfAWaveAndTheNextWavesFirstEnemy",
                                                    false, "Wave 1/6", "reached wave 1 of 6\u00A0"},
                                         WaveMoment{"WithTheNextWavesFirstEnemy", true, "Wave 2/6",
                                                    "reached wave 2 of 6\u00A0"}),
                         [](const auto& tested) { return std::string(tested.param.label); });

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
    EXPECT_TRUE(label("Canvas/Victory/Panel/Stats")
                    .starts_with("Battle 1 won\u00A0\u00B7 0\u00A0kills\u00A0\u00B7 hull 100/100"))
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

namespace {

class MenuScreen : public app_test::GameScene {};

TEST_F(MenuScreen, ATapOnTheDisabledSpinSaysItCostsMoreThanTheWalletHolds) {
    store().setInt("Coins", 40);
    loadMain();
    waitForNewButtons();
    engine::GameObject& spin = at("Canvas/Menu/Spin");
    ASSERT_FALSE(spin.require<engine::Button>().interactable);
    tapCanvas(spin.position().xy());
    EXPECT_TRUE(shown("Canvas/Menu/SpinRefusal/Notice"));
    EXPECT_EQ(label("Canvas/Menu/SpinRefusal/Notice/Text"),
              "Not enough coins: a spin costs 120, you have 40");
    EXPECT_EQ(meta::CoinMaster::instance->coinCount, 40);
    runFor(3);
    EXPECT_FALSE(shown("Canvas/Menu/SpinRefusal/Notice"));
}

/// The won prize's card over the menu, if one is up.
engine::GameObject* prizeOnShow(engine::GameObject& canvas) {
    for (const auto& child : canvas.children())
        if (child->name().ends_with("(Clone)") && child->activeInScene()) return child.get();
    return nullptr;
}

TEST_F(MenuScreen, ADoubleTapOnAPrizesOkNeitherSpinsTheWheelUnderItNorPaysForASpin) {
    store().setInt("Coins", 1000);
    loadMain();
    waitForNewButtons();
    tapCanvas("Canvas/Menu/Spin");
    ASSERT_EQ(meta::CoinMaster::instance->coinCount, 880);
    runFor(5);
    engine::GameObject* prize = prizeOnShow(at("Canvas"));
    ASSERT_NE(prize, nullptr) << "no prize came up";
    const engine::Vec2 ok = prize->child("Card/Ok")->position().xy();
    ASSERT_TRUE(at("Canvas/Menu/Spin").require<engine::UiRect>().bounds().contains(ok))
        << "the prize's OK sits over SPIN, the case the guard is for";

    tapCanvas(ok);  // an upgrade's OK reloads the menu, a coin prize's closes the card
    step(4);
    const int afterOk = meta::CoinMaster::instance->coinCount;
    tapCanvas(ok);  // the second tap of a quick double tap lands on the SPIN now under it
    runFor(5);
    EXPECT_EQ(meta::CoinMaster::instance->coinCount, afterOk) << "no spin was paid for";
    EXPECT_EQ(prizeOnShow(at("Canvas")), nullptr) << "the wheel did not turn";
    EXPECT_TRUE(at("Canvas/Menu/Play").require<engine::Button>().interactable);

    tapCanvas("Canvas/Menu/Spin");  // a tap made after the menu came up spins as ever
    EXPECT_EQ(meta::CoinMaster::instance->coinCount, afterOk - 120);
}

#if SHIPGUARD_TEST_FRONTEND
double luminance(engine::Color c) {
    auto channel = [](float v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

engine::Color over(engine::Color top, engine::Color under) {
    auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

TEST_F(MenuScreen, TheUnaffordablePriceReadsOnTheDisabledSpinAtFourAndAHalfToOne) {
    loadMain();
    step(2);
    const engine::Color price = at("Canvas/Menu/Spin/Price").require<engine::Text>().color;
    const engine::Color button = at("Canvas/Menu/Spin").require<engine::Image>().color;
    const engine::Color tint = app::kDisabledImageTint;
    const engine::Color drawn =
        over({button.r * tint.r, button.g * tint.g, button.b * tint.b, button.a * tint.a},
             at("Main Camera").require<engine::Camera>().background);
    const double ratio = (luminance(price) + 0.05) / (luminance(drawn) + 0.05);
    EXPECT_GE(ratio, 4.5);
}
#endif

}  // namespace
