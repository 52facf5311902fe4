// After a battle: the victory screen's coins count up from 0, and the menu's Play swells while
// the last battle was a win, until Play is pressed or a battle is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "comforts/PreferenceKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/comforts/ComfortParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using comfort_test::objectAt;

// Victory and Defeat start hidden, so a test ends a battle by showing one of them. Earned only
// holds the figure, its text being disabled; Shown displays the count it takes from there.
const char* const kScreens = R"({
  "objects": [
    { "name": "Menu", "children": [{ "name": "Play", "components": [{ "type": "Button" }] }] },
    { "name": "Victory", "active": false, "children": [
      { "name": "Earned", "components": [{ "type": "Text", "text": "0", "enabled": false }] },
      { "name": "Shown", "components": [
        { "type": "Text", "text": "0" },
        { "type": "CountUpText", "source": "../Earned", "label": ".", "fromZero": true,
          "delay": 0.4, "seconds": 0.6 } ] } ] },
    { "name": "Defeat", "active": false },
    { "name": "NextTap", "components": [
      { "type": "PlayNudge", "play": "Menu/Play", "victory": "Victory", "defeat": "Defeat" } ] }
  ]
})";

class EndOfBattle : public testing_support::WorldFixture {
  protected:
    // Goes through objectAt because the end screens start hidden, where Scene::find would miss
    // them.
    engine::GameObject& at(const std::string& path) { return objectAt(scene(), path); }
    std::string shownCoins() { return at("Victory/Shown").require<engine::Text>().text; }
    float playScale() { return at("Menu/Play").localScale().x; }
    /// Play's largest scale over one swell and back.
    float largestPlayScaleFor(float seconds) {
        float largest = 0;
        // The end is fixed once on unscaled time, so the loop finishes even if game time stands
        // still. With no positive duration no frame runs and the result is 0.
        for (double end = world->time().unscaledTime() + seconds;
             world->time().unscaledTime() < end;) {
            step();
            largest = std::max(largest, playScale());
        }
        return largest;
    }
    // The closing step runs a frame with the screen up, so the result is in the preferences before
    // backToTheMenu() replaces the scene.
    void endBattle(const char* screen) {
        at("Menu").setActive(false);
        at(screen).setActive(true);
        step();
    }
    void backToTheMenu() {
        loadSceneText(kScreens);  // the end screen's button reloads the scene
        step();
    }
};

TEST_F(EndOfBattle, TheVictoryCoinsCountUpFromZeroToTheEarnedFigureAndStayThere) {
    loadSceneText(kScreens);
    step();
    at("Victory/Earned").require<engine::Text>().text = "240";  // the wallet's tally
    endBattle("Victory");
    EXPECT_EQ(shownCoins(), "0");
    // The count waits 0.4 s and then runs for 0.6 s, so 0.8 s falls inside it and the further 2.5
    // s goes well past its end.
    runFor(0.8f);
    const int midway = std::stoi(shownCoins());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 240);
    runFor(2.5f);
    EXPECT_EQ(shownCoins(), "240");
    at("Victory/Earned").require<engine::Text>().text = "250";  // a last coin landing
    runFor(2);
    EXPECT_EQ(shownCoins(), "250");
}

TEST_F(EndOfBattle, PlaySwellsOnTheMenuAfterAWinUntilItIsPressed) {
    loadSceneText(kScreens);
    EXPECT_FLOAT_EQ(largestPlayScaleFor(1.5f), 1) << "a fresh start nudges nothing";
    endBattle("Victory");
    EXPECT_EQ(world->preferences().getInt(comforts::kPrefLastBattleWon, 0), 1);
    backToTheMenu();
    EXPECT_GT(largestPlayScaleFor(1.5f), 1.05f);

    at("Menu/Play").require<engine::Button>().interactable = false;  // the wheel turning
    // A largest scale of 1 means no frame rose above it, so the swell has to be gone by the first
    // step after the button is disabled.
    EXPECT_FLOAT_EQ(largestPlayScaleFor(0.5f), 1);
    at("Menu/Play").require<engine::Button>().interactable = true;

    at("Menu/Play").require<engine::Button>().click();
    EXPECT_FLOAT_EQ(largestPlayScaleFor(1.5f), 1);
    // The fallback is 1 here, so reading 0 proves that the press stored it.
    EXPECT_EQ(world->preferences().getInt(comforts::kPrefLastBattleWon, 1), 0);
}

TEST_F(EndOfBattle, ADefeatEndsTheNudgeOfAnEarlierWin) {
    // Seeds a win, so Play would swell on the return to the menu unless the defeat overwrites it.
    world->preferences().setInt(comforts::kPrefLastBattleWon, 1);
    loadSceneText(kScreens);
    endBattle("Defeat");
    backToTheMenu();
    EXPECT_FLOAT_EQ(largestPlayScaleFor(1.5f), 1);
}

}  // namespace
