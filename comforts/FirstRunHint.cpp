/*
 * Polls wanted() until it holds with the preference still 0, then shows the bubble; from then on
 * the same test decides when to hide it.
 */
#include "comforts/FirstRunHint.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace comforts {

void FirstRunHint::reflect(engine::FieldVisitor& f) {
    f.field("key", key);
    f.field("watch", watch);
    f.field("readyButton", readyButton);
    f.field("hint", hint);
}

bool FirstRunHint::wanted() const {
    if (!watch->activeInScene()) return false;
    const engine::Button* button = readyButton.tryGet();
    // With no button resolved, the watched screen alone decides.
    return button == nullptr || button->interactable;
}

void FirstRunHint::onFrame() {
    engine::GameObject& bubble = hint.get();
    if (shown_) {
        // shown_ stays true after hiding, so the bubble never reopens here.
        if (bubble.activeSelf() && !wanted()) bubble.setActive(false);
        return;
    }
    if (!wanted() || world().preferences().getInt(key, 0) != 0) return;
    // Remembered at once: a player who quits with the hint up has seen it.
    world().preferences().setInt(key, 1);
    shown_ = true;
    bubble.setActive(true);
}

}  // namespace comforts
