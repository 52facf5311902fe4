#pragma once
// What the built-in player may know of the game: read-only looks at the running scene, the
// way a person reads the screen. Nothing here changes the scene or calls game code.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app::look {

/// The behaviours of type T (or derived from it) whose objects are active in the scene, in
/// the scene's order. A walk costs one step per T in the scene (the scene keeps a list per
/// type), not one per behaviour.
template <class T>
class ActiveOf {
  public:
    explicit ActiveOf(const engine::Scene& scene) : list_(&scene.behavioursOf<T>()) {}

    class iterator {
      public:
        iterator(const std::vector<engine::Component*>* list, std::size_t at)
            : list_(list), at_(at) {
            skipHidden();
        }
        T* operator*() const { return static_cast<T*>((*list_)[at_]); }
        iterator& operator++() {
            ++at_;
            skipHidden();
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

      private:
        void skipHidden() {
            while (at_ < list_->size() &&
                   (!(*list_)[at_] || !(*list_)[at_]->object().activeInScene()))
                ++at_;
        }
        const std::vector<engine::Component*>* list_;
        std::size_t at_;
    };
    iterator begin() const { return {list_, 0}; }
    iterator end() const { return {list_, list_->size()}; }

  private:
    const std::vector<engine::Component*>* list_;
};

template <class T>
ActiveOf<T> activeBehaviours(const engine::Scene& scene) {
    return ActiveOf<T>(scene);
}

/// The first of activeBehaviours<T>(), or nullptr.
template <class T>
T* firstActive(const engine::Scene& scene) {
    for (T* t : activeBehaviours<T>(scene))
        return t;
    return nullptr;
}

/// How many objects carrying a T are active in the scene.
template <class T>
int countActive(const engine::Scene& scene) {
    int count = 0;
    for (T* t : activeBehaviours<T>(scene)) {
        (void)t;
        ++count;
    }
    return count;
}

/// The object is there and shown (active with all its parents).
bool shown(const engine::ObjectRef& object);

/// A button a person could press now: shown, interactable and with a rectangle on a canvas.
/// nullptr otherwise.
engine::Button* pressable(const engine::Ref<engine::Button>& button);
engine::Button* pressable(engine::Button* button);

/// The centre of the button's rectangle in screen pixels (bottom-left origin), where a finger
/// would land.
engine::Vec2 screenPoint(const engine::World& world, const engine::Button& button);

/// The label's text, or "" when the reference is empty.
std::string text(const engine::Ref<engine::Text>& label);
/// The whole number a label shows ("150", "-3"), or nothing when it shows none.
std::optional<int> number(const engine::Ref<engine::Text>& label);

}  // namespace app::look
