#pragma once
// Input as the engine sees it: fed by the front end (or a test, or the built-in player) before
// each frame; the engine never reads devices.
#include <set>

#include "engine/Math.h"

namespace engine {

enum class Key { Space, Escape, Enter, Left, Right, Up, Down, F1, F2, F3 };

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
