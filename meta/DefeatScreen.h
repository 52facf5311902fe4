#pragma once
// The defeat screen (inactive until the player base activates it): time stands still while it
// is shown; on its first showing in a scene load it reports "level_failed"; it leads back to
// the menu.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace meta {

class DefeatScreen : public engine::Component {
    ENGINE_COMPONENT(DefeatScreen)
  public:
    engine::Ref<engine::Button> MenuButton;
    /// The stored battle number, read on the first frame.
    int currentLevel = 0;

    void reflect(engine::FieldVisitor& f) override;

    /// Time scale 0 while shown, 1 once hidden (a scene reload counts as hiding it).
    void onActivate() override;
    void onDeactivate() override;
    /// Once per scene load: reads "CurrentLevel" (1 when absent), reports "level_failed" and
    /// connects GoToMenu to `MenuButton`.
    void onFirstFrame() override;

    /// Reloads the scene; the battle number is unchanged, so the menu offers the same battle.
    void GoToMenu();
    /// Hides the defeat screen's own object (no button is connected to it by the game).
    void Resume();
};

}  // namespace meta
