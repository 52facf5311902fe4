// Battle selection, the pause and defeat screens, and the pause control.
#include <gtest/gtest.h>

#include <climits>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "meta/DefeatScreen.h"
#include "meta/LevelsManager.h"
#include "meta/PauseControl.h"
#include "meta/PauseMenu.h"
#include "tests/meta/MetaParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using meta::LevelsManager;
using meta_test::makeButton;
using meta_test::makeLabel;

/// Builds the menu's battle selection with its ten battle set-ups and three card containers,
/// all inactive.
LevelsManager& makeLevels(engine::Scene& s) {
    engine::GameObject& menu = s.create("Menu");
    LevelsManager& levels = menu.add<LevelsManager>();
    levels.levelText = makeLabel(s, "LevelText", &menu);
    levels.levelTextGame = makeLabel(s, "LevelTextGame", &menu);
    levels.nextLevelButton = makeButton(s, "Next", &menu);
    levels.PlayButton = makeButton(s, "Play", &menu);
    // The set-ups and card containers are roots, not children of Menu, so their state doesn't
    // depend on the menu's. They are written by index, which needs the component to come with at
    // least ten and three entries already in place.
    for (int i = 0; i < 10; ++i) {
        engine::GameObject& setUp = s.create("Level" + std::to_string(i));
        setUp.setActive(false);
        levels.level[i] = setUp.ref();
    }
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& cards = s.create("Cards" + std::to_string(i));
        cards.setActive(false);
        levels.cards_container[i] = cards.ref();
    }
    return levels;
}

// The levels pointer belongs to the scene built last. A reload runs the builder again and points
// it at the new LevelsManager, so tests may go on using it afterwards, but a copy taken before the
// reload would be stale.
class LevelsTest : public testing_support::WorldFixture {
  protected:
    LevelsManager* levels = nullptr;

    // A test that needs a certain battle must put CurrentLevel in the store before calling this,
    // because the first frame runs here and the labels are expected to be right when it returns.
    void buildMenu() {
        buildScene([this](engine::Scene& s) { levels = &makeLevels(s); });
        step();
    }
    // Gives the indexes of the active entries, starting at 0. Empty references are skipped, so a
    // list with a reset entry can still be compared.
    std::set<int> activeEntries(const std::vector<engine::ObjectRef>& list) {
        std::set<int> active;
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i] && list[i]->activeSelf()) active.insert(i);
        return active;
    }
};

TEST_F(LevelsTest, AFreshStoreShowsBattleOneOnBothLabels) {
    buildMenu();
    EXPECT_EQ(levels->currentLevel, 1);
    EXPECT_EQ(levels->levelText->text, "Battle 1");
    EXPECT_EQ(levels->levelTextGame->text, "Battle 1");
}

// Battle numbers start at 1, while both sets hold indexes that start at 0: battle 5 opens set-up
// 4.
struct OpenCase {
    int battle;
    std::set<int> setUps;
    std::set<int> cardContainers;
};

class OpenLvTest : public LevelsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenLvTest, PlayOpensTheBattlesSetUpAndCardContainer) {
    const OpenCase& c = GetParam();
    store().setInt("CurrentLevel", c.battle);
    buildMenu();
    levels->PlayButton->click();
    EXPECT_EQ(activeEntries(levels->level), c.setUps);
    EXPECT_EQ(activeEntries(levels->cards_container), c.cardContainers);
    // Pressing Play again opens nothing new.
    levels->PlayButton->click();
    EXPECT_EQ(activeEntries(levels->level), c.setUps);
    EXPECT_EQ(activeEntries(levels->cards_container), c.cardContainers);
}

// Up to battle 8 the set-up index is the battle number less one. The later cases keep index 7 open
// and add another: 8 for battle 9, and 9 for battle 12. Card containers 0 and 1 serve battles 1
// and 2, and container 2 serves the cases from 5 up. Numbers below 1 open what battle 1 opens.
INSTANTIATE_TEST_SUITE_P(ByBattleNumber, OpenLvTest,
                         ::testing::Values(OpenCase{1, {0}, {0}}, OpenCase{2, {1}, {1}},
                                           OpenCase{5, {4}, {2}}, OpenCase{8, {7}, {2}},
                                           OpenCase{9, {7, 8}, {2}}, OpenCase{12, {7, 9}, {2}},
                                           OpenCase{0, {0}, {0}}, OpenCase{-3, {0}, {0}}));

// A damaged save's battle number below 1 would open nothing, for ever.
class BattleBelowOneTest : public LevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BattleBelowOneTest, IsReportedOncePlayedAsBattleOneAndOnlyAVictoryWritesTheKey) {
    store().setInt("CurrentLevel", GetParam());
    buildMenu();
    EXPECT_EQ(levels->levelText->text, "Battle 1");
    world->requestReload();
    // One frame carries out the reload and the next one runs in the rebuilt scene, so the label
    // checked below belongs to a new LevelsManager that has met the same bad number again.
    step(2);
    EXPECT_EQ(levels->levelText->text, "Battle 1");
    int warnings = 0;
    // Each comparison adds 1 for a matching line. The stored number is part of the text searched
    // for, so the warning has to name the actual value.
    for (const std::string& line : logLines())
        warnings += line.find("\"CurrentLevel\" holds " + std::to_string(GetParam()) +
                              ", which is no battle") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "once per run, reloads included";
    // The fallback 99 is not among the tested values, so a missing key can't be mistaken for an
    // untouched one.
    EXPECT_EQ(store().getInt("CurrentLevel", 99), GetParam()) << "not written before a victory";
    levels->nextLevelButton->click();
    // The next number is counted from the battle played, not from the stored one: with -1 stored,
    // adding one would give 0, which is again no battle.
    EXPECT_EQ(store().getInt("CurrentLevel", -1), 2);
}

// INT_MIN is the extreme case, since taking 1 from it to get an index would overflow.
INSTANTIATE_TEST_SUITE_P(Stored, BattleBelowOneTest, ::testing::Values(0, -1, INT_MIN));

TEST_F(LevelsTest, AnEmptySetUpEntryStopsOpeningAfterTheEarlierActivations) {
    store().setInt("CurrentLevel", 9);
    buildMenu();
    // Battle 9 opens set-ups 7 and 8. With entry 8 emptied, 7 and card container 2 are still open
    // afterwards, so both are activated before the missing entry is reached, and nothing is rolled
    // back.
    levels->level[8].reset();
    levels->PlayButton->click();
    EXPECT_EQ(activeEntries(levels->level), (std::set<int>{7}));
    EXPECT_EQ(activeEntries(levels->cards_container), (std::set<int>{2}));
    EXPECT_TRUE(logContains("Menu/Play"));  // the failed click, named by its button
}

TEST_F(LevelsTest, GoingOnReportsTheWonBattleStoresTheNextAndReloads) {
    buildMenu();
    levels->nextLevelButton->click();
    ASSERT_EQ(analytics().events().size(), 1u);
    EXPECT_EQ(analytics().events()[0].name, "level_complete");
    EXPECT_EQ(analytics().events()[0].parameters,
              (std::map<std::string, std::string>{{"level", "Battle 1"}}));
    // Read before any further frame, so the click itself must store the number, while the event
    // above still names the battle just won.
    EXPECT_EQ(store().getInt("CurrentLevel", -1), 2);

    step();  // the reload
    step();  // the new scene's first frames
    EXPECT_EQ(levels->levelText->text, "Battle 2");
    EXPECT_EQ(levels->levelTextGame->text, "Battle 2");
}

/// Records, with every event, the battle number stored at the moment of the report.
class StoreWatchingAnalytics final : public engine::Analytics {
  public:
    // Keeps only a reference, so the store must live as long as this object is asked to report.
    explicit StoreWatchingAnalytics(const engine::SettingsStore& store) : store_(store) {}
    void reportEvent(const std::string& name,
                     const std::map<std::string, std::string>& parameters) override {
        // at() throws when an event carries no "level" parameter, so only events that have one can
        // be recorded here.
        seen.push_back(name + " " + parameters.at("level") + " stored " +
                       std::to_string(store_.getInt("CurrentLevel", 0)));
    }
    std::vector<std::string> seen;

  private:
    const engine::SettingsStore& store_;
};

// Builds its own World, because the analytics object has to be given the store before both are
// handed to the platform.
TEST(LevelsOrderTest, TheWonBattleIsReportedBeforeTheNextNumberIsStored) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->setInt("CurrentLevel", 3);
    // Must come before the store is moved away. Moving a unique_ptr leaves the object where it is,
    // so this reference and the watcher below stay valid once the platform owns both.
    auto analytics = std::make_unique<StoreWatchingAnalytics>(*store);
    StoreWatchingAnalytics& watcher = *analytics;
    engine::Platform platform;
    platform.settings = std::move(store);
    platform.analytics = std::move(analytics);
    engine::World world(std::move(platform));
    world.log().setQuiet(true);
    LevelsManager* levels = nullptr;
    world.setSceneBuilder([&](engine::Scene& s) { levels = &makeLevels(s); });
    world.loadScene("menu");
    world.frame(1.0f / 60);
    levels->nextLevelButton->click();
    // Had the next number been stored first, the recorded text would end in "stored 4".
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"level_complete Battle 3 stored 3"});
    EXPECT_EQ(world.settings().getInt("CurrentLevel", 0), 4);
}

// --- the defeat screen
// ----------------------------------------------------------------------------

class DefeatTest : public testing_support::WorldFixture {
  protected:
    engine::GameObject* screen = nullptr;
    meta::DefeatScreen* defeat = nullptr;

    // The builder sets the members again on each reload, so screen and defeat refer to the current
    // scene. The screen is built hidden, which leaves it to each test to decide when the defeat
    // happens.
    void SetUp() override {
        buildScene([this](engine::Scene& s) {
            screen = &s.create("Defeat");
            defeat = &screen->add<meta::DefeatScreen>();
            defeat->MenuButton = makeButton(s, "Menu", screen);
            screen->setActive(false);
        });
        step();
    }
    // Counts over the whole test, reloads included, because the recorded events outlive the scene.
    int failures() {
        int n = 0;
        for (auto& e : analytics().events())
            if (e.name == "level_failed") ++n;
        return n;
    }
};

TEST_F(DefeatTest, AFirstDefeatReportsBattleOnceAndFreezesTimeWhileShown) {
    EXPECT_EQ(failures(), 0);
    screen->setActive(true);
    // Time already stands still when setActive returns, before another frame runs. The report is
    // looked for only after the next step.
    EXPECT_EQ(world->time().timeScale(), 0);
    step();
    ASSERT_EQ(failures(), 1);
    EXPECT_EQ(analytics().events()[0].parameters,
              (std::map<std::string, std::string>{{"level", "Battle 1"}}));
    EXPECT_EQ(defeat->currentLevel, 1);
    // Battle 1 was only the fallback for a missing number; showing the defeat must not write it to
    // the store.
    EXPECT_FALSE(store().hasKey("CurrentLevel"));

    defeat->Resume();
    EXPECT_EQ(world->time().timeScale(), 1);
    // The same component is shown a second time, and three frames give a repeated report time to
    // appear.
    screen->setActive(true);
    step(3);
    EXPECT_EQ(failures(), 1);
}

TEST_F(DefeatTest, BackToTheMenuRunsAtFullSpeedAndTheNextLoadReportsAgain) {
    screen->setActive(true);
    step();
    defeat->MenuButton->click();
    step();  // the reload tears the shown screen down
    // The time scale belongs to the world, not the scene, so a freeze left behind by the old
    // screen would stop the new scene too.
    EXPECT_EQ(world->time().timeScale(), 1);
    EXPECT_FALSE(store().hasKey("CurrentLevel"));
    // This is the rebuilt screen. Its component hasn't reported yet, so its first showing brings
    // the total to 2.
    screen->setActive(true);
    step();
    EXPECT_EQ(failures(), 2);
}

// --- the pause screen and its control
// -------------------------------------------------------------

class PauseTest : public testing_support::WorldFixture {
  protected:
    engine::GameObject* screen = nullptr;
    engine::GameObject* defeatScreen = nullptr;
    meta::PauseMenu* pause = nullptr;

    void SetUp() override {
        buildScene([this](engine::Scene& s) {
            screen = &s.create("Pause");
            pause = &screen->add<meta::PauseMenu>();
            pause->ResumeButton = makeButton(s, "Resume", screen);
            pause->MenuButton = makeButton(s, "Menu", screen);
            pause->lp = makeButton(s, "Privacy", screen);
            screen->setActive(false);
            defeatScreen = &s.create("Defeat");
            defeatScreen->setActive(false);

            // The control sits on an object of its own that stays active. On the hidden pause
            // screen it would get no frames and could not notice the key.
            auto& control = s.create("Hud").add<meta::PauseControl>();
            control.pauseScreen = screen->ref();
            control.blockers = {defeatScreen->ref()};
        });
        step();
    }
    // The key is acted on in the frame that follows, so the press and the step belong together.
    void pressEscape() {
        world->input().pressKey(engine::Key::Escape);
        step();
    }
};

TEST_F(PauseTest, EscapePausesAndResumeGoesOn) {
    // Five frames without a key show that the screen doesn't open by itself.
    step(5);
    EXPECT_FALSE(screen->activeSelf());
    pressEscape();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(world->time().timeScale(), 0);
    step();
    pause->ResumeButton->click();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(world->time().timeScale(), 1);
}

TEST_F(PauseTest, EscapeDoesNothingWhileAnotherFreezingScreenIsUp) {
    // This Defeat object carries no DefeatScreen, so time is still running. The control has to go
    // by the blocker being active and not by a stopped clock.
    defeatScreen->setActive(true);
    pressEscape();
    EXPECT_FALSE(screen->activeSelf());
    defeatScreen->setActive(false);
    pressEscape();
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(PauseTest, EscapeOnAShownPauseScreenChangesNothing) {
    pressEscape();
    step();
    // Escape only opens the screen. If it toggled, this second press would close it and let time
    // run on.
    pressEscape();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(world->time().timeScale(), 0);
}

TEST_F(PauseTest, PauseThenMenuLeavesTheReloadedSceneAtFullSpeed) {
    pressEscape();
    step();
    pause->MenuButton->click();
    step();
    EXPECT_EQ(world->time().timeScale(), 1);
    // After the reload screen points at the newly built object, so this checks that the new scene
    // starts with its pause screen hidden.
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(PauseTest, ThePrivacyLinkOpensTheConfiguredSecureAddress) {
    // Set after the scene is built and its first frame has run, so the address must be looked up
    // later than that.
    world->config().set("privacyPolicyUrl", "https://games.example.org/privacypolicy");
    pressEscape();
    step();
    pause->lp->click();
    EXPECT_EQ(web().opened(), std::vector<std::string>{"https://games.example.org/privacypolicy"});
}

TEST_F(PauseTest, ThePrivacyLinkRefusesAnAddressThatIsNotHttps) {
    world->config().set("privacyPolicyUrl", "http://games.example.org/privacypolicy");
    pressEscape();
    step();
    pause->lp->click();
    EXPECT_TRUE(web().opened().empty());
    // The refusal is logged with the name of the setting, which tells whoever runs the game what
    // to correct.
    EXPECT_TRUE(logContains("privacyPolicyUrl"));
}

struct AddressCase {
    const char* url;
    bool secure;
};

class SecureAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SecureAddressTest, OnlyHttpsWithAHostAndNoHiddenCharacters) {
    EXPECT_EQ(meta::isSecureWebAddress(GetParam().url), GetParam().secure) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SecureAddressTest,
    ::testing::Values(AddressCase{"https://games.example.org/privacypolicy", true},
                      AddressCase{"HTTPS://games.example.org/privacypolicy", true},
                      AddressCase{"", false}, AddressCase{"https://", false},
                      AddressCase{"https:///privacypolicy", false},
                      AddressCase{"http://games.example.org/privacypolicy", false},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"https://games.example.org/privacy policy", false},
                      AddressCase{"https://games.example.org/\n--new-window", false}));

}  // namespace
