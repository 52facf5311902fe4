#pragma once
// A button: a press and a release on the same interactable button is a click, which runs the
// listeners in the order they were added. A click on a non-interactable button does nothing.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflect.h"

namespace engine {

class Button : public Component {
    ENGINE_COMPONENT(Button)
public:
    using Listener = std::function<void()>;

    bool interactable = true;

    void addListener(Listener l) { listeners_.push_back(std::move(l)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    /// Runs the listeners (when interactable). Each listener is its own operation under the
    /// failure convention: one that fails does not stop the next.
    void click();
    /// Held down by the pointer right now (for the pressed look).
    bool pressed = false;

    void reflect(FieldVisitor& f) override { f.field("interactable", interactable); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
