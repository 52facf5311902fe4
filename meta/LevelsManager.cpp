#include "meta/LevelsManager.h"

#include <algorithm>
#include <climits>

#include "engine/Bind.h"
#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/Saturating.h"
#include "engine/World.h"
#include "meta/LevelEvents.h"
#include "progression/ProgressKeys.h"
#include "progression/StoredBattle.h"

namespace meta {

namespace {

/// Battle numbers from `first` to `last` open `level[levelEntry]`, then
/// `cards_container[cardsEntry]`. Rows are tried in order and every row that holds applies, so
/// from battle 8 on set-up 7 opens as well: battle 9 opens 7 and 8, battle 10 and up 7 and 9.
struct OpeningRule {
    int first;
    int last;
    int levelEntry;
    int cardsEntry;
};

// clang-format off
constexpr OpeningRule kOpeningRules[] = {
    // first  last     level  cards
    {1,       1,       0,     0},
    {2,       2,       1,     1},
    {3,       3,       2,     1},
    {4,       4,       3,     1},
    {5,       5,       4,     2},
    {6,       6,       5,     2},
    {7,       7,       6,     2},
    {8,       INT_MAX, 7,     2},
    {9,       9,       8,     2},
    {10,      INT_MAX, 9,     2},
};
// clang-format on

}  // namespace

void LevelsManager::reflect(engine::FieldVisitor& f) {
    f.field("levelText", levelText);
    f.field("levelTextGame", levelTextGame);
    f.field("nextLevelButton", nextLevelButton);
    f.field("PlayButton", PlayButton);
    f.field("currentLevel", currentLevel);
    f.field("level", level);
    f.field("cards_container", cards_container);
}

void LevelsManager::onFirstFrame() {
    currentLevel = progression::storedBattle(world());
    UpdateLevelText();
    nextLevelButton->addListener(engine::bindMethod(*this, &LevelsManager::GoToNextLevel));
    PlayButton->addListener(engine::bindMethod(*this, &LevelsManager::OpenLv));
}

void LevelsManager::UpdateLevelText() {
    levelText->text = battleName(currentLevel);
    levelTextGame->text = battleName(currentLevel);
}

void LevelsManager::OpenLv() {
    for (const OpeningRule& rule : kOpeningRules) {
        if (currentLevel < rule.first || currentLevel > rule.last) continue;
        engine::at(level, rule.levelEntry, "level").get().setActive(true);
        engine::at(cards_container, rule.cardsEntry, "cards_container").get().setActive(true);
    }
}

void LevelsManager::GoToNextLevel() {
    reportLevelEvent(world().analytics(), kLevelCompleteEvent, currentLevel);
    currentLevel = engine::saturatingAdd(std::max(currentLevel, 1), 1);
    world().settings().setInt(progression::kCurrentLevelKey, currentLevel);
    UpdateLevelText();
    world().requestReload();
}

}  // namespace meta
