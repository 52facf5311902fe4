#include "engine/ui/Button.h"

#include "engine/World.h"

namespace engine {

void Button::onActivate() {
    shownAt_ = world().time().unscaledTime();
    world().noteButtonShown();
}

void Button::refuse() {
    std::vector<Listener> listeners = refusedListeners_;
    for (auto& listener : listeners)
        world().guarded(this, "refused tap", listener);
}

void Button::click() {
    if (!interactable) return;
    // A listener may add or remove listeners; this click runs the ones it started with.
    std::vector<Listener> listeners = listeners_;
    for (auto& listener : listeners) {
        if (attached())
            world().guarded(this, "click", listener);
        else
            listener();
    }
}

}  // namespace engine
