#pragma once
// Opens the pause screen from the keyboard: on a battle's HUD, Escape shows `pauseScreen`
// unless it is already up or another freezing screen (the defeat screen, the card pick) is.
// The front end presses the pause key when the window loses focus, so the game pauses itself.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace meta {

class PauseControl : public engine::Component {
    ENGINE_COMPONENT(PauseControl)
  public:
    /// The pause screen's object (carrying PauseMenu).
    engine::ObjectRef pauseScreen;
    /// Optional: while any of these is active in the scene, Escape does nothing. A destroyed
    /// entry counts as not shown.
    std::vector<engine::ObjectRef> blockers;

    void reflect(engine::FieldVisitor& f) override;

    void onFrame() override;

  private:
    bool blocked() const;
};

}  // namespace meta
