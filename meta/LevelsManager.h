#pragma once
// Battle selection: shows the current battle number on the menu and battle labels, opens that
// battle's set-up and card container on Play, and after a victory reports it, stores the next
// battle number under "CurrentLevel" and reloads the scene.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace meta {

class LevelsManager : public engine::Component {
    ENGINE_COMPONENT(LevelsManager)
  public:
    /// The battle label in the menu and the one shown during the battle.
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> levelTextGame;
    /// Runs GoToNextLevel (on the victory screen).
    engine::Ref<engine::Button> nextLevelButton;
    /// Runs OpenLv.
    engine::Ref<engine::Button> PlayButton;
    /// The current battle number, counted from 1; read on the first frame.
    int currentLevel = 0;
    /// The battle set-ups and card containers, inactive until opened. The scene fills all.
    std::vector<engine::ObjectRef> level = std::vector<engine::ObjectRef>(10);
    std::vector<engine::ObjectRef> cards_container = std::vector<engine::ObjectRef>(3);

    void reflect(engine::FieldVisitor& f) override;

    /// Reads "CurrentLevel" (1 when absent), writes the labels, connects GoToNextLevel and then
    /// OpenLv.
    void onFirstFrame() override;

    /// Activates the set-up and card container of `currentLevel` (activates only). An empty
    /// entry it reaches stops it there, after the activations made before it.
    void OpenLv();
    /// Reports "level_complete" for the battle just won, stores the next number, reloads.
    void GoToNextLevel();

  private:
    void UpdateLevelText();
};

}  // namespace meta
