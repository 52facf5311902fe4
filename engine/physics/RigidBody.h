#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

/// Makes its object's colliders a moving body. The velocity is in world units per second;
/// the object's transform follows the body after each physics step, and a transform moved by
/// game code is carried into the body before the next step.
class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody)
  public:
    Vec2 velocity;
    void reflect(FieldVisitor& f) override { f.field("velocity", velocity); }
};

}  // namespace engine
