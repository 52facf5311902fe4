#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {

/// World units per screen pixel: the camera shows 2 * orthographicSize units vertically.
float unitsPerPixel(const Camera& camera, Vec2 screen) {
    return screen.y > 0 ? 2 * camera.orthographicSize / screen.y : 0;
}

}  // namespace

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Vec2 size = world().screenSize();
    float k = unitsPerPixel(*this, size);
    Vec3 eye = object().position();
    return {eye.x + (screen.x - size.x / 2) * k, eye.y + (screen.y - size.y / 2) * k, eye.z};
}

Vec2 Camera::worldToScreen(Vec3 point) const {
    Vec2 size = world().screenSize();
    float k = unitsPerPixel(*this, size);
    if (k == 0) return {size.x / 2, size.y / 2};
    Vec3 eye = object().position();
    return {size.x / 2 + (point.x - eye.x) / k, size.y / 2 + (point.y - eye.y) / k};
}

Vec3 Camera::screenToWorldOnPlane(Vec2 screen, float planeZ) const {
    // Orthographic: every plane lies under the same x and y.
    Vec3 p = screenToWorld(screen);
    return {p.x, p.y, planeZ};
}

}  // namespace engine
