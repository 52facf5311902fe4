#pragma once
// The orthographic main camera and the screen it draws to. Screen points are pixels with the
// origin at the bottom-left of the game's viewport (the front end flips SDL's y).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    /// Half the visible height in world units.
    float orthographicSize = 8.9f;
    Color background{0.02f, 0.03f, 0.08f, 1};

    void reflect(FieldVisitor& f) override {
        f.field("orthographicSize", orthographicSize);
        f.field("background", background);
    }

    /// Uses the World's screen size. The camera looks down -z without rotation, centred on its
    /// object's x and y; the point returned lies at the camera's own z.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    /// The world point under a screen point on the plane z = planeZ (a UI rectangle's plane).
    Vec3 screenToWorldOnPlane(Vec2 screen, float planeZ) const;
};

}  // namespace engine
