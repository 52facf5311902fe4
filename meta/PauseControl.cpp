/*
 * Polls the keyboard each frame and activates the pause screen on Escape or Pause, unless that
 * screen or a listed blocker is showing. Nothing here hides the screen again.
 */
#include "meta/PauseControl.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace meta {

void PauseControl::reflect(engine::FieldVisitor& f) {
    f.field("pauseScreen", pauseScreen);
    f.field("blockers", blockers);
}

void PauseControl::onFrame() {
    const engine::Input& input = world().input();
    if (!input.keyDown(engine::Key::Escape) && !input.keyDown(engine::Key::Pause)) return;
    engine::GameObject& screen = pauseScreen.get();
    if (screen.activeInScene() || blocked()) return;
    screen.setActive(true);
}

bool PauseControl::blocked() const {
    // With no blockers listed any_of is false, so the screen may open.
    return std::any_of(blockers.begin(), blockers.end(), [](const engine::ObjectRef& blocker) {
        engine::GameObject* shown = blocker.tryGet();
        return shown != nullptr && shown->activeInScene();
    });
}

}  // namespace meta
