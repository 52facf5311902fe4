#pragma once
// The letterboxed game viewport inside the window's drawable area, and the conversions between
// SDL's pixels (origin top-left of the drawable) and the engine's screen points (origin
// bottom-left of the viewport).
#include "engine/Math.h"

namespace app {

class Viewport {
  public:
    /// The game's aspect: portrait 9:16.
    static constexpr float kAspect = 9.0f / 16.0f;
    /// The smallest window the player can drag it to, in screen points: half the 1080 x 1920
    /// canvas (the size it opens at), where the smallest labels (22 reference pixels: the
    /// wheel's segment texts, the level caption) still read at 11 pixels.
    static constexpr int kMinimumWidth = 540;
    static constexpr int kMinimumHeight = 960;

    /// Fits the largest 9:16 rectangle, centred, into a drawable of `width` x `height` pixels.
    void fit(int width, int height);

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    engine::Vec2 size() const { return {float(width_), float(height_)}; }

    /// A drawable pixel to an engine screen point (may lie outside the viewport).
    engine::Vec2 toScreen(engine::Vec2 drawable) const;
    /// An engine screen point to SDL coordinates inside the viewport (y flipped).
    engine::Vec2 toViewportPixels(engine::Vec2 screen) const {
        return {screen.x, float(height_) - screen.y};
    }

  private:
    int x_ = 0, y_ = 0, width_ = 1, height_ = 1;
};

}  // namespace app
