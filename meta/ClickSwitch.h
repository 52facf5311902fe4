#pragma once
// Moves between screens on a click: every click of `button` first hides the objects of `hide`
// and then shows those of `show`, each list in order. The scene uses it where no game
// behaviour does the switching itself: Play leaves the menu for the battle screens, and the
// HUD's pause button opens the pause screen.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace meta {

class ClickSwitch : public engine::Component {
    ENGINE_COMPONENT(ClickSwitch)
  public:
    /// The button whose clicks switch (designer).
    engine::Ref<engine::Button> button;
    /// Deactivated on each click, first to last (designer).
    std::vector<engine::ObjectRef> hide;
    /// Then activated, first to last (designer).
    std::vector<engine::ObjectRef> show;

    void reflect(engine::FieldVisitor& f) override;

    /// Connects Switch to `button`; it runs after the listeners added before it.
    void onFirstFrame() override;
    /// Hides, then shows. An empty entry stops the switch there (one warning line), after the
    /// changes made before it.
    void Switch();
};

}  // namespace meta
