/*
 * Computes the letterbox rectangle in whole pixels.
 */
#include "app/frontend/Viewport.h"

#include <algorithm>
#include <cmath>

namespace app {

void Viewport::fit(int width, int height) {
    // Clamping to 1 keeps the ratio below defined for a zero-sized drawable.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A 1920 x 1080 drawable is too wide: height_ 1080, width_ 608, x_ 656.
    if (float(width) / float(height) > kAspect) {
        height_ = height;
        width_ = std::max(1, int(std::lround(height * kAspect)));
    } else {
        width_ = width;
        height_ = std::max(1, int(std::lround(width / kAspect)));
    }
    x_ = (width - width_) / 2;
    y_ = (height - height_) / 2;
}

engine::Vec2 Viewport::toScreen(engine::Vec2 drawable) const {
    return {drawable.x - float(x_), float(y_ + height_) - drawable.y};
}

}  // namespace app
