#pragma once
// Input as the engine sees it: fed by the front end (or a test, or the built-in player) before
// each frame; the engine never reads devices.
#include <set>

#include "engine/Math.h"

namespace engine {

/// `Pause` is no key of its own: the front end presses it when the window loses the focus, so
/// the game can pause without treating it as an Escape (which also closes what is open).
enum class Key { Space, Escape, Enter, Left, Right, Up, Down, F1, F2, F3, Pause };

class Input {
  public:
    // --- fed before World::frame --------------------------------------------------------
    /// The key went down (once per press; the feeder ignores auto-repeat).
    void pressKey(Key k) { keysDown_.insert(k); }
    /// Pointer position in screen pixels, origin at the bottom-left of the game's viewport.
    void setPointer(Vec2 screen) { pointer_ = screen; }
    void pointerPress() { pressed_ = true; }
    void pointerRelease() { released_ = true; }

    // --- read by behaviours during the frame --------------------------------------------
    /// Went down during this frame; a held key counts once.
    bool keyDown(Key k) const { return keysDown_.count(k) != 0; }
    /// keyDown, and the press is used up: behaviours later in this frame no longer see it
    /// (Escape closes the topmost panel only).
    bool takeKey(Key k) { return keysDown_.erase(k) != 0; }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }

    /// Called by the World at the end of every frame.
    void endFrame() {
        keysDown_.clear();
        pressed_ = released_ = false;
    }

  private:
    std::set<Key> keysDown_;
    Vec2 pointer_;
    bool pressed_ = false;
    bool released_ = false;
};

}  // namespace engine
