#pragma once
// A button: a press and a release on the same interactable button is a click, which runs the
// listeners in the order they were added. A click on a non-interactable button does nothing.
// A button that has just appeared (a scene load, a panel opening) ignores presses for a short
// moment, so a finger still tapping at what was there before clicks nothing new.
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
    /// Told of a tap (press and release on the button) while it is not interactable, so the
    /// screen can say why nothing happened. Never runs the click listeners.
    void addRefusedListener(Listener l) { refusedListeners_.push_back(std::move(l)); }
    void refuse();
    std::size_t listenerCount() const { return listeners_.size(); }
    /// Runs the listeners (when interactable). Each listener is its own operation under the
    /// failure convention: one that fails does not stop the next.
    void click();
    /// Held down by the pointer right now (for the pressed look).
    bool pressed = false;

    /// Seconds of unscaled frame time during which a newly shown button ignores presses: about
    /// a quick second tap, shorter than a person takes to read what appeared.
    static constexpr double kFreshPressGuard = 0.3;
    /// Whether a press at unscaled time `now` came too soon after the button appeared.
    bool tooFreshFor(double now) const { return now - shownAt_ < kFreshPressGuard; }

    void onActivate() override;

    void reflect(FieldVisitor& f) override { f.field("interactable", interactable); }

  private:
    std::vector<Listener> listeners_;
    std::vector<Listener> refusedListeners_;
    double shownAt_ = -kFreshPressGuard;  // unscaled time of the last activation
};

}  // namespace engine
