#pragma once
// The built-in player's finger: it presses an on-screen button the way a person does, through
// engine::Input only. The pointer goes to the centre of the button's rectangle and presses for
// one frame, then releases on the next; the engine turns that into a click (WorldPointer).
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace app {

class ButtonPresser {
  public:
    /// Feeds the press for the next frame. False (and nothing fed) when the button cannot be
    /// pressed now (see look::pressable).
    bool press(engine::World& world, engine::Button& button);
    /// Feeds a press on a screen point (pixels, bottom-left origin) with no button aimed at,
    /// such as a tank on the field. False (and nothing fed) while a touch is under way.
    bool touch(engine::World& world, engine::Vec2 screenPoint, std::string what);
    /// Called after every frame: after the press frame it feeds the release, after the release
    /// frame the touch is over.
    void afterFrame(engine::World& world);
    /// A touch is under way (press or release still to run).
    bool busy() const { return phase_ != Phase::Idle; }
    /// Whether the last press went to the button aimed at (something on top of it would have
    /// taken it instead); a touch of a point always lands. Known once the press frame has run.
    bool lastPressLanded() const { return landed_; }
    /// The path of the last button aimed at (or what a touch was for), for the log.
    const std::string& lastTarget() const { return targetPath_; }

  private:
    void pressAt(engine::World& world, engine::Vec2 screenPoint);

    enum class Phase { Idle, Pressing, Releasing };
    Phase phase_ = Phase::Idle;
    bool aimed_ = false;  // at a button, not a bare point
    engine::ObjectRef target_;
    engine::Vec2 point_;
    std::string targetPath_;
    bool landed_ = false;
};

}  // namespace app
