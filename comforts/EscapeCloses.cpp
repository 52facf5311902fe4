/*
 * Turns Escape into a click on the close button, unless the panel was activated this frame or a
 * listed one is showing.
 */
#include "comforts/EscapeCloses.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace comforts {

void EscapeCloses::reflect(engine::FieldVisitor& f) {
    f.field("closeButton", closeButton);
    f.field("unlessShown", unlessShown);
}

void EscapeCloses::onActivate() {
    shownInFrame_ = world().time().frameCount();
}

void EscapeCloses::onFrame() {
    if (world().time().frameCount() <= shownInFrame_) return;
    const bool covered = std::any_of(unlessShown.begin(), unlessShown.end(), [](const auto& o) {
        // An entry that resolves to null does not cover this panel.
        const engine::GameObject* shown = o.tryGet();
        return shown != nullptr && shown->activeInScene();
    });
    if (covered || !world().input().keyDown(engine::Key::Escape)) return;
    // Taken first, so the press is spent before the button acts.
    world().input().takeKey(engine::Key::Escape);
    closeButton->click();
}

}  // namespace comforts
