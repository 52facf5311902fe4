// The progression in a whole battle, from tests/scenes/progression_battle.json: the opening
// card pick, a click on a card through the pointer, the deployed tank's saved statistics, its
// kills and the level-up they bring.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/TurretFireCycle.h"
#include "engine/scene/Dump.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/ExperienceManager.h"
#include "progression/GameSettings.h"
#include "progression/ProgressKeys.h"
#include "tests/support/SceneBehaviours.h"
#include "tests/support/WorldFixture.h"

namespace progression_test {
namespace {

using progression::SavedStat;
using progression::TankKind;

const std::string kScenePath = SHIPGUARD_SOURCE_DIR "/tests/scenes/progression_battle.json";

// Saved statistics unlike the start values, so the deployed tank shows where its came from.
constexpr int kSavedDamage = 3;
constexpr float kSavedFirerate = 4.0f;
constexpr float kSavedCooldown = 0.5f;
constexpr int kSavedMagazine = 12;

class BattleScene : public testing_support::WorldFixture {
  protected:
    void SetUp() override {
        for (TankKind kind : progression::kTankKinds) {
            store().setInt(progression::statisticKey(kind, SavedStat::Damage), kSavedDamage);
            store().setFloat(progression::statisticKey(kind, SavedStat::Firerate), kSavedFirerate);
            store().setFloat(progression::statisticKey(kind, SavedStat::Cooldown), kSavedCooldown);
            store().setInt(progression::statisticKey(kind, SavedStat::Magazine), kSavedMagazine);
        }
        buildScene([this](engine::Scene& s) { loader_.loadFile(s, kScenePath); },
                   "progression_battle");
    }

    /// Found under the canvas, so also while it is closed.
    engine::GameObject& pickPanel() { return *scene().require("Canvas").child("StartPick"); }
    std::vector<progression::CardManager*> shownCards() {
        std::vector<progression::CardManager*> shown;
        for (auto& child : pickPanel().children())
            if (child->activeInScene())
                if (auto* card = child->get<progression::CardManager>()) shown.push_back(card);
        return shown;
    }
    /// A press and a release at the centre of the card, as a finger would.
    void tap(const engine::GameObject& widget) {
        waitForNewButtons();
        world->input().setPointer(world->canvasToScreen(widget.position().xy()));
        world->input().pointerPress();
        step();
        world->input().pointerRelease();
        step();
    }

  private:
    engine::Registry registry_ = testing_support::sceneRegistry();
    engine::SceneLoader loader_{registry_, SHIPGUARD_SOURCE_DIR "/assets"};
};

TEST_F(BattleScene, TheBattleOpensWithAPickOfThreeNewTowers) {
    step();
    EXPECT_EQ(world->time().timeScale(), 0.0f);
    const auto cards = shownCards();
    ASSERT_EQ(cards.size(), 3u);
    for (progression::CardManager* card : cards) {
        EXPECT_EQ(card->cardDescription->text, "new tower");
        EXPECT_EQ(card->button->listenerCount(), 1u);
    }
    // A seeded store is loaded, not seeded again.
    EXPECT_EQ(store().flushCount(), 0);
    EXPECT_EQ(scene().require("PickManager").require<progression::GameSettings>().shootdamage04,
              kSavedDamage);
}

TEST_F(BattleScene, ATappedCardDeploysATankWithTheSavedStatisticsWhoseKillsBringALevelUp) {
    step();
    // The Shooter or the Laser: both fire homing shots. One of them is always among three.
    progression::CardManager* chosen = nullptr;
    for (progression::CardManager* card : shownCards())
        if (!chosen && (card->Shooter || card->Laser)) chosen = card;
    ASSERT_NE(chosen, nullptr);
    const TankKind kind = chosen->Shooter ? TankKind::Shooter : TankKind::Laser;
    const std::string tankName = progression::GameSettings::cloneName(kind);

    tap(chosen->object());
    ASSERT_NE(scene().find(tankName), nullptr);
    EXPECT_FALSE(pickPanel().activeSelf());
    EXPECT_EQ(world->time().timeScale(), 1.0f);

    // Two kills (the first threshold) in well under a minute of battle.
    const std::string levelUp = "Уровень повышен! Текущий уровень: 1";
    for (int second = 0; second < 60 && !logContains(levelUp); ++second)
        runFor(1);
    EXPECT_TRUE(logContains(levelUp));
    EXPECT_EQ(progression::ExperienceManager::instance->level, 1);
    EXPECT_TRUE(pickPanel().activeSelf());  // the next pick is open
    EXPECT_EQ(world->time().timeScale(), 0.0f);

    const nlohmann::json dump = engine::dumpScene(scene());
    const nlohmann::json* turret = nullptr;
    for (const auto& object : dump["objects"])
        if (object["name"] == tankName)
            for (const auto& component : object["components"])
                if (component["type"] == (kind == TankKind::Shooter ? "Turret" : "TurretLaser"))
                    turret = &component["fields"];
    ASSERT_NE(turret, nullptr) << dump.dump(2).substr(0, 2000);
    EXPECT_EQ((*turret)["gunDMG"], kSavedDamage);
    EXPECT_EQ((*turret)["bps"], kSavedFirerate);
    EXPECT_EQ((*turret)["cooldownTime"], kSavedCooldown);
    EXPECT_EQ((*turret)["shotsBeforeCooldown"], kSavedMagazine);
    EXPECT_EQ((*turret)["bulletSP"], 5.0);  // never saved: the start value
}

}  // namespace
}  // namespace progression_test
