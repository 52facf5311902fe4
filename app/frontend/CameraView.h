#pragma once
// World units to viewport pixels through the scene's main camera.
#include "app/frontend/Viewport.h"
#include "engine/Camera.h"
#include "engine/Math.h"

namespace app {

class CameraView {
  public:
    CameraView(const engine::Camera& camera, const Viewport& viewport)
        : camera_(camera), viewport_(viewport) {}

    /// A world point to SDL coordinates inside the viewport.
    engine::Vec2 toPixels(engine::Vec3 world) const {
        return viewport_.toViewportPixels(camera_.worldToScreen(world));
    }
    /// Pixels per world unit (the camera is orthographic, so the same everywhere).
    float pixelsPerUnit() const {
        return camera_.orthographicSize > 0
                   ? float(viewport_.height()) / (2 * camera_.orthographicSize)
                   : 0;
    }

  private:
    const engine::Camera& camera_;
    const Viewport& viewport_;
};

}  // namespace app
